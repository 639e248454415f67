/*
 * Reads a DAT listing into a new job: the header, then the sections up to END, with the non-lister
 * text gathered on the way. DatImport checks that the listing and the translation file exist and
 * hands the decoded lines to Run, which drives the stages. ReadLine takes the lines one by one and
 * leaves the line number and the whole line behind for messages and non-lister text. The header
 * goes by position, so one ReadLine more or less there shifts everything after it. Sections then
 * sends each line to the qualifier, non-lister or item code.
 */
#include "cadimport/dat/dat_reader.h"

#include <QRegularExpression>

#include "cadimport/import_lengths.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/roles.h"
#include "data/catalogue/catalogue.h"
#include "data/customer_defaults.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/sections/define_sections.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"
#include "schema/job.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

// A first line of this length or more marks a file that is no DAT listing, and it is refused.
constexpr int kLongLine = 100;
// IsQualifier searches a list of the same starts; a start added to one has to go into the other,
// or a listing without a header is judged differently from its sections.
const char kQualifierStarts[] = "B P|P X|B X|B x|G P|B/G|G/B|C/B|C H|B H|G H";

bool IsNumberWord(const QString& word) {
    static const QRegularExpression number("^[0-9./]+$");
    return number.match(word).hasMatch();
}

/// "999", "666", "777" and the like.
bool IsUnitCode(const QString& line) {
    // The empty test is needed because any text contains the empty one.
    return !line.isEmpty() && QString("999|666|777").contains(line);
}

}  // namespace

// The database, run, host, job and translation are held by reference and must outlive the reader.
DatReader::DatReader(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job, Connection& translation,
                     QStringList lines)
    : db_(db),
      context_(db.context),
      run_(run),
      host_(host),
      job_(job),
      lines_(std::move(lines)),
      fractions_(db.context.fractionMode),
      translationFile_(translation),
      dtj_(translation, run.warehouseCode),
      errors_(run),
      information_(run) {
    // The multipliers start at 1, the value that changes nothing; the array's own initialiser
    // leaves zeros.
    groupMultipliers_.fill(1);
}

// Gives the next line in capitals, trimmed, and without its number where the listing has them.
QString DatReader::ReadLine() {
    // Past the end this gives empty text instead of failing, so a header cut short reads on with
    // blanks.
    const auto next = [this] { return AtEnd() ? QString() : lines_[next_++].toUpper(); };
    QString line = next();
    line.replace("..", ".");
    // The exchange clears the flag on the first call, so the question can come only for the first
    // line. A refusal leaves by exception and is caught in Run.
    if (std::exchange(firstLine_, false) && line.startsWith("100 ") &&
        !host_.Ask("This might be a Dorn DAT file.\r\nIf Numbers are used instead of Letter codes, it will not "
                   "import correctly.\r\nContinue?",
                   "WARNING"))
        throw DatStopped();
    // Blank lines are passed over, so one inside the header does not use up a place.
    while (line.trimmed().isEmpty() && !AtEnd())
        line = next();
    // The warning line is dropped for the one after it, and that one too when its first 40 columns
    // are blank.
    if (line.contains("WARNING:")) {
        line = next();
        if (line.left(40).trimmed().isEmpty())
            line = next();
    }
    host_.Status("Reading: " + line);
    line = line.toUpper().trimmed();
    // "12 B P40 G 1" has the number 12. A line of one word has none, so a bare "999" is kept as it
    // is and not stripped as a number.
    const qsizetype blank = line.indexOf(' ');
    lineNumber_ = blank < 0 ? QString() : line.left(blank);
    wholeLine_ = QString(line).replace("  ", " ").trimmed();
    // A lister that numbers its lines numbers those of its sections, which the messages name by it. In a listing
    // whose first line has no number, the header's lines and the non-lister text are the customer's own: "1200 RIVER
    // ROAD" is an address.
    if ((numbered_ || !inHeader_) && !lineNumber_.isEmpty() && IsNumberWord(lineNumber_))
        line = line.mid(blank + 1);
    line.replace("  ", " ");
    return line.trimmed();
}

