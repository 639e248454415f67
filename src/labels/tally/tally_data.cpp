/*
 * Gathers the rows that each kind of tally prints. Gather picks the method for the kind; most of
 * them query the job's lines, copy them into work rows and leave those in printing order, so that
 * later changes touch the copies and not the job. The exceptions that write to the job are the
 * nipple tallies, which settle the finish first, and the optimised line pipe, which clears old
 * marks. The hanger tallies share one work table, built by HangerCutRods on first need and kept
 * until another kind is gathered or Done is called.
 */
#include "labels/tally/tally_data.h"

#include "core/context.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/section_filters.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/cutting/optimize.h"
#include "data/cutting/racks.h"
#include "data/cutting/report_data.h"
#include "data/line_queries.h"
#include "data/open/material_settings.h"
#include "data/ordering/orderings.h"
#include "data/worktable/consolidation.h"
#include "data/worktable/hanger_rods.h"
#include "data/worktable/labor.h"
#include "data/worktable/material_passes.h"
#include "data/worktable/work_rows.h"
#include "data/worktable/work_table.h"
#include "labels/zpl/selections.h"
#include "platform/db/connection.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

struct KindText {
    TallyKind kind;
    const char* word;
    const char* processing;
};

// TextOf finds an entry by using the enum value as the index and does not compare the kind field.
// The entries must therefore stand in the order of TallyKind, without gaps; a kind put in at one
// place only would shift the texts of those after it.
constexpr KindText kKinds[] = {
    {TallyKind::LinePipe, "LinePipe", "Processing Branchline Tally report"},
    {TallyKind::LineFittings, "LineFittings", "Processing Branchline Fitting Tally report"},
    {TallyKind::Vorlet, "Vorlet", "Processing Vorlet Tally report"},
    {TallyKind::Nipples, "Nipples", "Processing Nipple Tally report"},
    {TallyKind::NippleFittings, "NippleFittings", "Processing Nipple Fitting Tally report"},
    {TallyKind::NippleBagging, "NippleBagging", "Processing Nipple Bagging Tally report"},
    {TallyKind::NipplesGxG, "NipplesGxG", "Processing GxG Nipple Tally report"},
    {TallyKind::NippleGxGBagging, "NippleGxGBagging", "Processing GxG Nipple Bagging Tally report"},
    {TallyKind::WeldMainPipe, "WeldMainPipe", "Processing Weld && Main Tally report"},
    {TallyKind::WeldPipe, "WeldPipe", "Processing Weld Tally report"},
    {TallyKind::WeldOutlets, "WeldOutlets", "Processing Weld Outlets Tally report"},
    {TallyKind::WeldFittings, "WeldFittings", "Processing Weld Fittings Tally report"},
    {TallyKind::MainPipe, "MainPipe", "Processing Main Tally report"},
    {TallyKind::MainFittings, "MainFittings", "Processing Main Fitting Tally report"},
    {TallyKind::Hangers, "Hangers", "Processing Hanger Tally report"},
    {TallyKind::HangerRod, "HangerRod", "Processing Hanger Rod Tally report"},
    {TallyKind::HangerMatl, "HangerMatl", "Processing Hanger Material Tally report"},
    {TallyKind::HangerMaster, "HangerMaster", "Processing Hanger Master Tally report"},
    {TallyKind::Assembly, "Assembly", "Processing Assembly Tally report"},
    {TallyKind::Plastic, "Plastic", "Processing Plastic Tally report"},
    {TallyKind::Schedule, "ScheduleStart", "Processing Schedule Tally report"},
};

const KindText& TextOf(TallyKind kind) {
    return kKinds[static_cast<int>(kind)];
}

// Makes a string literal for the job's SQL. Double quotes within the text are dropped, as one of
// them would end the literal early: ab"c becomes "abc".
QString Quoted(const QString& text) {
    return '"' + QString(text).remove('"') + '"';
}

constexpr char kPipeLines[] = "SecType=1";
constexpr char kNipples[] = "SecType=2";
constexpr char kWelds[] = "SecType=3";

/// The short grooved nipple that the shop cannot make shorter than this is tallied at this length.
constexpr double kGroovedNippleMinLength = 1.5;

// A nipple of 1 inch becomes 1.5 in the two numeric lengths and in the three columns set as text,
// so that sorting, counting and printing agree on one length. A nipple of exactly 1.5 is left
// alone. Since only work rows are passed in, the job keeps the length that was entered.
void LengthenShortGroovedNipples(Rows& rows) {
    for (Row& row : rows) {
        if (row[Line::IsGrvNip] && row[Line::InchesInternal] < kGroovedNippleMinLength) {
            row.Set(Line::InchesInternal, kGroovedNippleMinLength);
            row.Set(Line::NippleInches, kGroovedNippleMinLength);
            for (ColumnName text : std::initializer_list<ColumnName>{Line::Inches, Line::sInch, Line::sInchCC})
                row.Set(text, "1.5");
        }
    }
}

// Copies rather than points at the rows, because the callers go on to sort and merge what they get
// while the source table must stay whole for the next hanger tally.
Rows SelectCopies(const Rows& rows, const RowFilter& filter) {
    Rows chosen;
    for (const Row& row : rows) {
        if (filter(row))
            chosen.push_back(row);
    }
    return chosen;
}

/// The work copy numbers its rows anew; OldID stays the job's line.
Rows Copied(const Context& context, const Rows& lines) {
    Rows copies;
    copies.reserve(lines.size());
    RowCounter counter(context, "Gathering data record: ", lines.size());
    for (const Row& line : lines) {
        counter.Next();
        AppendCopy(copies, line);
    }
    LengthenShortGroovedNipples(copies);
    return copies;
}

}  // namespace

