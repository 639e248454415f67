-- file: starters/Velmost.mdb
-- namespace: velmost
--
-- An empty quote tracking file, for a shop whose Velmost has not made its own.

-- One row.
CREATE TABLE System (
    ChangeCnt INTEGER DEFAULT 0  -- raised to make Velmost refresh
);

-- Takes the place of System on SQL Server.
CREATE TABLE JobSystem (
    LIKE System
);

-- One entry for each quote.
CREATE TABLE JobHeader (
    ID COUNTER,
    JobID TEXT(50),
    FileName TEXT(50),
    [Project Name] TEXT(255),
    CompanyName TEXT(255),
    CustomerName TEXT(255),
    JobNumber TEXT(255),
    PONumber TEXT(255),
    BidNumber TEXT(255),
    LooseBidNumber TEXT(255),
    Merrow TEXT(255),
    Warehouse TEXT(10),
    CustomerID INTEGER,
    BrennicCustomerID INTEGER,
    CustPhone TEXT(255),
    ListerNamePhone TEXT(255),
    ListerName TEXT(255),
    UserName TEXT(255),
    KorvelVersion TEXT(255),
    ShipTo1 TEXT(255),
    ShipTo2 TEXT(255),
    ShipTo3 TEXT(255),
    ShipTo4 TEXT(255),
    ShipToCity TEXT(255),
    ShipToState TEXT(255),
    ShipToZip TEXT(255),
    ShipToCountry TEXT(255),
    ShipToNew YESNO,
    ShipVia TEXT(255),
    DateReqd DATETIME,

    -- The progress of the quote.
    QuoteBranchRecd DATETIME,
    QuoteListingRecd DATETIME,
    QuoteListingCompleted DATETIME,
    QuoteCompleted DATETIME,
    QuoteRequestedBy TEXT(255),
    QuoteRecdPerson TEXT(255),
    QuoteRecdListerPerson TEXT(255),
    QuoteListingCompletedPerson TEXT(255),
    QuoteSalesman TEXT(255),
    QQuotedBy TEXT(255),
    QWinStatus INTEGER DEFAULT 0,
    Daywork YESNO,
    OutsideChange YESNO,

    -- The same dates without their times, and the Sundays that end their weeks.
    QuoteBranchRecdDate DATETIME,
    QuoteListingRecdDate DATETIME,
    QuoteListingCompletedDate DATETIME,
    WeekBranchRecd DATETIME,
    WeekListingRecd DATETIME,
    WeekListingCompleted DATETIME,
    WeekDateReqd DATETIME,

    -- The figures, which Velmost fills in.
    QFabCost INTEGER DEFAULT 0,
    QFabSell INTEGER DEFAULT 0,
    QFabPercent INTEGER DEFAULT 0,
    QLooseCost INTEGER DEFAULT 0,
    QLooseSell INTEGER DEFAULT 0,
    QLoosePercent INTEGER DEFAULT 0,
    QGroovedPercent INTEGER DEFAULT 0,
    QHeadsPercent INTEGER DEFAULT 0,
    QSeismicPercent INTEGER DEFAULT 0,
    QPipePercent INTEGER DEFAULT 0,
    QOverallPercent INTEGER DEFAULT 0,
    QNotes MEMO
);
CREATE INDEX JobHeaderByJobID ON JobHeader (JobID);
