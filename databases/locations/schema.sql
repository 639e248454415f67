-- file: LocationsInit.mdb
-- namespace: loc
--
-- Each user's folders and servers for every branch. The rows follow the catalogue's branches.

-- One row.
CREATE TABLE System (
    Version INTEGER DEFAULT 0,
    AdminVersion INTEGER DEFAULT 0  -- the catalogue's LocationsVersion that the rows agree with
);

-- One row for each branch.
CREATE TABLE Branches (
    ID COUNTER,
    Warehouse TEXT(10),
    BranchCode TEXT(10),
    Name TEXT(255),
    SortOrder INTEGER,
    Satellite YESNO,
    MainColor INTEGER DEFAULT 16777215,
    MissingInOtherTable YESNO,

    -- Where the job scheduler (JS), quote tracking (Velmost) and the job log (JL) keep their data.
    JobSchFolder TEXT(255),
    VelmostFolder TEXT(255),
    RezUreFolder TEXT(255),
    DefaultJobsFolder TEXT(255),
    JSSqlSvr YESNO,
    JSSQLServer TEXT(255),
    JSSQLDatabase TEXT(255),
    JSSQLUser TEXT(255),
    JSSQLPassword MEMO,
    VelmostSqlSvr YESNO,
    VelmostSQLServer TEXT(255),
    VelmostSQLDatabase TEXT(255),
    VelmostSQLUser TEXT(255),
    VelmostSQLPassword MEMO,
    JLSqlSvr YESNO,
    JLSQLServer TEXT(255),
    JLSQLDatabase TEXT(255),
    JLSQLUser TEXT(255),
    JLSQLPassword MEMO,

    -- The order-list workbook.
    XLS TEXT(255),
    XLSworksheet TEXT(255),
    XLSColors YESNO,

    -- The nightly copy of the branch's jobs.
    ActiveCopy YESNO,
    FolderCopySource TEXT(255),
    FolderCopyTarget TEXT(255),
    NameSuffix TEXT(255),
    CopyFailure YESNO,
    CopyComment MEMO
);
