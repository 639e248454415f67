// The material rows of a line: its fitting, its piece of pipe or the nipple or drop that replaces it.
#include "core/context.h"
#include "core/current_job.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/sec_type.h"
#include "core/sizes.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/open/material_settings.h"
#include "data/worktable/assembly_items.h"
#include "data/worktable/labor_line.h"
#include "data/worktable/work_rows.h"
#include "data/worktable/work_table.h"
#include "schema/itf.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Pipe entered as an item counts as whole lengths only while looseOption is off; with it on,
// GoesWithThePipe and AddFitting treat the line like any other item.
bool IsWholePipe(const LaborLine& at) {
    return at.line[Line::IsAbbrPipe] && !at.db.context.report.looseOption;
}

// A line without a fitting holds the abbreviation set in noFittingAbbr, not a blank, and the test
// reads the abbreviation as entered rather than the branch's.
bool HasFitting(const LaborLine& at) {
    return at.enteredAbbr != at.db.Material().noFittingAbbr;
}

/// Whether the shop handles the line's item along with the pipe, rather than shipping it loose.
bool GoesWithThePipe(const LaborLine& at) {
    const Row& line = at.line;
    // These refusals outrank every reason below: even a made-on or welded item stays out when the
    // line has a drop or the pass runs without material.
    if (!at.dropListNo.isEmpty() || !at.options.withMaterial || line[Line::BadAbbr] ||
        at.abbr == at.db.Material().noFittingAbbr || line[Line::PhantomAbbr])
        return false;
    if (at.db.Groups().IsMadeOnGroup(at.enteredAbbr) || line[Line::FitWelded] || line[Line::FtInchEqualSize1] ||
        line[Line::FtInchEqualSize2] || IsWholePipe(at))
        return true;
    // For an item marked FitOtherOnPipe the report setting decides alone and AddFitToID is not
    // looked at. Any other item goes along only if it is added to another line, that is, if the ID
    // is not 0.
    return line[Line::FitOtherOnPipe] ? !at.db.context.report.groovedFitAsLoose : line[Line::AddFitToID] != 0;
}

// Starts a material row with the item's finish; callers then set their own fields over it. The
// reference points into the table's list, which may move its rows as it grows, so finish one row
// before adding the next.
Row& AddMaterial(const LaborLine& at, const char* kind) {
    Row& row = at.Add(kind);
    CopyFields(row, at.line, {Line::NoLabor, Line::NoScrap, Line::Label, Line::SortedLabel, Line::SizePInternal});
    row.Set(Line::Finish, at.ItemFinish());
    return row;
}

void AddFitting(const LaborLine& at) {
    const TModDB& db = at.db;
    const Row& line = at.line;
    Row& row = AddMaterial(at, "Fitting");
    CopyFields(
        row, line,
        {Line::Size1, Line::Size2, Line::Size3, Line::Size4, Line::SizeN, Line::EndOp, Line::IsLoose, Line::IsGrvNip});
    // A line with a blank list number keeps the description it came with, as there is no number to
    // look one up by.
    SetFields(row,
              {{Line::Abbr, at.abbr},
               {Line::ListNo, line.Get(Line::ListNo)},
               {itf::Line::PartNo, line.Get(Line::Merrow)},
               {Line::BrennicPartName, line.Get(Line::BrennicPartName)},
               {Line::Desc, line.Trimmed(Line::ListNo).isEmpty() ? line.Trimmed(Line::Desc)
                                                                 : db.Words().GetRangeSizesDesc(line[Line::ListNo])},
               {itf::Line::IsLabor, db.Groups().IsPNGroupA(at.abbr)}});
    // The whole quantity becomes one row of the total length: 3 lengths of 21 feet give 3 * 21 *
    // 12 = 756 inches at quantity 1. Had the quantity stayed 3, ExpandToPieces could make three
    // pieces of 756 inches each.
    if (IsWholePipe(at))
        SetFields(row,
                  {{Line::Inches, line[Line::Qty] * db.Pipes().GetPipeMaxLenOrDefault(at.abbr) * 12}, {Line::Qty, 1}});
}

