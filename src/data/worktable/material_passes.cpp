/*
 * Appends rows to a WorkTable for material read from the job's Line and Outlets tables: goods sold
 * by the foot, assemblies, nipples and outlet items. A pass queries the job, and the helpers turn
 * a line into its own row, followed by a second one where the catalogue attaches an item to its
 * abbreviation. AddByTheFootMaterial marks the lines it takes as Labeled, and both it and
 * AddAssemblyMaterial skip marked lines, so the order of the passes matters until
 * UnlabelByTheFootLines clears the marks. An append can move the rows already in the table, so a
 * Row reference is used only until the next one.
 */
#include "data/worktable/material_passes.h"

#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "core/sec_type.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/texts.h"
#include "data/open/material_settings.h"
#include "data/worktable/assembly_items.h"
#include "data/worktable/work_rows.h"
#include "data/worktable/work_table.h"
#include "platform/db/connection.h"
#include "schema/catalogue.h"
#include "schema/itf.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// The leading space matters, since this text is appended straight after the last word of a
// condition.
constexpr char kByPartName[] = " ORDER BY BrennicPartName, Inches DESC";

/// The item that the catalogue attaches to the line's abbreviation.
Row& AddAdditionalItem(WorkTable& table, const Row& line, const QString& listNo, const QString& size) {
    // Add takes LineID and Qty from the line, so the item is counted as often as the line itself.
    // The returned reference holds only until another row is added.
    Row& row = table.Add(line);
    SetListNo(table.db, row, listNo);
    SetFields(row, {{Line::Desc, table.db.Parts().GetListNoDesc(listNo)}, {Line::Size1, size}});
    return row;
}

/// A part of a foot counts as a whole one.
void CountLineByTheFoot(Row& row, const Row& line) {
    // Feet 10 with 6 in sInch gives 11 feet, and a Qty of 3 then becomes 33 at 12 inches. A line
    // with no length at all still counts as one foot.
    const int feet = line[Line::Feet] + (VarToFloatParsed(line.Get(Line::sInch)) > 0.1 ? 1 : 0);
    SetFields(row, {{Line::Inches, 12}, {Line::Qty, line[Line::Qty] * std::max(feet, 1)}});
}

/// Sets the abbreviation and sizes of the drop, the loose nipple or the line's own item; returns its list number.
QString SetLineForm(const TModDB& db, Row& row, const Row& line, const QString& listNo, bool keepLineForm) {
    const QString sizeP = line.Trimmed(Line::SizeP);
    // A drop takes precedence over the other two forms. Its sizes come from SizeP and the
    // catalogue, and the line's Size1 to Size4 are not used.
    if (!line.Trimmed(Line::VorletListno).isEmpty()) {
        SetFields(row, {{Line::Abbr, db.Parts().GetListNoAbbr(listNo)},
                        {Line::Size1, sizeP},
                        {Line::Size2, db.Parts().GetListNoSize2(listNo)}});
        return listNo;
    }
    // The nipple found here replaces the list number that was passed in, so the caller must go on
    // with the returned one. A line without SizeP, or with keepLineForm set, falls through to its
    // own form.
    if (!db.context.report.nippleShortLoose && line[Line::NippleAsLoose] && !sizeP.isEmpty() && !keepLineForm) {
        NippleRequest request = db.Nipples().RequestOf(line);
        request.finish = line.Trimmed(Line::PipeFinish);
        request.size = sizeP;
        request.inches = line[Line::Inches];
        const QString nipple = db.Nipples().FindMatlForLine(request).listNo;
        SetFields(row, {{Line::Abbr, db.Parts().GetListNoAbbr(nipple)},
                        {Line::Size1, sizeP},
                        {Line::Size2, FeetAndInchesText(db, line[Line::Inches])}});
        return nipple;
    }
    row.Set(Line::Abbr, db.Abbrs().NormalizeAbbr(line.Trimmed(Line::Abbr), db.context.job.currentBranchIndex));
    CopyFields(row, line, {Line::Size1, Line::Size2, Line::Size3, Line::Size4});
    // Must follow the copy above, which has just filled Size2 with the line's own text.
    if (line[Line::IsGrvNipLoose])
        row.Set(Line::Size2, line.Trimmed(Line::sInch));
    return listNo;
}

