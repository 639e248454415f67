// The databases that go with a customer: alternate abbreviations, and the translations of the CAD import.
#pragma once

#include <QString>

namespace korvel {

class TModDB;
struct Context;

/// Upgrades the file if need be, and opens it as `db.Files().abbrAlt`. The user is told of any problem.
void OpenAbbrAlt(const TModDB& db, const QString& path);
void CloseAbbrAlt(const TModDB& db);

/// Repairs and upgrades an ".htj" file as needed, and answers whether the caller may go on to open it.
bool OpenTranslationDatabase(const Context& context, const QString& path);

}  // namespace korvel
