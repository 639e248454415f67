/*
 * Works out how long a job's fabrication takes and hands the result to the scheduler.
 * CountJobSchedule runs a SchedulePass once: the pieces of a section become labour rows, runs of
 * one list number become groups, and the groups' hours, counts and costs add up until the section
 * is closed. CountPipePieces makes a separate count of pieces by class from the same job.
 * TransferJobSchedule takes the figures of an earlier pass, adds the counts and the weight, stores
 * them through StoreScheduleFigures and then posts the stored tables, so the pass has to come
 * first.
 */
#include "labels/tally/job_schedule.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/section_filters.h"
#include "core/time_logs.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/rates.h"
#include "data/catalogue/texts.h"
#include "data/cutting/report_data.h"
#include "data/cutting/work_rows.h"
#include "data/line_queries.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/scheduler_transfer.h"
#include "data/worktable/hanger_rods.h"
#include "data/worktable/labor.h"
#include "data/worktable/material_passes.h"
#include "data/worktable/work_table.h"
#include "labels/outlet_counts.h"
#include "labels/tally/job_weights.h"
#include "labels/tally/tally_data.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// These orders decide the groups, since Count starts a new one wherever the list number changes
// from the row before. Equal list numbers that end up apart make separate groups.
constexpr char kLabourOrder[] = "SortOrder, BrennicPartName, Abbr, Size1, Size2, Size3, Size4";
constexpr char kPartOrder[] = "BrennicPartName, Abbr, Size1, Size2, Size3, Size4";

// Good for one Run: the groups, job hours and costs add up in members that nothing sets back. It
// holds references to the database, the job and the listener, which have to outlive it.
class SchedulePass {
public:
    // lastTrace_ comes after data_ in declaration order, so the first logged time leaves out the
    // building of data_.
    SchedulePass(const TModDB& db, Connection& job, int branch, const ScheduleCombining& combining,
                 const ScheduleListener& listen)
        : db_(db),
          combining_(combining),
          report_(db.context.report),
          job_(job),
          branch_(branch),
          listen_(listen),
          data_(db, job, Settings(db, branch)),
          lastTrace_(db.context.clock.Now()) {}

    // The rows are built first, then Section counts them into the running sums, then Close turns
    // the sums into figures and empties them. A Close left out would let one section's hours run
    // into the next.
    ScheduleResult Run() {
        Section(ScheduleSection::Line, Labour(LinePieces(), ScheduleSection::Line));
        Close("Branchline", result_.figures.fabLine, result_.figures.cntLine, result_.figures.fabCost,
              combining_.linesNipples);
        Section(ScheduleSection::Nipples, Labour(data_.Gather(TallyKind::Nipples), ScheduleSection::Nipples));
        Close("Nipple", result_.figures.fabNipple, result_.figures.cntNipple, result_.figures.fabCost, false);
        Rows welds = data_.Gather(TallyKind::WeldPipe);
        result_.hasWeldRows = !welds.empty();
        // The weld pipe's labour is made once and used twice: its own rows here, its outlet
        // fabrication after the non-welded mains.
        Rows weldLabour = Labour(welds, ScheduleSection::Weld);
        Section(ScheduleSection::Weld, Part(weldLabour, false));
        Close("Welded Main", result_.figures.fabWelded, result_.figures.cntWelded, result_.figures.fabCost,
              combining_.weldMains);
        Section(ScheduleSection::Main, Labour(data_.Gather(TallyKind::MainPipe), ScheduleSection::Main));
        Close("Non Welded", result_.figures.fabNonWelded, result_.figures.cntNonWelded, result_.figures.fabCost, false);
        // The outlets' fabrication and the holes make one section, whose sums run on.
        const Rows outlets = result_.hasWeldRows ? Part(weldLabour, true) : Rows();
        Section(ScheduleSection::Outlets, outlets);
        // Nothing is emptied here, so the holes add to the same sums, and the Close below replaces
        // both figures with the totals of the two parts.
        Store("Welds", result_.figures.fabOutlets, result_.figures.cntOutlets);
        const int outletRows = static_cast<int>(outlets.size());
        Section(ScheduleSection::Holes, result_.hasWeldRows ? Holes() : Rows(), outletRows);
        Close("Welds", result_.figures.fabOutlets, result_.figures.cntOutlets, result_.figures.weldCost, false);
        Section(ScheduleSection::Hanger, Hangers());
        Close("Hangers", result_.figures.fabHanger, result_.figures.cntHanger, result_.figures.hgrCost, false);
        result_.figures.jobHours = jobHours_;
        SaveLaborTally();
        return result_;
    }

private:
    // Static, so that the constructor can call it while the members are still being built.
    static TallySettings Settings(const TModDB& db, int branch) {
        TallySettings settings = TallySettings::Of(db, false, false, branch);
        settings.labelOptimize = settings.fabOptimizeWelds = settings.rackDividers = false;
        settings.colorGroupLines = false;
        settings.scheduleMode = true;
        return settings;
    }

