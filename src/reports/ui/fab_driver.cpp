// The walk over the gathered sections of the fabrication report, and what a section without rows says.
#include <QApplication>
#include <QDate>
#include <QHash>
#include <set>

#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/label_codes.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/requests/header_pages.h"
#include "core/roles.h"
#include "core/sizes.h"
#include "core/time_logs.h"
#include "core/ui/non_stock_report.h"
#include "core/ui/report_cells.h"
#include "core/ui/report_output.h"
#include "core/ui/user_bitmap.h"
#include "core/window_directory.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "data/record_edits.h"
#include "data/sections/size_breaks.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/report/barcode.h"
#include "platform/report/report.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/system/scoped.h"
#include "reports/fab/depth_checks.h"
#include "reports/fab/metric_line.h"
#include "reports/fab/piece_codes.h"
#include "reports/ui/fab_components.h"
#include "reports/ui/fab_printer.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel::fab_print {

namespace {

struct SectionStatus {
    FabSection section;
    const char* status;
};
// StatusOf searches this table by section. Different sections may share a text, as the three
// entry-order ones do.
constexpr SectionStatus kStatuses[] = {
    {FabSection::Header, "Creating Header Report"},
    {FabSection::Lines, "Creating Branchline Report"},
    {FabSection::Vorlet, "Creating Vorlet Report"},
    {FabSection::LineCutList, "Creating Line Cut List Report"},
    {FabSection::Nipple, "Creating Nipple Report"},
    {FabSection::Nip25, "Creating Large Nipple Report"},
    {FabSection::NippleGxG, "Creating Grooved Loose Nipple Report"},
    {FabSection::WeldAndMain, "Creating Combined Welded and Main Report"},
    {FabSection::Welded, "Creating Weld && Main Report"},
    {FabSection::OutletDetail, "Creating Outlet Detail Report"},
    {FabSection::Outlet, "Creating Outlet Report"},
    {FabSection::MainNonWelded, "Creating Main Report"},
    {FabSection::MainCutList, "Creating Main Cut List Report"},
    {FabSection::Loose, "Creating Loose Report"},
    {FabSection::LooseExtra, "Creating Loose Report"},
    {FabSection::Hanger, "Creating Hanger Report"},
    {FabSection::HangerByFoot, "Creating Material By the Foot Report"},
    {FabSection::Assembly, "Creating Assembly Report"},
    {FabSection::EntryOrder, "Creating Non Entry Order Report"},
    {FabSection::EntryOrderNipples, "Creating Non Entry Order Report"},
    {FabSection::EntryOrderNipplesFittings, "Creating Non Entry Order Report"},
    {FabSection::NonStock, "Creating Non Stock Report"},
};

// PrintPass treats these two lists more strictly: they drop every combined fitting and every piece
// without a length, and their rows never go to PrintLineRow.
bool IsCutList(FabSection section) {
    return section == FabSection::LineCutList || section == FabSection::MainCutList;
}

}  // namespace

QString FabPrinter::StatusOf(FabSection section) {
    for (const auto& [each, status] : kStatuses)
        if (each == section)
            return status;
    // A section missing from the table gets an empty status rather than an error.
    return {};
}

// Runs the passes in their given order. The index is a member, not a local, so that code called
// further down can tell which pass is printing.
void FabPrinter::Print(Report& report) {
    DefineTabSets(report);
    for (current_ = 0; current_ < passes_.size(); ++current_) {
        const SectionPass& pass = passes_[current_];
        context_.progress.SetStatus(StatusOf(pass.section));
        // A pass of near-end welds adds its assemblies to those already recorded; any other pass
        // starts with an empty list.
        if (!pass.nearEndWelds)
            ClearDiagrams();
        // Settled before the NewPage below, so that threaded_ already fits this pass when its page
        // starts.
        NoteThreadedGroup(pass);
        // The fittings on the short nipples follow their nipples on the same page.
        if (current_ > 0 && pass.section != FabSection::EntryOrderNipplesFittings)
            report.NewPage();
        PrintSection(report, pass);
        // Neighbouring passes may belong to one section, and the pictures wait for the last of
        // them: for Welded, Welded, Loose they are printed after the second and the third pass.
        const bool sectionEnds = current_ + 1 == passes_.size() || passes_[current_ + 1].section != pass.section;
        if (sectionEnds)
            PrintAssemblyDiagrams(report);
        // A pass is not read again once it has printed, and a large job's rows make way for its pages. The last
        // stays the current pass to the end of the report.
        if (current_ + 1 < passes_.size()) {
            // The map points into the rows of this pass, so it is emptied before they are
            // released.
            rowsById_.clear();
            Rows().swap(passes_[current_].rows);
        }
    }
    allDone_ = true;
    // The loop ends with the index one past the last pass, so it is set back.
    current_ = passes_.size() - 1;
    context_.progress.SetStatus("Reports Created");
}

