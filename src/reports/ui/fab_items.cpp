// The item rows of the fabrication report: loose material with a blank for the count shipped, and hangers, material
// by the foot and assemblies, with each rod broken down into the stock rods it is cut from.
#include "core/context.h"
#include "core/current_job.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "core/ui/report_cells.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/takeouts.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "platform/report/report.h"
#include "reports/ui/fab_components.h"
#include "reports/ui/fab_printer.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel::fab_print {

namespace {

// Prints one item row of the fabrication report at a time, choosing the loose layout or the hanger
// layout from the section being printed or, when the entry order is kept, from the row's own
// section type. Each layout first settles the page break and the column headings, then fills its
// cells from left to right, then adds the lines that hang below the row. The cell writer, the
// heading flags and the count of rows since the last headings are members shared by these methods.
// So the order of calls matters: a cell writer must be set up before the sizes are printed, and
// setting up a new one ends the use of the last.
constexpr char kExtraItems[] = "EXTRA ITEMS";

/// A short size text takes the room of three characters, as the columns were laid out for.
QString Fixed3(const QString& text) {
    // Nothing is ever cut off: "2" is padded to "2  ", while "1 1/4" comes back as it is.
    return text.size() < 4 ? text.leftJustified(3) : text;
}

QString WithFeetMark(QString length) {
    // A bare "10" becomes "10-0"; "10-6" already has its dash and stays as it is.
    return length.contains('-') ? length : length + "-0";
}

}  // namespace

bool FabPrinter::IsLooseSection(FabSection section) {
    return section == FabSection::Loose || section == FabSection::LooseExtra;
}

bool FabPrinter::IsItemSection(FabSection section) {
    return section == FabSection::Hanger || section == FabSection::HangerByFoot || section == FabSection::Assembly;
}

// With the entry order kept, the section alone does not settle the layout, so type 5 goes to the
// loose rows and the types of IsHangerOrAssembly to the hanger rows. The section is tested first,
// and a row that fits neither layout prints nothing.
void FabPrinter::PrintItemRow(Report& report, const SectionPass& pass, const Row& row, bool first) {
    const int secType = row[Line::SecType];
    const bool entryOrder = report_.entryOrderOverride;
    if (IsLooseSection(pass.section) || (entryOrder && secType == 5))
        PrintLooseRow(report, pass, row, first);
    else if (IsItemSection(pass.section) || (entryOrder && IsHangerOrAssembly(secType)))
        PrintHangerRow(report, pass, row, first);
}

/// The assemblies that are no hangers have a kind of their own, and are listed in the order of entry as hangers are.
bool FabPrinter::IsHangerOrAssembly(int secType) {
    return secType == 6 || secType == 7 || secType == 11;
}

