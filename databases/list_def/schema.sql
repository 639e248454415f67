-- file: ListDefInit.mdb
-- namespace: listdef
--
-- What a user's new pipe groups and outlets start with.

-- Exactly one row.
CREATE TABLE System (
    Version INTEGER DEFAULT 0,
    Kind TEXT(50),
    Finish TEXT(50),
    Endop TEXT(50),
    PipeCode TEXT(50),
    WeldOutlet TEXT(50),
    WeldOutletSize TEXT(50),
    MinOutletDist DOUBLE,  -- inches from an outlet to the end of a cut pipe
    ListDefTKOutlet TEXT(50),
    UseOptFile YESNO,
    OptFile TEXT(255)
);
