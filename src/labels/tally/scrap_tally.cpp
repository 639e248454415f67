/*
 * Works out what the stock pipe of a group leaves as scrap, and stores the groups' figures with
 * the job. ScrapOf is plain arithmetic; SaveScrap takes groups whose figures are already filled
 * in, adds their descriptions and item numbers from the catalogue, and writes them.
 * ClearLaborTally empties a separate table and opens no transaction of its own.
 */
#include "labels/tally/scrap_tally.h"

#include <algorithm>

#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "platform/db/connection.h"
#include "schema/job.h"
#include "tessellib/numbers.h"

namespace korvel {

// Three sticks of 21 feet hold 63 feet. Pieces of 700 inches are 58.33 feet, rounded to 58, which
// leaves 5 feet. That is 7.94 percent of the stock, given as 8 because the percentage is rounded
// up.
ScrapFigures ScrapOf(double stockFeet, int sticks, float inches) {
    const double stock = stockFeet * sticks;
    const int used = static_cast<int>(RoundDecimals(0, inches / 12.0));
    // A pipe without a stock length leaves no scrap that could be measured.
    if (stock <= 0)
        return {};
    // Sticks that hold less than the pieces (special pipe's one-foot placeholder, or pieces longer than a stick)
    // leave no scrap; they never leave less than none.
    const int feet = std::max(0, CeilToInt(static_cast<float>(stock - used)));
    return {feet, CeilToInt(static_cast<float>(feet / stock * 100))};
}

void ClearLaborTally(Connection& job) {
    job.Execute("DELETE FROM LaborTally");
}

void SaveScrap(const TModDB& db, Connection& job, const std::vector<ScrapGroup>& groups) {
    const std::optional<Row> header = job.QueryFirst("SELECT JobID FROM JobHeader");
    const QString jobId = header ? header->Trimmed(JobHeader::JobID) : QString();
    // The delete, the inserts and the update of JobOther share one commit, so that a half-written
    // set of groups is not kept.
    Transaction transaction(job);
    job.Execute("DELETE FROM Scrap");
    int largest = 0;
    for (const ScrapGroup& group : groups) {
        Row row = job.NewRow("Scrap");
        row.Set(Scrap::JobID, jobId);
        row.Set(group.kind == ScrapKind::Line ? Scrap::Line : Scrap::MainWeld, true);
        row.Set(Scrap::Abbr, group.pipeCode);
        row.Set(Scrap::SizeP, group.sizeP);
        row.Set(Scrap::Finish, group.finish);
        row.Set(Scrap::Desc, db.Abbrs().GetAbbrDescTrimmed(group.pipeCode));
        // A code without a row in the catalogue is still stored; its Desc_Spanish, Kind and Type
        // then stay as NewRow left them.
        if (const Row* family = db.Abbrs().AbbrRow(group.pipeCode)) {
            row.Set(Scrap::Desc_Spanish, family->Get("Desc_Spanish"));
            row.Set(Scrap::Kind, family->Get("Kind"));
            row.Set(Scrap::Type, family->Get("Type"));
        }
        const QString listNo =
            db.Materials().GetMatlListNoOf({.abbr = group.pipeCode, .size1 = group.sizeP, .finish = group.finish});
        row.Set(Scrap::Listno, listNo);
        row.Set(Scrap::BrennicPartName, db.Parts().GetListNoBrennicPartName(listNo));
        row.Set(Scrap::PipeMaxLen, db.Pipes().GetPipeMaxLenOrDefault(group.pipeCodeText));
        row.Set(Scrap::Pieces, group.pieces);
        row.Set(Scrap::TotalPipeInches, group.inches);
        row.Set(Scrap::Lengths, group.lengths);
        row.Set(Scrap::ScrapFt, group.scrapFeet);
        row.Set(Scrap::ScrapPercent, group.scrapPercent);
        job.Insert("Scrap", row);
        largest = std::max(largest, group.scrapPercent);
    }
    if (largest > 0)
        job.Execute("UPDATE JobOther SET MaxPipeScrapPercent=?", {largest});
    transaction.Commit();
}

}  // namespace korvel
