// The questions and notices that a rule may put to the user.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore, TimedOut };
enum class BoxIcon { None, Information, Question, Warning, Error };

struct MessageBox {
    QString text;
    QString caption;
    Buttons buttons = Buttons::Ok;
    BoxIcon icon = BoxIcon::None;
    int defaultButton = 0;  ///< Counted from the left.
    bool topMost = false;
    int closeAfterMs = 0;  ///< A box that closes itself answers `TimedOut`.
};

struct InputBox {
    QString caption;
    QString prompt;
    QString text = {};
    bool masked = false;
};

struct FileBox {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString caption;
    QString path = {};    ///< The folder or file to start at.
    QString filter = {};  ///< "Job files (*.job);;All files (*)"
};

class Prompts {
public:
    virtual ~Prompts() = default;

    virtual Answer Show(const MessageBox& box) = 0;
    /// These two answer nothing when the user cancels.
    virtual std::optional<QString> Input(const InputBox& box) = 0;
    virtual std::optional<QString> ChooseFile(const FileBox& box) = 0;

    void Tell(const QString& text, const QString& caption) { Show({text, caption}); }
    bool Confirm(const QString& text, const QString& caption) {
        return Show({text, caption, Buttons::YesNo, BoxIcon::Question}) == Answer::Yes;
    }
    /// The same with No as the default, where an Enter pressed too soon would make or forget something.
    bool ConfirmCarefully(const QString& text, const QString& caption) {
        return Show({text, caption, Buttons::YesNo, BoxIcon::Question, 1}) == Answer::Yes;
    }
};

}  // namespace korvel
