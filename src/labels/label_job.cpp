/*
 * Stands between a job and its window of labels and tallies: it loads the choices, works out which
 * of them apply, stores them, and starts the label run. The constructor layers the job's columns,
 * the user's settings and, for a job whose choices were never stored, the defaults file, and then
 * notes what the job contains. What is usable or chosen is worked out afresh from the choices and
 * those notes on each call, so a changed switch takes effect at once. MakeLabels stores the
 * choices and marks the lines before it creates labels. ReachScheduler records whether the
 * scheduler can be reached, and the questions about sending the schedule depend on that.
 */
#include "labels/label_job.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/options/option_table.h"
#include "core/output_state.h"
#include "core/outside_databases.h"
#include "core/preferences.h"
#include "core/report_options.h"
#include "core/requests/weight_pages.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/line_queries.h"
#include "data/ordering/orderings.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/peers.h"
#include "data/transfer/scheduler_warehouse.h"
#include "labels/zpl/selections.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr int kMostCoupons = 10;
constexpr int kFirstVersionWithDefaults = 15600;

}  // namespace

// Typed text above the limit is cut down to it: "12" becomes "10".
QString ValidCouponCount(const QString& typed) {
    return QString::number(std::min(TextToIntParsed(typed), kMostCoupons));
}

LabelJob::LabelJob(const TModDB& db, const OpenJobLabels& request)
    : db_(db),
      context_(db.context),
      request_(request),
      job_(request.job),
      header_(job_, "SELECT * FROM JobHeader"),
      other_(job_, "SELECT * FROM JobOther"),
      reminders_(context_.report) {
    // The order counts. The identifier is resolved once the job's text is there, the settings then
    // overrule the job where both know a switch, and ResetDirection needs the `reverse` that came
    // from the job's header.
    ReadJobChoices(Header(), Other(), choices);
    ResolveIdentifier();
    ReadRegistrySettings(context_, choices);
    ReadSchedulerSettings();
    ResetDirection();
    // StoreChoices sets LabelScreenOpened, so the defaults file has a say just until a job's
    // choices are first stored; from then on the job's own win. The version is queried last, when
    // the two cheaper conditions already hold.
    if (context_.preferences.useLabelDefaults && !other_[JobOther::LabelScreenOpened] &&
        VersionTextToNumber(job_.Scalar("SELECT CreateVersion FROM System").ToText()) >= kFirstVersionWithDefaults) {
        try {
            ReadLabelDefaults();
        } catch (const FileError&) {
            // The job's own choices will do.
        }
    }
    ReadJobContentFlags();
    ResolveConflicts();
}

void LabelJob::ReadJobContentFlags() {
    const LineQueries lines(db_, job_);
    // A snapshot of the kinds of work in the job. Usable and TallyUsable build on it without
    // querying the lines again, so lines that change later do not show in them.
    has_ = {.branchline = lines.HasLinesOfSecTypes(),
            .vorlet = lines.HasVorletLines(),
            .nipple = lines.HasLinesOfSecType2OrNipple(),
            .nippleGxG = lines.HasGrvNipLooseLines(),
            .weld = lines.HasLinesOfSecType3(),
            .nonWeldMain = lines.HasFabLines(FabbedNipples::Include),
            .hanger = lines.HasUnattachedSecType6Or7Lines(),
            .assembly = lines.HasUnattachedHangerAssemblies()};
    // Kept apart from the kinds because it matters to the line fittings tally alone, which needs
    // it on top of has_.branchline.
    hasSecType1Lines_ = lines.HasLinesOfSecType();
    // Coupons are offered, and counted in a run, only when the job has outlets.
    outletCount_ = job_.Scalar("SELECT COUNT(*) FROM Outlets").ToInt();
}

// The scheduler's settings for the branch are the user's from now on; this run takes them as they stand.
void LabelJob::ReadSchedulerSettings() {
    LoadSchedulerSettings(db_);
    // Read after the load above, which brings the branch's values into the user's settings.
    // LabelSettingsOfRun hands out this copy, so a later change of the settings does not alter the
    // run.
    combining_ = {.linesNipples = Setting("SchedCombineLinesNipples"), .weldMains = Setting("SchedCombineWeldMains")};
}

