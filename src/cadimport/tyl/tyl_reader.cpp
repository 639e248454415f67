#include "cadimport/tyl/tyl_reader.h"

#include "cadimport/import_lengths.h"
#include "cadimport/tyl/size_code.h"
#include "cadimport/tyl/tyl_import.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/roles.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/material_match.h"
#include "data/customer_defaults.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"
#include "schema/files.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/text.h"

namespace korvel {

StjTables::StjTables(Connection& file)
    : pipes(file.Query("SELECT * FROM Pipe ORDER BY PipeCode")),
      oriens(file.Query("SELECT * FROM Orien ORDER BY Orien")),
      endOps(file.Query("SELECT * FROM EndOp ORDER BY EndPrep")),
      items(file.Query("SELECT * FROM Item ORDER BY PartNo")),
      outlets(file.Query("SELECT * FROM Outlet")),
      pipe(pipes, {"PipeCode"}),
      orien(oriens, {"TYLOrien"}),
      endOp(endOps, {"EndPrep"}),
      item(items, {"PartNo"}),
      pipeX(pipes, {"pipecodeidX"}),
      orienX(oriens, {"OrientX"}),
      endOpX(endOps, {"EndPrepX"}),
      itemDesc(items, {"Description"}),
      outletX(outlets, {"generictypeX"}) {}

TylReader::TylReader(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job, const StjTables& stj,
                     QStringList lines, bool lineBreakAtEnd)
    : db_(db),
      context_(db.context),
      run_(run),
      host_(host),
      job_(job),
      stj_(stj),
      lines_(std::move(lines)),
      lineBreakAtEnd_(lineBreakAtEnd),
      fractions_(db.context.fractionMode),
      errors_(run) {}

QString TylReader::ReadLine() {
    current_.clear();
    while (next_ < lines_.size() && current_.trimmed().isEmpty())
        current_ = lines_[next_++];
    if (!current_.trimmed().isEmpty())
        host_.Status("Reading: " + current_);
    return current_;
}

QString TylReader::NextField() {
    if (position_ >= current_.size())
        return {};
    int position = static_cast<int>(position_) + 1;
    QString field = NextCsvField(current_, separator_, position);
    position_ = position - 1;
    if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
        field = field.mid(1, field.size() - 2).trimmed();
    if (field.endsWith("/>"))
        field.chop(2);
    if (field.endsWith('>'))
        field.chop(1);
    // The degree sign of an orientation, also when a file of Windows letters holds it as UTF-8.
    field.remove(QString(QChar(0xC2)) + QChar(0xB0)).remove(QChar(0xB0));
    return field;
}

QString TylReader::Size(const QString& text) {
    if (IsMetricSize(text))
        metric_ = true;
    return TylSizeCode(text);
}

QString TylReader::PipeAbbr(const QString& code, const QString& label) {
    if (const Row* row = stj_.pipe.First({code}))
        return row->Trimmed("abbr");
    return MissingPipeCode(code, label);
}

QString TylReader::MissingPipeCode(const QString& code, const QString& label) {
    errors_.Write("Pipe Code not in STJ table: " + code + ", Label:" + label);
    if (!reportedCodes_.contains("|" + code + "|")) {
        host_.Tell("Could not find TYL Pipe Code: " + code + " in STJ file.", "Pipe Code Problem");
        reportedCodes_ += code + "|";
    }
    return "?" + code;
}

QString TylReader::EndOp(const QString& text) const {
    const Row* row = stj_.endOp.First({text});
    return row ? row->Trimmed("EndOp") : text.isEmpty() ? QString("T") : text;
}

QString TylReader::Orien(const QString& text) const {
    const Row* row = stj_.orien.First({text});
    return row ? row->Trimmed("Orien") : text.isEmpty() ? QString("T") : text;
}

QString TylReader::ItemAbbr(const QString& partNo) const {
    const Row* row = partNo.trimmed().isEmpty() ? nullptr : stj_.item.First({partNo});
    return row && !row->Trimmed("Abbr").isEmpty() ? row->Trimmed("Abbr") : "?" + partNo;
}

void TylReader::ApplyItem(DataSet& lines, const QString& partNo) {
    if (partNo.trimmed().isEmpty()) {
        lines.Set(Line::Abbr, db_.Material().noFittingAbbr);
    } else if (const Row* row = stj_.item.First({partNo})) {
        lines.Set(Line::Abbr, ItemAbbr(partNo));
        for (const char* column : {"Size1", "Size2", "Size3", "Size4", "Finish"})
            lines.Set(QString(column), row->Trimmed(column));
        const int sizes = row->Get("NoSizes").ToInt();
        lines.Set(Line::NoSizes, sizes);
        if (sizes == 1 && row->Trimmed("Size1") == row->Trimmed("Size2"))
            lines.Set(Line::Size2, Value());
        lines.Set(Line::ListNo, db_.Materials().GetMatlListNoOf(ItemKey::Of(lines.Current())));
    } else {
        lines.Set(Line::Abbr, "?" + partNo);
    }
    lines.Set(Line::Abbr0, lines.Current().Get(Line::Abbr));
    if (metric_)
        MetricSizes(lines);
}

void TylReader::MetricSizes(DataSet& lines) {
    for (const char* column : {"SizeP", "Size1", "Size2", "Size3", "Size4"})
        lines.Set("Met" + QString(column), VarInchSizeToMetric(lines.Current().Get(QString(column)), fractions_));
}

QString TylReader::MetricLengthMm(const QString& text) const {
    float value = text.toFloat();
    // The design program's quirk: a length with a point is in metres, one without is taken as it stands.
    if (text.contains('.'))
        value *= 1000;
    return QString::number(TruncToInt(value / 3.28F));
}

void TylReader::MetricLength(DataSet& lines) {
    SetFeetInchesOfMm(lines, lines.Current().Get(Line::MetLen).ToInt(), fractions_);
}

QString TylReader::LengthSizeText(float inches) const {
    const float total =
        CloseNippleLength(InchesToWholeFeet(inches), InchesToText(InchesRemainder(inches), fractions_), fractions_);
    // Nipples and rod come in half inches, as the catalogue lists them.
    return VarInchesToFractionText(VarToHalfText(InchesToQuarterText(total, fractions_)), fractions_);
}

void TylReader::AddPipeGroup(const QString& color, const QString& pipeCode, const QString& finish,
                             const QString& endOp) {
    const ListingDefaults& defaults = db_.Defaults();
    DataSet& groups = job_.groups;
    groups.Last();
    groups.Append();
    groups.Set(PipeGroup::SortOrder, groupCount_++);
    groups.Set(PipeGroup::EndOp, endOp);
    groups.Set(PipeGroup::Finish, finish);
    groups.Set(PipeGroup::Color, color.isEmpty() ? QString("NONE") : color);
    groups.Set(PipeGroup::PipeCode, pipeCode);
    groups.Set(PipeGroup::PipeCode0, pipeCode);
    groups.Set(PipeGroup::OutletType, defaults.listDefWeldOutlet);
    groups.Set(PipeGroup::OutletSize, defaults.listDefWeldOutletSize);
    groups.Set(PipeGroup::TKtype, defaults.listDefKind);
    groups.Set(PipeGroup::TKoutlet, defaults.listDefTKOutlet);
    // A metric job works its group sizes out from the millimetres, and would lose sizes that have none.
    groups.Set(PipeGroup::MetOutletSize, VarInchSizeToMetric(Value(defaults.listDefWeldOutletSize), fractions_));
    groups.Set(PipeGroup::MetTKoutlet, VarInchSizeToMetric(Value(defaults.listDefTKOutlet), fractions_));
    groups.Post();
    groupId_ = groups.Current()[PipeGroup::ID];
    std::tie(lastColor_, lastPipeCode_, lastFinish_) = std::tie(color, pipeCode, finish);
}

void TylReader::HeaderDefaults(const QString& source) {
    DataSet& header = job_.header;
    CustomerToHeader(db_, header);
    header.First();
    header.Edit();
    header.Set(JobHeader::ImportOK, true);
    header.Set(JobHeader::SubMatl, true);
    header.Set(JobHeader::WeldSize, QString("2.5"));
    header.Set(JobHeader::Warehouse, run_.warehouseCode);
    header.Set(JobHeader::GlvNip, run_.customerGlvNip);
    header.Set(JobHeader::JobSourceCode, run_.mayDoEverything ? source : "Cust/" + source);
}

void TylReader::Records(const QString& section, const std::function<void()>& record,
                        const std::function<QString()>& name) {
    ReadLine();
    for (ReadLine(); !current_.trimmed().isEmpty() && !AtTitle(); ReadLine()) {
        StartRecord();
        try {
            record();
        } catch (const TylRecordError& error) {
            LeaveOut(section, name(), error.what);
        } catch (const Error& error) {
            LeaveOut(section, name(), error.what());
        }
    }
}

void TylReader::LeaveOut(const QString& section, const QString& name, const QString& why) {
    // The row of the failed record is left out; those before it stay.
    job_.lines.Cancel();
    job_.outlets.Cancel();
    job_.header.Cancel();
    errors_.Write(section + " record " + name + " not read: " + why);
}

qsizetype TylReader::FieldCount(const QString& line) const {
    qsizetype count = 1;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == separator_ && !quoted)
            ++count;
    }
    return count;
}