// Judges the whole pass by its first row: threaded_ becomes true when the grouping option is on
// and that row has a T end. Other sections and empty passes leave the value as it was.
void FabPrinter::NoteThreadedGroup(const SectionPass& pass) {
    const bool welded = pass.section == FabSection::Welded ||
                        (pass.section == FabSection::OutletDetail && !request_.sections.combineFabWeldMain);
    if (welded && !pass.rows.empty())
        threaded_ = report_.groupThreadedWeld && HasEnd(pass.rows.front(), "T");
}

/// The header and non-stock pages print from the job itself; every other section from its rows.
void FabPrinter::PrintSection(Report& report, const SectionPass& pass) {
    if (pass.section == FabSection::Header) {
        // The header pages are printed by whoever offers them in the window directory; when nobody
        // does, the pass prints nothing here.
        if (context_.windows.Offers<PrintHeaderPages>())
            context_.windows.Open(PrintHeaderPages{.report = report,
                                                   .job = job_,
                                                   .jobName = ChangeFileExt(request_.jobFileName, ""),
                                                   .paperworkBoxes = request_.paperworkBoxes});
        return;
    }
    if (pass.section == FabSection::NonStock) {
        // A job without a header record gets a new JobHeader row in its place, so the text can be
        // read the same way.
        const Row header = job_.QueryFirst("SELECT NonStock FROM JobHeader").value_or(job_.NewRow("JobHeader"));
        PrintNonStockBody(report, header.Get(JobHeader::NonStock).ToText());
        return;
    }
    PrintPass(report, pass);
}

