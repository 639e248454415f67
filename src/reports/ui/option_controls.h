// The controls of the report options window, each bound to a row of the option table: made with the row's
// caption, filled from its member and read back into it.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "core/options/option_table.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace korvel {

struct TextRules;

class OptionControls {
public:
    /// `changed` runs for what the user does, with the option's name; `validated` when an editor is left.
    OptionControls(const OptionTable& table, std::function<void(const char*)> changed,
                   std::function<void(const char*)> validated);

    const Option& Row(const char* name) const { return table_.Named(name); }

    QCheckBox* Check(const char* control, const char* name);
    /// A box that shows the opposite of its option.
    QCheckBox* Opposite(const char* control, const char* name);
    /// Two radio buttons in a panel: the first is the option, the second its opposite.
    QWidget* Radios(const char* first, const char* second, const char* name, const QString& secondCaption,
                    bool stacked = false);
    /// Adds the second button of a pair that the caller lays out.
    void Pair(QAbstractButton* first, QAbstractButton* second, const char* name);
    QLineEdit* Edit(const char* control, const char* name, const TextRules& rules);
    /// An integer member is the place in the list less one; a text member is the text.
    QComboBox* List(const char* control, const char* name, const QStringList& items);

    void Push();
    void Pull() const;
    /// Each control enabled as `enabled` says of its option.
    void Enable(const std::function<bool(const QString&)>& enabled) const;
    QAbstractButton& PartnerOf(const QWidget& first) const { return *pairs_.at(&first); }
    QWidget& ControlOf(const char* name) const;
    bool Pushing() const { return pushing_; }

private:
    enum class Shows { Check, Opposite, Radio, Edit, List };
    struct Bound {
        QWidget* control;
        const Option* option;
        Shows shows;
    };

    QCheckBox* NewBox(const char* control, const char* name, Shows shows);

    const OptionTable& table_;
    std::function<void(const char*)> changed_;
    std::function<void(const char*)> validated_;
    std::vector<Bound> bound_;
    std::map<const QWidget*, QAbstractButton*> pairs_;
    bool pushing_ = false;
};

}  // namespace korvel