    Rows LinePieces() {
        Rows rows = data_.Gather(TallyKind::LinePipe);
        // The size clause is joined without a separator, so it has to bring its own trailing
        // comma. This order matters for the labour pass alone, as Labour sorts the resulting rows
        // anew.
        ArrangeRows(rows, {},
                    "AddFitToID, " + db_.Ordering().PipeSizeSortClause(OrderingType::ReportLine) +
                        "PipeFinish, SizePInternal, PipeCode, LabelOptID");
        ResortBySize(db_, rows, OrderingType::ReportLine);
        return rows;
    }

    // Indexed by the enum, which starts at 1, hence the empty first word. A new section needs its
    // word at the same position, and the first eight letters have to stay `Schedule`, because
    // Labour splits the word there.
    static QString WordOf(ScheduleSection section) {
        static const char* const kWords[] = {"",
                                             "ScheduleLine",
                                             "ScheduleNipples",
                                             "ScheduleWeld",
                                             "ScheduleMain",
                                             "ScheduleOutlets",
                                             "ScheduleHoles",
                                             "ScheduleHanger"};
        return kWords[static_cast<int>(section)];
    }

    /// Each stage, with the milliseconds since the one before, for the shop's time log.
    void Trace(const QString& text) {
        const QDateTime now = db_.context.clock.Now();
        WriteTimeLog(db_.context, LogTime(db_.context) + text + QString::number(lastTrace_.msecsTo(now)) + " msec");
        // Labour and Section share this mark, so a logged time covers whatever ran since either of
        // them last wrote.
        lastTrace_ = now;
    }

    /// The labour of the pieces, without their material.
    Rows Labour(const Rows& pieces, ScheduleSection section) {
        // No pieces means no caption, no work table and no log entry, and Section then has nothing
        // to count.
        if (pieces.empty())
            return {};
        const QString word = WordOf(section);
        // ScheduleWeld shows as "Defining Schedule Weld labor".
        db_.context.progress.SetCaption("  Defining " + word.left(8) + " " + word.mid(8) + " labor");
        WorkTable table(db_, job_);
        LaborOptions options = LaborOptions::Of(job_);
        options.withMaterial = false;
        options.byOldID = true;
        PopulateLaborITF(table, pieces, job_, options);
        Trace("      ModDB.PopulateLaborITF completed: " + word + " section  ");
        ArrangeRows(table.items, {}, kLabourOrder);
        // A member of a local is not moved on return by itself; without std::move the rows would
        // be copied.
        return std::move(table.items);
    }

    // Called with false and then with true on the same rows, it puts each row in exactly one of
    // the two parts. Their order is kept, and the grouping depends on it.
    static Rows Part(const Rows& labour, bool outletFabrication) {
        Rows part;
        for (const Row& row : labour) {
            if (row.Get("IsOutletFab").ToBool() == outletFabrication)
                part.push_back(row);
        }
        return part;
    }