// Decides whether the row is printed at all and what stands above it; PrintLooseItemRow then
// prints the row. The short nipple sub-heading is governed by shortNippleHeadingDue_, which is
// true while the sub-heading is still owed to the nipples that follow.
void FabPrinter::PrintLooseRow(Report& report, const SectionPass& pass, const Row& row, bool) {
    // This test comes before the page break and the headings, so a skipped row neither starts a
    // page nor leaves headings with nothing under them.
    if (db_.Groups().IsPNGroupB(row.Trimmed(Line::ListNo)))
        return;
    const QString abbr = row.Trimmed(Line::Abbr);
    const bool nipple = db_.Nipples().IsNippleKindAbbr(abbr);
    const bool shortNipples = pass.shortNipples;
    report.RestoreFont(kRowFont);
    report.RestoreTabs(kLooseTabs);
    // Under fresh column headings the sub-heading says the same.
    if (shortNipples && shortNippleHeadingDue_ && nipple && !afterHeader_) {
        // Cleared as the sub-heading is printed, so that the next nipple on the page does not
        // repeat it.
        shortNippleHeadingDue_ = false;
        report.NewLine();
        report.Print(T("Nipples 6\" or less"));
        report.NewLine();
    }
    // Counts the parts of an assembly, the row itself and its note, so that they move to the next
    // page together. Two parts and no note make 3 lines, which at 6 lines per inch need half an
    // inch above the bottom margin.
    const int lines = db_.Groups().AssemblyParts(abbr) + 1 + NoteLines(row);
    if (report.y + lines / report.linesPerInch > report.PageHeight() - report.margins.bottom) {
        report.NewPage();
        // A new page owes the nipples their sub-heading again, even if it was already printed on
        // the page before.
        shortNippleHeadingDue_ = true;
    }
    // Every page of the list has its column headings.
    if (afterHeader_) {
        itemsOnLine_ = 0;
        PrintColumnHeadings(report, kLooseTabs);
        afterHeader_ = false;
        if (shortNipples) {
            // A page can start among the fittings that belong to the short nipples, so its title
            // depends on the row that opens it.
            const bool fitting = abbr != db_.Material().noFittingAbbr && !nipple;
            report.Print(T(fitting ? "Fittings on Nipples 6\" or less" : "Nipples 6\" or less"));
            report.NewLine();
            // If the page opened with the nipple title, the sub-heading is settled. If it opened
            // with the fittings title, it stays due for the first nipple further down.
            shortNippleHeadingDue_ = shortNippleHeadingDue_ && fitting;
        }
    } else if (report_.entryOrderOverride ? pageSecType_ != 5 : headingsSet_ != kLooseTabs) {
        // An item after a piece's row goes back under the loose headings.
        itemsOnLine_ = 0;
        report.NewLine();
        PrintColumnHeadings(report, kLooseTabs);
    }
    // The abbreviation is compared in its normalized form for the branch. A line without a fitting
    // is dropped here unless it is an extra item; by now the headings may have been printed, and
    // they stay for the rows that follow.
    const QString normal = db_.Abbrs().NormalizeAbbr(abbr, context_.job.currentBranchIndex);
    if (normal == db_.Material().noFittingAbbr && row.Trimmed(Line::PipeCode) != kExtraItems)
        return;
    // The limit lies a little above 6 so that a length of 6 inches is kept despite rounding: 6.0
    // prints, 6.125 does not.
    if (report_.nippleShortLoose && pass.section == FabSection::LooseExtra &&
        FeetInchesTextToInches(row.Trimmed(Line::Size2)) > 6.1)
        return;
    PrintLooseItemRow(report, row);
}

