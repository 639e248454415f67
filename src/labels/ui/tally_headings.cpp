/*
 * Prints the headings of the tally reports: the job block, the subtitle, the underlined title, and
 * the column heads with the tab stops that the rows below them use. Heading picks the layout by
 * kind_. Pipe tallies go through PipeHeading with its two rows of heads, while most others take a
 * table entry from ItemHeadOf and print it through ItemHeading. Both save their tabs and font
 * under kRowSet so that the row layout can be restored later. A heading that needs more room than
 * the page has left starts a new page and returns without printing itself.
 */
#include <QLocale>

#include "core/context.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "labels/ui/tally_pages.h"
#include "platform/system/clock.h"
#include "platform/system/progress.h"
#include "tessellib/inches.h"

namespace korvel {

using namespace tally_pages;

QString TallyReport::Pages::Word(const QString& english) const {
    return db_.Words().Translate(english);
}

// The inches first become a feet-and-inches text, and DecimalSizeToFraction then works on that
// text; both are given the same fraction mode.
QString TallyReport::Pages::LengthText(float inches) const {
    return DecimalSizeToFraction(InchesToFeetInchesText(inches, context_.fractionMode), report_.showQuarter,
                                 context_.fractionMode);
}

// Shrinks the font one step at a time until the text fits the next cell, at most seven steps, and
// puts the size back afterwards. The job name, set at 15, can thus go down to 8; a text still too
// wide at that point is printed anyway. Without a next cell there is no width to fit, and the text
// prints at full size.
void TallyReport::Pages::Cell(Report& report, const QString& text) {
    const double size = report.font.size;
    // A text that filled its column to the edge would run into the next one's ("...by the FootF16-1"), so it
    // keeps a blank's room.
    const auto tooWide = [&](double width) { return report.TextWidth(text + ' ') > width; };
    if (const auto width = report.NextCellWidth()) {
        for (int step = 0; step < 7 && tooWide(*width); ++step)
            report.font.size -= 1;
    }
    report.PrintCell(text);
    report.font.size = size;
}

void TallyReport::Pages::JobBlock(Report& report) {
    report.SetFont(kFontName, 15);
    report.font.bold = true;
    TitleTabs(report);
    Cell(report, "     " + Word("Job") + ": " + projectName_);
    report.SetFont(kFontName, 9);
    report.font.bold = true;
    // The job number prints whole and in the weight report's type, whatever "Job" is in the report's language: the
    // date's blanks leave it the room.
    report.Print("\t" + (jobNumber_.isEmpty() ? QString() : Word("Job") + " # " + jobNumber_));
    // The date is always printed, whatever the width of its cell.
    report.Print("\t" + QString(30, ' ') + QLocale::c().toString(context_.clock.Now().date(), "M/d/yyyy"));
    report.SetFont(kFontName, kFontSize);
    if (nearEndPass_) {
        report.NewLine();
        report.Print("\tPipe with welds less than 6\" from the end");
    }
    report.font.bold = true;
    report.NewLine();
}

// Leaves the pen on the same line, back at the left margin, with the font at kFontSize and bold,
// so that the title can follow on that line.
void TallyReport::Pages::Subtitle(Report& report, const QString& text) {
    report.font.bold = false;
    report.SetFont(kFontName, kFontSize - 2);
    report.Print(text);
    report.x = report.margins.left;
    report.SetFont(kFontName, kFontSize);
    report.font.bold = true;
}

// Sorting by bin takes precedence: with binLocOrdering set, color grouping is not mentioned even
// when byColor is true.
QString TallyReport::Pages::BinOrColorSubtitle(bool byColor) const {
    if (settings_.binLocOrdering)
        return "   " + Word("Sorted by Bin");
    return byColor ? "   " + Word("Grouped by Color") : QString();
}

// Names only the kinds whose status differs from the general text; the rest fall through to
// ProcessingText.
QString TallyReport::Pages::HeadingStatus() const {
    switch (kind_) {
        case TallyKind::WeldMainPipe: return "Processing Weld and Main Tally report";
        case TallyKind::WeldFittings: return "Processing Weld Fitting Tally report";
        case TallyKind::NippleBagging: return "Processing Nipple Bagging report";
        case TallyKind::NippleGxGBagging: return "Processing GxG Nipple Bagging report";
        case TallyKind::Hangers: return "Processing Hanger Rod Tally report";
        case TallyKind::HangerRod: return "Processing Hanger Cut Rod Tally report";
        default: return ProcessingText(kind_);
    }
}

void TallyReport::Pages::Heading(Report& report) {
    // Set before the room is tested, so the status changes even when this call goes no further
    // than starting a new page.
    context_.progress.SetStatus(HeadingStatus());
    // Before the subtitle, which shares the title's line and would otherwise be left alone at the foot.
    if (ItemRoomFails(report))
        return;
    switch (kind_) {
        case TallyKind::LinePipe: return PipeHeading(report, "Branchline Tally Report", 3.2);
        case TallyKind::WeldMainPipe: return PipeHeading(report, "Weld and Main Pipe Tally Report", 2.7);
        case TallyKind::WeldPipe: return PipeHeading(report, "Weld Pipe Tally Report", 3.2);
        case TallyKind::MainPipe: return PipeHeading(report, "Main Pipe Tally Report", 3.2);
        case TallyKind::LineFittings: {
            // With labelOptimize, rackDividers and colorGroupLines set and no bin ordering, the
            // subtitle reads "Optimized By Rack   Grouped by Color" after its tab. Rack dividers
            // count only in an optimized run.
            QString text = settings_.labelOptimize
                               ? "\t" + Word("Optimized") + (settings_.rackDividers ? " " + Word("By Rack") : "")
                               : "\t" + Word("Non-Optimized");
            Subtitle(report, text + BinOrColorSubtitle(settings_.colorGroupLines));
            return ItemHeading(report);
        }
        case TallyKind::Nipples:
        case TallyKind::NipplesGxG:
        case TallyKind::NippleFittings:
            Subtitle(report, BinOrColorSubtitle(settings_.colorGroupNipples));
            return ItemHeading(report);
        case TallyKind::WeldOutlets:
        case TallyKind::WeldFittings:
        case TallyKind::MainFittings:
            Subtitle(report, BinOrColorSubtitle(settings_.colorGroupWelds));
            return ItemHeading(report);
        case TallyKind::Vorlet: return ItemHeading(report);
        case TallyKind::NippleBagging:
        case TallyKind::NippleGxGBagging:
            // Does not go through BinOrColorSubtitle: the bagging reports mention color grouping
            // even when binLocOrdering is set, and they get no bin columns in ItemHeading either.
            Subtitle(report, settings_.colorGroupNipples ? "   " + Word("Grouped by Color") : QString());
            return ItemHeading(report);
        case TallyKind::Hangers:
        case TallyKind::HangerRod:
        case TallyKind::HangerMatl:
        case TallyKind::Assembly:
            report.SetFont(kFontName, kFontSize);
            report.font.bold = true;
            return ItemHeading(report);
        case TallyKind::Schedule: return ScheduleHeading(report);
        case TallyKind::HangerMaster:
            report.SetFont(kFontName, kFontSize);
            report.font.bold = true;
            return MasterHeading(report);
        case TallyKind::Plastic: Subtitle(report, {}); return ItemHeading(report);
    }
}

// Prints at a fixed position moved left by titleShift_, whatever x was before. Underlining is
// switched off again before returning, while the bold font stays for the caller.
void TallyReport::Pages::Title(Report& report, const QString& title, double atX, bool tab) {
    report.SetFont(kFontName, kFontSize);
    report.font.bold = true;
    report.font.underline = true;
    report.x = atX - titleShift_;
    report.Print(Word(title) + (tab ? "\t" : ""));
    report.font.underline = false;
}

void TallyReport::Pages::PipeHeading(Report& report, const QString& title, double atX) {
    const bool branch = kind_ == TallyKind::LinePipe;
    const bool optimized = Optimized();
    // The scrap columns need an optimized run; withScrap in the settings has no effect on a
    // non-optimized one.
    const bool withScrap = optimized && settings_.withScrap;
    // Of the pipe tallies, only the main pipe one asks for room here, six lines of it.
    if (kind_ == TallyKind::MainPipe && RoomFails(report, 6))
        return;
    TitleTabs(report);
    Title(report, title, atX, true);
    report.font.bold = false;
    report.SetFont(kFontName, kFontSize - 2);
    // The factor is compared as text, so exactly "0" suppresses it. An optimized run does not
    // print it at all.
    if (!optimized && ScrapFactorPercent() != "0")
        report.Print("\t" + Word("Scrap Factor") + ": " + ScrapFactorPercent() + " %");
    report.SetFont(kFontName, branch ? kFontSize : kFontSize - 2);
    report.NewLine();
    // Lowers only the pass text by 0.1; the same amount is taken off again after it. With no new
    // line in between, the first row of heads shares the line with that text, and its first two
    // heads are left empty.
    report.y += 0.1;
    report.x = report.margins.left;
    const bool byColor = branch ? settings_.colorGroupLines : settings_.colorGroupWelds;
    QString pass = optimized ? Word("Optimized") : Word("Non-Optimized");
    if (branch && optimized && settings_.rackDividers)
        pass += "  " + Word("By Rack");
    report.Print(QString(branch ? "\t" : "") + pass +
                 (byColor ? QString(branch ? "    " : "   ") + Word("Grouped by Color") : QString()));
    report.y -= 0.1;

    std::vector<TabStop> stops;
    if (branch) {
        stops = BranchlineStops(withScrap);
    } else {
        // The four shared columns take 4.85. An optimized run adds four that bring the row to 7.6,
        // a non-optimized one adds two that bring it to 7.0.
        stops = {{1.1}, {2.5}, {0.8, Justify::Center}, {0.45, Justify::Right}};
        if (optimized)
            stops.insert(stops.end(),
                         {{1.1, Justify::Right}, {0.75, Justify::Right}, {0.6, Justify::Right}, {0.3, Justify::Right}});
        else
            stops.insert(stops.end(), {{1.25, Justify::Right}, {0.9, Justify::Right}});
    }
    report.SetTabs(stops);
    // Saved together with the font below under the same key. Rows printed under this heading
    // depend on both, so a change to the stops here moves the rows as well.
    report.SaveTabs(kRowSet);
    report.y += 0.05;
    report.SetFont(kFontName, kFontSize - 2);
    report.font.bold = true;
    for (const QString& head : FirstHeadRow(optimized, withScrap))
        Cell(report, head);
    report.NewLine();
    // Reads downwards with the first row: "Pipe" over "Size", "Actual" over "Pieces", "Total" over
    // "Pipe", and "Approx." over "Lengths" when not optimized. With scrap, "Scrap" stands over
    // "Feet" and the percent sign has nothing above it.
    QStringList second{{}, {}, Word("Size"), Word("Pieces"), Word("Pipe"), Word("Lengths")};
    if (withScrap)
        second << Word("Feet") << "%";
    for (const QString& head : second)
        Cell(report, head);
    report.y += 0.05;
    report.DrawLine(report.margins.left, report.y, 8.0, report.y);
    report.SetFont(kFontName, kFontSize);
    report.font.bold = true;
    report.SaveFont(kRowSet);
    itemLineCount_ = 0;
    // Taken after the rule is drawn, so the page and height mark where the heading ends.
    pipeHeadsPage_ = report.PageNumber();
    pipeHeadsY_ = report.y;
}

// Both layouts are 7.75 wide: the scrap columns of 0.5 and 0.3 are paid for by the second column,
// which drops from 3.15 to 2.35. The last stop, 0.45 wide, has no head in either row.
std::vector<TabStop> TallyReport::Pages::BranchlineStops(bool withScrap) {
    std::vector<TabStop> stops{{1.1},
                               {withScrap ? 2.35 : 3.15},
                               {0.8, Justify::Center},
                               {0.55, Justify::Right},
                               {1.0, Justify::Right},
                               {0.7, Justify::Right}};
    if (withScrap)
        stops.insert(stops.end(), {{0.5, Justify::Right}, {0.3, Justify::Right}});
    stops.push_back({0.45, Justify::Center});
    return stops;
}

// Must keep the order of the stops and of the second row. The empty heads hold a column's place;
// leaving one out would shift those after it one column to the left.
QStringList TallyReport::Pages::FirstHeadRow(bool optimized, bool withScrap) const {
    QStringList first{{}, {}, Word("Pipe"), Word("Actual"), Word("Total")};
    if (!optimized)
        first << Word("Approx.");
    else if (withScrap)
        first << QString() << Word("Scrap") << QString();
    return first;
}

// Tests whether the given number of lines, plus 0.05, still fits above the bottom margin. At 6
// lines per inch, 6 lines need 1.05, so on a page 11 high with a bottom margin of 0.5 the test
// fails once y is past 9.45. It then starts the new page itself and returns true, which tells the
// caller to stop.
bool TallyReport::Pages::RoomFails(Report& report, int lines) {
    if (report.y + lines / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom) {
        report.NewPage();
        return true;
    }
    return false;
}

// Each option adds one stop and one head. The bin column is 0.7 wide alone and 0.8 when the
// alternate bin follows it, so the two together take 1.6.
void TallyReport::Pages::BinStops(std::vector<TabStop>& stops, QStringList& heads) const {
    if (report_.includeBinLocations) {
        stops.push_back({report_.binAltShow ? 0.8 : 0.7});
        heads << "  " + Word("Bin");
    }
    if (report_.binAltShow) {
        stops.push_back({0.8});
        heads << Word("Alt Bin");
    }
}

// The table behind the item headings. Widths are sums in which the description takes up the slack:
// an optional column or a wider size is mostly paid for by a narrower description. descIndex has
// to name the position of the description in stops, and must move with it when a column is put in
// before it.
TallyReport::Pages::ItemHead TallyReport::Pages::ItemHeadOf() const {
    // P is fixed at 1, so 0.8 + 0.9 * P is simply a column of 1.7. F, B and A are 0 or 1 and
    // switch their terms off or on.
    const double P = 1;
    const double F = report_.fracOver1 ? 1 : 0;
    const double B = report_.includeBinLocations ? 1 : 0;
    const double A = report_.binAltShow ? 1 : 0;
    const QString qty = Word("Qty");
    const QString ship = Word("Ship");
    const auto right = [](double width) { return TabStop{width, Justify::Right}; };
    const auto centre = [](double width) { return TabStop{width, Justify::Center}; };
    switch (kind_) {
        case TallyKind::Vorlet:
        case TallyKind::Nipples:
        case TallyKind::NipplesGxG: {
            // The columns add up to 7.75 without bins. With the bin column the description gives
            // up 0.7, making 7.05, and the 0.7 that BinStops adds brings the row back to 7.75.
            const bool vorlet = kind_ == TallyKind::Vorlet;
            const QString gxg = kind_ == TallyKind::NipplesGxG ? "GxG " : "";
            return {.title = vorlet ? "Vorlet Tally Report" : gxg + "Nipple Tally Report",
                    .titleX = 3.2,
                    .titleTab = true,
                    .stops = {right(0.4),
                              centre(0.65),
                              {0.8 + 0.9 * P},
                              {0.55},
                              {1.0},
                              {0.6},
                              {3.05 - 0.9 * P + 0.7 * (1 - B) - 0.7 * A}},
                    .heads = {qty, ship, Word("PartNo"), Word("Size"), {}, Word("Finish"), vorlet ? "Description" : ""},
                    .gap1 = 0.1,
                    .gap2 = 0.05,
                    .room = 7,
                    .byColor = settings_.colorGroupNipples,
                    .descIndex = 6};
        }
        case TallyKind::LineFittings: {
            // The rack column appears only in an optimized run with dividers that is not sorted by
            // bin.
            const bool racked = settings_.labelOptimize && settings_.rackDividers && !settings_.binLocOrdering;
            // When bins are printed too, the rack column's 0.8 comes out of the description: 2.5 +
            // 0.8 is the 3.3 used otherwise. Without bins the description keeps its 3.3 and the
            // row is 0.8 wider.
            const double w = B > 0 && racked ? 2.5 : 3.3;
            std::vector<TabStop> stops{right(0.4),      centre(0.55), {0.9},
                                       {1.5 + 0.6 * F}, {0.6},        {w - 0.6 * F - 0.2 * P - 0.7 * A}};
            if (racked)
                stops.push_back(centre(0.8));
            return {.title = "Branchline Made On Fitting Tally Report",
                    .titleX = 3.0,
                    .titleTab = true,
                    .stops = stops,
                    .heads = {qty, ship, Word("PartNo"), Word("Size"), Word("Finish"), Word("Description")},
                    .gap1 = 0.1,
                    .gap2 = 0.1,
                    .room = 7,
                    .byColor = settings_.colorGroupLines,
                    .descIndex = 5};
        }
        case TallyKind::WeldOutlets:
            // The description loses 0.7 when bins are printed, which is the width BinStops adds
            // for them, so the row is 7.75 wide with or without the bin column.
            return {.title = "Weld Outlet Tally Report",
                    .titleX = 3.3,
                    .titleTab = false,
                    .stops = {right(0.4),
                              centre(0.65),
                              {0.7 + 0.2 * P},
                              centre(0.5),
                              {0.9},
                              {0.6},
                              {4.0 - 0.2 * P - 0.7 * B - 0.7 * A}},
                    .heads = {qty, ship, Word("PartNo"), Word("Size"), {}, Word("Finish"), Word("Description")},
                    .gap1 = 0.1,
                    .gap2 = 0.05,
                    .room = 7,
                    .byColor = settings_.colorGroupWelds,
                    .descIndex = 6};
        case TallyKind::WeldFittings:
        case TallyKind::MainFittings:
        case TallyKind::NippleFittings: {
            const bool nipple = kind_ == TallyKind::NippleFittings;
            const QString title = kind_ == TallyKind::WeldFittings   ? "Weld Fitting Tally Report"
                                  : kind_ == TallyKind::MainFittings ? "Non-Weld Main Fitting Tally Report"
                                                                     : "Nipple Made On Fitting Tally Report";
            return {.title = title,
                    .titleX = nipple ? 3.2 : 3.3,
                    .titleTab = false,
                    .stops = {right(0.4),
                              centre(nipple ? 0.55 : 0.65),
                              {0.7 + 0.2 * P},
                              {1.5 + 0.6 * F},
                              {0.6},
                              {(nipple ? 3.3 : 3.2) - 0.6 * F - 0.2 * P - 0.7 * (1 - B) - 0.7 * A}},
                    .heads = {qty, ship, Word("PartNo"), Word("Size"), Word("Finish"), Word("Description")},
                    .gap1 = nipple ? 0.05 : 0.1,
                    .gap2 = 0.05,
                    .room = kind_ == TallyKind::MainFittings ? 0 : 7,
                    .byColor = nipple ? settings_.colorGroupNipples : settings_.colorGroupWelds,
                    .descIndex = 5};
        }
        case TallyKind::NippleBagging:
        case TallyKind::NippleGxGBagging: {
            // The 0.6 that fractions add to the fitting size is taken from the description, so the
            // row stays 7.65 wide with fracOver1 on or off.
            const QString gxg = kind_ == TallyKind::NippleGxGBagging ? "GxG " : "";
            return {
                .title = gxg + "Nipple Bagging Tally Report",
                .titleX = 3.2,
                .titleTab = true,
                .stops =
                    {right(0.4), centre(0.65), {0.6}, {0.55}, {0.7}, {1.5 + 0.6 * F}, {2.6 - 0.6 * F}, {0.3}, {0.35}},
                .heads = {qty, ship, Word("Finish"), Word("Size"), Word("Length"), Word("Fitting Size"),
                          Word("Description"), Word("Fin"), Word("Run")},
                .gap1 = 0.1,
                .gap2 = 0.05,
                .room = 7,
                .byColor = settings_.colorGroupNipples,
                .descIndex = 6,
                .lineEnd = 7.9};
        }
        case TallyKind::Hangers:
            // The length is set to the right of its column, and the headless column of 0.1 after
            // it keeps it apart from the part number.
            return {.title = "Hanger Tally Report",
                    .titleX = 3.2,
                    .titleTab = false,
                    .stops = {right(0.6),
                              centre(0.75),
                              right(0.65),
                              centre(0.1),
                              {0.9 + 0.7 * P},
                              {4.1 - 0.7 * P - 0.7 * (1 - B) - 0.7 * A}},
                    .heads = {qty, ship, Word("Length"), {}, Word("PartNo"), Word("Description")},
                    .gap1 = 0.1,
                    .gap2 = 0.05,
                    .room = 0,
                    .byColor = false,
                    .descIndex = 5,
                    .titleTabsNarrow = true};
        case TallyKind::HangerRod:
            return {.title = "Hanger Cut Rod Tally Report",
                    .titleX = 3.2,
                    .titleTab = false,
                    .stops = {right(0.4), centre(0.75), {0.9 + 0.7 * P}, {5.0 - 0.7 * P - 0.7 * (1 - B) - 0.7 * A}},
                    .heads = {qty, ship, Word("PartNo"), Word("Description")},
                    .gap1 = 0.1,
                    .gap2 = 0.05,
                    .room = 0,
                    .byColor = false,
                    .descIndex = 3};
        case TallyKind::HangerMatl:
        case TallyKind::Assembly: {
            const bool assembly = kind_ == TallyKind::Assembly;
            return {.title = assembly ? "Assembly Materials Tally Report" : "Hanger Materials Tally Report",
                    .titleX = 3.2,
                    .titleTab = false,
                    .stops = {right(0.6), centre(0.75), {0.9 + 0.7 * P}, {4.8 - 0.7 * P - 0.7 * (1 - B) - 0.7 * A}},
                    .heads = {qty, ship, Word("PartNo"), Word("Description")},
                    .gap1 = assembly ? 0.05 : 0.1,
                    .gap2 = 0.05,
                    .room = 0,
                    .byColor = false,
                    .descIndex = 3};
        }
        case TallyKind::Plastic:
            return {.title = "Plastic Tally Report",
                    .titleX = 3.2,
                    .titleTab = false,
                    .stops = {right(0.4),
                              centre(0.55),
                              {1.2 + 0.2 * P},
                              {0.5 + 0.2 * F},
                              {4.8 - 0.6 * F - 0.2 * P - 0.7 * (1 - B) - 0.7 * A}},
                    .heads = {qty, ship, Word("PartNo"), Word("Size"), Word("Description")},
                    .gap1 = 0.05,
                    .gap2 = 0.05,
                    .room = 7,
                    .byColor = settings_.colorGroupLines,
                    .descIndex = 4};
        // Reached by the pipe, schedule and hanger master kinds, which have headings of their own.
        default: return {};
    }
}

// Color grouping asks for one line more, for the color's name: a room of 7 becomes 8. A room of 0,
// as for the hangers, means that no page is started on this account.
bool TallyReport::Pages::ItemRoomFails(Report& report) {
    const ItemHead head = ItemHeadOf();
    return head.room > 0 && RoomFails(report, head.room + (head.byColor ? 1 : 0));
}

void TallyReport::Pages::ItemHeading(Report& report) {
    ItemHead head = ItemHeadOf();
    TitleTabs(report, head.titleTabsNarrow ? 0.5 : 0.6);
    Title(report, head.title, head.titleX, head.titleTab);
    report.NewLine();
    // Has to come before SetTabs, or the bin columns would have no stops. They are added at the
    // end, so descIndex still points to the description.
    if (!IsBagging(kind_))
        BinStops(head.stops, head.heads);
    // Keeps the width of the description column in a member, so that it outlasts this local table
    // entry.
    if (head.descIndex >= 0)
        descColumnWidth_ = head.stops[static_cast<std::size_t>(head.descIndex)].width;
    report.SetTabs(head.stops);
    report.SaveTabs(kRowSet);
    report.y += head.gap1;
    report.SetFont(kFontName, kFontSize);
    report.font.bold = true;
    for (const QString& text : head.heads)
        Cell(report, text);
    report.y += head.gap2;
    report.DrawLine(report.margins.left, report.y, head.lineEnd, report.y);
    report.SetFont(kFontName, kFontSize);
    report.font.bold = true;
    report.SaveFont(kRowSet);
    if (kind_ == TallyKind::Hangers) {
        if (!rows_.empty())
            report.NewLine();
        // The note on full rods is one long text that belongs to no column, so the tabs are
        // cleared for it. RestoreRowSet then brings back the row layout saved above; without it
        // the rows would print with no stops.
        report.ClearTabs();
        report.NewLine();
        report.Print(QString(22, ' ') + Word("Full Rod for cuts") + "  (" +
                     Word("Qty = Sticks, Length is total feet of rod") + ")");
        report.NewLine(2);
        RestoreRowSet(report);
    } else {
        report.NewLine();
    }
    // With bin ordering the color line is dropped for line fittings and Vorlet only; nipples, for
    // instance, still get it when grouped by color. A groupColor_ of "xx" also suppresses the
    // line.
    const bool colorAllowed =
        head.byColor && !(settings_.binLocOrdering && (kind_ == TallyKind::LineFittings || kind_ == TallyKind::Vorlet));
    if (colorAllowed && groupColor_ != "xx") {
        report.Print(Word("Color") + ": " + Word(groupColor_));
        report.NewLine();
    }
    itemLineCount_ = 0;
}

}  // namespace korvel