// Fills in the branch's identifier where the choice is empty or is kBranchIdentifier. A text of
// the user's own stays, and so does the marker when the branch has no identifier. It has to run
// again whenever the identifier is reloaded, as after the defaults file. StoreChoices then writes
// the resolved text to the job, not the marker.
void LabelJob::ResolveIdentifier() {
    const QString own = db_.Branches().BranchLabelCompany(Header().Trimmed(JobHeader::Warehouse));
    if (!own.isEmpty() && (choices.identifier.isEmpty() || choices.identifier == LabelChoices::kBranchIdentifier))
        choices.identifier = own;
}

bool LabelJob::Setting(const char* name) const {
    return context_.settings.ReadBool(kSettingsSection, name);
}

bool LabelJob::BranchLeftToRight() const {
    const BranchLookups branches = db_.Branches();
    // The request names the branch by its place in the sort order, while the lookup wants the
    // warehouse, hence the step between.
    return branches.BranchWeldLeftRight(branches.WarehouseOfSortOrder(request_.branchIndex));
}

namespace {

// Making both versions outranks the other two flags. Otherwise each flag adds its part: lines
// without welds gives "Optimized Lines", and neither gives "Not Optimized".
QString OptimizedCaptionOf(bool both, bool lines, bool welds) {
    if (both)
        return "Optimized and Non-Optimized Lines & Welds/Mains";
    if (lines)
        return welds ? "Optimized Lines & Welds/Mains" : "Optimized Lines";
    return welds ? "Optimized Welds/Mains" : "Not Optimized";
}

}  // namespace

QString LabelJob::OptimizedCaption() const {
    const ReportOptions& report = context_.report;
    return OptimizedCaptionOf(choices.optimizedNonOptimized, report.labelOptimize, report.fabOptimizeWelds);
}

// Goes through the settings of the run, not the report options, because optimizeOverride can force
// the tallies to be optimised. With that option on and both optimise options off, the labels show
// "Not Optimized" while the tallies show "Optimized Lines & Welds/Mains", unless both versions are
// made.
QString LabelJob::TalliesOptimizedCaption() const {
    const TallySettings settings = TallySettingsOfRun();
    return OptimizedCaptionOf(choices.optimizedNonOptimized, settings.labelOptimize, settings.fabOptimizeWelds);
}

bool LabelJob::GroupsWeldsByColor() const {
    return db_.Ordering().OrderingChecked(OrderingTypeName(OrderingType::LabelWeld) + "OrderColor");
}

QString LabelJob::LineCutListCaption() const {
    const ReportOptions& r = context_.report;
    // A cut list follows either the labels' order or the reports', and each has its own optimise
    // flag. The ordering option picks which flag counts; MainCutListCaption does the same for
    // welds and mains.
    return (r.lineCutListLabelOrdering ? r.labelOptimize : r.reportOptimize) ? "Lines Optimized"
                                                                             : "Lines Not Optimized";
}

QString LabelJob::MainCutListCaption() const {
    const ReportOptions& r = context_.report;
    if (r.cutListLabelOrdering)
        return r.fabOptimizeWelds ? "Welds/Mains Optimized " : "Welds/Mains Not Optimized";
    return r.fabReportOptimizeWelds ? "Welds/Mains Optimized" : "Welds/Mains Not Optimized";
}

// True as well for a job that has no stored row. RetrieveLastSettings then finds nothing to read
// and leaves the switches as they are.
bool LabelJob::OffersLastSettings() const {
    const auto last = job_.QueryFirst("SELECT ProceedDone FROM LabelTally");
    return !last || (*last)[LabelTally::ProceedDone];
}

