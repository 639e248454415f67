// The files in which the database viewer keeps an arrangement of a table: a layout, or a view with its filter too.
#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace korvel {

class Prompts;

enum class ViewFileKind { View, Layout };

/// The text that each named field must have.
using RowFilter = QMap<QString, QString>;

struct TableView {
    QString columns;  ///< As the grid saves them.
    RowFilter filter;
};

/// Both ask for the file, beginning at `proposal`, a path without its extension.
void SaveViewFile(Prompts& prompts, ViewFileKind kind, const QString& proposal, const TableView& view);
std::optional<TableView> LoadViewFile(Prompts& prompts, ViewFileKind kind, const QString& proposal);

}  // namespace korvel
