-- file: Matl.mdb
-- namespace: cat
--
-- The material catalogue: what the shop stocks and makes, its labour, its take-outs and its branches.
-- 
-- A name that ends in a number from 1 to 8 (Branch3, BinLoc3) belongs to the branch with that FabID.
-- There must be one more of each than there are branches. Names and codes of the classification are
-- copied into the rows that use them, beside the ID of the row they came from.

-- One row: the versions, and the codes that the rules treat specially.
CREATE TABLE System (
    DBVersion INTEGER,  -- layout of this file
    AdminVersion INTEGER,  -- raised by every edit; jobs resynchronise when it rises
    LocationsVersion INTEGER,  -- raised when the branches change
    FinishNoShow TEXT(50),
    NoFittingAbbr TEXT(50),
    LineEndop1 TEXT(50),
    LineEndopOther TEXT(50),
    PlainEndop TEXT(50),
    NippleEndop TEXT(50),
    NippleEndopGrvd TEXT(50),
    NippleEndopGrvdAssigned TEXT(50),
    NippleAbbr TEXT(50),
    NippleAbbrImport TEXT(50),
    NippleAbbrSch80 TEXT(50),
    NippleAbbrGrv TEXT(50),
    NippleAbbrGrvAssigned TEXT(50),
    NippleCloseAbbr TEXT(50),
    NippleCloseAbbrImport TEXT(50),
    NippleCloseAbbrSch80 TEXT(50),
    ScrewedGroupPN TEXT(50),
    EndOpGroup TEXT(50),
    SlipOnFlngKind TEXT(50),
    SlipOnFlngOutlet TEXT(50),
    MechTeeKind TEXT(50),
    DefaultOutletGroup1 TEXT(50),  -- the group of weld outlets and weld flanges
    DefaultOutletGroup2 TEXT(50),  -- the group of holes

    -- Protectors for open ends, for shipping and for coating.
    PlasticThreadEndShip TEXT(50),
    PlasticThreadEndCoat TEXT(50),
    PlasticPlainEndShip TEXT(50),
    PlasticPlainEndCoat TEXT(50),
    PlasticGroovedEndShip TEXT(50),
    PlasticGroovedEndCoat TEXT(50),
    PlasticThreadOutletShip TEXT(50),
    PlasticThreadOutletCoat TEXT(50),
    PlasticGrooveOutletShip TEXT(50),
    PlasticGrooveOutletCoat TEXT(50)
);

-- Headings of the material printout. The first row stands for all of them.
CREATE TABLE Categories (
    ID COUNTER,
    CatNo TEXT(10),
    CatName TEXT(50),
    SortOrder INTEGER
);

-- The first level of the list number.
CREATE TABLE GroupTypes (
    ID COUNTER,
    GroupName TEXT(50),
    PN TEXT(10),
    Endops TEXT(50),  -- pipe ends that the group's fittings go on
    Other TEXT(50),  -- MadeOn, Welded or nothing
    SortOrder INTEGER
);

-- The second level of the list number, numbered within its group.
CREATE TABLE Kinds (
    ID COUNTER,
    Kind TEXT(50),
    GroupName TEXT(50),
    IDGroupName INTEGER,
    PN TEXT(10),
    SortOrder INTEGER
);

-- The third level of the list number, numbered within its kind.
CREATE TABLE Types (
    ID COUNTER,
    Type TEXT(50),
    Kind TEXT(50),
    IDKind INTEGER,
    PN TEXT(10),
    SortOrder INTEGER
);

-- The fifth level of the list number.
CREATE TABLE Finishes (
    ID COUNTER,
    Finish TEXT(50),
    PN TEXT(10),
    LabelFinish TEXT(50),
    Pipe YESNO,  -- offered for pipe
    SortOrder INTEGER
);

-- The last level of the list number: every combination of sizes that some item has.
CREATE TABLE Sizes (
    ID COUNTER,
    Size1 TEXT(50),
    Size2 TEXT(50),
    Size3 TEXT(50),
    Size4 TEXT(50),
    PN TEXT(10),
    MetSize1 TEXT(50),
    NoSizes INTEGER,
    SortOrder INTEGER
);