QString SectionWord(TallyKind kind) {
    return TextOf(kind).word;
}

QString ProcessingText(TallyKind kind) {
    return TextOf(kind).processing;
}

// Two settings do not follow a single switch. Ordering by bin needs both the caller's request and
// the report option that includes bin locations; scrap is wanted when either the scrap option or
// the optimising override is set.
TallySettings TallySettings::Of(const TModDB& db, bool binLocOrdering, bool combineWeldMain, int branch) {
    const ReportOptions& report = db.context.report;
    return {.labelOptimize = report.labelOptimize,
            .fabOptimizeWelds = report.fabOptimizeWelds,
            .rackDividers = WantsRackDividers(report),
            .colorGroupLines = ColorGroups(db, OrderingType::LabelLine),
            .colorGroupNipples = ColorGroups(db, OrderingType::LabelNipple),
            .colorGroupWelds = ColorGroups(db, OrderingType::LabelWeld),
            .binLocOrdering = binLocOrdering && report.includeBinLocations,
            .combineWeldMain = combineWeldMain,
            .withScrap = report.includeOptimizedScrap || report.optimizeOverride,
            .branch = branch};
}

TallyData::TallyData(const TModDB& db, Connection& job, const TallySettings& settings)
    : db_(db), job_(job), report_(db.context.report), settings_(settings) {}

TallyData::~TallyData() = default;

// Gives up the hanger work table. A hanger tally asked for afterwards builds it again, so calling
// this early costs time but loses no data.
void TallyData::Done() {
    hangers_.reset();
}

// HangerRod, HangerMatl and HangerMaster keep the work table of the hanger tally before them, so
// gathering them in succession builds it once. Hangers itself is not in that group, as it starts
// from a new table.
Rows TallyData::Gather(TallyKind kind) {
    // The list of material is the user's one work table, which others may need next.
    if (kind != TallyKind::HangerRod && kind != TallyKind::HangerMatl && kind != TallyKind::HangerMaster)
        hangers_.reset();
    switch (kind) {
        case TallyKind::LinePipe: return settings_.labelOptimize ? OptimizedLinePipe() : LinePipe();
        case TallyKind::LineFittings: return LineFittings();
        case TallyKind::Vorlet: return Vorlets();
        // The alternatives are joined by OR and put in brackets, so that the schedule's AND
        // conditions bind to all of them and not just to the last. In schedule mode the fabricated
        // nipples are left out here because LinePipe takes them then, and counting them in both
        // would double them.
        case TallyKind::Nipples: {
            QString nipples = settings_.scheduleMode ? "SecType=2 OR SecType=12" : kNipples;
            if (!report_.nippleAbbrLoose)
                nipples += " OR " + SqlAbbrFilter(true, db_.Material().NippleAbbrs());
            return Nipples("(" + nipples + ")" +
                           (settings_.scheduleMode ? " AND NOT IsFabbedNipple AND AddFitToID=0" : ""));
        }
        case TallyKind::NippleFittings: return NippleFittings();
        case TallyKind::NipplesGxG: return Nipples("IsGrvNipLoose");
        case TallyKind::WeldOutlets: return WeldOutlets();
        case TallyKind::WeldFittings: return WeldFittings();
        case TallyKind::MainFittings: return MainFittings();
        case TallyKind::NippleBagging: return Bagging(kNipples);
        case TallyKind::NippleGxGBagging: return Bagging("IsGrvNipLoose");
        case TallyKind::Hangers: return HangerCutRods();
        case TallyKind::HangerRod: return HangerRods();
        case TallyKind::HangerMatl: return HangerMaterial();
        case TallyKind::Assembly: return Assemblies();
        case TallyKind::HangerMaster: return HangerMasters();
        case TallyKind::Plastic: return Plastics();
        // The schedule has a caption among the texts above but no rows to gather here.
        case TallyKind::Schedule: return {};
        // WeldPipe, MainPipe and WeldMainPipe come here; PipeCopy tells them apart by its filter.
        default: return PipeCopy(kind);
    }
}

// The clause is put directly in front of further column names, so it has to be empty or end with a
// comma. The same holds for the pieces that Colour and BinLocOrder give.
QString TallyData::SizeSort(int type) const {
    return db_.Ordering().PipeSizeSortClause(static_cast<OrderingType>(type));
}

// One row for each line, with the line's quantity kept; OptimizedLinePipe gives one row for each
// piece instead.
Rows TallyData::LinePipe() {
    db_.context.progress.SetStatus("Gathering Branchline data", 2);
    const bool fabbedNipples = report_.fabbedNippleAsLine || settings_.scheduleMode;
    const QString pipe = QString(kPipeLines) + (fabbedNipples ? " OR IsFabbedNipple" : "");
    // The condition may hold a bare OR, which works because nothing follows it but the ORDER BY. A
    // further AND would need brackets around it, as in OptimizedLinePipe.
    Rows rows = Copied(db_.context,
                       job_.Query("SELECT * FROM Line WHERE " + pipe + " ORDER BY " + SizeSort(0) + "PipeFinish, " +
                                  Colour(settings_.colorGroupLines) + "SizeP, PipeCode, Abbr, Size1, SortOrder, ID"));
    FillFullLengthPipe(rows);
    db_.context.progress.SetStatus({}, 2);
    return rows;
}

