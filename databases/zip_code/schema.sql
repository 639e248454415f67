-- file: ZipCode.mdb
-- namespace: zipcode
--
-- United States postal codes, against which the job header checks a ship-to address.

-- One row for each code.
CREATE TABLE Zip_Codes (
    ID COUNTER,
    Zip TEXT(10),
    City TEXT(50),
    State TEXT(10)
);
CREATE INDEX Zip_CodesByZip ON Zip_Codes (Zip);

-- The states and territories.
CREATE TABLE State (
    ID COUNTER,
    Name TEXT(50),
    Abbr TEXT(10)
);
