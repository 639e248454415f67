// How tables and columns are defined in the file, and the translation of CREATE, ALTER and DROP.
#pragma once

#include "platform/db/row.h"
#include "platform/db/sql/tokens.h"

namespace korvel::sql {

/// "`Qty` INTEGER DEFAULT 0"
QString NativeColumn(const ColumnInfo& column);

/// The column that SQLite describes by these texts.
ColumnInfo DeclaredColumn(const QString& name, const QString& type, const QString& defaultValue);
/// Null for a default that is no plain constant, such as Now().
Value DeclaredDefault(const ColumnInfo& column, const QString& written);

/// Translates the CREATE, ALTER or DROP statement that the tokens stand at.
QString ParseDefinition(Tokens& tokens);

}  // namespace korvel::sql