// Pipe typed in by its abbreviation comes in whole stock lengths, which the tally counts as such.
void TallyData::FillFullLengthPipe(Rows& rows) const {
    // With this option set, pipe ordered by abbreviation keeps the length that its line came with.
    if (report_.looseOption)
        return;
    RowCounter counter(db_.context, "Checking for pipe record: ", rows.size());
    for (Row& row : rows) {
        counter.Next();
        if (!row[Line::IsAbbrPipe])
            continue;
        GiveFullLength(db_, row, settings_.branch);
        // Set after GiveFullLength, so that it is worked out from the length the row has then. It
        // is in feet: a row of 252 inches gets 21.
        row.Set(Line::PipeMaxLength, row[Line::Inches] / 12);
    }
}

// One row for each piece, in racks of so many labels when the shop wants dividers, and each rack cut from its
// own sticks.
Rows TallyData::OptimizedLinePipe() {
    // The method runs in fixed steps: clear the old marks, expand the lines to pieces, give whole
    // sticks their stock length, group into racks if wanted, cut, and sort for printing. Each step
    // reads columns that an earlier one has set.
    db_.context.progress.SetStatus("Gathering Branchline data", 2);
    const QString size = SizeSort(0);
    const QString colour = Colour(settings_.colorGroupLines);
    const bool fabbedNipples = report_.fabbedNippleAsLine || settings_.scheduleMode;
    // The brackets keep NOT Labeled applied to both alternatives; without them it would bind only
    // to the fabricated nipples.
    const QString pipe = "(" + QString(kPipeLines) + (fabbedNipples ? " OR IsFabbedNipple" : "") + ") AND NOT Labeled";
    QString order = size + colour + "PipeFinish, PipeMaxLength, PipeCode, ";
    if (settings_.rackDividers)
        order += report_.labelsOrdered ? "SortOrder, ID" : "LabelRackID, SortedLabel, SizeP, Inches DESC";
    else
        order += "SizeP, Inches DESC";
    // The marks of an earlier run go first, so that every piece of the job is tallied.
    {
        Transaction transaction(job_);
        job_.Execute("UPDATE Line SET Labeled=False, CutLabeled=False");
        if (settings_.rackDividers)
            job_.Execute("UPDATE Line SET TempID=0");
        transaction.Commit();
    }
    Rows work;
    {
        RowCounter expanded(db_.context, "Gathering data record: ");
        for (const Row& line : job_.Query("SELECT * FROM Line WHERE " + pipe + " ORDER BY " + order)) {
            // A line with a quantity of 3 becomes three rows of quantity 1, since pieces of one
            // line may be cut from different sticks. A line with a quantity of 0 gives no row.
            for (int piece = 0; piece < line[Line::Qty]; ++piece) {
                expanded.Next();
                Row& copy = AppendCopy(work, line);
                copy.Set(Line::Qty, 1);
                copy.Set(Line::LabelSelectQty, 1);
                copy.Set(Line::Labeled, false);
            }
        }
    }
    // Pipe typed in by its abbreviation is whole sticks, which the optimiser and the tally take at their stock
    // length, as the unoptimised tally does.
    FillFullLengthPipe(work);
    // The query sorted by the lengths stored in the job, but the step before may have changed
    // Inches and PipeMaxLength for whole sticks, so the pieces are sorted again by the lengths
    // they now have.
    ArrangeRows(work, {}, size + "AddFitToID, " + colour + "PipeFinish, PipeMaxLength, PipeCode, SizeP, Inches DESC");

    const QString packOrder = size + "PipeFinish, " + colour + "PipeMaxLength, SizeP, PipeCode, Inches DESC, SortOrder";
    int cutOrder = 0;
    if (settings_.rackDividers) {
        const QString byLabel = size + "LabelRackID, PipeFinish, " + colour +
                                "PipeMaxLength, PipeCode, SortedLabel, SizeP, Inches DESC, SortOrder, ID";
        // Racks are filled either in the order in which the labels were entered or by label,
        // depending on the report option. The order decides which pieces come together in a rack.
        const QString rackOrder =
            report_.labelsOrdered ? size + "PipeFinish, " + colour + "PipeMaxLength, PipeCode, SortOrder, ID" : byLabel;
        db_.context.progress.SetStatus("Optimizing Racks", 2);
        // GroupRacks works through a view of pointers, so what it marks is set in the rows of the
        // work data themselves. The racks are numbered from 1 up to the returned count.
        const int racks = GroupRacks(db_.context, SelectRows(work, {}, rackOrder),
                                     {Line::PipeFinish, Line::PipeCode, settings_.colorGroupLines});
        // Short pipe is treated apart only when all three options are set; with any of them off,
        // every piece of a rack with no AddFitToID goes to the optimiser.
        const bool shortApart = report_.labelRack && report_.labelRack4omit && report_.rackShortPipeGrouped;
        // Each rack marks only its own pieces, which no other rack takes; they are all unmarked at the end.
        // Each rack looks only through its own pieces, in the order of the work data.
        RowView pieces;
        // The view points into the work data. Until the last rack is cut, no row may be added to
        // the work data and it must not be sorted, or the pointers would lead to the wrong rows.
        pieces.reserve(work.size());
        for (Row& row : work)
            pieces.push_back(&row);
        // The result is indexed by the rack's number, so the loop below starts at 1 and includes
        // the last rack.
        const std::vector<RowView> byRack = SplitByRack(pieces, racks);
        for (int rack = 1; rack <= racks; ++rack) {
            db_.context.progress.SetStatus(QString("  Optimizing Rack %1 of %2").arg(rack).arg(racks), 3);
            const float shortLimit = report_.rackShortPipeLen;
            // The returned cut order is handed to the next rack as its start, so that the
            // numbering runs on through the racks instead of beginning anew in each.
            cutOrder = OptimizeLabelsByPipe(db_, byRack[rack],
                                            {.filter =
                                                 [rack, shortApart, shortLimit](const Row& row) {
                                                     // Pieces with an AddFitToID are not cut on their
                                                     // own. When short pipe is kept apart, only pieces up
                                                     // to the limit are optimised; a piece exactly at the
                                                     // limit counts as short, here and in the renumbering
                                                     // below.
                                                     return row[Line::LabelRackID] == rack &&
                                                            row[Line::AddFitToID] == 0 &&
                                                            (!shortApart || row[Line::Inches] <= shortLimit);
                                                 },
                                             .order = "AddFitToID, " + packOrder + ", ID",
                                             .byColor = settings_.colorGroupLines,
                                             .firstCutOrder = cutOrder});
        }
        if (shortApart) {
            // Each rack's long pieces, then its short ones, each by label and length, whatever order the labels
            // were entered in.
            const RowView all = SelectRows(work, {}, "SortOrder");
            // Read before the loop overwrites OptSortOrder: the new numbers start from that of the
            // row that is last by SortOrder, or from 0 when there are no pieces.
            const int base = all.empty() ? 0 : (*all.back())[Line::OptSortOrder];
            int i = 0;
            // The selection is made once, before the loop begins, so writing SortOrder inside it
            // does not disturb the order of the walk even though that column is part of the sort.
            for (Row* row : SelectRows(work, {}, byLabel)) {
                const int isLong = (*row)[Line::Inches] > report_.rackShortPipeLen ? 1 : 0;
                // With a base of 40, a long piece that comes first in rack 1 gets 40 + 0 + 200 -
                // 100 = 140, and a short one after it 40 + 1 + 200 = 241. A long piece coming next
                // in rack 2 gets 40 + 2 + 400 - 100 = 342. The counter runs on across the racks.
                const int order = base + i++ + 200 * (*row)[Line::LabelRackID] - 100 * isLong;
                row->Set(Line::OptSortOrder, order);
                row->Set(Line::SortOrder, order);
            }
        }
        db_.context.progress.SetStatus("  Processing results . . ", 3);
        // This sort follows the cutting because LabelOptID belongs to its outcome. AddFitToID
        // leads, so that the pieces that were open to cutting, which have 0 there, stand together.
        ArrangeRows(work, {},
                    "AddFitToID, " + size + "PipeFinish, " + colour +
                        "PipeMaxLength, SizeP, PipeCode, LabelRackID, LabelOptID, SortOrder");
    } else {
        db_.context.progress.SetStatus("  Optimizing", 3);
        // Without dividers the whole job is cut as one lot, so pieces from anywhere in it may
        // share a stick, and no starting cut order is passed.
        OptimizeLabelsByPipe(db_, work,
                             {.filter = [](const Row& row) { return row[Line::AddFitToID] == 0; },
                              .order = "AddFitToID, " + packOrder,
                              .byColor = settings_.colorGroupLines});
        ArrangeRows(work, {},
                    "AddFitToID, " + size + "PipeFinish, " + colour +
                        "PipeMaxLength, SizeP, PipeCode, LabelOptID, "
                        "SortOrder");
    }
    SetAllUnlabeled(work);
    db_.context.progress.SetStatus({}, 2);
    db_.context.progress.SetStatus({}, 3);
    return work;
}

