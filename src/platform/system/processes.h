// Starting other programs: always from an argument list, never through a shell.
#pragma once

#include <QStringList>

namespace korvel {

struct Command {
    QString program;             ///< A path in either form, or a bare name to look for on the search path.
    QStringList arguments = {};  ///< Passed as they are: give files by their `LocalPath`.
    int timeLimitMs = 0;         ///< When waited for, it is ended after this long; 0 is no limit.
};

/// The numbers are those that `ShellExecuteErrorText` explains.
enum class LaunchStatus { NotFound = 2, AccessDenied = 5, BadProgram = 11, NoAssociation = 31, Started = 33 };

struct ProcessResult {
    LaunchStatus status = LaunchStatus::Started;
    int exitCode = 0;  ///< -1 when it did not start, crashed or was ended.
    bool timedOut = false;
    QByteArray output = {};
    QByteArray errors = {};

    bool Succeeded() const { return status == LaunchStatus::Started && exitCode == 0; }
};

/// Blocks until the program has ended. It runs in the C locale, since its output is there to be parsed.
ProcessResult RunProcess(const Command& command);

/// For programs that the user sees or has chosen.
class Launcher {
public:
    virtual ~Launcher() = default;
    /// The program outlives this one.
    virtual LaunchStatus Start(const Command& command) = 0;
    /// Waits while the windows stay alive, until the program ends or this one is closing.
    virtual ProcessResult Run(const Command& command) = 0;
    /// Shows a file, a folder, or an http, https or mailto address in the user's own program for it.
    /// `NoAssociation` when the desktop has no program for it, or the program could not take it.
    virtual LaunchStatus Open(const QString& target) = 0;
};

class SystemLauncher final : public Launcher {
public:
    LaunchStatus Start(const Command& command) override;
    ProcessResult Run(const Command& command) override;
    LaunchStatus Open(const QString& target) override;
};

}  // namespace korvel