// Settles item, bin and list number first, since the finish, name, description and bin location
// are all looked up from them. Up to three substitutions may change them, and a later one works on
// the result of the earlier ones, so their order counts.
void FabPrinter::PrintLooseItemRow(Report& report, const Row& row) {
    report.RestoreFont(kRowFont);
    report.RestoreTabs(kLooseTabs);
    report.SetFont("Arial", kFontSize - 1);
    report.font.bold = true;
    const int branch = context_.job.currentBranchIndex;
    const PartNames parts = db_.Parts();
    QString item = row.Trimmed(Line::Abbr);
    QString bin = row.Trimmed(Line::BrennicPartName);
    QString listNo = row.Trimmed(Line::ListNo);
    if (const QString vorlet = row.Trimmed(Line::VorletListno); !vorlet.isEmpty()) {
        listNo = vorlet;
        // The name is looked up again because the one on the row belongs to the list number just
        // replaced.
        bin = parts.GetBrennicPartName(vorlet, branch);
    }
    // An imported job's nipple is the one that the catalogue gives for the line, which the shop picks and ships.
    if (context_.job.jobImportNip && db_.Nipples().IsNippleListNo(listNo)) {
        NippleRequest request = db_.Nipples().RequestOf(row);
        // The search uses the abbreviation exactly as it stands on the row, whatever RequestOf has
        // put there.
        request.nippleAbbr = row.Trimmed(Line::Abbr);
        if (const NippleItem nipple = db_.Nipples().FindMatlForLine(request); nipple.Found()) {
            // List number, name and abbreviation change together, so that the name, description
            // and bin location speak of the same nipple. If none is found, all three stay as they
            // were.
            listNo = nipple.listNo;
            bin = parts.GetBrennicPartName(listNo, branch);
            item = parts.GetAbbrOfListNo(listNo);
        }
    }
    // The writer is kept in a member because PrintItemSizes continues on it; it must exist before
    // that call, and replacing it in between would lose the place in the row.
    ReportCells& cells = cells_.emplace(context_, report);
    const QString finish = row.Trimmed(Line::Finish);
    const QString noShow = db_.Material().finishNoShow;
    // When the finish of the list number is the one not to be shown, the cell is left blank,
    // except that an extra item shows its own finish if that may be shown. An empty cell is still
    // printed, so the later cells keep their columns.
    const QString listFinish = parts.GetListNoFinish(listNo, finish);
    if (listFinish != noShow)
        cells.ReportPrintLeft(T(listFinish));
    else
        cells.ReportPrintLeft(row.Trimmed(Line::PipeCode) == kExtraItems && finish != noShow ? T(finish) : QString());
    cells.ReportPrintLeft(LooseQuantityText(row));
    cells.ReportPrintLeft("_____");
    cells.ReportPrintLeft({});
    // Rod cut from stocked threaded rod is picked as that rod, by the branch's own list number.
    if (row[Line::ATRFtoATR]) {
        // The last letter is dropped, as ATRF would become ATR. This holds even when no rod is
        // found below, so the description follows the shortened form while list number and name
        // stay unchanged.
        item = row.Trimmed(Line::Abbr).chopped(1);
        if (const Row* rod = db_.Materials().LocateMatlBySizes(
                {.abbr = item, .size1 = row[Line::Size1], .size2 = row[Line::Size2], .finish = finish})) {
            listNo = db_.ListNos().MappedListNoOrSelf(rod->Trimmed(cat::Matl::ListNo), branch);
            bin = rod->Trimmed(cat::Matl::BrennicPartName);
        }
    }
    PrintPartName(report, cells, row[Line::Assembly] ? item : bin);
    // The sizes are looked up by the row's own list number, not by the one that may have replaced
    // it above.
    PrintItemSizes(report, row, item, row.Trimmed(Line::ListNo));
    QString description;
    if (!row.Trimmed(Line::VorletListno).isEmpty()) {
        description = parts.GetListNoDesc(listNo);
    } else if (row.Trimmed(Line::PipeCode) == kExtraItems) {
        description = row.Trimmed(Line::Desc);
    } else {
        const AbbrLookups abbrs = db_.Abbrs();
        description = abbrs.GetAbbrDescSuffix(abbrs.NormalizeAbbr(item, branch), branch);
        if (!db_.Available().ListNoAvailableAtBranch(listNo, branch))
            description += " (" + T("unavailable at this shop") + ")";
    }
    // Tested by its beginning because the note on availability may already follow the not-found
    // text; that note is dropped along with it.
    if (description.startsWith(context_.output.NotFoundText()))
        description = row.Trimmed(Line::Desc);
    // The number of wrapped lines is kept in the writer, so that the rest of the description can
    // be printed once the bin cells have completed the row.
    cells.wrapLineCount = cells.ReportPrintLeft(description);
    if (ShowBins()) {
        // The second bin shrinks faster than the first: at 12 characters the first is set 4 points
        // below the base size and the second 6.
        PrintBin(report, cells, db_.ListNos().GetBinLoc(listNo, context_.job.currentBranchIndex), 3);
        if (report_.binAltShow)
            PrintBin(report, cells, db_.ListNos().GetBinAltLoc(listNo, context_.job.currentBranchIndex), 2);
    }
    report.NewLine();
    cells.ReportPrintContinuation(TabWrapColumn(kLooseTabs));
    PrintAssemblyComponents(db_, report, row, item, takeouts_, {});
    PrintRowNote(report, row);
    RecordDiagram(db_.Abbrs().NormalizeAbbr(item, branch));
    EndItemRow(report);
}

