/*
 * Turns the program's requests for a message, a text or a file into modal windows and hands back
 * what the user chose. Message and input boxes are built on the stack from the request, run with
 * ShowModal and are gone when the call returns; files and folders go through Qt's own dialogs.
 * Both home-made boxes share TextOf, which fits their text to the screen, and KeepOnTop, which has
 * to run before they are shown.
 */
#include "platform/ui/window_prompts.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include "platform/system/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/small_dialog.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

constexpr int kNarrowestText = 240;
constexpr int kWidestText = 620;
constexpr int kTallestText = 440;

struct Choice {
    const char* name;
    const char* caption;
    Answer answer;
};

// The order counts twice: the default button is an index into this list, and MessageWindow decides
// by the last entry whether the box may be closed without an answer.
std::vector<Choice> ChoicesOf(Buttons buttons) {
    constexpr Choice kOk{"btnOK", "OK", Answer::Ok}, kCancel{"btnCancel", "Cancel", Answer::Cancel},
        kYes{"btnYes", "&Yes", Answer::Yes}, kNo{"btnNo", "&No", Answer::No},
        kRetry{"btnRetry", "&Retry", Answer::Retry}, kAbort{"btnAbort", "&Abort", Answer::Abort},
        kIgnore{"btnIgnore", "&Ignore", Answer::Ignore};
    switch (buttons) {
        case Buttons::Ok: break;
        case Buttons::OkCancel: return {kOk, kCancel};
        case Buttons::YesNo: return {kYes, kNo};
        case Buttons::YesNoCancel: return {kYes, kNo, kCancel};
        case Buttons::RetryCancel: return {kRetry, kCancel};
        case Buttons::AbortRetryIgnore: return {kAbort, kRetry, kIgnore};
    }
    return {kOk};
}

