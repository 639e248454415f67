#include "platform/system/processes.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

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

LaunchStatus StartOpener(const QString& argument) {
    auto opener = std::make_unique<QProcess>();
    if (Prepare(*opener, {"xdg-open", {argument}}) != LaunchStatus::Started)
        return LaunchStatus::NoAssociation;
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->start();
    if (!opener->waitForStarted(-1))
        return LaunchStatus::NoAssociation;
    QEventLoop loop;
    QObject::connect(opener.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kOpenerVerdictMs, &loop, &QEventLoop::quit);
    if (opener->state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (opener->state() != QProcess::NotRunning) {
        // It outlives this call, and this program too: nothing that it shows is closed with us.
        QProcess* running = opener.release();
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        return LaunchStatus::Started;
    }
    const bool opened = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
    return opened ? LaunchStatus::Started : LaunchStatus::NoAssociation;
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
