/*
 * Runs the conversion of one project database into a new job: branch lines, mains, loose material,
 * hangers, then the header. Run fixes the order. The metric question of the project comes before
 * the passes because its answer decides how lengths and sizes are read, and the header comes after
 * them because it stores the final answer. The rest serves the passes: it gives rows to sections,
 * spots sections that share a label base, and makes and remembers labels. Metric flags and written
 * labels live in the reader, so what one pass sets holds for the next.
 */
#include "cadimport/hlf/hlf_reader.h"

#include "cadimport/hlf/hlf_import.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/site_settings.h"
#include "data/catalogue/branch_flags.h"
#include "data/customer_defaults.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/open/side_databases.h"
#include "data/sections/define_sections.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// The message in ReadDateRequired spells out the same number, so the two must be changed together.
constexpr int kDaysToDeliver = 30;
constexpr char kMetricQuestion[] = "Is this job entered in Metric Units?";
constexpr char kMetricCaption[] = "Data found suggesting Metric value input";

// Takes the rows by value to move them into the map. The key is still read from a whole row, since
// the move itself happens only inside push_back. Rows of one key keep the order of the query.
std::map<QString, Rows> BySection(Rows rows) {
    std::map<QString, Rows> sections;
    for (Row& row : rows)
        sections[HlfTables::KeyOf(HlfCol(row, "SectionID"))].push_back(std::move(row));
    return sections;
}

}  // namespace

// Call it only from inside a catch block: the bare throw passes on the exception being handled,
// with its own type, and would end the program if there were none. For other errors it returns,
// and the caller cancels its record and reports the row.
void StopWhenTheJobFailed(const Error& error) {
    if (dynamic_cast<const DiskError*>(&error) || dynamic_cast<const ReadOnlyError*>(&error) ||
        dynamic_cast<const LockedError*>(&error) || dynamic_cast<const MissingFileError*>(&error) ||
        dynamic_cast<const NetworkError*>(&error) || dynamic_cast<const DamagedError*>(&error))
        throw;
}

// Only trailing blanks are dropped: "v1 " and "V1" both give "V1", while " V1" keeps its blank and
// is another key.
QString HlfTables::KeyOf(const Value& sectionId) {
    QString key = sectionId.ToText().toUpper();
    while (!key.isEmpty() && key.back().isSpace())
        key.chop(1);
    return key;
}

HlfSectionRows::HlfSectionRows(const std::map<QString, Rows>& data, const std::vector<QString>& names, bool trimmed)
    : trimmed_(trimmed) {
    for (const QString& name : names) {
        names_.insert(name);
        // emplace keeps an entry that is already there, so the first of several like names in
        // header order stays the one that takes the unmatched rows.
        firstOfKey_.emplace(LookedUpAs(name), name);
    }
    // A row is found as its section is: by its trimmed name in a pass that trims, or " V1" would find no section.
    for (const auto& [key, rows] : data)
        for (const Row& row : rows)
            rows_[LookedUpAs(HlfCol(row, "SectionID").ToText())].push_back(&row);
}

QString HlfSectionRows::LookedUpAs(const QString& name) const {
    return HlfTables::KeyOf(Value(trimmed_ ? name.trimmed() : name));
}

// The name must be one of those given to the constructor, spelled exactly so, even in a pass that
// trims: the comparison at the end is exact, and at() throws for a key that no header name has.
Rows HlfSectionRows::Of(const QString& name) const {
    const QString key = LookedUpAs(name);
    const auto found = rows_.find(key);
    if (found == rows_.end())
        return {};
    Rows rows;
    for (const Row* row : found->second) {
        // With "V1" and "V1 " in the header, a row of "V1 " goes to the second by its exact name.
        // A row of "v1" matches neither and goes to the first, "V1".
        const QString own = HlfCol(*row, "SectionID").ToText();
        if ((names_.contains(own) ? own : firstOfKey_.at(key)) == name)
            rows.push_back(*row);
    }
    return rows;
}

// VAL sorts by number, so section 10 follows 9 and not 1, and the name settles equal numbers.
// Mains are sorted by pipe type before that, which keeps those of one type together.
HlfTables::HlfTables(Connection& file)
    : jobHeader(file.Query("SELECT * FROM JobHeader")),
      lineHeader(file.Query("SELECT * FROM LineHeader ORDER BY VAL(SectionID), SectionID, PipeType")),
      mainHeader(file.Query("SELECT * FROM MainHeader ORDER BY PipeType, VAL(SectionID), SectionID")),
      miscHeader(file.Query("SELECT * FROM MiscHeader ORDER BY VAL(SectionID), SectionID")),
      hangerHeader(file.Query("SELECT * FROM HangerHeader ORDER BY VAL(SectionID), SectionID")),
      lineData(BySection(file.Query("SELECT * FROM LineData ORDER BY SectionID, RefNum"))),
      mainData(BySection(file.Query("SELECT * FROM MainData ORDER BY SectionID, RefNum"))),
      miscData(BySection(file.Query("SELECT * FROM MiscData ORDER BY SectionID, RefNum"))),
      hangerData(BySection(file.Query("SELECT * FROM HangerData ORDER BY SectionID, RefNum"))) {
    file.Query("SELECT * FROM Errors");
}

