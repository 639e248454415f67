/*
 * Shows a date and time from one column as text and writes typed text back when editing finishes.
 * While typed_ is set, ShowValue leaves the text alone, so a change of the row cannot wipe out
 * what is being typed. Commit parses the text with TypedValue and passes it to Store, which asks
 * `refusal` before it writes; both failures end in Refuse.
 */
#include "core/ui/moment_edit.h"

#include <QAction>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>

#include "platform/system/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/theme.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

QTime TypedTime(const QRegularExpressionMatch& parts) {
    int hour = parts.captured("hour").toInt();
    // 12 wraps to 0 before the half day is added: "12a" is 0, "12p" is 12 and "2p" is 14. An hour
    // above 12 ignores the letter, and one such as 25 makes an invalid time, which TypedValue
    // rejects.
    if (const QString half = parts.captured("half").toLower(); !half.isEmpty() && hour <= 12)
        hour = hour % 12 + (half == "p" ? 12 : 0);
    return {hour, parts.captured("minute").toInt(), parts.captured("second").toInt()};
}

}  // namespace

MomentEdit::MomentEdit(const char* name, const Clock& clock, DataSet& rows, ColumnName column, Shows shows)
    : clock_(clock), rows_(&rows), column_(column), shows_(shows) {
    setObjectName(name);
    Narrow(shows == Shows::Date || shows == Shows::Time ? 10 : 21, this);
    if (shows == Shows::DateAndTime) {
        QAction* now = addAction(Icon("calendar"), TrailingPosition);
        now->setToolTip("Now");
        connect(now, &QAction::triggered, this, [this] { RunGuarded([this] { Store(DateTimeOf(clock_.Now())); }); });
    }
    OnEdited(this, [this] { typed_ = true; });
    connect(this, &QLineEdit::editingFinished, this, [this] { RunGuarded([this] { Commit(); }); });
    rows.AddObserver(this);
    ShowValue();
}

MomentEdit::~MomentEdit() {
    // The pointer is null once the rows have closed, and there is then nothing to unsubscribe
    // from.
    if (rows_)
        rows_->RemoveObserver(this);
}

void MomentEdit::SetColumn(ColumnName column) {
    // What was typed belongs to the old column, so it is stored before the switch. If it is
    // refused, typed_ has to be cleared here or the text would stay and later be written to the
    // new column.
    Commit();
    typed_ = false;
    column_ = column;
    ShowValue();
}

void MomentEdit::ShowValue() {
    if (typed_ || !rows_)
        return;
    const Value& value = rows_->Get(column_);
    const bool hasDay = !VarIsBlankDate(value);
    bool hasTime = hasDay;
    // Here midnight counts as no time, so a stored 3/5/2027 0:00 shows as the day alone. Without a
    // day, a value that is neither null nor negative shows as a time.
    if (shows_ == Shows::AsTyped)
        hasTime = hasDay ? TimeOf(value.ToDate()) != QTime(0, 0) : !value.IsNull() && value.ToDate().days >= 0;
    QStringList parts;
    if (hasDay && shows_ != Shows::Time)
        parts << DateOf(value.ToDate()).toString("M/d/yyyy");
    if (hasTime && shows_ != Shows::Date)
        parts << QLocale::c().toString(TimeOf(value.ToDate()), "h:mm AP");
    setText(parts.join(' '));
}

// An empty Value means that the box was cleared; nullopt means that the text cannot be read.
std::optional<Value> MomentEdit::TypedValue() const {
    static const QRegularExpression form(
        R"(^(?:(?<date>\d+/\d+(?:/\d+)?)(?: +|$))?(?:(?<hour>\d\d?)(?::(?<minute>\d\d))?(?::(?<second>\d\d))? *(?:(?<half>[ap])m?)?)?$)",
        QRegularExpression::CaseInsensitiveOption);
    const QString typed = text().trimmed();
    if (typed.isEmpty())
        return Value();
    const QRegularExpressionMatch parts = form.match(typed);
    if (!parts.hasMatch())
        return std::nullopt;

    const QDate today = clock_.Now().date();
    // The part that was not typed comes from the column: over 3/5/2027 2:15 PM, "4/1" keeps the
    // time and "3p" keeps the day.
    const Value before = shows_ == Shows::AsTyped ? Value() : rows_->Get(column_);
    QDate day = VarIsBlankDate(before) ? today : DateOf(before.ToDate());
    QTime time = VarIsBlankDate(before) ? QTime(0, 0) : TimeOf(before.ToDate());
    if (parts.hasCaptured("date"))
        day = ReadShortDate(parts.captured("date"), today).value_or(QDate());
    if (parts.hasCaptured("hour"))
        time = TypedTime(parts);
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    // A time of no day is stored as a fraction of a day: 2:15 PM is 51,300,000 ms, or 0.59375.
    if (shows_ == Shows::AsTyped && !parts.hasCaptured("date"))
        return DateTime{time.msecsSinceStartOfDay() / 86'400'000.0};
    return DateTimeOf(QDateTime(day, time, Qt::UTC));
}

bool MomentEdit::Commit() {
    if (!std::exchange(typed_, false) || !rows_)
        return true;
    if (const auto value = TypedValue())
        return Store(*value);
    typed_ = true;  // It stays to be put right, and holds up the window until it is.
    // Once the focus has come to rest, since its moving hides a hint.
    QTimer::singleShot(0, this, [this] { QToolTip::showText(mapToGlobal(QPoint(0, height() / 2)), toolTip(), this); });
    return Refuse("Enter a date or a time, such as 3/5/27 2:15 PM");
}

// The text survives only if typed_ is set. Commit sets it again for unreadable text, whereas Store
// has cleared it, so a value turned down by `refusal` gives way to the stored one.
bool MomentEdit::Refuse(const QString& reason) {
    setToolTip(reason);
    SetColors(*this, QColor(255, 215, 215));
    ShowValue();
    setFocus();
    return false;
}

bool MomentEdit::Store(const Value& value) {
    // Cleared before the write, so that the observer calls and ShowValue can replace the typed
    // text with the stored form.
    typed_ = false;
    if (const QString reason = refusal ? refusal(value) : QString(); !reason.isEmpty())
        return Refuse(reason);
    setToolTip({});
    SetColors(*this, QColor());
    rows_->Set(column_, value);
    ShowValue();
    if (onAccepted)
        onAccepted();
    return true;
}

}  // namespace korvel
