// The writer of an .xlsx package, shared by the files that write its strings and packages, its styles and its
// sheets. A package that was read keeps every part; a changed sheet keeps every element but its cells, columns,
// pane and protection, and new styles are added after the file's own.
#pragma once

#include <QHash>
#include <set>

#include "platform/system/error.h"
#include "platform/workbook/formula.h"
#include "platform/workbook/workbook_original.h"
#include "platform/workbook/xlsx_format.h"
#include "platform/workbook/xlsx_parts.h"
#include "platform/workbook/xml_stream.h"
#include "platform/workbook/zip_package.h"

/// The parts of the .xlsx writer, kept out of the rest of the program's way.
namespace korvel::xlsx_write {

inline const QString kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const QString kRelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline const QString kPackageRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
inline const QString kTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
inline const QString kSheetType = kRelationshipsNs + "/worksheet";
inline const QString kStylesType = kRelationshipsNs + "/styles";
inline const QString kStringsType = kRelationshipsNs + "/sharedStrings";
inline const QString kSheetContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline const QString kStringsContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";

inline QString Number(double value) {
    return QString::number(value, 'g', 17);
}

/// Elements written apart, put in as they are.
inline void WriteRaw(QXmlStreamWriter& out, const QByteArray& bytes) {
    out.writeCharacters(QString());  // closes a start tag that is still open
    out.device()->write(bytes);
}

inline QString CellName(int row, int column) {
    return LettersOfColumn(column) + QString::number(row + 1);
}

inline QString PrefixOf(QStringView qualified) {
    const qsizetype colon = qualified.indexOf(':');
    return colon < 0 ? QString() : qualified.left(colon + 1).toString();
}

class XlsxWriter {
public:
    // A workbook read from an .xls file is written afresh.
    explicit XlsxWriter(const Workbook& book)
        : book_(book), kept_(book.KeptOrNull() && !book.KeptOrNull()->parts.empty() ? book.KeptOrNull() : nullptr) {
        if (kept_) {
            for (std::size_t i = 0; i < kept_->sharedStrings.size(); ++i) {
                strings_.push_back(kept_->sharedStrings[i]);
                stringIndex_.insert(kept_->sharedStrings[i], static_cast<int>(i));
            }
        }
    }

    QByteArray Write() { return WriteZipPackage(kept_ ? KeptPackage() : FreshPackage()); }

private:
    // Strings, formats, fills
    int StringIndex(const QString& text);
    int FillId(const WorkbookStyle& style);

    // Styles
    void WriteFont(QXmlStreamWriter& out, const QString& prefix, const WorkbookFont& font) const;
    static void WriteFill(QXmlStreamWriter& out, const QString& prefix, int index);
    /// A style's element: its own attributes and children, with the model's font, format, fill and alignment.
    void WriteXf(QXmlStreamWriter& out, const QString& prefix, const WorkbookStyle& style);
    QByteArray NewXfs(int first, const QString& prefix);
    QByteArray FreshStyles();
    /// The file's styles with the new fonts, fills, formats and styles added at the end of their lists.
    QByteArray KeptStyles(const QByteArray& original);

    // Sheets
    static void WritePane(QXmlStreamWriter& out, const QString& prefix, const SheetPane& pane);
    static void WriteDimension(QXmlStreamWriter& out, const QString& prefix, const Sheet& sheet);
    static void WriteColumns(QXmlStreamWriter& out, const QString& prefix, const Sheet& sheet);
    void WriteCell(QXmlStreamWriter& out, const QString& prefix, const Sheet& sheet, int row, int column,
                   const SheetCell& cell);
    void WriteSheetData(QXmlStreamWriter& out, const QString& prefix, const Sheet& sheet);
    static bool PlainProtection(const SheetProtection& protection);
    QByteArray FreshSheet(const Sheet& sheet, int index);
    /// The sheet as it was read, with the model's cells, columns, pane and protection in their places.
    QByteArray KeptSheet(const Sheet& sheet);
    QByteArray SharedStrings();

    // Packages
    PackageParts FreshPackage();
    static QByteArray Relationships(const std::vector<std::pair<QString, QString>>& relationships);
    /// Copies a part, letting `change` replace or drop elements and add children at the end of the root.
    template <class Change, class Append>
    static QByteArray Rewrite(const QByteArray& original, Change change, Append append) {
        QByteArray bytes;
        QXmlStreamWriter out(&bytes);
        out.writeStartDocument("1.0", true);
        PartReader reader(original);
        QString prefix;
        while (reader.Next()) {
            if (reader.isStartElement() && reader.Depth() == 1)
                prefix = PrefixOf(reader.qualifiedName());
            if (reader.isEndElement() && reader.Depth() == 0)
                append(out, prefix);
            if (reader.isStartElement() && change(reader, out)) {
                SkipElement(reader);
                continue;
            }
            CopyToken(reader, out);
        }
        out.writeEndDocument();
        return bytes;
    }
    PackageParts KeptPackage();
    QByteArray WorkbookPart(const QByteArray& original) const;
    /// A changed workbook loses its calculation chain, which would name cells that are no longer formulas.
    QByteArray WorkbookRelationships(const QByteArray& original, bool anyChanged, bool addStrings,
                                     const QString& stringsPart, QString& calcChain) const;
    static QByteArray ContentTypes(const QByteArray& original, const QString& calcChain, const QString& addedStrings);

    const Workbook& book_;
    const Workbook::Original* kept_;
    std::vector<QString> strings_;
    QHash<QString, int> stringIndex_;
    FormatNumbers formats_{kept_};
    std::vector<int> newFills_;
};

}  // namespace korvel::xlsx_write
