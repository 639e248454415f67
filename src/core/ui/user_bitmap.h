// Pictures that a shop can replace with its own.
#pragma once

#include <QIcon>
#include <optional>

namespace korvel {

struct Folders;

/// `name` + ".BMP" from the user-data folder, or else the program's own drawing of that name, such as "Logo".
/// Nothing when the file is damaged, or neither exists.
std::optional<QIcon> LoadUserBitmap(const Folders& folders, const QString& name);

}  // namespace korvel