// Resets the state that the row printers share, then takes one of three ways: the nipple
// summaries, the outlet summary, or the loop that picks a printer for each row.
void FabPrinter::PrintPass(Report& report, const SectionPass& pass) {
    // An empty pass has no front row to read, so its size is given as empty text.
    sizeBreaks_.emplace(db_, pass.rows.empty() ? QString() : pass.rows.front().Trimmed(Line::SizeP));
    rowsById_.clear();
    const bool outlets = pass.section == FabSection::Outlet;
    // The map holds pointers, so the pass's rows must not be moved or changed in number while it
    // is in use. Where two rows share an OldID the later one wins. The outlet section leaves the
    // map empty.
    for (std::size_t i = 0; !outlets && i < pass.rows.size(); ++i)
        rowsById_[pass.rows[i][Line::OldID]] = &pass.rows[i];
    smallSizeSeen_ = largeSizeSeen_ = false;
    if (!pass.nearEndWelds)
        depthChecks_.ResetGrooves();
    lastLabel_ = kNoGroup;
    lastColor_ = kNoGroup;
    // Zero matches no combined fitting, since only rows with a nonzero AddFitToID are compared
    // with it. A fitting at the very start of a pass is therefore passed over.
    lastMasterId_ = 0;
    if (pass.rows.empty()) {
        PrintNoDataMessage(report, pass.section);
        return;
    }
    // Turned false by std::exchange when a row is handed to a printer, not when it is read, so
    // rows skipped before that leave it true.
    bool first = true;
    rowNumber_ = 0;
    rowPage_ = 0;
    if (pass.section == FabSection::EntryOrderNipples || pass.section == FabSection::EntryOrderNipplesFittings) {
        PrintNippleSummaries(report, pass);
        return;
    }
    if (outlets) {
        // Emptied before the rows and printed after the last of them, so nothing carries over from
        // an earlier outlet pass.
        summary_ = {};
        for (const Row& row : pass.rows) {
            context_.progress.SetStatus(QString("Reporting: %1 of %2").arg(++rowNumber_).arg(pass.rows.size()), 3);
            PrintOutletSummaryRow(report, row, std::exchange(first, false));
        }
        PrintOutletSummaryLine(report);
        return;
    }
    // Null for sections without a printer of their own; a row there that none of the earlier
    // branches takes prints nothing.
    const RowPrinter printer = RowPrinterOf(pass.section);
    // For example, with lastMasterId_ at 7, a fitting with AddFitToID 7 goes on if it is a line
    // row outside the cut lists, while one with AddFitToID 8 is skipped.
    for (const Row& row : pass.rows) {
        // A combined fitting prints inside its piece's row, and on its own only right after it.
        if (row[Line::AddFitToID] != 0 &&
            (IsCutList(pass.section) || row[Line::AddFitToID] != lastMasterId_ || !IsLineRow(pass, row)))
            continue;
        // A length up to 0.01 inch counts as none, and so does any length without a pipe size.
        // Outside the cut lists only welded rows that are not line rows are dropped for it, and
        // the outlet detail drops none.
        const bool noLength = row[Line::Inches] <= 0.01 || row.Trimmed(Line::SizeP).isEmpty();
        // A piece without a length prints nothing, and is not counted among the pieces printed.
        if (noLength && (IsCutList(pass.section) ||
                         (pass.section != FabSection::OutletDetail && !IsLineRow(pass, row) && IsWeldedRow(pass, row))))
            continue;
        // The counter moves only past the skips, while the total is that of all rows: with 2 of 10
        // rows skipped, the last status reads 8 of 10.
        context_.progress.SetStatus(QString("Reporting: %1 of %2").arg(++rowNumber_).arg(pass.rows.size()), 3);
        // Points into the pass's rows only while this row prints, for headings that may be needed
        // on the way, and is cleared before the next row.
        headingRow_ = &row;
        if (pass.section == FabSection::WeldAndMain && !first)
            BetweenWeldsAndMains(report, row);
        // The order of these tests matters: a row that is both a line row and a welded one prints
        // as a line row, except in the cut lists, where it goes on to the welded test.
        if (pass.section == FabSection::OutletDetail)
            PrintOutletDetailRow(report, row, std::exchange(first, false));
        else if (!IsCutList(pass.section) && IsLineRow(pass, row))
            PrintLineRow(report, pass, row, std::exchange(first, false));
        else if (IsWeldedRow(pass, row))
            PrintWeldedRow(report, row, std::exchange(first, false));
        else if (printer)
            (this->*printer)(report, pass, row, std::exchange(first, false));
        // Kept for the next row: BetweenWeldsAndMains compares it with that row's type to find
        // where the welded pieces end.
        pageSecType_ = row[Line::SecType];
        // The one list of the order of entry: a piece under the page's header leaves it behind, so that the items
        // after it start their headings on a line of their own.
        if (report_.entryOrderOverride && pageSecType_ != 5 && !IsHangerOrAssembly(pageSecType_))
            afterHeader_ = false;
        headingRow_ = nullptr;
        rowPage_ = report.PageNumber();
    }
}

// Acts only at the step from a row of type 3 to a row of another type that has a length and a
// size, and only once the page is filled beyond 1.6.
void FabPrinter::BetweenWeldsAndMains(Report& report, const Row& row) {
    if (pageSecType_ != 3 || row[Line::SecType] == 3 || row[Line::Inches] <= 0.01 ||
        row.Trimmed(Line::SizeP).isEmpty() || report.y <= 1.6)
        return;
    // The mains after the sketches take their own headings, or a page when a main with its parts would not fit.
    const int lines = db_.Groups().AssemblyParts(row.Trimmed(Line::Abbr)) + 11 + NoteLines(row);
    // With 4 parts, no note lines and 6 lines to the inch, 15 lines need 2.5 inches above the
    // bottom margin, or a new page starts.
    if (report.y + lines / report.linesPerInch > report.PageHeight() - report.margins.bottom)
        report.NewPage();
    else
        PrintColumnHeadings(report, kCombinedTabs);
    // The coming row's label is noted as the last one, so that a comparison with it finds no
    // change of group.
    lastLabel_ = WithoutDecimals(row.Trimmed(Line::Label));
    suppressGroupRule_ = true;
}