    Rows Holes() {
        Rows holes = GatherWeldOutletRows(db_, job_, Settings(db_, branch_), true);
        // A group listener gets the holes in the order gathered, where a list number can come up
        // in several places and then makes several groups. Sorting brings them together; the piece
        // total is the same either way.
        if (!listen_.group)
            ArrangeRows(holes, {}, "ListNo");
        return holes;
    }

    Rows Hangers() {
        WorkTable table(db_, job_);
        if (report_.rodAbbrIsHanger) {
            UnlabelByTheFootLines(job_);
            AddByTheFootMaterial(table, job_, {});
        }
        PopulateHangerITF(table, job_, OtherAssemblies::Leave);
        const QString group = db_.Material().endOpGroup;
        // Has to follow both fills, so that by-the-foot material and hangers pass the same test:
        // the first two characters of the list number must be the end-op group.
        std::erase_if(table.items, [&](const Row& row) { return row.Trimmed(Line::ListNo).left(2) != group; });
        ArrangeRows(table.items, {}, kPartOrder);
        return std::move(table.items);
    }

    // section_ is set before anything else because Count and EndGroup read it. Without rows the
    // listener hears neither start nor end, but the row count is still set for Close.
    void Section(ScheduleSection section, const Rows& rows, int rowCount = 0) {
        section_ = section;
        Trace("    SetNextSchedReport " + WordOf(section) + " section  ");
        // The holes count with the outlets: a main that is only drilled still has its welds section totalled.
        rowCount_ = rowCount + static_cast<int>(rows.size());
        db_.context.progress.SetCaption("Schedule Tally report");
        if (listen_.sectionStarts && !rows.empty())
            listen_.sectionStarts(section);
        // Stands for no previous row; the EndGroup it sets off at the first row finds an empty
        // group and returns.
        prevListNo_ = "xx";
        group_ = {};
        for (const Row& row : rows)
            Count(row);
        // The last group has no following row to close it.
        EndGroup();
        if (listen_.sectionEnds && !rows.empty())
            listen_.sectionEnds(section);
    }

    // The group before is closed first, while group_ still holds its own texts. The texts are
    // overwritten row by row, so a group carries those of its last row, and the pieces alone add
    // up.
    void Count(const Row& row) {
        const QString listNo = row.Trimmed(Line::ListNo);
        if (listNo != prevListNo_)
            EndGroup();
        if (section_ == ScheduleSection::Holes) {
            // A skipped row leaves prevListNo_ as it was but has already closed the group before
            // it, so the next counted row starts from an empty one.
            if (!db_.Groups().IsPNGroupB(listNo))
                return;
            group_.pieces += row.Get("Qty").ToInt();
            group_.abbr = row.Trimmed("Outlet");
            group_.sizeText = row.Trimmed("SizeO");
            group_.description = db_.Words().GetRangeSizesDesc(listNo);
        } else {
            const QString abbr = row.Trimmed(Line::Abbr);
            // A welded piece's own welding is counted by its outlets.
            if (section_ != ScheduleSection::Weld || !IsWeldedKind(db_, abbr))
                group_.pieces += row[Line::Qty];
            group_.abbr = abbr;
            group_.pipeCode = row.Trimmed(Line::PipeCode);
            group_.sizeText = row.Trimmed(Line::Size1);
            group_.description = row.Trimmed(Line::Desc);
        }
        group_.partName = row.Trimmed(Line::BrennicPartName);
        group_.listNo = prevListNo_ = listNo;
    }