// Works from the outside in: the job must contain something to label, then labels must be switched
// on, and only then do the kinds and their details open up. The choices themselves are not
// changed, so a switch that is unusable now keeps its value for when it applies again.
UsableChoices LabelJob::Usable() const {
    UsableChoices usable;
    usable.labels = has_.Any();
    usable.output = usable.labels && choices.labels;
    if (usable.output)
        usable.kinds = has_;
    const bool weld = usable.kinds.weld && choices.weld;
    usable.napSawCsv = usable.kinds.branchline && choices.branchline;
    usable.weldArrow = weld;
    usable.weldDetails = weld && !context_.report.labelLBLNapQR;
    // A direction can be picked only while arrows are shown and dimensions are not reversed, since
    // ResolveConflicts ties reversed dimensions to left-to-right.
    usable.direction = weld && choices.weldArrow && !choices.reverse;
    usable.coupons = weld && outletCount_ > 0;
    // Combining needs both kinds in the job and both switched on; with one of them off there is
    // nothing to combine.
    usable.combineWeldMain = weld && usable.kinds.nonWeldMain && choices.nonWeldMain;
    usable.noWeldSymbol = usable.kinds.nonWeldMain && choices.nonWeldMain;
    usable.lblNotepad = usable.output && choices.lblOutput;
    usable.lblPdfOrder = usable.output && choices.lblPdf;
    return usable;
}

// What a run will label: the kinds that are in the job, with labels switched on, and whose own
// switch is on. With labels off, the usable kinds were never filled from the job, so the kind
// switches have no effect. The confirmations, the run and the label order all ask here and thus
// agree.
LabelKinds LabelJob::ChosenKinds() const {
    const LabelKinds usable = Usable().kinds;
    return {.branchline = usable.branchline && choices.branchline,
            .vorlet = usable.vorlet && choices.vorlet,
            .nipple = usable.nipple && choices.nipple,
            .nippleGxG = usable.nippleGxG && choices.nippleGxG,
            .weld = usable.weld && choices.weld,
            .nonWeldMain = usable.nonWeldMain && choices.nonWeldMain,
            .hanger = usable.hanger && choices.hanger,
            .assembly = usable.assembly && choices.assembly};
}

void LabelJob::ResolveConflicts() {
    // The QR code carries the outlets, as they were entered.
    if (context_.report.labelLBLNapQR)
        choices.weldOutletDetail = choices.reverse = false;
    // Reversed dimensions force left-to-right, but nothing here turns it off again. The step comes
    // after the QR rule, which may have cleared `reverse`; the other way round, a reversal that no
    // longer applies would still set the direction.
    choices.leftToRight |= choices.reverse;
}

// Unlike ResolveConflicts, this drops the present direction and takes the branch's, unless
// dimensions are reversed. The conflicts are settled first, so that a `reverse` cleared for the QR
// code no longer counts.
void LabelJob::ResetDirection() {
    ResolveConflicts();
    choices.leftToRight = choices.reverse || BranchLeftToRight();
}

void LabelJob::RetrieveLastSettings() {
    if (const auto last = job_.QueryFirst("SELECT * FROM LabelTally"))
        ReadLastSettings(*last, choices);
    ResolveConflicts();
    // The retrieved choices are stored at once. A DatabaseError goes on to the caller here, as it
    // does not with KeepChoices.
    StoreChoices();
}

void LabelJob::ReadLabelDefaults() {
    if (!FileExists(LabelDefaultsPath(context_)))
        return;
    // The choices are assigned only after the file has been read, so a FileError leaves the former
    // ones whole for the constructor to go on with.
    choices = LoadLabelDefaults(context_);
    // The defaults replace all choices, including the printer switches that ReadRegistrySettings
    // had turned off for developers, so these are turned off again.
    if (context_.flags.developerMode)
        choices.printerOutput = choices.tallyPrint = false;
    ResolveIdentifier();
    ResolveConflicts();
}

