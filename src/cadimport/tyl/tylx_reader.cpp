// The XML form of the stock list. Its elements are read as XML, however the file spells them, and kept in memory as
// the tables that the pipes, outlets and hangers are then built from.
#include <QXmlStreamReader>
#include <cmath>
#include <limits>
#include <map>

#include "cadimport/import_lengths.h"
#include "cadimport/tyl/size_code.h"
#include "cadimport/tyl/tyl_reader.h"
#include "core/context.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {

using Attributes = TylxAttributes;

/// The elements of one file, by their kind.
struct TylxParts {
    // The rows stand in the order the file gives them, which the sorts further on keep where keys
    // are equal. The pointers in basePartOf lead into baseParts, so the map may be filled only
    // once no more rows are added: a growing vector would move them.
    std::vector<Attributes> baseParts, hangers, groups, spools, elements, pieces, fabPieces, fabOutlets;
    std::map<QString, const Attributes*> basePartOf;
};

namespace {

// Thrown by the number readers below and by the quantity check in BuildPipes, and caught in
// RunXml, which names the attribute to the user and stops the import.
struct TylxNumberError {
    QString attribute;
};

// A missing attribute and a blank one both come back as empty text. Where the difference matters,
// as for the header's columns or an outlet's makeon, the callers ask contains() themselves.
QString Text(const Attributes& attributes, const char* name) {
    const auto found = attributes.find(name);
    return found == attributes.end() ? QString() : found->second.trimmed();
}

// Blank or missing text gives the fallback, but text that is there must be a whole number in int's
// range: "12" gives 12, while "12a", "3.0" and "99999999999" throw. A wrong quantity thus stops
// the import instead of passing as 0.
int Whole(const Attributes& attributes, const char* name, int fallback = 0) {
    const QString text = Text(attributes, name);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw TylxNumberError{name};
    return value;
}

// Blank or missing text counts as 0; text that is no number throws.
double Real(const Attributes& attributes, const char* name) {
    const QString text = Text(attributes, name);
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The test is written as a negated "less than" so that NaN fails it too, since every
    // comparison with NaN is false. Infinity and values of int's size or more are refused in the
    // same way, which keeps the later steps to float and whole feet within range.
    if (!ok || !(std::abs(value) < std::numeric_limits<int>::max()))
        throw TylxNumberError{name};
    return value;
}

// Turns the list's size number into the size text used on the job's lines: "9" gives "2" and "7"
// gives "1.2". Text that is no number reads as 0, which is not in the table, so it gives empty
// text just as an unlisted number does.
QString OdSizeCode(const QString& number) {
    static const std::map<int, const char*> sizes{{2, ".2"},  {4, ".5"}, {5, ".7"},   {6, "1"},  {7, "1.2"},
                                                  {8, "1.5"}, {9, "2"},  {10, "2.5"}, {11, "3"}, {12, "3.5"},
                                                  {13, "4"},  {14, "5"}, {15, "6"},   {16, "8"}};
    const auto found = sizes.find(number.toInt());
    return found == sizes.end() ? QString() : found->second;
}

/// The rows of one table by the value of one column, for the builders' look-ups.
class ByColumn {
public:
    // The rows are kept as pointers, so the vector handed in must outlive this object and must not
    // change. A row without the column is filed under the empty text.
    template <class Key>
    ByColumn(const std::vector<Attributes>& rows, const char* column, Key key) {
        for (const Attributes& row : rows)
            rows_[Text(row, column)].push_back(&row);
        // Sorting is stable, so rows with equal keys stay in file order. The key function may read
        // numbers and so may throw out of the constructor.
        for (auto& [value, list] : rows_)
            std::ranges::stable_sort(list, [&](const Attributes* a, const Attributes* b) { return key(*a) < key(*b); });
    }

    // An unknown value gives a shared empty list, so callers can loop over the result without a
    // test. The reference stays good as long as this object lives.
    const std::vector<const Attributes*>& Of(const QString& value) const {
        static const std::vector<const Attributes*> none;
        const auto found = rows_.find(value);
        return found == rows_.end() ? none : found->second;
    }

private:
    std::map<QString, std::vector<const Attributes*>> rows_;
};

/// The elements that the reader takes, by their first word; the work file holds only these unless asked otherwise.
bool IsReadElement(const QString& piece) {
    // The bars around the word make it match whole: the tag <piece id="4"> has the first word
    // "<piece" and is found, while "<pieces" is not. Entries with a closing ">" are for tags
    // written without attributes.
    return QString(
               "|<baseparts>|</baseparts>|<hangers>|</hangers>|<groups>|</groups>|<fabpipes>|</fabpipes>||<jobinfo|"
               "<fabList|<basepart|<hanger|<group|<spool|<spoolelement|<piece|<faboutlet|<fabpiece|")
        .contains("|" + piece.trimmed().section(' ', 0, 0) + "|");
}

}  // namespace

