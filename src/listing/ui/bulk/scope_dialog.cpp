/*
 * Asks which lines a bulk change covers and carries the user's choices from one use to the next
 * through the settings. `RememberedChoices` restores a control at the moment it is registered and
 * keeps a function that reads it again for `Write`. `ScopeDialog` combines this with a
 * `ScopeGroup`, and its `Ask` returns the scope only if the user accepts.
 */
#include "listing/ui/bulk/scope_dialog.h"

#include "core/context.h"
#include "listing/ui/window/listing.h"
#include "platform/system/settings.h"
#include "platform/ui/controls.h"

namespace korvel {
namespace {

constexpr char kSection[] = "Settings";
// Both the order of the radio buttons and the index into `kScopeNames`, so all three must change
// together.
enum ScopeRadio { kCurrentGroup, kEntireJob, kSelected };
constexpr const char* kScopeNames[] = {"CurrentPG", "All", "Selected"};

}  // namespace

// The base class is initialized before `selectedIds_`, so the count is read before the ids are
// moved away.
ScopeGroup::ScopeGroup(std::vector<int> selectedIds, int columns)
    : RadioGroup("gbxScope", "Change scope",
                 {{"rdoCurrentPG", "Current Pipe Group"},
                  {"rdoAllPG", "Entire Job"},
                  {"rdoSelected", QString::number(selectedIds.size()) + " selected"}},
                 columns),
      selectedIds_(std::move(selectedIds)) {
    if (selectedIds_.empty())
        Button(kSelected)->hide();
}

QString ScopeGroup::Name() const {
    return kScopeNames[Index()];
}

// A stored "Selected" falls back to the current group when nothing is selected, since that button
// is hidden. Any name that is not known selects the entire job.
void ScopeGroup::SetName(const QString& name) {
    if (name == kScopeNames[kSelected])
        SetIndex(selectedIds_.empty() ? kCurrentGroup : kSelected);
    else
        SetIndex(name == kScopeNames[kCurrentGroup] ? kCurrentGroup : kEntireJob);
}

QString RememberedChoices::Read(const char* key, const QString& fallback) const {
    return settings_.ReadString(kSection, key, fallback);
}

// Stores the function and not its present text. It runs in `Write`, so the controls it reads must
// still exist then.
void RememberedChoices::Keep(const char* key, std::function<QString()> text) {
    kept_.emplace_back(key, std::move(text));
}

void RememberedChoices::Keep(const char* key, QCheckBox* box, bool fallback) {
    box->setChecked(settings_.ReadBool(kSection, key, fallback));
    // Stored as "1" or "0".
    Keep(key, [box] { return QString::number(box->isChecked()); });
}

void RememberedChoices::Keep(const char* key, RadioGroup* radios, const QStringList& values, const QString& fallback) {
    const QString stored = Read(key);
    // `values` must follow the order of the buttons and contain `fallback`; otherwise `indexOf`
    // gives -1 and no valid button.
    radios->SetIndex(values.indexOf(values.contains(stored) ? stored : fallback));
    Keep(key, [radios, values] { return values.value(radios->Index()); });
}

void RememberedChoices::Keep(const char* key, QComboBox* combo, const QString& fallback) {
    // The comparison ignores case. A text that is not in the list selects the first entry.
    combo->setCurrentIndex(std::max(0, combo->findText(Read(key, fallback), Qt::MatchFixedString)));
    Keep(key, [combo] { return combo->currentText(); });
}

void RememberedChoices::Write() const {
    for (const auto& [key, text] : kept_)
        settings_.WriteString(kSection, key, text());
}

ScopeDialog::ScopeDialog(Listing& listing, const char* name, const QString& caption, const char* scopeKey,
                         std::vector<int> selectedIds)
    : SmallDialog(name, caption, WindowKind::Dialog, &listing.window),
      remembered(listing.context.settings),
      scope(new ScopeGroup(std::move(selectedIds))) {
    scope->SetName(remembered.Read(scopeKey, kScopeNames[kCurrentGroup]));
    remembered.Keep(scopeKey, [this] { return scope->Name(); });
    SetHelpPage("GlobalChanges.htm");
}

// To be called after the caller's controls are made and restored.
std::optional<Scope> ScopeDialog::Ask(const LayoutItem& choices, const LayoutItems& besideScope,
                                      const QString& process) {
    LayoutItems bottom{Grow(scope)};
    bottom.insert(bottom.end(), besideScope.begin(), besideScope.end());
    SetContent(Stack({choices, Across(bottom)}), {.ok = process, .cancel = "Abort"});
    // The same object names as the buttons in "Global Changes".
    OkButton()->setObjectName("btnProcess");
    findChild<QPushButton*>("btnCancel")->setObjectName("btnAbort");
    if (ShowModal() != Answer::Ok)
        return {};
    return scope->Chosen();
}

// The caller supplies the key, so each command can remember its own answer.
QCheckBox* ScopeDialog::NewLooseBox(const char* key) {
    QCheckBox* box = NewCheckBox("chkLooseInclude", "Include Loose items");
    remembered.Keep(key, box);
    return box;
}

}  // namespace korvel