// The reader holds references to what it is given, so these objects must outlive it. noFitting_
// and minWeld6_ are read through db_, which is declared before them and therefore already bound.
HlfReader::HlfReader(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job, const HlfTables& hlf,
                     const HtjTables& htj)
    : db_(db),
      context_(db.context),
      run_(run),
      host_(host),
      job_(job),
      hlf_(hlf),
      htj_(htj),
      fractions_(db.context.fractionMode),
      errors_(run),
      noFitting_(db.Material().noFittingAbbr),
      minWeld6_(db.BranchFlags().BranchMinWeld6(run.warehouseCode)) {}

void HlfReader::Run() {
    const Folders& folders = context_.folders;
    errors_.Heading({"The following problems were encountered when trying to create " +
                         ShownPath(run_.importJobFolder + run_.jobName) + " from " + run_.importFileName,
                     "Using translation file " + ShownPath(folders.htjFolder + folders.htjFileName) + " for location " +
                         run_.warehouseCode,
                     "Using " + context_.program.appTitle + " version: " + context_.program.FullVersion(), ""});
    AskMetricOfProject();
    SaveLineData();
    SaveWeldData();
    SaveLooseData();
    SaveHangerData();
    SaveHeader();
    // Runs after the four passes, so that the lines of each of them are there.
    SetFeetInchText(db_, job_.groups, job_.lines);
    errors_.Finish(host_, false);
}

void HlfReader::AskMetricOfProject() {
    const Row* header = hlf_.jobHeader.empty() ? nullptr : &hlf_.jobHeader.front();
    if (!header || HlfCol(*header, "Project Units").ToText().trimmed() != "Metric")
        return;
    // Set before the answer is known, so that a No also keeps FirstRowChecks from asking again.
    metricAsked_ = true;
    if (host_.Ask(kMetricQuestion, kMetricCaption))
        metricConfirmed_ = metricLengths_ = metricSizes_ = true;
}

bool HlfReader::AskMetric() {
    metricAsked_ = true;
    return host_.Ask(kMetricQuestion, kMetricCaption);
}

/// On the first row of each branch line or main: whether the project is metric after all, and lengths that
/// the design program should not have written.
void HlfReader::FirstRowChecks(const Row& first, const QString& what, bool& footMarkSeen) {
    const QString length = HlfCol(first, "Length").ToText().trimmed();
    const QString section = HlfCol(first, "SectionID").ToText().trimmed();
    // Stays set for the caller's later rows: one foot mark is taken as proof of feet and inches,
    // and the question is no longer raised.
    if (length.contains('\''))
        footMarkSeen = true;
    if (!metricAsked_ && !footMarkSeen && !metricConfirmed_) {
        metricLengths_ = !length.contains('\'') && length.contains('.');
        // A diameter above 12 hints at millimetres: "50" raises the question, "2" does not.
        // Without either hint nothing is asked, and the next first row is tried again.
        metricSizes_ = TextToIntParsed(HlfCol(first, "Diameter").ToText().trimmed()) > 12;
        if ((metricLengths_ || metricSizes_) && !AskMetric())
            metricLengths_ = metricSizes_ = false;
    }
    // One confirmed hint makes both lengths and sizes metric: after a Yes to a length of "3.05", a
    // diameter of "2" is read as metric too.
    if (metricLengths_ || metricSizes_)
        metricConfirmed_ = true;
    if (metricConfirmed_)
        metricLengths_ = metricSizes_ = true;
    // A point is accepted only behind the foot mark: 10'6.5 passes, while 10.5' and a bare 10.5
    // are reported.
    const qsizetype point = length.indexOf('.'), mark = length.indexOf('\'');
    if (!metricConfirmed_ && point >= 0 && (mark < 0 || point < mark))
        errors_.Write("ERROR: Found a decimal in the length of " + length + " for " + what + " # " + section);
    // A blank is expected only before a quarter or half inch: 10'6 1/2 passes, 10' 6 is reported.
    if (!length.contains(" 1/4") && !length.contains(" 1/2") && !length.contains(" 3/4") && length.contains(' '))
        errors_.Write("ERROR: Found an extra space in " + length + " for " + what + " # " + section);
}

QString HlfReader::Label(const QString& base, bool addNumber) {
    const HlfLabel made = HlfMakeLabel(base, addNumber, labelCounter_, labelLetters_);
    if (!made.tooLong.isEmpty())
        errors_.Write("Label # for " + made.tooLong + " too long, used " + made.label + " instead");
    return made.label;
}

/// A repeated section goes on from the last number that its base has been given.
int HlfReader::NextCounterOf(const QString& base, bool repeated) const {
    if (!repeated)
        return 1;
    // Searched from the back, so the label written last counts: if its number is 3, the next is 4.
    // Labels of other bases yield no number and are passed over.
    for (auto label = labels_.rbegin(); label != labels_.rend(); ++label)
        if (const auto number = HlfLabelNumber(*label, base))
            return *number + 1;
    return 1;
}

