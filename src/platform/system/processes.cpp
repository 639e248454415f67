#include "platform/system/processes.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <vector>

#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace korvel {
namespace {

/// Gives the process its program and arguments; `Started` means that nothing stands in the way.
LaunchStatus Prepare(QProcess& process, const Command& command) {
    const bool bareName = ExtractPathPart(command.program).isEmpty();
    const QString program = bareName ? QStandardPaths::findExecutable(command.program) : LocalPath(command.program);
    if (!FileExists(program))
        return LaunchStatus::NotFound;
    if (!QFileInfo(program).isExecutable())
        return LaunchStatus::AccessDenied;
    process.setProgram(program);
    process.setArguments(command.arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    return LaunchStatus::Started;
}

ProcessResult RunAndWait(QProcess& process, const Command& command, const std::function<void()>& wait) {
    if (const LaunchStatus status = Prepare(process, command); status != LaunchStatus::Started)
        return {.status = status, .exitCode = -1};
    process.start();
    if (!process.waitForStarted(-1))
        return {.status = LaunchStatus::BadProgram, .exitCode = -1};
    wait();
    const bool stillRunning = process.state() != QProcess::NotRunning;
    if (stillRunning) {
        process.kill();
        process.waitForFinished();
    }
    return {.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            .timedOut = stillRunning,
            .output = process.readAllStandardOutput(),
            .errors = process.readAllStandardError()};
}

/// A desktop without a program for the file makes the opener fail at once. One with a program hands the file over
/// and ends, or shows it itself and ends only when the user closes it: that one is still running by then.
constexpr int kOpenerVerdictMs = 1500;
constexpr int kOpenerLookMs = 20;

/// Runs in a child of this program, which gives the opener's verdict as its own exit code and leaves the opener to
/// outlive it and this program: nothing that it shows is closed with us, and nothing of it is left here. Between
/// fork and exec only what is safe there is called.
[[noreturn]] void RunOpener(const char* program, char* const* arguments, int input) {
    const pid_t opener = fork();
    if (opener == 0) {
        dup2(input, STDIN_FILENO);
        execve(program, arguments, environ);
        _exit(127);
    }
    if (opener < 0)
        _exit(1);
    const timespec look{.tv_sec = 0, .tv_nsec = kOpenerLookMs * 1000000L};
    for (int waited = 0; waited < kOpenerVerdictMs; waited += kOpenerLookMs) {
        int status = 0;
        const pid_t ended = waitpid(opener, &status, WNOHANG);
        if (ended == opener)
            _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
        if (ended < 0 && errno != EINTR)
            _exit(1);
        nanosleep(&look, nullptr);
    }
    _exit(0);
}

LaunchStatus StartOpener(const QString& argument) {
    QProcess prepared;
    if (Prepare(prepared, {"xdg-open", {argument}}) != LaunchStatus::Started)
        return LaunchStatus::NoAssociation;
    const QByteArray program = QFile::encodeName(prepared.program());
    std::vector<QByteArray> words{program};
    for (const QString& word : prepared.arguments())
        words.push_back(QFile::encodeName(word));
    std::vector<char*> arguments;
    for (QByteArray& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0)
        return LaunchStatus::NoAssociation;
    const pid_t verdict = fork();
    if (verdict == 0)
        RunOpener(program.constData(), arguments.data(), input);
    close(input);
    if (verdict < 0)
        return LaunchStatus::NoAssociation;

    // The windows are painted while the verdict is awaited.
    int status = -1;  // No exit at all until it is reaped.
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        const pid_t ended = waitpid(verdict, &status, WNOHANG);
        if (ended == verdict || (ended < 0 && errno != EINTR))
            loop.quit();
    });
    look.start(kOpenerLookMs);
    if (waitpid(verdict, &status, WNOHANG) == 0)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? LaunchStatus::Started : LaunchStatus::NoAssociation;
}

bool IsWebOrMailAddress(const QString& target) {
    return std::ranges::any_of(std::array{"http://", "https://", "mailto:"},
                               [&](const char* scheme) { return target.startsWith(scheme, Qt::CaseInsensitive); });
}

}  // namespace

ProcessResult RunProcess(const Command& command) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(environment);
    return RunAndWait(process, command,
                      [&] { process.waitForFinished(command.timeLimitMs > 0 ? command.timeLimitMs : -1); });
}

LaunchStatus SystemLauncher::Start(const Command& command) {
    QProcess process;
    if (const LaunchStatus status = Prepare(process, command); status != LaunchStatus::Started)
        return status;
    // The programs that are installed beside this one look for their own files in the working folder.
    if (!ExtractPathPart(command.program).isEmpty())
        process.setWorkingDirectory(QFileInfo(process.program()).absolutePath());
    return process.startDetached() ? LaunchStatus::Started : LaunchStatus::BadProgram;
}

ProcessResult SystemLauncher::Run(const Command& command) {
    QProcess process;
    return RunAndWait(process, command, [&] {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        if (command.timeLimitMs > 0)
            QTimer::singleShot(command.timeLimitMs, &loop, &QEventLoop::quit);
        if (process.state() != QProcess::NotRunning)
            loop.exec();
    });
}

LaunchStatus SystemLauncher::Open(const QString& target) {
    QString argument;
    if (IsWebOrMailAddress(target))
        argument = target.section(':', 0, 0).toLower() + ':' + target.section(':', 1);
    else if (FileOrFolderExists(target))
        argument = QFileInfo(LocalPath(target)).absoluteFilePath();
    else
        return LaunchStatus::NotFound;
    return StartOpener(argument);
}

}  // namespace korvel
