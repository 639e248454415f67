// After the entry-order list, its short nipples added up into one line for each kind, and the fittings on them.
#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "core/ui/report_cells.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "platform/report/report.h"
#include "platform/system/progress.h"
#include "reports/ui/fab_printer.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel::fab_print {

// Gives the short mark of the stock nipple matched for the row, or an empty text when it is of no
// special kind. The mark is already translated, so callers must compare it with translated text. A
// fabbed nipple cut from schedule 80 pipe is marked S80 whatever list number was matched.
QString FabPrinter::NippleKindTag(const Row& row) const {
    const MaterialSettings& material = db_.Material();
    const NippleItem item = db_.Nipples().FindMatlForLine(db_.Nipples().RequestOf(row));
    const QString abbr = db_.Parts().GetListNoAbbr(item.listNo);
    if (abbr == material.nippleCloseAbbrImport || abbr == material.nippleAbbrImport)
        return T("IMP");
    if (abbr == material.nippleCloseAbbrSch80 || abbr == material.nippleAbbrSch80 ||
        (row[Line::IsFabbedNipple] && db_.Pipes().IsPipeSch80(row.Trimmed(Line::PipeCode))))
        return T("S80");
    // PrintNippleLine does not print this mark from the tag, but it is part of the group's key and
    // so keeps these nipples on a line apart.
    if (abbr == material.nippleAbbrGrv)
        return T("IGS");
    return {};
}

// Adds up neighbouring rows with the same key and prints a group when the key changes. Rows of one
// kind must therefore arrive together, or the kind takes several lines. Quantities 3 and 2 under
// one key, then 4 under another, print as 5 and 4.
void FabPrinter::PrintNippleSummaries(Report& report, const SectionPass& pass) {
    const bool fittings = pass.section == FabSection::EntryOrderNipplesFittings;
    if (fittings) {
        report.NewLine();
        report.font.bold = true;
        report.Print(QString(65, u' ') + T("Nipple Fitting Summary Report") + "\t");
        report.NewLine(2);
        SetHeaderTabs(report);
        PrintColumnHeadings(report, kLooseTabs);
    } else {
        // The summary opens a page of its own, under the nipples' headings.
        itemsOnLine_ = 0;
        PrintColumnHeadings(report, kCombinedTabs);
    }
    std::optional<NippleGroup> group;
    for (const Row& row : pass.rows) {
        // The progress counts rows read, including those merged into a group, so it reaches the
        // total even when few lines are printed.
        context_.progress.SetStatus(QString("Reporting: %1 of %2").arg(++rowNumber_).arg(pass.rows.size()), 3);
        NippleGroup next = fittings ? FittingGroupOf(row) : NippleGroupOf(row);
        if (group && group->key == next.key) {
            // Merging changes the quantity alone; the other texts on the line remain those of the
            // first row in the group.
            group->qty += next.qty;
            continue;
        }
        if (group)
            PrintNippleGroup(report, *group, fittings);
        group = std::move(next);
    }
    // The last group has no later row to push it out, so it is printed here. Without rows there is
    // no group, and the headings stand alone.
    if (group)
        PrintNippleGroup(report, *group, fittings);
}

FabPrinter::NippleGroup FabPrinter::NippleGroupOf(const Row& row) const {
    // The lengths are compared as the nipples were measured, in single precision.
    const float inches = static_cast<float>(row[Line::NippleInches]);
    const QString tag = NippleKindTag(row);
    // The parts of the key are joined with line breaks so that they cannot run together: "1" and
    // "12" would otherwise equal "11" and "2".
    return {.key = row.Trimmed(Line::NippleFinish) + '\n' + row.Trimmed(Line::SizeN) + '\n' + QString::number(inches) +
                   '\n' + tag,
            .qty = row[Line::Qty],
            .finish = row.Trimmed(Line::NippleFinish),
            .size = row.Trimmed(Line::SizeN),
            .size2 = row.Trimmed(Line::Size2),
            .sizeText = row.Trimmed(Line::sInch),
            .item = row.Trimmed(Line::Abbr),
            .endOp = row.Trimmed(Line::EndOp),
            .kindTag = tag,
            .fabbed = row[Line::IsFabbedNipple]};
}

// The sizes are joined into one description that serves both as part of the key and as the text
// printed, so fittings that would read alike in finish, item and size are added up.
FabPrinter::NippleGroup FabPrinter::FittingGroupOf(const Row& row) const {
    const QString sizes =
        PipeDescription(row.Get(Line::Size1), row.Get(Line::Size2), row.Get(Line::Size3), row.Get(Line::Size4));
    return {.key = row.Trimmed(Line::Finish) + '\n' + row.Trimmed(Line::Abbr) + '\n' + sizes,
            .qty = row[Line::Qty],
            .finish = row.Trimmed(Line::Finish),
            .sizeText = sizes,
            .item = row.Trimmed(Line::Abbr),
            .listNo = row.Trimmed(Line::ListNo)};
}