-- A family of items, known by the abbreviation that the lister types.
CREATE TABLE Abbr (
    ID COUNTER,
    Abbr TEXT(50),
    [Desc] TEXT(255),
    Desc_Spanish TEXT(255),
    Desc_Spanish50 YESNO,  -- the Spanish description is as long as it may be
    DescSuffix TEXT(50),
    DescSuffix_Spanish TEXT(50),
    NoSizes INTEGER DEFAULT 0,
    TotalSizes INTEGER DEFAULT 0,  -- openings of the fitting, when it has more than sizes
    PN TEXT(10),
    ListNo TEXT(50),  -- the first four levels of its items' list numbers
    GroupName TEXT(50),
    Kind TEXT(50),
    Type TEXT(50),
    PNGroupName TEXT(10),
    PNKind TEXT(10),
    PNType TEXT(10),
    IDGroupName INTEGER,
    IDKind INTEGER,
    IDType INTEGER,
    SortOrder INTEGER,
    BullAvail YESNO,
    Assembly YESNO,
    Hanger YESNO,
    FtInchEqualSize1 YESNO,  -- the line's length is the first size
    FtInchEqualSize2 YESNO,  -- the line's length is the second size
    IsOrderByFoot YESNO,
    WeldBothEnds YESNO,
    Rod YESNO,
    WM1 YESNO,
    SwivelTakeout YESNO,
    ClevisTakeout YESNO,
    ExportAsLabor YESNO,
    Sch80 YESNO,
    RedCoup YESNO,
    AcceptsCombined YESNO,
    CanCombineToFit YESNO,
    AddAbbr TEXT(50),  -- an item that goes with every one of these
    OmitAddAbbrOnFullLength YESNO,
    FullLength SINGLE,  -- feet; a longer line is refused
    WeldPic TEXT(10),
    DisplayOrder INTEGER DEFAULT 0,  -- place in the hanger picker
    Image TEXT(255),
    TakeoutType TEXT(50),
    TechSpecURL MEMO,
    Selected YESNO,
    Abbr1 TEXT(50),  -- what the branch uses in place of this family
    Abbr2 TEXT(50),
    Abbr3 TEXT(50),
    Abbr4 TEXT(50),
    Abbr5 TEXT(50),
    Abbr6 TEXT(50),
    Abbr7 TEXT(50),
    Abbr8 TEXT(50)
);
CREATE INDEX AbbrByAbbr ON Abbr (Abbr);

-- An item that can be ordered: a family in one finish and one combination of sizes.
CREATE TABLE Matl (
    ID COUNTER,
    ListNo TEXT(50),  -- GG-KKK-T-AA-F-SSSS
    ListNoOrig TEXT(50),
    ListNoChanged YESNO,
    Abbr TEXT(50),
    Size1 TEXT(50),
    Size2 TEXT(50),
    Size3 TEXT(50),
    Size4 TEXT(50),
    MetSize1 TEXT(50),
    MetSize2 TEXT(50),
    RangeSizes TEXT(50),  -- printed in place of the sizes
    Finish TEXT(50),
    PartNo TEXT(50),
    BrennicPartName TEXT(50),
    Weight TEXT(20),  -- pounds each; per foot for pipe and for rod sold by the foot
    Price DOUBLE,
    Class TEXT(10),  -- chooses the branch's mark-up
    CatNo TEXT(10),
    GroupName TEXT(50),
    Kind TEXT(50),
    Type TEXT(50),
    PNGroupName TEXT(10),
    PNKind TEXT(10),
    PNType TEXT(10),
    IDGroupName INTEGER,
    IDKind INTEGER,
    IDType INTEGER,
    PNAbbr TEXT(10),
    PNFinish TEXT(10),
    PNSize TEXT(10),
    IDAbbr INTEGER,
    IDFinish INTEGER,
    IDSize INTEGER,
    IDCatNo INTEGER,
    NoSizes INTEGER DEFAULT 0,
    SortOrder INTEGER,
    Assembly YESNO,
    FtInchEqualSize1 YESNO,
    FtInchEqualSize2 YESNO,
    TechSpecURLavail YESNO,
    KVDBMissing YESNO,
    Branch1 YESNO,  -- the branch stocks it
    Branch2 YESNO,
    Branch3 YESNO,
    Branch4 YESNO,
    Branch5 YESNO,
    Branch6 YESNO,
    Branch7 YESNO,
    Branch8 YESNO,
    Partno1 TEXT(50),  -- the branch's own part number
    Partno2 TEXT(50),
    Partno3 TEXT(50),
    Partno4 TEXT(50),
    Partno5 TEXT(50),
    Partno6 TEXT(50),
    Partno7 TEXT(50),
    Partno8 TEXT(50),
    ListNo1 TEXT(50),
    ListNo2 TEXT(50),
    ListNo3 TEXT(50),
    ListNo4 TEXT(50),
    ListNo5 TEXT(50),
    ListNo6 TEXT(50),
    ListNo7 TEXT(50),
    ListNo8 TEXT(50),
    Brennic1 TEXT(50),
    Brennic2 TEXT(50),
    Brennic3 TEXT(50),
    Brennic4 TEXT(50),
    Brennic5 TEXT(50),
    Brennic6 TEXT(50),
    Brennic7 TEXT(50),
    Brennic8 TEXT(50)
);
CREATE INDEX MatlByListNo ON Matl (ListNo);
CREATE INDEX MatlByAbbr ON Matl (Abbr, Size1);