namespace {

/// The tables that the reader takes, and the fields of each that it reads: the design program names each of them in
/// the table's column line. The fields of a Lists record outnumber the names of its column line.
constexpr std::pair<const char*, int> kTables[] = {
    {"Table: Jobs", 9},           {"Table: Lists", 0},   {"Table: Loose", 13},
    {"Table: ThreadedPiping", 5}, {"Table: Piping", 26}, {"Table: Outlets", kTylOutletFields},
};

}  // namespace

/// A stock list has no mark at its end, and ends in whichever table the job has last, with or without a line break.
/// So only a file that stops inside its last line shows that it was cut: a record with fewer fields than its table's
/// column line, a column line that names fewer fields than its table has, or a part of a title. One cut at the end of
/// a line reads as a whole list of fewer rows; the user sees that when it would replace a job.
bool TylReader::EndsInsideALine() const {
    const qsizetype last = LastLineNumber(lines_) - 1;
    if (lineBreakAtEnd_ || last < 0 || last + 1 < lines_.size())
        return false;
    const QString text = lines_[last].trimmed();
    for (const auto& [title, fields] : kTables)
        if (QString(title).startsWith(text) && text != title)
            return true;
    qsizetype title = last;
    while (title >= 0 && !lines_[title].trimmed().startsWith("Table:"))
        --title;
    if (title < 0 || title == last)
        return false;
    qsizetype columns = title + 1;
    while (lines_[columns].trimmed().isEmpty())
        ++columns;
    if (columns < last)
        return FieldCount(lines_[last]) < FieldCount(lines_[columns]);
    const auto table =
        std::ranges::find_if(kTables, [&](const auto& entry) { return lines_[title].trimmed() == entry.first; });
    return table != std::end(kTables) && FieldCount(lines_[last]) < table->second;
}

