// What the window says around the grid: which key adds what, and the facts of the focused line.
#pragma once

#include <QString>

#include "listing/job/job_view.h"

namespace korvel {

class JobSession;

enum class KeypadAction { None, AddPipeGroup, AddLine, InsertOutlet, AppendOutlet, OpenDetails, BackToParent };

struct KeypadHint {
    QString text = {};  ///< Empty when the key does nothing here.
    KeypadAction action = KeypadAction::None;
};

struct HotKeyHints {
    QString level = {};  ///< The level the keys work on, since Esc and "/" move between them.
    KeypadHint plus = {};
    KeypadHint slash = {};
    KeypadHint esc = {};
    KeypadHint asterisk = {};
};

HotKeyHints ShowHotKeyHints(const JobSession& job, GridLevel level);

/// "Sizes: 2"
QString NumberOfSizesText(const JobSession& job, GridLevel level);
/// "Cut: 9-10.5", for a lister who sees only centre-to-centre lengths.
QString CutLengthText(const JobSession& job, GridLevel level);
/// At most four decimals, and nothing for 0.
QString TakeoutLengthText(const QString& number);

}  // namespace korvel
