-- file: HTJMaster.mdb
-- namespace: htj_master
--
-- The administrators' collection of assignments, in the layout of a translation file: a rebuild of a
-- custom translation file takes the abbreviations of its fittings and hangers from here.

CREATE TABLE Abbr (
    LIKE htj.Abbr
);

CREATE TABLE PipeAbbr (
    LIKE htj.PipeAbbr
);

CREATE TABLE EndOp (
    LIKE htj.EndOp
);

CREATE TABLE Outlet (
    LIKE htj.Outlet
);

CREATE TABLE Orien (
    LIKE htj.Orien
);

CREATE TABLE FitTypeEndOp (
    LIKE htj.FitTypeEndOp
);

CREATE TABLE MiscMatl (
    LIKE htj.MiscMatl
);

CREATE TABLE Hanger (
    LIKE htj.Hanger
);

CREATE TABLE SuffixBranch (
    LIKE htj.SuffixBranch
);

CREATE TABLE system (
    LIKE htj.system
);