/// With the flag file WriteTmp, the elements as the reader cut them are kept beside the source, for whoever looks
/// into a stock list that was read wrong: the source's name less its last four characters, and "TMP".
void TylReader::WriteXmlWorkFile(const QString& firstLine, const QStringList& pieces) {
    // Does nothing unless the flag file is there. WriteFullTmp has an effect only together with
    // WriteTmp, and then lets the unread elements through as well.
    const Folders& folders = context_.folders;
    if (!HasFlagFile(folders, FlagFile::WriteTmp))
        return;
    const bool full = HasFlagFile(folders, FlagFile::WriteFullTmp);
    QStringList lines{firstLine};
    for (const QString& piece : pieces)
        if (full || IsReadElement(piece))
            lines << piece;
    // "list.tylx" becomes "list.TMP", because the four characters taken off leave the dot
    // standing. The minimum covers a name shorter than four characters.
    const QString path =
        run_.importFolder + run_.importFileName.chopped(std::min<qsizetype>(4, run_.importFileName.size())) + "TMP";
    // The work file is only an aid for looking into a list, so a failure to write it goes into the
    // error list and the import carries on.
    try {
        WriteUtf8Lines(path, lines);
    } catch (const Error& error) {
        errors_.Write("The work file " + ShownPath(path) + " could not be written: " + error.what());
    }
}

// Runs the import in two passes over the same text. The first only checks that the whole document
// is well-formed, so a refusal there leaves the job untouched; the second fills the tables, from
// which the pipes and then the hangers are built. False means that the import was refused or
// stopped, and the user has been told by then.
bool TylReader::RunXml() {
    // A stock list cut short, or not XML at all, would make a job of some of its pipes that looks whole.
    // The document begins at the line that told its form: blank lines before the declaration are no part of it.
    const qsizetype first = next_ - 1;
    const QString document = lines_.mid(first).join('\n');
    QXmlStreamReader check(document);
    while (!check.atEnd())
        check.readNext();
    // A document that simply ends too early is told apart from other errors, since the useful
    // thing to show then is where the file stops.
    if (check.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        TellCutShort(host_, run_.SourcePath(), LastLineNumber(lines_));
        return false;
    }
    if (check.hasError()) {
        host_.Tell(ShownPath(run_.SourcePath()) + " is not well-formed at line " +
                       QString::number(first + check.lineNumber()) + " (" + check.errorString() +
                       "), so it was not imported.",
                   "INVALID INPUT FILE");
        return false;
    }
    TylxParts parts;
    try {
        // LoadElements does two things here: it fills parts, which everything below needs, and
        // returns the tags for the work file. It must therefore run even when no work file is
        // wanted.
        WriteXmlWorkFile(lines_.value(first), LoadElements(document, parts));
        // Done after loading, when baseParts no longer grows and its addresses hold. If a guid
        // occurs twice, emplace keeps the first part.
        for (const Attributes& part : parts.baseParts)
            parts.basePartOf.emplace(Text(part, "guid"), &part);
        // The codes already told to the user, each between bars. The opening bar lets BuildPipes
        // look for "|code|" from the first entry on.
        reportedAbbrs_ = "|";
        BuildPipes(parts);
        BuildHangers(parts);
    } catch (const TylxNumberError& error) {
        host_.Tell("The stock list holds a " + error.attribute + " that is no number or out of range:\r\n" +
                       ShownPath(run_.SourcePath()),
                   "INVALID INPUT FILE");
        // What was found up to there is told all the same, as it is when the import runs to its end.
        errors_.Write("The stock list holds a " + error.attribute +
                      " that is no number or out of range; the import was stopped.");
        errors_.Finish(host_, false);
        return false;
    }
    // A list without the elements of its job and its lister is a stock list's job all the same.
    if (job_.header.IsEmpty()) {
        HeaderDefaults("TYLX");
        job_.header.Post();
    }
    if (metric_) {
        // The header row has to be the current one and open for editing before the flag is set;
        // the Post below stores it.
        job_.header.First();
        job_.header.Edit();
        job_.header.Set(JobHeader::Metric, true);
    }
    job_.header.Post();
    job_.lines.Post();
    errors_.Finish(host_, false);
    return true;
}