// Gives a count or a length in feet, and the first case that fits wins. By the foot, 25 prints as
// 25-0. Three pipes of 21 feet give 3 * 21 * 12 = 756 inches, printed as 63-0. Other items print
// their plain count.
QString FabPrinter::LooseQuantityText(const Row& row) const {
    const int qty = row[Line::Qty];
    const QString abbr = row.Trimmed(Line::Abbr);
    const FractionMode mode = context_.fractionMode;
    const double factor = db_.Parts().IsPipeAbbr(db_.Abbrs().NormalizeAbbr(abbr, context_.job.currentBranchIndex))
                              ? db_.Pipes().GetPipeMaxLenOrDefault(abbr)
                              : 1.0;
    // Must come before the general case by the foot, which would otherwise turn the rod's quantity
    // into feet and inches.
    if (report_.rodAbbrIsLooseInFab && row[Line::IsOrderByFoot] && db_.Groups().IsRodAbbr(abbr))
        return QString::number(qty);
    if (row[Line::IsOrderByFoot])
        return InchesToFeetInchesText(static_cast<float>(qty * 12), mode);
    if (factor != 1.0)
        return InchesToFeetInchesText(static_cast<float>(qty * factor * 12), mode);
    return QString::number(qty * factor);
}

// An empty name leaves a line to write on, and a long one is shrunk to fit its column: 12
// characters take 4 points off the base size. The row's usual size and bold are set again
// afterwards for the cells that follow.
void FabPrinter::PrintPartName(Report& report, ReportCells& cells, const QString& name) {
    if (name.isEmpty()) {
        cells.ReportPrintLeft("________");
        return;
    }
    if (name.size() <= 8) {
        cells.ReportPrintLeft(name);
        return;
    }
    report.SetFont("Arial", kFontSize - static_cast<int>(name.size() / 2.7));
    report.font.bold = true;
    cells.ReportPrintLeft(name);
    report.SetFont("Arial", kFontSize - 1);
    report.font.bold = true;
}

void FabPrinter::PrintBin(Report& report, ReportCells& cells, const QString& bin, int shrinkPer) {
    if (bin.size() <= 7) {
        cells.ReportPrintLeft(bin);
        return;
    }
    report.SetFont("Arial", kFontSize - static_cast<int>(bin.size() / shrinkPer));
    report.font.bold = true;
    cells.ReportPrintLeft(bin);
    report.SetFont("Arial", kFontSize - 1);
    report.font.bold = true;
}

// The "x" is written only when another size follows, and BULL in the next field does not count as
// one. "2" followed by "1" gives "2   x", with the padding of Fixed3 before the mark.
QString FabPrinter::SizeCell(const Row& row, const Column<QString>& size, const Column<QString>& next) const {
    QString text = Fixed3(DecimalSizeToNominal(row.Get(size), report_.fracOver1));
    const QString following = row.Trimmed(next);
    if (!following.isEmpty() && following != "BULL")
        text += " x";
    return text;
}

// The one source of the rod's length, so the sizes, the count of lines and the breakdown agree. A
// third size of zero comes out as "0-0", which the callers print as an empty cell.
FabPrinter::RodLength FabPrinter::RodOf(const Row& row) const {
    const FractionMode mode = context_.fractionMode;
    const QString rod = db_.Takeouts().HangerTakeout(row.Trimmed(Line::Abbr), row.Trimmed(Line::Size1),
                                                     row.Trimmed(Line::Size2), takeouts_);
    const float inches = static_cast<float>(TextToFloatParsed(rod));
    return {.inches = inches,
            .text = rod,
            .feet = InchesToFeetInchesText(inches, mode),
            .size3Feet = InchesToFeetInchesText(static_cast<float>(TextToFloatParsed(row.Trimmed(Line::Size3))), mode)};
}

