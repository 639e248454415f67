// Paths as the user reads, copies and types them, which are the desktop's own names for them.
#pragma once

#include <QString>

namespace korvel {

/// The path as the desktop knows it, for every place where a user reads or copies one: a drive or share that is
/// mapped becomes the folder it is on here, and one that is not keeps the name that other installations give it.
QString ShownPath(const QString& path);
/// What a user typed or pasted into a path box, in either form, as it is stored: two leading slashes begin a share.
QString TypedPath(const QString& text);

}  // namespace korvel
