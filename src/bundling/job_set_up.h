// What opening a job for bundling checks and rewrites in it before the pieces are gathered: its version marks,
// the structure BundlingLine needs, the tags' sort keys, the lines' original order and the header texts.
#pragma once

#include <QString>

namespace korvel {

class Connection;
class Prompts;
struct ProgramInfo;

struct JobVersionCheck {
    bool renormalise = false;      ///< The tags' and labels' sort keys were made by an older program.
    bool forceRebuild = false;     ///< BundlingLine must be built anew.
    bool internalsNeeded = false;  ///< The lines' internal values must be set.
};

/// Reads the job's version marks and brings the ones this check owns up to date. Never throws: a job whose marks
/// cannot be read or written is opened as it is.
JobVersionCheck CheckJobVersion(Connection& job, const ProgramInfo& program);

/// BundlingLine lacks the columns that tags are kept in.
bool BundlingStructureOld(Connection& job);

/// What the job owes the listing's rules before bundling can go on.
enum class JobUpkeep { None, Upgrade, ReSynch };
JobUpkeep UpkeepDue(Connection& job, bool structureOld, int templateUpdateVersion, int templateReSynchVersion);

/// The rebuild that a version check asked for.
void MarkForRebuild(Connection& job);
/// BundleSortedLabel and SortedLabel of every piece from its tag and label, and the program's version; one
/// transaction. Never throws.
void RenormaliseSortKeys(Connection& job, const ProgramInfo& program, bool sortAlphaFirst);
/// Every line's entry order and ID are kept, for the report and the next build. The user is told when that failed.
void KeepOriginalOrder(Connection& job, Prompts& prompts);
/// "Project Name", CompanyName and CustomerName keep only their first plain line; rich text becomes plain.
void CleanHeaderTexts(Connection& job);
/// The label service's project that the job's bundles were registered with; "" when none.
QString JobBitRipProject(Connection& job);
/// The set-up is over: the internal values are set and no build is running.
void FinishSetUp(Connection& job);

/// The plain text of a rich-text value, paragraphs as CR LF.
QString PlainTextOfRtf(const QString& rtf);

}  // namespace korvel
