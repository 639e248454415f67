// What the tally of optimised pipe leaves for the job scheduler: one Scrap row for each pipe group, with the
// sticks it used up and the scrap it left.
#pragma once

#include <QString>
#include <vector>

namespace korvel {

class Connection;
class TModDB;

enum class ScrapKind { Line, MainWeld };

struct ScrapGroup {
    ScrapKind kind = ScrapKind::Line;
    QString pipeCode;      ///< The group's PipeCode, stored as Abbr.
    QString pipeCodeText;  ///< The code whose stock length applies.
    QString sizeP;
    QString finish;
    int pieces = 0;
    float inches = 0;
    int lengths = 0;  ///< Sticks.
    int scrapFeet = 0;
    int scrapPercent = 0;
};

/// Sticks of `stockFeet` less the pieces' total in whole feet, rounded up; and that as a part of the sticks.
struct ScrapFigures {
    int feet = 0;
    int percent = 0;
};
ScrapFigures ScrapOf(double stockFeet, int sticks, float inches);

/// Every tally run begins without the labour of the last; its job schedule writes the new.
void ClearLaborTally(Connection& job);

/// Replaces the job's Scrap rows by those of this run, in one transaction, and keeps the largest scrap percentage
/// in JobOther when there is one.
void SaveScrap(const TModDB& db, Connection& job, const std::vector<ScrapGroup>& groups);

}  // namespace korvel