    // Takes the open group out and leaves an empty one, so a second call in a row does nothing. A
    // group without pieces is neither told to the listener nor saved.
    void EndGroup() {
        ScheduleGroup group = std::exchange(group_, {});
        if (group.pieces == 0)
            return;
        // The tally has six section numbers: Outlets is 5 and Holes shares it, while Hanger is 7
        // in the enum and becomes 6.
        group.sectionId = section_ == ScheduleSection::Holes ? 5 : std::min(static_cast<int>(section_), 6);
        if (section_ == ScheduleSection::Hanger)
            group.sectionId = 6;
        group.piecesPerHour = db_.Labor().GetPiecePerHour(group.listNo, branch_);
        sectionPieces_ += group.pieces;
        // 30 pieces at 12 an hour add 2.5 hours. A rate of 0 adds no hours, yet the pieces and the
        // cost still count.
        if (group.piecesPerHour != 0)
            sectionHours_ += group.pieces / group.piecesPerHour;
        sectionCost_ += db_.Labor().GetLaborBase(group.listNo, branch_) * group.pieces;
        if (listen_.group)
            listen_.group(group);
        result_.groups.push_back(group);
    }

    // An area with no men counts as one man, so the hours are not divided by zero.
    // StoreScheduleFigures writes the plain number instead.
    int Men(const QString& area) const { return std::max(db_.Labor().MenOfArea(area), 1); }

    // Assigns instead of adding, so a second call for the same section replaces the first. The
    // count is of pieces, not of rows or groups.
    void Store(const QString& area, double& hours, int& count) {
        hours = sectionHours_ / Men(area);
        count = sectionPieces_;
    }

    // A section's figure takes its own hours; carried hours go to the listener's total alone. With
    // 10 Branchline hours carried into 4 Nipple hours, the listener hears of 14 under Nipple,
    // while the job hours get the 10 and the 4, each over the men of its own area. The cost is
    // added, so the sections from Branchline to Non Welded share fabCost.
    void Close(const QString& area, double& hours, int& count, double& cost, bool carryOn) {
        Store(area, hours, count);
        cost += sectionCost_;
        // Stays 1 for a section without rows, whose own hours are 0 anyway.
        int men = 1;
        // Hours carried into a section without rows still have to be told, or the combined total
        // would be lost.
        if (rowCount_ > 0 || carriedHours_ > 0) {
            men = Men(area);
            if (listen_.sectionTotal && !carryOn)
                listen_.sectionTotal(area, men, sectionHours_ + carriedHours_);
        }
        // Replaced and not added to, so hours carry over one Close at most.
        carriedHours_ = carryOn ? sectionHours_ : 0;
        jobHours_ += sectionHours_ / men;
        sectionHours_ = sectionCost_ = 0;
        sectionPieces_ = 0;
    }

    // Replaces the whole table from result_.groups, so it has to run after the last section.
    // Without a header row the job ID is stored empty.
    void SaveLaborTally() {
        const std::optional<Row> header = job_.QueryFirst("SELECT JobID FROM JobHeader");
        const QString jobId = header ? header->Trimmed(JobHeader::JobID) : QString();
        const PartNames parts = db_.Parts();
        // The delete and the inserts go in together, so the table is not left half filled.
        Transaction transaction(job_);
        job_.Execute("DELETE FROM LaborTally");
        for (const ScheduleGroup& group : result_.groups) {
            Row row = job_.NewRow("LaborTally");
            row.Set(LaborTally::JobID, jobId);
            row.Set(LaborTally::SectionID, group.sectionId);
            row.Set(LaborTally::Listno, group.listNo);
            row.Set(LaborTally::BrennicPartName, group.partName);
            row.Set(LaborTally::Abbr, group.abbr);
            row.Set(LaborTally::Desc, group.description);
            // Sizes and finish are derived from the list number, not from the labour row, whose
            // sizeText goes to the listener and the result alone.
            row.Set(LaborTally::Size1, parts.GetListNoSize1(group.listNo));
            row.Set(LaborTally::Size2, parts.GetListNoSize2(group.listNo));
            row.Set(LaborTally::Finish, parts.GetListNoFinish(group.listNo, db_.Defaults().listDefFinish));
            row.Set(LaborTally::Qty, group.pieces);
            row.Set(LaborTally::PiecePerHour, group.piecesPerHour);
            // Hours of work, not divided by the men of the area as the figures are.
            row.Set(LaborTally::Hrs, group.piecesPerHour > 0 ? group.pieces / group.piecesPerHour : 0.0);
            job_.Insert("LaborTally", row);
        }
        // Set when the pass found no group, cleared once there are rows.
        job_.Execute("UPDATE System SET LaborTallyNeeded=?", {result_.groups.empty()});
        transaction.Commit();
    }

