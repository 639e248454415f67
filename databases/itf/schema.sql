-- file: ITF.mdb
-- namespace: itf
--
-- The work list of material and labour that reports build from a job. RodITF.mdb is a copy of it.

-- One row for each item: a job line's columns, and these.
CREATE TABLE Line (
    LIKE job.Line,
    MatlAbbr TEXT(50),  -- the assembly or rod that the row came from
    PartNo TEXT(50),
    Loose YESNO,
    IsLabor YESNO,
    StockedRod YESNO,
    IsCutAbbr YESNO,
    Size2IsPipeLength YESNO,
    IsOutletFab YESNO,
    TypicalLabor YESNO,
    Price2 DOUBLE
);
