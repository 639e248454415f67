#include "mainwindow/ui/main/close_dialogs.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/ui/application.h"

namespace korvel {
namespace {

constexpr int kUnwindMs = 150;
/// A command that keeps asking must not keep the work waiting for ever.
constexpr int kMostDialogs = 20;

void CloseNext(QObject& owner, const std::function<void()>& work, QList<QPointer<QWidget>> asked) {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || asked.size() == kMostDialogs)
        return work();
    const bool refused = asked.contains(dialog);
    asked << dialog;
    // Timed first, because a dialog may answer its closing with a question.
    QTimer::singleShot(kUnwindMs, &owner,
                       [&owner, work, asked] { RunGuarded([&] { CloseNext(owner, work, asked); }); });
    // It has had its chance to save what it holds.
    if (QEvent quit(QEvent::Quit); refused)
        QCoreApplication::sendEvent(dialog, &quit);
    else
        dialog->close();
}

}  // namespace

void CloseDialogsThen(QObject& owner, const std::function<void()>& work) {
    CloseNext(owner, work, {});
}

}  // namespace korvel
