/*
 * Prints the chosen tally sections of a job as one paged report. The constructor turns the setup
 * into a list of passes and gathers the first one's rows. Print writes them, then opens each later
 * pass in turn and decides whether it starts a page or goes on under a heading of its own. Header
 * and Footer run while pages turn and read the members that the row code sets, such as the open
 * section and the sign-off flag, so these must be right before a call that can end a page. Label
 * order reports and weight pages put their own headings in place of the section's.
 */
#include "labels/ui/tally_report.h"

#include <map>

#include "core/context.h"
#include "core/job_numbers.h"
#include "core/output_state.h"
#include "core/outside_databases.h"
#include "core/program_info.h"
#include "core/time_logs.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/worktable/material_passes.h"
#include "labels/tally/job_schedule.h"
#include "labels/ui/tally_pages.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/system/clock.h"
#include "platform/system/progress.h"

namespace korvel {

using namespace tally_pages;

// Where JobHeader or JobOther has no row, a new row of that table stands in, so later field reads
// need no check. settings_ starts from the setup, but Open changes its optimize flags from pass to
// pass.
TallyReport::Pages::Pages(const TModDB& db, Connection& job, TallySetup setup, std::vector<ScrapGroup>& scrap)
    : db_(db),
      context_(db.context),
      report_(db.context.report),
      job_(job),
      setup_(std::move(setup)),
      settings_(setup_.settings),
      data_(db, job, settings_),
      scrap_(scrap),
      header_(job.QueryFirst("SELECT * FROM JobHeader").value_or(job.NewRow("JobHeader"))),
      other_(job.QueryFirst("SELECT * FROM JobOther").value_or(job.NewRow("JobOther"))) {
    projectName_ = header_.Trimmed(JobHeader::Project_Name);
    jobNumber_ = JobNumberWithHybrid(header_, other_);
    timeFooter_ = db.Branches().BranchTallyFooter(header_.Trimmed(JobHeader::Warehouse));
    titleShift_ = context_.output.outputSpanish ? 1.5 : 0;
    pipeCodeField_ = Line::PipeCode;
    // A label order takes the place of the tallies: no passes are made and no rows gathered.
    // section_ still becomes 0, because Header draws nothing while it is below zero.
    if (setup_.labelOrder) {
        labelSections_ = LabelOrderSections(db, job, *setup_.labelOrder);
        section_ = 0;
        return;
    }
    // Trace measures from lastTrace_, so it needs a starting time before the first call.
    lastTrace_ = context_.clock.Now();
    Trace("PrintTallys start ");
    sections_ = Passes();
    if (sections_.empty())
        return;
    Open(0);
    // A hanger tally that comes first starts with the first of its sections that has rows, so that no page holds
    // only a heading.
    static const std::map<TallyKind, QString> kFirstHangerTexts = {
        {TallyKind::HangerRod, "Processing Hanger Tally report"},
        {TallyKind::HangerMatl, "Processing Hanger Material Tally report"},
        {TallyKind::HangerMaster, "Processing Hanger MasterTally report"}};
    // Stops at a section with rows, at the last section, or before a kind that has no text in the
    // map. With rod and material tallies chosen and no rod rows, section_ goes from 0 to 1 here,
    // and the loop in Print then starts at 2.
    while (rows_.empty() && IsHangerSection(kind_) && section_ + 1 < static_cast<int>(sections_.size())) {
        const auto text = kFirstHangerTexts.find(sections_[static_cast<std::size_t>(section_ + 1)].kind);
        if (text == kFirstHangerTexts.end())
            break;
        Open(section_ + 1, text->second);
    }
}

void TallyReport::Pages::Print(Report& report) {
    if (setup_.labelOrder)
        return PrintLabelOrder(report);
    if (section_ < 0)
        return;
    if (kind_ == TallyKind::Schedule)
        PrintSchedule(report);
    else
        PrintRows(report);
    // noRoom asks for six lines and 0.05 inch more above the bottom margin, which is 1.05 inches
    // at six lines per inch. It is taken before Open, while the page still stands as the finished
    // section left it.
    for (int next = section_ + 1; next < static_cast<int>(sections_.size()); ++next) {
        // A page that the last line of a section began holds only that section's heading: the next one heads it.
        const bool noRoom = report.y + 6 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom ||
                            report.OnlyHeaded();
        const Pass& pass = sections_[static_cast<std::size_t>(next)];
        // Reads and clears the flag in one step, so a new page asked for by an empty section
        // serves one following section only, unless that one is empty too and sets it again.
        const bool pending = std::exchange(pendingNewPage_, false);
        // Must come before Open, which replaces kind_ with the next section's kind.
        Trace("Completed " + SectionWord(kind_) + " section  ");
        Open(next);
        // Only the hanger sections hand a new page on; the assembly and plastic tallies go by their own boxes.
        const bool carried = pending && IsHangerSection(kind_);
        // Handled before the check for empty rows, because the schedule prints from its own count
        // of the job and not from rows_.
        if (kind_ == TallyKind::Schedule) {
            if (noRoom || pass.newPage) {
                report.NewPage();
            } else {
                report.NewLine();
                Heading(report);
            }
            PrintSchedule(report);
            continue;
        }
        if (rows_.empty()) {
            // A hanger section that has nothing hands its new page on to the next one.
            pendingNewPage_ = IsHangerSection(kind_) && (pass.newPage || carried);
            continue;
        }
        const bool ownPage = kind_ == TallyKind::HangerMatl || kind_ == TallyKind::HangerMaster;
        // Either branch leaves a heading above the rows: NewPage through Header, the other by
        // calling Heading itself. An assembly tally that needs no new page gets neither the blank
        // line nor the heading here.
        if (noRoom || pass.newPage || pass.optimizedPass || carried || ownPage) {
            report.NewPage();
        } else if (kind_ != TallyKind::Assembly) {
            report.NewLine();
            Heading(report);
        }
        if (kind_ == TallyKind::HangerRod) {
            report.ClearTabs();
            report.NewLine();
            report.Print(QString(24, ' ') + Word("Rod Lengths") + "  (" + Word("Qty is number of pieces") + ")");
            report.NewLine(2);
            // The caption was printed with the tabs cleared, so the row tabs have to come back
            // before the first row.
            RestoreRowSet(report);
        }
        PrintRows(report);
    }
    Trace("Completed " + SectionWord(kind_) + " section  ");
    // The weights follow everything else, the schedule's job total included.
    if (setup_.weights)
        PrintWeights(report);
    context_.progress.SetStatus("  Preparing report");
}

// Gathering is finished with data_.Done() before the job is weighed. On failure weightPages_ stays
// false, the reason joins missing_, and the pages keep their tally heads and feet.
void TallyReport::Pages::PrintWeights(Report& report) {
    context_.progress.SetStatus("  Processing Weights");
    data_.Done();
    weights_ = setup_.weights();
    if (!weights_.failure.isEmpty()) {
        missing_ << "Weights: " + weights_.failure;
        return;
    }
    weightPages_ = true;
    // weightPages_ is already true when NewPage ends the current page, so the page number tells
    // the feet apart. Ending page 4 sets weightsFirstPage_ to 5: page 4 still gets the tally foot
    // and page 5 the weights' foot. When the weights go on along the same page, that page gets
    // their foot.
    if (setup_.weightsNewPage || report.OnlyHeaded()) {
        weightsFirstPage_ = report.PageNumber() + 1;
        report.NewPage();
    } else {
        weightsFirstPage_ = report.PageNumber();
        report.NewLine();
        weights_.title(report);
    }
    weights_.print(report);
    context_.progress.SetStatus({}, 3);
}

void TallyReport::Pages::Header(Report& report) {
    if (weightPages_) {
        context_.progress.SetStatus("Processing Weight Tally report");
        return weights_.header(report);
    }
    if (section_ < 0)
        return;
    JobBlock(report);
    if (setup_.labelOrder)
        LabelOrderHeading(report);
    else
        Heading(report);
}

// The figure logged is the time since the previous Trace call, not since the start. The clock is
// read before the log is written, so the writing counts towards the next stretch.
void TallyReport::Pages::Trace(const QString& text) {
    const QDateTime now = context_.clock.Now();
    WriteTimeLog(context_, LogTime(context_) + "  " + text + QString::number(lastTrace_.msecsTo(now)) + " msec");
    lastTrace_ = now;
}

void TallyReport::Pages::Footer(Report& report) {
    if (weightPages_ && report.PageNumber() >= weightsFirstPage_)
        return weights_.footer(report);
    if (timeFooter_) {
        // Stands below the printing area, in the half inch that Margins adds for it. On an 11 inch
        // page with a bottom margin of 1.5, y becomes 9.75.
        report.y = report.PageHeight() - report.margins.bottom + 0.25;
        report.PrintAt(report.margins.left,
                       "START TIME ___________________________   STOP TIME ___________________________");
    }
    report.SetTabs({{5.5}});
    const QString signOff = pageInspected_ ? "   * ________ " + Word("Inspected") : QString();
    // The sign-off belongs to one page, so the flag is cleared as soon as it is read. PrintRows
    // sets it again for a later page that needs it.
    pageInspected_ = false;
    report.SetFont(kFontName, 6);
    report.PrintFooter(Word("Page") + " " + QString::number(report.PageNumber()));
    report.SetFont(kFontName, kFontSize);
    report.Print(signOff);
    report.SetFont(kFontName, 6);
    report.PrintAt(7.4, context_.program.appTitle + " " + context_.program.FullVersion());
    report.SetFont(kFontName, kFontSize);
    QString company = header_.Trimmed(JobHeader::CompanyName);
    if (setup_.footCompanyLength > 0)
        company = company.left(setup_.footCompanyLength);
    // Centres between the margins and not on the sheet: a width of 8.5 with margins of 0.75 left
    // and 0.5 right gives 4.375.
    report.PrintAt((report.margins.left + report.PageWidth() - report.margins.right) / 2, company, Justify::Center);
}

// The first pass never asks for a new page, as the report's first page is already there for it.
// When both forms are wanted, a line pipe choice gives two passes: the plain one, then the
// optimized one, which starts a page.
std::vector<TallyReport::Pages::Pass> TallyReport::Pages::Passes() const {
    std::vector<Pass> passes;
    for (const TallyChoice& choice : setup_.kinds) {
        passes.push_back({choice.kind, choice.newPage && !passes.empty()});
        const bool optimizable = choice.kind == TallyKind::LinePipe || IsWeldOrMain(choice.kind);
        if (setup_.bothOptimizedAndNot && optimizable)
            passes.push_back({choice.kind, true, true});
    }
    return passes;
}

// Makes one pass the current section. The optimize flag has to be set and handed to data_ before
// Gather, or the rows would follow the previous pass's setting. Outside the two-form mode the
// setup's own flags stand. A section that fails to gather ends up with no rows and is then treated
// like an empty one.
void TallyReport::Pages::Open(int index, const QString& status) {
    const Pass& pass = sections_[static_cast<std::size_t>(index)];
    section_ = index;
    kind_ = pass.kind;
    if (setup_.bothOptimizedAndNot) {
        if (kind_ == TallyKind::LinePipe)
            settings_.labelOptimize = pass.optimizedPass;
        else if (IsWeldOrMain(kind_))
            settings_.fabOptimizeWelds = pass.optimizedPass;
    }
    context_.progress.SetStatus(status.isEmpty() ? ProcessingText(kind_) : status);
    data_.Use(settings_);
    rowsByOldId_.reset();
    try {
        rows_ = data_.Gather(kind_);
    } catch (const DatabaseError& error) {
        // The other sections still print; the user is told which one is missing.
        rows_.clear();
        // Cuts the 11 characters of "Processing " off the status text, so the message starts with
        // the section's name.
        missing_ << ProcessingText(kind_).mid(QString("Processing ").size()) + ": " + MessageOf(error);
    }
    ResetRowState();
    if (!rows_.empty())
        PrimeBuffers(rows_.front());
}

// Every section starts with no group open. The keys get placeholder texts instead of the last
// section's values, so its final group cannot run on into the new one.
void TallyReport::Pages::ResetRowState() {
    groupKey_ = "FIRST";
    groupColor_ = "xx";
    prevListNoFinish_ = "xx";
    groupSize_ = "-1";
    groupPieces_ = 0;
    groupLengths_ = 1;
    groupFullLengths_ = 0;
    groupInches_ = 0;
    stickInches_ = 0;
    rackSticks_ = 0;
    rackStickGroup_ = {-1, -1};
    itemLineCount_ = 0;
    prevListNo_ = "xx";
    prevAbbr_.clear();
    prevPartName_.clear();
    prevSizeText_.clear();
}

// Takes values from the first row before any row is printed. It reads that row directly, so Open
// calls it only when there is one.
void TallyReport::Pages::PrimeBuffers(const Row& first) {
    if (IsNippleSection(kind_))
        groupGrooved_ = first[Line::IsGrvNip];
    if (IsWeldOrMain(kind_)) {
        tallyPieces_ = first[Line::TallyPcs];
        currentLabelOptId_ = first[Line::LabelOptID];
    }
}

// Follows settings_, which Open switches, so in the two-form mode the same kind answers false in
// its first pass and true in its second. Kinds other than line pipe go by the weld flag.
bool TallyReport::Pages::Optimized() const {
    return kind_ == TallyKind::LinePipe ? settings_.labelOptimize : settings_.fabOptimizeWelds;
}

bool TallyReport::Pages::ColorGrouping() const {
    if (kind_ == TallyKind::LinePipe || kind_ == TallyKind::LineFittings || kind_ == TallyKind::Vorlet)
        return settings_.colorGroupLines;
    if (IsNippleSection(kind_) || kind_ == TallyKind::NippleFittings)
        return settings_.colorGroupNipples;
    return settings_.colorGroupWelds;
}

void TallyReport::Pages::PrintRows(Report& report) {
    // The first row is taken whatever its AddFitToID; the skip applies from the second row on.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (i > 0 && SkipsAddedFittings(kind_) && rows_[i][Line::AddFitToID] != 0)
            continue;
        reading_ = &rows_[i];
        RowPrologue(report);
        PrintRow(report, rows_[i]);
    }
    // reading_ points into rows_, which the next Open replaces, so it is cleared once the loop is
    // done.
    reading_ = nullptr;
    // The page that the section's last line ends is signed off, also when that line ends the page itself.
    const bool signedOff = kind_ == TallyKind::LinePipe || kind_ == TallyKind::LineFittings;
    const int page = report.PageNumber();
    pageInspected_ = pageInspected_ || signedOff;
    PrintLastGroup(report);
    // If the last line turned the page, Footer has used up the flag on the page before. It is set
    // again for the new page, unless that page holds only a heading.
    if (signedOff && report.PageNumber() != page && !report.OnlyHeaded())
        pageInspected_ = true;
}

