-- file: KorvelXLSInit.mdb
-- namespace: xlsmap
--
-- Where a job's header goes in the order-list workbook.

-- One row.
CREATE TABLE System (
    Version INTEGER DEFAULT 0
);

-- One row: whether each value is written, and in which column.
CREATE TABLE FieldData (
    DateToday YESNO,
    DateTodayColumn TEXT(10),
    JobNumber YESNO,
    JobNumberColumn TEXT(10),
    CompanyName YESNO,
    CompanyNameColumn TEXT(10),
    ProjectName YESNO,
    ProjectNameColumn TEXT(10),
    JobSource YESNO,
    JobSourceColumn TEXT(10),
    BranchCode YESNO,
    BranchCodeColumn TEXT(10),
    SpreadSheet TEXT(255),
    TopSearchRow INTEGER,
    XLSColors YESNO,
    WorkSheet TEXT(255)  -- the sheet of a location that has none of its own
);
