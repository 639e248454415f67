// Reaching other computers' folders, and being reached by them.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

struct Context;

/// Whether the folder is there. A server that is only asleep gets `attempts` tries, a second apart.
bool ReconnectNetworkFolder(const Context& context, const QString& folder, int attempts);

/// Asks for `Preferences::networkName` until it names a folder that can be reached, or the user gives up.
void AskNetworkName(const Context& context);

/// Who has checked a job out.
struct CheckOutMarker {
    QString line;  ///< "pat on SHOP-2"
    QString computer;
};

/// Nothing when the file is missing or cannot be read.
std::optional<CheckOutMarker> ReadCheckOutMarker(const QString& path);

}  // namespace korvel
