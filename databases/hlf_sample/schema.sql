-- file: examples/Sample.HLF
-- namespace: hlf
--
-- A small project database of the design program, as it exports a job: its header, two branch lines,
-- two mains, loose material and hangers. The import reads it; nothing writes to it.

CREATE TABLE JobHeader (
    [Project Units] TEXT(50),
    [Project Name] TEXT(255),
    [Project Date] TEXT(50),
    ListedBy TEXT(255),
    ShipTo1 TEXT(255),
    ShipTo2 TEXT(255),
    ShipTo3 TEXT(255),
    ShipTo4 TEXT(255),
    ShipVia TEXT(255),
    Extra1 TEXT(255),
    Extra2 TEXT(255),
    Extra3 TEXT(255),
    Extra4 TEXT(255),
    Extra5 TEXT(255),
    Extra6 TEXT(255),
    Extra7 TEXT(255),
    PageNote1 TEXT(255),
    PageNote2 TEXT(255),
    PONumber TEXT(255)
);

CREATE TABLE LineHeader (
    ID COUNTER,
    SectionID TEXT(50),
    PipeType TEXT(50),
    NumDups TEXT(10)
);

CREATE TABLE LineData (
    ID COUNTER,
    SectionID TEXT(50),
    RefNum INTEGER,
    BreakMark TEXT(5),
    Quantity TEXT(10),
    Diameter TEXT(20),
    Length TEXT(50),
    Fitting TEXT(100),
    FitSizes TEXT(50),
    MakeOn TEXT(5),
    DimType TEXT(5),
    ColorCode TEXT(50),
    PipeType TEXT(50),
    EndPrep TEXT(10),
    NumDups TEXT(10),
    Extra1 TEXT(255)
);

CREATE TABLE MainHeader (
    ID COUNTER,
    SectionID TEXT(50),
    PipeType TEXT(50),
    NumDup TEXT(10)
);

CREATE TABLE MainData (
    ID COUNTER,
    SectionID TEXT(50),
    RefNum INTEGER,
    BreakMark TEXT(5),
    Length TEXT(50),
    Fitting TEXT(100),
    FitSizes TEXT(50),
    FitPos TEXT(10),
    Diameter TEXT(20),
    ColorCode TEXT(50),
    PipeType TEXT(50),
    EndPrep TEXT(10),
    Coupling TEXT(50),
    CouplingEnd TEXT(50),
    NumDups TEXT(10),
    Extra1 TEXT(255),
    RunDim TEXT(50)
);

CREATE TABLE MiscHeader (
    ID COUNTER,
    SectionID TEXT(50)
);

CREATE TABLE MiscData (
    ID COUNTER,
    SectionID TEXT(50),
    RefNum INTEGER,
    Quan TEXT(10),
    Nomenclature TEXT(255),
    PN TEXT(50),
    AltPn TEXT(50),
    NumDups TEXT(10),
    Extra1 TEXT(255)
);

CREATE TABLE HangerHeader (
    ID COUNTER,
    SectionID TEXT(50)
);

CREATE TABLE HangerData (
    ID COUNTER,
    SectionID TEXT(50),
    RefNum INTEGER,
    Quan TEXT(10),
    Code TEXT(50),
    Size TEXT(20),
    Dim TEXT(50),
    DimType TEXT(5),
    Note TEXT(255),
    NumDups TEXT(10),
    Extra1 TEXT(255),
    ColorCode TEXT(50)
);

CREATE TABLE Errors (
    ID COUNTER,
    Description TEXT(255)
);
