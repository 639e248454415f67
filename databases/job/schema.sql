-- file: JobInit.mdb
-- pages: 16384
--
-- The empty job. Every job file, and every scratch copy that labels and reports work on, starts as
-- a copy of this file. Raise System.UpdateVersion (System.csv) with every change to these tables, so
-- that older jobs are rebuilt when they are opened.
-- 
-- Its pages are 16 KB. Inserting a line renumbers every later line of the job, which rewrites nearly
-- every page of Line, and the disk takes a quarter as many larger pieces much sooner than small ones
-- scattered through the file.
--
-- Columns that filters compare (LEN(SizeP)=0, AddFitToID=0) default to '' or 0, because a Null
-- would drop the row from both sides of the filter. Quantities and feet that the lister has not
-- typed stay Null, so that they show blank.

-- One row: which program made and last opened the job, and what its checks last found.
CREATE TABLE System (
    UpdateVersion INTEGER DEFAULT 0,  -- layout of this file
    VersionReSynch INTEGER DEFAULT 0,  -- program version of the last whole-job resynchronisation
    Version INTEGER DEFAULT 0,  -- program version that last opened the job
    FullVersionName TEXT(255),
    AdminVersion INTEGER DEFAULT 0,  -- catalogue version at the last open
    CreationApp TEXT(255),
    CreateVersion TEXT(255),
    PreviouslyOpened YESNO,
    Program TEXT(255),
    CustNumberUpdate INTEGER DEFAULT 0,
    LangType INTEGER DEFAULT 0,
    SortAlphaFirst YESNO,
    CustSimplifiedPipeCodes YESNO,
    AbbrAltFile TEXT(255),
    InternalSetNeeded YESNO,  -- derived line columns must be recomputed before output
    LastUsedByUserName TEXT(255),
    LastUsedByComputerName TEXT(255),
    User TEXT(255),  -- role of whoever saved the report options

    -- The CAD file that the job was converted from.
    ImportFileUsed MEMO,
    ImportedFile MEMO,
    VersionWhenImported TEXT(255),
    ImportDate DATETIME,
    ImportUserName TEXT(255),
    ImportComputerName TEXT(255),

    -- Problem summary, read before anything is printed.
    BadItemsFound YESNO,
    BadOutletsFound YESNO,
    BadBranchItemsFound YESNO,
    BadBranchOutletsFound YESNO,
    BadAbbrEndopsFound YESNO,

    -- Output state.
    LaborTallyNeeded YESNO,
    NipplesAsFab YESNO,
    NippleAbbrLoose YESNO,
    OverrideNoScrap YESNO,
    CkBundling YESNO,
    BundlingInProgress YESNO,
    SendToZazAdizi YESNO,
    SentToZazAdizi YESNO,
    SentToRezUre YESNO,
    SentToVelmost YESNO
);