// Unlike IsQualifier this changes no state, so it can be asked before the header is known to be
// there.
bool DatReader::StartsQualifier(const QString& line) const {
    return (line.size() >= 3 && QString(kQualifierStarts).contains(line.left(3))) || line.contains("B G") ||
           line.contains("B  G") || line.startsWith("B C");
}

// Three outcomes: nothing when the file is refused, the user having been told; the line itself
// when the listing opens with a qualifier; empty text when a header was read.
std::optional<QString> DatReader::ReadHeader() {
    const QString first = ReadLine();
    // The first line decides for the whole header, so this must be set before ReadHeaderBlock
    // reads on.
    numbered_ = IsNumberWord(lineNumber_);
    if (first.isEmpty()) {
        host_.Tell("This file is empty.", "ERROR");
        return std::nullopt;
    }
    if (first.size() >= kLongLine) {
        const bool word = std::ranges::any_of(
            lines_, [](const QString& line) { return line.toUpper().contains("MICROSOFT OFFICE WORD"); });
        host_.Tell(word ? "This file is a Microsoft Office Word file, not a standard DAT format and can not be read."
                        : "This file is not a standard DAT format and can not be read.",
                   "ERROR");
        return std::nullopt;
    }
    // The line is already consumed, so it is handed back for Sections to begin with.
    if (StartsQualifier(first))
        return first;
    if (first.size() < 2 || first[0].isSpace() || first[1].isSpace()) {
        host_.Tell(ShownPath(run_.SourcePath()) + " can not be imported.", "ERROR");
        return std::nullopt;
    }
    ReadHeaderBlock(first);
    return QString();
}