// Each of the three layouts uses up exactly four columns, by printing or by skipping, so that the
// description lands in the same place. A change to one layout must keep that count.
void FabPrinter::PrintItemSizes(Report& report, const Row& row, const QString& item, const QString& listNo) {
    (void)report;
    ReportCells& cells = *cells_;
    const bool byFoot = row[Line::IsOrderByFoot];
    const bool hangerAssembly = row[Line::Hanger] && row[Line::Assembly];
    const FractionMode mode = context_.fractionMode;
    if (byFoot && !hangerAssembly) {
        cells.ReportPrintLeft(DecimalSizeToNominal(row.Get(Line::Size1), report_.fracOver1));
        const QString length = VarIntWithSuffix(row.Get(Line::Feet), row.Get(Line::sInch));
        if (FeetInchesTextToInches(length) > 0.01) {
            cells.ReportPrintLeft("x " + WithFeetMark(DecimalSizeToFraction(length, report_.showQuarter, mode)));
        } else {
            // Without a length on the row, the stock length of the rod or material is shown
            // instead, in whole units.
            const float stock = db_.Assemblies().RodLengthsOfAbbr(
                item, row.Trimmed(Line::Size1),
                static_cast<float>(TextToFloatParsed(db_.Parts().GetListNoSize2Num(listNo))),
                context_.job.currentBranchIndex);
            cells.ReportPrintLeft("x " + QString::number(static_cast<int>(stock)));
        }
        cells.ReportSkipColumns(2);
        return;
    }
    if (hangerAssembly) {
        cells.ReportPrintLeft(SizeCell(row, Line::Size1, Line::Size2));
        const RodLength rod = RodOf(row);
        const QString times = rod.size3Feet == "0-0" ? QString() : "x " + rod.size3Feet;
        const QString size2 = Fixed3(DecimalSizeToNominal(row.Get(Line::Size2), report_.fracOver1)) +
                              (row.Trimmed(Line::Size3).isEmpty() ? QString() : " x");
        // The two display options give three layouts: feet and inches alone, the size in inches
        // alone, or the size in inches followed by its equal in feet and inches.
        if (!report_.rodDisplayInches) {
            cells.ReportPrintLeft(Fixed3(rod.feet));
            cells.ReportPrintLeft(times);
            cells.ReportPrintLeft({});
        } else if (!report_.rodDisplayFtIn) {
            cells.ReportPrintLeft(size2);
            cells.ReportSkipColumns(2);
        } else {
            cells.ReportPrintLeft(size2 + " =");
            cells.ReportPrintLeft(Fixed3(rod.feet));
            cells.ReportPrintLeft(times);
        }
        return;
    }
    cells.ReportPrintLeft(SizeCell(row, Line::Size1, Line::Size2));
    cells.ReportPrintLeft(SizeCell(row, Line::Size2, Line::Size3));
    cells.ReportPrintLeft(SizeCell(row, Line::Size3, Line::Size4));
    cells.ReportPrintLeft(row.Trimmed(Line::Size4) == "BULL"
                              ? QString()
                              : Fixed3(DecimalSizeToNominal(row.Get(Line::Size4), report_.fracOver1)));
}

