// The window that shows while the program starts, and again as its About box.
#pragma once

#include <QDialog>

#include "core/messages.h"

class QLabel;
class QPushButton;

namespace korvel {

struct Context;
struct FreeSpace;

class TFrmSplash : public QDialog {
public:
    TFrmSplash(const Context& context, const FreeSpace& free, QWidget* parent = nullptr);

    /// Shows it without waiting; from now on it answers `Context::splash`.
    void ShowDuringStartup();
    void ShowAsAboutBox();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void LayOut();
    void ShowCaptions();
    void ShowFreeSpace(const FreeSpace& free);
    void SetTitle(const QString& title);
    void ShowMaterialVersion(int version);
    void MailSupport() const;
    void Dismiss();
    void Handle(SplashMessage message, const MessageArgs& args);

    const Context& context_;
    QLabel* lblTitle_;
    QLabel* lblTM_;
    QLabel* lblVersion_;
    QLabel* lblMatl_;
    QLabel* lblDeveloped_;
    QLabel* lblWebAddr_;
    QLabel* lblWindowsName_;
    QLabel* lblStats_;
    QLabel* lblExeFolder_;
    QLabel* lblDataFolder_;
    QLabel* lblUserDataFolder_;
    QLabel* lblCntr_;
    QPushButton* btnOK_;
    QPushButton* btnLowFreeSpace_;
    bool starting_ = false;  ///< Shown for start-up, and not yet dismissed.
    Mailbox<SplashMessage> mailbox_;
};

/// The About command.
void ShowSplashOverActive(const Context& context);

}  // namespace korvel
