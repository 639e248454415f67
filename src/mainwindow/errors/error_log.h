// "Error.log", which holds the latest error that needed explaining, and the dated digests of it.
#pragma once

#include <QString>
#include <exception>
#include <vector>

#include "platform/system/call_stack.h"

namespace korvel {

struct Context;

struct CaughtError {
    QString className;
    QString message;
    std::vector<StackFrame> stack;

    /// Call it in the handler, before anything else is thrown.
    static CaughtError Of(const std::exception& error);
    /// A line that names the class and the place, and then the message.
    QString Text() const;
};

QString ErrorLogPath(const Context& context);
/// Replaces the log. Throws `FileError`.
void WriteErrorLog(const Context& context, const CaughtError& error);
/// Returns the digest's path; empty when there is no log. Throws `FileError`.
QString WriteErrorDigest(const Context& context);

}  // namespace korvel