    const TModDB& db_;
    const ScheduleCombining combining_;
    const ReportOptions& report_;
    Connection& job_;
    const int branch_;
    const ScheduleListener& listen_;
    TallyData data_;
    QDateTime lastTrace_;
    ScheduleResult result_;
    ScheduleSection section_ = ScheduleSection::Line;
    ScheduleGroup group_;
    QString prevListNo_ = "xx";
    // Rows behind the current total, those of Outlets included for Holes; Close reads it to
    // recognise an empty section.
    int rowCount_ = 0;
    int sectionPieces_ = 0;
    double sectionHours_ = 0;
    double sectionCost_ = 0;
    // Hours of a section combined with the next, kept until that one is closed.
    double carriedHours_ = 0;
    double jobHours_ = 0;
};

/// A row that the counts take: a piece of some length, not a fitting added onto another.
bool Qualifies(const Row& row, bool withSize) {
    // With withSize false, a row lacking a size passes; the passes from the weld size up ask for
    // it that way.
    return row[Line::Inches] > 0.01 && row[Line::AddFitToID] == 0 && (!withSize || !row.Trimmed(Line::SizeP).isEmpty());
}

/// The notice shows each pass by its name, every so many rows.
void ShowPass(const TModDB& db, const QString& pass, std::size_t row, std::size_t count) {
    // With 45 rows it shows 1, 21, 41 and 45, so the notice ends on the full count.
    if (row % 20 == 0 || row + 1 == count)
        db.context.progress.SetStatus(pass + QString::number(row + 1) + " of " + QString::number(count), 3);
}

// Adds pieces, not rows. An empty `also` takes whatever qualifies, so it is tested before it is
// called.
int SumQty(const TModDB& db, const QString& pass, const Rows& rows, bool withSize, const RowFilter& also = {}) {
    int sum = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ShowPass(db, pass, i, rows.size());
        if (Qualifies(rows[i], withSize) && (!also || also(rows[i])))
            sum += rows[i][Line::Qty];
    }
    return sum;
}

}  // namespace

ScheduleResult CountJobSchedule(const TModDB& db, Connection& job, int branch, const ScheduleCombining& combining,
                                const ScheduleListener& listen) {
    const ProgressScope notice(db.context.progress, "Job Schedule");
    // The labour is that of the branch that schedules the job, whichever window asked.
    const Scoped scheduling(db.context.job.currentBranchIndex, branch);
    // The pass is a temporary and ends before the branch setting and the notice above are undone.
    return SchedulePass(db, job, branch, combining, listen).Run();
}