// Takes the header by position, with "888" closing the parts of varying length. The job's header
// row is first made from the customer's defaults if there is none.
void DatReader::ReadHeaderBlock(const QString& first) {
    Q_UNUSED(first);
    DataSet& header = job_.header;
    if (header.IsEmpty())
        CustomerToHeader(db_, header);
    header.First();
    header.Edit();
    header.Set(JobHeader::ShipToNew, false);
    // While this is set, ReadLine leaves a leading number in place unless the listing is numbered.
    const Scoped whole(inHeader_, true);
    int extra = 1;
    // Fills Extra1, Extra2 and so on, and returns how many it read. It stops at "888" or after the
    // most allowed, in which case an "888" behind them is still unread.
    const auto notes = [&](int most) {
        for (int count = 0; count < most; ++count) {
            const QString line = ReadLine();
            if (line == "888")
                return count;
            header.Set(QString("Extra%1").arg(extra++), line);
        }
        return most;
    };
    try {
        ReadLine();
        // ReadHeader took the first line, so this is the third. MER listings may put a customer
        // block before the date and have one line fewer after the order number.
        const bool merrow = ReadLine() == "MER";
        ReadLine();
        QString line = ReadLine();
        bool dateFound = false;
        if (merrow) {
            // "03-04-27" is as much a date as "03/04/27"; "ACME-FIRE-CO" is a customer.
            const QString start = line.left(6).replace('-', '/');
            // Six characters are looked at: "03/04/27" gives "03/04/" with two slashes,
            // "ACME-FIRE-CO" gives "ACME/F" with one.
            if (start.contains('/') && start.mid(start.indexOf('/') + 1).contains('/')) {
                dateFound = true;
            } else {
                header.Set(JobHeader::CustomerName, line);
                // Passes over three lines at most, or up to and including an "888" if that comes
                // sooner.
                for (int count = 0; count < 3 && ReadLine() != "888"; ++count) {
                }
                line = ReadLine();
            }
        }
        if (!dateFound && line.contains("*CODES")) {
            for (int skipped = 0; skipped < 6; ++skipped)
                ReadLine();
            line = ReadLine();
        }
        ReadDateRequired(header, line.section(' ', 0, 0));
        header.Set(QString("Project Name"), ReadLine());
        ReadLine();
        ReadLine();
        header.Set(JobHeader::PONumber, ReadLine().section(' ', 0, 0));
        if (!merrow)
            ReadLine();
        const int firstNotes = notes(3);
        bool countWord = false;
        // A number above zero means one more line to pass over. After three full notes the "888"
        // behind them is unread and arrives here, where it counts as such a number.
        const int count = ReadLine().toInt(&countWord);
        if (countWord && count > 0)
            ReadLine();
        // Used for qualifiers that name no colour.
        defaultColor_ = ReadLine();
        ReadLine();
        // The second notes take the place of the first, which then go to the non-stock text.
        const QString second = ReadLine();
        if (second != "888") {
            if (firstNotes > 0 && !header.Current().Trimmed(JobHeader::Extra1).isEmpty()) {
                QString nonStock = header.Current().Get(JobHeader::NonStock).ToText();
                for (int note = 1; note <= 3; ++note) {
                    const QString column = QString("Extra%1").arg(note);
                    const QString text = header.Current().Trimmed(column);
                    if (!text.isEmpty())
                        nonStock += (nonStock.isEmpty() ? "" : "\r\n") + text;
                    header.Set(column, QString());
                }
                if (!nonStock.isEmpty())
                    nonStock += "\r\n";
                header.Set(JobHeader::NonStock, nonStock);
                // Notes "A" and "B" have moved to the non-stock text as two lines and their
                // columns are cleared, so the second notes start again at Extra1.
                extra = 1;
            }
            header.Set(QString("Extra%1").arg(extra++), second);
            notes(5);
        }
        for (int shipTo = 1; shipTo <= 4; ++shipTo) {
            const QString text = ReadLine();
            if (text == "888")
                break;
            header.Set(QString("ShipTo%1").arg(shipTo), text);
        }
        header.Set(JobHeader::ShipVia, ReadLine());
        const QString notify = ReadLine();
        // The notify line takes the next free column, and none past Extra8.
        if (!notify.isEmpty() && !IsUnitCode(notify) && extra < 9)
            header.Set(QString("Extra%1").arg(extra), "Notify: " + notify);
        QString unitCode = notify;
        // The phone, the lister's name and a Y or N may each stand before the unit code; the first
        // unit code found ends the search.
        if (!IsUnitCode(notify)) {
            header.Set(JobHeader::CustPhone, ReadLine());
            unitCode = ReadLine();
            if (!IsUnitCode(unitCode)) {
                header.Set(JobHeader::ListerNamePhone, unitCode);
                unitCode = ReadLine();
                if (!unitCode.isEmpty() && QString("YN").contains(unitCode)) {
                    header.Set(JobHeader::ImportOK, unitCode == "Y");
                    unitCode = ReadLine();
                }
            }
        }
        bool whole = false;
        const int unit = unitCode.toInt(&whole);
        // 666 and 777 make the job metric; 999, or text that is no number, does not.
        metric_ = whole && unit >= 666 && unit != 999;
    } catch (const korvel::Error&) {
        // What was set before the error stays and is posted below, and the sections are still
        // read. A stop by the user is not caught here.
        Problem("Could not read the header at input line " + lineNumber_ + "; the header ends there");
    }
    // Comes before the first qualifier because the group's size columns are named with it.
    prefix_ = metric_ ? "Met" : "";
    header.Set(JobHeader::Metric, metric_);
    header.Set(JobHeader::JobSourceCode, QString(run_.mayDoEverything ? "DAT" : "Cust/DAT"));
    header.Post();
}

/// "3/4/27", "3-4-27", "3.4.27" and "030427" alike; a date that cannot be leaves the header's as it was.
void DatReader::ReadDateRequired(DataSet& header, const QString& text) const {
    if (text.isEmpty())
        return;
    try {
        header.Set(JobHeader::DateReqd, VarToDateLoose(Value(text), DateOf(DateTimeOf(context_.clock.Now()))));
    } catch (const ConversionError&) {
    }
}

void DatReader::AddNonStock(const QString& line) {
    nonStock_ << line;
}

