-- Completes the catalogue from the CSV files: fills in every copied name, code and link, and
-- expands _Stock.csv into the items with their bins and labour rates. True is -1. The branch
-- columns filled here are those of FabID 1 to 4.

-- Rows are listed in the order of their files.
UPDATE Categories SET SortOrder = ID;
UPDATE GroupTypes SET SortOrder = ID;
UPDATE Kinds SET SortOrder = ID;
UPDATE Types SET SortOrder = ID;
UPDATE Finishes SET SortOrder = ID;
UPDATE Abbr SET SortOrder = ID;
UPDATE Pipe SET SortOrder = ID;
UPDATE Assembly SET SortOrder = ID;
UPDATE Outlets SET SortOrder = ID;
UPDATE MappedOutlets SET SortOrder = ID;
UPDATE MechT SET SortOrder = ID;
UPDATE EndOps SET SortOrder = ID;
UPDATE Operations SET SortOrder = ID;
UPDATE Orientation SET SortOrder = ID;
UPDATE CombineOrien SET SortOrder = ID;
UPDATE Takeouts SET SortOrder = ID;
UPDATE TakeoutTypes SET SortOrder = ID;
UPDATE TakeoutSizes SET SortOrder = ID;
UPDATE TakeoutHgrs SET SortOrder = ID;
UPDATE StdSizes SET SortOrder = ID;
UPDATE TKkinds SET SortOrder = ID;
UPDATE TKoutlets SET SortOrder = ID;
UPDATE Colors SET SortOrder = ID;
UPDATE WeldPics SET SortOrder = ID;
UPDATE Branches SET SortOrder = ID;

-- The classification.
UPDATE Kinds SET IDGroupName = g.ID FROM GroupTypes g WHERE g.GroupName = Kinds.GroupName;
UPDATE Types SET IDKind = k.ID FROM Kinds k WHERE k.Kind = Types.Kind;
UPDATE Abbr SET
    GroupName = g.GroupName, PNGroupName = g.PN, IDGroupName = g.ID,
    PNKind = k.PN, IDKind = k.ID, PNType = t.PN, IDType = t.ID,
    ListNo = g.PN || '-' || k.PN || '-' || t.PN || '-' || Abbr.PN
FROM Types t JOIN Kinds k ON k.ID = t.IDKind JOIN GroupTypes g ON g.ID = k.IDGroupName
WHERE t.Kind = Abbr.Kind AND t.Type = Abbr.Type;

-- Every size and finish that a line of _Stock.csv asks for. A size missing from _SizeCodes.csv
-- leaves its items without a list number, which the catalogue's test reports.
CREATE TEMP TABLE Wanted AS
SELECT
    s.Abbr, s.CatNo, s.FabIDs, f.ID AS IDFinish,
    coalesce(z.Size1, '') AS Size1, coalesce(z.Size2, '') AS Size2,
    coalesce(z.Size3, '') AS Size3, coalesce(z.Size4, '') AS Size4,
    coalesce(c1.Metric, '') AS MetSize1, coalesce(c2.Metric, '') AS MetSize2,
    CASE
        WHEN z.Size4 <> '' THEN c1.InLongerList || c2.InLongerList || c3.InLongerList || c4.InLongerList
        WHEN z.Size3 <> '' THEN c1.InPair || c2.InLongerList || c3.InLongerList
        WHEN z.Size2 <> '' THEN c1.InPair || c2.InPair
        WHEN z.Size1 <> '' THEN c1.Alone
        ELSE '0000'
    END AS PNSize,
    z.Weight * s.Factor AS Weight,
    z.Weight * s.Factor * s.PricePerPound * iif(f.Finish = 'Galvanized', 1.3, 1) AS Price,
    -- Zinc must be ground off, and stainless is slow to cut.
    z.Minutes * s.Factor * CASE f.Finish WHEN 'Black' THEN 1 WHEN 'Galvanized' THEN 1.15 ELSE 1.8 END AS Minutes
FROM _Stock s
JOIN _SizeSets z ON z.SizeSet = s.SizeSet
JOIN Finishes f ON instr(s.Finishes, f.Finish) > 0
LEFT JOIN _SizeCodes c1 ON c1.Size = z.Size1
LEFT JOIN _SizeCodes c2 ON c2.Size = z.Size2
LEFT JOIN _SizeCodes c3 ON c3.Size = z.Size3
LEFT JOIN _SizeCodes c4 ON c4.Size = z.Size4
WHERE coalesce(z.Size1 + 0, 0) BETWEEN coalesce(s.Smallest + 0, 0) AND coalesce(s.Largest + 0, 999);