// Prints the row, then whatever hangs below it, in this order: the wrapped description, the rod's
// breakdown, the metric line and the note. Material by the foot shares the columns but has no
// breakdown.
void FabPrinter::PrintHangerRow(Report& report, const SectionPass& pass, const Row& row, bool) {
    report.RestoreFont(kRowFont);
    report.RestoreTabs(kHangerTabs);
    // The rod's breakdown and the metric line stay on the row's page, above the next page's headings.
    if (report.y + HangerRowLines(row) / report.linesPerInch > report.PageHeight() - report.margins.bottom)
        report.NewPage();
    if (afterHeader_) {
        itemsOnLine_ = 0;
        PrintColumnHeadings(report, kHangerTabs);
        afterHeader_ = false;
    } else if (report_.entryOrderOverride && !IsHangerOrAssembly(pageSecType_)) {
        itemsOnLine_ = 0;
        report.NewLine();
        PrintColumnHeadings(report, kHangerTabs);
    }
    // The exchange stands last so that the flag is set only when the heading is really printed;
    // rows of other sections must not use it up.
    if (pass.section == FabSection::HangerByFoot && !report_.entryOrderOverride &&
        !std::exchange(byFootHeadingDone_, true)) {
        report.NewLine();
        report.Print("               " + T("Lengths of Material (in feet) not in Assemblies"));
        report.NewLine(2);
    }
    // The headings above may have changed font and tabs, so both are set again before the cells.
    report.RestoreFont(kRowFont);
    report.RestoreTabs(kHangerTabs);
    report.SetFont("Arial", kFontSize - 1);
    report.font.bold = true;
    ReportCells& cells = cells_.emplace(context_, report);
    QString color = row.Trimmed(Line::ColorCode);
    // A row without a colour of its own takes the one recorded for its PipeID, if there is one.
    if (color.isEmpty())
        color = groupColors_.value(row[Line::PipeID]);
    cells.ReportPrintLeft(T(color));
    PrintLabel(report, cells, row.Trimmed(Line::Label));
    cells.ReportPrintLeft(QString::number(static_cast<int>(row[Line::Qty])));
    cells.ReportPrintLeft("_____");
    const bool byFoot = row[Line::IsOrderByFoot];
    const RodLength rod = RodOf(row);
    if (!byFoot) {
        cells.ReportPrintLeft(SizeCell(row, Line::Size1, Line::Size2));
        if (report_.rodDisplayInches) {
            cells.ReportPrintLeft(Fixed3(DecimalSizeToNominal(rod.text, report_.fracOver1)));
            cells.ReportPrintLeft(row.Trimmed(Line::Size3).isEmpty() ? QString() : "x " + row.Trimmed(Line::Size3));
        } else {
            cells.ReportPrintLeft(Fixed3(rod.feet));
            cells.ReportPrintLeft(rod.size3Feet == "0-0" ? QString() : "x " + rod.size3Feet);
        }
    } else {
        cells.ReportPrintLeft(DecimalSizeToNominal(row.Get(Line::Size1), report_.fracOver1));
        cells.ReportPrintLeft(WithFeetMark(DecimalSizeToFraction(
            VarIntWithSuffix(row.Get(Line::Feet), row.Get(Line::sInch)), report_.showQuarter, context_.fractionMode)));
        // Fills the place of the third size, so the abbreviation stays in its column.
        cells.ReportPrintLeft({});
    }
    QString abbr = row.Trimmed(Line::Abbr);
    if (row[Line::ATRFtoATR])
        abbr.chop(1);
    cells.ReportPrintLeft(abbr);
    const int branch = context_.job.currentBranchIndex;
    cells.wrapLineCount =
        cells.ReportPrintLeft(db_.Abbrs().GetAbbrDescSuffix(db_.Abbrs().NormalizeAbbr(abbr, branch), branch));
    // Position and page are noted before the line ends, as the later lines are placed by them.
    descriptionY_ = report.y;
    descriptionPage_ = report.PageNumber();
    report.NewLine();
    cells.ReportPrintContinuation(TabWrapColumn(kHangerTabs));
    // The rod's size and length stand in the same columns wherever a hanger is listed, the order of entry too.
    MetricLineRow metric{.rodSection = true, .entryOrder = report_.entryOrderOverride};
    if (!byFoot) {
        // The height tells whether a breakdown was printed at all, and the page must be compared
        // too, since heights on different pages say nothing about each other.
        const double breakdownY = report.y;
        // Replaces the cell writer, so the wrapped description must be finished before this call.
        metric.stock = PrintRodBreakdown(report, row, rod);
        // The metric line goes under the breakdown in inches rather than over it.
        if (report.y > breakdownY && report.PageNumber() == descriptionPage_)
            descriptionY_ = breakdownY;
    }
    PrintMetricLine(report, row, kHangerTabs, metric);
    PrintRowNote(report, row);
    RecordDiagram(db_.Abbrs().NormalizeAbbr(row.Trimmed(Line::Abbr), branch));
    EndItemRow(report);
}

