/*
 * Turns typed text into a date and back, and keeps the last settled date for as long as the text
 * is no date. Typing clears told_ and runs onChange; leaving the editor or pressing Enter leads to
 * Check, which either rewrites the text through SetDate or tells the user. A date picked from the
 * calendar is set and then announced with the line edit's own signals, so it takes the same path
 * as typing.
 */
#include "platform/ui/date_edit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QWidgetAction>

#include "platform/db/errors.h"
#include "platform/db/value_text.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

// Dashes and dots count as slashes, so "3-5.27" splits into 3, 5 and 27. A part that is empty or
// no number becomes 0, which makes the date invalid: "3//2027" has day 0.
QDate TypedDate(QString text) {
    const QDate today = QDate::currentDate();
    const QStringList parts = text.replace('-', '/').replace('.', '/').split('/');
    if (parts.size() == 2)
        return {today.year(), parts[0].toInt(), parts[1].toInt()};
    // A half-typed year such as "3/5/202" is refused here, or it would pass as a day in the year
    // 202.
    if (parts.size() != 3 || (parts[2].size() != 2 && parts[2].size() != 4))
        return {};
    const int year = parts[2].size() == 2 ? YearOfTwoDigits(parts[2].toInt(), today) : parts[2].toInt();
    return {year, parts[0].toInt(), parts[1].toInt()};
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    ApplyTextRules(*this, {.maxLength = 10, .mask = "[0-9/.-]*"});
    Narrow(13, this);
    connect(addAction(Icon("calendar"), TrailingPosition), &QAction::triggered, this, [this] { OpenCalendar(); });
    OnEdited(this, [this] {
        told_.clear();
        RunGuarded(onChange);
    });
    connect(this, &QLineEdit::editingFinished, this, [this] { Check(false); });
}

QDate DateEdit::Date() const {
    const QDate typed = TypedDate(text());
    return typed.isValid() || text().isEmpty() ? typed : settled_;
}

void DateEdit::SetDate(QDate date) {
    settled_ = date;
    told_.clear();
    setText(date.toString("M/d/yyyy"));
}

bool DateEdit::HoldsDate() const {
    return text().isEmpty() || TypedDate(text()).isValid();
}

bool DateEdit::Commit() {
    return Check(true);
}

bool DateEdit::Check(bool tellAgain) {
    if (HoldsDate()) {
        // Writes "3/5" out with its year. For an empty text Date() is invalid, so settled_ is
        // emptied too.
        SetDate(Date());
        return true;
    }
    // The box takes the focus from the editor, which must not tell of the same text twice.
    if (tellAgain || told_ != text()) {
        told_ = text();
        setFocus();
        RunGuarded([this] { throw ConversionError("'" + text() + "' is not a valid date"); });
    }
    return false;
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
            // setText emits neither of these signals, so both are sent by hand once the new text
            // is in place.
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
