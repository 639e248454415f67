-- file: HTJMaster.mdb
-- namespace: htj_master
-- The administrators' collection of assignments, in the layout of a translation file: a rebuild of a
-- custom translation file takes the abbreviations of its fittings and hangers from here.
-- HLFabbr of Abbr is the class, cut or filled to six characters, followed by the description.

CREATE TABLE Abbr (
    ID COUNTER,
    Class TEXT(50),
    Nomenclature TEXT(255),
    PartMask TEXT(50),
    HLFabbr TEXT(255),
    abbr TEXT(20),
    Finish TEXT(20)
);

CREATE TABLE PipeAbbr (
    ID COUNTER,
    HLFabbr TEXT(50),
    Nomenclature TEXT(255),
    abbr TEXT(20),
    Finish TEXT(20)
);

CREATE TABLE EndOp (
    ID COUNTER,
    HLFEndOp TEXT(20),
    EndOp TEXT(10)
);

CREATE TABLE Outlet (
    ID COUNTER,
    HLFOutlet TEXT(20),
    WeldOutlet TEXT(10)
);

CREATE TABLE Orien (
    ID COUNTER,
    HLFOrien TEXT(20),
    Orien TEXT(10)
);

CREATE TABLE FitTypeEndOp (
    ID COUNTER,
    HLFFitType TEXT(20),
    EndOp TEXT(10)
);

-- Loose material, by the design program's part number.
CREATE TABLE MiscMatl (
    ID COUNTER,
    PartNo TEXT(50),
    StkDesc TEXT(255),
    Abbr TEXT(20),
    Size1 TEXT(10),
    Size2 TEXT(10),
    Size3 TEXT(10),
    Size4 TEXT(10),
    Finish TEXT(20)
);

CREATE TABLE Hanger (
    ID COUNTER,
    Assmnumber TEXT(50),
    Name TEXT(255),
    Abbr TEXT(20),
    Desc TEXT(100)
);

CREATE TABLE SuffixBranch (
    ID COUNTER,
    Suffix TEXT(10),
    OutletBranch TEXT(4)
);

-- One row: the layout of this file. A custom file of a lower version is carried over to this one.
CREATE TABLE system (
    Version INTEGER DEFAULT 0
);
