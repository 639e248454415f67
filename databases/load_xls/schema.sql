-- file: LoadXLSInit.mdb
-- namespace: loadxls
--
-- Where a job's header goes in the pipe-products workbook of the order-list branch.

-- One row.
CREATE TABLE System (
    Version INTEGER DEFAULT 0
);

-- One row: whether each value is written, and in which column; the workbook and its sheet.
CREATE TABLE FieldData (
    CompanyName YESNO,
    CompanyNameColumn TEXT(10),
    ProjectName YESNO,
    ProjectNameColumn TEXT(10),
    ColorText YESNO,
    ColorTextColumn TEXT(10),
    JobSource YESNO,
    JobSourceColumn TEXT(10),
    SpreadSheet TEXT(255),  -- the workbook, in stored form
    WorkSheet TEXT(255),
    TopSearchRow INTEGER
);
