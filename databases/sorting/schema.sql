-- file: SortingInit.mdb
-- namespace: sorting
--
-- The order in which labels and reports list their pieces.

-- One row.
CREATE TABLE System (
    Version INTEGER DEFAULT 0
);

-- Eleven sort keys for each of six outputs, and the three rules that assign sections.
CREATE TABLE Ordering (
    ID COUNTER,
    Type TEXT(50),  -- the list that the row belongs to
    Component TEXT(255),  -- its check box in the report options
    RegistryName TEXT(255),
    SQLfield TEXT(255),  -- as it goes into ORDER BY
    [Top] INTEGER,  -- 16 times its place in the list
    Checked YESNO,
    OptimizeInclude YESNO,  -- also applies when cuts are optimised
    OptDescription TEXT(54)  -- its line in the options text
);

-- The pipe sizes at which the fabrication report can start a new page.
CREATE TABLE SizeNewPages (
    ID COUNTER,
    SizeBreak TEXT(50),
    Checked YESNO,
    SortOrder INTEGER
);