Row& AddCutPiece(const LaborLine& at) {
    Row& row = AddMaterial(at, "Pipe");
    CopyFields(row, at.line, {Line::SortOrder, Line::EndOp, Line::SecType, Line::ColorCode});
    return row;
}

void AddDrop(const LaborLine& at) {
    const TModDB& db = at.db;
    const float inches = CloseNippleLength(at.line.Get(Line::Feet), at.line.Get(Line::sInch), db.context.fractionMode);
    Row& row = AddCutPiece(at);
    SetListNo(db, row, at.dropListNo);
    // The drop's length stands in Size2 as feet-and-inches text, and Size1 comes from the drop's
    // list number, not from the line's pipe.
    SetFields(row, {{Line::Desc, db.ListNos().GetListNoAbbrDesc(at.dropListNo, at.table.branch)},
                    {Line::Abbr, db.Parts().GetAbbrOfListNo(at.dropListNo)},
                    {Line::Size1, db.Parts().GetListNoSize1(at.dropListNo)},
                    {Line::Size2, InchesToFeetInchesText(inches, db.context.fractionMode)}});
}

/// The range of sizes that the row's item covers, or else `sizes`; and a blank.
QString RangeOr(const TModDB& db, const Row& row, const QString& sizes) {
    const QString range = db.ListNos().GetRangeSizes(row[Line::ListNo]);
    return (range.isEmpty() ? sizes : range) + ' ';
}

void AddPipe(const LaborLine& at) {
    const TModDB& db = at.db;
    const QString finish = at.line.Trimmed(Line::PipeFinish);
    Row& row = AddCutPiece(at);
    // The pipe is looked up by its own finish, not by the item finish that AddMaterial put on the
    // row. This comes before the description, because RangeOr reads the list number from the row.
    SetItem(db, row, at.Item(at.pipeCode, at.sizeP, {}, finish));
    SetFields(row, {{Line::Inches, at.line[Line::Inches]},
                    {Line::Desc, RangeOr(db, row, DecimalSizeToNominalBlank(at.sizeP) + '"') +
                                     FinishPrefix(db, finish) + db.Pipes().GetPipeDesc(at.pipeCode)}});
}

Row& AddNipple(const LaborLine& at, const char* kind, NippleRequest request) {
    // The search goes by the branch's abbreviation, whatever the request held before. The row's
    // abbreviation is then taken from the list number found, so it can differ from the line's.
    request.nippleAbbr = at.abbr;
    const QString listNo = at.db.Nipples().FindMatlForLine(request).listNo;
    Row& row = AddMaterial(at, kind);
    CopyFields(row, at.line, {Line::IsGrvNip});
    SetFields(row, {{Line::ListNo, listNo},
                    {Line::BrennicPartName, at.db.Parts().GetBrennicPartName(listNo, at.table.branch)},
                    {Line::Abbr, at.db.Parts().GetListNoAbbr(listNo)},
                    {Line::EndOp, "TT"}});
    return row;
}

/// A nipple that was entered by its abbreviation.
void AddEnteredNipple(const LaborLine& at) {
    const TModDB& db = at.db;
    const Row& line = at.line;
    const QString size = line.Trimmed(Line::Size1);
    const QString length = line.Trimmed(Line::Size2);
    NippleRequest request = db.Nipples().RequestOf(line);
    request.endOp = db.Material().nippleEndop;
    Row& row = AddNipple(at, "actual Nipple", request);
    // Fabricated and loose are exact opposites here: a stocked nipple is marked loose unless
    // nipplesAsFab is on.
    const bool fabbed = db.context.report.nipplesAsFab || !at.StockedAtWarehouse(row[Line::ListNo]);
    SetFields(row, {{itf::Line::PartNo, line.Trimmed(Line::Merrow)},
                    {Line::Desc, RangeOr(db, row, size + " X " + length) + line.Trimmed(Line::Desc)},
                    {Line::IsFabbedNipple, fabbed},
                    {itf::Line::Loose, !fabbed},
                    {Line::Size1, size},
                    {Line::Size2, FeetAndInchesText(db, TextToFloatParsed(length))},
                    {Line::Inches, line[Line::InchesInternal]}});
}