INSERT INTO Sizes (Size1, Size2, Size3, Size4, PN, MetSize1, NoSizes)
SELECT DISTINCT Size1, Size2, Size3, Size4, PNSize, MetSize1,
    1 + (Size2 <> '') + (Size3 <> '') + (Size4 <> '') AS NoSizes
FROM Wanted WHERE Size1 <> '' ORDER BY NoSizes, PNSize;
UPDATE Sizes SET SortOrder = ID;

INSERT INTO Matl (
    ListNo, Abbr, Size1, Size2, Size3, Size4, MetSize1, MetSize2, Finish, BrennicPartName,
    Weight, Price, Class, CatNo, IDCatNo, GroupName, PNGroupName, IDGroupName, Kind, PNKind, IDKind,
    Type, PNType, IDType, PNAbbr, IDAbbr, PNFinish, IDFinish, PNSize, IDSize,
    NoSizes, Assembly, FtInchEqualSize1, FtInchEqualSize2, Branch1, Branch2, Branch3, Branch4)
SELECT
    a.ListNo || '-' || f.PN || '-' || w.PNSize AS ListNo,
    a.Abbr, w.Size1, w.Size2, w.Size3, w.Size4, w.MetSize1, w.MetSize2, f.Finish,
    iif(w.Minutes IS NULL, '', 'M=') || a.Abbr || '-' || w.PNSize || substr(f.Finish, 1, 1),
    iif(w.Weight IS NULL, '', printf('%.2f', max(w.Weight, 0.01))), round(w.Price, 2),
    CASE WHEN a.PNKind = '004' THEN '2' WHEN w.Size1 + 0 <= 2.4 THEN '1' ELSE '3' END,
    c.CatNo, c.ID, a.GroupName, a.PNGroupName, a.IDGroupName, a.Kind, a.PNKind, a.IDKind,
    a.Type, a.PNType, a.IDType, a.PN, a.ID, f.PN, f.ID, w.PNSize, z.ID,
    a.NoSizes, a.Assembly, a.FtInchEqualSize1, a.FtInchEqualSize2,
    -(instr(w.FabIDs, '1') > 0),
    -(instr(w.FabIDs, '2') > 0),
    -(instr(w.FabIDs, '3') > 0),
    -(instr(w.FabIDs, '4') > 0)
FROM Wanted w
JOIN Abbr a ON a.Abbr = w.Abbr
JOIN Finishes f ON f.ID = w.IDFinish
LEFT JOIN Categories c ON c.CatNo = w.CatNo
LEFT JOIN Sizes z ON (z.Size1, z.Size2, z.Size3, z.Size4) = (w.Size1, w.Size2, w.Size3, w.Size4)
ORDER BY 1;
-- A tee is found with its run sizes turned round only when its fourth size is Null.
UPDATE Matl SET Size4 = NULL WHERE Size3 <> '' AND Size4 = '';
UPDATE Matl SET SortOrder = ID, ListNoOrig = ListNo, PartNo = CAST(100000 + ID AS TEXT);

-- A labour item costs its minutes at the branch's burden rate, and sells at that times the
-- branch's multiplier.
CREATE TEMP TABLE Rates AS
SELECT m.ListNo, b.FabID, round(60.0 / w.Minutes, 1) AS PerHour, b.LaborMarkup AS Markup,
    w.Minutes / 60.0 * iif(m.Kind = 'Welding', b.WeldAbsorption, b.FabAbsorption) AS Base
FROM Wanted w
JOIN Matl m ON m.Abbr = w.Abbr AND m.IDFinish = w.IDFinish AND m.PNSize = w.PNSize
JOIN Branches b ON NOT b.Satellite
WHERE w.Minutes IS NOT NULL;

INSERT INTO PPH (ListNo, Export, PiecePerHour1, PiecePerHour2, PiecePerHour3, PiecePerHour4)
SELECT ListNo, -1,
    max(iif(FabID = 1, PerHour, NULL)),
    max(iif(FabID = 2, PerHour, NULL)),
    max(iif(FabID = 3, PerHour, NULL)),
    max(iif(FabID = 4, PerHour, NULL))
FROM Rates GROUP BY ListNo ORDER BY ListNo;

