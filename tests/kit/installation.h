// Korvel as it is just after being installed, in a scratch folder, with a `Context` to run any rule in.
#pragma once

#include "core/flag_files.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/program_state.h"
#include "kit/test_services.h"

namespace korvel {

/// A fixture may hold it or derive from it. The user has no role, and every option has its default.
struct Installation : TestServices {
    enum class Files { Shipped, None };

    explicit Installation(Files files = Files::Shipped);

    void CreateFlagFile(FlagFile flag) const;
    /// Runs the waiting messages, and returns what the main window has been sent since the last call.
    std::vector<MainMessage> MainMessages();

    ScratchFolder folder;  ///< The program, data and user-data folder.
    ProgramState state{services};
    Context& context = state.GetContext();

private:
    std::vector<MainMessage> received_;
    Mailbox<MainMessage> mainWindow_;
};

/// Where the build puts the shipped files. Tests only read there.
QString ShippedFolder();

}  // namespace korvel