/// A short piece of pipe that is taken from the stocked nipples.
void AddPieceAsNipple(const LaborLine& at) {
    const TModDB& db = at.db;
    const ReportOptions& report = db.context.report;
    const Row& line = at.line;
    const double inches = line[Line::Inches];
    NippleRequest request = db.Nipples().RequestOf(line);
    // The piece is searched for by the pipe's size and its own length, which replace what
    // RequestOf took from the line.
    request.size = at.sizeP;
    request.inches = NippleLookups::PieceInches(line);
    Row& row = AddNipple(at, "Nipple", request);
    const bool fabbed = line[Line::SecType] == SecType::Nipple && !at.StockedAtWarehouse(row[Line::ListNo]);
    // Unlike in AddEnteredNipple, both marks can be off: a stocked nipple with nipplesAsFab on has
    // fabbed false and loose false.
    const bool loose = !report.nipplesAsFab && !fabbed && !(report.nippleMadeonIsFab && HasFitting(at));
    SetFields(row,
              {{Line::Desc, RangeOr(db, row, DecimalSizeToNominalBlank(at.sizeP) + " x " + FloatToSizeText(inches)) +
                                FinishPrefix(db, line.Trimmed(Line::NippleFinish)) +
                                db.Parts().GetListNoDesc(row[Line::ListNo])},
               {Line::SecType, line[Line::SecType]},
               {Line::IsFabbedNipple, fabbed},
               {itf::Line::Loose, loose},
               {Line::NippleAsLoose, loose},
               {Line::Size1, at.sizeP},
               {Line::Size2, FeetAndInchesText(db, inches)},
               {Line::Inches, inches}});
}

}  // namespace

void AddFittingRows(const LaborLine& at) {
    const TModDB& db = at.db;
    const Row& line = at.line;
    // A labour line is handled even where GoesWithThePipe refuses it, as long as the output keeps
    // labour lines.
    const bool handled =
        GoesWithThePipe(at) || (line[Line::SecType] == SecType::Labor && !db.context.output.omitLaborLines);
    // Without material GoesWithThePipe is false for every line, so a made-on fitting would drop
    // out below; its open ends still need their plastics.
    if (!handled && !at.options.withMaterial && line[Line::FitMadeon]) {
        AddItemPlastics(at);
        return;
    }
    // A loose item gets no row here even if it was handled. An assembly is replaced by its items,
    // whether it was handled or not.
    if (!handled || line[Line::Assembly] || line[Line::IsLoose]) {
        if (line[Line::Assembly] && !at.options.plasticsOnly)
            AddAssemblyItems(at.table, line);
        return;
    }
    // Unless all fittings are asked for, only made-on ones are listed. Nipple kinds are left to
    // AddPieceRows.
    const bool listed = at.options.allFittings || (db.Groups().IsMadeOnGroup(at.abbr) && line[Line::FitMadeon]);
    if (!listed || db.Nipples().IsNippleKindAbbr(at.abbr) || (!at.WantsLabor() && db.Groups().IsPNGroupA(at.abbr)))
        return;
    if (!at.options.plasticsOnly)
        AddFitting(at);
    // Reached with plasticsOnly too, which leaves out just the fitting's own row.
    AddItemPlastics(at);
}

