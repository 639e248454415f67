-- file: Korvel.stj
-- namespace: stj
--
-- What the parts, pipe codes, end preparations, outlets and orientations of a stock list from the
-- design program are called in the catalogue. Columns ending in X are the keys of the XML form.

-- Parts. Desc, NoSizes, the properties and the Bad flags follow from Abbr whenever a row is saved.
CREATE TABLE Item (
    ID COUNTER,
    PartNo TEXT(50),
    Description TEXT(255),
    DornPartNo TEXT(50),
    TYLFinish TEXT(10),
    Abbr TEXT(20),
    Size1 TEXT(10),
    Size2 TEXT(10),
    Size3 TEXT(10),
    Size4 TEXT(10),
    Finish TEXT(20),
    Desc TEXT(100),
    NoSizes INTEGER DEFAULT 0,
    Assembly YESNO,
    Hanger YESNO,
    FtInchEqualSize1 YESNO,
    FtInchEqualSize2 YESNO,
    UseSize3AsSize1 YESNO,
    ListNo TEXT(30),
    BadSize1 YESNO,
    BadSize2 YESNO,
    BadSize3 YESNO,
    BadSize4 YESNO,
    BadFinish YESNO,
    BadBranch YESNO
);

CREATE TABLE Pipe (
    ID COUNTER,
    PipeCode TEXT(50),
    pipecodeidX TEXT(50),
    ExampleDescription TEXT(255),
    SC_DOMESTIC TEXT(10),
    abbr TEXT(20),
    Finish TEXT(20),
    Descr TEXT(100),
    NotIn YESNO
);

CREATE TABLE EndOp (
    ID COUNTER,
    EndPrep TEXT(20),
    EndPrepX TEXT(20),
    Description TEXT(100),
    EndOp TEXT(10),
    Desc TEXT(100)
);

-- A part of an outlet's description, and the weld outlet that it names.
CREATE TABLE Outlet (
    ID COUNTER,
    PartialOutletDescr TEXT(100),
    generictypeX TEXT(50),
    WeldOutlet TEXT(10)
);

CREATE TABLE Orien (
    ID COUNTER,
    TYLOrien TEXT(20),
    OrientX TEXT(20),
    Orien TEXT(10)
);
