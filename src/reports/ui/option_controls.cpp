/*
 * Binds check boxes, radio pairs, editors and lists to rows of an option table and carries values
 * both ways. The functions that make or pair controls add a binding of widget, option and way of
 * showing to bound_; Push walks that list to fill the widgets and Pull walks it to write the
 * members. User actions come back through two callbacks that are given the option's name by
 * pointer, so that text must stay valid as long as the control.
 */
#include "reports/ui/option_controls.h"

#include <QRadioButton>

#include "platform/system/scoped.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Text can go into a number or a string member; a member of another kind makes std::get throw.
void SetText(const Option& option, const QString& text) {
    if (auto* const* number = std::get_if<int*>(&option.member))
        **number = TextToIntParsed(text);
    else
        *std::get<QString*>(option.member) = text;
}

}  // namespace

OptionControls::OptionControls(const OptionTable& table, std::function<void(const char*)> changed,
                               std::function<void(const char*)> validated)
    : table_(table), changed_(std::move(changed)), validated_(std::move(validated)) {}

QCheckBox* OptionControls::NewBox(const char* control, const char* name, Shows shows) {
    QCheckBox* box = NewCheckBox(control, Row(name).caption, [this, name] { changed_(name); });
    // The row's address is kept, so the table must not move its options while the controls are in
    // use.
    bound_.push_back({box, &Row(name), shows});
    return box;
}

QCheckBox* OptionControls::Check(const char* control, const char* name) {
    return NewBox(control, name, Shows::Check);
}

QCheckBox* OptionControls::Opposite(const char* control, const char* name) {
    return NewBox(control, name, Shows::Opposite);
}

QWidget* OptionControls::Radios(const char* first, const char* second, const char* name, const QString& secondCaption,
                                bool stacked) {
    QRadioButton* one = NewRadio(first, Row(name).caption);
    QRadioButton* other = NewRadio(second, secondCaption);
    Pair(one, other, name);
    // The panel takes its name from the first button: rdoBC15 gives pnlBC15.
    const QByteArray panel = QString(first).replace("rdo", "pnl").toLatin1();
    return Panel(panel.constData(), stacked ? Stack({one, other}) : Across({one, other, Spring()}));
}

void OptionControls::Pair(QAbstractButton* first, QAbstractButton* second, const char* name) {
    for (QAbstractButton* button : {first, second})
        OnClick(button, [this, name] { changed_(name); });
    // Only the first button is bound, so Pull reads the option from it alone; the second is found
    // through pairs_ when Push sets both.
    bound_.push_back({first, &Row(name), Shows::Radio});
    pairs_[first] = second;
}

QLineEdit* OptionControls::Edit(const char* control, const char* name, const TextRules& rules) {
    QLineEdit* edit = NewEdit(control, rules);
    OnValidated(edit, [this, name] { validated_(name); });
    bound_.push_back({edit, &Row(name), Shows::Edit});
    return edit;
}

QComboBox* OptionControls::List(const char* control, const char* name, const QStringList& items) {
    QComboBox* combo = NewCombo(control, items, [this, name] { changed_(name); });
    bound_.push_back({combo, &Row(name), Shows::List});
    return combo;
}

void OptionControls::Push() {
    // While this stands, Pushing() lets a callback tell changes made here from the user's.
    const Scoped quiet(pushing_, true);
    for (const Bound& bound : bound_) {
        const Option& option = *bound.option;
        switch (bound.shows) {
            case Shows::Check:
            case Shows::Opposite:
                // The comparison flips the value for an Opposite box: a true option leaves it
                // unchecked, a false one checks it.
                static_cast<QCheckBox*>(bound.control)
                    ->setChecked(*std::get<bool*>(option.member) != (bound.shows == Shows::Opposite));
                break;
            case Shows::Radio: {
                const bool on = *std::get<bool*>(option.member);
                static_cast<QAbstractButton*>(bound.control)->setChecked(on);
                // Qt refuses to uncheck the checked button of an exclusive group, so when the
                // option is off it is checking the second button that clears the first.
                pairs_.at(bound.control)->setChecked(!on);
                break;
            }
            case Shows::Edit: static_cast<QLineEdit*>(bound.control)->setText(option.Text()); break;
            case Shows::List: {
                auto* combo = static_cast<QComboBox*>(bound.control);
                // A member of -1 selects entry 0 and 2 selects entry 3; Pull takes the one off
                // again.
                if (const auto* index = std::get_if<int*>(&option.member))
                    combo->setCurrentIndex(**index + 1);
                else
                    combo->setCurrentText(option.Text());
                break;
            }
        }
    }
}

// Const covers the bindings alone: the option members they point to are overwritten.
void OptionControls::Pull() const {
    for (const Bound& bound : bound_) {
        const Option& option = *bound.option;
        switch (bound.shows) {
            case Shows::Check:
            case Shows::Opposite:
                *std::get<bool*>(option.member) =
                    static_cast<QCheckBox*>(bound.control)->isChecked() != (bound.shows == Shows::Opposite);
                break;
            case Shows::Radio:
                *std::get<bool*>(option.member) = static_cast<QAbstractButton*>(bound.control)->isChecked();
                break;
            case Shows::Edit: SetText(option, static_cast<QLineEdit*>(bound.control)->text()); break;
            case Shows::List: {
                auto* combo = static_cast<QComboBox*>(bound.control);
                if (auto* const* index = std::get_if<int*>(&option.member))
                    **index = combo->currentIndex() - 1;
                else
                    *std::get<QString*>(option.member) = combo->currentText();
                break;
            }
        }
    }
}

void OptionControls::Enable(const std::function<bool(const QString&)>& enabled) const {
    for (const Bound& bound : bound_)
        bound.control->setEnabled(enabled(bound.option->name));
}

QWidget& OptionControls::ControlOf(const char* name) const {
    // Rows are matched by address, not by name. The option must have a bound control; where
    // several show it, the first one bound is returned.
    return *std::ranges::find(bound_, &Row(name), &Bound::option)->control;
}

}  // namespace korvel
