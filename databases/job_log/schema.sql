-- file: starters/RezUre.mdb
-- namespace: joblog
--
-- An empty job log, for a shop whose RezUre has not made its own.

-- One row.
CREATE TABLE System (
    JobNumber INTEGER DEFAULT 0,  -- the next free number
    ChangeCnt INTEGER DEFAULT 0  -- raised to make RezUre refresh
);

-- Takes the place of System on SQL Server.
CREATE TABLE JobSystem (
    LIKE System
);

-- One entry for each job listed.
CREATE TABLE Jobs (
    ID COUNTER,
    JobID TEXT(50),
    JobNumber INTEGER,
    NQ TEXT(255),  -- the national quote number
    HybridPrefix TEXT(10),
    FileName TEXT(255),
    FileFolder MEMO,
    [Project Name] TEXT(255),
    CompanyName TEXT(255),
    CustomerName TEXT(255),
    FabWarehouse TEXT(10),
    ListingWarehouse TEXT(10),
    Lister TEXT(255),
    Checker TEXT(255),
    Area TEXT(255),
    Format TEXT(255),
    Pages INTEGER,
    Created DATETIME,
    ListStart DATETIME,
    ListEnd DATETIME,
    ListStart2 DATETIME,
    ListEnd2 DATETIME,
    CheckStart DATETIME,
    CheckEnd DATETIME,
    CheckStart2 DATETIME,
    CheckEnd2 DATETIME,
    ListTime DOUBLE,
    CheckTime DOUBLE,
    TotalTime DOUBLE,
    OutsideChange YESNO
);
CREATE INDEX JobsByJobID ON Jobs (JobID);