// Makes room before a row and then restores the row's font and tabs, which a new page's heading
// may have changed. With one line needed, six lines per inch, an 11 inch page and a bottom margin
// of 0.5, the page turns once y passes about 10.28.
void TallyReport::Pages::RowPrologue(Report& report) {
    const int lines = settings_.colorGroupLines ? 2 : 1;
    if (report.y + lines / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
        report.NewPage();
    RestoreRowSet(report);
}

void TallyReport::Pages::RestoreRowSet(Report& report) {
    report.RestoreFont(kRowSet);
    report.RestoreTabs(kRowSet);
}

void TallyReport::Pages::PrintRow(Report& report, const Row& row) {
    switch (kind_) {
        case TallyKind::LinePipe: return BranchlineRow(report, row);
        case TallyKind::WeldPipe:
        case TallyKind::WeldMainPipe:
        case TallyKind::MainPipe: return WeldMainRow(report, row);
        case TallyKind::Nipples:
        case TallyKind::NipplesGxG: return NippleRow(report, row);
        case TallyKind::LineFittings:
        case TallyKind::NippleFittings:
        case TallyKind::Vorlet: return ListNumberRow(report, row);
        case TallyKind::WeldFittings:
        case TallyKind::MainFittings: return FittingRow(report, row);
        case TallyKind::WeldOutlets: return OutletRow(report, row);
        case TallyKind::NippleBagging:
        case TallyKind::NippleGxGBagging: return BaggingRow(report, row);
        case TallyKind::Hangers:
        case TallyKind::HangerRod:
        case TallyKind::HangerMatl:
        case TallyKind::Assembly: return HangerRow(report, row);
        case TallyKind::HangerMaster: return MasterBlock(report, row);
        case TallyKind::Plastic: return PlasticRow(report, row);
        case TallyKind::Schedule: return;
    }
}

// Writes the group still open after the last row. The pairing differs from PrintRow in places:
// Vorlet shares its row method with the fittings but has its own closing line, and HangerMaster
// closes with the common hanger line. Print runs the first section without checking for rows, so
// these methods can meet only the state that ResetRowState left.
void TallyReport::Pages::PrintLastGroup(Report& report) {
    switch (kind_) {
        case TallyKind::LinePipe: return PipeGroupLine(report, PipeLine::Branchline);
        case TallyKind::WeldPipe:
        case TallyKind::WeldMainPipe: return PipeGroupLine(report, PipeLine::LastWeld);
        case TallyKind::MainPipe: return PipeGroupLine(report, PipeLine::LastMain);
        case TallyKind::Nipples:
        case TallyKind::NipplesGxG: return NippleLine(report);
        case TallyKind::LineFittings:
        case TallyKind::NippleFittings:
        case TallyKind::WeldFittings:
        case TallyKind::MainFittings:
        case TallyKind::WeldOutlets: return ItemLine(report);
        case TallyKind::Vorlet: return VorletLine(report);
        case TallyKind::NippleBagging:
        case TallyKind::NippleGxGBagging: return BaggingLine(report);
        case TallyKind::Hangers:
        case TallyKind::HangerRod:
        case TallyKind::HangerMatl:
        case TallyKind::Assembly:
        case TallyKind::HangerMaster: return HangerLine(report);
        case TallyKind::Plastic: return PlasticLine(report);
        case TallyKind::Schedule: return;
    }
}

TallyReport::TallyReport(const TModDB& db, Connection& job, TallySetup setup)
    : pages_(std::make_unique<Pages>(db, job, std::move(setup), scrap_)) {}

TallyReport::~TallyReport() = default;

std::optional<ScheduleFigures> TallyReport::Schedule() const {
    return pages_->schedule_;
}

QStringList TallyReport::MissingSections() const {
    return pages_->missing_;
}

ReportDefinition TallyReport::Definition() {
    return {.title = pages_->LabelOrder() ? "Label Report" : "Tally Report",
            .print = [this](Report& report) { pages_->Print(report); },
            .header = [this](Report& report) { pages_->Header(report); },
            .footer = [this](Report& report) { pages_->Footer(report); }};
}

PageMargins TallyReport::Margins(bool toPdf) const {
    return pages_->Margins(toPdf);
}

// The bottom margin setting is in tenths of an inch: 10 gives 1 inch, or 1.5 where the branch
// prints its time line. A PDF has fixed side margins, while paper takes its left one from the
// output settings.
PageMargins TallyReport::Pages::Margins(bool toPdf) const {
    const Context& context = context_;
    const double bottom = (timeFooter_ ? 0.5 : 0) + context.output.reportBottomMargin / 10;
    if (toPdf)
        return {.left = 0.25, .top = 0.375, .right = 0.25, .bottom = bottom};
    return {.left = context.output.reportLeftMargin, .top = 0.5, .right = 0.5, .bottom = bottom};
}

}  // namespace korvel
