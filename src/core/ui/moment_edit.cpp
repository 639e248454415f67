#include "core/ui/moment_edit.h"

#include <QAction>
#include <QRegularExpression>

#include "platform/system/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/theme.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

QTime TypedTime(const QRegularExpressionMatch& parts) {
    int hour = parts.captured("hour").toInt();
    if (const QString half = parts.captured("half").toLower(); !half.isEmpty() && hour <= 12)
        hour = hour % 12 + (half == "p" ? 12 : 0);
    return {hour, parts.captured("minute").toInt(), parts.captured("second").toInt()};
}

}  // namespace

MomentEdit::MomentEdit(const char* name, const Clock& clock, DataSet& rows, ColumnName column, Shows shows)
    : clock_(clock), rows_(&rows), column_(column), shows_(shows) {
    setObjectName(name);
    Narrow(shows == Shows::DateAndTime ? 21 : 10, this);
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
    if (rows_)
        rows_->RemoveObserver(this);
}

void MomentEdit::SetColumn(ColumnName column) {
    Commit();
    column_ = column;
    ShowValue();
}

void MomentEdit::ShowValue() {
    if (typed_ || !rows_)
        return;
    const Value& value = rows_->Get(column_);
    const bool blank = shows_ == Shows::TimeOfDay ? value.IsNull() || value.ToDate().days < 0 : VarIsBlankDate(value);
    QStringList parts;
    if (!blank && (shows_ == Shows::DateAndTime || shows_ == Shows::Date))
        parts << DateOf(value.ToDate()).toString("M/d/yyyy");
    if (!blank && shows_ != Shows::Date)
        parts << QLocale::c().toString(TimeOf(value.ToDate()), "h:mm AP");
    setText(parts.join(' '));
}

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
    const Value& before = rows_->Get(column_);
    QDate day = VarIsBlankDate(before) ? today : DateOf(before.ToDate());
    QTime time = VarIsBlankDate(before) ? QTime(0, 0) : TimeOf(before.ToDate());
    if (parts.hasCaptured("date"))
        day = ReadShortDate(parts.captured("date"), today).value_or(QDate());
    if (parts.hasCaptured("hour"))
        time = TypedTime(parts);
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    if (shows_ == Shows::TimeOfDay)
        return DateTime{time.msecsSinceStartOfDay() / 86'400'000.0};
    return DateTimeOf(QDateTime(day, time, Qt::UTC));
}

bool MomentEdit::Commit() {
    if (!std::exchange(typed_, false) || !rows_)
        return true;
    if (const auto value = TypedValue())
        return Store(*value);
    ShowValue();
    return true;
}

bool MomentEdit::Store(const Value& value) {
    typed_ = false;
    const QString error = refusal ? refusal(value) : QString();
    setToolTip(error);
    SetColors(*this, error.isEmpty() ? QColor() : QColor(255, 215, 215));
    if (!error.isEmpty()) {
        ShowValue();
        setFocus();
        return false;
    }
    rows_->Set(column_, value);
    ShowValue();
    if (onAccepted)
        onAccepted();
    return true;
}

}  // namespace korvel