/// The elements are read as XML reads them, so that closing tags, comments, quotation marks and line breaks are
/// taken as any well-formed file may write them. Gives the tags after the file's first line, for the work file.
QStringList TylReader::LoadElements(const QString& document, TylxParts& parts) {
    QStringList pieces;
    // Where the first line ends, or the document's size if there is only one line. Tags that begin
    // before this point are left out of the pieces, because the work file gets the first line
    // whole.
    const qsizetype firstLine = document.indexOf('\n') < 0 ? document.size() : document.indexOf('\n');
    QXmlStreamReader xml(document);
    // No offset is negative, so the first end tag can't be mistaken for the close of an empty
    // element.
    qint64 lastStart = -1;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token != QXmlStreamReader::StartElement && token != QXmlStreamReader::EndElement)
            continue;
        // A tag ends where the reader stands, and holds no "<" of its own; an element closed by its own tag ends
        // where it began.
        const qint64 end = xml.characterOffset();
        // An element such as <piece id="1"/> is reported as a start and an end at the same offset.
        // Without this test its one tag would go into the pieces twice.
        if (token == QXmlStreamReader::EndElement && end == lastStart)
            continue;
        const qsizetype start = document.lastIndexOf('<', end - 1);
        const QString piece = document.mid(start, end - start);
        if (start >= firstLine)
            pieces << piece;
        if (token == QXmlStreamReader::EndElement)
            continue;
        lastStart = end;
        Attributes attributes;
        // The values come with their entities resolved, so "&amp;" arrives as "&", while the piece
        // cut out above keeps the file's own spelling. A prefix stays part of an attribute's name,
        // whereas the element's name below is taken without one.
        for (const QXmlStreamAttribute& attribute : xml.attributes())
            attributes[attribute.qualifiedName().toString()] = attribute.value().toString();
        host_.Status("Reading: " + piece.left(80));
        LoadElement(xml.name().toString(), std::move(attributes), parts);
    }
    return pieces;
}

// Files one element under its kind; names must match in case, and an element of another kind is
// dropped. A faboutlet gets the fabpipeid of the last fabpiece, replacing one of its own, since
// BuildPipes finds outlets by that id. With no fabpiece before it the id is empty.
void TylReader::LoadElement(const QString& name, Attributes attributes, TylxParts& parts) {
    const std::pair<const char*, std::vector<Attributes> TylxParts::*> tables[] = {
        {"basepart", &TylxParts::baseParts}, {"hanger", &TylxParts::hangers},        {"group", &TylxParts::groups},
        {"spool", &TylxParts::spools},       {"spoolelement", &TylxParts::elements}, {"piece", &TylxParts::pieces},
        {"fabpiece", &TylxParts::fabPieces}, {"faboutlet", &TylxParts::fabOutlets},
    };
    // This element and fabList are not kept in a table: they write to the job's header as soon as
    // they are met, in the order of the file.
    if (name == "jobinfo")
        return XmlJobInfo(attributes);
    if (name == "fabList")
        return XmlFabList(attributes);
    for (const auto& [element, table] : tables) {
        if (name != element)
            continue;
        // An outlet belongs to the fab piece read last.
        if (name == "faboutlet")
            attributes["fabpipeid"] = parts.fabPieces.empty() ? QString() : Text(parts.fabPieces.back(), "fabpipeid");
        (parts.*table).push_back(std::move(attributes));
        return;
    }
}

// The defaults go in first and the file's values over them. An attribute that is present but blank
// clears its default, while a missing one leaves it standing.
void TylReader::XmlJobInfo(const Attributes& attributes) {
    HeaderDefaults("TYLX");
    const std::pair<const char*, const char*> columns[] = {
        {"jobname", "Project Name"}, {"jobaddress1", "ShipTo1"}, {"jobaddress2", "ShipTo2"}, {"jobcity", "ShipToCity"},
        {"jobstate", "ShipToState"}, {"jobzip", "ShipToZip"},    {"customerpo", "PONumber"},
    };
    for (const auto& [attribute, column] : columns)
        if (attributes.contains(attribute))
            job_.header.Set(QString(column), Text(attributes, attribute));
    job_.header.Post();
}