// To be called once a line is posted, while it is still the current row. NextCounterOf knows only
// the labels kept here, so a line left out could have its number given again.
void HlfReader::Posted(DataSet& lines) {
    labels_.push_back(lines.Current().Trimmed(Line::Label));
}

std::vector<HlfSection> HlfReader::Sections(const Rows& header, bool markGroups) {
    std::vector<HlfSection> sections;
    // Holds positions and not pointers, because the vector moves its elements as it grows. For the
    // bases A, B, A the third section is marked repeated and, with markGroups, the one at position
    // 0 as first of its group.
    std::map<QString, size_t> firstOfBase;
    for (const Row& row : header) {
        HlfSection section{
            .sectionId = HlfCol(row, "SectionID").ToText(),
            .qty = TextToIntParsed(HlfCol(row, row.Has(QString("NumDups")) ? "NumDups" : "NumDup").ToText().trimmed())};
        section.base = HlfStripLabelChars(section.sectionId.trimmed());
        if (const auto first = firstOfBase.find(section.base); first != firstOfBase.end()) {
            section.repeated = true;
            if (markGroups)
                sections[first->second].firstOfGroup = true;
        } else {
            firstOfBase.emplace(section.base, sections.size());
        }
        sections.push_back(section);
    }
    return sections;
}

void HlfReader::SaveHeader() {
    host_.Status("Saving Header info");
    const Row* hlf = hlf_.jobHeader.empty() ? nullptr : &hlf_.jobHeader.front();
    DataSet& header = job_.header;
    // Comes first, so that the project's own values below replace what it has filled in. Without a
    // header row in the project database, only the fixed values at the end are added.
    CustomerToHeader(db_, header);
    if (hlf) {
        const auto text = [&](const char* column) { return KeepAsciiPrintable(HlfCol(*hlf, column).ToText()); };
        header.Set(QString("Project Name"),
                   HlfCol(*hlf, "Project Name").ToText().trimmed().replace(QChar(0x2019), '\''));
        ReadDateRequired(HlfCol(*hlf, "Project Date"));
        header.Set(JobHeader::ListerNamePhone, text("ListedBy"));
        for (const char* column : {"ShipTo1", "ShipTo2", "ShipTo3", "ShipTo4", "ShipVia", "Extra1", "Extra2", "Extra3",
                                   "Extra4", "Extra5", "Extra6", "Extra7"})
            header.Set(QString(column), text(column));
        // Has to follow the Extra columns, for a note goes into the first one left empty: with
        // Extra1 and Extra2 filled, the notes land in Extra3 and Extra4. When the seven are full,
        // a note is dropped.
        for (const char* note : {"PageNote1", "PageNote2"}) {
            const QString value = KeepAsciiPrintable(HlfCol(*hlf, note).ToText().trimmed());
            for (int extra = 1; extra <= 7 && !value.isEmpty(); ++extra) {
                const QString column = "Extra" + QString::number(extra);
                if (header.Current().Trimmed(column).isEmpty()) {
                    header.Set(column, value);
                    break;
                }
            }
        }
        header.Set(JobHeader::PONumber, text("PONumber"));
    }
    header.Set(JobHeader::ShipToNew, false);
    header.Set(JobHeader::Metric, metricConfirmed_);
    header.Set(JobHeader::Warehouse, run_.warehouseCode);
    header.Set(JobHeader::GlvNip, run_.customerGlvNip);
    header.Set(JobHeader::JobSourceCode, QString(run_.mayDoEverything ? "HLF" : "Cust/HLF"));
    header.Post();
}

void HlfReader::ReadDateRequired(const Value& date) {
    const QString text = date.ToText().trimmed();
    // Without a date the header keeps the DateReqd it has, and the user is told nothing.
    if (text.isEmpty())
        return;
    const QDate today = DateOf(DateTimeOf(context_.clock.Now()));
    QString undashed = text;
    undashed.remove('-');
    // Tried in order, from the text as it stands to bare digits: "03-15-24" becomes "03/15/24" in
    // the second form, and "031524" is cut into "03/15/24" in the third. A text of dashes alone
    // leaves the third form empty, and it is skipped.
    const QString attempts[] = {
        text,
        QString(text).replace('-', '/').replace('.', '/'),
        undashed.isEmpty() ? QString() : undashed.mid(0, 2) + "/" + undashed.mid(2, 2) + "/" + undashed.mid(4),
    };
    for (const QString& attempt : attempts) {
        if (attempt.isEmpty())
            continue;
        // The first form that converts ends the search. Only a failed conversion leads to the next
        // one; other errors leave the method.
        try {
            job_.header.Set(JobHeader::DateReqd, VarToDateLoose(Value(attempt), today));
            return;
        } catch (const ConversionError&) {
        }
    }
    host_.Tell("The Date required of " + text + " is invalid.  Using 30 days from now.", "Project Date error");
    job_.header.Set(JobHeader::DateReqd, DateTimeOf(today.addDays(kDaysToDeliver)));
}

}  // namespace korvel
