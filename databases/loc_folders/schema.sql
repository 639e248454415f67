-- file: LocFolders.mdb
-- namespace: locfolders
--
-- Well-known folders that the folder dialog offers.

-- One row for each folder.
CREATE TABLE LocationFolders (
    ID COUNTER,
    Location TEXT(255),
    Folder TEXT(255)
);