-- The pipe codes of pipe groups. Each but the special ones is also a family in Abbr.
CREATE TABLE Pipe (
    ID COUNTER,
    Abbr TEXT(50),
    [Desc] TEXT(255),
    Desc_Spanish TEXT(255),
    LabelDesc TEXT(50),
    PipeCode TEXT(10),
    Endops TEXT(50),  -- ends that the pipe can take; the first is the default
    MaxSize TEXT(50),
    MaxLen DOUBLE,  -- stock length in feet
    Blk YESNO,
    Glv YESNO,
    SS YESNO,
    GlvNipOption YESNO,
    Special YESNO,  -- not a real pipe, and offered everywhere
    DropDown YESNO,
    NoScrap YESNO,
    TW YESNO,  -- thin wall
    PreGrooved YESNO,
    Main YESNO,
    MainCoverSheet YESNO,
    Sch80 YESNO,

    -- The simplified code that customers choose from.
    PipeCode_Cust TEXT(50),
    Desc_Cust TEXT(255),
    Desc_CustShow TEXT(255),
    MinSize_Cust TEXT(50),
    MaxSize_Cust TEXT(50),
    ShowInDropDown YESNO,
    ShowInDropDown_Cust YESNO,
    SortOrder INTEGER,
    Branch1 YESNO,  -- the branch stocks it
    Branch2 YESNO,
    Branch3 YESNO,
    Branch4 YESNO,
    Branch5 YESNO,
    Branch6 YESNO,
    Branch7 YESNO,
    Branch8 YESNO,
    Secondary1 TEXT(50),  -- the pipe that the branch uses for sizes it lacks
    Secondary2 TEXT(50),
    Secondary3 TEXT(50),
    Secondary4 TEXT(50),
    Secondary5 TEXT(50),
    Secondary6 TEXT(50),
    Secondary7 TEXT(50),
    Secondary8 TEXT(50)
);

-- The parts of each assembly, and the rules that size them.
CREATE TABLE Assembly (
    ID COUNTER,
    MatlAbbr TEXT(50),  -- the assembly
    SortOrder INTEGER,
    Abbr TEXT(50),  -- the part
    AltAbbr TEXT(50),  -- used where the part is not stocked
    [Desc] TEXT(255),
    Finish TEXT(50),
    Size1 TEXT(50),
    Size2 TEXT(50),
    Size3 TEXT(50),
    Size4 TEXT(50),
    Qty DOUBLE DEFAULT 1,
    UseSize1 YESNO,
    UseSize2 YESNO,
    UseSize3AsSize1 YESNO,
    UseSize3AsSize2 YESNO,
    Size1ViaRodSizeRule YESNO,
    Size1ViaRodSizeRule2 YESNO,
    Size2IsRodLength YESNO,
    Size2IsPipeLength YESNO,
    AddViaRodCutRule YESNO,  -- added for each cut or joint of the rod
    IsCutAbbr YESNO,
    IsCoachOrEye YESNO
);

-- The codes typed on outlet rows.
CREATE TABLE Outlets (
    ID COUNTER,
    WeldOutlet TEXT(50),
    [Desc] TEXT(255),
    Desc_Spanish TEXT(255),
    Abbr TEXT(50),
    ReportAbbr TEXT(50),
    TenKey TEXT(50),
    Labor TEXT(50),
    PlasTacLabor TEXT(50),
    TypicalLabor TEXT(50),
    [Group] TEXT(50),  -- MT marks mechanical tees
    SOFallowed YESNO,  -- may stand beside a slip-on flange
    BarCodeNumber TEXT(50),
    SortOrder INTEGER,
    Branch1 YESNO,  -- the branch offers it
    Branch2 YESNO,
    Branch3 YESNO,
    Branch4 YESNO,
    Branch5 YESNO,
    Branch6 YESNO,
    Branch7 YESNO,
    Branch8 YESNO
);

