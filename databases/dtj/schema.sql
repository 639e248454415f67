-- file: Korvel.DTJ
-- namespace: dtj
--
-- What the codes of a DAT listing are called in the catalogue. Keys are the codes as the lister writes
-- them, in capitals. Each row of SuffixBranch is a warehouse slot: its Suffix, put after abbr, CadAbbr
-- or WeldOutlet, names the columns that hold that warehouse's own names. An empty one means the base.

-- Item codes.
CREATE TABLE Abbr (
    ID COUNTER,
    PCPabbr TEXT(10),
    abbr TEXT(20),
    CadAbbr TEXT(20),  -- in place of abbr when the fitting finish letter is C
    Size1 TEXT(10),  -- when the line gives a size that the catalogue does not know
    abbr1 TEXT(20),
    CadAbbr1 TEXT(20),
    abbr2 TEXT(20),
    CadAbbr2 TEXT(20),
    abbr3 TEXT(20),
    CadAbbr3 TEXT(20),
    abbr4 TEXT(20),
    CadAbbr4 TEXT(20)
);

-- Pipe codes. Desc to Avail are the picker's, worked out from the catalogue.
CREATE TABLE PipeAbbr (
    ID COUNTER,
    PCPabbr TEXT(10),
    abbr TEXT(20),
    abbr1 TEXT(20),
    abbr2 TEXT(20),
    abbr3 TEXT(20),
    abbr4 TEXT(20),
    Desc TEXT(100),
    Blk YESNO,
    Glv YESNO,
    SS YESNO,
    Endops TEXT(10),
    Avail YESNO,
    SortOrder INTEGER DEFAULT 0
);

-- Two-letter end operations.
CREATE TABLE EndOp (
    ID COUNTER,
    PCPEndOp TEXT(10),
    EndOp TEXT(10)
);

-- Weld outlets. The row of W gives every pipe group its outlet type.
CREATE TABLE Outlet (
    ID COUNTER,
    PCPOutlet TEXT(10),
    WeldOutlet TEXT(10),
    WeldOutlet1 TEXT(10),
    WeldOutlet2 TEXT(10),
    WeldOutlet3 TEXT(10),
    WeldOutlet4 TEXT(10)
);

-- Orientation letters.
CREATE TABLE Orien (
    ID COUNTER,
    PCPOrien TEXT(10),
    Orien TEXT(10)
);

-- The fitting type of a qualifier line, and the end operation that it means.
CREATE TABLE FitTypeEndOp (
    ID COUNTER,
    PCPFitType TEXT(10),
    EndOp TEXT(10)
);

-- The warehouse slots. A slot is free in a list while its column there is empty.
CREATE TABLE SuffixBranch (
    ID COUNTER,
    Suffix TEXT(10),
    MaterialBranch TEXT(4),
    PipeBranch TEXT(4),
    OutletBranch TEXT(4)
);