-- One row, added from the customer's record when the job is first opened.
CREATE TABLE JobHeader (
    JobID TEXT(50),  -- GUID without braces
    JobNumber TEXT(255),
    PONumber TEXT(255),
    [Project Name] TEXT(255),
    QWV_ID TEXT(255),
    JobSourceCode TEXT(255),
    BidNumber TEXT(255),
    LooseBidNumber TEXT(255),
    BranchCodeOrder TEXT(255),
    SalesCode TEXT(255),

    -- Customer.
    CustomerID INTEGER,
    BrennicCustomerID TEXT(255),
    CustomerName TEXT(255),
    CompanyName TEXT(255),
    CustPhone TEXT(255),
    ListerNamePhone TEXT(255),

    -- Delivery.
    DateReqd DATETIME,
    ProjectedFabDate DATETIME,
    ShipVia TEXT(255),
    ShipTo1 TEXT(255),
    ShipTo2 TEXT(255),
    ShipTo3 TEXT(255),
    ShipTo4 TEXT(255),
    ShipToCity TEXT(255),
    ShipToState TEXT(255),
    ShipToZip TEXT(255),
    ShipToCountry TEXT(255),
    ShipToNew YESNO,
    Warehouse TEXT(10),
    LooseWarehouse TEXT(10),
    UseLooseWarehouse YESNO,
    ColorText TEXT(255),
    NonStock MEMO,
    NonStockLarge MEMO,
    NonStockPrev MEMO,
    Extra1 TEXT(255),
    Extra2 TEXT(255),
    Extra3 TEXT(255),
    Extra4 TEXT(255),
    Extra5 TEXT(255),
    Extra6 TEXT(255),
    Extra7 TEXT(255),

    -- Listing options.
    Metric YESNO,
    FractionalLengths INTEGER DEFAULT 0,  -- 0 halves, 1 quarters, 2 eighths, 3 sixteenths
    LimitMaterialChoices YESNO,
    WeldSize TEXT(20) DEFAULT '2.5',  -- pipe of this size and up is a main
    GlvNip YESNO,
    UseSch80Nip YESNO,
    ImportNip YESNO,
    HangerTakeout YESNO,
    HangerAsLoose YESNO,
    HangerAsLooseFullRod YESNO,
    ATRFtoATR YESNO,
    PlasticForCoating YESNO,
    PlasticForShipping YESNO,
    Sketch YESNO,
    SubMatl YESNO,
    QuoteOnly YESNO,
    ReverseWelds YESNO,
    LenImpMet YESNO,
    SizImpMet YESNO,
    Merrow TEXT(255),  -- the scheduler's pick ticket number
    ImportOK YESNO,  -- imported material may be substituted

    -- Totals of the last tally: hours, counts, crews, money and pounds.
    FabLine DOUBLE DEFAULT 0,
    FabNipple DOUBLE DEFAULT 0,
    FabLineCombined DOUBLE DEFAULT 0,
    FabWelded DOUBLE DEFAULT 0,
    FabNonWelded DOUBLE DEFAULT 0,
    FabWeldedCombined DOUBLE DEFAULT 0,
    FabOutlets DOUBLE DEFAULT 0,
    FabHanger DOUBLE DEFAULT 0,
    FabCntLine INTEGER DEFAULT 0,
    FabCntNipple INTEGER DEFAULT 0,
    FabCntLineCombined INTEGER DEFAULT 0,
    FabCntWelded INTEGER DEFAULT 0,
    FabCntNonWelded INTEGER DEFAULT 0,
    FabCntWeldedCombined INTEGER DEFAULT 0,
    FabCntOutlets INTEGER DEFAULT 0,
    FabCntHanger INTEGER DEFAULT 0,
    MenLine INTEGER DEFAULT 0,
    MenNipple INTEGER DEFAULT 0,
    MenWelded INTEGER DEFAULT 0,
    MenNonWelded INTEGER DEFAULT 0,
    MenOutlets INTEGER DEFAULT 0,
    MenHanger INTEGER DEFAULT 0,
    LinePieces INTEGER DEFAULT 0,
    LineCombinedPieces INTEGER DEFAULT 0,
    NipplePieces INTEGER DEFAULT 0,
    WeldedPieces INTEGER DEFAULT 0,
    WeldedCombinedPieces INTEGER DEFAULT 0,
    NonWeldedPieces INTEGER DEFAULT 0,
    OutletsPieces INTEGER DEFAULT 0,
    HangerPieces INTEGER DEFAULT 0,
    FabCost DOUBLE DEFAULT 0,
    WeldCost DOUBLE DEFAULT 0,
    HgrCost DOUBLE DEFAULT 0,
    PriceLabor DOUBLE DEFAULT 0,
    PriceMaterial DOUBLE DEFAULT 0,
    Weight DOUBLE DEFAULT 0
);