// Ordered by the item of the fitting, after finish and colour, so that like fittings lie next to
// each other; the tally of the pipe itself is ordered by the pipe's columns.
Rows TallyData::LineFittings() {
    db_.context.progress.SetStatus("Gathering Branchline Fitting data", 2);
    Rows rows = Copied(db_.context, job_.Query("SELECT * FROM Line WHERE (" + QString(kPipeLines) +
                                               " AND FitMadeOn AND NOT PhantomAbbr) ORDER BY " +
                                               settings_.BinLocOrder() + SizeSort(0) + "finish, " +
                                               Colour(settings_.colorGroupLines) + "abbr, size1, size2, size3, size4"));
    db_.context.progress.SetStatus({}, 2);
    return rows;
}

Rows TallyData::Vorlets() {
    db_.context.progress.SetStatus("Gathering Vorlet data", 2);
    // A line belongs here by having a Vorlet list number, whatever its section type.
    Rows rows = Copied(db_.context, job_.Query("SELECT * FROM Line WHERE LEN(VorletListno)>0 ORDER BY VorletListno"));
    // The Vorlets are pulled in the order of their items; the bins are only shown.
    if (settings_.binLocOrdering)
        FillBinLocations(rows, [](const Row& row) { return row.Trimmed(Line::VorletListno); }, {});
    db_.context.progress.SetStatus({}, 2);
    return rows;
}

// The catalogue may stock the nipple only in another finish, under which the tally then counts it. The job keeps
// that finish, so that the labels and the next tally agree.
void TallyData::SettleNippleFinishes(const QString& condition) {
    const NippleLookups nipples = db_.Nipples();
    Rows lines = job_.Query("SELECT * FROM Line WHERE " + condition);
    Transaction transaction(job_);
    for (Row& line : lines) {
        NippleRequest request = nipples.RequestOf(line);
        // The search starts from the ordered finish and not from NippleFinishTally, which may hold
        // the result of an earlier run. Repeating the tally therefore asks the same question
        // again.
        request.finish = line.Trimmed(Line::NippleFinish);
        const NippleItem found = nipples.FindMatlForLine(request);
        // A nipple ordered in one finish and found only in another is tallied under the one found.
        // When the search names no finish, the ordered one stands.
        const QString finish = found.nippleFinishUsed.isEmpty() ? request.finish : found.nippleFinishUsed;
        // Lines that already have the right finish are not written, so a second run over an
        // unchanged job updates nothing.
        if (line.Trimmed(Line::NippleFinishTally) != finish) {
            line.Set(Line::NippleFinishTally, finish);
            job_.Update("Line", line);
        }
    }
    transaction.Commit();
}

