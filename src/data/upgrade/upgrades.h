// Bringing a database up to the layout of its newer template, with the user's rows carried over.
// The file must be closed. An upgrade that fails has told the user, and has left the file as it was.
#pragma once

#include <QString>

namespace korvel {

class Connection;
class TModDB;
struct Context;

bool UpdateFilesDatabase(const Context& context);
bool UpdateListingDefaults(const Context& context);
bool UpdateSortingDatabase(const Context& context, int oldVersion);
void UpdateTenKey(const Context& context, int oldVersion);
void UpdateXLSDatabase(const Context& context, const QString& folder);
void UpdateAbbrAlt(const Context& context, const QString& path);
bool UpdateTranslationDatabase(const Context& context, const QString& path, const QString& master);
/// Also makes the branches those of the catalogue. A version above 0 replaces the template's. It closes the file
/// itself.
void UpdateLocations(const TModDB& db, int newVersion);

/// Gives customers their new numbers in the ordering system, if there is a list above `appliedLevel`.
/// This one works on the open file list, and throws.
void UpdateCustomerNumbers(const TModDB& db, Connection& fileList, int appliedLevel);

}  // namespace korvel
