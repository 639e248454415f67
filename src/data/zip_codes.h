// Checking an address against the postal codes. While their file is closed, nothing is found.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

class TModDB;

/// Also true when all three are empty. A ZIP+4 code counts by its first part.
bool ZipAgreesWithCityState(const TModDB& db, const QString& city, const QString& state, const QString& zip);
std::optional<QString> ZipOfCityState(const TModDB& db, const QString& city, const QString& state);
/// Of the first state whose name begins so; else the name's first two letters.
QString StateAbbrOfName(const TModDB& db, const QString& name);

}  // namespace korvel