// Builds the condition from the options. With rod included and both hangerRodUseFromStock and
// rodAbbrIsHanger off, a line qualifies when exactly one of IsOrderByFoot and Rod is set. The
// outer parentheses keep the optional OR from bypassing the tests on Labeled, IsLoose, ATRFtoATR
// and Hanger that come after them.
QString ByTheFootSelect(const ReportOptions& report, bool includeRod) {
    return QString("SELECT * FROM Line WHERE (") +
           (report.hangerRodUseFromStock ? "IsOrderByFoot" : "(IsOrderByFoot OR Rod)") +
           (includeRod ? "" : " AND NOT Rod") +
           (report.rodAbbrIsHanger ? " OR (Rod AND IsOrderByFoot)" : " AND NOT (Rod AND IsOrderByFoot)") +
           ") AND NOT Labeled AND NOT IsLoose AND NOT ATRFtoATR AND NOT Hanger" + kByPartName;
}

/// A shop that keeps no ready-cut rod cuts it from rod by the foot.
void SetRodToCut(const TModDB& db, Row& row, const Row& line, const QString& abbr) {
    // The item is looked up under an abbreviation ending in F, which is added only if it is not
    // there yet: both AB and ABF give ABF.
    ItemKey rod{.abbr = abbr.endsWith('F') ? abbr : abbr + 'F',
                .size1 = line.Trimmed(Line::Size1),
                .finish = line.Trimmed(Line::Finish),
                .ftInchEqualSize2 = true};
    // The line's Size2 is only the length needed. The item's second size becomes the stock length
    // in whole inches, which is 120 when the catalogue gives none.
    const float stock = StockRodLength(db, rod.abbr, rod.size1, VarToFloatParsed(line.Get(Line::Size2)));
    rod.size2 = QString::number(static_cast<int>(stock));
    SetItem(db, row, rod);
    SetFields(row, {{Line::CutRod, true},
                    {Line::Desc,
                     ItemDescriptionInches(rod.size1, rod.size2, {}, {}) + db.Abbrs().GetAbbrDescTrimmed(rod.abbr)}});
}

/// A piece of the full stock length is not cut.
bool TakesAdditionalItem(const TModDB& db, const Row& line, const QString& abbr, const QString& listNo) {
    // With a stock length of 21 feet, a piece of 251 inches passes the length test and one of 252
    // does not. A stock length of 1 foot passes for a piece of whatever length.
    const int stockFeet = db.ListNos().GetMatlSize2Int(listNo);
    const double inches = line[Line::Inches];
    return !db.context.output.omitLaborLines && !line[Line::NoLabor] && !line[Line::ATRFtoATR] && line[Line::Qty] > 0 &&
           (stockFeet == 1 || inches < stockFeet * 12) &&
           inches / 12 != db.Assemblies().IsOmitAddAbbrOnFullLength(abbr);
}

