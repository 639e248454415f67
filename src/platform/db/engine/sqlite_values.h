// How a value is held by SQLite: Yes as -1, and singles, amounts and dates as doubles, so that SQL can reckon with
// them.
#pragma once

#include "platform/db/value.h"

struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

namespace korvel {

/// What does not fit `type` is returned as it is stored.
Value ReadValue(sqlite3_value* stored, ValueType type);
/// Returns SQLite's result code. `value` must live until the statement is reset.
int BindValue(sqlite3_stmt* statement, int parameter, const Value& value);
void ReturnValue(sqlite3_context* context, const Value& value);

}  // namespace korvel