bool TylReader::Run() {
    const QString first = ReadLine();
    // The XML form, also when it leaves out the declaration that it is XML.
    if (first.contains("xml version") || first.trimmed().startsWith('<'))
        return RunXml();
    if (first != "Type: Stocklist" || (ReadLine(), ReadLine(), ReadLine()) != "Table: Jobs") {
        host_.Tell("The selected file does not appear to be of the correct format:\r\n" + ShownPath(run_.SourcePath()),
                   "INVALID INPUT FILE");
        return false;
    }
    const std::pair<const char*, void (TylReader::*)()> sections[] = {
        {"Table: Jobs", &TylReader::Jobs},     {"Table: Lists", &TylReader::Lists},
        {"Table: Loose", &TylReader::Loose},   {"Table: ThreadedPiping", &TylReader::ThreadedPiping},
        {"Table: Piping", &TylReader::Piping}, {"Table: Outlets", &TylReader::Outlets},
    };
    // Told before anything of it is read, so that nobody answers for a file that will not be taken. The fields are
    // told apart by the character that the Jobs table's column line has in its 8th place.
    qsizetype columns = next_;
    while (columns < lines_.size() && lines_[columns].trimmed().isEmpty())
        ++columns;
    if (lines_.value(columns).size() >= 8)
        separator_ = lines_[columns][7];
    if (EndsInsideALine()) {
        TellCutShort(host_, run_.SourcePath(), LastLineNumber(lines_));
        return false;
    }
    while (!current_.trimmed().isEmpty()) {
        const QString title = current_.trimmed();
        const auto section = std::ranges::find_if(sections, [&](const auto& entry) { return title == entry.first; });
        if (section == std::end(sections))
            ReadLine();
        else
            (this->*section->second)();
    }
    if (metric_ && !job_.header.IsEmpty()) {
        job_.header.First();
        job_.header.Edit();
        job_.header.Set(JobHeader::Metric, true);
        job_.header.Post();
    }
    job_.groups.Post();
    job_.lines.Post();
    job_.header.Post();
    errors_.Finish(host_, false);
    return true;
}

bool TylImport(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job) {
    const QString path = run.SourcePath();
    const Folders& folders = db.context.folders;
    const QString stj = folders.stjFolder + folders.stjFileName;
    std::optional<Connection> file;
    std::optional<StjTables> tables;
    try {
        file.emplace(stj, OpenMode::ReadOnly);
        tables.emplace(*file);
    } catch (const Error&) {
        host.Tell("There was a problem trying to open the file\r\n" + ShownPath(stj) + "\r\n\r\nPlease try again.",
                  "Error opening STJ file");
        return false;
    }
    const QString text = FromUtf8OrWindows1252(ReadFileBytes(path));
    return TylReader(db, run, host, job, *tables, SplitLines(text), EndsOnLineBreak(text)).Run();
}

}  // namespace korvel