/// Written once: a long non-lister block rewritten line by line would cost the square of its length.
void DatReader::WriteNonStock() {
    if (nonStock_.isEmpty())
        return;
    DataSet& header = job_.header;
    // A listing that opens with a qualifier has had no header block, so the row may still have to
    // be made here.
    if (header.IsEmpty())
        CustomerToHeader(db_, header);
    header.First();
    header.Edit();
    const QString text = header.Current().Get(JobHeader::NonStock).ToText();
    // Notes moved there by the header already end in a line break, so a blank line parts them from
    // this text.
    header.Set(JobHeader::NonStock, text + (text.isEmpty() ? "" : "\r\n") + nonStock_.join("\r\n"));
    header.Post();
}

// Returns true only at an END line. A line handed over is read even when it was the last in the
// file.
bool DatReader::Sections(QString first) {
    bool handed = !first.isEmpty();
    while (!AtEnd() || handed) {
        QString line = std::exchange(handed, false) ? first : ReadLine();
        // Each 999 closes a non-lister block, and several in a row are passed over together.
        while (line == "999") {
            nonLister_ = false;
            lastToken_ = "999";
            if (AtEnd())
                return false;
            line = ReadLine();
        }
        if (line == "END")
            return true;
        // Counted before IsQualifier is asked, which takes a count of 1 as the line after a
        // qualifier.
        ++linesSinceQualifier_;
        if (IsQualifier(line)) {
            CreatePipeGroup();
        } else if (line.contains("NON-LISTER") || line.contains("NON LISTER")) {
            // A block whose first line is numbered has its lines numbered too, even after a header without.
            nonLister_ = true;
            nonListerNumbered_ = numbered_ || IsNumberWord(lineNumber_);
        } else if (nonLister_) {
            AddNonStock(nonListerNumbered_ ? line : wholeLine_);
        } else {
            ItemLine(line);
        }
    }
    return false;
}

// Returns false when the file is refused, cut short or stopped by the user; the non-lister text is
// then not written to the header.
bool DatReader::Run() {
    outletType_ = dtj_.DefaultOutletType();
    const QString fittingGroup = db_.Material().screwedGroupName;
    // Bars on both sides of each abbreviation let IsTee match whole ones only. The list has to be
    // ready before the sections, since RebuildCode asks it.
    for (const Row& abbr : db_.Tables().Table("Abbr"))
        if (abbr.Trimmed("GroupName") == fittingGroup && abbr.Trimmed("Type") == "Tee")
            teeList_ += abbr.Trimmed("Abbr") + "|";
    teeList_.prepend('|');
    bool stopped = false;
    try {
        const auto first = ReadHeader();
        if (!first)
            return false;
        if (!Sections(*first)) {
            // The lister always ends a listing with END: without it the file was cut short.
            TellCutShort(host_, run_.SourcePath(), LastLineNumber(lines_));
            return false;
        }
    } catch (const DatStopped&) {
        // Kept as a flag and not returned at once, so that both message lists are still finished
        // and told of the stop.
        stopped = true;
    }
    information_.Finish(host_, stopped);
    errors_.Finish(host_, stopped);
    if (stopped)
        return false;
    WriteNonStock();
    // The reader has let its lines go as it went: each group is judged by what the job holds of it, one at a time.
    for (const int group : groupsWithLines_) {
        DataSet one(job_.file, "SELECT * FROM PipeGroup WHERE ID = ?", {group});
        const DataSet written(job_.file,
                              "SELECT ID, PipeID, FtInchEqualSize1, FtInchEqualSize2, Feet, sInch, FeetCC, sInchCC "
                              "FROM Line WHERE PipeID = ?",
                              {group});
        SetFeetInchText(db_, one, written);
    }
    return true;
}

bool DatImport(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job) {
    const QString path = run.SourcePath();
    if (!SourceFound(host, path))
        return false;
    // The two parts are joined as they are, so the folder must end with its separator.
    const QString dtj = db.context.folders.dataFolder + db.context.folders.dtjFileName;
    if (!FileExists(dtj)) {
        host.Tell("Could not open file " + ShownPath(dtj), "Not Found");
        return false;
    }
    // Opened here and not in the reader, which keeps a reference to it until Run returns.
    Connection translation(dtj, OpenMode::ReadOnly);
    QStringList lines = SplitLines(FromWindows1252(ReadFileBytes(path)));
    return DatReader(db, run, host, job, translation, std::move(lines)).Run();
}

}  // namespace korvel
