// A database on its way to a target: written beside it, then renamed over it.
#pragma once

#include <QString>
#include <functional>

namespace korvel {

/// `fill` is given the local name of an empty file. Whatever fails, the target stays as it was, and the failure
/// is one of "platform/db/errors.h".
void ReplaceDatabase(const QString& target, const std::function<void(const QString& local)>& fill);

}  // namespace korvel
