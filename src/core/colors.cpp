/*
 * Fills a Colors from the settings store and writes the user's legend back. Both directions go
 * through option tables that pair a stored name with a pointer into the struct, so reading and
 * writing work on its fields directly. LoadColors starts from the built-in defaults and reads the
 * allow flag first, which decides whether the stored legend is looked at; window and grid colours
 * are read in either case. ReadCustomLegend and WriteCustomLegend share one list of names, which
 * keeps them in step.
 */
#include "core/colors.h"

#include "core/options/option_table.h"

namespace korvel {
namespace {

constexpr char kBackgrounds[] = "Colors_Default";
constexpr char kTexts[] = "ColorsText_Default";

struct LegendEntry {
    const char* name;
    // A member pointer, not an address, so that one constant list serves any LegendColors object.
    CellColors LegendColors::*colors;
};

/// The entries that a click on the legend changes.
constexpr LegendEntry kCustomEntries[] = {
    {"LooseRow", &LegendColors::looseRow},
    {"MadeonRow", &LegendColors::madeonRow},
    {"WeldRow", &LegendColors::weldRow},
    {"AddFitToID", &LegendColors::addFitToID},
    {"BadCell", &LegendColors::badCell},
    {"OtherBadCell", &LegendColors::otherBadCell},
    {"BadOutlets", &LegendColors::badOutlets},
    {"BadOutletsClose", &LegendColors::badOutletsClose},
    {"BadBranch", &LegendColors::badBranch},
    {"LaborRow", &LegendColors::laborRow},
    {"Note", &LegendColors::note},
};

// Two member pointers are applied in turn: the entry's picks the row, and `side` picks its
// background or its text. "Note" with &CellColors::background thus ends at legend.note.background.
// The table points into `legend`, which must outlive it.
OptionTable CustomTable(const char* section, LegendColors& legend, ColorRef CellColors::*side) {
    OptionTable table{section, {}};
    for (const LegendEntry& entry : kCustomEntries)
        table.options.push_back({entry.name, &(legend.*entry.colors.*side)});
    return table;
}

OptionTable AllowTable(bool& allowLegendColors) {
    return {"Colors", {{"AllowLegendColors", &allowLegendColors}}};
}

/// No window changes these; a shop can put them into the settings by hand.
std::vector<Option> OtherLegendRows(LegendColors& legend) {
    // Backgrounds only: the text colours of these rows keep their defaults, such as white on
    // `selected`.
    return {
        {"PipeGroup", &legend.pipeGroup.background},   {"WarnRow", &legend.warnRow.background},
        {"FocusedRow", &legend.focusedRow.background}, {"Selected", &legend.selected.background},
        {"BAdiff", &legend.baDiff.background},         {"Disabled", &legend.disabled.background},
    };
}

std::vector<Option> SchemeRows(Colors& colors) {
    return {
        {"Form", &colors.form},
        {"DropDown", &colors.dropDown},
        {"ButtonDefault", &colors.buttonDefault},
        {"ButtonHot", &colors.buttonHot},
        {"ButtonNormal", &colors.buttonNormal},
        {"ButtonPressed", &colors.buttonPressed},
        {"ButtonNotify", &colors.buttonNotify},
        {"ButtonStandout", &colors.buttonStandout},
        {"TitleBackground", &colors.titleBackground},
        {"MenuLblMove", &colors.menuLblMove},
        {"MenuLblLeave", &colors.menuLblLeave},
        {"MenuLblDown", &colors.menuLblDown},
        // The lists of drives, folders and files share the pressed menu label's colour, where a scheme gives one.
        {"MenuLblDown", &colors.listBox},
        {"PipeGroupHeader", &colors.pipeGroupHeader},
        {"LineQtyHeader", &colors.lineQtyHeader},
        {"LinePipeHeader", &colors.linePipeHeader},
        {"LineMatlHeader", &colors.lineMatlHeader},
        {"LineTakeoutHeader", &colors.lineTakeoutHeader},
        {"OutletHeader", &colors.outletHeader},
        {"Indicator", &colors.indicator},
        {"GridBackground", &colors.gridBackground},
        {"GridContent", &colors.gridContent},
        {"FocusedRowStyle", &colors.focusedRowStyle},
        {"FileListHeader", &colors.fileListHeader.background},
        {"FileListHeaderText", &colors.fileListHeader.text},
        {"FileListContent", &colors.fileListContent},
    };
}

}  // namespace

Colors LoadColors(const SectionStore& settings) {
    Colors colors;
    AllowTable(colors.allowLegendColors).Read(settings);
    if (colors.allowLegendColors) {
        colors.legend = ReadCustomLegend(settings, colors.legend);
        OptionTable{kBackgrounds, OtherLegendRows(colors.legend)}.Read(settings);
    }
    OptionTable{kBackgrounds, SchemeRows(colors)}.Read(settings);
    return colors;
}

LegendColors ReadCustomLegend(const SectionStore& store, const LegendColors& current) {
    LegendColors legend = current;
    // Text colours restart from the defaults, not from `current`, before the store is read over
    // them. Without a stored text, "Note" gets white text again, while a background that is not
    // stored stays as in `current`.
    for (const LegendEntry& entry : kCustomEntries)
        (legend.*entry.colors).text = (LegendColors().*entry.colors).text;
    CustomTable(kBackgrounds, legend, &CellColors::background).Read(store);
    CustomTable(kTexts, legend, &CellColors::text).Read(store);
    return legend;
}

void WriteCustomLegend(SectionStore& store, const Colors& colors) {
    // The tables need pointers to writable fields, and `colors` is const.
    Colors written = colors;
    // While the flag is off, the stored rows are left alone, so they are still there when it is
    // switched on again.
    if (written.allowLegendColors) {
        CustomTable(kBackgrounds, written.legend, &CellColors::background).Write(store);
        CustomTable(kTexts, written.legend, &CellColors::text).Write(store);
    }
    AllowTable(written.allowLegendColors).Write(store);
}

}  // namespace korvel
