/*
 * Prefers a picture file on disk and turns to the built-in drawing only when there is no such
 * file.
 */
#include "core/ui/user_bitmap.h"

#include <QFile>

#include "core/folders.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/ui/theme.h"

namespace korvel {

std::optional<QIcon> LoadUserBitmap(const Folders& folders, const QString& name) {
    const QString path = folders.userDataFolder + name + ".BMP";
    if (FileExists(path)) {
        const QPixmap picture(LocalPath(path), "BMP");
        return picture.isNull() ? std::nullopt : std::optional(QIcon(picture));
    }
    // Built-in drawings have lower-case names, so "Logo" is looked up as "logo.svg".
    const QString drawing = name.toLower();
    return QFile::exists(":/icons/" + drawing + ".svg") ? std::optional(Icon(drawing)) : std::nullopt;
}

}  // namespace korvel
