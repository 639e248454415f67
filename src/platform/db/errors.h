// What the database layer throws. Each message names the file.
#pragma once

#include "platform/system/error.h"

namespace korvel {

struct DatabaseError : Error {
    using Error::Error;
};

struct MissingFileError : DatabaseError {
    using DatabaseError::DatabaseError;
};
struct LockedError : DatabaseError {
    using DatabaseError::DatabaseError;
};
/// Empty, truncated, or no database at all.
struct DamagedError : DatabaseError {
    using DatabaseError::DatabaseError;
};
/// An Access file, opened for writing before it was converted.
struct AccessFormatError : DatabaseError {
    using DatabaseError::DatabaseError;
};
struct ReadOnlyError : DatabaseError {
    using DatabaseError::DatabaseError;
};
struct DiskError : DatabaseError {
    using DatabaseError::DatabaseError;
};
struct NetworkError : DatabaseError {
    using DatabaseError::DatabaseError;
};
struct SqlError : DatabaseError {
    using DatabaseError::DatabaseError;
};
struct MissingTableError : SqlError {
    using SqlError::SqlError;
};
struct MissingColumnError : SqlError {
    using SqlError::SqlError;
};
/// A key or unique index would hold the same value twice.
struct DuplicateError : DatabaseError {
    using DatabaseError::DatabaseError;
};
/// The row being saved was deleted by someone else.
struct RowGoneError : DatabaseError {
    using DatabaseError::DatabaseError;
};
/// Another user stored a value in the row since it was read, which the change would have written over.
struct ChangedElsewhereError : DatabaseError {
    using DatabaseError::DatabaseError;
};
/// Tables of its own that a file would lose in its upgrade.
struct TablesNotCarried : DatabaseError {
    using DatabaseError::DatabaseError;
};
struct ConversionError : DatabaseError {
    using DatabaseError::DatabaseError;
};

}  // namespace korvel