// Works out the list number for the table's branch, fills the line's row, and then adds the
// attached item if the line takes one. The first row has to be complete by then, because adding
// the second can move it.
void AddByTheFootLine(WorkTable& table, const Row& line, bool addItems) {
    const TModDB& db = table.db;
    const ItemKey entered = ItemKey::Of(line);
    const QString abbr = db.Abbrs().NormalizeAbbr(entered.abbr, table.branch);
    // The line's own list number belongs to the abbreviation as entered. If the branch uses
    // another abbreviation, the number is looked up again for the same item under that one.
    const QString listNo = db.ListNos().MappedListNo(
        abbr == entered.abbr ? line[Line::ListNo] : db.ListNos().GetItemListNo(entered.WithAbbr(abbr)), table.branch);

    Row& row = table.Add(line);
    if (!db.context.report.hangerRodUseFromStock && line[Line::Rod]) {
        SetRodToCut(db, row, line, abbr);
    } else {
        SetListNo(db, row, listNo);
        SetFields(row, {{Line::Abbr, entered.abbr},
                        {Line::CutRod, line[Line::Rod] && db.Assemblies().IsOrderByFoot(abbr)},
                        {Line::Desc, db.Parts().GetListNoDesc(listNo)}});
    }
    // Runs after both branches, so Size1 and Size2 end up as the line's own. For a rod to be cut,
    // ListNo and Desc stay those of the stock length.
    CopyFields(row, line,
               {Line::Inches, Line::Size1, Line::Size2, Line::SizeN, Line::PipeSizeSort, Line::IsOrderByFoot,
                Line::ATRFtoATR, Line::NoLabor, Line::NoScrap, Line::FullLengthRod});
    // The finish is read through the row's ListNo and not the local one, since SetRodToCut may
    // have stored a different number. MatlAbbr keeps the abbreviation as entered, whereas the
    // hanger test takes the branch's form.
    SetFields(row, {{Line::Finish, db.Parts().GetListNoFinish(row[Line::ListNo])},
                    {itf::Line::MatlAbbr, entered.abbr},
                    {Line::Hanger, db.Groups().IsHangerGroup(abbr)}});

    const QString addListNo = addItems ? db.Assemblies().GetAddAbbrListNo(abbr, table.branch) : QString();
    // The empty number covers two cases: the caller wants no added items, or the catalogue
    // attaches none to this abbreviation.
    if (addListNo.isEmpty() || !TakesAdditionalItem(db, line, abbr, listNo))
        return;
    Row& added = AddAdditionalItem(table, line, addListNo, entered.size1);
    CopyFields(added, line, {Line::SizeN, Line::PipeSizeSort});
    SetFields(added, {{Line::Abbr, db.Assemblies().GetAddAbbr(abbr)},
                      {itf::Line::IsLabor, db.Groups().IsPNGroupA(abbr)},
                      {Line::Hanger, db.Groups().IsHangerGroup(abbr)}});
}

// Adds the outlet's item under the LineID and Qty of the line that carries it, and then the item
// attached to that line's abbreviation.
void AddOutletItem(WorkTable& table, const Row& outlet, const Row& line) {
    const TModDB& db = table.db;
    Row& row = table.Add(line);
    CopyFields(row, outlet, {Outlets::ListNo, Outlets::BrennicPartName, Outlets::Size1, Outlets::BinLoc});
    // PartNo comes from the outlet's record and not from the catalogue, which is why SetListNo is
    // not used here. Desc needs the ListNo that the copy above has put into the row.
    SetFields(row, {{itf::Line::PartNo, outlet.Trimmed(Outlets::Merrow)},
                    {Line::Desc, db.Parts().GetListNoDesc(row[Line::ListNo])}});
    // The attached item is chosen by the line's abbreviation, but it gets the outlet's size.
    const QString addListNo = db.Assemblies().GetAddAbbrListNo(
        db.Abbrs().NormalizeAbbr(line.Trimmed(Line::Abbr), table.branch), table.branch);
    if (!addListNo.isEmpty())
        AddAdditionalItem(table, line, addListNo, outlet.Trimmed(Outlets::Size1));
}

/// Sums the rows of one list number at a time, while the table grows.
class LikeItems {
public:
    // Keeps a reference to the rows and remembers them by index, because pointers would not
    // survive the growth of the table between calls. Nothing else may remove or reorder rows
    // before EraseMerged.
    explicit LikeItems(Rows& items) : items_(items) {}

