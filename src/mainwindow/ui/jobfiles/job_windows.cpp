#include "mainwindow/ui/jobfiles/job_windows.h"

#include "core/context.h"
#include "core/messages.h"
#include "core/ui/folder_window.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "mainwindow/ui/jobfiles/file_window.h"

namespace korvel {

void ProvideJobFileWindows(TModDB& db) {
    const Context& context = db.context;
    const auto removeOverrides = [&db] {
        db.Files().files->Execute("UPDATE Cust SET SetAddFolder=False");
        db.context.mainWindow.Post(MainMessage::ApplyCurrentCustomer);
    };
    context.windows.Provide<ChooseFolder>([&db, removeOverrides](const ChooseFolder& request) {
        return ShowFolderWindow(db.context, request, {db.Files().locFolders.get(), removeOverrides});
    });
    context.windows.Provide<AskFolderChange>(std::bind_front(ShowFolderChangeWindow, std::cref(context)));
    context.windows.Provide<ChooseJobFiles>(std::bind_front(ShowFileWindow, std::cref(context)));
}

}  // namespace korvel
