// A date that may be typed as M/d/yyyy, picked from a calendar, or left empty.
#pragma once

#include <QDate>
#include <QLineEdit>
#include <functional>

namespace korvel {

/// "3/5" is of this year, and "3/5/27" of the year ending in 27 that is nearest to today. A text that is no date, such
/// as "2/30/27", is kept as typed for the user to put right, who is told of it on leaving the editor; until then
/// the date is the one before.
class DateEdit : public QLineEdit {
public:
    explicit DateEdit(QWidget* parent = nullptr);

    /// Invalid while the editor is empty.
    QDate Date() const;
    void SetDate(QDate date);
    /// False while the text is neither empty nor a date.
    bool HoldsDate() const;
    /// Tells the user and keeps the focus here when the text is no date. Answers whether it is one.
    bool Commit();

    /// The user changed the date.
    std::function<void()> onChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OpenCalendar();
    bool Check(bool tellAgain);

    QDate settled_;
    QString told_;  ///< The text that the user was last told is no date.
};

}  // namespace korvel