    /// Of the rows with the same `OldID`, the last stays.
    void Combine(const QString& listNo) {
        // Indexes only the rows added since the last call. The first call starts at the top of the
        // table, so rows from earlier passes with the same list number take part too.
        for (; indexed_ < items_.size(); ++indexed_)
            rowsOfListNo_[items_[indexed_].Trimmed(Line::ListNo)].push_back(indexed_);
        // Takes the indices out and leaves an empty list, to which the loop returns only the rows
        // that stay. A later call for the same number therefore never adds a merged row twice.
        std::vector<std::size_t> rows = std::exchange(rowsOfListNo_[listNo], {});
        // Brings equal OldIDs together, so that comparing neighbours is enough. Within one OldID
        // the highest SortOrder comes last and stays, and the index settles ties by table
        // position.
        std::ranges::sort(
            rows, {}, [&](std::size_t i) { return std::tuple(items_[i][Line::OldID], items_[i][Line::SortOrder], i); });
        for (std::size_t n = 0; n < rows.size(); ++n) {
            const Row& row = items_[rows[n]];
            Row* next = n + 1 < rows.size() ? &items_[rows[n + 1]] : nullptr;
            if (!next || (*next)[Line::OldID] != row[Line::OldID]) {
                rowsOfListNo_[listNo].push_back(rows[n]);
                continue;
            }
            // The sum is carried forward from row to row: quantities 2, 3 and 5 become 2, 5 and
            // 10, and only the row with 10 stays. TallyPcs takes the larger value instead, so 4
            // and 6 give 6.
            SetFields(*next, {{Line::Qty, (*next)[Line::Qty] + row[Line::Qty]},
                              {Line::TallyPcs, std::max((*next)[Line::TallyPcs], row[Line::TallyPcs])}});
            // Only noted for now, as erasing here would shift the rows behind it and spoil the
            // stored indices.
            merged_.push_back(rows[n]);
        }
    }

    void EraseMerged() {
        // Pointers can be taken now because the table no longer grows. Once the rows are erased,
        // the stored indices no longer match, so Combine must not be called again on this object.
        std::vector<Row*> doomed;
        for (const std::size_t index : merged_)
            doomed.push_back(&items_[index]);
        EraseRows(items_, doomed);
    }

private:
    Rows& items_;
    std::size_t indexed_ = 0;
    QHash<QString, std::vector<std::size_t>> rowsOfListNo_;
    std::vector<std::size_t> merged_;
};

}  // namespace

// Settles which list number the row stands for, then the quantity and length, then the form and
// descriptions. The steps build on each other, since SetLineForm may still change the number.
void AddLineToITF(WorkTable& table, const Row& line, const LineItem& item) {
    const TModDB& db = table.db;
    const QString abbr = line.Trimmed(Line::Abbr);
    const QString branchAbbr = db.Abbrs().NormalizeAbbr(abbr, table.branch);
    const QString ownListNo = line.Trimmed(Line::ListNo);
    const QString drop = line.Trimmed(Line::VorletListno);
    // A drop's number comes first. A line whose abbreviation is itself a nipple keeps its own
    // number, and the caller's choice counts only for the rest.
    QString listNo = !drop.isEmpty() ? drop : db.Nipples().IsNippleKindAbbr(abbr) ? ownListNo : item.listNo.trimmed();

    Row& row = table.Add(line);
    CopyFields(row, line,
               {Line::IsOrderByFoot, Line::SizeN, Line::EndOp, Line::NoLabor, Line::NoScrap, Line::FullLengthRod,
                Line::IsLoose});
    // A substituted item may be sold differently from the line's own, so the copied flag is
    // replaced by the one for the new number. Such a row is not converted to feet.
    if (!drop.isEmpty() || listNo != ownListNo)
        row.Set(Line::IsOrderByFoot, db.Assemblies().IsOrderByFoot(db.Parts().GetListNoAbbr(listNo)));
    else if (line[Line::IsOrderByFoot] || line[Line::FtInchEqualSize1] ||
             (line[Line::FtInchEqualSize2] && db.Parts().IsPipeAbbr(branchAbbr)))
        CountLineByTheFoot(row, line);
    // Changes the length only; the quantity stays as set above.
    if (line[Line::FullLengthRod])
        row.Set(Line::Inches, 12);

    // The result may be the number of a loose nipple, so ListNo, Finish and Desc must be set after
    // this call.
    listNo = SetLineForm(db, row, line, listNo, item.keepLineForm);
    SetListNo(db, row, listNo);
    const bool hanger = db.Groups().IsHangerGroup(abbr);
    SetFields(row,
              {{Line::Finish, db.Parts().GetListNoFinish(listNo, line.Trimmed(Line::Finish))},
               {Line::Desc, drop.isEmpty() ? db.Words().GetRangeSizesDesc(listNo) : db.Parts().GetListNoDesc(listNo)},
               {itf::Line::Loose, item.loose},
               {Line::SecType, item.secType},
               {Line::Hanger, hanger}});

    // From here on only the added row is touched, as the reference to the first may no longer
    // hold.
    if (const QString addListNo = db.Assemblies().GetAddAbbrListNo(branchAbbr, table.branch); !addListNo.isEmpty())
        AddAdditionalItem(table, line, addListNo, line.Trimmed(Line::Size1)).Set(Line::Hanger, hanger);
}

