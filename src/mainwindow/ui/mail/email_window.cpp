#include "mainwindow/ui/mail/email_window.h"

#include <QLayout>
#include <QPlainTextEdit>

#include "core/context.h"
#include "core/current_job.h"
#include "core/options/option_table.h"
#include "core/preferences.h"
#include "core/roles.h"
#include "core/site_settings.h"
#include "core/window_directory.h"
#include "mainwindow/mail/sending_email.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/help.h"
#include "platform/ui/placement.h"

namespace korvel {
namespace {

constexpr char kHelpPage[] = "SMTP_settings.htm";
constexpr int kColumnWidth = 320;

std::optional<QString> ShowMailWindow(const Context& context, const WriteMail& request) {
    TfrmEmailDefaults window(context);
    if (request.addressing)
        window.SetAddressingMode();
    else
        window.ComposeMessage(request.recipient);
    return window.ShowModal() == Answer::Ok ? std::optional(window.MailBody()) : std::nullopt;
}

}  // namespace

TfrmEmailDefaults::TfrmEmailDefaults(const Context& context)
    : ToolWindow("frmEmailDefaults", "Email Defaults"), context_(context) {
    const QString& domain = context.site.mailDomain;
    pnlSender_ = Panel("pnlSender", Fields({{"Your name", edtName_}, {"Your email address", edtAddress_}}));
    pnlSendTo_ =
        Panel("pnlSendTo", Stack({Captioned("Send To Email address:", edtSendTo_), Captioned("CC:", edtSendToCC_),
                                  NewHint("lblDomain", domain.isEmpty() ? "" : "Addresses must end in " + domain)}));
    grpCustom_ = NewCustomGroup();
    lblExample_->setText(
        "Example:\nYou may contact me at 555/555-5555. \nABC Veze Protection Inc.\n123 Main St\nLos Angeles CA 99999");
    memBody_->setMinimumWidth(kColumnWidth);
    SetBody(Stack({Grow(Across({Stack({pnlSender_, Grow(Captioned("Message text", memBody_)), lblExample_, pnlSendTo_,
                                       chkShowCustom_}),
                                grpCustom_})),
                   ButtonRow({}, {btnOk_, btnExit_})}));
    pnlSendTo_->hide();
    btnOk_->hide();
    SetHelpPage(kHelpPage);
    ReadDefaults();
}

QGroupBox* TfrmEmailDefaults::NewCustomGroup() {
    return Group(
        "Custom sending parameters",
        Stack({NewHint("lblCustom",
                       "If the default SMTP settings do not allow you to send email from this program, you can try "
                       "entering the SMTP settings used in your email program."),
               Across({chkUseCustom_, Spring(),
                       NewButton("btnMoreInfo", "More Info", [this] { ShowHtmlHelp(this, kHelpPage); })}),
               Across({Grow(Captioned("Outgoing mail SMTP server host", edtHost_)), Captioned("Port:", edtPort_)}),
               chkSsl_,
               Group("Outgoing Mail Server",
                     Stack({chkAuthorization_, Fields({{"Account Name:", edtAccount_}, {"Password:", edtPassword_}})})),
               Spring()}),
        "grpCustom");
}

void TfrmEmailDefaults::ReadDefaults() {
    const EmailPreferences& email = context_.preferences.email;
    edtName_->setText(email.name);
    edtAddress_->setText(email.address);
    memBody_->setPlainText(email.body);
    chkUseCustom_->setChecked(email.smtpUseCustom);
    edtHost_->setText(email.smtpHost);
    edtPort_->setText(email.smtpPort);
    chkSsl_->setChecked(email.smtpSsl);
    chkAuthorization_->setChecked(email.smtpAuthorization);
    edtAccount_->setText(email.smtpAuthAccount);
    edtPassword_->setText(email.smtpAuthPassword);
    if (context_.roles.HasRole()) {
        edtSendTo_->setText(context_.job.mailSendTo);
        edtSendToCC_->setText(context_.job.mailSendToCC);
    }
}

void TfrmEmailDefaults::StoreDefaults() const {
    EmailPreferences& email = context_.preferences.email;
    email.name = edtName_->text();
    email.address = edtAddress_->text();
    email.body = MailBody();
    email.smtpUseCustom = chkUseCustom_->isChecked();
    email.smtpHost = edtHost_->text().trimmed();
    email.smtpPort = edtPort_->text().trimmed();
    email.smtpSsl = chkSsl_->isChecked();
    email.smtpAuthorization = chkAuthorization_->isChecked();
    email.smtpAuthAccount = edtAccount_->text().trimmed();
    email.smtpAuthPassword = edtPassword_->text().trimmed();
}

QString TfrmEmailDefaults::MailBody() const {
    return memBody_->toPlainText().replace("\n", "\r\n");
}

void TfrmEmailDefaults::EnterMode(Mode mode) {
    mode_ = mode;
    btnOk_->show();
    btnExit_->setText("Abort");
}

void TfrmEmailDefaults::ComposeMessage(const QString& recipient) {
    EnterMode(Mode::Message);
    SetCaption("Email Message");
    pnlSender_->hide();
    chkShowCustom_->hide();
    lblExample_->setText("To: " + recipient);
    memBody_->moveCursor(QTextCursor::End);
    if (!MailBody().trimmed().isEmpty())
        memBody_->insertPlainText("\n\n");
}

void TfrmEmailDefaults::SetAddressingMode() {
    EnterMode(Mode::Addressing);
    lblExample_->hide();
    pnlSendTo_->show();
}

void TfrmEmailDefaults::ShowCustomGroup() {
    grpCustom_->setVisible(chkShowCustom_->isChecked());
    if (!isVisible())
        return;
    grpCustom_->parentWidget()->layout()->activate();
    layout()->activate();
    adjustSize();
    KeepFormOnMonitor(*this);
}

void TfrmEmailDefaults::UseCustomClicked() {
    if (!context_.roles.managerMode && !context_.roles.branchUserMode)
        return;
    context_.preferences.email.smtpUseCustomHalv = chkUseCustom_->isChecked();
    context_.settings.WriteBool(kSettingsSection, "EmailSMTPuseCustomHalv", chkUseCustom_->isChecked());
}

void TfrmEmailDefaults::FormShow() {
    if (mode_ == Mode::Message) {
        memBody_->setFocus();
    } else if (!context_.roles.HasRole()) {
        // The relay takes mail only from the company's own people.
        chkShowCustom_->setChecked(true);
        chkUseCustom_->setChecked(true);
    }
    ShowCustomGroup();
}

void TfrmEmailDefaults::FormClose() {
    if (mode_ != Mode::Message)
        StoreDefaults();
    if (context_.roles.HasRole()) {
        context_.job.mailSendTo = edtSendTo_->text().trimmed();
        context_.job.mailSendToCC = edtSendToCC_->text();
    }
}

void ProvideMailWindows(const Context& context) {
    context.windows.Provide<WriteMail>(std::bind_front(ShowMailWindow, std::cref(context)));
    context.windows.Provide<SendEmail>([&context](const SendEmail& mail) {
        const WaitCursor wait;
        SendMail(context, mail);
    });
}

}  // namespace korvel