// Reads three sources: the tally's gathered sections, the Outlets table, and plain queries on Line
// for the finer classes. The classes overlap, so their sum is not the job's piece count. It does
// not set the branch in the context; TransferJobSchedule does that before calling.
PieceCounts CountPipePieces(const TModDB& db, Connection& job, int branch) {
    db.context.progress.SetCaption("  Calculating pieces");
    db.context.progress.SetStatus("Calculating pieces");
    TallySettings settings = TallySettings::Of(db, false, false, branch);
    settings.labelOptimize = settings.fabOptimizeWelds = false;
    settings.scheduleMode = true;
    TallyData data(db, job, settings);
    PieceCounts counts;
    counts.linePieces = SumQty(db, "Branchline processing: ", data.Gather(TallyKind::LinePipe), true);
    const Rows nipples = data.Gather(TallyKind::Nipples);
    counts.nipplePieces = SumQty(db, "Nipple processing: ", nipples, true);
    // Walks the same rows as the count before it, so the drops are a part of nipplePieces.
    counts.drops = SumQty(db, "Nipple processing: ", nipples, true,
                          [&](const Row& row) { return db.Groups().IsRedCoup(row.Trimmed(Line::Abbr)); });
    const Rows welds = data.Gather(TallyKind::WeldPipe);
    counts.weldedPieces = SumQty(db, "Weld processing: ", welds, true);
    counts.nonWeldedPieces = SumQty(db, "Main processing: ", data.Gather(TallyKind::MainPipe), true);
    if (!welds.empty()) {
        const OutletCounts outlets = CountOutletPieces(db, job);
        // The index follows OutletGroup: Small, Middle, Large. Without weld pipe these counts keep
        // their zeros.
        counts.outletsPiecesS = outlets[0];
        counts.outletsPiecesM = outlets[1];
        counts.outletsPiecesL = outlets[2];
        counts.outletsPieces = outlets[0] + outlets[1] + outlets[2];
    }
    // Neither length nor size is asked of hangers.
    const Rows hangers = job.Query("SELECT Qty FROM Line WHERE Assembly AND Hanger");
    for (std::size_t i = 0; i < hangers.size(); ++i) {
        ShowPass(db, "Hanger processing: ", i, hangers.size());
        counts.hangerPieces += hangers[i][Line::Qty];
    }
    counts.nip = counts.nipplePieces - counts.drops;

    // QString::number writes a decimal point whatever the locale, as SQL needs. VAL in the queries
    // turns the size text into a number; compared as text, 10 would come before 4.
    const QString weldSize = QString::number(SectionSettingsOf(db).weldSize);
    const QString pieces = " AND Inches>0.1 AND NOT Assembly AND NOT Hanger AND NOT IsAbbrPipe AND NOT IsAbbrLabor";
    // The condition goes first and the common part follows with AND, so an OR inside a condition
    // needs its own brackets, as in `threaded`. Without them the common part would bind to the
    // last alternative alone.
    const auto lines = [&](const QString& condition) {
        return job.Query("SELECT * FROM Line WHERE " + condition + pieces + " ORDER BY PipeSortOrder, SortOrder, ID");
    };
    const QString threaded = "(EndOp1=\"T\" OR EndOp2=\"T\")";
    counts.mThrd =
        SumQty(db, "Main Threaded processing: ", lines("VAL(SizeP)>=" + weldSize + " AND " + threaded), false);
    // Takes the nipples off again: 50 threaded pieces with 20 nipple pieces leave 30. nip and
    // drops have to be set by now.
    counts.thrd =
        SumQty(db, "Branchline Threaded processing: ", lines("VAL(SizeP)<" + weldSize + " AND " + threaded), true) -
        (counts.nip + counts.drops);
    // Neither end threaded, the reverse of `threaded`, again below the weld size.
    counts.mainLines = SumQty(db, "Main Lines processing: ",
                              lines("VAL(SizeP)<" + weldSize + " AND (EndOp1<>\"T\" AND EndOp2<>\"T\")"), true);
    counts.mains = SumQty(db, "Mains processing: ", lines("VAL(SizeP)>=" + weldSize + " AND NOT Welds"), false);
    const Rows outlets = job.Query("SELECT LineID FROM Outlets");
    const RowIndex outletsOfLine(outlets, {Outlets::LineID});
    const auto welded = [&](const QString& pass, const Rows& rows, bool withSize) {
        int sum = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ShowPass(db, pass, i, rows.size());
            const Row& row = rows[i];
            if (!Qualifies(row, withSize))
                continue;
            // Welds per piece are the line's outlets plus one for a welded fitting: 2 outlets and
            // FitWelded on 3 pieces make 9. A line flagged Welds that has neither adds 0.
            const int welds =
                static_cast<int>(outletsOfLine.All({row[Line::ID]}).size()) + (row[Line::FitWelded] ? 1 : 0);
            sum += row[Line::Qty] * welds;
        }
        return sum;
    };
    counts.lineWeld =
        welded("Line Weld processing: ", lines("VAL(SizeP)<" + weldSize + " AND (Welds OR FitWelded)"), true);
    counts.mWeld =
        welded("Main Weld processing: ", lines("VAL(SizeP)>=" + weldSize + " AND (Welds OR FitWelded)"), false);
    // A whole stock length of pipe that comes grooved needs no grooving.
    counts.grv = SumQty(db, "Main Lines processing: ",
                        job.Query("SELECT * FROM Line WHERE (EndOp1=\"G\" OR EndOp2=\"G\") ORDER BY PipeSortOrder, "
                                  "SortOrder, ID"),
                        true, [&](const Row& row) {
                            // Three things together leave a piece out: both ends grooved, a
                            // pre-grooved code, and exactly the full length. For a maximum of 21
                            // feet that is 252 inches, so a piece of 240 inches counts. The query
                            // goes without the common part used above, which leaves the length,
                            // size and added-fitting tests to Qualifies.
                            const QString code = row.Trimmed(Line::PipeCode);
                            return !(row.Trimmed(Line::EndOp) == "GG" && db.Pipes().IsPipePreGrooved(code) &&
                                     row[Line::Inches] == db.Pipes().GetPipeMaxLenOrDefault(code) * 12);
                        });
    // One row found is enough for Y.
    counts.looseYN =
        job.QueryFirst("SELECT ID FROM Line WHERE " + SqlSecType5Filter(SectionSettingsOf(db))) ? "Y" : "N";
    for (int line = 1; line <= 3; ++line)
        db.context.progress.SetStatus({}, line);
    return counts;
}