// Foretells the lines the row will take, and must follow what PrintHangerRow prints: a new kind of
// line there needs counting here, or it may fall onto the next page.
int FabPrinter::HangerRowLines(const Row& row) const {
    int lines = 1 + NoteLines(row);
    if (request_.metric.Any() && row[Line::Inches] != 0)
        ++lines;
    if (!row[Line::IsOrderByFoot]) {
        const float length = RodOf(row).inches;
        // Both reasons lead to the same single line, so it is counted once even when both hold.
        if ((report_.rodDisplayInches && report_.rodDisplayFtIn) || StockRodOf(row, length) < length)
            ++lines;
    }
    return lines;
}

float FabPrinter::StockRodOf(const Row& row, float length) const {
    const float stock = db_.Assemblies().RodLengthsOfAbbr(db_.Assemblies().AssemblyRodAbbr(row.Trimmed(Line::Abbr)),
                                                          HangerRodSizeForPipe(row.Get(Line::Size1)), length,
                                                          context_.job.currentBranchIndex);
    // A rod stocked without a length is cut from ten-foot rods, as the stock rules do.
    return stock <= 0 ? 120 : stock;
}

// Shows how the rod is made up from stock. A rod of 300 inches from stock of 120 gives 2 whole
// rods and 60 left, printed as "= (120*2 + 60)" in inches or "= (10-0*2 + 5-0)" in feet. A rod no
// longer than its stock gets no such sum.
RodStock FabPrinter::PrintRodBreakdown(Report& report, const Row& row, const RodLength& rod) {
    const bool both = report_.rodDisplayInches && report_.rodDisplayFtIn;
    bool newLineDue = false;
    report.RestoreTabs(kHangerTabs);
    ReportCells& cells = cells_.emplace(context_, report);
    if (both) {
        cells.ReportSkipColumns(5);
        cells.ReportPrintLeft(Fixed3(rod.feet));
        cells.ReportPrintLeft(rod.size3Feet == "0-0" ? QString() : "x " + rod.size3Feet);
        newLineDue = true;
    }
    const float length = rod.inches;
    const float stock = StockRodOf(row, length);
    if (stock < length) {
        // StockRodOf gives back only lengths above zero, so there is always something to divide
        // by.
        const int count = static_cast<int>(length / stock);
        const float rest = length - static_cast<float>(count) * stock;
        // A single whole rod is written without a factor: 150 inches from 120 gives "= (120 +
        // 30)".
        const QString times = count > 1 ? "*" + QString::number(count) : QString();
        const FractionMode mode = context_.fractionMode;
        if (!both) {
            // With both units shown, the cells printed above have already moved along the line;
            // otherwise the sum has to find its own place.
            cells.ReportSkipColumns(6);
            report.x -= 0.1;
        }
        if (report_.rodDisplayInches)
            report.Print("= (" + QString::number(static_cast<int>(stock)) + times + " + " +
                         QString::number(static_cast<int>(rest)) + ")");
        else
            report.Print("= (" + InchesToFeetInchesText(stock, mode) + times + " + " +
                         InchesToFeetInchesText(rest, mode) + ")");
        if (both)
            report.Print("    = (" + InchesToFeetInchesText(stock, mode) + times + " + " +
                         InchesToFeetInchesText(rest, mode) + ")");
        newLineDue = true;
    }
    // The line is ended only if something was printed on it, which is also how the caller sees
    // that there was a breakdown.
    if (newLineDue)
        report.NewLine();
    // The count covers whole stock rods only, so it is 0 for a rod shorter than its stock.
    return {.stockLength = stock, .orderLength = length, .stockCount = static_cast<int>(length / stock)};
}

// Leaves a blank line after every fifth row to guide the eye. The count starts again wherever this
// file prints column headings, and rows skipped before printing do not reach it.
void FabPrinter::EndItemRow(Report& report) {
    if (++itemsOnLine_ == 5) {
        itemsOnLine_ = 0;
        report.NewLine();
    }
}

}  // namespace korvel::fab_print
