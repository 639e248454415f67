// For closing jobs when nobody is at the keyboard: at night, or when everybody has been asked to leave.
#pragma once

#include <functional>

class QObject;

namespace korvel {

/// Cancels the dialogs that are open, and runs `work` once the commands that opened them have returned: until then
/// a listing holds on to its job. Without a dialog it runs at once. It is dropped when `owner` is destroyed.
void CloseDialogsThen(QObject& owner, const std::function<void()>& work);

}  // namespace korvel