-- One row, added when the job is first opened: workflow, quote and label-screen state.
CREATE TABLE JobOther (
    ID COUNTER,
    Hybrid YESNO,
    HybridType INTEGER DEFAULT 0,  -- 0 is "HL", anything else "HS"

    -- Quote tracking.
    QuoteSalesman TEXT(255),
    QuoteRequestedBy TEXT(255),
    QuoteRecdPerson TEXT(255),
    QuoteRecdListerPerson TEXT(255),
    QuoteListingCompletedPerson TEXT(255),
    QQuotedBy TEXT(255),
    QNotes MEMO,
    QuoteBranchRecd DATETIME,
    QuoteListingRecd DATETIME,
    QuoteListingCompleted DATETIME,
    QFabCost INTEGER DEFAULT 0,
    QFabSell INTEGER DEFAULT 0,
    QFabPercent INTEGER DEFAULT 0,
    QLooseCost INTEGER DEFAULT 0,
    QLooseSell INTEGER DEFAULT 0,
    QLoosePercent INTEGER DEFAULT 0,
    QGroovedPercent INTEGER DEFAULT 0,
    QHeadsPercent INTEGER DEFAULT 0,
    QSeismicPercent INTEGER DEFAULT 0,
    QPipePercent INTEGER DEFAULT 0,
    QOverallPercent INTEGER DEFAULT 0,
    QWin YESNO,

    -- Job log.
    RezUre_JobNumber INTEGER DEFAULT 0,
    RezUre_Pages INTEGER DEFAULT 0,
    RezUre_Prefix TEXT(255),
    RezUre_Format TEXT(255),
    RezUre_Area TEXT(255),
    RezUre_Lister TEXT(255),
    RezUre_ListerEmailed TEXT(255),
    RezUre_Checker TEXT(255),
    RezUre_Reciever TEXT(255),
    RezUre_ListingWarehouse TEXT(255),
    RezUre_Created DATETIME,
    RezUre_Start DATETIME,
    RezUre_End DATETIME,
    RezUre_Start2 DATETIME,
    RezUre_End2 DATETIME,
    RezUre_CheckStart DATETIME,
    RezUre_CheckEnd DATETIME,
    RezUre_CheckStart2 DATETIME,
    RezUre_CheckEnd2 DATETIME,
    RezUre_BreakStart DATETIME,
    RezUre_BreakEnd DATETIME,
    RezUre_ListTime DOUBLE DEFAULT 0,
    RezUre_CheckTime DOUBLE DEFAULT 0,
    RezUre_TotalTime DOUBLE DEFAULT 0,

    -- Load sheet.
    DeliveryTime DATETIME,
    ShipDate DATETIME,
    JobSiteContactName TEXT(255),
    JobSiteContactPhone TEXT(255),
    OrderNum TEXT(255),
    LooseMatOrderNum TEXT(255),
    LooseMatOrder YESNO,
    MixedFabLoose YESNO,
    Daywork YESNO,
    BundleTagColor TEXT(255),

    -- Listing and label state.
    CalcRunningCnt INTEGER DEFAULT 0,
    LastUseSpecialAltBrennic YESNO,
    OmitNippleMakeOn YESNO,
    MaxPipeScrapPercent INTEGER DEFAULT 0,
    PlcNumber INTEGER DEFAULT 0,
    ExcludeSendToZazAdizi YESNO,
    LinePipeTallyCalculated YESNO,
    MainPipeTallyCalculated YESNO,
    WeldPipeTallyCalculated YESNO,
    LabelCompany TEXT(255) DEFAULT 'KZQ',  -- KZQ asks for the branch's own identifier
    LabelScreenOpened YESNO,
    LabelsUnCk YESNO,
    LabelWeldUnCk YESNO,
    LabelNonWeldUnCk YESNO,
    LabelCombineWeldUnCk YESNO,
    LabelBLPipeUnCk YESNO,
    LabelNippleUnCk YESNO,
    LabelNippleGxGUnCk YESNO,
    LabelNoWeldsSymbolUnCk YESNO,
    LabelAssemblyCk YESNO,
    LabelHangerCk YESNO,
    LabelWeldArrowCk YESNO,
    LabelWeldOutletDetail YESNO,

    -- Counts handed to the job schedule.
    Mains INTEGER DEFAULT 0,
    MainLines INTEGER DEFAULT 0,
    LineWeld INTEGER DEFAULT 0,
    MWeld INTEGER DEFAULT 0,
    MThrd INTEGER DEFAULT 0,
    Thrd INTEGER DEFAULT 0,
    Grv INTEGER DEFAULT 0,
    Nip INTEGER DEFAULT 0,
    Drops INTEGER DEFAULT 0,
    OutletsPiecesS INTEGER DEFAULT 0,
    OutletsPiecesM INTEGER DEFAULT 0,
    OutletsPiecesL INTEGER DEFAULT 0,
    LooseYN TEXT(10)
);

-- Lines that share a pipe, a finish and a colour.
CREATE TABLE PipeGroup (
    ID COUNTER,
    SortOrder INTEGER DEFAULT 0,
    PipeCode TEXT(50) DEFAULT '',
    PipeCode0 TEXT(50) DEFAULT '',  -- as entered, before a company's alternate replaced it
    PipeCode_Cust TEXT(50) DEFAULT '',
    SpecialPipeCode YESNO,
    PipeDesc TEXT(255) DEFAULT '',
    Desc_Cust TEXT(255) DEFAULT '',
    Finish TEXT(50) DEFAULT '',
    EndOp TEXT(50) DEFAULT '',
    Color TEXT(50) DEFAULT '',

    -- Defaults for the group's outlets and for ten-key entry.
    OutletType TEXT(50) DEFAULT '',
    OutletSize TEXT(50) DEFAULT '',
    MetOutletSize TEXT(50) DEFAULT '',
    TKtype TEXT(50) DEFAULT '',
    TKoutlet TEXT(50) DEFAULT '',
    MetTKoutlet TEXT(50) DEFAULT '',
    Fittype TEXT(50) DEFAULT '',

    -- Kept in step with the group's lines.
    LabelFirst TEXT(50) DEFAULT '',
    LabelLast TEXT(50) DEFAULT '',
    ChildCount INTEGER DEFAULT 0,
    LineMarked INTEGER DEFAULT 0,
    LineNotes INTEGER DEFAULT 0,
    LineCombined INTEGER DEFAULT 0,
    ExcludeCharges YESNO,
    LabelSelect YESNO,
    LabelSelectChildren INTEGER DEFAULT 0,
    OldID INTEGER DEFAULT 0,  -- the ID before a copy renumbered the row

    -- Problems of the group and its lines.
    BadAbbr YESNO,
    BadPipeCode YESNO,
    BadEndopPipeCode YESNO,
    BadBranchPipeCode YESNO,
    BadBranchPipeSize YESNO,
    BadBranch YESNO,
    BadOutlet YESNO,
    BadNCOutlets YESNO,
    BadLength YESNO,
    BadQty YESNO,
    BadOther YESNO
);