// The grooved-by-grooved tally is recognised by the exact text of its condition, here and in
// Bagging; rewording that text in Gather alone would give it the captions and the order of the
// ordinary nipples.
Rows TallyData::Nipples(const QString& condition) {
    const bool gxg = condition == "IsGrvNipLoose";
    db_.context.progress.SetStatus(gxg ? "Gathering GxG Nipple data" : "Gathering Nipple data", 2);
    // This has to come before the query, which both sorts by NippleFinishTally and copies it into
    // the work rows.
    SettleNippleFinishes(condition);
    const QString order = (gxg ? "" : "(NOT IsGrvNip), ") + settings_.BinLocOrder() + "NippleFinishTally, " +
                          Colour(settings_.colorGroupNipples) + "SizeN, NippleInches, PipeSortOrder, SortOrder, ID";
    Rows rows = Copied(db_.context, job_.Query("SELECT * FROM Line WHERE " + condition + " ORDER BY " + order));
    if (settings_.binLocOrdering) {
        const NippleLookups nipples = db_.Nipples();
        FillBinLocations(
            rows,
            [&](const Row& row) {
                NippleRequest request = nipples.RequestOf(row);
                // The bin is looked up under the settled finish, so that it is the bin of the item
                // the tally counts and not that of the finish first ordered.
                request.finish = row.Trimmed(Line::NippleFinishTally);
                return nipples.FindMatlForLine(request).listNo;
            },
            order);
    }
    db_.context.progress.SetStatus({}, 2);
    return rows;
}

// Takes SecType=2 alone, without the further lines that Gather may add to the nipple tally by
// SecType=12 or by abbreviation.
Rows TallyData::NippleFittings() {
    db_.context.progress.SetStatus("Gathering Nipple Fitting data", 2);
    Rows rows =
        Copied(db_.context, job_.Query("SELECT * FROM Line WHERE (" + QString(kNipples) +
                                       " AND FitMadeOn AND NOT PhantomAbbr) ORDER BY " + settings_.BinLocOrder() +
                                       "finish, " + Colour(settings_.colorGroupNipples) +
                                       "abbr, size1, size2, size3, size4, PipeSortOrder, SortOrder, ID"));
    db_.context.progress.SetStatus({}, 2);
    return rows;
}

// Unlike the other line tallies, this one leaves reading, sorting and cutting to
// PrepareTempStorage and differs by kind only in the filter. The same filter is passed for the
// sections and for the result.
Rows TallyData::PipeCopy(TallyKind kind) {
    const SectionSettings sections = SectionSettingsOf(db_);
    RowFilter filter;
    if (kind == TallyKind::WeldPipe) {
        db_.context.progress.SetStatus("Gathering Weld data", 2);
        filter = SecType3;
    } else if (kind == TallyKind::MainPipe) {
        db_.context.progress.SetStatus("Gathering Main data", 2);
        // The section settings are captured by value, so the filter does not depend on the local
        // variable. Fabricated nipples count as part of the mains here, as they do in
        // MainFittings.
        filter = [sections](const Row& line) { return SecType4Filter(line, FabbedNipples::Include, sections); };
    } else {
        db_.context.progress.SetStatus("Gathering Weld && Main data", 2);
        filter = [sections](const Row& line) { return SecType3Or4Filter(line, FabbedNipples::Include, sections); };
    }
    // Where the shop leaves colour out of its weld and main tallies, the pieces are ordered and cut without it.
    OutputState& output = db_.context.output;
    // Both flags lie in the output state that the whole program context shares. They are set
    // through scoped objects, which must stay alive while PrepareTempStorage runs, so they stand
    // before the call and in the same block.
    const Scoped tallying(output.tallyPrinting, true);
    const Scoped colourless(output.tallyIgnoreColor, report_.colorTallyIgnoreWeld);
    Rows rows = PrepareTempStorage(db_, job_,
                                   {.type = OrderingType::LabelWeld,
                                    .sectionFilter = filter,
                                    .resultFilter = filter,
                                    .optimize = settings_.fabOptimizeWelds,
                                    .weldSectionsFirst = true,
                                    .colorGrouping = settings_.colorGroupWelds,
                                    .weldAndMainTogether = settings_.combineWeldMain,
                                    .tallying = true});
    db_.context.progress.SetStatus({}, 2);
    return rows;
}

Rows TallyData::WeldOutlets() {
    return GatherWeldOutletRows(db_, job_, settings_);
}