void FabPrinter::PrintNippleGroup(Report& report, const NippleGroup& group, bool fittings) {
    // One line must fit above the bottom margin with 0.15 inch to spare; at 6 lines to the inch
    // that is about 0.32 inch. A new page repeats the column headings with the tabs of the summary
    // being printed.
    if (report.y + 1 / report.linesPerInch > report.PageHeight() - report.margins.bottom - 0.15) {
        report.NewPage();
        itemsOnLine_ = 0;
        PrintColumnHeadings(report, fittings ? kLooseTabs : kCombinedTabs);
    }
    // PrintNippleFittingLine leaves a bold font behind, so the row font is set again before each
    // group.
    report.RestoreFont(kRowFont);
    if (fittings)
        PrintNippleFittingLine(report, group);
    else
        PrintNippleLine(report, group);
    report.NewLine();
}

// Uses the same tabs as the pieces, with the label cell left empty because a group may cover
// several labels.
void FabPrinter::PrintNippleLine(Report& report, const NippleGroup& group) {
    const MaterialSettings& material = db_.Material();
    const FractionMode mode = context_.fractionMode;
    report.RestoreTabs(kCombinedTabs);
    ReportCells& cells = cells_.emplace(context_, report);
    cells.ReportPrintLeft({});
    cells.ReportPrintLeft(QString::number(group.qty));
    cells.ReportPrintLeft(group.size);
    QString length;
    if (group.item == material.nippleCloseAbbr || group.item == material.nippleCloseAbbrImport) {
        length = " CLO";
    } else if (db_.Nipples().IsNippleKindAbbr(db_.Abbrs().NormalizeAbbr(group.item, context_.job.currentBranchIndex))) {
        // The length is split in whole quarter inches, as in LineLengthText: "7.5" gives 30
        // quarters, under the 48 of a foot, so 0 feet and 7.5 inches.
        const int quarters = qRound(TextToFloatParsed(group.size2) * 4);
        length = PadLeft(QString::number(quarters / 48), 2, " ") + " - " +
                 DecimalSizeToFraction(VarToQuarterText(quarters % 48 / 4.0, mode), report_.showQuarter, mode);
    } else if (group.sizeText.compare("CLO", Qt::CaseInsensitive) != 0) {
        length = " 0 - " + (group.sizeText.isEmpty() ? QString("0")
                                                     : DecimalSizeToFraction(VarToQuarterText(group.sizeText, mode),
                                                                             report_.showQuarter, mode));
    } else {
        length = " " + T("CLO");
    }
    cells.ReportPrintLeft("X " + length);
    // The tag was stored translated by NippleKindTag, hence the comparison with translated text.
    if (group.kindTag == T("IMP"))
        report.PrintAt(report.x + 0.04, group.kindTag);
    else if (group.kindTag == T("S80"))
        report.PrintAt(3.05, group.kindTag);
    // Fills its cell for stock nipples as well, which keeps the finish after it in the right
    // column.
    PrintFabbedNippleMark(report, cells, group.fabbed, group.endOp);
    cells.ReportPrintLeft(group.finish == material.finishNoShow ? QString() : T(words_.GetLabelFinish(group.finish)));
}

void FabPrinter::PrintNippleFittingLine(Report& report, const NippleGroup& group) {
    const MaterialSettings& material = db_.Material();
    report.RestoreTabs(kLooseTabs);
    ReportCells& cells = cells_.emplace(context_, report);
    // Despite its name this holds the part name for the branch; the bin location is looked up
    // separately at the end.
    const QString bin = db_.Parts().GetBrennicPartName(group.listNo, context_.job.currentBranchIndex);
    cells.ReportPrintLeft(
        group.finish == material.finishNoShow ? QString() : T(db_.Parts().GetListNoFinish(group.listNo, group.finish)));
    cells.ReportPrintLeft(QString::number(group.qty));
    cells.ReportPrintLeft("_____");
    cells.ReportPrintLeft({});
    PrintPartName(report, cells, bin);
    // Sets the font for the sizes and the description, whatever PrintPartName has left in place.
    report.SetFont("Arial", kFontSize);
    report.font.bold = true;
    cells.ReportPrintLeft({});
    // The sizes are one joined text, not a cell for each, so it is printed directly and the
    // columns are then skipped to reach the description.
    report.Print(group.sizeText);
    cells.ReportSkipColumns(3);
    cells.ReportPrintLeft(db_.Abbrs().GetAbbrDescTrimmed(group.item));
    if (ShowBins())
        PrintBin(report, cells, db_.ListNos().GetBinLoc(group.listNo, context_.job.currentBranchIndex), 3);
}

}  // namespace korvel::fab_print