-- A piece of pipe, a fitting, a nipple, a hanger or any other item.
CREATE TABLE Line (
    ID COUNTER,
    PipeID INTEGER DEFAULT 0,  -- PipeGroup.ID
    SortOrder INTEGER DEFAULT 0,
    PipeSortOrder INTEGER DEFAULT 0,  -- the group's SortOrder
    AddFitFromID INTEGER DEFAULT 0,  -- the next fitting added to this line
    AddFitToID INTEGER DEFAULT 0,  -- the line that this fitting is added to
    OldID INTEGER DEFAULT 0,
    TempID INTEGER DEFAULT 0,
    OptSortOrder INTEGER DEFAULT 0,
    OrigSortOrder INTEGER DEFAULT 0,
    LineID TEXT(50) DEFAULT '',  -- GUID that survives renumbering; not a link

    -- As entered or imported.
    Qty INTEGER,
    Label TEXT(50) DEFAULT '',
    SortedLabel TEXT(255) DEFAULT '',
    EndOp TEXT(50) DEFAULT '',
    SizeP TEXT(50) DEFAULT '',
    MetSizeP TEXT(50) DEFAULT '',
    Feet INTEGER,
    sInch TEXT(50) DEFAULT '',
    MetLen TEXT(50) DEFAULT '',
    FeetCC INTEGER,
    sInchCC TEXT(50) DEFAULT '',
    MetLenCC TEXT(50) DEFAULT '',
    CCinput YESNO,  -- the length was entered centre to centre
    Abbr TEXT(50) DEFAULT '',
    Abbr0 TEXT(50) DEFAULT '',  -- as entered, before a company's alternate replaced it
    Size1 TEXT(50) DEFAULT '',
    Size2 TEXT(50) DEFAULT '',
    Size3 TEXT(50) DEFAULT '',
    Size4 TEXT(50) DEFAULT '',
    MetSize1 TEXT(50) DEFAULT '',
    MetSize2 TEXT(50) DEFAULT '',
    MetSize3 TEXT(50) DEFAULT '',
    MetSize4 TEXT(50) DEFAULT '',
    Size23 TEXT(50) DEFAULT '',
    Size24 TEXT(50) DEFAULT '',
    Orien TEXT(50) DEFAULT '',
    [Desc] TEXT(255) DEFAULT '',
    Finish TEXT(50) DEFAULT '',
    PipeCode TEXT(50) DEFAULT '',
    PipeFinish TEXT(50) DEFAULT '',
    PipeCode_Cust TEXT(50) DEFAULT '',
    ColorCode TEXT(50) DEFAULT '',
    Note MEMO DEFAULT '',
    TakeoutType TEXT(50) DEFAULT '',
    TakeoutSize TEXT(50) DEFAULT '',
    MetTakeoutSize TEXT(50) DEFAULT '',
    Merrow TEXT(50) DEFAULT '',
    BrennicPartName TEXT(50) DEFAULT '',
    ListNo TEXT(50) DEFAULT '',
    Marked YESNO,
    HandTight YESNO,
    PhantomAbbr YESNO,  -- the fitting counts for take-out but is not ordered
    ExcludeCharges YESNO,

    -- Completed by the line check.
    Inches DOUBLE DEFAULT 0,
    InchesCC DOUBLE DEFAULT 0,
    AbbrTakeoutType TEXT(50) DEFAULT '',
    AbbrTakeoutLength DOUBLE DEFAULT 0,
    AddnlTakoutLength DOUBLE DEFAULT 0,
    NoSizes INTEGER DEFAULT 0,
    FtInchEqualSize1 YESNO,
    FtInchEqualSize2 YESNO,
    UseSize3AsSize1 YESNO,
    UseSize3AsSize2 YESNO,
    IsOrderByFoot YESNO,
    Hanger YESNO,
    Rod YESNO,
    Assembly YESNO,
    IsAbbrLabor YESNO,
    IsLoose YESNO,
    SecType INTEGER DEFAULT 0,  -- section of the output that the line prints in
    Welds YESNO,
    BinLoc TEXT(50) DEFAULT '',
    BullAvail YESNO,
    TechSpecURLavail YESNO,
    ShortLength YESNO,

    -- Problems.
    BadAbbr YESNO,
    BadAbbrEndOp YESNO,
    BadAbbrSizeCombo YESNO,
    BadBranch YESNO,
    BadBranchPipeSize YESNO,
    BadEndOp YESNO,
    BadFinish YESNO,
    BadLength YESNO,
    BadLengthWarning YESNO,
    BadNCOutlets YESNO,
    BadNippleLength YESNO,
    BadOutlets YESNO,
    BadQty YESNO,
    BadSize1 YESNO,
    BadSize2 YESNO,
    BadSize3 YESNO,
    BadSize3Branch YESNO,
    BadSize4 YESNO,
    BadSizeP YESNO,
    BadTakeoutSize YESNO,
    OtherBadSize1 YESNO,

    -- Worked out before output.
    InchesInternal DOUBLE DEFAULT 0,
    SizePInternal TEXT(50) DEFAULT '',
    SizeN TEXT(50) DEFAULT '',
    MetSizeN TEXT(50) DEFAULT '',
    SizeGroup INTEGER DEFAULT 0,
    PipeMaxLength DOUBLE DEFAULT 0,  -- feet; stock lengths such as 10.5 are not whole
    PipeSizeSort INTEGER DEFAULT 0,
    CombineRatio INTEGER DEFAULT 0,
    IsAbbrPipe YESNO,
    IsAbbrNipple YESNO,
    IsFabbedNipple YESNO,
    Is25Nip YESNO,
    IsGrvNip YESNO,
    IsGrvNipLoose YESNO,
    IsPipeSch80 YESNO,
    NippleAsLoose YESNO,
    NoLabor YESNO,
    NoScrap YESNO,
    MainFab YESNO,
    FitMadeon YESNO,
    FitWelded YESNO,
    FitOtherOnPipe YESNO,
    FullLengthRod YESNO,
    ATRFtoATR YESNO,
    CutRod YESNO,
    NippleFinish TEXT(50) DEFAULT '',
    NippleFinishTally TEXT(50) DEFAULT '',
    EndOp1 TEXT(50) DEFAULT '',
    EndOp2 TEXT(50) DEFAULT '',
    VorletListno TEXT(50) DEFAULT '',
    NippleInches DOUBLE DEFAULT 0,

    -- Marks of labels, reports and bundling.
    LabelSelect YESNO,
    LabelSelectQty INTEGER DEFAULT 0,
    Labeled YESNO,
    CutLabeled YESNO,
    LabelRackID INTEGER DEFAULT 0,
    LabelOptID INTEGER DEFAULT 0,
    TallyPcs INTEGER DEFAULT 0,
    FabPage INTEGER DEFAULT 0,
    OrderCode TEXT(50) DEFAULT '',
    BundlingTag TEXT(50) DEFAULT '',
    BundlingInfo MEMO DEFAULT '',  -- one entry for each tag
    BundleSortedLabel TEXT(255) DEFAULT '',
    SentToZazAdizi YESNO,
    Weight DOUBLE DEFAULT 0,
    Price DOUBLE DEFAULT 0
);
-- Without SortOrder, which an inserted line changes in every later line of the job.
CREATE INDEX LineByPipeID ON Line (PipeID);

