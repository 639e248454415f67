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
#include "core/roles.h"
#include "core/sizes.h"
#include "core/time_logs.h"
#include "core/ui/non_stock_report.h"
#include "core/ui/report_cells.h"
#include "core/ui/report_output.h"
#include "core/ui/user_bitmap.h"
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

QString FabPrinter::StatusOf(FabSection section) {
    switch (section) {
        case FabSection::LineCutList: return "Creating Line Cut List Report";
        case FabSection::MainNonWelded: return "Creating Main Report";
        default: return "Creating Main Cut List Report";
    }
}

void FabPrinter::Print(Report& report) {
    DefineTabSets(report);
    for (current_ = 0; current_ < passes_.size(); ++current_) {
        const SectionPass& pass = passes_[current_];
        context_.progress.SetStatus(StatusOf(pass.section));
        if (!pass.nearEndWelds)
            ClearDiagrams();
        if (current_ > 0)
            report.NewPage();
        PrintPass(report, pass);
        const bool sectionEnds = current_ + 1 == passes_.size() || passes_[current_ + 1].section != pass.section;
        if (sectionEnds)
            PrintAssemblyDiagrams(report);
    }
    allDone_ = true;
    current_ = passes_.size() - 1;
    context_.progress.SetStatus("Reports Created");
}

void FabPrinter::PrintPass(Report& report, const SectionPass& pass) {
    sizeBreaks_.emplace(db_, pass.rows.empty() ? QString() : pass.rows.front().Trimmed(Line::SizeP));
    rowsById_.clear();
    for (const Row& row : pass.rows)
        rowsById_[row[Line::OldID]] = &row;
    smallSizeSeen_ = largeSizeSeen_ = false;
    if (!pass.nearEndWelds)
        depthChecks_.ResetGrooves();
    lastLabel_ = kNoGroup;
    lastColor_ = kNoGroup;
    threaded_ = report_.groupThreadedWeld && !report_.entryOrderOverride && !pass.rows.empty() &&
                (pass.rows.front().Trimmed(Line::EndOp1) == "T" || pass.rows.front().Trimmed(Line::EndOp2) == "T");
    if (pass.rows.empty()) {
        PrintNoDataMessage(report, pass.section);
        return;
    }
    bool first = true;
    rowNumber_ = 0;
    for (const Row& row : pass.rows) {
        // A combined fitting prints inside its piece's row.
        if (row[Line::AddFitToID] != 0)
            continue;
        const bool main = pass.section == FabSection::MainNonWelded;
        if (!main && (row[Line::Inches] <= 0.01 || row.Trimmed(Line::SizeP).isEmpty()))
            continue;
        context_.progress.SetStatus(QString("Reporting: %1 of %2").arg(++rowNumber_).arg(pass.rows.size()), 3);
        if (IsWeldedRow(pass, row))
            PrintWeldedRow(report, row, std::exchange(first, false));
        else if (main)
            PrintMainRow(report, row, std::exchange(first, false));
        else
            PrintRow(report, pass, row, std::exchange(first, false));
    }
}

void FabPrinter::PrintNoDataMessage(Report& report, FabSection section) {
    const char* message = section == FabSection::MainNonWelded ? "No Non-welded Main data exists for this job"
                          : section == FabSection::MainCutList ? "No Main Cut List data exists for this job"
                                                               : nullptr;
    if (!message)
        return;
    SetMessageTabs(report);
    report.RestoreFont(kRowFont);
    report.x = report.margins.left;
    report.Print(T(message));
    report.NewLine();
}

}  // namespace korvel::fab_print