-- The outlet that a branch uses for one it does not offer.
CREATE TABLE MappedOutlets (
    ID COUNTER,
    WeldOutlet TEXT(50),
    MappedWeldOutlet TEXT(50),
    SortOrder INTEGER,
    Branch1 YESNO,
    Branch2 YESNO,
    Branch3 YESNO,
    Branch4 YESNO,
    Branch5 YESNO,
    Branch6 YESNO,
    Branch7 YESNO,
    Branch8 YESNO
);

-- The item that a branch ships in place of another.
CREATE TABLE MappedListno (
    ID COUNTER,
    ListNo TEXT(50),
    Selected YESNO,
    ListNo1 TEXT(50),
    ListNo2 TEXT(50),
    ListNo3 TEXT(50),
    ListNo4 TEXT(50),
    ListNo5 TEXT(50),
    ListNo6 TEXT(50),
    ListNo7 TEXT(50),
    ListNo8 TEXT(50)
);

-- The hole that a mechanical tee needs.
CREATE TABLE MechT (
    ID COUNTER,
    SizeP TEXT(50),
    Size2 TEXT(50),
    Hole TEXT(50),
    MetSize2 TEXT(50),
    Avail YESNO DEFAULT -1,
    SortOrder INTEGER
);

-- What is done to the two ends of a piece, and the labour family that it is charged as.
CREATE TABLE EndOps (
    ID COUNTER,
    EndOp TEXT(50),
    Report TEXT(50),
    [Desc] TEXT(255),
    Abbr TEXT(50),
    ShowListing YESNO,
    InclDropDown YESNO DEFAULT -1,
    MainFab YESNO,  -- a main with these ends needs fabrication
    TW YESNO,  -- the row for thin-wall pipe
    SortOrder INTEGER
);

-- Shop operations, and the labour family that each is charged as.
CREATE TABLE Operations (
    ID COUNTER,
    Oper TEXT(50),
    Abbr TEXT(50),
    TW YESNO,  -- the row for thin-wall pipe
    [Desc] TEXT(255),
    SortOrder INTEGER
);

-- Where an outlet points, seen from the start of the pipe and from its far end.
CREATE TABLE Orientation (
    ID COUNTER,
    Orien TEXT(50),
    [Desc] TEXT(255),
    PrintoutDesc TEXT(255),
    PrintoutDescRight TEXT(255),
    PrintoutDescSpanish TEXT(255),
    PrintoutDescRightSpanish TEXT(255),
    SortOrder INTEGER
);

-- Where a fitting on the end of a piece points. Printout1 texts are for one size.
CREATE TABLE CombineOrien (
    ID COUNTER,
    Orien TEXT(50),
    [Desc] TEXT(255),
    PrintoutDesc TEXT(255),
    PrintoutDescRight TEXT(255),
    PrintoutDescSpanish TEXT(255),
    PrintoutDescRightSpanish TEXT(255),
    Printout1Desc TEXT(255),
    Printout1DescRight TEXT(255),
    Printout1DescSpanish TEXT(255),
    Printout1DescRightSpanish TEXT(255),
    SortOrder INTEGER
);

-- Inches from a fitting's centre to the end of the pipe, by run size and other size.
CREATE TABLE Takeouts (
    ID COUNTER,
    TakeoutType TEXT(50),
    SizeP TEXT(50),  -- a run size, Same or Largest
    OtherSize_5 DOUBLE,
    OtherSize_7 DOUBLE,
    OtherSize1 DOUBLE,
    OtherSize1_2 DOUBLE,
    OtherSize1_5 DOUBLE,
    OtherSize2 DOUBLE,
    OtherSize2_5 DOUBLE,
    OtherSize3 DOUBLE,
    OtherSize3_5 DOUBLE,
    OtherSize4 DOUBLE,
    OtherSize5 DOUBLE,
    OtherSize6 DOUBLE,
    OtherSize8 DOUBLE,
    OtherSize10 DOUBLE,
    OtherSize12 DOUBLE,
    SortOrder INTEGER
);

-- The take-outs offered for each pipe end. The second that takes T is the default.
CREATE TABLE TakeoutTypes (
    ID COUNTER,
    TakeoutType TEXT(50),
    EndOp TEXT(50),
    SortOrder INTEGER
);

-- The sizes offered for the additional take-out.
CREATE TABLE TakeoutSizes (
    ID COUNTER,
    Size TEXT(50),
    MetSize TEXT(50),
    ShowInDropDown YESNO,
    SortOrder INTEGER
);