// Joins two sources: the fittings of the weld lines, and the items that the job's outlets name in
// their Abbr. The second kind is given the shape of a Line row, so that both can be sorted and
// printed as one list.
Rows TallyData::WeldFittings() {
    const QString noFitting = db_.Material().noFittingAbbr;
    Rows rows = Copied(
        db_.context, job_.Query("SELECT * FROM Line WHERE (" + QString(kWelds) + ") AND (abbr <> " + Quoted(noFitting) +
                                ")" + (report_.groovedFitOnReport ? "" : " AND NOT FitOtherOnPipe") +
                                " AND NOT PhantomAbbr ORDER BY Finish, " + Colour(settings_.colorGroupWelds) +
                                "abbr, size1, size2, size3, size4, PipeSortOrder, SortOrder, ID"));
    // The fittings that the job's outlets carry are tallied with the welded ones.
    const Rows lines = job_.Query("SELECT ID, Qty, ColorCode FROM Line");
    // Outlets refer to their line by its ID. The index is built over all the job's lines, since
    // the outlets are not limited to weld lines by their query.
    const RowIndex lineById(lines, {Line::ID});
    const PartNames parts = db_.Parts();
    for (const Row& outlet :
         job_.Query("SELECT * FROM Outlets WHERE LEN(Abbr) > 0 ORDER BY BrennicPartName, SortOrder, ID")) {
        const Row* line = lineById.First({outlet[Outlets::LineID]});
        // An outlet is passed over when its line does not exist or when its item is pipe, which is
        // no fitting.
        if (!line || parts.IsPipeAbbr(outlet.Trimmed(Outlets::Abbr)))
            continue;
        Row& row = AppendCopy(rows, job_.NewRow("Line"));
        for (ColumnName column :
             std::initializer_list<ColumnName>{Line::Abbr, Line::Size1, Line::Size2, Line::Size3, Line::Size4,
                                               Line::ListNo, Line::Merrow, Line::BrennicPartName})
            row.Set(column, outlet.Get(column));
        row.Set(Line::Finish, parts.GetListNoFinish(outlet.Trimmed(Outlets::ListNo), outlet.Trimmed(Outlets::Finish)));
        // An outlet stands for one item on each piece of its line, so it takes the line's
        // quantity. A line of 3 pipes with two such outlets adds two rows of 3.
        row.Set(Line::Qty, (*line)[Line::Qty]);
        row.Set(Line::ColorCode, line->Get(Line::ColorCode));
        // Filled in by hand because the row began empty, and needed before the sort below, which
        // may go by bin.
        row.Set(Line::BinLoc, db_.ListNos().GetBinLoc(outlet.Trimmed(Outlets::ListNo), settings_.branch));
    }
    // The outlets' items were added at the end, so the whole list is sorted again to bring them
    // among the welded fittings of the same item.
    ArrangeRows(rows, {},
                settings_.BinLocOrder() + "Finish, " + db_.Ordering().OrderColorClause(OrderingType::LabelWeld) +
                    "abbr, size1, size2, size3, size4");
    return rows;
}

// The query does not name a section: whether a line belongs to the mains is decided by
// SecType4Filter, which needs the shop's settings and is applied to the rows in memory.
Rows TallyData::MainFittings() {
    const SectionSettings sections = SectionSettingsOf(db_);
    const QString noFitting = db_.Material().noFittingAbbr;
    Rows lines = job_.Query("SELECT * FROM Line WHERE (abbr <> " + Quoted(noFitting) + ")" +
                            (report_.groovedFitOnReport ? "" : " AND NOT FitOtherOnPipe") +
                            " AND NOT PhantomAbbr ORDER BY Finish, " + Colour(settings_.colorGroupWelds) +
                            "abbr, size1, size2, size3, size4, PipeSortOrder, SortOrder, ID");
    // Done before copying, so that only the lines that stay are counted in the progress text and
    // numbered in the work data.
    std::erase_if(lines, [&](const Row& line) { return !SecType4Filter(line, FabbedNipples::Include, sections); });
    return Copied(db_.context, lines);
}

// Like Nipples, but within one nipple length the rows go by the fitting and its sizes, so that
// nipples with the same fitting follow one another for the bags. Bins play no part in the order.
Rows TallyData::Bagging(const QString& condition) {
    const bool gxg = condition == "IsGrvNipLoose";
    db_.context.progress.SetStatus(gxg ? "Gathering GxG Nipple Bagging data" : "Gathering Nipple Bagging data", 2);
    // As in Nipples, the finish must be settled before the query sorts by it.
    SettleNippleFinishes(condition);
    Rows rows =
        Copied(db_.context,
               job_.Query("SELECT * FROM Line WHERE " + condition + " ORDER BY " + (gxg ? "" : "(NOT IsGrvNip), ") +
                          "NippleFinishTally, " + Colour(settings_.colorGroupNipples) +
                          "SizeN, NippleInches, Abbr, Size1, Size2, Size3, Size4, AddFitToID, PipeSortOrder, "
                          "SortOrder, ID"));
    db_.context.progress.SetStatus({}, 2);
    return rows;
}

// Size2 is text, so it is sorted by its value: as text, "120" would come before "36". The minus
// sign puts the longest rod first.
QString TallyData::RodOrder() const {
    return report_.hangerSortLongest ? "SizeN, -VAL(Size2)" : "Size1, VAL(Size2)";
}

// The hangers' material by the foot, their cut rod and their parts, as the shop pulls them.
Rows TallyData::HangerCutRods() {
    db_.context.progress.SetStatus("Gathering Hanger data", 2);
    // The old table is released before the new one is made. Assigning the new one directly would
    // construct it while the old one still existed, and the two would share the user's one work
    // table for a moment.
    hangers_.reset();
    hangers_ = std::make_unique<WorkTable>(db_, job_);
    UnlabelByTheFootLines(job_);
    // Rod ordered by the foot goes into the table only when the shop counts it as hanger material.
    AddByTheFootMaterial(*hangers_, job_, {.addItems = false, .includeRod = report_.rodAbbrIsHanger});
    PopulateHangerITF(*hangers_, job_, OtherAssemblies::Leave);
    ArrangeRows(hangers_->items, {}, "BrennicPartName, Abbr, Size1, Size2, Size3, Size4");
    // Saved with everything in it, before the cut rods are picked out, so that the stored table
    // holds the hangers' whole material.
    hangers_->Save();
    db_.context.progress.SetStatus("Gathering Hanger Cut Rod data", 2);
    Rows rods =
        SelectCopies(hangers_->items, [](const Row& row) { return row[Line::CutRod] && !row[Line::ATRFtoATR]; });
    ArrangeRows(rods, {}, RodOrder());
    // Merging is done on the copies. The table keeps its own rods as they were, which HangerRods
    // needs for a consolidation of its own.
    ConsolidateITF(db_, rods, {});
    // Sorted once more after merging, because the printed order may begin with the label, which
    // the first sort did not consider.
    ArrangeRows(rods, {}, (report_.hangerSortLabel ? "SortedLabel, " : "") + RodOrder());
    db_.context.progress.SetStatus({}, 2);
    return rods;
}

