// What reading and writing an .xlsx package share: part names, relationships, and the attributes of
// elements kept to be written back.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/workbook/workbook.h"
#include "platform/workbook/xml_stream.h"

namespace korvel {

/// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml"; "_rels/.rels" for the package itself ("").
QString RelationshipsOf(const QString& part);
/// A relationship's target as the name of a part: relative to its owner's folder, or from the root.
QString ResolvePartName(const QString& owner, const QString& target);
/// The target as a relationship of `owner` names it.
QString RelativePartName(const QString& owner, const QString& part);

HorizontalAlignment AlignmentOfText(const QString& text);
QString TextOfAlignment(HorizontalAlignment alignment);

SheetProtection ProtectionOf(const QXmlStreamReader& reader);
void WriteProtection(QXmlStreamWriter& writer, const QString& element, const SheetProtection& protection);

/// The attributes of the current element, to write back with `WriteAttributes`.
QByteArray EncodedAttributes(const QXmlStreamReader& reader);
/// All but those named in `except`.
void WriteAttributes(QXmlStreamWriter& writer, const QByteArray& encoded, const QStringList& except = {});

}  // namespace korvel