void LabelJob::StoreChoices() {
    // The user's settings are written before the transaction and are not part of it: when the job
    // refuses the write, they already hold the new choices.
    WriteRegistrySettings(context_, choices);
    // The two rows hold one set of choices, so they are written together or not at all.
    Transaction transaction(job_);
    // Another user of the job may have left a labels window of their own since this one read the job: the choices
    // shown here are the ones being left now, and the job's other columns stay as they are in the file.
    header_.Requery();
    other_.Requery();
    WriteJobChoices(choices, header_.Edit(), other_.Edit());
    other_.Set(JobOther::LabelScreenOpened, true);
    header_.Post();
    other_.Post();
    transaction.Commit();
}

bool LabelJob::KeepChoices() {
    try {
        StoreChoices();
        return true;
    } catch (const DatabaseError&) {
        TellJobNotWritten();
        return false;
    }
}

void LabelJob::SaveLastSettings() {
    try {
        Transaction transaction(job_);
        // The old row is deleted and a new one put in, so the table holds just the latest run. The
        // transaction keeps the former row if the insert fails.
        Row last = job_.NewRow("LabelTally");
        WriteLastSettings(choices, last);
        job_.Execute("DELETE FROM LabelTally");
        job_.Insert("LabelTally", last);
        transaction.Commit();
    } catch (const DatabaseError&) {
        // The labels can be made without this record.
    }
    // Outside the try on purpose of the flow: a missing record of the run is tolerated above, but
    // a failure to store the choices reaches MakeLabels, which stops.
    StoreChoices();
}

bool LabelJob::ConfirmFabPages() const {
    // The question comes up only when labels are on, the user tracks pages and the fab report has
    // not been tracked yet. Otherwise the answer is yes without a message.
    if (!choices.labels || !Setting("TrackPages") || job_.Scalar("SELECT Tracked FROM FabReport").ToBool())
        return true;
    return MessageBoxTop(context_.prompts,
                         "Your preferences are to track Fab pages for the labels,\r\nhowever, the fab report has not "
                         "yet been generated with those page numbers.\r\nContinue with output?",
                         "FAB REPORT TRACKING", Buttons::YesNo, BoxIcon::Question) == Answer::Yes;
}

// Asks about pipe codes that have no description in the catalogue, for the chosen kinds that are
// listed here with their section types. The rest, such as hangers and assemblies, are not looked
// at. Without an unknown code the answer is yes and no message appears.
bool LabelJob::ConfirmUnknownPipeCodes() const {
    const LabelKinds kinds = ChosenKinds();
    QStringList sections;
    // The texts go straight into the IN list of the query: branch lines and welds together give
    // "1,13,3".
    const std::pair<bool, const char*> cut[] = {
        {kinds.branchline, "1,13"}, {kinds.nipple, "2"}, {kinds.weld, "3"}, {kinds.nonWeldMain, "4"}};
    for (const auto& [chosen, secTypes] : cut)
        if (chosen)
            sections << secTypes;
    // With no section the query would end in an empty IN (), which SQL does not accept.
    if (!choices.labels || sections.isEmpty())
        return true;
    QStringList unknown;
    for (const Row& line : job_.Query("SELECT DISTINCT PipeCode FROM Line WHERE SecType IN (" + sections.join(',') +
                                      ") ORDER BY PipeCode")) {
        const QString code = line.Trimmed(Line::PipeCode);
        // Lines without a pipe code are passed over; they are not reported as unknown.
        if (!code.isEmpty() && db_.Pipes().GetPipeDesc(code).isEmpty())
            unknown << code;
    }
    return unknown.isEmpty() ||
           MessageBoxTop(context_.prompts,
                         "These pipe codes are not in the material catalogue:\r\n" + unknown.join(", ") +
                             "\r\nTheir labels would carry the default stock length.\r\nContinue with output?",
                         "UNKNOWN PIPE CODE", Buttons::YesNo, BoxIcon::Question) == Answer::Yes;
}

bool LabelJob::MarkLines() {
    try {
        // Both conditions are needed: in SQL a comparison with NULL is not true, so OldID<>ID
        // alone would miss lines that were never marked. A line with ID 7 and OldID 7 is left
        // alone, which spares a write.
        job_.Execute("UPDATE Line SET OldID=ID WHERE OldID IS NULL OR OldID<>ID");
        return true;
    } catch (const DatabaseError&) {
        TellJobNotWritten();
        return false;
    }
}