// When no hanger tally has run yet, HangerCutRods is called just for the table it leaves in
// hangers_; the rows it returns are dropped.
Rows TallyData::HangerRods() {
    if (!hangers_)
        HangerCutRods();
    ConsolidateRods(*hangers_);
    // A copy is sorted and returned, so the order of the table's own rods does not change with the
    // report option.
    Rows rods = hangers_->rods;
    ArrangeRows(rods, {}, (report_.hangerSortLabel ? "SortedLabel, " : "") + RodOrder());
    return rods;
}

// The counterpart of the two rod tallies: whatever is marked as cut rod, stocked rod or a cut
// abbreviation is left out, and the remaining parts are listed by item.
Rows TallyData::HangerMaterial() {
    db_.context.progress.SetStatus("Gathering Hanger data", 2);
    if (!hangers_)
        HangerCutRods();
    Rows material = SelectCopies(hangers_->items, [](const Row& row) {
        return !row[Line::CutRod] && !row.Get("StockedRod").ToBool() && !row.Get("IsCutAbbr").ToBool();
    });
    ArrangeRows(material, {}, "BrennicPartName, Abbr, Size1, Size2, Size3, Size4");
    db_.context.progress.SetStatus({}, 2);
    return material;
}

// Uses a table of its own that ends with the call, so it first gives up that of the hangers.
Rows TallyData::Assemblies() {
    db_.context.progress.SetStatus("Gathering Assembly data", 2);
    hangers_.reset();
    WorkTable table(db_, job_);
    AddAssemblyMaterial(table, job_);
    ArrangeRows(table.items, {}, "BrennicPartName, Abbr, Size1, Size2, Size3, Size4");
    table.Save();
    db_.context.progress.SetStatus({}, 2);
    // The items are a member of a local object, which the language would copy on return without
    // the explicit move. Saving has to come before this, as the table is left without its rows.
    return std::move(table.items);
}

// One row for each hanger that the catalogue knows as an assembly of parts, in the catalogue's order.
Rows TallyData::HangerMasters() {
    db_.context.progress.SetStatus("Gathering Hanger Master data", 2);
    if (!hangers_)
        HangerCutRods();
    Rows items = hangers_->items;
    // Sorting brings the parts of one assembly together, so that comparing each row with the one
    // before is enough to find where a new assembly starts.
    ArrangeRows(items, {}, "MatlAbbr");
    Rows masters;
    // A start value that differs from an empty text, so that a first row without an assembly is
    // looked at like the others and not taken for a repetition.
    QString previous = "xx";
    for (const Row& row : items) {
        const QString assembly = row.Trimmed("MatlAbbr");
        if (assembly == previous)
            continue;
        // Set before the checks below, so the first row of a group decides for the whole group.
        // Rows that follow with the same MatlAbbr are passed over whether or not it gave a master.
        previous = assembly;
        const Row* family = db_.Abbrs().AbbrRow(assembly);
        // Left out are names that the catalogue does not know, and items that are their own
        // material, which are not made up of parts.
        if (!family || row.Trimmed(Line::Abbr) == assembly)
            continue;
        Row& master = masters.emplace_back(row);
        // The catalogue's ID takes the place of the job's sort order in the copied row; the sort
        // below thereby follows the catalogue.
        master.Set(Line::SortOrder, family->Get("ID"));
    }
    ArrangeRows(masters, {}, "SortOrder");
    db_.context.progress.SetStatus({}, 2);
    return masters;
}

// Runs the labour pass limited to plastics on a table of its own. The rows are handed over without
// being saved, unlike those of the assemblies.
Rows TallyData::Plastics() {
    db_.context.progress.SetStatus("Gathering Plastic data", 2);
    WorkTable table(db_, job_);
    LaborOptions options = LaborOptions::Of(job_);
    options.plasticsOnly = true;
    PopulateLaborITF(table, job_, options);
    ArrangeRows(table.items, {}, "Listno");
    return std::move(table.items);
}

// The rows are then put in `order` again, now that it can go by their bins; an empty order leaves them as they are.
void TallyData::FillBinLocations(Rows& rows, const std::function<QString(const Row&)>& listNo,
                                 const QString& order) const {
    const ListNumbers numbers = db_.ListNos();
    // The caller supplies the way to a row's list number, because the item lies in a different
    // place for each tally: Vorlets have it in a column, nipples must be looked up. Bins are those
    // of the branch in the settings.
    for (Row& row : rows)
        row.Set(Line::BinLoc, numbers.GetBinLoc(listNo(row), settings_.branch));
    if (!order.isEmpty())
        ArrangeRows(rows, {}, order);
}

