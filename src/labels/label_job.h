// A job as the labels window has it open: what it holds, what the user has chosen, and the run itself.
#pragma once

#include "core/requests/job_labels.h"
#include "labels/label_choices.h"
#include "labels/tally/label_order.h"
#include "labels/tally/scrap_tally.h"
#include "labels/tally/tally_data.h"
#include "labels/zpl/create_labels.h"
#include "platform/db/data_set.h"

namespace korvel {

/// Which of the choices apply to this job, given the others.
struct UsableChoices {
    bool labels = false;
    bool output = false;  ///< Labels are on, and so units, files and printer matter.
    LabelKinds kinds;
    bool napSawCsv = false;
    bool weldArrow = false;
    bool weldDetails = false;  ///< The outlet label and reversed dimensions.
    bool direction = false;
    bool coupons = false;
    bool combineWeldMain = false;
    bool noWeldSymbol = false;
    bool lblNotepad = false;
    bool lblPdfOrder = false;
};

/// "3.7" gives "3", and "25" the limit, "10".
QString ValidCouponCount(const QString& typed);

/// Whether the box that sends the schedule is offered, and why not where the scheduler cannot be reached.
struct SchedulerReach {
    bool offered = false;
    QString notice;
};

class LabelJob {
public:
    /// A new job takes the user's defaults, once.
    LabelJob(const TModDB& db, const OpenJobLabels& request);

    LabelChoices choices;
    bool allPiecesMode = true;  ///< False for a reprint of the selected lines.

    const OpenJobLabels& Request() const { return request_; }
    const Row& Header() const { return header_.Current(); }
    const Row& Other() const { return other_.Current(); }
    int OutletCount() const { return outletCount_; }
    bool BranchLeftToRight() const;
    /// How the labels are ordered, and how the tallies: a shop may force its tallies to optimise.
    QString OptimizedCaption() const;
    QString TalliesOptimizedCaption() const;
    /// The welds' labels, and so their cut list, go colour by colour.
    bool GroupsWeldsByColor() const;
    /// How the fabrication report orders the branch-line and the weld and main cut lists.
    QString LineCutListCaption() const;
    QString MainCutListCaption() const;
    /// False while the job's record of its last run says that there was none.
    bool OffersLastSettings() const;

    UsableChoices Usable() const;
    /// The kinds that are both chosen and usable.
    LabelKinds ChosenKinds() const;
    /// Whether the job has pieces for the section, so that its box can be checked.
    bool TallyUsable(TallyKind kind) const;
    /// The sections that are both chosen and usable, in the order of the report.
    std::vector<TallyChoice> ChosenTallies() const;
    bool TalliesWanted() const { return choices.tally && (!ChosenTallies().empty() || WeightsWanted()); }
    /// The reports weigh the job for the tally.
    bool WeightsOffered() const;
    /// The weight report follows the tally's sections, or is made alone.
    bool WeightsWanted() const;
    bool WeightsAlone() const { return WeightsWanted() && ChosenTallies().empty(); }
    /// The job can be scheduled from this branch, and has something to fabricate.
    bool ScheduleUsable() const;
    /// After the schedule tally, its figures go to the scheduler.
    bool ScheduleSendWanted() const;
    /// After the schedule tally, the job is counted and weighed and keeps its figures: for the scheduler, or for a
    /// single record file made later.
    bool ScheduleTransferDue() const;
    bool SchedulerOnServer() const;
    /// Tries the scheduler once, as the window opens; a Job.sch that asks for its jobs to be sent checks the box.
    SchedulerReach ReachScheduler();
    /// The item sections go by bin only where the shop keeps bins.
    bool BinLocOrdering() const;
    bool BinLocOrderingOffered() const;
    bool HasPlastic() const;
    /// The tallies' settings: optimised when the shop's report options force it.
    TallySettings TallySettingsOfRun() const;
    /// The report of the labels goes in the labels' own order.
    TallySettings LabelSettingsOfRun() const;
    /// The report of the labels as written, when the user wants it after the run.
    std::optional<LabelOrderScope> LabelOrderOfRun() const;
    /// "_Tally" or "_LabelReport", after the job's name in the job's folder.
    QString PdfPath(const QString& suffix) const;
    /// What the tally of this run leaves for the scheduler.
    void SaveTallyScrap(const std::vector<ScrapGroup>& groups);
    void ClearTallyLabour();
    /// The optimised pipe whose scrap a job schedule sent alone needs: counted quietly before it.
    std::vector<TallyChoice> ScrapPassTallies() const;
    /// The pipe tallies of the quiet scrap pass, ticked by the pass itself as the optimised order and the job's
    /// pieces allow, whatever the boxes of the window; and the settings that it runs them with.
    std::vector<TallyChoice> ScrapPassPipes() const;
    TallySettings ScrapPassSettings() const;

    /// Call after every change: some choices rule others out.
    void ResolveConflicts();
    /// Left to right for reversed dimensions, and otherwise as the branch welds.
    void ResetDirection();

    void RetrieveLastSettings();
    void ReadLabelDefaults();
    /// Into the user's settings and the job.
    void StoreChoices();
    /// The same, and false when the job could not be written; the user has been told.
    bool KeepChoices();
    void SaveLastSettings();

    /// False when the user would rather make the fabrication report first.
    bool ConfirmFabPages() const;
    /// The pipe codes of the pieces to be labelled that the catalogue does not know; their labels would carry the
    /// default stock length, so the user is asked first. False when the user would rather mend them.
    bool ConfirmUnknownPipeCodes() const;
    /// False when the run could not start; the user has been told.
    bool MakeLabels(const LabelFilePrinter& print, const std::function<void(const QString&)>& showStatus);

private:
    void ReadJobContentFlags();
    void ReadSchedulerSettings();
    void ResolveIdentifier();
    bool MarkLines();
    void TellJobNotWritten() const;
    LabelOptions RunOptions() const;
    bool Setting(const char* name) const;

    const TModDB& db_;
    const Context& context_;
    const OpenJobLabels request_;
    Connection& job_;
    DataSet header_;
    DataSet other_;
    LabelKinds has_;
    bool sendOffered_ = true;        ///< Cleared when the window found the scheduler out of reach.
    bool hasSecType1Lines_ = false;  ///< Branch lines proper, which carry the made-on fittings.
    int outletCount_ = 0;
    ScheduleCombining combining_;
    DepthReminders reminders_;
};

}  // namespace korvel