void LabelJob::TellJobNotWritten() const {
    ShowInfo(context_.prompts,
             "There was a problem trying to set some internal values.\r\nPlease close this job and re-Select it to "
             "continue with these reports.\r\nIf that stil fails, please reboot your computer",
             "Computer problem");
}

// Turns the choices into the options of one run. The saw file and the coupons are checked against
// Usable, because the choices keep their values while unusable: coupons of "10" in a job without
// outlets still give a count of 0. Lengths and sizes are turned round, from imperial to metric.
LabelOptions LabelJob::RunOptions() const {
    const UsableChoices usable = Usable();
    return {.workFolder = request_.workFolder,
            .jobFolder = request_.jobFolder,
            .jobFileName = request_.jobFileName,
            .branch = request_.branchIndex,
            .kinds = ChosenKinds(),
            .allPiecesMode = allPiecesMode,
            .createFile = choices.lblOutput,
            .showFile = choices.lblNotepad,
            .printerOutput = choices.printerOutput,
            .simpleFile = choices.lblSimple,
            .napSawCsv = choices.napSawCsv && usable.napSawCsv,
            .combineWeldMain = choices.combineWeldMain,
            .weldArrow = choices.weldArrow,
            .leftToRight = choices.leftToRight,
            .reverseWeldDims = choices.reverse,
            .outletDetail = choices.weldOutletDetail,
            .noWeldSymbol = choices.noWeldSymbol,
            .couponCount = usable.coupons ? ValidCouponCount(choices.coupons).toInt() : 0,
            .metricLengths = !choices.imperialLength,
            .metricSizes = !choices.imperialSize,
            .showQuarter = context_.report.showQuarter,
            .trackPages = Setting("TrackPages")};
}

bool LabelJob::MakeLabels(const LabelFilePrinter& print, const std::function<void(const QString&)>& showStatus) {
    context_.output.RearmTruncationWarning();
    // A job that takes no writes, as on a full disk, would take no marks either: the run stops before any file.
    try {
        // Only a failure of StoreChoices gets here; SaveLastSettings swallows one in the record of
        // the last run.
        SaveLastSettings();
    } catch (const DatabaseError&) {
        TellJobNotWritten();
        return false;
    }
    if (!MarkLines())
        return false;
    // No kind chosen is a success, not a failure; by now the choices are stored and the lines are
    // marked.
    if (!ChosenKinds().Any())
        return true;

    // Labels come in the order that the user chose, the options in force, even where the tallies are forced to
    // optimise.
    LabelOptions options = RunOptions();
    options.showStatus = showStatus;
    // A roll that could not be written has been told of, and the run goes no further.
    return CreateLabels(db_, job_, options, reminders_, print).has_value();
}

}  // namespace korvel

