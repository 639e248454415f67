#include "mainwindow/jobfiles/job_removal.h"

#include <QSet>

#include "core/context.h"
#include "mainwindow/jobfiles/job_names.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "platform/system/sounds.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

/// The nearest row above the current one that stays; failing that, the first that stays.
int RowToShowAfter(int current, const std::vector<int>& doomed, const std::vector<int>& shown) {
    const QSet<int> going(doomed.begin(), doomed.end());
    const auto stays = [&](int fileID) { return !going.contains(fileID); };
    const auto above = std::find_if(std::make_reverse_iterator(std::ranges::find(shown, current)), shown.rend(), stays);
    if (above != shown.rend())
        return *above;
    const auto first = std::ranges::find_if(shown, stays);
    return first == shown.end() ? -1 : *first;
}

bool AskToRemove(Prompts& prompts, const std::vector<ListedJob>& jobs) {
    const QString what = jobs.size() > 1 ? QString::number(jobs.size()) + " files" : jobs.front().name;
    return prompts.ConfirmCarefully("Are you sure you want to remove " + what + " from the list?", "Confirmation");
}

bool AskToDestroy(Prompts& prompts, const std::vector<ListedJob>& jobs) {
    const bool several = jobs.size() > 1;
    if (!several && !FileExists(jobs.front().Path()))
        return false;
    return prompts.ConfirmCarefully("Destroy the actual " + (several ? QString() : jobs.front().name) + " data file" +
                                        (several ? "s" : "") + " as well?",
                                    "Physical File Confirmation");
}

void Destroy(JobDesk& desk, const QString& path) {
    if (!FileExists(path) || !desk.jobs.AskToClose(path, "destroyed"))
        return;
    if (DeleteFile(path)) {
        DeleteFile(LockFilePath(path));
        return;
    }
    desk.context.sounds.Play("Alert.wav");
    ShowInfo(desk.context.prompts, "Could not destroy file: " + ShownPath(path), "PROBLEM");
}

}  // namespace

void DeleteJobs(JobDesk& desk, const std::vector<int>& selected, const std::vector<int>& shown,
                const std::function<void(const QString&)>& showStatus) {
    if (!desk.list.HasRows())
        return;
    const std::vector<ListedJob> jobs = desk.list.JobsOf(selected);
    const int next = RowToShowAfter(desk.list.Current().fileID, selected, shown);
    if (jobs.empty() || !AskToRemove(desk.context.prompts, jobs))
        return;
    const bool destroy = AskToDestroy(desk.context.prompts, jobs);

    Transaction removal(desk.list.Database());
    for (const ListedJob& job : jobs)
        desk.list.Remove(job.fileID);
    removal.Commit();
    for (const ListedJob& job : jobs) {
        if (showStatus)
            showStatus("Deleting: " + ShownPath(job.Path()));
        if (destroy)
            Destroy(desk, job.Path());
    }
    if (!desk.list.GoTo(next))
        desk.list.GoTo(desk.list.Current().fileID);
}

}  // namespace korvel
