-- file: MenPerArea.mdb
-- namespace: men
--
-- The crew of each area of the shop.

-- One row: which areas the schedule counts as one.
CREATE TABLE System (
    Version INTEGER DEFAULT 0,
    CombineLineNipple YESNO,
    CombineWeldNonWeld YESNO
);

-- One row for each area.
CREATE TABLE Men (
    ID COUNTER,
    Area TEXT(50),
    Men INTEGER,
    SortOrder INTEGER,
    Warehouse TEXT(10)
);
