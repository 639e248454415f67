// The report options on their way between the store, the user who edits them, and the outputs that obey them.
#pragma once

#include "core/options/option_table.h"
#include "core/report_options.h"

namespace korvel {

struct Context;

/// Puts the stored options in force: within their ranges, and as far as the user's rights allow.
/// Throws `Error` for a nipple length that does not exist, but only after loading all the others.
void LoadListingOptions(const Context& context);

/// After a change of role: the stored options that need a role come into force, or go out of it.
void PutRoleOptionsInForce(const Context& context);

/// The options as the user is to see them: as stored, but for those that are `kKeptInForce`.
/// Only the members that have a row in the table are filled.
ReportOptions ReadReportOptions(const Context& context, const SectionStore& store);
/// The same, with the `kKeptInForce` options taken from `kept`: those that the user is editing and has not yet put
/// in force.
ReportOptions ReadReportOptions(const Context& context, const SectionStore& store, ReportOptions kept);
void WriteReportOptions(const Context& context, ReportOptions options, SectionStore& store);

/// Stores the options and puts them in force. Open jobs are checked again, once, when a change affects their
/// lines, or when the caller knows of another such change (`linesChange`).
void CommitReportOptions(const Context& context, const ReportOptions& options, bool linesChange = false);

/// The whole per cent of scrap that the shop adds to pipe. Only users with a role charge scrap.
int ScrapPercent(const Context& context);

/// Pieces between two thread- or groove-depth checks, from its stored text: the whole number it begins with, so that
/// " 25" or "25.0" checks as often on the labels as on the fabrication report. 0 or less checks none.
int DepthCheckEvery(const QString& stored);

/// Changes one switch, both in force and in the settings.
void StoreReportOption(const Context& context, bool ReportOptions::*option, bool on);

}  // namespace korvel
