// The main window's own settings, in the user's settings and in a preferences file.
#pragma once

namespace korvel {

class SectionStore;
struct Context;

/// Reads the roles, preferences, folders and outside databases, and then the report options.
/// It tells the user of a problem itself. The main window applies `Preferences::placement` and the role visibility.
void LoadWindowSettings(const Context& context);

/// Does nothing when the program runs on behalf of another, or never finished starting.
void SaveWindowSettings(const Context& context);

/// Remembers the current customer and job at once, for a list that has just numbered them anew.
void SaveCurrentIds(const Context& context);

/// The same from and to a preferences file. The mail password travels in neither direction, and neither the roles
/// nor the window's place are taken from a file. What the file lacks has its default until the program ends.
void LoadIniSettings(const Context& context, const SectionStore& file);
void SaveIniSettings(const Context& context, SectionStore& file);

/// Stores the report options of a preferences file and puts them in force.
void ImportReportOptions(const Context& context, const SectionStore& file);

}  // namespace korvel