void TylReader::XmlFabList(const Attributes& attributes) {
    DataSet& header = job_.header;
    // The header may already have been made by jobinfo; if not, it is started here, so this
    // element also works alone. The row is then edited in place, which keeps what jobinfo set.
    if (header.IsEmpty())
        HeaderDefaults("TYLX");
    header.First();
    header.Edit();
    // The phone is added to the lister's text rather than replacing it: "Desk 2" with the phone
    // 123 becomes "Desk 2, Phone: 123", and an empty lister gives "Phone: 123".
    if (const QString phone = Text(attributes, "listerphone"); attributes.contains("listerphone")) {
        const QString lister = header.Current().Trimmed(JobHeader::ListerNamePhone);
        header.Set(JobHeader::ListerNamePhone, lister + (lister.isEmpty() ? "" : ", ") + "Phone: " + phone);
    }
    const std::pair<const char*, const char*> columns[] = {{"contcontact", "CustomerName"},
                                                           {"contcompany", "CompanyName"},
                                                           {"contphone", "CustPhone"},
                                                           {"specialinstructions", "Extra1"}};
    for (const auto& [attribute, column] : columns)
        if (attributes.contains(attribute))
            header.Set(QString(column), Text(attributes, attribute));
    header.Post();
}

void TylReader::ApplyBasePart(DataSet& lines, const TylxParts& parts, const QString& partGuid) {
    const auto found = parts.basePartOf.find(partGuid);
    if (found == parts.basePartOf.end())
        return;
    const QString partNo = Text(*found->second, "partno");
    const QString manual = Text(*found->second, "manualdesc");
    if (stj_.item.First({partNo})) {
        ApplyItem(lines, partNo);
    } else if (const Row* row = manual.isEmpty() ? nullptr : stj_.itemDesc.First({manual})) {
        // The description only led to the row; the item is applied by that row's own part number,
        // so both ways end in the same call.
        ApplyItem(lines, row->Trimmed("PartNo"));
    } else {
        // BuildHangers knows an untranslated part by the leading question mark, so another
        // placeholder here would need a change there too.
        lines.Set(Line::Abbr, QString("???"));
        lines.Set(Line::Desc, manual);
    }
}

// If no part number can be shown, the guid stands in for it. The lineno goes along so that the
// hanger can be found in the list.
void TylReader::TellUnknownHanger(const TylxParts& parts, const TylxAttributes& hanger) {
    const auto found = parts.basePartOf.find(Text(hanger, "partguid"));
    const QString partNo = found == parts.basePartOf.end() ? QString() : Text(*found->second, "partno");
    errors_.Write("Hanger part number not in STJ table: " +
                  (partNo.isEmpty() ? "(part " + Text(hanger, "partguid") + " is not in the list)" : partNo) +
                  ", Label:" + Text(hanger, "lineno"));
}

