// Work data that has to live in a file, and setting one column throughout a table.
#pragma once

#include "platform/db/connection.h"

namespace korvel {

struct Context;

/// Replaces the file with an empty job and opens it. Null when that fails; the user has then been told.
std::unique_ptr<Connection> ClearTemporaryFile(const Context& context, const QString& path);

/// The rows of a table for which `condition` holds; all of them when it is empty.
struct TableRows {
    Connection& database;
    QString table;
    QString condition = {};
    Params params = {};
};

/// The first answers false where the others throw. Open datasets see the change when they are requeried.
bool SetBooleanField(const TableRows& rows, bool value, const QString& column);
void SetNumberField(const TableRows& rows, int value, const QString& column);
void SetTextField(const TableRows& rows, const QString& value, const QString& column);
bool SetAllUnlabeled(Connection& job);

}  // namespace korvel
