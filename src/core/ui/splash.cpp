/*
 * Shows the program's title, version, folders and disk space, either as a splash window during
 * start-up or as a modal about box. The constructor lays out the lines, fills in the captions and
 * then adds the disk space, in that order. During start-up, messages reach the window through its
 * mailbox, and each is drawn at once because the thread is kept from its event loop. The window
 * closes when start-up reports its end, unless a disk space warning is waiting for a click.
 */
#include "core/ui/splash.h"

#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <QWindow>

#include "core/context.h"
#include "core/disk_space.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/site_settings.h"
#include "core/time_logs.h"
#include "platform/system/processes.h"
#include "platform/system/shown_paths.h"
#include "platform/system/system_info.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/placement.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

constexpr int kWidth = 475;
constexpr int kMargin = 16;
constexpr int kGap = 8;
constexpr int kFrame = 3;
constexpr int kLongestWaitForScreenMs = 60;

QLabel* NewLine(const char* name) {
    QLabel* label = NewLabel(name);
    label->setAlignment(Qt::AlignCenter);
    SetBold(*label);
    return label;
}

/// An installation may leave its name and addresses out, and the line then goes too.
void ShowLine(QLabel& label, const QString& heading, const QString& text) {
    label.setText(text.isEmpty() ? QString() : heading + text);
    label.setHidden(text.isEmpty());
}

/// A path has no blanks to wrap at, so a long one loses its middle.
void ShowFolder(QLabel& label, const QString& heading, const QString& stored) {
    const QString folder = ShownPath(stored);
    const QFontMetrics metrics = label.fontMetrics();
    // At scale 1 the window's 475 pixels less two margins of 16 leave 443, from which the heading
    // and two blanks are taken. The tooltip still holds the whole path.
    const int room = kWidth * CurrentTheme().scale - 2 * kMargin - metrics.horizontalAdvance(heading + "  ");
    ShowLine(label, heading, metrics.elidedText(folder, Qt::ElideMiddle, room));
    label.setToolTip(folder);
}

}  // namespace