// The updates change existing rows and add none, so without a JobHeader or JobOther row nothing is
// kept there. Values match the columns by position: a new column needs its value at the same place
// in the list.
void StoreScheduleFigures(const TModDB& db, Connection& job, const ScheduleFigures& f, const PieceCounts& c,
                          double jobWeight) {
    // The plain number of men, which can be 0 where the hours were worked out with one man.
    const auto men = [&](const char* area) { return db.Labor().MenOfArea(area); };
    // Rounds to the nearest whole and adds one if that fell below: 1200.3 and 1200.7 both give
    // 1201, 1200 stays.
    int weight = static_cast<int>(RoundDecimals(0, jobWeight));
    if (weight < jobWeight)
        ++weight;
    Transaction transaction(job);
    // The combined hours add two figures already divided by their own men, and are stored whether
    // or not the schedule combined those sections.
    job.Execute(
        "UPDATE JobHeader SET FabLine=?, FabNipple=?, FabWelded=?, FabNonWelded=?, FabOutlets=?, FabHanger=?, "
        "FabLineCombined=?, FabWeldedCombined=?, FabCntLine=?, FabCntNipple=?, FabCntWelded=?, FabCntNonWelded=?, "
        "FabCntOutlets=?, FabCntHanger=?, FabCntLineCombined=?, FabCntWeldedCombined=?, MenLine=?, MenNipple=?, "
        "MenWelded=?, MenNonWelded=?, MenOutlets=?, MenHanger=?, Weight=?, LinePieces=?, NipplePieces=?, "
        "WeldedPieces=?, NonWeldedPieces=?, OutletsPieces=?, HangerPieces=?, LineCombinedPieces=?, "
        "WeldedCombinedPieces=?, FabCost=?, WeldCost=?, HgrCost=?",
        {f.fabLine,
         f.fabNipple,
         f.fabWelded,
         f.fabNonWelded,
         f.fabOutlets,
         f.fabHanger,
         f.fabLine + f.fabNipple,
         f.fabWelded + f.fabNonWelded,
         f.cntLine,
         f.cntNipple,
         f.cntWelded,
         f.cntNonWelded,
         f.cntOutlets,
         f.cntHanger,
         f.cntLine + f.cntNipple,
         f.cntWelded + f.cntNonWelded,
         men("Branchline"),
         men("Nipple"),
         men("Welded Main"),
         men("Non Welded"),
         men("Welds"),
         men("Hangers"),
         weight,
         c.linePieces,
         c.nipplePieces,
         c.weldedPieces,
         c.nonWeldedPieces,
         c.outletsPieces,
         c.hangerPieces,
         c.linePieces + c.nipplePieces,
         c.weldedPieces + c.nonWeldedPieces,
         f.fabCost,
         f.weldCost,
         f.hgrCost});
    job.Execute(
        "UPDATE JobOther SET Nip=?, Drops=?, MThrd=?, Thrd=?, MainLines=?, Mains=?, LineWeld=?, MWeld=?, Grv=?, "
        "LooseYN=?, OutletsPiecesS=?, OutletsPiecesM=?, OutletsPiecesL=?",
        {c.nip, c.drops, c.mThrd, c.thrd, c.mainLines, c.mains, c.lineWeld, c.mWeld, c.grv, c.looseYN, c.outletsPiecesS,
         c.outletsPiecesM, c.outletsPiecesL});
    transaction.Commit();
}