// The coupling typed on a stocked grooved nipple is not in the stocked item: it ships beside the nipple, so it is
// ordered with it. The labour pass, which lists the fittings of the pieces that are cut, never sees such a line.
void AddFittingOfStockedNipple(WorkTable& table, const Row& line) {
    const TModDB& db = table.db;
    const QString abbr = db.Abbrs().NormalizeAbbr(line.Trimmed(Line::Abbr), table.branch);
    const QString listNo = line.Trimmed(Line::ListNo);
    // On a bare nipple the abbreviation is the nipple itself, which AddLineToITF has already
    // listed, so there is no fitting to add.
    if (listNo.isEmpty() || line[Line::PhantomAbbr] || abbr == db.Material().noFittingAbbr ||
        db.Nipples().IsNippleKindAbbr(abbr))
        return;
    Row& row = table.Add(line);
    CopyFields(row, line,
               {Line::Size1, Line::Size2, Line::Size3, Line::Size4, Line::SizeN, Line::NoLabor, Line::NoScrap});
    SetListNo(db, row, listNo);
    // The same section as the nipple's row, so that the two are listed together.
    SetFields(row, {{Line::Abbr, abbr},
                    {Line::Finish, db.Parts().GetListNoFinish(listNo, line.Trimmed(Line::Finish))},
                    {Line::Desc, db.Words().GetRangeSizesDesc(listNo)},
                    {itf::Line::Loose, false},
                    {Line::SecType, SecType::LooseGroovedNipple},
                    {Line::Hanger, db.Groups().IsHangerGroup(abbr)}});
}

void AddByTheFootMaterial(WorkTable& table, Connection& job, ByTheFootOptions options) {
    const Context& context = table.db.context;
    const PassStatus status(context, "Including By the foot material");
    Transaction transaction(job);
    // The rows are all read before the loop starts, so setting Labeled on them does not disturb
    // the selection.
    Rows lines = job.Query(ByTheFootSelect(context.report, options.includeRod));
    RowCounter counter(context, "Order By Foot item: ", lines.size());
    for (Row& line : lines) {
        counter.Next();
        AddByTheFootLine(table, line, options.addItems);
        // Keeps a second call from listing the line again. After a call without rod, for example,
        // one with rod adds only what the first left out.
        line.Set(Line::Labeled, true);
        job.Update("Line", line);
        if (context.flags.exitRequested)
            break;
    }
    // Also reached when the user stops the pass, so the marks saved match the lines already added
    // to the table.
    transaction.Commit();
}

// Covers whatever AddByTheFootMaterial can have marked, as it selects only lines with one of these
// two flags. A mark set on such a line by something else is cleared as well.
void UnlabelByTheFootLines(Connection& job) {
    job.Execute("UPDATE Line SET Labeled=False WHERE Labeled AND (IsOrderByFoot OR Rod)");
}

void AddAssemblyMaterial(WorkTable& table, Connection& job) {
    const PassStatus status(table.db.context, "Including Assembly material");
    // Lines already taken by the foot are marked Labeled and so are not listed twice, provided
    // that pass runs first. This pass sets no marks itself.
    const Rows lines = job.Query(
        QString("SELECT * FROM Line WHERE Assembly AND LEN(SizeP)=0 AND NOT Labeled AND NOT Hanger") + kByPartName);
    RowCounter counter(table.db.context, "Assembly item: ", lines.size());
    for (const Row& line : lines) {
        counter.Next();
        AddAssemblyItems(table, line);
    }
}

