/*
 * Holds what one label run shares: the heading read once from the job, the section at hand and its
 * count, and the colour of the last piece reached. The constructor fills the fixed part. After
 * that a writer calls `BeginSection`, and then `ReachPiece` before it writes a piece's labels,
 * because later colour tests and titles go by what that call stored. The simple text file is
 * optional, so its writers do nothing while none is open.
 */
#include "labels/zpl/label_run.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/job_numbers.h"
#include "data/catalogue/pipe_lookups.h"
#include "platform/db/connection.h"
#include "platform/system/progress.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// An empty table yields a new row, so a job that lacks this record still gets a heading. Rows
// after the first are ignored.
Row OnlyRow(Connection& job, const QString& table) {
    Rows rows = job.ReadTable(table);
    return rows.empty() ? job.NewRow(table) : std::move(rows.front());
}

JobHeading ReadHeading(Connection& job) {
    const Row header = OnlyRow(job, "JobHeader");
    const Row other = OnlyRow(job, "JobOther");
    // Picked for any job, but it reaches the heading only if `Hybrid` is set. Type 0 takes the
    // first name, any other number the second.
    const char* maker = other[JobOther::HybridType] == 0 ? "Lubrizol" : "Spears";
    return {.jobNumber = JobNumberWithHybrid(header, other),
            .companyName = header.Trimmed(JobHeader::CompanyName),
            .projectName = header.Trimmed("Project Name"),
            .identifier = other.Trimmed(JobOther::LabelCompany),
            .hybridMaker = other[JobOther::Hybrid] ? maker : "",
            .plcNumber = VarToGroupedDigits(other.Get(JobOther::PlcNumber))};
}

}  // namespace

// Members are set in the order the header declares them, whatever the order here: `report`,
// `words` and `heading` need `db` or `job` set first, and `zpl` and `stock` need `report`. The
// four arguments are kept as references and must outlive the run.
LabelRun::LabelRun(const TModDB& database, Connection& jobFile, const LabelOptions& chosen, DepthReminders& counters)
    : db(database),
      job(jobFile),
      options(chosen),
      reminders(counters),
      report(db.context.report),
      fractionMode(db.context.fractionMode),
      words(db),
      heading(ReadHeading(job)),
      hangerTakeouts(RodTakeoutsOfJob(db, job)) {}

void LabelRun::BeginSection(LabelSection next, const QString& status, bool withQrCodes) {
    section = next;
    qrMode = withQrCodes;
    // Mains carry on the count of the section before them: after 12 counted labels the next is 13.
    if (next != LabelSection::Mains)
        sectionLabelCount = 0;
    SetStatus(status, 1);
}

bool LabelRun::InPipeSection() const {
    return section == LabelSection::Welds || section == LabelSection::Mains || section == LabelSection::CutList;
}

void LabelRun::ReachPiece(const Row& piece) {
    lastColor = piece.Trimmed(Line::ColorCode);
    pieceLabelWritten = true;
}

// A line with `Qty` 5 and `LabelSelectQty` 2 gets five labels in a full run and two in a reprint.
int LabelRun::CopiesOf(const Row& line) const {
    return line[options.allPiecesMode ? Line::Qty : Line::LabelSelectQty];
}

// Finish and code are joined without a separator, and the customer's setting decides which code
// column counts.
StockPipe LabelRun::PipeOf(const Row& piece) const {
    const auto code = db.context.customer.custSimplePipeMode ? Line::PipeCode_Cust : Line::PipeCode;
    return {piece.Trimmed(Line::PipeFinish) + piece.Trimmed(code), piece.Trimmed(Line::SizeP)};
}

void LabelRun::MeasureStock(const Row& piece) {
    stock.lengthFeet = db.Pipes().GetPipeMaxLenOrDefault(piece.Trimmed(Line::PipeCode));
}

// Ask this before `ReachPiece`, which stores the piece's own colour and would make the answer
// false. Case is ignored: "Red" after "RED" is not new.
bool LabelRun::IsNewColor(const Row& piece) const {
    return piece.Trimmed(Line::ColorCode).compare(lastColor, Qt::CaseInsensitive) != 0;
}

void LabelRun::WriteSimpleLine(const QString& line) {
    if (simpleFile)
        simpleFile->WriteLine(line);
}

void LabelRun::WriteSimpleLabel(std::initializer_list<QString> lines) {
    for (const QString& line : lines)
        WriteSimpleLine(line);
    WriteSimpleLine();
}

void LabelRun::SetStatus(const QString& text, int line) const {
    db.context.progress.SetStatus(text, line);
}

}  // namespace korvel
