-- file: AbbrAltInit.mdb
-- namespace: abbralt
--
-- The empty form of a company's file of alternate abbreviations (AbbrAlt_Company.mdb).

-- One row.
CREATE TABLE System (
    DBVersion INTEGER DEFAULT 0
);

-- The family that the company uses in place of another.
CREATE TABLE Abbr (
    ID COUNTER,
    Abbr TEXT(50),
    AbbrAlt TEXT(50)
);
