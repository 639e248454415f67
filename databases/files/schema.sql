-- file: FilesInit.mdb
-- namespace: files
--
-- Each user's list of customers and job files. It holds no customers: an upgrade keeps these rows
-- beside the user's own, so any would be doubled each time.

-- One row.
CREATE TABLE System (
    Version INTEGER DEFAULT 0,
    CustNumberUpdate INTEGER DEFAULT 0,
    InBoxPending YESNO  -- another user has sent a job
);

-- A customer, with the values that its new jobs start from.
CREATE TABLE Cust (
    CustID COUNTER,
    OldCustID INTEGER,  -- the CustID before an upgrade renumbered the row
    Name TEXT(255),
    CustomerName TEXT(255),
    CustPhone TEXT(255),
    ListerNamePhone TEXT(255),
    ShipVia TEXT(255),
    SalesCode TEXT(255),
    BrennicCustomerID TEXT(255),
    Warehouse TEXT(10),
    Special YESNO,  -- the inbox
    Selected YESNO,
    SetAddFolder YESNO,
    AddFolder TEXT(255),
    HTJfile TEXT(255),
    AbbrAltfile TEXT(255),
    UseOptions YESNO,
    OptFile TEXT(255),
    Instructions MEMO,
    TypicalWelds YESNO,
    GlvNip YESNO,
    HangerAsLoose YESNO,
    HangerAsLooseFullRod YESNO,
    UseSpecialAltBrennic YESNO,
    OmitNippleMakeOn YESNO
);

-- A job file.
CREATE TABLE File (
    FileID COUNTER,
    CustID INTEGER,
    OldFileID INTEGER,
    Name TEXT(255),
    [Desc] TEXT(255),
    Location MEMO,
    Modified DATETIME,
    JobID TEXT(50),
    Transferred YESNO,
    TransferDate DATETIME,
    TransferredTo MEMO,
    ReceivedDate DATETIME,
    ReceivedFrom TEXT(255),
    BackupDate DATETIME,
    BackupFolder1 MEMO,
    BackupFolder2 MEMO
);
CREATE INDEX FileByCustID ON File (CustID);
CREATE INDEX FileByJobID ON File (JobID);