// Walks groups by gid, their spools by id and the spools' elements by eid, joined by their guids.
// Each PIPE makes a line; a fitting makes none but changes the line of the pipe before it; any
// other element only stores that line again with its group. The line order, the pipe groups and
// the pairing of fittings with pipes all depend on this sequence.
void TylReader::BuildPipes(const TylxParts& parts) {
    // Values that a first pipe is not expected to match, so that it opens a group. The code
    // further down reads the current group's row and needs one to be there.
    lastColor_ = lastPipeCode_ = lastFinish_ = "xx";
    DataSet& lines = job_.lines;
    // Zero means that no pipe has been added yet; elements other than pipes are passed over until
    // then.
    int lastLineId = 0;
    std::vector<const Attributes*> groups;
    for (const Attributes& group : parts.groups)
        groups.push_back(&group);
    std::ranges::stable_sort(groups, [](auto* a, auto* b) { return Whole(*a, "gid") < Whole(*b, "gid"); });
    const ByColumn spoolsOf(parts.spools, "parentgroupid", [](const Attributes& a) { return Whole(a, "id"); });
    const ByColumn fabsOf(parts.fabPieces, "spoolid", [](const Attributes& a) { return Whole(a, "faborder"); });
    const ByColumn elementsOf(parts.elements, "parentspool", [](const Attributes& a) { return Whole(a, "eid"); });
    // The constant key leaves the pieces in file order, so the front one taken below is the first
    // the file gives for that pipe.
    const ByColumn piecesOf(parts.pieces, "parentpipe", [](const Attributes&) { return 0; });
    // An outlet is measured from the one before it along the pipe, so they are taken in the order of their places,
    // by their numbers where two share a place.
    const ByColumn outletsOf(parts.fabOutlets, "fabpipeid",
                             [](const Attributes& a) { return std::pair(Real(a, "rundim"), Whole(a, "id")); });
    for (const Attributes* group : groups) {
        const int groupQty = Whole(*group, "qty");
        for (const Attributes* spool : spoolsOf.Of(Text(*group, "guid"))) {
            const auto& fabs = fabsOf.Of(Text(*spool, "guid"));
            // Only the spool's first fab piece by faborder counts. It gives its ends and its
            // outlets to each pipe of the spool; without one, the ends are looked up as blank and
            // no outlets are built.
            const Attributes* fab = fabs.empty() ? nullptr : fabs.front();
            for (const Attributes* element : elementsOf.Of(Text(*spool, "guid"))) {
                const QString kind = Text(*element, "subType");
                if (kind == "PIPE") {
                    lines.Append();
                    lines.Set(Line::SortOrder, lineCount_++);
                    // A pipe without a quantity counts as one, but a group without a quantity
                    // counts as none. Two of a pipe in a group of three give 6. The product is
                    // formed in 64 bits, where two ints can't overflow.
                    const qint64 qty = qint64{Whole(*element, "qty", 1)} * groupQty;
                    // Checked before the narrowing below, so a product too big for the line stops
                    // the import like any other bad number.
                    if (qty > std::numeric_limits<int>::max() || qty < std::numeric_limits<int>::min())
                        throw TylxNumberError{"qty"};
                    lines.Set(Line::Qty, static_cast<int>(qty));
                    const QString label = Text(*group, "groupname") + "-" + Text(*element, "pipetag");
                    lines.Set(Line::Label, label);
                    host_.Status("Adding: " + label);
                    lines.Set(Line::SizeP, Size(Text(*element, "nominal")));
                    lines.Set(Line::Note, Text(*element, "note"));
                    const QString color = Text(*element, "color");
                    // A blank finish is named here, before the comparison with the last one, so
                    // that blank and "Black" pipes share a group.
                    const QString finish = Text(*element, "finish").isEmpty() ? "Black" : Text(*element, "finish");
                    const QString code = Text(*element, "pipecodeid");
                    // Looked up in the XML form's column only: a text-form code of the same name is another pipe.
                    const Row* translated = stj_.pipeX.First({code});
                    // Empty text can come from a row with a blank abbr or from MissingPipeCode.
                    // The next step then falls back on the shop's default code.
                    QString pipe = translated ? translated->Trimmed("abbr") : MissingPipeCode(code, label);
                    if (pipe.isEmpty()) {
                        // The message comes once for a code, however many pipes use it. The bars
                        // keep codes apart: with "|A10|" on record, "A1" is still new.
                        if (!reportedAbbrs_.contains("|" + code + "|")) {
                            host_.Tell("Could not find Korvel Pipe Abbr for " + code +
                                           "\r\n\r\nUsing: " + db_.Defaults().listDefPipeCode,
                                       "Pipe Code Problem");
                            reportedAbbrs_ += code + "|";
                        }
                        pipe = db_.Defaults().listDefPipeCode;
                    }
                    // Three cases: a translated preparation gives the table's EndOp, a blank one
                    // gives "T", and an unknown one is kept as the file spells it. The table is
                    // asked first even for blank text, so a row for it would win over the "T".
                    const auto endOp = [&](const char* end) {
                        const QString prep = fab ? Text(*fab, end) : QString();
                        const Row* row = stj_.endOpX.First({prep});
                        return row ? row->Trimmed("EndOp") : prep.isEmpty() ? QString("T") : prep;
                    };
                    const QString ends = endOp("startep") + endOp("endep");
                    // A change of colour, code or finish opens a new group; a change of ends alone
                    // does not. This has to come before the group's fields are copied to the line
                    // below.
                    if (color != lastColor_ || pipe != lastPipeCode_ || finish != lastFinish_)
                        AddPipeGroup(color, pipe, finish, ends);
                    lines.Set(Line::EndOp, ends);
                    // A pipe without pieces keeps the length its new line came with.
                    if (const auto& pieces = piecesOf.Of(Text(*element, "elem_guid")); !pieces.empty())
                        lines.Set(Line::Inches, Real(*pieces.front(), "length"));
                } else if (kind == "fitting") {
                    // The fitting works on the last pipe's line, so that line is made current
                    // first. If there is none, the element is skipped.
                    if (lastLineId == 0 || !lines.Locate(Line::ID, lastLineId))
                        continue;
                    lines.Edit();
                    ApplyBasePart(lines, parts, Text(*element, "partguid"));
                    if (Text(*element, "teemo") == "bh")
                        lines.Set(Line::Size4, QString("BULL"));
                    // Swaps the first two letters, so "TG" becomes "GT"; a single letter stays as
                    // it is, and anything after the second is dropped.
                    const QString ends = lines.Current().Trimmed(Line::EndOp);
                    lines.Set(Line::EndOp, ends.mid(1, 1) + ends.left(1));
                } else if (lastLineId == 0 || !lines.Locate(Line::ID, lastLineId)) {
                    continue;
                }
                // Pipes, fittings and other elements meet here. The current group is the last one
                // opened, which is that of the pipe the line belongs to.
                lines.Edit();
                lines.Set(Line::PipeID, groupId_);
                lines.Set(Line::PipeCode, job_.groups.Current().Get(PipeGroup::PipeCode));
                lines.Set(Line::ColorCode, job_.groups.Current().Get(PipeGroup::Color));
                lines.Post();
                // Read from the stored line: outlets are filed under this ID, and later fittings
                // find the line by it.
                lastLineId = lines.Current()[Line::ID];
                if (kind == "PIPE" && fab)
                    BuildOutlets(parts, outletsOf.Of(Text(*fab, "fabpipeid")), lastLineId);
            }
        }
    }
}

