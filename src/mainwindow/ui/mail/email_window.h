// The user's email defaults. The same window serves to write a message, or to address it.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/tool_window.h"

namespace korvel {

struct Context;

class TfrmEmailDefaults : public ToolWindow {
public:
    explicit TfrmEmailDefaults(const Context& context);

    /// For a user without a role, who writes the message and cannot choose where it goes.
    void ComposeMessage(const QString& recipient);
    void SetAddressingMode();
    QString MailBody() const;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    enum class Mode { Defaults, Message, Addressing };

    QGroupBox* NewCustomGroup();
    void ReadDefaults();
    void StoreDefaults() const;
    void EnterMode(Mode mode);
    void ShowCustomGroup();
    void UseCustomClicked();

    const Context& context_;
    Mode mode_ = Mode::Defaults;
    QLineEdit* edtName_ = NewEdit("edtName");
    QLineEdit* edtAddress_ = NewEdit("edtAddress");
    QPlainTextEdit* memBody_ = NewMemo("memBody");
    QLabel* lblExample_ = NewHint("lblExample");
    QLineEdit* edtSendTo_ = NewEdit("edtSendTo");
    QLineEdit* edtSendToCC_ = NewEdit("edtSendToCC");
    QCheckBox* chkShowCustom_ =
        NewCheckBox("chkShowCustom", "Show Custom sending Parameters", [this] { ShowCustomGroup(); });
    QCheckBox* chkUseCustom_ =
        NewCheckBox("chkUseCustom", "Use the following SMTP parameters", [this] { UseCustomClicked(); });
    QLineEdit* edtHost_ = NewEdit("edtHost");
    QLineEdit* edtPort_ = Narrow(5, NewEdit("edtPort"));
    QCheckBox* chkSsl_ = NewCheckBox("chkSSL", "Server requires a secure connection (SSL)");
    QCheckBox* chkAuthorization_ = NewCheckBox("chkAuthorization", "Server requires Authentication");
    QLineEdit* edtAccount_ = NewEdit("edtAccount");
    QLineEdit* edtPassword_ = NewPasswordEdit("edtPassword");
    QPushButton* btnOk_ = NewAnswerButton("btnOK", "OK", Answer::Ok);
    QPushButton* btnExit_ =
        NewButton("btnExit", "Exit", [this] { Finish(mode_ == Mode::Defaults ? Answer::Ok : Answer::Cancel); });
    QWidget* pnlSender_ = nullptr;
    QWidget* pnlSendTo_ = nullptr;
    QGroupBox* grpCustom_ = nullptr;
};

/// Offers `WriteMail` and `SendEmail`.
void ProvideMailWindows(const Context& context);

}  // namespace korvel