-- A weld outlet or hole on a line.
CREATE TABLE Outlets (
    ID COUNTER,
    LineID INTEGER DEFAULT 0,  -- Line.ID
    SortOrder INTEGER DEFAULT 0,
    OldLineID INTEGER DEFAULT 0,
    Outlet TEXT(50) DEFAULT '',
    Outlet0 TEXT(50) DEFAULT '',  -- as entered
    Size TEXT(50) DEFAULT '',
    MetSize TEXT(50) DEFAULT '',
    Orien TEXT(50) DEFAULT '',

    -- Distance from the outlet before it, or from the start of the pipe.
    Feet INTEGER,
    sInch TEXT(50) DEFAULT '',
    MetLen TEXT(50) DEFAULT '',
    FeetCC INTEGER,
    sInchCC TEXT(50) DEFAULT '',
    MetLenCC TEXT(50) DEFAULT '',

    -- Position from the start of the pipe.
    Inch DOUBLE DEFAULT 0,
    mm INTEGER DEFAULT 0,
    InLen INTEGER DEFAULT 0,
    Running TEXT(50) DEFAULT '',
    MetRunning TEXT(50) DEFAULT '',
    RunningCC TEXT(50) DEFAULT '',
    MetRunningCC TEXT(50) DEFAULT '',
    Comment TEXT(255) DEFAULT '',
    CommentCC TEXT(255) DEFAULT '',
    MetComment TEXT(255) DEFAULT '',
    MetCommentCC TEXT(255) DEFAULT '',
    [Desc] TEXT(255) DEFAULT '',

    -- An item carried by the outlet.
    Abbr TEXT(50) DEFAULT '',
    Abbr0 TEXT(50) DEFAULT '',
    AbbrDesc TEXT(255) DEFAULT '',
    Size1 TEXT(50) DEFAULT '',
    Size2 TEXT(50) DEFAULT '',
    Size3 TEXT(50) DEFAULT '',
    Size4 TEXT(50) DEFAULT '',
    MetSize1 TEXT(50) DEFAULT '',
    MetSize2 TEXT(50) DEFAULT '',
    MetSize3 TEXT(50) DEFAULT '',
    MetSize4 TEXT(50) DEFAULT '',
    Finish TEXT(50) DEFAULT '',
    NoSizes INTEGER DEFAULT 0,
    FtInchEqualSize1 YESNO,
    FtInchEqualSize2 YESNO,
    Merrow TEXT(50) DEFAULT '',
    AccuTermNo TEXT(50) DEFAULT '',
    BrennicPartName TEXT(50) DEFAULT '',
    ListNo TEXT(50) DEFAULT '',

    -- Worked out before output.
    LineQty INTEGER DEFAULT 0,
    SizeP TEXT(50) DEFAULT '',
    MetSizeP TEXT(50) DEFAULT '',
    OutletFinish TEXT(50) DEFAULT '',
    OutletListNo TEXT(50) DEFAULT '',
    OutletPartNo TEXT(50) DEFAULT '',
    BinLoc TEXT(50) DEFAULT '',
    SizeGroup INTEGER DEFAULT 0,
    Selected YESNO,

    -- Problems.
    BadAbbr YESNO,
    BadAbbrSizeCombo YESNO,
    BadBranch YESNO,
    BadBranchOutlet YESNO,
    BadBranchOutletSize YESNO,
    BadComment YESNO,
    BadFinish YESNO,
    BadNCOutlets YESNO,
    BadOrien YESNO,
    BadSize YESNO,
    BadSize1 YESNO,
    BadSize2 YESNO,
    BadSize3 YESNO,
    BadSize4 YESNO,
    BadTooClose YESNO,
    BadTotLength YESNO,
    DupOrien YESNO
);
CREATE INDEX OutletsByLineID ON Outlets (LineID, SortOrder);