// Expects the outlets sorted by their place along the pipe, as outletsOf gives them, since each is
// measured from the one before. Places 24 and 60 leave 36 between them. A skipped outlet doesn't
// move the previous place, so the next distance runs from the last outlet that was kept.
void TylReader::BuildOutlets(const TylxParts& parts, const std::vector<const Attributes*>& fabOutlets, int lineId) {
    DataSet& outlets = job_.outlets;
    int running = 1;
    ImportedOutletPlace previous;
    for (const Attributes* outlet : fabOutlets) {
        // Ids from 0 to 999998 are taken. A missing id reads as 0 and passes too.
        const int id = Whole(*outlet, "id");
        // The element names the attribute when the outlet is made on, whatever its value.
        if (!outlet->contains("makeon") || id <= -1 || id >= 999999)
            continue;
        // The run dimension is the outlet's place along the pipe; the job keeps its distance from the one before.
        const ImportedOutletPlace place{static_cast<float>(Real(*outlet, "rundim")), 0};
        Row& row = outlets.Append();
        row.Set(Outlets::SortOrder, running++);
        row.Set(Outlets::LineID, lineId);
        row.Set(Outlets::Inch, SetOutletSpacing(row, place, previous, fractions_));
        previous = place;
        const QString orient = Text(*outlet, "orient");
        // The top is "1" whatever the translation file says; any other orientation is looked up there.
        const bool top = orient.isEmpty() || orient == "Top";
        // An orientation without a row in the translation table stays as the file spells it.
        QString orien = top ? QString("1") : orient;
        if (!top)
            if (const Row* row = stj_.orienX.First({orient}))
                orien = row->Trimmed("Orien");
        outlets.Set(Outlets::Orien, orien);
        // The number "8" gives the size "1.5"; one that is not in the table leaves the size empty.
        outlets.Set(Outlets::Size, OdSizeCode(Text(*outlet, "outletodid")));
        // A part that is not in the list gives an empty generic type, which is looked up like any
        // other. If no row answers, the outlet is marked "?" and still kept.
        const auto part = parts.basePartOf.find(Text(*outlet, "partguid"));
        const QString generic = part == parts.basePartOf.end() ? QString() : Text(*part->second, "generictype");
        const Row* weld = stj_.outletX.First({generic});
        outlets.Set(Outlets::Outlet, weld ? weld->Trimmed("WeldOutlet") : QString("?"));
        outlets.Post();
    }
}

