// The fabrication report: the pages that the cutter, the threader and the welder work from.
#pragma once

#include "core/requests/fab_cut_lists.h"
#include "platform/report/document.h"
#include "reports/fab/fab_request.h"
#include "reports/fab/sections.h"

class QWidget;

namespace korvel {

class Connection;
class TModDB;

/// Marks the job's lines, gathers the chosen sections and prints them. False when nothing came out.
bool RunFabReport(const TModDB& db, Connection& job, const FabReportRequest& request, QWidget* parent);

bool PrintCutLists(const TModDB& db, const PrintFabCutLists& request);

/// The pages, for a test to read; the job is marked as a run marks it.
ReportDocument ComposeFabReport(const TModDB& db, Connection& job, const FabReportRequest& request);

/// The pages of sections gathered beforehand from a marked job, for a test of how their rows print.
ReportDocument ComposeFabSections(const TModDB& db, Connection& job, const FabReportRequest& request,
                                  std::vector<SectionPass> passes);

}  // namespace korvel