-- The choices of the last fabrication report; no row until one has run.
CREATE TABLE FabReport (
    RepFabHeader YESNO,
    RepFabLines YESNO,
    RepFabLoose YESNO,
    RepFabNipple YESNO,
    Rep25Nip YESNO,
    RepFabWelded YESNO,
    RepFabMainNonWelded YESNO,
    RepFabWeldAndMain YESNO,
    RepFabMainCutList YESNO,
    RepFabOutlet YESNO,
    RepFabOutletDetail YESNO,
    RepFabHanger YESNO,
    RepFabNonStock YESNO,
    FabLenImp YESNO,
    FabSizImp YESNO,
    LeftRight YESNO,
    Reverse YESNO,
    PDF YESNO,
    TrackPages YESNO,
    Tracked YESNO
);

-- The choices of the last label and tally run; no row until one has run.
CREATE TABLE LabelTally (
    Labels YESNO,
    LabelWeld YESNO,
    LabelNonWeldMain YESNO,
    LabelCombineWeldMain YESNO,
    LabelBranchline YESNO,
    LabelNipple YESNO,
    LabelNippleGxG YESNO,
    LabelAssembly YESNO,
    LabelHanger YESNO,
    LabelWeldArrow YESNO,
    LabelArrowPointRight YESNO,
    LabelWeldOutletDetail YESNO,
    LabelReverse YESNO,
    LabelLenImp YESNO,
    LabelSizImp YESNO,
    LabelLBLoutput YESNO,
    LabelLblSimple YESNO,
    LabelLblNotepad YESNO,
    LabelPrinterOutput YESNO,
    CutList YESNO,
    CutListCombineWeldMain YESNO,
    LineCutList YESNO,
    Tallys YESNO,
    TallyPrint YESNO,
    TallyMainPipe YESNO,
    TallyMainPipeNewPage YESNO,
    TallyMainFittings YESNO,
    TallyMainFittingNewPage YESNO,
    TallyWeldPipe YESNO,
    TallyWeldPipeNewPage YESNO,
    TallyWeldFittings YESNO,
    TallyWeldFittingNewPage YESNO,
    TallyWeldOutlets YESNO,
    TallyWeldOutletNewPage YESNO,
    TallyBranchlinePipe YESNO,
    TallyBranchlineFitting YESNO,
    TallyBranchlineFittingNewPage YESNO,
    TallyCombineWeldMain YESNO,
    TallyNipple YESNO,
    TallyNippleNewPage YESNO,
    TallyNippleFitting YESNO,
    TallyNippleFittingNewPage YESNO,
    TallyNippleBagging YESNO,
    TallyNippleBaggingNewPage YESNO,
    TallyNippleGxG YESNO,
    TallyNippleGxGNewPage YESNO,
    TallyNippleGxGBagging YESNO,
    TallyNippleGxGBaggingNewPage YESNO,
    TallyAssembly YESNO,
    TallyAssemblyNewPage YESNO,
    TallyHanger YESNO,
    TallyHangerNewPage YESNO,
    TallyPlastic YESNO,
    TallyPlasticNewPage YESNO,
    TallySchedule YESNO,
    TallyScheduleNewPage YESNO,
    TallyWeight YESNO,
    TallyWeightNewPage YESNO,
    SendToZazAdizi YESNO,
    ProceedDone YESNO
);