// Built on the first call and shared by all rows from then on. The text columns start out empty
// and Qty at 0, so a bin that is not looked up prints as blank. A column that GatherWeldOutletRows
// is to fill has to be listed here.
const LayoutPtr& OutletRepLayout() {
    static const LayoutPtr layout = [] {
        std::vector<ColumnInfo> columns;
        columns.push_back({.name = "ID", .type = ValueType::Integer, .isKey = true});
        columns.push_back({.name = "Qty", .type = ValueType::Integer, .defaultValue = 0});
        for (const char* text : {"Finish", "SizeP", "MetSizeP", "ColorCode", "SizeO", "Size2", "Outlet", "Desc",
                                 "ListNo", "Merrow", "BrennicPartName", "BinLoc"})
            columns.push_back({.name = text, .type = ValueType::Text, .defaultValue = ""});
        return std::make_shared<const Layout>(std::move(columns));
    }();
    return layout;
}

// Gives one row for each outlet on a weld line, with the quantity of its pipe: a line of 4 pipes
// with three outlets makes three rows of 4. Pipes without outlets give none. With holesOnly, just
// the outlets coded H or MT are read.
Rows GatherWeldOutletRows(const TModDB& db, Connection& job, const TallySettings& settings, bool holesOnly) {
    db.context.progress.SetStatus("Gathering Outlet data", 2);
    const QString colour = settings.colorGroupWelds ? "ColorCode, " : "";
    const Rows pipes = job.Query("SELECT * FROM Line WHERE " + QString(kWelds) + " ORDER BY " + colour +
                                 "PipeCode, SizeP, SortOrder, ID");
    const Rows outlets =
        job.Query("SELECT * FROM Outlets" + QString(holesOnly ? " WHERE (Outlet=\"H\" OR Outlet=\"MT\")" : "") +
                  " ORDER BY SortOrder, ID");
    // Groups the outlets by line once, so that the loop over the pipes needs no query for each
    // pipe.
    const RowIndex outletsOfLine(outlets, {Outlets::LineID});
    const OutletLookups lookups = db.WeldOutlets();
    const ListNumbers numbers = db.ListNos();
    const PartNames parts = db.Parts();
    Rows rows;
    int count = 0;
    const auto finishRow = [&](Row& row, const Row& pipe, const ItemKey& item) {
        const QString listNo = numbers.GetItemListNoForBranch(item, settings.branch);
        row.Set("ListNo", listNo);
        row.Set("Merrow", numbers.GetItemPartNo(item, settings.branch));
        row.Set("BrennicPartName", parts.GetBrennicPartName(listNo, settings.branch));
        // An item without a part number is pointed out in its description, with the label to look
        // for. The test for "Problem" prevents a second notice where the outlet had no description
        // and the text was already put there, so Desc has to be set before this runs.
        if (row.Trimmed("Merrow").isEmpty() && !row.Trimmed("Desc").contains("Problem"))
            row.Set("Desc", row.Trimmed("Desc") + "  Problem on Label: " + pipe.Trimmed(Line::Label));
        if (settings.binLocOrdering)
            row.Set("BinLoc", numbers.GetBinLoc(listNo, settings.branch));
    };
    for (const Row& pipe : pipes) {
        const QString sizeP = pipe.Trimmed(Line::SizeP);
        for (const Row* outlet : outletsOfLine.All({pipe[Line::ID]})) {
            db.context.progress.SetStatus("Processing " + QString::number(++count), 3);
            const QString code = outlet->Trimmed(Outlets::Outlet);
            const QString size = outlet->Trimmed(Outlets::Size);
            ItemKey wanted{
                .abbr = lookups.GetOutletReportAbbr({code, sizeP, size, outlet->Trimmed(Outlets::OutletFinish)}),
                .size1 = sizeP,
                .size2 = size,
                .finish = pipe.Trimmed(Line::PipeFinish),
                .ftInchEqualSize1 = pipe[Line::FtInchEqualSize1],
                .ftInchEqualSize2 = pipe[Line::FtInchEqualSize2]};
            // Two rounds are needed, because the abbreviation depends on the finish and the finish
            // on the item. The first abbreviation uses the outlet's own finish and serves to find
            // the finish in the catalogue; the final item is then looked up with that finish.
            const QString finish = db.Materials().ItemFinishInMatl(wanted);
            Row& row = rows.emplace_back(OutletRepLayout());
            row.Set("ID", static_cast<int>(rows.size()));
            row.Set("Qty", pipe[Line::Qty]);
            row.Set("Finish", finish);
            row.Set("SizeP", sizeP);
            row.Set("ColorCode", pipe.Trimmed(Line::ColorCode));
            row.Set("MetSizeP", pipe.Trimmed(Line::MetSizeP));
            row.Set("SizeO", size);
            row.Set("Outlet", code);
            QString desc = outlet->Trimmed(Outlets::Desc);
            row.Set("Desc", desc.isEmpty() ? "Problem on Label: " + pipe.Trimmed(Line::Label) : desc);
            // For a mechanical tee the catalogue item is found by the hole it needs, not by the
            // outlet's size. SizeO still shows the size of the outlet.
            const QString hole = lookups.IsMechTeeOutlet(code) ? lookups.MechTeeHole(sizeP, size) : size;
            finishRow(row, pipe,
                      {.abbr = lookups.GetOutletReportAbbr({code, sizeP, size, finish}),
                       .size1 = sizeP,
                       .size2 = hole,
                       .finish = finish});
        }
    }
    // The rows were made pipe by pipe, so they are sorted by outlet here to bring like items
    // together. SizeP is text and goes by its value, which puts 2 before 10.
    ArrangeRows(rows, {}, settings.BinLocOrder() + "Finish, " + colour + "Outlet, BrennicPartName, Val(SizeP), SizeO");
    db.context.progress.SetStatus({}, 2);
    db.context.progress.SetStatus({}, 3);
    return rows;
}

}  // namespace korvel