void AddFabbedNipples(WorkTable& table, Connection& job) {
    if (!table.db.context.report.nipplesAsFab)
        return;
    const MaterialSettings& material = table.db.Material();
    // ID settles the order of lines with an equal SortOrder, so the rows come out the same each
    // time.
    for (const Row& line : job.Query("SELECT * FROM Line WHERE SecType=? AND (Abbr=? OR Abbr=? OR Abbr=? OR Abbr=?) "
                                     "AND IsFabbedNipple ORDER BY SortOrder, ID",
                                     {SecType::Nipple, material.nippleAbbr, material.nippleAbbrImport,
                                      material.nippleCloseAbbr, material.nippleCloseAbbrImport}))
        AddLineToITF(table, line, {line[Line::ListNo], SecType::Nipple});
}

void AddSectionNipples(WorkTable& table, Connection& job) {
    const TModDB& db = table.db;
    if (!db.context.job.warehouseUseNIPG)
        return;
    for (const Row& line :
         job.Query("SELECT * FROM Line WHERE SecType=? ORDER BY SortOrder, ID", {SecType::LooseGroovedNipple})) {
        // The search is made for the assigned grooved nipple, whatever abbreviation the request
        // took from the line.
        NippleRequest request = db.Nipples().RequestOf(line);
        request.nippleAbbr = db.Material().nippleAbbrGrvAssigned;
        // AddLineToITF may append two rows, of which the nipple's is the first. With 40 rows
        // before the call it is at index 40, and an attached item would be at 41.
        const std::size_t nipple = table.items.size();
        AddLineToITF(table, line, {db.Nipples().FindMatlForLine(request).listNo, SecType::LooseGroovedNipple});
        // The line is loose only in that no piece is cut for it: the nipple is taken from stock and counted as
        // the shop's material, as its section says.
        table.items[nipple].Set(Line::IsLoose, false);
        AddFittingOfStockedNipple(table, line);
    }
}

void AddOutletMaterial(WorkTable& table, Connection& job) {
    const TModDB& db = table.db;
    const PassStatus status(db.context, "Including outlet material");
    // Only the columns that AddOutletItem and its helpers read from the line. If one of them needs
    // another column, it must be added here.
    const Rows lines = job.Query("SELECT ID, LineID, Qty, Abbr FROM Line");
    const RowIndex lineById(lines, {Line::ID});
    const Rows outlets = job.Query("SELECT * FROM Outlets WHERE LEN(Abbr) > 0 ORDER BY BrennicPartName");
    RowCounter counter(db.context, "Outlet processing: ", outlets.size());
    LikeItems likeItems(table.items);
    for (auto outlet = outlets.begin(); outlet != outlets.end() && !db.context.flags.exitRequested; ++outlet) {
        counter.Next();
        const QString listNo = outlet->Trimmed(Outlets::ListNo);
        if (db.Parts().IsPipeListNo(listNo) || db.Assemblies().IsOrderByFoot(outlet->Trimmed(Outlets::Abbr)))
            continue;
        // An outlet whose line does not exist adds nothing.
        if (const Row* line = lineById.First({outlet->Get(Outlets::LineID)}))
            AddOutletItem(table, *outlet, *line);
        // Combines a list number when the next outlet has a different one. The outlets are sorted
        // by name, so a number may come up again later, and Combine then includes the row that
        // stayed.
        if (!listNo.isEmpty() && (outlet + 1 == outlets.end() || outlet[1].Trimmed(Outlets::ListNo) != listNo))
            likeItems.Combine(listNo);
    }
    // Needed after an early stop too: the merged rows have already been added to others, and
    // leaving them would count their quantities twice.
    likeItems.EraseMerged();
}

bool IsWeldedKind(const TModDB& db, const QString& abbr) {
    constexpr char kWeldingKind[] = "004";
    // Only abbreviations with a capital W are looked up. Others, and those that the catalogue does
    // not know, give a null row and so false.
    const Row* family = abbr.startsWith('W') ? db.Abbrs().AbbrRow(abbr) : nullptr;
    return family && family->Trimmed(cat::Abbr::PNGroupName) == db.Material().endOpGroup &&
           family->Trimmed(cat::Abbr::PNKind) == kWeldingKind;
}

}  // namespace korvel