-- The labour lines of the last tally.
CREATE TABLE LaborTally (
    ID COUNTER,
    JobID TEXT(50),
    SectionID INTEGER DEFAULT 0,
    Listno TEXT(50),
    BrennicPartName TEXT(50),
    Abbr TEXT(50),
    [Desc] TEXT(255),
    Size1 TEXT(50),
    Size2 TEXT(50),
    Finish TEXT(50),
    Qty INTEGER DEFAULT 0,
    PiecePerHour DOUBLE DEFAULT 0,
    Hrs DOUBLE DEFAULT 0
);

-- The pipe that the last optimised tally used and wasted.
CREATE TABLE Scrap (
    ID COUNTER,
    JobID TEXT(50),
    Line YESNO,  -- the pipe is branchline
    MainWeld YESNO,  -- the pipe is welded or main
    Kind TEXT(50),
    Type TEXT(50),
    Listno TEXT(50),
    BrennicPartName TEXT(50),
    Abbr TEXT(50),
    [Desc] TEXT(255),
    Desc_Spanish TEXT(255),
    Finish TEXT(50),
    SizeP TEXT(50),
    Pieces INTEGER DEFAULT 0,
    Lengths INTEGER DEFAULT 0,
    ScrapFt INTEGER DEFAULT 0,
    ScrapPercent INTEGER DEFAULT 0,
    PipeMaxLen DOUBLE,
    TotalPipeInches DOUBLE DEFAULT 0
);

-- One row for each labelled piece, with the tag of its bundle.
CREATE TABLE BundlingLine (
    LIKE Line,
    LineType INTEGER DEFAULT 0,
    Outlets YESNO
);
CREATE INDEX BundlingLineByLineID ON BundlingLine (LineID);

-- Bundle labels registered with the label-tracking service.
CREATE TABLE BundlingLabel (
    ID COUNTER,
    BundlingTag TEXT(50),
    pid TEXT(255),
    lid TEXT(255),
    attachment TEXT(255),
    attachmentid TEXT(255),
    attachmentBundle TEXT(255),
    attachmentBundleid TEXT(255)
);

-- Who changed the bundling, and when.
CREATE TABLE BundlingUsers (
    ID COUNTER,
    User TEXT(255),
    Changed DATETIME
);

-- The report options that the job was last printed with; no row until they are saved.
CREATE TABLE ReportOptions (
    LooseOption YESNO,
    FullLengthPipeNoScrap YESNO,
    ExportScrap YESNO,
    ExtraLabelAfterCut YESNO,
    BrennicActualScrap YESNO,
    BrennicScrapReportOptions YESNO,
    PricingActualScrap YESNO,
    PricingScrapReportOptions YESNO,
    ExportActualScrap YESNO,
    ExportScrapReportOptions YESNO,
    ExportLooseSortorder YESNO,
    NipplesAsFab YESNO,
    NippleMadeonIsFab YESNO,
    NippleAbbrLoose YESNO,
    FabbedNippleAsLine YESNO,
    NippleIfAvail YESNO,
    NippleIfMainSize YESNO,
    ShowQuarter YESNO,
    ShowFracSizes YESNO,
    BinLocations YESNO,
    BinAltLocations YESNO,
    Notes YESNO,
    PrintDomImpText YESNO,
    GroovedFitOnReport YESNO,
    LettersBeforeNumbers YESNO,
    LabelGroupingBeforePeriod YESNO,
    LabelShowLineEndop YESNO,
    BlackLabor YESNO,
    GroovedFitAsLoose YESNO,
    PreGrooveOmit YESNO,
    PreGroove1cut YESNO,
    ATRFloose YESNO,
    RackLines YESNO,
    Ordered YESNO,
    Rack4omit YESNO,
    RackShortPipeGrouped YESNO,
    Label4omit YESNO,
    OptimizeLineLabels YESNO,
    OptimizeLineReports YESNO,
    ColorTallyIgnore YESNO,
    NoWeldMains YESNO,
    EvenSpaceOutlets YESNO,
    CrossesTogether YESNO,
    SpanishOrien YESNO,
    SpanishAndEnglish YESNO,
    CombineLabelWeldsMains YESNO,
    CombineTallyWeldsMains YESNO,
    CombineFabWeldsMains YESNO,
    CombineCutlistWeldsMains YESNO,
    CutListIncludeFittings YESNO,
    CutListBarcodes YESNO,
    CutListLabelOrdering YESNO,
    CutlistNewPageNoWeld YESNO,
    GroupThreadedWeld YESNO,
    ColorTallyIgnoreWeld YESNO,
    ForceNonCriticalOutlets YESNO,
    WeldTallyEntryOrder YESNO,
    PlasTac YESNO,
    IncludeWelderInfo YESNO,
    OptimizeWeldLabels YESNO,
    OptimizeWeldReports YESNO,
    HangerRodLength YESNO,
    HangerRodLengthUnder72 YESNO,
    HangerRodUseFromStock YESNO,
    RodAbbrIsHanger YESNO,
    RodAbbrIsLooseInFab YESNO,
    HangerSortLongest YESNO,
    RodRoundupToWhole YESNO,
    RodDisplayInches YESNO,
    RodDisplayFtIn YESNO,
    UseSizeNewPage YESNO,
    UseSizeNewPageHeader YESNO,
    UseSizeNewPageOverride YESNO,
    XMLURLReal YESNO,
    EntryOrderOverride YESNO,
    Barcodeinclude YESNO,
    Barcode15 YESNO,
    BarcodeNAPinclude YESNO,
    BarcodeInterpLine YESNO,
    BarcodeLineBelow YESNO,
    Nipples INTEGER,
    ShortNipples INTEGER,
    Barcodetop INTEGER,
    BarcodeLeft INTEGER,
    Barcodeheight INTEGER,
    Barcode2top INTEGER,
    Barcode2Left INTEGER,
    Barcode2height INTEGER,
    Tolerance TEXT(50),
    CutWidth TEXT(50),
    Scrap TEXT(50),
    Rack TEXT(50),
    RackShortPipeLen TEXT(50),
    LabelShortPipeLen TEXT(50),
    RodLength TEXT(50),
    ShowThreadDepthCnt TEXT(50),
    ShowGrooveDepthCnt TEXT(50),
    Barcoderatio TEXT(50),
    Barcodebarwidth TEXT(50)
);

