// A date that may be typed as M/d/yyyy, picked from a calendar, or left empty.
#pragma once

#include <QDate>
#include <QLineEdit>
#include <functional>

namespace korvel {

/// "3/5" is of this year and "3/5/27" of this century. A text that is no date gives way to the date before.
class DateEdit : public QLineEdit {
public:
    explicit DateEdit(QWidget* parent = nullptr);

    /// Invalid while the editor is empty.
    QDate Date() const;
    void SetDate(QDate date);

    /// The user changed the date.
    std::function<void()> onChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OpenCalendar();

    QDate settled_;
};

}  // namespace korvel
