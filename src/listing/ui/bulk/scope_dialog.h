// The shell of the dialogs that change many lines: their choices, the scope, and "Perform Change" or "Abort".
#pragma once

#include "listing/structure/bulk_frame.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/small_dialog.h"

class QCheckBox;
class QComboBox;

namespace korvel {

struct Listing;

/// "Change scope". It offers "3 selected" only when there are such lines.
class ScopeGroup : public RadioGroup {
public:
    explicit ScopeGroup(std::vector<int> selectedIds, int columns = 1);

    /// "CurrentPG", "All" or "Selected"
    QString Name() const;
    void SetName(const QString& name);
    Scope Chosen() const { return Scope::Named(Name(), selectedIds_); }

private:
    std::vector<int> selectedIds_;
};

/// The user's last choices, in the section "Settings". Each call shows the stored choice in a control at once.
class RememberedChoices {
public:
    explicit RememberedChoices(Settings& settings) : settings_(settings) {}

    QString Read(const char* key, const QString& fallback = {}) const;
    /// For a control that the caller sets up itself.
    void Keep(const char* key, std::function<QString()> text);
    void Keep(const char* key, QCheckBox* box, bool fallback = true);
    /// `values` are what is stored for each radio button.
    void Keep(const char* key, RadioGroup* radios, const QStringList& values, const QString& fallback);
    /// Without regard to case; the first entry when the stored one is not offered.
    void Keep(const char* key, QComboBox* combo, const QString& fallback = {});
    void Write() const;

private:
    Settings& settings_;
    std::vector<std::pair<const char*, std::function<QString()>>> kept_;
};

/// The choices are remembered however it is closed.
class ScopeDialog : public SmallDialog {
public:
    ScopeDialog(Listing& listing, const char* name, const QString& caption, const char* scopeKey,
                std::vector<int> selectedIds);

    /// Shows `choices` above the scope, with `besideScope` to its right. Nothing when the user aborts.
    std::optional<Scope> Ask(const LayoutItem& choices, const LayoutItems& besideScope = {},
                             const QString& process = "Perform Change");
    /// "Include Loose items"
    QCheckBox* NewLooseBox(const char* key);

    RememberedChoices remembered;
    ScopeGroup* const scope;

private:
    void FormClose() override { remembered.Write(); }
};

}  // namespace korvel
