/*
 * Builds the groups of controls that the bulk change dialogs share and turns their state into
 * change descriptions. Each constructor fills its lists and registers the controls with the
 * remembered choices; Chosen later reads the selection back. Radio groups are read by index, so
 * their buttons must keep the order of the lists they were built from. The outlet lists hold a
 * code followed by a description, and lookups in them go by the code.
 */
#include "listing/ui/bulk/change_controls.h"

#include "listing/bulk/change_lists.h"
#include "listing/job/job_session.h"
#include "listing/ui/bulk/scope_dialog.h"
#include "platform/ui/controls.h"
#include "schema/job.h"

namespace korvel {
namespace {

// These names are paired by index with FittingKinds(), as are those for the new kind, so a change
// in the order there needs the same change in both arrays.
constexpr const char* kFromNames[] = {"rdoFromCI", "rdoFromDI", "rdoFromTycoDI", "rdoFromIC",
                                      "rdoFromMI", "rdoFromIM", "rdoFromMI300",  "rdoFromSS"};
constexpr const char* kToNames[] = {"rdoToCI", "rdoToDI", "rdoToTycoDI", "rdoToIC",
                                    "rdoToMI", "rdoToIM", "rdoToMI300",  "rdoToSS"};

// Takes the first count kinds; count may exceed neither the name array nor the list of kinds.
RadioGroup* NewKindGroup(const char* name, const QString& title, const char* const* radioNames, int count) {
    std::vector<RadioGroup::Choice> choices;
    for (int index = 0; index < count; ++index)
        choices.push_back({radioNames[index], FittingKinds()[index].caption});
    return new RadioGroup(name, title, choices);
}

RadioGroup* NewSizeFilterGroup(const QString& title, int columns) {
    std::vector<RadioGroup::Choice> choices;
    for (const OutletSizeFilter& filter : OutletSizeFilters())
        choices.push_back({filter.name, filter.caption});
    return new RadioGroup("grbOutletSizes", title, choices, columns);
}

// Pads the code to three characters and adds the separator, so "P" looks for "P", three spaces and
// a colon, and can't match a longer code that starts with P. Gives -1 if the code isn't listed.
int IndexOfOutlet(const QComboBox& combo, const QString& code) {
    return combo.findText(code.leftJustified(3) + " :", Qt::MatchStartsWith | Qt::MatchCaseSensitive);
}

}  // namespace

// Keeps the selected text if the new items still contain it, and otherwise takes the first item.
// The text is read first because clear() loses it.
void Refill(QComboBox& combo, const QStringList& items) {
    const QString chosen = combo.currentText();
    combo.clear();
    combo.addItems(items);
    combo.setCurrentIndex(std::max(0, combo.findText(chosen)));
}

KindControls::KindControls(RememberedChoices& remembered, int count)
    : from(NewKindGroup("gbxKindFrom", "Change Kind", kFromNames, count)),
      to(NewKindGroup("gbxKindTo", "Change Kind To", kToNames, count)) {
    QStringList values;
    // Stored values follow the order of the radio buttons, so that a remembered value such as "C"
    // stands for the button at the same index.
    for (const FittingKind& kind : FittingKinds().first(count))
        values << kind.stored;
    remembered.Keep("KindChgFrom", from, values, "C");
    remembered.Keep("KindChgTo", to, values, "D");
}

KindChange KindControls::Chosen(bool includeLoose, bool force) const {
    return {FittingKinds()[from->Index()], FittingKinds()[to->Index()], includeLoose, force};
}

OutletControls::OutletControls(const JobSession& job, RememberedChoices& remembered, const QString& sizesTitle,
                               int sizeColumns)
    : from(NewCombo("cboOutletAbbr")),
      to(NewCombo("cboOutletAbbrNew")),
      sizes(NewSizeFilterGroup(sizesTitle, sizeColumns)) {
    FillOutletTypeLists(job, {job.outlets.Current().Trimmed(Outlets::Outlet)});
    // Captures the combo pointer rather than this, so the function doesn't depend on where this
    // controls object lives. It can only read the text; the starting selection comes from
    // FillOutletTypeLists.
    remembered.Keep("OutletChg", [from = from] { return from->currentText(); });
    remembered.Keep("OutletChgNew", [to = to] { return to->currentText(); });
    QStringList codes;
    for (const OutletSizeFilter& filter : OutletSizeFilters())
        codes << filter.code;
    remembered.Keep("OutletChgSizes", sizes, codes, "All");
}

// The current value is picked from the types used in the job, the new one from those at the
// branch.
void OutletControls::FillOutletTypeLists(const JobSession& job, const QStringList& codes) const {
    Refill(*from, OutletTypesInJob(job));
    Refill(*to, OutletTypesAtBranch(job));
    // The codes are tried in the order given, and the first one used in the job wins. With codes X
    // and P and only P in the job, P is selected; if none is found, the first entry is.
    const auto used = std::ranges::find_if(codes, [&](const QString& code) { return IndexOfOutlet(*from, code) >= 0; });
    const int index = used == codes.end() ? 0 : IndexOfOutlet(*from, *used);
    from->setCurrentIndex(index);
    to->setCurrentIndex(index);
}

LayoutItem OutletControls::Types() const {
    return Fields({{"Current Value", from}, {"New Value", to}});
}

OutletChange OutletControls::Chosen(bool inStockOnly) const {
    return {OutletCodeOf(from->currentText()), OutletCodeOf(to->currentText()), OutletSizeFilters()[sizes->Index()],
            inStockOnly};
}

OutletSizeControls::OutletSizeControls(const JobSession& job, RememberedChoices& remembered, const char* typeName,
                                       bool holesForAll)
    : type(NewCombo(typeName, QStringList{"All"} + OutletTypesAtBranch(job))),
      pipeSize(NewCombo("cboPipeSizeCurrent", QStringList{"All"} + StdSizesFor(job.db, StdSizeUse::Pipe))),
      from(NewCombo("cboOutletSizeCurrent")),
      to(NewCombo("cboOutletSizeNew")) {
    // Holds a copy of the control pointers, as it runs again whenever the type changes, possibly
    // after this object is gone. The job is held by reference and must outlive the type combo.
    const auto openOutletSizes = [&job, controls = *this, holesForAll] {
        using enum StdSizeUse;
        const bool both = holesForAll && controls.type->currentIndex() == 0;
        // A type starting with H offers hole sizes. "All", at index 0, offers pipe and hole sizes
        // together if holesForAll is set; every other case offers pipe sizes.
        const QStringList sizes = StdSizesFor(job.db, controls.type->currentText().startsWith('H') ? Hole
                                                      : both                                       ? PipeOrHole
                                                                                                   : Pipe);
        Refill(*controls.from, sizes);
        Refill(*controls.to, sizes);
    };
    // A remembered type that the branch doesn't list gives -1, which becomes 0 and so selects
    // "All".
    type->setCurrentIndex(std::max(0, IndexOfOutlet(*type, OutletCodeOf(remembered.Read("OutletSizeChgAbbr", "P")))));
    // Called by hand because the signal is connected only afterwards. The size lists need their
    // items before the remembered sizes can be matched to them.
    openOutletSizes();
    QObject::connect(type, &QComboBox::currentIndexChanged, type, openOutletSizes);
    remembered.Keep("OutletSizeChgAbbr", [type = type] { return type->currentText(); });
    remembered.Keep("OutletSizeChgPipeSize", pipeSize);
    remembered.Keep("OutletSizeChgCurrent", from);
    remembered.Keep("OutletSizeChgNew", to);
}

LayoutItem OutletSizeControls::Arranged() const {
    return Tabular(
        {{Captioned("Outlet type to apply change to:", type), Captioned("Pipe size to apply change to:", pipeSize)},
         {Captioned("Current Size", from), Captioned("New Size", to)}});
}

// Sizes are passed on as shown, so a pipe size of "All" reaches the receiver as that word.
OutletSizeChange OutletSizeControls::Chosen() const {
    return {from->currentText(), to->currentText(), OutletCodeOf(type->currentText()), pipeSize->currentText()};
}

}  // namespace korvel
