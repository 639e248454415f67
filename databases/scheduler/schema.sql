-- file: starters/Job.sch
-- namespace: sched
--
-- An empty job schedule, for a shop whose scheduler has not made its own.

-- One row.
CREATE TABLE System (
    Version INTEGER DEFAULT 0,  -- scrap is sent above 1008, the labour tally from 1052
    ChangeCnt INTEGER DEFAULT 0,  -- raised to make the scheduler refresh
    PlcNumber INTEGER DEFAULT 0
);

-- Takes the place of System on SQL Server.
CREATE TABLE JobSystem (
    LIKE System
);

-- On SQL Server, one row for each branch that shares the schedule.
CREATE TABLE Warehouses (
    ID COUNTER,
    Warehouse TEXT(10),
    ChangeCnt INTEGER DEFAULT 0,
    OutletsGroupsShow YESNO,
    CombineLineNipple YESNO,
    CombineWeldNonWeld YESNO
);

-- One entry for each job: the job's header, and these.
CREATE TABLE JobHeader (
    ID COUNTER,
    LIKE job.JobHeader,
    BranchCode TEXT(10),
    FileName TEXT(50),
    FileFolder MEMO,
    SplitLevel INTEGER DEFAULT 0,
    Priority INTEGER DEFAULT 0,
    ListerName TEXT(255),
    UserName TEXT(255),
    KorvelVersion TEXT(255),
    LastUpdated DATETIME,
    UploadDate DATETIME,
    LastModifiedByLister YESNO,
    CostsIncluded YESNO,
    MaxPipeScrapPercent INTEGER DEFAULT 0,
    PlcNumber INTEGER DEFAULT 0,
    Hds INTEGER DEFAULT 0,
    Nip INTEGER DEFAULT 0,
    Drops INTEGER DEFAULT 0,
    MThrd INTEGER DEFAULT 0,
    Thrd INTEGER DEFAULT 0,
    MainLines INTEGER DEFAULT 0,
    Mains INTEGER DEFAULT 0,
    LineWeld INTEGER DEFAULT 0,
    MWeld INTEGER DEFAULT 0,
    Grv INTEGER DEFAULT 0,
    OutletsPiecesS INTEGER DEFAULT 0,
    OutletsPiecesM INTEGER DEFAULT 0,
    OutletsPiecesL INTEGER DEFAULT 0,
    LooseYN TEXT(10),
    Location TEXT(255),
    HdsNote TEXT(255),
    OutNote TEXT(255),
    LocationNote TEXT(255)
);
CREATE INDEX JobHeaderByJobID ON JobHeader (JobID);

-- The scrap of every job sent.
CREATE TABLE Scrap (
    LIKE job.Scrap
);
CREATE INDEX ScrapByJobID ON Scrap (JobID);

-- The labour of every job sent.
CREATE TABLE LaborTally (
    LIKE job.LaborTally
);
CREATE INDEX LaborTallyByJobID ON LaborTally (JobID);
