-- file: TenKeyInit.mdb
-- namespace: tenkey
--
-- Two-digit codes that enter a fitting from the keypad. A size is "=" (the pipe's), "<" (one size
-- smaller), "D" (the pipe group's ten-key outlet) or a size.

-- One row.
CREATE TABLE System (
    Version INTEGER DEFAULT 0
);

-- Threaded fittings, with the family for each kind of fitting.
CREATE TABLE Matl (
    ID COUNTER,
    Code TEXT(10),
    [Desc] TEXT(255),
    CAbbr TEXT(50),  -- cast iron, and any kind whose column is empty
    DAbbr TEXT(50),  -- ductile
    TAbbr TEXT(50),  -- Tyco ductile
    IAbbr TEXT(50),  -- import cast
    MAbbr TEXT(50),  -- malleable
    IMAbbr TEXT(50),  -- import malleable
    [3Abbr] TEXT(50),  -- 300# malleable
    SAbbr TEXT(50),  -- stainless
    GAbbr TEXT(50),  -- grooved
    FAbbr TEXT(50),  -- plain-end
    Size1isOne YESNO,  -- the first size is 1 whatever the pipe
    Size2 TEXT(50),
    Size3 TEXT(50),
    Size4 TEXT(50),
    SortOrder INTEGER
);

-- Grooved fittings.
CREATE TABLE Grvd (
    ID COUNTER,
    Code TEXT(10),
    [Desc] TEXT(255),
    GAbbr TEXT(50),
    Size2 TEXT(50),
    Size3 TEXT(50),
    Size4 TEXT(50),
    SortOrder INTEGER
);