INSERT INTO LaborCost (ListNo, Base1, Cost1, Base2, Cost2, Base3, Cost3, Base4, Cost4)
SELECT ListNo,
    max(iif(FabID = 1, round(Base, 2), NULL)), max(iif(FabID = 1, round(Base * Markup, 2), NULL)),
    max(iif(FabID = 2, round(Base, 2), NULL)), max(iif(FabID = 2, round(Base * Markup, 2), NULL)),
    max(iif(FabID = 3, round(Base, 2), NULL)), max(iif(FabID = 3, round(Base * Markup, 2), NULL)),
    max(iif(FabID = 4, round(Base, 2), NULL)), max(iif(FabID = 4, round(Base * Markup, 2), NULL))
FROM Rates GROUP BY ListNo ORDER BY ListNo;

-- Everything else has a bin: an aisle for its category, a bay for its family, a shelf for its size.
INSERT INTO BinLoc (ListNo, BinLoc1, BinLoc2, BinLoc3, BinLoc4)
SELECT ListNo, iif(Branch1, Bin, NULL), iif(Branch2, Bin, NULL), iif(Branch3, Bin, NULL), iif(Branch4, Bin, NULL)
FROM (
    SELECT ListNo, Branch1, Branch2, Branch3, Branch4,
        iif(Size1 = '' OR Assembly, NULL, printf('%s%02d-%d', char(64 + CatNo),
            dense_rank() OVER (PARTITION BY CatNo ORDER BY IDAbbr), Size1 + 1)) AS Bin
    FROM Matl WHERE ListNo NOT IN (SELECT ListNo FROM PPH))
ORDER BY ListNo;

INSERT INTO MappedListno (ListNo, ListNo1, ListNo2, ListNo3, ListNo4)
SELECT m.ListNo,
    max(iif(s.FabID = '1', u.ListNo, NULL)),
    max(iif(s.FabID = '2', u.ListNo, NULL)),
    max(iif(s.FabID = '3', u.ListNo, NULL)),
    max(iif(s.FabID = '4', u.ListNo, NULL))
FROM _Substitutes s
JOIN Matl m ON m.Abbr = s.Abbr
JOIN Matl u ON u.Abbr = s.UseAbbr AND u.IDSize = m.IDSize AND u.IDFinish = m.IDFinish
GROUP BY m.ListNo ORDER BY m.ListNo;

-- A pipe code is offered wherever one of its sizes is stocked, and a special one everywhere.
UPDATE Pipe SET
    [Desc] = a.[Desc], Desc_Spanish = a.Desc_Spanish, Sch80 = a.Sch80,
    MaxSize = (SELECT Size1 FROM Matl WHERE Abbr = a.Abbr ORDER BY PNSize DESC LIMIT 1),
    Blk = -EXISTS (SELECT 1 FROM Matl WHERE Abbr = a.Abbr AND Finish = 'Black'),
    Glv = -EXISTS (SELECT 1 FROM Matl WHERE Abbr = a.Abbr AND Finish = 'Galvanized'),
    SS = -EXISTS (SELECT 1 FROM Matl WHERE Abbr = a.Abbr AND Finish = 'Stainless'),
    Branch1 = -EXISTS (SELECT 1 FROM Matl m WHERE m.Abbr = a.Abbr AND m.Branch1),
    Branch2 = -EXISTS (SELECT 1 FROM Matl m WHERE m.Abbr = a.Abbr AND m.Branch2),
    Branch3 = -EXISTS (SELECT 1 FROM Matl m WHERE m.Abbr = a.Abbr AND m.Branch3),
    Branch4 = -EXISTS (SELECT 1 FROM Matl m WHERE m.Abbr = a.Abbr AND m.Branch4)
FROM Abbr a WHERE a.Abbr = Pipe.Abbr;
UPDATE Pipe SET Blk = -1, Glv = -1, SS = -1, Branch1 = -1, Branch2 = -1, Branch3 = -1, Branch4 = -1
WHERE Special;
UPDATE Pipe SET
    ShowInDropDown = DropDown,
    ShowInDropDown_Cust = -(Desc_Cust IS NOT NULL),
    Desc_CustShow = (SELECT max(p.Desc_Cust) FROM Pipe p WHERE p.PipeCode_Cust = Pipe.PipeCode_Cust);

-- The remaining copies.
UPDATE Assembly SET [Desc] = a.[Desc] FROM Abbr a WHERE a.Abbr = Assembly.Abbr;
UPDATE Operations SET [Desc] = a.[Desc] FROM Abbr a WHERE a.Abbr = Operations.Abbr;
UPDATE MechT SET MetSize2 = c.Metric FROM _SizeCodes c WHERE c.Size = MechT.Size2;
UPDATE TakeoutSizes SET MetSize = c.Metric FROM _SizeCodes c WHERE c.Size = TakeoutSizes.Size;
