-- file: AssSktch.mdb
-- namespace: sketch
--
-- The assembly pictures that the fabrication report collects for its legend.

-- One row for each assembly of the job being printed.
CREATE TABLE Images (
    ID COUNTER,
    Abbr TEXT(50),
    Descr TEXT(255),
    Image TEXT(255)
);
