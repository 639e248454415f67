#include "platform/ui/date_edit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QWidgetAction>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

QDate TypedDate(QString text) {
    const QStringList parts = text.replace('-', '/').replace('.', '/').split('/');
    if (parts.size() == 2)
        return {QDate::currentDate().year(), parts[0].toInt(), parts[1].toInt()};
    if (parts.size() != 3 || (parts[2].size() != 2 && parts[2].size() != 4))
        return {};
    return {parts[2].toInt() + (parts[2].size() == 2 ? 2000 : 0), parts[0].toInt(), parts[1].toInt()};
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    ApplyTextRules(*this, {.maxLength = 10, .mask = "[0-9/.-]*"});
    Narrow(13, this);
    connect(addAction(Icon("calendar"), TrailingPosition), &QAction::triggered, this, [this] { OpenCalendar(); });
    OnEdited(this, [this] { RunGuarded(onChange); });
    connect(this, &QLineEdit::editingFinished, this, [this] { SetDate(Date()); });
}

QDate DateEdit::Date() const {
    const QDate typed = TypedDate(text());
    return typed.isValid() || text().isEmpty() ? typed : settled_;
}

void DateEdit::SetDate(QDate date) {
    settled_ = date;
    setText(date.toString("M/d/yyyy"));
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier))
        OpenCalendar();
    else
        QLineEdit::keyPressEvent(event);
}

void DateEdit::OpenCalendar() {
    if (isReadOnly())
        return;
    auto* popup = new QMenu(this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setContentsMargins(2, 2, 2, 2);
    auto* calendar = Named("calendar", new QCalendarWidget);
    calendar->setLocale({QLocale::English, QLocale::UnitedStates});
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setSelectedDate(Date().isValid() ? Date() : QDate::currentDate());
    for (const auto picked : {&QCalendarWidget::clicked, &QCalendarWidget::activated}) {
        connect(calendar, picked, this, [this, popup](QDate date) {
            popup->close();
            SetDate(date);
            Q_EMIT textEdited(text());
            Q_EMIT editingFinished();
        });
    }
    auto* holder = new QWidgetAction(popup);
    holder->setDefaultWidget(calendar);
    popup->addAction(holder);
    popup->popup(mapToGlobal(rect().bottomLeft()));
    calendar->setFocus();
}

}  // namespace korvel