TFrmSplash::TFrmSplash(const Context& context, const FreeSpace& free, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      context_(context),
      lblTitle_(NewLabel("lblTitle")),
      lblTM_(NewLabel("lblTM", "®")),
      lblVersion_(NewLine("lblVersion")),
      lblMatl_(NewLine("lblMatl")),
      lblDeveloped_(NewLine("lblDeveloped")),
      lblWebAddr_(NewLine("lblWebAddr")),
      lblWindowsName_(NewLine("lblWindowsName")),
      lblStats_(NewLine("lblStats")),
      lblExeFolder_(NewLine("lblExeFolder")),
      lblDataFolder_(NewLine("lblDataFolder")),
      lblUserDataFolder_(NewLine("lblUserDataFolder")),
      lblCntr_(NewLine("lblCntr")),
      btnOK_(NewButton("btnOK", "&OK", [this] { accept(); })),
      btnLowFreeSpace_(NewButton("btnLowFreeSpace", "Please free up some disk space (Click here to close this screen)",
                                 [this] { Dismiss(); })),
      mailbox_(context.messages, [this](SplashMessage message, const MessageArgs& args) { Handle(message, args); }) {
    LogStartup(context_, "Splash Create");
    setObjectName("FrmSplash");
    setWindowTitle(context_.program.appTitle);
    // Closing this window, which may be the only one open during start-up, must not end the
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Has to come first: the layout gives the labels their parent, without which unhiding one
    // would open it as a window of its own. It also hides the warning button, which ShowFreeSpace
    // may then show.
    LayOut();
    LogStartup(context_, "Splash formshow");
    ShowCaptions();
    ShowFreeSpace(free);
}

void TFrmSplash::LayOut() {
    QFont title("Arial Black");
    title.setStyleHint(QFont::SansSerif);
    title.setPixelSize(40);
    title.setWeight(QFont::Black);
    title.setItalic(true);
    lblTitle_->setFont(title);
    lblTitle_->setContentsMargins(0, 0, 4, 0);
    SetColors(*lblTitle_, {}, QColor(0, 0, 192));
    lblTM_->setAlignment(Qt::AlignTop);

    QFont link = lblWebAddr_->font();
    link.setUnderline(true);
    lblWebAddr_->setFont(link);
    lblWebAddr_->setCursor(Qt::PointingHandCursor);
    OnMouseDown(lblWebAddr_, [this] { MailSupport(); });

    lblCntr_->setAlignment(Qt::AlignLeft);
    SetColors(*lblCntr_, {}, Qt::red);
    SetBold(*btnLowFreeSpace_);
    // Stays disabled until start-up has finished or the about box opens, so the warning can be
    // read but not clicked away earlier.
    btnLowFreeSpace_->setEnabled(false);

    // The gap also sets the least width. The window then follows its lines as they come and go.
    auto* gap = new QWidget;
    gap->setMinimumSize(kWidth * CurrentTheme().scale - 2 * kMargin, kGap);
    Fill(*this,
         Stack({Across({Spring(), lblTitle_, lblTM_, Spring()}), lblVersion_, lblMatl_, lblDeveloped_, lblWebAddr_,
                lblWindowsName_, lblStats_, gap, lblExeFolder_, lblDataFolder_, lblUserDataFolder_, lblCntr_,
                btnLowFreeSpace_, ButtonRow({}, {btnOK_})}),
         kMargin);
    for (QWidget* control : std::initializer_list<QWidget*>{lblCntr_, btnOK_, btnLowFreeSpace_})
        control->hide();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmSplash::ShowCaptions() {
    const ProgramInfo& program = context_.program;
    const Folders& folders = context_.folders;
    SetTitle(program.appTitle);
    lblVersion_->setText("Version  " + program.FullVersion());
    if (program.matlAdminVersion > 0)
        ShowMaterialVersion(program.matlAdminVersion);
    ShowLine(*lblDeveloped_, "Developed by ", context_.site.developerName);
    ShowLine(*lblWebAddr_, "Tech Support: ", context_.site.supportEmail);
    const QString shortName = WindowsShortName();
    lblWindowsName_->setText(WindowsProductName() + (shortName.isEmpty() ? "" : "  (" + shortName + ")"));
    ShowFolder(*lblExeFolder_, "EXE folder: ", folders.exeFolder);
    LogStartup(context_, "Splash captions shown");
    ShowFolder(*lblDataFolder_, "MDB folder: ", folders.dataFolder);
    ShowFolder(*lblUserDataFolder_, "User data folder: ", folders.userDataFolder);
}

void TFrmSplash::ShowFreeSpace(const FreeSpace& free) {
    const DiskSpaceTexts texts = DescribeFreeSpace(context_.folders.dataFolder, free);
    // The fallback is the text of the support line, so ShowCaptions must have run before.
    lblStats_->setText(texts.stats.isEmpty() ? lblWebAddr_->text() : texts.stats);
    if (!texts.warning.isEmpty()) {
        // A button takes a single ampersand as the mark of a shortcut key, so each one is doubled
        // to appear as itself.
        btnLowFreeSpace_->setText(QString(texts.warning).replace("&", "&&"));
        btnLowFreeSpace_->show();
    }
    LogStartup(context_, "Splash disk space checked");
}

void TFrmSplash::SetTitle(const QString& title) {
    lblTitle_->setText(title);
    lblTM_->setHidden(title != "Korvel");
}

void TFrmSplash::ShowMaterialVersion(int version) {
    lblMatl_->setText("Material Table version: " + QString::number(version));
}

void TFrmSplash::MailSupport() const {
    const QString subject =
        "Request for Technical Support for " + context_.program.appTitle + ": " + context_.program.FullVersion();
    // The subject is encoded so that its blanks and punctuation cannot break the address, a blank
    // becoming %20. The @ of the mail address is left as it is.
    context_.launcher.Open("MailTo:" + QUrl::toPercentEncoding(context_.site.supportEmail, "@") +
                           "?subject=" + QUrl::toPercentEncoding(subject));
}

void TFrmSplash::ShowDuringStartup() {
    context_.splash = mailbox_;
    starting_ = true;
    adjustSize();
    show();
    // Start-up keeps the thread busy from here on, so this is the window's one chance to reach the screen.
    QElapsedTimer waited;
    waited.start();
    // The loop ends once the window is exposed or after about 60 milliseconds, so a slow screen
    // holds start-up back only briefly. User input is left in the queue meanwhile, so no click is
    // acted on in the middle of start-up.
    do {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        QThread::msleep(1);
    } while (!windowHandle()->isExposed() && waited.elapsed() < kLongestWaitForScreenMs);
    LogStartup(context_, "Splash Activated");
}

void TFrmSplash::ShowAsAboutBox() {
    btnOK_->show();
    btnOK_->setDefault(true);
    btnLowFreeSpace_->setEnabled(true);
    // Showing the OK button has changed the height, so the size is settled before the box is
    // centred by it.
    adjustSize();
    if (parentWidget())
        CenterFormOnForm(*this, *parentWidget());
    exec();
}

// The flag is cleared first, because otherwise a later WindowUnblocked event would make the closed
// window visible again.
void TFrmSplash::Dismiss() {
    starting_ = false;
    accept();
}

void TFrmSplash::Handle(SplashMessage message, const MessageArgs& args) {
    switch (message) {
        case SplashMessage::SetTitle: SetTitle(args.text); break;
        case SplashMessage::SetCounterText: ShowLine(*lblCntr_, "", args.text); break;
        case SplashMessage::ShowMaterialVersion: ShowMaterialVersion(static_cast<int>(args.first)); break;
        case SplashMessage::CenterOn:
            // The two numbers are the wanted centre, from which half the size is taken. For a
            // centre of 960, 540 and a window of 475 by 300, the corner goes to 723, 390.
            move(static_cast<int>(args.first) - width() / 2, static_cast<int>(args.second) - height() / 2);
            KeepFormOnMonitor(*this);
            break;
        case SplashMessage::Hide: Dismiss(); break;
        case SplashMessage::StartupFinished:
            // A visible button means there is a warning to read, so the window stays and the
            // button, enabled now, becomes the way to close it.
            if (IsShown(btnLowFreeSpace_))
                btnLowFreeSpace_->setEnabled(true);
            else
                Dismiss();
            break;
    }
    // A changed layout and a repaint normally wait for the event loop, which start-up does not
    // return to between messages, so both are forced here.
    layout()->activate();
    repaint();
}

bool TFrmSplash::event(QEvent* event) {
    // It stays on top, so it steps aside for any question that start-up has to ask.
    if (starting_ && (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked))
        setVisible(event->type() == QEvent::WindowUnblocked);
    return QDialog::event(event);
}

void TFrmSplash::paintEvent(QPaintEvent*) {
    const QColor light(192, 192, 192);
    const QColor shadow(128, 128, 128);
    QPainter painter(this);
    // Each fill covers part of the one before it: the shadow remains as three pixels at the right
    // and bottom, the light grey as three at the left and top, and white fills the middle.
    painter.fillRect(rect(), shadow);
    painter.fillRect(rect().adjusted(0, 0, -kFrame, -kFrame), light);
    painter.fillRect(rect().adjusted(kFrame, kFrame, -kFrame, -kFrame), Qt::white);
}

void ShowSplashOverActive(const Context& context) {
    // The temporary lives until ShowAsAboutBox returns, which is when the box has been closed, so
    // there is nothing left to delete.
    TFrmSplash(context, MeasureFreeSpace(context.folders), FrontWindow()).ShowAsAboutBox();
}

}  // namespace korvel