-- Inches that a swivel ring or a clevis takes off the rod.
CREATE TABLE TakeoutHgrs (
    ID COUNTER,
    SizeP TEXT(50),
    Swivel DOUBLE,
    Clevis DOUBLE,
    SortOrder INTEGER
);

-- The nominal sizes, smallest first, and the lists that offer each.
CREATE TABLE StdSizes (
    ID COUNTER,
    Size1 TEXT(50),
    Abbr YESNO,
    Hole YESNO,
    Misc YESNO,
    TenKey YESNO,
    MainSize YESNO,
    SortOrder INTEGER
);

-- The kinds of fitting that ten-key entry chooses between.
CREATE TABLE TKkinds (
    ID COUNTER,
    Kind TEXT(50),
    SortOrder INTEGER,
    Branch1 YESNO,  -- the branch offers it
    Branch2 YESNO,
    Branch3 YESNO,
    Branch4 YESNO,
    Branch5 YESNO,
    Branch6 YESNO,
    Branch7 YESNO,
    Branch8 YESNO
);

-- The sprinkler outlet sizes of ten-key entry.
CREATE TABLE TKoutlets (
    ID COUNTER,
    Outlet TEXT(50),
    SortOrder INTEGER
);

-- The colour codes of pipe groups.
CREATE TABLE Colors (
    ID COUNTER,
    Color TEXT(50),
    SortOrder INTEGER
);

-- How a welded fitting is drawn on the sketch.
CREATE TABLE WeldPics (
    ID COUNTER,
    Code TEXT(10),
    Descr TEXT(50),
    SortOrder INTEGER
);

-- Words of one group find each other in the material search.
CREATE TABLE Synonyms (
    ID COUNTER,
    Word TEXT(50),
    [Group] TEXT(50)
);

-- Spanish for the words of labels and reports.
CREATE TABLE DictTrans (
    ID COUNTER,
    English TEXT(255),
    Spanish TEXT(255),
    Reference TEXT(255)  -- the one output that the row is for, if any
);

-- The shops and sales branches.
CREATE TABLE Branches (
    ID COUNTER,
    Warehouse TEXT(10),
    BranchCode TEXT(10),
    Name TEXT(255),
    SortOrder INTEGER,  -- 1 to the number of branches, without gaps
    FabID INTEGER,  -- the number of the branch's columns in the other tables
    Satellite YESNO,  -- has no columns of its own, and uses those of FabID 1
    Test YESNO,
    Selected YESNO,
    Region TEXT(50),
    [Group] TEXT(50),
    FullAddress TEXT(255),
    Phone1 TEXT(255),
    Phone2 TEXT(255),
    Email TEXT(255),
    EmailCC TEXT(255),
    LabelCompany TEXT(255),
    AltLaborLocation TEXT(255),

    -- The ordering system.
    BrennicAccountName TEXT(255),
    XMLCustomerID TEXT(255),
    XMLavailable YESNO,
    APA YESNO,
    TSL YESNO,
    IncludeKVTC YESNO,
    ManualInv YESNO,

    -- Money per shop hour, and mark-ups by item class.
    FabAbsorption DOUBLE DEFAULT 0,
    WeldAbsorption DOUBLE DEFAULT 0,
    LaborMarkup DOUBLE DEFAULT 0,
    ClassMU1 DOUBLE DEFAULT 0,
    ClassMU2 DOUBLE DEFAULT 0,
    ClassMU3 DOUBLE DEFAULT 0,
    ExcludeBurdenPricingPrg YESNO,

    -- How the branch works.
    PlasticPlainEndAlways YESNO,
    PlasticFittingLength DOUBLE DEFAULT 0,  -- short pieces up to this length get no protectors
    ShowColorText YESNO,
    HangerTakeout YESNO,
    ImportNipples YESNO,
    OmitLabor YESNO,
    OutputHeaderNo6NipMadeOn YESNO,
    TallyFooter YESNO,
    PlasTac YESNO,
    HdrOutExclImpDom YESNO,
    ForceTypicalLabor YESNO,
    TypicalLabor YESNO,
    WeldLeftRight YESNO DEFAULT -1,
    TW YESNO,
    DescSuffix YESNO,
    MainPipeNoThread YESNO,
    OCTMcombined YESNO,
    OCTM2 YESNO,
    UseNIPG YESNO,
    MinWeld6 YESNO,
    IgnoreSOFonBevolet YESNO,

    -- Where the job scheduler (JS), quote tracking (Velmost) and the job log (JL) keep their data.
    JobSchFolder TEXT(255),
    VelmostFolder TEXT(255),
    RezUreFolder TEXT(255),
    DefaultJobsFolder TEXT(255),
    JSSqlSvr YESNO,
    JSSQLServer TEXT(255),
    JSSQLDatabase TEXT(255),
    JSSQLUser TEXT(255),
    JSSQLPassword MEMO,
    VelmostSqlSvr YESNO,
    VelmostSQLServer TEXT(255),
    VelmostSQLDatabase TEXT(255),
    VelmostSQLUser TEXT(255),
    VelmostSQLPassword MEMO,
    JLSqlSvr YESNO,
    JLSQLServer TEXT(255),
    JLSQLDatabase TEXT(255),
    JLSQLUser TEXT(255),
    JLSQLPassword MEMO,

    -- The order-list workbook.
    XLS TEXT(255),
    XLSworksheet TEXT(255),
    XLSColors YESNO
);

