-- file: OutletRep.mdb
-- namespace: outletrep
--
-- The work list of the weld outlet tally.

-- One row for each outlet or slip-on flange of the job.
CREATE TABLE Outlets (
    ID COUNTER,
    Qty INTEGER DEFAULT 0,
    Finish TEXT(50) DEFAULT '',
    SizeP TEXT(50) DEFAULT '',
    MetSizeP TEXT(50) DEFAULT '',
    ColorCode TEXT(50) DEFAULT '',
    SizeO TEXT(50) DEFAULT '',
    Size2 TEXT(50) DEFAULT '',
    Outlet TEXT(50) DEFAULT '',
    [Desc] TEXT(255) DEFAULT '',
    SizeCategory INTEGER DEFAULT 0,
    ListNo TEXT(50) DEFAULT '',
    Merrow TEXT(50) DEFAULT '',
    BrennicPartName TEXT(50) DEFAULT '',
    BinLoc TEXT(50) DEFAULT ''
);