namespace korvel {

bool LabelJob::TallyUsable(TallyKind kind) const {
    if (!choices.tally)
        return false;
    // Asks what the job contains, not which labels are chosen, so a tally can be usable with all
    // labels switched off. A kind that is not listed falls through to false.
    switch (kind) {
        case TallyKind::LinePipe: return has_.branchline;
        case TallyKind::LineFittings: return has_.branchline && hasSecType1Lines_;
        case TallyKind::Vorlet: return has_.vorlet;
        case TallyKind::Nipples:
        case TallyKind::NippleFittings:
        case TallyKind::NippleBagging: return has_.nipple;
        case TallyKind::NipplesGxG:
        case TallyKind::NippleGxGBagging: return has_.nippleGxG;
        case TallyKind::Hangers:
        case TallyKind::HangerRod:
        case TallyKind::HangerMatl:
        case TallyKind::HangerMaster: return has_.hanger;
        case TallyKind::Plastic: return HasPlastic();
        case TallyKind::Assembly: return has_.assembly;
        case TallyKind::Schedule: return ScheduleUsable();
        case TallyKind::WeldPipe:
        case TallyKind::WeldOutlets:
        case TallyKind::WeldFittings: return has_.weld;
        case TallyKind::MainPipe:
        case TallyKind::MainFittings: return has_.nonWeldMain;
        case TallyKind::WeldMainPipe:
            // The combined tally stands in for two others, so both kinds must be in the job and
            // both tallies wanted. Whether the user wants them combined is left to the callers,
            // which add tallyCombineWeldMain.
            return has_.weld && has_.nonWeldMain && choices.tallyWeldPipe.wanted && choices.tallyMainPipe.wanted;
    }
    return false;
}

// Gives the tallies in the order of the table below, the schedule last; ScrapPassTallies relies on
// that place. Each entry must be both wanted and usable to get in.
std::vector<TallyChoice> LabelJob::ChosenTallies() const {
    const LabelChoices& c = choices;
    // When combined, the one tally replaces the weld and the main pipe tally, which are then held
    // back so that no pipe is tallied twice. It takes its page break from the weld pipe tally.
    // When not combined, the two stand as the user chose them.
    const bool combined = TallyUsable(TallyKind::WeldMainPipe) && c.tallyCombineWeldMain;
    const std::pair<TallyKind, LabelChoices::TallyReport> wanted[] = {
        {TallyKind::LinePipe, {c.tallyBranchlinePipe, false}},
        {TallyKind::LineFittings, c.tallyBranchlineFitting},
        {TallyKind::Vorlet, c.tallyVorlet},
        {TallyKind::Nipples, c.tallyNipple},
        {TallyKind::NippleFittings, c.tallyNippleFitting},
        {TallyKind::NippleBagging, c.tallyNippleBagging},
        {TallyKind::NipplesGxG, c.tallyNippleGxG},
        {TallyKind::NippleGxGBagging, c.tallyNippleGxGBagging},
        {TallyKind::WeldMainPipe, {combined, c.tallyWeldPipe.newPage}},
        {TallyKind::WeldPipe, {c.tallyWeldPipe.wanted && !combined, c.tallyWeldPipe.newPage}},
        {TallyKind::WeldOutlets, c.tallyWeldOutlets},
        {TallyKind::WeldFittings, c.tallyWeldFittings},
        {TallyKind::MainPipe, {c.tallyMainPipe.wanted && !combined, c.tallyMainPipe.newPage}},
        {TallyKind::MainFittings, c.tallyMainFittings},
        {TallyKind::Hangers, c.tallyHanger},
        // The hanger tally goes on with the rod, the material and, always on a page of its own, the parts.
        {TallyKind::HangerRod, {c.tallyHanger.wanted, false}},
        {TallyKind::HangerMatl, {c.tallyHanger.wanted, true}},
        {TallyKind::HangerMaster, {c.tallyHanger.wanted, true}},
        {TallyKind::Assembly, c.tallyAssembly},
        {TallyKind::Plastic, c.tallyPlastic},
        {TallyKind::Schedule, c.tallySchedule},
    };
    std::vector<TallyChoice> chosen;
    for (const auto& [kind, report] : wanted) {
        if (report.wanted && TallyUsable(kind))
            chosen.push_back({kind, report.newPage});
    }
    return chosen;
}

bool LabelJob::WeightsOffered() const {
    return context_.windows.Offers<WeighJobPages>();
}

bool LabelJob::WeightsWanted() const {
    return choices.tally && choices.weight.wanted && WeightsOffered();
}

// The scheduler plans by the branch's own columns, and only jobs with something to fabricate.
bool LabelJob::ScheduleUsable() const {
    // A branch without a mapping is turned away before its warehouse is looked up.
    if (db_.Branches().BranchIndexUnmapped(request_.branchIndex))
        return false;
    const QString warehouse = db_.Branches().WarehouseOfSortOrder(request_.branchIndex);
    // Vorlets and assemblies do not count here: a job with nothing else gets no schedule.
    if (!(has_.branchline || has_.nipple || has_.nippleGxG || has_.weld || has_.nonWeldMain || has_.hanger))
        return false;
    // A server is taken as present without connecting to it; a Job.sch file has to be found on
    // disk.
    return context_.outside.schedulerLocation.useSql || JobSchFileFound(JobSchPath(db_, warehouse));
}

// Plastic protectors go on pipe that is cut here, for a job whose pipe ships or is coated with them.
bool LabelJob::HasPlastic() const {
    return (has_.branchline || has_.weld || has_.nonWeldMain) &&
           (Header()[JobHeader::PlasticForCoating] || Header()[JobHeader::PlasticForShipping]);
}

bool LabelJob::BinLocOrderingOffered() const {
    return context_.report.includeBinLocations;
}

// The stored switch may still be on after the shop stops including bin locations, so both are
// asked.
bool LabelJob::BinLocOrdering() const {
    return choices.binLocOrdering && BinLocOrderingOffered();
}

bool LabelJob::SchedulerOnServer() const {
    return context_.outside.schedulerLocation.useSql;
}

// Finds out by connecting, read-only, whether the scheduler can take the job. A failure becomes a
// notice for the user instead of an exception. Without a server and without the role, nothing is
// offered and no notice is given.
SchedulerReach LabelJob::ReachScheduler() {
    SchedulerReach reach;
    const QString warehouse = db_.Branches().WarehouseOfSortOrder(request_.branchIndex);
    const QString folder = CheckJobSchFile(db_, warehouse, false);
    if (SchedulerOnServer()) {
        try {
            ConnectPeer(context_, kScheduler, OpenMode::ReadOnly);
            reach.offered = true;
        } catch (const std::exception&) {
            reach.notice = "SQL Server not accessible";
        }
    } else if (context_.roles.HasRole()) {
        if (JobSchFileFound(JobSchPath(db_, warehouse))) {
            try {
                const Rows system =
                    ConnectPeer(context_, kScheduler, OpenMode::ReadOnly)->Query("SELECT * FROM System");
                // The scheduler's table may not have this column, so it is looked for before it is
                // read. It can switch sending on, but a false there leaves the user's choice
                // alone.
                if (!system.empty() && system.front().Has("SendToZazAdizi") &&
                    system.front().Get("SendToZazAdizi").ToBool())
                    choices.sendToZazAdizi = true;
                reach.offered = true;
            } catch (const std::exception&) {
                reach.notice = "Job.sch folder not accessible";
            }
        } else if (!folder.isEmpty()) {
            reach.notice = "Job.sch folder not accessible";
        }
    }
    // Kept for ScheduleSendWanted and ScheduleTransferDue, which must give the answer of this
    // attempt without connecting again.
    sendOffered_ = reach.offered;
    return reach;
}

bool LabelJob::ScheduleSendWanted() const {
    return context_.roles.HasRole() && sendOffered_ && choices.sendToZazAdizi && TallyUsable(TallyKind::Schedule) &&
           choices.tallySchedule.wanted;
}

bool LabelJob::ScheduleTransferDue() const {
    // Wider than ScheduleSendWanted, because createJS1 is enough by itself. With the scheduler out
    // of reach and createJS1 on, a transfer is due although no sending is wanted.
    return context_.roles.HasRole() && ((sendOffered_ && choices.sendToZazAdizi) || choices.createJS1) &&
           TallyUsable(TallyKind::Schedule) && choices.tallySchedule.wanted;
}

TallySettings LabelJob::LabelSettingsOfRun() const {
    // The weld and main pipe count as combined under the same condition as in ChosenTallies, so
    // the settings and the list of tallies agree.
    TallySettings settings =
        TallySettings::Of(db_, BinLocOrdering(), TallyUsable(TallyKind::WeldMainPipe) && choices.tallyCombineWeldMain,
                          request_.branchIndex);
    settings.combining = combining_;
    return settings;
}

TallySettings LabelJob::TallySettingsOfRun() const {
    TallySettings settings = LabelSettingsOfRun();
    // A shop that always charges the cut order has its tallies optimised, whatever the labels' own order.
    if (context_.report.optimizeOverride) {
        // The options are copied and the copy is changed, so the labels, which read the shared
        // ones, keep their own order. The rack dividers are worked out again from the copy, since
        // their first value came from options that were not forced.
        ReportOptions forced = context_.report;
        forced.labelOptimize = forced.fabOptimizeWelds = true;
        settings.labelOptimize = settings.fabOptimizeWelds = true;
        settings.rackDividers = WantsRackDividers(forced);
    }
    return settings;
}

QString LabelJob::PdfPath(const QString& suffix) const {
    QString name = request_.jobFileName;
    // Takes off a dot and an extension of three letters: "J100.mdb" with the suffix "Tally" gives
    // "J100Tally.pdf".
    name.chop(4);
    return IncludeTrailingBackslash(request_.jobFolder) + name + suffix + ".pdf";
}

// Gives no value unless labels are usable and switched on, their PDF is chosen and at least one
// kind remains to be listed.
std::optional<LabelOrderScope> LabelJob::LabelOrderOfRun() const {
    const LabelKinds kinds = ChosenKinds();
    if (!Usable().output || !choices.lblPdf || !kinds.Any())
        return std::nullopt;
    return LabelOrderScope{.kinds = kinds,
                           .allPiecesMode = allPiecesMode,
                           .combineWeldMain = choices.combineWeldMain,
                           .sameAsLabels = choices.lblPdfOrder,
                           .branch = request_.branchIndex};
}

std::vector<TallyChoice> LabelJob::ScrapPassTallies() const {
    const std::vector<TallyChoice> chosen = ChosenTallies();
    // The schedule is the last entry of ChosenTallies, so finding it in front means that it is the
    // only tally chosen. With another tally before it, or with no transfer due, there is no extra
    // pass.
    if (chosen.empty() || chosen.front().kind != TallyKind::Schedule || !ScheduleTransferDue())
        return {};
    return ScrapPassPipes();
}

// Lists the pipe to be optimised for its scrap. It goes by what the job contains, not by the
// tallies that are wanted, so pipe is listed even if the user chose no pipe tally. Without scrap
// in the settings the list is empty.
std::vector<TallyChoice> LabelJob::ScrapPassPipes() const {
    const TallySettings settings = ScrapPassSettings();
    if (!settings.withScrap)
        return {};
    std::vector<TallyChoice> pipes;
    if (settings.labelOptimize && has_.branchline)
        pipes.push_back({TallyKind::LinePipe, false});
    // ScrapPassSettings sets this only when welds are optimised and the job has both kinds, so
    // neither needs checking again here.
    if (settings.combineWeldMain)
        pipes.push_back({TallyKind::WeldMainPipe, false});
    else if (settings.fabOptimizeWelds) {
        if (has_.weld)
            pipes.push_back({TallyKind::WeldPipe, false});
        if (has_.nonWeldMain)
            pipes.push_back({TallyKind::MainPipe, false});
    }
    return pipes;
}

TallySettings LabelJob::ScrapPassSettings() const {
    TallySettings settings = TallySettingsOfRun();
    // The weld and main pipe are tallied together as the shop's option says, when the job has both.
    settings.combineWeldMain =
        settings.fabOptimizeWelds && context_.report.combineTallyWeldsMains && has_.weld && has_.nonWeldMain;
    return settings;
}

void LabelJob::ClearTallyLabour() {
    // The clearing and the mark belong together: a job whose labour was cleared without the mark
    // would not show that it is still to be counted.
    Transaction transaction(job_);
    ClearLaborTally(job_);
    // Until the schedule has counted its labour, the job says that it still needs it.
    const std::vector<TallyChoice> chosen = ChosenTallies();
    if (std::ranges::any_of(chosen, [](const TallyChoice& c) { return c.kind == TallyKind::Schedule; }))
        job_.Execute("UPDATE System SET LaborTallyNeeded=True");
    transaction.Commit();
}

void LabelJob::SaveTallyScrap(const std::vector<ScrapGroup>& groups) {
    SaveScrap(db_, job_, groups);
}

}  // namespace korvel