QWidget* PictureOf(BoxIcon icon) {
    // Indexed by the numeric value of BoxIcon, so the names must follow the order of that enum;
    // values 0 and 1 share a picture.
    constexpr const char* kNames[] = {"information", "information", "question", "warning", "error"};
    QLabel* picture = NewLabel("imgIcon");
    picture->setPixmap(Icon(kNames[static_cast<int>(icon)]).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    picture->setContentsMargins(0, 0, 6, 0);
    return picture;
}

// A long list of problems must not push the buttons off the screen.
QWidget* TextOf(QString text) {
    // The pair goes first; replacing single '\r' characters first would turn each "\r\n" into two
    // line breaks.
    text.replace("\r\n", "\n").replace('\r', '\n');
    const QSize size =
        QFontMetrics(QApplication::font()).boundingRect(0, 0, kWidestText, 0, Qt::TextWordWrap, text).size();
    // Wrapping happens between words, so one very long word, such as a path, can still measure
    // wider than the limit. It then gets the scrolling memo even if it is short: a text 16 high
    // gives a memo of 76, one 900 high is held to 440.
    if (size.height() > kTallestText || size.width() > kWidestText) {
        QPlainTextEdit* memo = NewMemo("lblText");
        memo->setPlainText(text);
        memo->setReadOnly(true);
        memo->setFixedSize(kWidestText, std::min(size.height() + 60, kTallestText));
        return memo;
    }
    QLabel* label = NewLabel("lblText", text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A text 100 wide gets the minimum of 240, one 500 wide gets 508.
    label->setFixedWidth(std::max(size.width() + 8, kNarrowestText));
    return label;
}

// A box behind a window that stays on top would look like a hang.
void KeepOnTop(QWidget& box, bool asked) {
    const auto isOnTop = [](const QWidget* window) {
        return window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    // The box itself is not visible yet and so does not count. The updating notice does while it
    // is up, which puts a question asked during the work on top as well. Changing window flags
    // later would hide a box already shown.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, asked || std::ranges::any_of(QApplication::topLevelWidgets(), isOnTop));
}

class MessageWindow : public ToolWindow {
public:
    explicit MessageWindow(const MessageBox& box)
        : ToolWindow("frmMessage", box.caption, WindowKind::Box), choices_(ChoicesOf(box.buttons)) {
        LayoutItems buttons;
        for (const Choice& choice : choices_) {
            buttons_.push_back(NewAnswerButton(choice.name, choice.caption, choice.answer));
            buttons.push_back(buttons_.back());
        }
        SetBody(Stack({Across({PictureOf(box.icon), Grow(TextOf(box.text))}), ButtonRow({}, buttons)}), 16);
        // The index counts from 0 and is forced into range: with two buttons, 5 picks the second
        // and -1 the first. ChoicesOf returns at least one button, so the upper bound is never
        // negative.
        QWidget* first = buttons[std::clamp<int>(box.defaultButton, 0, buttons.size() - 1)].widget;
        SetDefaultButton(static_cast<QPushButton*>(first));
        first->setFocus();
        KeepOnTop(*this, box.topMost);
        // Calls Finish directly, so even a question that refuses its close button times out. With
        // the window as its context, the timer is dropped if the box goes first.
        if (box.closeAfterMs > 0)
            QTimer::singleShot(box.closeAfterMs, this, [this] { Finish(Answer::TimedOut); });
    }

protected:
    // As in every message box, Y answers Yes without Alt.
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
        for (QPushButton* button : buttons_) {
            // The mnemonic of "&Yes" is Alt+Y, of which key() leaves only Y. "OK" and "Cancel"
            // have none, hence the test for empty before the first entry is read. Shift is
            // allowed, and other keys go on to ToolWindow.
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            if (plain && !mnemonic.isEmpty() && mnemonic[0].key() == event->key())
                return button->click();
        }
        ToolWindow::keyPressEvent(event);
    }

    // A question without Cancel has to be answered.
    void CloseRequested() override {
        // Yes/No/Cancel closes as Cancel and a lone OK as Ok, while Yes/No and Abort/Retry/Ignore
        // end in another answer, so the request does nothing.
        if (const Answer last = choices_.back().answer; last == Answer::Ok || last == Answer::Cancel)
            Finish(last);
    }

private:
    std::vector<Choice> choices_;
    std::vector<QPushButton*> buttons_;
};

}  // namespace

Answer WindowPrompts::Show(const MessageBox& box) {
    return MessageWindow(box).ShowModal();
}

std::optional<QString> WindowPrompts::Input(const InputBox& box) {
    SmallDialog dialog("frmInput", box.caption, WindowKind::Box);
    QLineEdit* edit = box.masked ? NewPasswordEdit("edtInput") : NewEdit("edtInput");
    edit->setText(box.text);
    edit->setMinimumWidth(320);
    edit->selectAll();
    dialog.SetContent(Stack({TextOf(box.prompt), edit}));
    edit->setFocus();
    KeepOnTop(dialog, false);
    // OK on an empty edit returns an empty string, which callers can tell from nullopt, the result
    // of any other answer.
    return dialog.ShowModal() == Answer::Ok ? std::optional(edit->text()) : std::nullopt;
}

std::optional<QString> WindowPrompts::ChooseFile(const FileBox& box) {
    QWidget* owner = FrontWindow();
    const QString start = LocalPath(box.path);
    QString chosen;
    switch (box.kind) {
        case FileBox::Kind::Open: chosen = QFileDialog::getOpenFileName(owner, box.caption, start, box.filter); break;
        case FileBox::Kind::Save: chosen = QFileDialog::getSaveFileName(owner, box.caption, start, box.filter); break;
        case FileBox::Kind::Folder: chosen = QFileDialog::getExistingDirectory(owner, box.caption, start); break;
    }
    // Qt's file dialogs return an empty string when the user cancels.
    if (chosen.isEmpty())
        return std::nullopt;
    // A folder ends in exactly one added slash: "C:/Data" becomes "C:/Data/", while the root "C:/"
    // stays as it is.
    return StoredPath(box.kind == FileBox::Kind::Folder && !chosen.endsWith('/') ? chosen + '/' : chosen);
}

}  // namespace korvel
