// The dialogs that the commands on job files ask for.
#pragma once

namespace korvel {

class TModDB;

/// Provides `ChooseJobFiles`, `ChooseFolder` and `AskFolderChange`.
void ProvideJobFileWindows(TModDB& db);

}  // namespace korvel