-- The sales regions of the branches.
CREATE TABLE Regions (
    ID COUNTER,
    Region TEXT(50),
    States TEXT(255)
);

-- Where each branch keeps a stock item.
CREATE TABLE BinLoc (
    ID COUNTER,
    ListNo TEXT(50),
    Selected YESNO,
    BinLoc1 TEXT(10),
    BinLoc2 TEXT(10),
    BinLoc3 TEXT(10),
    BinLoc4 TEXT(10),
    BinLoc5 TEXT(10),
    BinLoc6 TEXT(10),
    BinLoc7 TEXT(10),
    BinLoc8 TEXT(10),
    BinAltLoc1 TEXT(10),
    BinAltLoc2 TEXT(10),
    BinAltLoc3 TEXT(10),
    BinAltLoc4 TEXT(10),
    BinAltLoc5 TEXT(10),
    BinAltLoc6 TEXT(10),
    BinAltLoc7 TEXT(10),
    BinAltLoc8 TEXT(10)
);
CREATE INDEX BinLocByListNo ON BinLoc (ListNo);

-- How many of a labour item each branch does in an hour.
CREATE TABLE PPH (
    ID COUNTER,
    ListNo TEXT(50),
    Export YESNO,
    Selected YESNO,
    PiecePerHour1 DOUBLE,
    PiecePerHour2 DOUBLE,
    PiecePerHour3 DOUBLE,
    PiecePerHour4 DOUBLE,
    PiecePerHour5 DOUBLE,
    PiecePerHour6 DOUBLE,
    PiecePerHour7 DOUBLE,
    PiecePerHour8 DOUBLE
);
CREATE INDEX PPHByListNo ON PPH (ListNo);

-- The money of a labour item at each branch.
CREATE TABLE LaborCost (
    ID COUNTER,
    ListNo TEXT(50),
    Selected YESNO,
    Base1 DOUBLE,  -- what it costs the plant
    Base2 DOUBLE,
    Base3 DOUBLE,
    Base4 DOUBLE,
    Base5 DOUBLE,
    Base6 DOUBLE,
    Base7 DOUBLE,
    Base8 DOUBLE,
    Cost1 DOUBLE,  -- what the customer pays
    Cost2 DOUBLE,
    Cost3 DOUBLE,
    Cost4 DOUBLE,
    Cost5 DOUBLE,
    Cost6 DOUBLE,
    Cost7 DOUBLE,
    Cost8 DOUBLE
);
CREATE INDEX LaborCostByListNo ON LaborCost (ListNo);

-- The part name that one warehouse orders an item by.
CREATE TABLE AltBrennic (
    ID COUNTER,
    ListNo TEXT(50),
    Warehouse TEXT(10),
    Brennic TEXT(50),
    CustomerSpecialOnly YESNO
);

-- Alternate part names, one column for each branch.
CREATE TABLE BrennicAlt (
    ID COUNTER,
    ListNo TEXT(50),
    Selected YESNO,
    Brennic1 TEXT(50),
    Brennic2 TEXT(50),
    Brennic3 TEXT(50),
    Brennic4 TEXT(50),
    Brennic5 TEXT(50),
    Brennic6 TEXT(50),
    Brennic7 TEXT(50),
    Brennic8 TEXT(50)
);

-- Customers of the ordering system that are treated specially.
CREATE TABLE CustOptions (
    ID COUNTER,
    BrennicCustomerID TEXT(50),
    NationalAccount YESNO
);
