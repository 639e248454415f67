// Writing an .xlsx package: its shared strings and its parts, whether kept from the file that was read or fresh.
#include "platform/workbook/xlsx_writer.h"

namespace korvel {
namespace xlsx_write {

// Gives the text's position in the shared strings, adding it when it is new. For a kept package
// the constructor has loaded the file's strings, so with 40 of them the first new text gets 40.
// SharedStrings has to run after the last call, or a later text would be missing from the part.
int XlsxWriter::StringIndex(const QString& text) {
    const auto at = stringIndex_.constFind(text);
    if (at != stringIndex_.cend())
        return *at;
    // Pushed before the insert, so that size minus one is the text's own position.
    strings_.push_back(text);
    return *stringIndex_.insert(text, static_cast<int>(strings_.size() - 1));
}

// Gives the fillId for a style, preferring the file's own fill, then the reserved empty one, then
// a colour in newFills_, which grows when no entry fits.
int XlsxWriter::FillId(const WorkbookStyle& style) {
    // An unchanged fill keeps the file's id, so whatever its element holds beyond the index is not
    // lost. This comes before the kNoFill test so that a fill read as kNoFill at position 3 still
    // gives 3, not 0. A negative or too large originalFill falls through.
    if (kept_ && style.originalFill >= 0 && style.originalFill < static_cast<int>(kept_->fillIndexes.size()) &&
        kept_->fillIndexes[style.originalFill] == style.fill) {
        return style.originalFill;
    }
    if (style.fill == kNoFill)
        return 0;
    // New ids follow the fills that stand before them in the list: the file's, or the two fixed
    // ones of FreshStyles. With 5 in the file, two new colours get 5 and 6.
    const int first = kept_ ? static_cast<int>(kept_->fillIndexes.size()) : 2;
    // Styles with the same colour share one fill. Entries must keep their places, since the ids
    // already returned are built from their positions.
    for (std::size_t i = 0; i < newFills_.size(); ++i) {
        if (newFills_[i] == style.fill)
            return first + static_cast<int>(i);
    }
    newFills_.push_back(style.fill);
    return first + static_cast<int>(newFills_.size() - 1);
}

// Builds a whole package from the model. The sheets and styles are made before any part is stored
// and the shared strings last, so that strings_ is complete by then; the order of the parts in the
// package is separate from that.
PackageParts XlsxWriter::FreshPackage() {
    std::vector<QByteArray> sheets;
    for (int i = 0; i < book_.SheetCount(); ++i)
        sheets.push_back(FreshSheet(book_.SheetAt(i), i));
    const QByteArray styles = FreshStyles();
    const int count = book_.SheetCount();
    PackageParts parts;
    {
        QByteArray bytes;
        QXmlStreamWriter out(&bytes);
        out.writeStartDocument("1.0", true);
        out.writeStartElement("Types");
        out.writeDefaultNamespace(kTypesNs);
        // Default sets the type by file extension, and Override sets it for a single part. The two
        // relationship parts are covered by the rels default and need no Override.
        out.writeEmptyElement("Default");
        out.writeAttribute("Extension", "rels");
        out.writeAttribute("ContentType", "application/vnd.openxmlformats-package.relationships+xml");
        out.writeEmptyElement("Default");
        out.writeAttribute("Extension", "xml");
        out.writeAttribute("ContentType", "application/xml");
        const auto override = [&](const QString& part, const QString& type) {
            out.writeEmptyElement("Override");
            out.writeAttribute("PartName", part);
            out.writeAttribute("ContentType", type);
        };
        override("/xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
        for (int i = 0; i < count; ++i)
            override(QString("/xl/worksheets/sheet%1.xml").arg(i + 1), kSheetContent);
        override("/xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
        override("/xl/sharedStrings.xml", kStringsContent);
        // Closes the last empty Override as well as the root, so the bytes must not be stored
        // before it.
        out.writeEndDocument();
        parts.emplace_back("[Content_Types].xml", bytes);
    }
    parts.emplace_back("_rels/.rels", Relationships({{kRelationshipsNs + "/officeDocument", "xl/workbook.xml"}}));
    {
        QByteArray bytes;
        QXmlStreamWriter out(&bytes);
        out.writeStartDocument("1.0", true);
        out.writeStartElement("workbook");
        out.writeDefaultNamespace(kMain);
        // Declares the prefix r for the sheet ids below. They are written by namespace, and
        // without this Qt would make up a prefix of its own.
        out.writeNamespace(kRelationshipsNs, "r");
        out.writeStartElement("bookViews");
        out.writeEmptyElement("workbookView");
        out.writeAttribute("activeTab", "0");
        out.writeEndElement();
        out.writeStartElement("sheets");
        for (int i = 0; i < count; ++i) {
            out.writeEmptyElement("sheet");
            out.writeAttribute("name", book_.SheetAt(i).Name());
            out.writeAttribute("sheetId", QString::number(i + 1));
            // Must match the id that Relationships gives by position. The sheets come first in
            // that list, so sheet i has rId(i + 1); with three sheets, styles.xml gets rId4 and
            // sharedStrings.xml rId5.
            out.writeAttribute(kRelationshipsNs, "id", QString("rId%1").arg(i + 1));
        }
        out.writeEndElement();
        out.writeEmptyElement("calcPr");
        // Asks the spreadsheet program to work out the formulas again when it opens the file.
        out.writeAttribute("fullCalcOnLoad", "1");
        out.writeEndDocument();
        parts.emplace_back("xl/workbook.xml", bytes);
    }
    std::vector<std::pair<QString, QString>> relationships;
    for (int i = 0; i < count; ++i)
        relationships.emplace_back(kSheetType, QString("worksheets/sheet%1.xml").arg(i + 1));
    relationships.emplace_back(kStylesType, "styles.xml");
    relationships.emplace_back(kStringsType, "sharedStrings.xml");
    parts.emplace_back("xl/_rels/workbook.xml.rels", Relationships(relationships));
    for (int i = 0; i < count; ++i)
        parts.emplace_back(QString("xl/worksheets/sheet%1.xml").arg(i + 1), sheets[i]);
    parts.emplace_back("xl/styles.xml", styles);
    parts.emplace_back("xl/sharedStrings.xml", SharedStrings());
    return parts;
}

// Writes a relationships part, numbering the entries from rId1 in the order given. Callers that
// refer to an id depend on that order. Targets are written as they are, relative to the part that
// owns the relationships.
QByteArray XlsxWriter::Relationships(const std::vector<std::pair<QString, QString>>& relationships) {
    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    out.writeStartDocument("1.0", true);
    out.writeStartElement("Relationships");
    out.writeDefaultNamespace(kPackageRelationships);
    for (std::size_t i = 0; i < relationships.size(); ++i) {
        out.writeEmptyElement("Relationship");
        out.writeAttribute("Id", QString("rId%1").arg(i + 1));
        out.writeAttribute("Type", relationships[i].first);
        out.writeAttribute("Target", relationships[i].second);
    }
    out.writeEndDocument();
    return bytes;
}

PackageParts XlsxWriter::KeptPackage() {
    // Checked before anything is built: the code below replaces the parts of sheets that were read
    // and has no step that adds a sheet part.
    for (int i = 0; i < book_.SheetCount(); ++i) {
        if (book_.SheetAt(i).original.format != 2)
            throw Error("A sheet cannot be added to a workbook read from an .xlsx file.");
    }
    bool anyChanged = false;
    std::map<QString, QByteArray> sheets;
    for (int i = 0; i < book_.SheetCount(); ++i) {
        const Sheet& sheet = book_.SheetAt(i);
        // Other sheets keep their bytes. anyChanged then decides whether the strings are rewritten
        // and the calculation chain dropped.
        if (sheet.Changed() && sheet.original.isWorksheet) {
            sheets[sheet.original.part] = KeptSheet(sheet);
            anyChanged = true;
        }
    }
    QString calcChain;
    QString stringsPart = kept_->stringsPart;
    const bool addStrings = anyChanged && stringsPart.isEmpty();
    // Puts the new part in the workbook's folder: xl/workbook.xml gives xl/sharedStrings.xml. With
    // no slash, lastIndexOf returns -1, the folder is empty and the name stands alone.
    if (addStrings)
        stringsPart = kept_->workbookPart.left(kept_->workbookPart.lastIndexOf('/') + 1) + "sharedStrings.xml";
    PackageParts parts;
    // Copies the parts in their old order. WorkbookRelationships sets calcChain along the way, and
    // the content types may come before it in the package, hence the second pass.
    for (const auto& [name, bytes] : kept_->parts) {
        if (name.compare(kept_->workbookPart, Qt::CaseInsensitive) == 0) {
            parts.emplace_back(name, WorkbookPart(bytes));
        } else if (!kept_->stylesPart.isEmpty() && name.compare(kept_->stylesPart, Qt::CaseInsensitive) == 0) {
            parts.emplace_back(name, bytes);  // written below, once every style has been numbered
        } else if (sheets.contains(name)) {
            parts.emplace_back(name, sheets[name]);
        } else if (name.compare(RelationshipsOf(kept_->workbookPart), Qt::CaseInsensitive) == 0) {
            parts.emplace_back(name, WorkbookRelationships(bytes, anyChanged, addStrings, stringsPart, calcChain));
        } else if (name == "[Content_Types].xml") {
            parts.emplace_back(name, bytes);  // written below, once the calculation chain is known
        } else {
            parts.emplace_back(name, bytes);
        }
    }
    for (auto& [name, bytes] : parts) {
        if (name == "[Content_Types].xml")
            bytes = ContentTypes(bytes, calcChain, addStrings ? stringsPart : QString());
        if (!kept_->stylesPart.isEmpty() && name.compare(kept_->stylesPart, Qt::CaseInsensitive) == 0) {
            bytes = KeptStyles(bytes);
        }
    }
    // The relationship and the content type entry of this part are already gone, so the part
    // itself must go too. An empty name means there was none to drop.
    if (!calcChain.isEmpty()) {
        std::erase_if(parts, [&](const auto& part) { return part.first.compare(calcChain, Qt::CaseInsensitive) == 0; });
    }
    // Comes last, when strings_ is complete. If no sheet changed, the file's own strings part
    // stays as it was.
    if (anyChanged) {
        if (addStrings) {
            parts.emplace_back(stringsPart, SharedStrings());
        } else {
            for (auto& [name, bytes] : parts) {
                if (name.compare(stringsPart, Qt::CaseInsensitive) == 0)
                    bytes = SharedStrings();
            }
        }
    }
    return parts;
}

// Puts the model's sheet names into the workbook part, or returns it untouched if they match those
// read. Sheets are matched by position: the second sheet element takes the name of the book's
// second sheet.
QByteArray XlsxWriter::WorkbookPart(const QByteArray& original) const {
    bool renamed = false;
    for (int i = 0; i < book_.SheetCount(); ++i) {
        // The bounds test comes first, so sheetNames is not read past its end.
        renamed = renamed || i >= static_cast<int>(kept_->sheetNames.size()) ||
                  kept_->sheetNames[i] != book_.SheetAt(i).Name();
    }
    if (!renamed)
        return original;
    int index = 0;
    return Rewrite(
        original,
        [&](PartReader& reader, QXmlStreamWriter& out) {
            if (ElementName(reader) != u"sheet" || index >= book_.SheetCount())
                return false;
            out.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                out.writeAttribute(attribute.qualifiedName().toString(), attribute.qualifiedName() == u"name"
                                                                             ? book_.SheetAt(index).Name()
                                                                             : attribute.value().toString());
            }
            out.writeEndElement();
            ++index;
            // True tells Rewrite that the element has been dealt with, so it skips the original;
            // false lets it be copied.
            return true;
        },
        [](QXmlStreamWriter&, const QString&) {});
}

/// A changed workbook loses its calculation chain, which would name cells that are no longer formulas.
QByteArray XlsxWriter::WorkbookRelationships(const QByteArray& original, bool anyChanged, bool addStrings,
                                             const QString& stringsPart, QString& calcChain) const {
    if (!anyChanged)
        return original;
    return Rewrite(
        original,
        [&](PartReader& reader, QXmlStreamWriter&) {
            if (ElementName(reader) == u"Relationship" && Attribute(reader, u"Type").endsWith("/calcChain")) {
                // Hands the part name back to KeptPackage, which drops the part and its content
                // type. Returning true with nothing written removes the relationship.
                calcChain = ResolvePartName(kept_->workbookPart, Attribute(reader, u"Target"));
                return true;
            }
            return false;
        },
        [&](QXmlStreamWriter& out, const QString& prefix) {
            if (!addStrings)
                return;
            out.writeEmptyElement(prefix + "Relationship");
            // Ids must be unique within the part; a word instead of a number keeps this one apart
            // from ids such as rId1.
            out.writeAttribute("Id", "rIdKorvelStrings");
            out.writeAttribute("Type", kStringsType);
            out.writeAttribute("Target", RelativePartName(kept_->workbookPart, stringsPart));
        });
}

// Brings the content types in line with the parts: drops the entry of a removed calculation chain
// and adds one for a new strings part. An empty name means there is nothing to do for that half,
// and with both empty the original is returned.
QByteArray XlsxWriter::ContentTypes(const QByteArray& original, const QString& calcChain, const QString& addedStrings) {
    if (calcChain.isEmpty() && addedStrings.isEmpty())
        return original;
    return Rewrite(
        original,
        [&](PartReader& reader, QXmlStreamWriter&) {
            // PartName starts with a slash while the part names used here do not, so one is put in
            // front: xl/calcChain.xml is compared as /xl/calcChain.xml.
            return !calcChain.isEmpty() && ElementName(reader) == u"Override" &&
                   Attribute(reader, u"PartName").compare("/" + calcChain, Qt::CaseInsensitive) == 0;
        },
        [&](QXmlStreamWriter& out, const QString& prefix) {
            if (addedStrings.isEmpty())
                return;
            out.writeEmptyElement(prefix + "Override");
            out.writeAttribute("PartName", "/" + addedStrings);
            out.writeAttribute("ContentType", kStringsContent);
        });
}

}  // namespace xlsx_write

// Uses a new writer for each call, because strings, fills and formats pile up in its members while
// it writes. Write picks KeptPackage when the book still holds the parts it was read from, and
// FreshPackage otherwise.
QByteArray XlsxBytes(const Workbook& book) {
    return xlsx_write::XlsxWriter(book).Write();
}

}  // namespace korvel
