#include "platform/db/column.h"

#include <mutex>
#include <string>
#include <unordered_set>

namespace korvel {
namespace {

/// A handle only points at its name, so a name made at run time is kept, once, for the life of the program.
const char* Interned(const QString& name) {
    static std::mutex mutex;
    static std::unordered_set<std::string> names;
    const std::lock_guard lock(mutex);
    return names.insert(name.toStdString()).first->c_str();
}

}  // namespace

ColumnName::ColumnName(const QString& name) : ColumnName(Interned(name)) {}

QString ColumnName::Name() const {
    return QString::fromUtf8(literal_);
}

}  // namespace korvel