ScheduleSent TransferJobSchedule(const TModDB& db, Connection& job, const ScheduleFigures& figures,
                                 const ScheduleSend& send) {
    const Context& context = db.context;
    // Holds until the return, so counting, weighing and posting run under the sending branch.
    const Scoped scheduling(context.job.currentBranchIndex, send.branch);
    ScheduleSent outcome;
    const PieceCounts counts = CountPipePieces(db, job, send.branch);
    const JobWeights weights =
        ComputeJobWeights(db, job, {.listMissing = send.listMissingWeights, .jobFileName = send.fileName});
    outcome.jobWeight = weights.jobWeight;
    outcome.missingWeightFile = weights.missingFile;
    StoreScheduleFigures(db, job, figures, counts, weights.jobWeight);
    // sent stays false here too, so a caller that passes post as false cannot read it as a
    // failure.
    if (!send.post)
        return outcome;

    const QString warehouse = db.Branches().WarehouseOfSortOrder(send.branch);
    context.progress.SetStatus("Adding data to ZazAdizi");
    context.progress.SetCaption("  Sending to ZazAdizi");
    // Opened after StoreScheduleFigures has committed, so the rows handed over carry the new
    // figures.
    DataSet header(job, "SELECT * FROM JobHeader");
    DataSet other(job, "SELECT * FROM JobOther");
    DataSet system(job, "SELECT * FROM System");
    outcome.sent = TransferToScheduler(db, {header, other, system, send.folder, send.fileName, warehouse},
                                       SchedulerPriority::Ticketed, false);
    if (outcome.sent) {
        context.progress.SetStatus("ZazAdizi transfer");
        context.progress.SetStatus("Successfully completed", 2);
        context.progress.SetCaption("  Job Scheduling database successfully updated");
        context.progress.SetStatus("Transfer successful", 2);
        TimedInfo(context.prompts, "Job Scheduling database successfully updated", "Success");
        context.progress.SetStatus("Transfer complete");
    } else {
        context.progress.SetStatus("ZazAdizi transfer");
        context.progress.SetStatus("Transfer failed", 2);
        // The posting may have failed for another reason, which it has told already.
        const bool missing = !JobSchFileFound(JobSchPath(db, warehouse));
        // The QString is needed because two plain literals cannot be added.
        context.progress.SetCaption(QString("  Job Scheduling database NOT updated") +
                                    (missing ? " (Database not found)" : ""));
        TimedInfo(context.prompts, missing ? "Database not found" : "Job Scheduling database NOT updated", "Failure");
    }
    context.progress.SetStatus({}, 2);
    return outcome;
}

}  // namespace korvel
