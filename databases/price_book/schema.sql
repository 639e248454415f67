-- file: examples/Defprices.prb
-- namespace: prb
--
-- A customer's price book.

-- One row.
CREATE TABLE System (
    Version INTEGER DEFAULT 0,
    Brennic YESNO
);

-- A part without a list number is not in the catalogue.
CREATE TABLE Parts (
    ID COUNTER,
    PartNo TEXT(30),
    BrennicPartName TEXT(40),
    Merrow TEXT(30),
    ListNo TEXT(30),
    Abbr TEXT(12),
    Sizes TEXT(40),
    Desc TEXT(120),
    Desc_Spanish TEXT(120),
    ImportedDesc TEXT(120),
    Finish TEXT(20),
    Price CURRENCY DEFAULT 0,
    Qty INTEGER DEFAULT 0,
    Print YESNO,
    TechSpecURLavail YESNO
);