// Returns a pointer to a member function, which PrintPass calls only for rows that are neither
// outlet details, nor line rows outside the cut lists, nor welded rows.
FabPrinter::RowPrinter FabPrinter::RowPrinterOf(FabSection section) {
    switch (section) {
        case FabSection::LineCutList:
        case FabSection::MainCutList:
        case FabSection::Nip25: return &FabPrinter::PrintRow;
        case FabSection::MainNonWelded:
        case FabSection::WeldAndMain: return &FabPrinter::PrintMainPassRow;
        case FabSection::Loose:
        case FabSection::LooseExtra:
        case FabSection::Hanger:
        case FabSection::HangerByFoot:
        case FabSection::Assembly: return &FabPrinter::PrintItemRow;
        case FabSection::EntryOrder: return &FabPrinter::PrintEntryOrderRow;
        default: return nullptr;
    }
}

/// The one list of an entry-order run: each row as its own kind prints.
void FabPrinter::PrintEntryOrderRow(Report& report, const SectionPass& pass, const Row& row, bool first) {
    const int secType = row[Line::SecType];
    // The same limits as noLength in PrintPass. A type 3 row that fails them goes to PrintItemRow,
    // and so does a type 4 row when weldsAndMains is chosen; without that choice type 4 goes to
    // PrintMainRow whatever its length.
    const bool hasLength = row[Line::Inches] > 0.01 && !row.Trimmed(Line::SizeP).isEmpty();
    // With the welds and mains' cut list chosen, a main is a row of that list.
    if (secType == 4 && !request_.sections.weldsAndMains)
        PrintMainRow(report, row, first);
    else if ((secType == 3 || secType == 4) && hasLength)
        PrintRow(report, pass, row, first);
    else
        PrintItemRow(report, pass, row, first);
}

// Only fits PrintMainRow, which needs no pass, to the signature that RowPrinterOf returns.
void FabPrinter::PrintMainPassRow(Report& report, const SectionPass&, const Row& row, bool first) {
    PrintMainRow(report, row, first);
}

namespace {

struct NoDataMessage {
    FabSection section;
    const char* message;
    bool unlessLabelOrder;  ///< The labels' order of the lines has its own pages for them.
};
// An empty pass of a section not listed here prints no message.
constexpr NoDataMessage kNoDataMessages[] = {
    {FabSection::Welded, "No Welded Main data exists for this job", false},
    {FabSection::MainNonWelded, "No Non-welded Main data exists for this job", false},
    {FabSection::WeldAndMain, "No Welded or Non-welded Main data exists for this job", false},
    {FabSection::MainCutList, "No Main Cut List data exists for this job", false},
    {FabSection::Lines, "No Branchline data exists for this job", true},
    {FabSection::Nipple, "No Nipple data exists for this job", true},
    {FabSection::Loose, "No Loose data exists for this job", false},
};

}  // namespace

// True when the lines or the mains are ordered by label, are not optimized, and at least one
// section that prints them is chosen. Optimized lines do not settle the answer; the mains are
// still asked.
bool FabPrinter::LabelOrder() const {
    const Orderings ordering = db_.Ordering();
    const auto checked = [&](OrderingType type) {
        return ordering.OrderingChecked(OrderingTypeName(type) + "OrderLabel");
    };
    const SectionChoices& s = request_.sections;
    if (checked(OrderingType::ReportLine) && !LinesOptimized() && (s.fabLines || s.nipple))
        return true;
    return checked(OrderingType::ReportWeld) && !MainsOptimized() && (s.welded || s.mainsNonWelded || s.weldsAndMains);
}

void FabPrinter::PrintNoDataMessage(Report& report, FabSection section) {
    // The end of the table has to be ruled out before the entry is read. LabelOrder is asked only
    // for entries that carry the flag.
    const auto found = std::ranges::find(kNoDataMessages, section, &NoDataMessage::section);
    if (found == std::end(kNoDataMessages) || (found->unlessLabelOrder && LabelOrder()))
        return;
    const char* message = found->message;
    // PrintPass comes here before any row printer has run, so the message sets its own tabs, font
    // and left edge.
    SetMessageTabs(report);
    report.RestoreFont(kRowFont);
    report.x = report.margins.left;
    report.Print(T(message));
    report.NewLine();
}

}  // namespace korvel::fab_print
