// korvel-mkjob DATABASES TEXT JOB: builds a job from its text, on a scratch copy of the shipped databases.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <iostream>

#include "core/context.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/program_state.h"
#include "data/mod_db.h"
#include "data/open/open_databases.h"
#include "platform/system/clock.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/messages.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/system/secrets.h"
#include "platform/system/settings.h"
#include "platform/system/sounds.h"
#include "tools/mkjob/job_builder.h"

namespace korvel {
namespace {

/// Whatever the program would ask a lister is a fault in the text.
struct NoUser final : Prompts, Progress, Sounds {
    // A question becomes an exception with the question's own words, which ends the build and
    // reaches main as the error to print.
    Answer Show(const MessageBox& box) override { throw Error(box.caption + ": " + box.text); }
    std::optional<QString> Input(const InputBox& box) override { throw Error(box.prompt); }
    std::optional<QString> ChooseFile(const FileBox& box) override { throw Error(box.caption); }

    // Progress and sounds need no answer, so they are ignored instead of refused.
    void Show(const QString&, bool) override {}
    void Hide() override {}
    bool IsShown() const override { return false; }
    void SetCaption(const QString&) override {}
    void SetStatus(const QString&, int) override {}
    void SetWarning(const QString&) override {}
    void SetBar(double) override {}
    // Long work asks this to learn whether to stop, and here it runs to its end.
    bool Aborted() override { return false; }

    void Beep() override {}
    void Play(const QString&) override {}
};

// Sets up the program's services without a window, opens the copied databases and hands over to
// BuildJob.
void Build(const QDir& databases, const QString& textPath, const QString& jobPath) {
    // Declared first and so destroyed last: the folder is deleted only after the databases and
    // settings below have been let go.
    const QTemporaryDir scratch;
    for (const QString& name : databases.entryList(QDir::Files))
        QFile::copy(databases.filePath(name), scratch.filePath(name));
    const QString folder = IncludeTrailingBackslash(StoredDrivePath(scratch.path()));

    Settings settings(folder + "Korvel.conf");
    Secrets secrets(folder + "secrets.key");
    // The services stand before the state that is given them, so they outlive it. This one object
    // serves as prompts, progress and sounds.
    NoUser nobody;
    SystemClock clock;
    SystemLauncher launcher;
    MessageQueue messages;
    ProgramState state({settings, secrets, nobody, nobody, nobody, clock, launcher, messages});
    Context& context = state.GetContext();
    // Every folder is the scratch one, so the run neither reads nor changes the settings and files
    // of a program installed on the same machine.
    context.folders = LocateFolders({.exe = folder, .temp = folder, .localAppData = folder, .home = folder});
    context.program.programVersion = KORVEL_VERSION;

    TModDB db(context);
    // Sorting is opened only if the databases opened.
    if (!OpenDatabases(db) || !OpenSorting(db))
        throw Error("The shipped databases do not open.");
    // The folder has to exist before BuildJob, which writes its draft beside the job.
    MakeFolder(ExtractPathPart(jobPath));
    BuildJob(db, QString::fromUtf8(ReadFileBytes(textPath)), jobPath);
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::cerr << "usage: korvel-mkjob DATABASES TEXT JOB\n";
        return 2;
    }
    try {
        // A bare "Mill.job" has no folder part for Build to create, so the job's path is made full
        // first.
        korvel::Build(QDir(argv[1]), argv[2], korvel::FullPath(argv[3]));
        return 0;
    } catch (const std::exception& error) {
        // The message starts with the text's path, as the text is what the person running the tool
        // can correct. The status is 1 here and 2 for a wrong call.
        std::cerr << argv[2] << ": error: " << error.what() << '\n';
        return 1;
    }
}