-- The rest of the report options.
CREATE TABLE ReportOptions2 (
    Reverse6inchOutlet YESNO,
    BarcodeincludePipe YESNO,
    BarcodeincludePipeDiaLabel YESNO,
    BarcodeLinePipeCodedFrac YESNO,
    BarcodeMainPipeCodedFrac YESNO,
    ChopSawInclude YESNO,
    ChopSawInclude4orLess YESNO,
    CutlistJobNoBarcodes YESNO,
    Label4omitMains YESNO,
    OptimizeOverride YESNO,
    WeldThrdFitLoose YESNO,
    ExportActualScrapLines YESNO,
    ExportActualScrapWelds YESNO,
    NippleShortLoose YESNO,
    NippleVorlet YESNO,
    AutoRoll YESNO,
    LabelInverse YESNO,
    LineCutListLabelOrdering YESNO,
    TallyBothNonOptimizedAndOptimized YESNO,
    BarcodeOmitWarnings YESNO,
    BarcodeIncludeCode128 YESNO,
    BarcodeIncludeCode39 YESNO,
    HangerSortLabel YESNO,
    BarcodeNAPincludeCutList YESNO,
    BarcodeNAPincludeWeldFab YESNO,
    ColorFabIgnoreWeld YESNO,
    BCLineQR YESNO,
    BCNAPQR YESNO,
    BCNAPQRPlusLength YESNO,
    BCNAPAddDia YESNO,
    BarcodeCutListLength YESNO,
    BarcodeMaxLabelChars INTEGER,
    BCNAPAddDiaOutlets INTEGER,
    BCReportVerticalRatio DOUBLE,
    BCReportHorizontalRatio DOUBLE,
    BCReportVerticalRatioPDF DOUBLE,
    BCReportHorizontalRatioPDF DOUBLE,
    LabelShortPipeLenMains TEXT(50)
);

-- The job's copy of the size breaks that start a new page.
CREATE TABLE SizeNewPages (
    ID COUNTER,
    SizeBreak TEXT(50),
    Checked YESNO
);

-- The job's copy of the sort choices.
CREATE TABLE OrderingOptions (
    ID COUNTER,
    RegistryName TEXT(255),
    [Top] INTEGER,
    Checked YESNO
);

-- The listing options that the job was last edited with.
CREATE TABLE ListingOptions (
    OptionsSizeDrop YESNO,
    OptionsJumptoDescription YESNO,
    OptionsJumptoLabel YESNO,
    Limitmaterial YESNO,
    CopyIncludesWeldOutletsOnPipe YESNO,
    UseCurrentOutlet YESNO,
    OptionsCreatePipeGroup YESNO,
    OptionsWarnTToutlets YESNO,
    OptionsStandardizedHotkeys YESNO,
    Showsizesfor10key YESNO,
    OptionsShowOrienColumn YESNO,
    OptionsShowMerrowNumberColumn YESNO,
    OptionsShowBrennicNumberColumn YESNO,
    ShowTechSpecLinkColor YESNO,
    OptionsFittingFinishtoPipeFinish YESNO,
    FastWeldEntryChkd YESNO,
    AllowOutletsZeroLength YESNO,
    AllowExternalAbbrAlt YESNO,
    CarryPhantomAbbr YESNO,
    OptionsLengthCC YESNO,
    AutoLine YESNO,
    Copymaterialonadd YESNO,
    MaxLinesInPipeGroup INTEGER,
    QtyDefault INTEGER
);
