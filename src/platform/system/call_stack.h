// Where the program was when something went wrong, for the error log.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <vector>

namespace korvel {

struct StackFrame {
    quintptr address = 0;
    QString module;     ///< The program's file name.
    QString procedure;  ///< "JobSession.Open"
    QString file;       ///< Without its folder.
    int line = 0;

    /// ":0001A2B4 [Korvel] JobSession.Open (job_session.cpp, line 52)"
    QString ToText() const;
};

/// The program's own frames at this thread's latest `throw`, innermost first. Call it from the handler.
std::vector<StackFrame> CallStackOfLastThrow();

/// From now on a crash runs `lastWords` before it ends the program; there, `CallStackOfLastThrow` is the place of
/// the crash. An empty function ends that.
void OnCrash(std::function<void(const QString& reason)> lastWords);

/// "FileError", "std.out_of_range"
QString ExceptionClassName(const std::exception& error);

}  // namespace korvel
