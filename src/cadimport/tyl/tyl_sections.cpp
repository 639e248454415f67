/*
 * Turns the tables of a stock list into the rows of a job: Jobs and Lists fill the header, Loose
 * and Piping append lines, and Outlets hangs outlets on those lines. Apart from Jobs, each table
 * goes through Records, and a TylRecordError thrown while a record is read ends that record alone.
 * The tables depend on each other through members: ThreadedPiping fills assemblies_, which Piping
 * looks up, and Piping fills pipeLines_, which Outlets looks up, so they have to be read in that
 * order. Fields are taken strictly from left to right and then picked by their number, counted
 * from 1.
 */
#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "cadimport/import_lengths.h"
#include "cadimport/tyl/size_code.h"
#include "cadimport/tyl/tyl_reader.h"
#include "core/context.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "data/zip_codes.h"
#include "platform/db/data_set.h"
#include "platform/system/clock.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/inches.h"
#include "tessellib/pipe_sizes.h"

namespace korvel {
namespace {

// Counted from today when the date required can't be read. The warning in SetDateRequired spells
// the number out, so the two have to change together.
constexpr int kDaysToDeliver = 30;

/// The whole part of a number; 0 for a text that is none. A number beyond any count ends the record.
int Whole(const QString& text) {
    // Decimals are cut off, not rounded: "12.7" gives 12 and "-3.9" gives -3.
    const double value = text.toDouble();
    // The comparison is negated so that a NaN, which compares false with everything, is refused
    // too. Converting such a value or one beyond int to int would be undefined.
    if (!(std::abs(value) < std::numeric_limits<int>::max()))
        throw TylRecordError{"the number " + text.trimmed() + " is out of range"};
    return static_cast<int>(value);
}

/// A quantity times its assembly's count.
int Times(int quantity, int multiplier) {
    // Multiplied in 64 bits, where the product of two ints fits, so the range can be tested
    // afterwards: 100000 times 30000 is 3000000000, above the int limit of 2147483647, and ends
    // the record.
    const qint64 product = qint64{quantity} * multiplier;
    if (product > std::numeric_limits<int>::max() || product < std::numeric_limits<int>::min())
        throw TylRecordError{"the quantity " + QString::number(product) + " is out of range"};
    return static_cast<int>(product);
}

/// A pipe number names an array entry in the design program, so it must be a whole number.
int PipeNumber(const QString& text) {
    bool whole = false;
    // Stricter than Whole: an empty text, "abc" or "12.5" fails here instead of becoming 0 or 12,
    // which could tie outlets to the wrong pipe. Zero is accepted.
    const int number = text.trimmed().toInt(&whole);
    if (!whole || number < 0)
        throw TylRecordError{"the pipe number " + text + " is no whole number"};
    return number;
}

// Reads a yes/no column of an abbreviation's row. An abbreviation that starts with '?' stands for
// a part without a translation and is not looked up; that, a missing row and a missing column all
// give false.
bool AbbrFlag(const TModDB& db, const QString& abbr, const char* column) {
    const Row* row = abbr.startsWith('?') ? nullptr : db.Abbrs().AbbrRow(abbr);
    return row && row->Has(QString(column)) && row->Get(QString(column)).ToBool();
}

}  // namespace

// Finds the file's separator and makes the job's header, named after the second field of the first
// record. On both ways out the header is posted and current_ holds the line still to be looked at:
// the title or blank line that stood in place of the record, or the line after it.
void TylReader::Jobs() {
    ReadLine();
    // The file shows its separator as the eighth character of this line; a shorter line leaves the
    // comma. Everything that splits a line later, including the names of records in error reports,
    // relies on it.
    separator_ = current_.size() >= 8 ? current_[7] : QChar(',');
    ReadLine();
    // A table without its record still makes the job one of a stock list; the title after it is left to be read.
    HeaderDefaults("TYL");
    if (current_.trimmed().isEmpty() || AtTitle()) {
        job_.header.Post();
        return;
    }
    StartRecord();
    NextField();
    job_.header.Set(QString("Project Name"), NextField());
    job_.header.Post();
    ReadLine();
}

// Passes the table through Records but uses its first record only, which is why the name given for
// reports is a fixed "1".
void TylReader::Lists() {
    // The job has one header: only the table's first record fills it, as only the Jobs table's first names it.
    bool first = true;
    Records(
        "Lists",
        [&] {
            // The flag is cleared before the record is read, so when the first record fails, the
            // second does not take its place.
            if (std::exchange(first, false))
                ListsRecord();
        },
        [] { return QString("1"); });
}

// Copies one record of 64 fields into the header that Jobs made, or into a new one with the
// defaults when there is none. Some columns are put together from several fields, and the notes of
// fields 14 and 27 share one run of Extra columns.
void TylReader::ListsRecord() {
    DataSet& header = job_.header;
    header.Requery();
    if (header.IsEmpty())
        HeaderDefaults("TYL");
    header.First();
    header.Edit();
    QStringList fields;
    for (int field = 1; field <= 64; ++field)
        fields << NextField();
    // Field numbers start at 1, so at(4) is fields[3]. A number outside the list gives an empty
    // text.
    const auto at = [&](int field) { return fields.value(field - 1); };
    header.Set(JobHeader::JobNumber, at(4));
    header.Set(JobHeader::PONumber, at(8));
    QString lister = at(9);
    if (!at(10).isEmpty())
        lister += (lister.isEmpty() ? "" : ", ") + QString("Phone: ") + at(10);
    header.Set(JobHeader::ListerNamePhone, lister);
    SetDateRequired(at(12));
    // Shared by both calls of AddNotes, so the second note goes on where the first stopped: if
    // field 14 fills Extra1 and Extra2, field 27 begins at Extra3.
    int extra = 1;
    AddNotes(at(14), extra);
    header.Set(JobHeader::ShipTo2, at(15));
    header.Set(JobHeader::ShipTo3, at(16));
    header.Set(JobHeader::ShipToNew, true);
    header.Set(JobHeader::ShipToCity, at(17));
    // Up to two characters are taken as the abbreviation itself; anything longer is looked up as
    // the name of a state.
    const QString state = at(18).size() > 2 ? StateAbbrOfName(db_, at(18)) : at(18);
    header.Set(JobHeader::ShipToState, state);
    // US stands only until field 20 names a country, which then overwrites it.
    header.Set(JobHeader::ShipToCountry, QString("US"));
    header.Set(JobHeader::ShipToZip, at(19));
    if (!at(20).isEmpty())
        header.Set(JobHeader::ShipToCountry, at(20));
    header.Set(JobHeader::ShipVia, at(21));
    header.Set(JobHeader::CustomerName, at(22));
    // Phone and fax share one column. A fax alone is enough to fill it, so field 64 is used only
    // when fields 23 and 24 are both empty.
    QString phone = at(23);
    if (!at(24).isEmpty())
        phone += (phone.isEmpty() ? "" : ", ") + QString("Fax:") + at(24);
    if (phone.isEmpty())
        phone = at(64);
    header.Set(JobHeader::CustPhone, phone);
    header.Set(JobHeader::Sketch, Whole(at(25)) > 0);
    AddNotes(at(27), extra);
    header.Post();
}

// Brings the date into the form month/day/year, completes a short one from today's date and hands
// it to ReadLooseDate. An empty text leaves DateReqd as it was; an unreadable one gives a warning
// and the date kDaysToDeliver days from now.
void TylReader::SetDateRequired(QString text) {
    // Written with points as well as with dashes: "3.4.25" is completed as "3/4/25" is.
    text.replace('-', '/').replace('.', '/');
    if (text.isEmpty())
        return;
    const QString today = DateOf(DateTimeOf(context_.clock.Now())).toString("MM/dd/yy");
    const QString trimmed = text.trimmed();
    // Six digits are a whole date, month, day and year, which the date reader takes as they are.
    static const QRegularExpression sixDigits("^[0-9]{6}$");
    // A full MM/dd/yy has eight characters, so only shorter texts are completed. A text without a
    // digit or a slash, such as "soon", is left alone and goes to the date reader unchanged.
    if (trimmed.size() < 8 && trimmed.contains(QRegularExpression("[0-9./-]")) &&
        !sixDigits.match(trimmed).hasMatch()) {
        // All three parts are there and only need padding: "3/4/25" becomes "03/04/25".
        if (trimmed.count('/') >= 2) {
            QString month = trimmed.section('/', 0, 0).trimmed(), day = trimmed.section('/', 1, 1).trimmed();
            QString year = trimmed.section('/', 2);
            if (month.size() == 1)
                month.prepend('0');
            if (day.size() == 1)
                day.prepend('0');
            if (year.size() == 4)
                year = year.right(2);
            text = month + "/" + day + "/" + year;
        } else if (trimmed.count('/') == 1) {
            // A month and a day: this year's.
            text = trimmed + "/" + today.right(2);
        } else {
            // Without a slash, the text replaces as many leading characters of today's date as it
            // has itself: "12" on 06/15/25 becomes "12/15/25".
            text = trimmed + today.mid(trimmed.size());
        }
    }
    const QDate now = DateOf(DateTimeOf(context_.clock.Now()));
    if (const auto date = ReadLooseDate(text, now)) {
        job_.header.Set(JobHeader::DateReqd, DateTimeOf(*date));
        return;
    }
    // The text shown is the completed one, which can differ from what the file holds.
    host_.Tell("The Date required of " + text + " is invalid.  Using 30 days from now.", "WARNING");
    job_.header.Set(JobHeader::DateReqd, DateTimeOf(now.addDays(kDaysToDeliver)));
}

// Spreads a note over the columns Extra1, Extra2 and so on, one for each piece between the literal
// characters #13#10. `extra` is the next free number and is handed back advanced: "a#13#10b"
// starting at 1 fills Extra1 and Extra2 and leaves 3.
void TylReader::AddNotes(const QString& text, int& extra) {
    if (text.isEmpty())
        return;
    // The job has seven note columns; what does not fit is named, and the rest of the record still counts.
    for (const QString& piece : text.split("#13#10")) {
        const QString column = QString("Extra%1").arg(extra++);
        if (!job_.header.Current().Has(column)) {
            errors_.Write("Lists record 1 note " + piece + " not read: there is no note column " + column);
            return;
        }
        job_.header.Set(column, piece);
    }
}

// Makes a line of each loose item. All of them belong to one pipe group, opened at the first
// record with that record's colour and the default pipe code, finish and end; the colours of later
// records are not looked at.
void TylReader::Loose() {
    bool first = true;
    Records(
        "Loose",
        [&] {
            DataSet& lines = job_.lines;
            QStringList fields;
            for (int field = 1; field <= 13; ++field)
                fields << NextField();
            const auto at = [&](int field) { return fields.value(field - 1); };
            if (std::exchange(first, false))
                AddPipeGroup(at(5), db_.Material().pipeCodeLoosePicks, db_.Defaults().listDefFinish,
                             db_.Defaults().listDefEndop);
            lines.Append();
            lines.Set(Line::SortOrder, lineCount_++);
            // Comes before the flags and sizes: the abbreviation read back below decides the
            // flags, and the file's own sizes only fill in where the line has none yet.
            ApplyItem(lines, at(3));
            const QString abbr = lines.Current().Trimmed(Line::Abbr);
            lines.Set(Line::FtInchEqualSize1, AbbrFlag(db_, abbr, "FtInchEqualSize1"));
            lines.Set(Line::FtInchEqualSize2, AbbrFlag(db_, abbr, "FtInchEqualSize2"));
            const bool byFoot = AbbrFlag(db_, abbr, "IsOrderByFoot");
            lines.Set(Line::IsOrderByFoot, byFoot);
            lines.Set(Line::EndOp, Value());
            lines.Set(Line::Qty, Whole(at(4)));
            lines.Set(Line::Label, at(6));
            // Field 8 is in feet: "2.5" gives 30 inches. It is used only when Size2 is still empty
            // or zero.
            const double length = at(8).toDouble() * 12;
            if (length > 0 && lines.Current().Get(Line::Size2).ToDouble() == 0)
                lines.Set(Line::Size2, LengthSizeText(static_cast<float>(length)));
            if (at(10).toDouble() > 0 && lines.Current().Trimmed(Line::Size1).isEmpty())
                lines.Set(Line::Size1, Size(at(10)));
            if (abbr.startsWith('?'))
                lines.Set(Line::Desc, at(11).isEmpty() ? at(7) : at(11));
            // For an item ordered by the foot, Size2 is its length in inches and replaces what was
            // set above. Field 13 comes first; otherwise the length is read from the description
            // after its first 'x' and the one character that follows. "3/8 x 10'6" leaves "10'6",
            // which is 10 * 12 + 6 = 126; without a foot mark the number counts as inches.
            if (byFoot) {
                if (at(13).toDouble() > 0) {
                    lines.Set(Line::Size2, InchesToText(at(13).toFloat(), fractions_));
                } else if (const qsizetype x = at(11).indexOf('x'); x >= 0) {
                    const QString feetInches = at(11).mid(x + 2);
                    const qsizetype mark = feetInches.indexOf('\'');
                    const double inches =
                        mark < 0 ? feetInches.toDouble()
                                 : feetInches.left(mark).toDouble() * 12 + feetInches.mid(mark + 1).toDouble();
                    lines.Set(Line::Size2, InchesToText(static_cast<float>(inches), fractions_));
                }
                // An ATR item that still has no length gets 144 inches, twelve feet.
                if (lines.Current().Get(Line::Size2).ToDouble() == 0 && abbr.startsWith("ATR"))
                    lines.Set(Line::Size2, QString("144"));
                lines.Set(Line::sInch, InchesToText(at(13).toFloat(), fractions_));
            }
            MetricSizes(lines);
            lines.Set(Line::PipeID, groupId_);
            lines.Set(Line::PipeCode, lastPipeCode_);
            lines.Set(Line::ColorCode, job_.groups.Current().Get(PipeGroup::Color));
            lines.Post();
        },
        [this] { return current_.section(separator_, 5, 5); });
}

// Writes no rows; it only remembers the label and count of each assembly for the pipes that name
// it in their field 11. A number that occurs twice keeps the later entry.
void TylReader::ThreadedPiping() {
    Records(
        "ThreadedPiping",
        [this] {
            const int index = Whole(NextField());
            // PipingRecord takes 0 or less as "no assembly", so an entry numbered below 1 could
            // never be reached.
            if (index < 1)
                throw TylRecordError{"an assembly is numbered below 1"};
            NextField();
            NextField();
            const QString label = NextField();
            assemblies_[index] = {label, Whole(NextField())};
        },
        [this] { return current_.section(separator_, 0, 0); });
}

// Resets the remembered colour and pipe code so that the first pipe opens a group of its own and
// does not join the one left by Loose. Pipe codes already told to the user are forgotten as well.
void TylReader::Piping() {
    lastColor_ = lastPipeCode_ = "xx";
    reportedAbbrs_ = "|";
    Records(
        "Piping", [this] { PipingRecord(); }, [this] { return current_.section(separator_, 0, 0); });
}

// Makes one line for the pipe, with its first fitting on it, and up to two more lines for the
// fittings of fields 14 and 20. These lines form a chain through AddFitToID and AddFitFromID. The
// group is changed only when colour, pipe code or finish differs from the pipe before.
void TylReader::PipingRecord() {
    QStringList fields;
    for (int field = 1; field <= 26; ++field)
        fields << NextField();
    const auto at = [&](int field) { return fields.value(field - 1); };
    const int pipeNumber = PipeNumber(at(1));
    const QString color = at(2).isEmpty() ? QString("NONE") : at(2);
    const int quantity = Whole(at(4));
    // The codes of both ends are joined into one text; SplitMadeOnFitting later tests its second
    // character.
    const QString endOp = EndOp(at(7)) + EndOp(at(8));
    QString pipe = PipeAbbr(at(9), at(3));
    if (pipe.isEmpty()) {
        // Bars on both sides make the search match whole codes only: "|A1|" is not found in
        // "|A10|". The user is told once for each code, while the default is used at every such
        // row.
        if (!reportedAbbrs_.contains("|" + at(9) + "|")) {
            host_.Tell(
                "Could not find Korvel Pipe Abbr for " + at(9) + "\r\n\r\nUsing: " + db_.Defaults().listDefPipeCode,
                "Pipe Code Problem");
            reportedAbbrs_ += at(9) + "|";
        }
        pipe = db_.Defaults().listDefPipeCode;
    }
    const Row* code = stj_.pipe.First({at(9)});
    QString finish = code && !pipe.startsWith('?') ? code->Trimmed("Finish") : QString();
    if (finish.isEmpty())
        finish = "Black";
    int multiplier = 1;
    QString label = at(3);
    // A pipe of an assembly takes the assembly's label, and its quantity is multiplied: 2 pipes in
    // an assembly counted 3 times make 6. An unknown assembly ends the record here, before a group
    // or line has been added.
    if (const int assembly = Whole(at(11)); assembly > 0) {
        const auto found = assemblies_.find(assembly);
        if (found == assemblies_.end())
            throw TylRecordError{"there is no threaded assembly " + at(11)};
        label = found->second.first;
        multiplier = found->second.second;
    }
    // Black and galvanized pipe of one abbreviation are groups apart.
    if (color != lastColor_ || pipe != lastPipeCode_ || finish != lastFinish_)
        AddPipeGroup(color, pipe, finish, endOp);

    DataSet& lines = job_.lines;
    lines.Append();
    lines.Set(Line::SortOrder, lineCount_++);
    lines.Set(Line::Label, label);
    lines.Set(Line::SizeP, Size(at(5)));
    if (metric_) {
        // The size as written has to be saved in MetSizeP first, because the next step overwrites
        // SizeP with its inch equivalent.
        lines.Set(Line::MetSizeP, lines.Current().Get(Line::SizeP));
        lines.Set(Line::SizeP, VarMetricSizeToInch(lines.Current().Get(Line::MetSizeP), fractions_));
        lines.Set(Line::MetLen, MetricLengthMm(at(6)));
        MetricLength(lines);
        // Feet and sInch are read back from the line, so MetricLength has to run before this.
        lines.Set(Line::Inches,
                  CloseNippleLength(lines.Current().Get(Line::Feet),
                                    VarToQuarterText(lines.Current().Get(Line::sInch), fractions_), fractions_));
    } else {
        // Field 6 is in feet: "10.5" makes 126 inches, kept whole in Inches and also split into 10
        // feet and 6 inches.
        const float inches = at(6).toFloat() * 12;
        lines.Set(Line::Inches, inches);
        lines.Set(Line::Feet, InchesToWholeFeet(inches));
        lines.Set(Line::sInch, InchesToText(InchesRemainder(inches), fractions_));
    }
    lines.Set(Line::EndOp, endOp);
    lines.Set(Line::Qty, Times(quantity, multiplier));
    ApplyItem(lines, at(12));
    if (at(13) == "BH")
        lines.Set(Line::Size4, QString("BULL"));
    if (lines.Current().Trimmed(Line::Abbr).startsWith('?'))
        lines.Set(Line::Desc, at(22));
    if (!at(26).isEmpty())
        lines.Set(Line::Orien, at(26));
    const Row& group = job_.groups.Current();
    // Used for the pipe and its added fittings alike, so that all lines of one record carry the
    // same group, pipe code and colour.
    const auto belong = [&] {
        lines.Set(Line::PipeID, groupId_);
        lines.Set(Line::PipeCode, group.Get(PipeGroup::PipeCode));
        lines.Set(Line::ColorCode, group.Get(PipeGroup::Color));
    };
    belong();
    lines.Post();
    int previous = lines.Current()[Line::ID];
    RowId previousRow = lines.CurrentId();
    // This is how OutletRecord gets from the file's pipe number to the job's line. When a number
    // is repeated, outlets read later go to the last pipe that bears it.
    pipeLines_[pipeNumber] = previous;
    // Each triple holds the field numbers of a part number, its BH mark and its description. With
    // a pipe of ID 7 and two fittings, 8 points back to 7 and 9 to 8, while 7 points on to 8 and 8
    // to 9. If field 14 is empty, the fitting of field 20 hangs directly on the pipe.
    for (const auto& [partNo, bull, desc] : {std::tuple{14, 15, 23}, std::tuple{20, 21, 24}}) {
        if (at(partNo).isEmpty())
            continue;
        lines.Append();
        lines.Set(Line::SortOrder, lineCount_++);
        lines.Set(Line::Label, at(3));
        lines.Set(Line::Qty, Times(quantity, multiplier));
        ApplyItem(lines, at(partNo));
        lines.Set(Line::AddFitToID, previous);
        if (lines.Current().Trimmed(Line::Abbr).startsWith('?'))
            lines.Set(Line::Desc, at(desc));
        if (at(bull) == "BH")
            lines.Set(Line::Size4, QString("BULL"));
        belong();
        lines.Post();
        const int added = lines.Current()[Line::ID];
        // The current row is now the new fitting, so the line before it is updated through its
        // saved row id. `previous` and `previousRow` name the same line and have to move on
        // together.
        lines.Update(previousRow, [&](Row& line) { line.Set(Line::AddFitFromID, added); });
        previous = added;
        previousRow = lines.CurrentId();
    }
}

// Adds the outlets first and spaces them afterwards, since a distance can be worked out only when
// all outlets of a pipe are known. `told` lives across the records, so the user hears of unknown
// part numbers once per table.
void TylReader::Outlets() {
    bool told = false;
    const int before = job_.outlets.RecordCount();
    Records(
        "Outlets", [&] { OutletRecord(told); },
        [this] { return current_.section(separator_, 0, 0) + " outlet " + current_.section(separator_, 1, 1); });
    if (job_.outlets.RecordCount() > before)
        SpaceOutlets();
}

// Adds one outlet to the pipe that its first field names, then gives that pipe's fitting a line of
// its own if it needs one. A pipe number that Piping did not store ends the record before a row is
// appended.
void TylReader::OutletRecord(bool& told) {
    QStringList fields;
    for (int field = 1; field <= kTylOutletFields; ++field)
        fields << NextField();
    const auto at = [&](int field) { return fields.value(field - 1); };
    const int pipeNumber = PipeNumber(at(1));
    const auto pipe = pipeLines_.find(pipeNumber);
    if (pipe == pipeLines_.end() || !job_.lines.Find({Line::ID}, {pipe->second}))
        throw TylRecordError{"there is no pipe " + at(1)};
    DataSet& outlets = job_.outlets;
    outlets.Append();
    outlets.Set(Outlets::LineID, pipe->second);
    if (metric_) {
        // Both units are stored, as SpaceOutlets reads both: the inches to sort by, the
        // millimetres as part of the place.
        const int mm = MetricLengthMm(at(3)).toInt();
        outlets.Set(Outlets::mm, mm);
        outlets.Set(Outlets::Inch, MmToInchText(mm, fractions_));
    } else {
        outlets.Set(Outlets::Inch, at(3).toFloat() * 12);
    }
    outlets.Set(Outlets::Orien, Orien(at(4)));
    const QString abbr = ItemAbbr(at(6));
    if (metric_) {
        outlets.Set(Outlets::MetSize, at(9));
        outlets.Set(Outlets::Size, VarMetricSizeToInch(at(9), fractions_));
    } else {
        outlets.Set(Outlets::Size, Size(at(9)));
    }
    // The second part number is tried only when the first has no translation. Otherwise `second`
    // stays empty and is not looked at.
    const QString second = abbr.startsWith('?') ? ItemAbbr(at(13)) : QString();
    if (!abbr.startsWith('?')) {
        outlets.Set(Outlets::Outlet, db_.WeldOutlets().OutletTypeOfAbbr(abbr));
    } else if (!second.startsWith('?')) {
        outlets.Set(Outlets::Outlet, db_.WeldOutlets().OutletTypeOfAbbr(second));
    } else {
        // With neither number known, the outlet is still kept, with the file's description in
        // place of a type. Each case goes to the error file.
        outlets.Set(Outlets::Desc, at(11));
        errors_.Write("Outlet part number not in STJ table: " + at(6) + (at(13) != at(6) ? " or " + at(13) : "") +
                      " on Outlet ItemNo:" + at(1) + ", OutletNo:" + at(2));
        if (!std::exchange(told, true))
            host_.Tell("Could not find some outlet codes in STJ file", "Outlet PartNo Problem");
    }
    outlets.Post();
    SplitMadeOnFitting(pipe->second);
}

// Moves a fitting that is stored on the pipe's own line to a new line linked to it. This happens
// only when the pipe has no linked fitting yet, its abbreviation is a real fitting of a made-on
// group, and the second character of EndOp is T. It is called for each outlet, but after the first
// split AddFitFromID is set, so further outlets of that pipe change nothing.
void TylReader::SplitMadeOnFitting(int lineId) {
    DataSet& lines = job_.lines;
    // The outlet's own pipe, which its record found.
    const auto rows = lines.FindAll({Line::ID}, {lineId});
    // A copy, not a reference: its values are still needed after a row has been appended.
    const Row pipe = *lines.RowById(rows.front());
    const QString abbr = pipe.Trimmed(Line::Abbr);
    if (pipe.Get(Line::AddFitFromID).ToInt() != 0 || abbr.isEmpty() || abbr == db_.Material().noFittingAbbr ||
        !db_.Groups().IsMadeOnGroup(abbr) || pipe.Trimmed(Line::EndOp).mid(1, 1) != "T")
        return;
    lines.Append();
    for (const ColumnName column :
         {ColumnName(Line::Label), ColumnName(Line::Abbr), ColumnName(Line::Size1), ColumnName(Line::Size2),
          ColumnName(Line::Size3), ColumnName(Line::Size4), ColumnName(Line::Finish), ColumnName(Line::PipeCode),
          ColumnName(Line::ColorCode), ColumnName(Line::ListNo), ColumnName(Line::Abbr0), ColumnName(Line::NoSizes),
          ColumnName(Line::Qty), ColumnName(Line::PipeID), ColumnName(Line::SortOrder)})
        lines.Set(column, pipe.Get(column));
    // The metric sizes are not among the copied columns, so they are worked out again for the new
    // line.
    if (metric_)
        MetricSizes(lines);
    lines.Set(Line::AddFitToID, lineId);
    lines.Post();
    const int fitting = lines.Current()[Line::ID];
    // Completes the link and empties the columns that now belong to the fitting, so that it is not
    // counted on both lines. Label, Qty, PipeID and SortOrder stay on the pipe.
    lines.Update(rows.front(), [&](Row& line) {
        line.Set(Line::AddFitFromID, fitting);
        for (const ColumnName column :
             {ColumnName(Line::Abbr), ColumnName(Line::Size1), ColumnName(Line::Size2), ColumnName(Line::Size3),
              ColumnName(Line::Size4), ColumnName(Line::Finish), ColumnName(Line::PipeCode),
              ColumnName(Line::ColorCode), ColumnName(Line::ListNo), ColumnName(Line::Abbr0)})
            line.Set(column, Value());
        line.Set(Line::NoSizes, 0);
    });
}

// Numbers the outlets along each pipe and sets the spacing of each from the one before. It goes
// over all outlets of the job and works from a sorted list of row ids, so the rows themselves need
// not be in order.
void TylReader::SpaceOutlets() {
    DataSet& outlets = job_.outlets;
    std::vector<std::tuple<int, ImportedOutletPlace, RowId>> order;
    for (int position = 0; position < outlets.RecordCount(); ++position) {
        const Row& outlet = outlets.RowAt(position);
        const ImportedOutletPlace place{static_cast<float>(outlet.Get(Outlets::Inch).ToDouble()),
                                        metric_ ? outlet.Get(Outlets::mm).ToInt() : 0};
        order.emplace_back(outlet.Get(Outlets::LineID).ToInt(), place, outlets.IdAt(position));
    }
    // Sorted by line, then by inches; the stable sort leaves outlets at the same place in the
    // order they had.
    std::ranges::stable_sort(order, [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a).inches) < std::tie(std::get<0>(b), std::get<1>(b).inches);
    });
    int lineId = -1, running = 1;
    ImportedOutletPlace previous;
    for (const auto& [line, place, id] : order) {
        if (line != lineId) {
            lineId = line;
            running = 1;
            previous = {};
        }
        outlets.Update(id, [&](Row& outlet) {
            outlet.Set(Outlets::SortOrder, running);
            SetOutletSpacing(outlet, place, previous, fractions_);
        });
        previous = place;
        ++running;
    }
}

}  // namespace korvel