// Adds one line for each hanger, by hid, after the pipes, with lineCount_ running on. What the
// part itself gives comes first, and the hanger's own attributes only fill the gaps.
void TylReader::BuildHangers(const TylxParts& parts) {
    std::vector<const Attributes*> hangers;
    for (const Attributes& hanger : parts.hangers)
        hangers.push_back(&hanger);
    std::ranges::stable_sort(hangers, [](auto* a, auto* b) { return Whole(*a, "hid") < Whole(*b, "hid"); });
    DataSet& lines = job_.lines;
    bool first = true;
    for (const Attributes* hanger : hangers) {
        // All hangers share one group, opened at the first of them, so a list without hangers gets
        // no empty group. Its colour is the first hanger's.
        if (std::exchange(first, false))
            AddPipeGroup(Text(*hanger, "color"), db_.Material().pipeCodeLoosePicks, db_.Defaults().listDefFinish,
                         db_.Defaults().listDefEndop);
        lines.Append();
        lines.Set(Line::SortOrder, lineCount_++);
        lines.Set(Line::Hanger, true);
        lines.Set(Line::Qty, Whole(*hanger, "qty"));
        lines.Set(Line::Label, Text(*hanger, "lineno"));
        host_.Status("Adding Hanger: " + Text(*hanger, "lineno"));
        ApplyBasePart(lines, parts, Text(*hanger, "partguid"));
        const QString abbr = lines.Current().Trimmed(Line::Abbr);
        // Empty means that the guid was not in the list, and a question mark that the part could
        // not be translated. Both are reported, but only the second is taken by the foot below.
        if (abbr.isEmpty() || abbr.startsWith('?'))
            TellUnknownHanger(parts, *hanger);
        // No row is looked up for an untranslated part, and a null row makes each flag below
        // false.
        const Row* family = abbr.startsWith('?') ? nullptr : db_.Abbrs().AbbrRow(abbr);
        const auto flag = [&](const char* column) { return family && family->Get(QString(column)).ToBool(); };
        const bool byFoot = abbr.startsWith('?') || flag("IsOrderByFoot");
        // A part the shop has no abbreviation for is taken by the foot, its length in Size2 where hlen puts it: its
        // Size1 is the pipe it hangs from.
        lines.Set(Line::FtInchEqualSize1, flag("FtInchEqualSize1"));
        lines.Set(Line::FtInchEqualSize2, abbr.startsWith('?') || flag("FtInchEqualSize2"));
        lines.Set(Line::IsOrderByFoot, byFoot);
        const double length = Real(*hanger, "hlen");
        // The hanger's length is used only if the part brought no Size2 of its own and is ordered
        // by the foot.
        if (length > 0 && lines.Current().Get(Line::Size2).ToDouble() == 0 && byFoot)
            lines.Set(Line::Size2, LengthSizeText(static_cast<float>(length)));
        // Reads ".5" as 0.5, so the small sizes pass, while the empty text of an unknown number
        // gives 0 and is left out. A Size1 that came with the part stays.
        if (const QString size = OdSizeCode(Text(*hanger, "hpipeodid"));
            size.toDouble() > 0 && lines.Current().Trimmed(Line::Size1).isEmpty())
            lines.Set(Line::Size1, size);
        // Reached when the part had no manual description either, so that the line still says
        // something about what it is.
        if (abbr.startsWith('?') && lines.Current().Trimmed(Line::Desc).isEmpty())
            lines.Set(Line::Desc, Text(*hanger, "hangertype"));
        // The last resort for the length, which is why it follows hlen: 144 inches, or 12 feet,
        // unless the part or the hanger gave one.
        if (byFoot && lines.Current().Get(Line::Size2).ToDouble() == 0 && abbr.startsWith("ATR"))
            lines.Set(Line::Size2, QString("144"));
        lines.Set(Line::PipeID, groupId_);
        lines.Set(Line::PipeCode, job_.groups.Current().Get(PipeGroup::PipeCode));
        lines.Set(Line::ColorCode, job_.groups.Current().Get(PipeGroup::Color));
        // Size2 is read back as inches after all the steps that may fill it. A Size2 of 150 gives
        // 12 whole feet and 6 inches over; an empty one gives zeros.
        const float inches = lines.Current().Get(Line::Size2).ToDouble();
        lines.Set(Line::Inches, inches);
        lines.Set(Line::Feet, InchesToWholeFeet(inches));
        lines.Set(Line::sInch, QString::number(InchesRemainder(inches)));
        lines.Post();
    }
}

}  // namespace korvel
