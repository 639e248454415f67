-- file: CustNumberUpdate.mdb
-- namespace: custnum
--
-- Customer numbers that the ordering system has changed. Raise the level after adding rows.

-- One row.
CREATE TABLE System (
    CustNumberUpdate INTEGER DEFAULT 0  -- each level is applied once to a user's customers
);

-- One row for each changed number.
CREATE TABLE CustNumbers (
    ID COUNTER,
    Warehouse INTEGER,
    OldCust INTEGER,
    NewCust INTEGER
);
