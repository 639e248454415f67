// "Preferences_Export.ini", which carries one user's settings to another computer or a colleague.
#pragma once

namespace korvel {

struct Context;

/// Each is a whole command: it asks, works and reports. Other features add their parts of the file
/// by providing the requests of "core/requests/transfer_preferences.h".
void ExportPreferences(const Context& context);
void ImportPreferences(const Context& context);

}  // namespace korvel
