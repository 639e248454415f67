
/*
 * Prints the job schedule while CountJobSchedule works through the job, calling back for section
 * starts, groups, section ends and section totals. Pieces of make-ons, grooving and weld
 * fabrication add up in three running totals, each printed once a group of another sort or the
 * section's end arrives. scheduleSection_ tells the page heading which section is under way, so it
 * is set before a page can turn and cleared when the section is done. The heading also saves the
 * font and tabs that the rows restore.
 */
#include "core/context.h"
#include "core/outside_databases.h"
#include "core/report_options.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/mod_db.h"
#include "data/worktable/material_passes.h"
#include "labels/tally/job_schedule.h"
#include "labels/ui/tally_pages.h"
#include "platform/system/progress.h"
#include "tessellib/dates.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {

using namespace tally_pages;

// Returns false only when the heading does not fit, which tells the caller to turn the page. It
// asks for two lines, so that a heading is not left alone at the foot.
bool TallyReport::Pages::ScheduleSectionHeading(Report& report, ScheduleSection section) {
    static constexpr ScheduleHeadingText kHeadings[] = {
        {ScheduleSection::Line, "Fab for BranchLines", 3.4},
        {ScheduleSection::Nipples, "Fab for Nipples", 3.5},
        {ScheduleSection::Weld, "Fab for Welded Mains", 3.3},
        {ScheduleSection::Main, "Fab for Non Welded Mains", 3.2},
        {ScheduleSection::Outlets, "Weld Labor", 3.6},
        {ScheduleSection::Hanger, "Fab for Hangers & Assemblies", 3.4},
    };
    itemLineCount_ = 0;
    const auto* heading = std::ranges::find(kHeadings, section, &ScheduleHeadingText::section);
    // A section without an entry in the table prints nothing and counts as headed, so no page is
    // turned for it.
    if (heading == std::end(kHeadings))
        return true;
    // A heading that does not fit is left to the next page's header.
    if (report.y + 2 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
        return false;
    RestoreRowSet(report);
    report.font.underline = true;
    report.PrintAt(heading->x, Word(heading->text));
    report.font.underline = false;
    report.NewLine();
    return true;
}

void TallyReport::Pages::ScheduleRule(Report& report) {
    report.Print(QString(120, '-'));
    // The rule already parts the rows, so the count of five starts again after it.
    itemLineCount_ = 0;
    report.NewLine();
}

// Does nothing at zero, so callers can offer a total at every group without checking it. The total
// is taken by reference and zeroed after printing, ready for the next run of groups.
void TallyReport::Pages::OperationTotal(Report& report, int& total, const QString& text) {
    if (total <= 0)
        return;
    report.ResetTabs();
    Cell(report, QString::number(total));
    Cell(report, {});
    report.Print(QString(42, ' ') + text);
    itemLineCount_ = 10;
    report.NewLine();
    ScheduleRule(report);
    total = 0;
}

// Totals that this group does not add to are printed before its own line, so they stand right
// under the groups they count. Make-ons of size 1 with 4 pieces and size 2 with 6 show a total of
// 10 when a group of another sort follows. A make-on above size 2 is not counted and closes the
// total too.
void TallyReport::Pages::ScheduleGroupLine(Report& report, const ScheduleGroup& group) {
    RowPrologue(report);
    const QString makeOn = db_.WeldOutlets().GetOperationTW("MAKEON", group.pipeCode);
    const QString bothEnds = db_.WeldOutlets().GetOperationTW("GBE", group.pipeCode);
    const bool anyTotal = makeOnTotal_ || grooveTotal_ || weldFabTotal_;
    if (group.abbr == makeOn && TextToFloatParsed(group.sizeText) <= 2) {
        if (!anyTotal)
            ScheduleRule(report);
        makeOnTotal_ += group.pieces;
    } else {
        OperationTotal(report, makeOnTotal_, Word("Total of Make Ons") + " 1-2");
    }
    if (group.abbr == bothEnds) {
        // Asked afresh instead of using anyTotal, because the step above may just have printed and
        // zeroed the make-on total.
        if (!(makeOnTotal_ || grooveTotal_ || weldFabTotal_))
            ScheduleRule(report);
        grooveTotal_ += group.pieces;
    } else {
        OperationTotal(report, grooveTotal_, Word("Total of Groove Both Ends fabrication"));
    }
    if (IsWeldedKind(db_, group.abbr)) {
        if (!(makeOnTotal_ || grooveTotal_ || weldFabTotal_))
            ScheduleRule(report);
        weldFabTotal_ += group.pieces;
    } else {
        OperationTotal(report, weldFabTotal_, Word("Total of Weld fabrication"));
    }
    RestoreRowSet(report);
    // Puts a blank line after every five rows. The sixth row raises the count to 6, so it goes
    // back to 1, this row being the first of the next five.
    if (++itemLineCount_ > 5) {
        itemLineCount_ = 1;
        report.NewLine();
    }
    report.ResetTabs();
    Cell(report, QString::number(group.pieces));
    Cell(report, {});
    Cell(report, group.partName);
    Cell(report, group.description);
    Cell(report, LimitDecimals4(group.piecesPerHour));
    // 30 pieces at 12 an hour give 2.5 hours. A rate of zero leaves the column blank and avoids
    // the division.
    if (group.piecesPerHour != 0)
        Cell(report, HoursToHHMM(static_cast<float>(group.pieces / group.piecesPerHour)));
    report.NewLine();
}

// Cuts trailing zeros, then the point: 12.5 goes from 12.5000 to 12.5, and 40 from 40.0000 to 40.
// The loop ends once the point is gone, so the zero of 40 itself stays.
QString TallyReport::Pages::LimitDecimals4(double value) {
    QString text = QString::number(value, 'f', 4);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    return text;
}

// Without this call at a section's end, an open total would wait for the next section's first
// group and print under the wrong heading.
void TallyReport::Pages::PendingOperationTotal(Report& report) {
    // One pending operation total closes the section's rows, before a section carried into the next runs on.
    if (makeOnTotal_ >= 1)
        OperationTotal(report, makeOnTotal_, Word("Total of Make Ons") + " 1-2");
    else if (grooveTotal_ > 0)
        OperationTotal(report, grooveTotal_, Word("Total of Groove Both Ends fabrication"));
    else if (weldFabTotal_ > 0)
        OperationTotal(report, weldFabTotal_, Word("Total of Weld fabrication"));
}

void TallyReport::Pages::ScheduleTotal(Report& report, const QString& area, int men, double hours) {
    RestoreRowSet(report);
    // Drawn before the check for room, so the rule closes the column on the page that holds the
    // rows even if the total itself moves to the next.
    ThickRule(report, 0.15);
    if (report.y + 1 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
        report.NewPage();
    report.ResetTabs();
    Cell(report, {});
    Cell(report, {});
    Cell(report, {});
    const QString who = men > 1 ? Word("men") : Word("man");
    // The Spanish words run longer than the column, so the line is set smaller rather than cut.
    Cell(report, QString(7, ' ') + QString::number(men) + " " + who + " " + Word("to complete") + " " +
                     HoursToHHMM(static_cast<float>(hours)) + " " + Word("hours") + " " + Word("requires") + ":");
    QString name = Word(area);
    // Compares the untranslated area name, since Word may already have changed the text in name.
    if (area == "Nipple" && settings_.combining.linesNipples)
        name = Word("Line & Nipple");
    else if (area == "Non Welded" && settings_.combining.weldMains)
        name = Word("All Mains");
    Cell(report, name);
    // The sentence gives the work hours and this column the time for the crew: 9 hours with 2 men
    // show as 4.5 here.
    Cell(report, HoursToHHMM(static_cast<float>(hours / men)));
    // The section is done: a page that its last line fills heads the next one.
    scheduleSection_.reset();
    report.NewLine();
}

// Draws above the current line without moving y, and puts the pen back so that later lines keep
// their own width.
void TallyReport::Pages::ThickRule(Report& report, double above) {
    const ReportPen pen = report.pen;
    report.pen.width = 10;
    report.DrawLine(5.9, report.y - above, 8.0, report.y - above);
    report.pen = pen;
}

void TallyReport::Pages::PrintSchedule(Report& report) {
    const ScheduleListener listen{
        .sectionStarts =
            [&](ScheduleSection section) {
                // The holes go on under the outlets' heading, or are headed by it when no outlet is welded.
                const ScheduleSection headed = section == ScheduleSection::Holes ? ScheduleSection::Outlets : section;
                // Holes that follow the outlets map to the same heading, so the second start
                // returns here and the rows run on.
                if (scheduleSection_ == headed)
                    return;
                // Set before the heading is tried: if there is no room, NewPage brings up
                // ScheduleHeading, which prints the section's heading from this member.
                scheduleSection_ = headed;
                // The section's rows follow their heading onto the next page, rather than stand at this one's
                // foot under the last section's total.
                if (!ScheduleSectionHeading(report, headed))
                    report.NewPage();
            },
        .group =
            [&](const ScheduleGroup& group) {
                context_.progress.SetStatus("Creating Schedule report");
                ScheduleGroupLine(report, group);
            },
        .sectionEnds = [&](ScheduleSection) { PendingOperationTotal(report); },
        .sectionTotal = [&](const QString& area, int men, double hours) { ScheduleTotal(report, area, men, hours); },
    };
    schedule_ = CountJobSchedule(db_, job_, settings_.branch, settings_.combining, listen).figures;
    // Clears a section that ended without a total, so that a later page is not headed with it.
    scheduleSection_.reset();
    // The job's total closes the schedule, before anything that follows it.
    if (schedule_->jobHours <= 0.001)
        return;
    // A blank line before it where the page has room; at its foot the total follows at once, on the same page.
    if (report.y + 2 / report.linesPerInch + 0.05 <= report.PageHeight() - report.margins.bottom)
        report.NewLine();
    ThickRule(report, 0.16);
    report.ResetTabs();
    Cell(report, {});
    Cell(report, {});
    Cell(report, {});
    report.PrintCell(QString(17, ' ') + Word("Total hours to complete requires") + ":");
    Cell(report, "Job");
    Cell(report, HoursToHHMM(static_cast<float>(schedule_->jobHours)));
    report.NewLine();
}

void TallyReport::Pages::ScheduleHeading(Report& report) {
    context_.progress.SetStatus("Processing Schedule Tally report");
    TitleTabs(report);
    report.SetFont(kFontName, kFontSize);
    report.font.bold = true;
    if (context_.outside.schedulerLocation.useSql)
        report.Print("PLC # " + VarToGroupedDigits(other_.Get(JobOther::PlcNumber)));
    Title(report, "Job Schedule Tally Report", 3.2, false);
    report.NewLine();
    const double P = 1;
    // P shifts width between the part number and description columns. At 1 they are 1.6 and 3.6,
    // and their sum stays 5.2 whatever P is, so descColumnWidth_ below must use the same formula.
    report.SetTabs({{0.4, Justify::Right},
                    {0.04, Justify::Right},
                    {1.1 + 0.5 * P},
                    {4.1 - 0.5 * P},
                    {1.1, Justify::Right},
                    {0.8, Justify::Right}});
    report.SaveTabs(kRowSet);
    report.y += 0.1;
    for (const QString& head :
         {Word("Qty"), QString(), Word("PartNo"), Word("Description"), Word("Oper/Hr"), Word("Hrs")})
        Cell(report, head);
    report.y += 0.05;
    report.DrawLine(report.margins.left, report.y, 8.0, report.y);
    report.SetFont(kFontName, kFontSize);
    report.font.bold = true;
    // Saved after bold is set, so the schedule's rows print in bold too.
    report.SaveFont(kRowSet);
    report.NewLine();
    descColumnWidth_ = 4.1 - 0.5 * P;
    itemLineCount_ = 0;
    // A section going on over the page, or whose heading had no room at the foot of the last, is headed here.
    if (scheduleSection_)
        ScheduleSectionHeading(report, *scheduleSection_);
}

}  // namespace korvel