// Decides between pipe and nipple for AddPieceRows. A nipple qualifies if the warehouse stocks it
// or, with exportNippleIfAvail on, if the branch has it available.
bool IsStockNipple(const LaborLine& at) {
    if (!at.dropListNo.isEmpty())
        return false;
    const TModDB& db = at.db;
    const ReportOptions& report = db.context.report;
    const Row& line = at.line;
    const NippleLookups nipples = db.Nipples();
    const bool nippleEnds = at.endOp == db.Material().nippleEndop || at.endOp == db.Material().nippleEndopGrvd;
    const bool enteredAsNipple = nipples.IsNippleKindAbbr(at.abbr) && !line[Line::PhantomAbbr];
    // The length limit is inclusive, but the size must be strictly below the weld size unless
    // nippleIfMainSize is on: with a weld size of 2, a SizeN of 1.5 passes and 2 does not.
    const bool shortPiece = line[Line::NippleInches] <= NippleLimitInches(report.nippleLen) &&
                            (report.nippleIfMainSize ||
                             VarToFloatParsed(line.Get(Line::SizeN)) < TextToFloatParsed(db.context.job.jobWeldSize)) &&
                            (nippleEnds || line[Line::SecType] == SecType::LooseGroovedNipple) && !line[Line::Welds] &&
                            !line[Line::MainFab];

    NippleRequest request = nipples.RequestOf(line);
    if (shortPiece || enteredAsNipple) {
        const NippleItem nipple = nipples.FindMatlForLine(request);
        // An item entered as a nipple may go on without a match, but the warehouse test must still
        // pass for the list number that came back.
        if ((nipple.Found() || nipples.IsNippleKindAbbr(at.enteredAbbr)) && at.StockedAtWarehouse(nipple.listNo))
            return true;
    }
    // The second chance has no length or weld size limit; it needs nipple ends without welds, or
    // an entered nipple.
    if (!report.exportNippleIfAvail || !((nippleEnds && !line[Line::Welds]) || enteredAsNipple))
        return false;
    // The second search reuses the request, with the pipe's size and the internal length in place
    // of the line's values.
    request.size = at.sizeP;
    request.inches = line[Line::InchesInternal];
    const NippleItem nipple = nipples.FindMatlForLine(request);
    return nipple.Found() && db.Available().ListNoAvailableAtBranch(nipple.listNo, at.table.branch);
}

void AddPieceRows(const LaborLine& at, bool stockNipple) {
    // The drop is tested before withMaterial, so its row is written even in a pass without
    // material.
    if (!at.dropListNo.isEmpty()) {
        AddDrop(at);
        return;
    }
    if (!at.options.withMaterial)
        return;
    if (!stockNipple) {
        // A line whose item is added to another line gets no pipe row of its own, and neither does
        // special pipe.
        if (at.line[Line::AddFitToID] == 0 && !at.db.Pipes().IsSpecialPipeAbbr(at.pipeCode))
            AddPipe(at);
        return;
    }
    const ReportOptions& report = at.db.context.report;
    const bool phantom = at.line[Line::PhantomAbbr];
    if (at.db.Nipples().IsNippleKindAbbr(at.enteredAbbr) && !phantom)
        AddEnteredNipple(at);
    // This does not exclude the row above: an entered nipple with a pipe size gets both rows when
    // nipplesAsFab is on. A phantom item gets this one only through nipplesAsFab.
    if (!at.sizeP.isEmpty() && (report.nipplesAsFab || (report.nippleMadeonIsFab && HasFitting(at) && !phantom)))
        AddPieceAsNipple(at);
}

void AddAdditionalItemRow(const LaborLine& at) {
    const TModDB& db = at.db;
    const QString listNo = db.Assemblies().GetAddAbbrListNo(at.abbr, at.table.branch);
    if (listNo.isEmpty() || at.line[Line::PhantomAbbr])
        return;
    const bool labor = db.Groups().IsPNGroupA(db.Parts().GetListNoAbbr(listNo));
    if (labor && db.context.output.omitLaborLines)
        return;
    // The row is added straight to the table and not through the line's Add, so it has to be named
    // in the time log here.
    at.trace.Posted("AddAbbr");
    Row& row = at.table.Add(at.line);
    SetListNo(db, row, listNo);
    // Quotes have always been totalled with the list number in place of this row's abbreviation.
    SetFields(row, {{Line::Abbr, listNo},
                    {Line::Desc, db.ListNos().GetListNoAbbrDesc(listNo, at.table.branch)},
                    {Line::PipeCode, at.pipeCode},
                    {Line::Finish, at.ItemFinish()},
                    {itf::Line::IsLabor, labor}});
}

}  // namespace korvel
