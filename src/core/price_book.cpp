#include "core/price_book.h"

#include "core/context.h"
#include "core/folders.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"

namespace korvel {

QString CurrentPriceBook(const Context& context) {
    const QString folder = context.settings.ReadString("PRBSettings", "PRBFolder", context.folders.userDataFolder);
    return IncludeTrailingBackslash(folder) +
           context.settings.ReadString("PRBSettings", "DefaultPrb", kDefaultPriceBook);
}

void SetCurrentPriceBook(const Context& context, const QString& path) {
    context.settings.WriteString("PRBSettings", "PRBFolder", ExtractPathPart(path));
    context.settings.WriteString("PRBSettings", "DefaultPrb", ExtractNamePart(path));
}

}  // namespace korvel
