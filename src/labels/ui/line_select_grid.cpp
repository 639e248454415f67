/*
 * Builds the grid in which single pipes are ticked for labels, and the legend that explains its
 * colours. The grid has three linked levels: pipe groups, their lines and the outlets of each
 * line. Colours come from lists of rules in which the first that holds wins, so the order of the
 * rules is their priority. Only the two print columns can be edited, and an edit is posted at once
 * to the selection. The grid keeps references to the context and the selection, so both must
 * outlive it.
 */
#include "labels/ui/line_select_grid.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/listing_options.h"
#include "core/report_options.h"
#include "core/ui/cell_styles.h"
#include "labels/line_selection.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

// The listing's standard colours, whatever the user has made of them there.
constexpr LegendColors kLegend;
constexpr CellStyle kLoose = StyleOf(kLegend.looseRow);
constexpr CellStyle kMadeOn = StyleOf(kLegend.madeonRow);
constexpr CellStyle kWeld = StyleOf(kLegend.weldRow);
constexpr CellStyle kCombined = StyleOf(kLegend.addFitToID);
constexpr CellStyle kProblem = StyleOf(kLegend.badCell);
constexpr CellStyle kEndOpProblem = StyleOf(kLegend.otherBadCell);
constexpr CellStyle kOutletProblem = StyleOf(kLegend.badOutlets);
constexpr CellStyle kBranchProblem = StyleOf(kLegend.badBranch);
constexpr CellStyle kLabor = StyleOf(kLegend.laborRow);
constexpr CellStyle kNote = StyleOf(kLegend.note);
constexpr CellStyle kFocusedCell = StyleOf(kLegend.selected);
constexpr CellStyle kMarked = StyleOf(kMarkedColors);
// Stands in for the usual focus style on a cell with a problem, so that the focus does not hide
// the problem.
constexpr CellStyle kFocusedProblem = StyleOf({ColorOf(128, 0, 0), kWhite});
constexpr CellStyle kTicked = StyleOf({ColorOf(0, 255, 255)});
constexpr CellStyle kPhantom = StyleOf({ColorOf(255, 255, 0)});

/// The first rule that holds gives the style.
CellStyle FirstOf(std::initializer_list<std::pair<bool, CellStyle>> rules, const CellStyle& otherwise) {
    // All the conditions are worked out when the list is built, not just those up to the first
    // match. Each one must therefore be valid by itself and cannot count on an earlier one having
    // failed.
    const auto* rule = std::ranges::find(rules, true, &std::pair<bool, CellStyle>::first);
    return rule == rules.end() ? otherwise : rule->second;
}

CellStyle CloseOutletStyle(const Context& context) {
    // When the report settings force non-critical outlets, a close outlet looks the same as a bad
    // one.
    return context.report.forceNonCriticalOutlets ? kOutletProblem : StyleOf(kLegend.badOutletsClose);
}

bool HasLength(const Context& context, const Row& line) {
    // Feet and inches are judged together, so a line with 0 feet and 6 inches has a length.
    return CloseNippleLength(line.Get(Line::Feet), line.Get(Line::sInch), context.fractionMode) != 0;
}

// The length merely repeats one of the fitting's sizes. PipeStyle does not count such a line as
// cut pipe, and LineStyle shows it as loose when it has no pipe size.
bool LengthIsASize(const Row& line) {
    return line[Line::FtInchEqualSize1] || line[Line::FtInchEqualSize2];
}

// A tick outranks any problem: a group with two ticked lines and a bad quantity is shown as
// ticked.
CellStyle GroupStyle(const Context& context, const GridCell& cell) {
    using namespace PipeGroup;
    const Row& group = cell.row;
    // In simple pipe mode the flags for the pipe code and the branch pipe size are left out of the
    // judgement; the other flags count in both modes.
    const bool shopCodes = !context.customer.custSimplePipeMode;
    return FirstOf(
        {{group[LabelSelectChildren] > 0, kTicked},
         {group[BadAbbr] || group[BadLength] || group[BadQty] || (shopCodes && group[BadPipeCode]), kProblem},
         {group[BadOutlet], kOutletProblem},
         {group[BadOther], kEndOpProblem},
         {group[BadBranch] || (shopCodes && group[BadBranchPipeSize]), kBranchProblem},
         {group[BadNCOutlets], CloseOutletStyle(context)},
         {group[LineMarked] > 0, kMarked},
         {group[LineNotes] > 0, kNote},
         {group[LineCombined] > 0, kCombined}},
        StyleOf(kLegend.pipeGroup));
}

// A weld without a length is an outlet problem unless it is combined with another line. With
// AddFitToID at 0 it gets the problem style; with 5 it gets the combined one, provided that no
// outlet flag or mark comes first.
CellStyle LineStyle(const Context& context, const GridCell& cell) {
    const Row& line = cell.row;
    const bool hasLength = HasLength(context, line);
    const bool combined = line[Line::AddFitToID] > 0;
    return FirstOf({{line[Line::BadOutlets] || (line[Line::Welds] && !hasLength && !combined), kOutletProblem},
                    {line[Line::BadNCOutlets], CloseOutletStyle(context)},
                    {line[Line::Marked], kMarked},
                    {combined, kCombined},
                    {line[Line::IsAbbrLabor], kLabor},
                    {!hasLength || (line.Trimmed(Line::SizeP).isEmpty() && LengthIsASize(line)), kLoose},
                    {line[Line::Welds], kWeld}},
                   kMadeOn);
}

// Serves the two columns that the user edits. Focus and tick come before the warnings, and a line
// with nothing special to show falls back to its row style.
CellStyle PrintStyle(const Context& context, const GridCell& cell) {
    const Row& line = cell.row;
    return FirstOf({{cell.focused, kFocusedCell},
                    {line[Line::LabelSelect], kTicked},
                    {line[Line::PhantomAbbr], kPhantom},
                    {line[Line::BadAbbrSizeCombo] && !line[Line::IsOrderByFoot], kProblem},
                    {cell.focusedRow, HighlightStyle()}},
                   LineStyle(context, cell));
}

CellStyle JobQtyStyle(const GridCell& cell) {
    // A quantity of zero is bad even when the BadQty flag is not set.
    const bool bad = cell.row[Line::BadQty] || cell.row[Line::Qty] == 0;
    return FirstOf({{bad && cell.focused, kFocusedProblem}, {bad, kProblem}, {cell.focusedRow, HighlightStyle()}},
                   kLoose);
}

CellStyle PipeStyle(const Context& context, const GridCell& cell) {
    const Row& line = cell.row;
    const QString pipeCode = line.Trimmed(Line::PipeCode);
    // Each flag counts only while the field it belongs to is filled: BadEndOp needs a pipe code
    // and BadAbbrEndOp a fitting.
    const bool badEnd = (!pipeCode.isEmpty() && line[Line::BadEndOp]) ||
                        (!line.Trimmed(Line::Abbr).isEmpty() && line[Line::BadAbbrEndOp]);
    // Cut pipe has a length of its own that is neither a repeated fitting size nor ordered by the
    // foot. A 10 foot piece with no end operation is thus a problem, unless its pipe code is
    // "EXTRA ITEMS".
    const bool cut = HasLength(context, line) && !LengthIsASize(line) && !line[Line::IsOrderByFoot];
    return FirstOf({{cell.focused, badEnd ? kFocusedProblem : kFocusedCell},
                    {badEnd, kEndOpProblem},
                    {cut && line.Trimmed(Line::EndOp).isEmpty() && pipeCode != "EXTRA ITEMS", kProblem},
                    {cell.focusedRow, HighlightStyle()},
                    {line[Line::Welds], kWeld},
                    {cut, kMadeOn}},
                   kLoose);
}

/// A list of columns that are only read, in the units that the job was entered in.
class ShownColumns {
public:
    ShownColumns(const char* prefix, bool metric) : prefix_(prefix), metric_(metric) {}

    // The prefix keeps names apart between the levels: Finish is colPFinish for groups, colLFinish
    // for lines and colOFinish for outlets.
    void Add(const QString& field, const QString& caption, int width, const StyleRule& style = {}) {
        columns.push_back({.name = prefix_ + field,
                           .field = field,
                           .caption = caption,
                           .width = width,
                           .readOnly = true,
                           .style = style});
    }
    void AddSize(const QString& field, const QString& caption, const StyleRule& style = {}) {
        // Metric values have fields of their own, so Size1 becomes MetSize1 while the caption
        // stays Size1.
        Add(metric_ ? "Met" + field : field, caption, 50, style);
    }
    void AddFittingSizes() {
        for (const char* size : {"Size1", "Size2", "Size3", "Size4"})
            AddSize(size, size);
    }
    void AddLength(const StyleRule& style = {}) {
        // A metric length fits in one column; otherwise feet and inches take one each.
        if (metric_)
            return Add("MetLen", "Len", 65, style);
        Add("Feet", "Feet", 45, style);
        Add("sInch", "Inch", 52, style);
    }
    void AddPartNumbers(const ListingOptions& options) {
        if (options.optionsShowMerrowNumberColumn)
            Add("Merrow", "Merrow#", 75);
        if (options.optionsShowBrennicNumberColumn)
            Add("BrennicPartName", "Brennic #", 100);
    }
    /// A line without a take-out leaves these blank.
    void AddTakeouts() {
        Add("TakeoutType", "Take Out", 100);
        // columns.back() is the column just added, so this must directly follow its Add. The same
        // holds in the loop below.
        columns.back().displayText = [](const Row&, const QString& type) { return type == u"None" ? QString() : type; };
        AddSize("TakeoutSize", "Size");
        for (const auto& [field, caption] :
             {std::pair{"AbbrTakeoutLength", "Abbr TO"}, {"AddnlTakoutLength", "Addnl TO"}}) {
            Add(field, caption, 66);
            columns.back().displayText = [](const Row&, const QString& inches) {
                return inches.toDouble() == 0 ? QString() : QString::number(inches.toDouble());
            };
        }
    }

    std::vector<GridColumn> columns;

private:
    QString prefix_;
    bool metric_;
};

std::vector<GridColumn> GroupColumns(const Context& context, bool metric) {
    // Selects the customer's own code and description fields in place of the standard ones; the
    // captions stay the same.
    const bool customerCodes = context.customer.custSimplePipeMode;
    ShownColumns shown("colP", metric);
    shown.Add("Finish", "Finish", 90);
    shown.Add(customerCodes ? "PipeCode_Cust" : "PipeCode", "Pipe", 110);
    shown.Add("EndOp", "EndOp", 60);
    shown.Add("Color", "Color", 85);
    shown.Add(customerCodes ? "Desc_Cust" : "PipeDesc", "Pipe Description", 300);
    shown.Add("OutletType", "Outlet", 60);
    shown.AddSize("OutletSize", "Size");
    shown.Add("TKtype", "TK Kind", 110);
    shown.Add(metric ? "MetTKoutlet" : "TKoutlet", "TK Outlet", 75);
    shown.Add("LabelFirst", "1st Lbl", 80);
    shown.Add("LabelLast", "Last Lbl", 80);
    return shown.columns;
}

std::vector<GridColumn> LineColumns(const Context& context, DataSet& lines, bool metric) {
    // std::cref makes the rules refer to the context instead of copying it, so a changed setting
    // takes effect at the next drawing.
    const StyleRule print = std::bind_front(PrintStyle, std::cref(context));
    const StyleRule pipe = std::bind_front(PipeStyle, std::cref(context));
    ShownColumns shown("colL", metric);
    // This assignment replaces the whole list, so it has to come before the first Add. These two
    // columns are written out because Add makes columns read-only.
    shown.columns = {
        {.name = "colLLabelSelect", .field = Line::LabelSelect, .caption = "Print", .width = 50, .style = print},
        {.name = "colLLabelSelectQty",
         .field = Line::LabelSelectQty,
         .caption = "Print Qty",
         .width = 70,
         .style = print,
         .validate = [&lines](QString& text) {
             // Replaces what was typed with a number that ValidPrintQty derives from it and the
             // job quantity of the current line. The answer is then true, so an entry is corrected
             // rather than refused.
             text = QString::number(ValidPrintQty(text, lines[Line::Qty]));
             return true;
         }}};
    shown.Add("Qty", "Job Qty", 62, JobQtyStyle);
    shown.Add("EndOp", "EndOp", 55, pipe);
    shown.Add("Label", "Label", 75, pipe);
    shown.AddSize("SizeP", "Size", pipe);
    shown.AddLength(pipe);
    shown.Add("Abbr", "Abbr", 75);
    shown.AddFittingSizes();
    if (context.listing.optionsShowOrienColumn)
        shown.Add("Orien", "Orien", 50);
    shown.Add("Desc", "Fitting Description", 190);
    shown.Add("Finish", "Finish", 70);
    shown.AddPartNumbers(context.listing);
    // Take-outs appear only when the listing is set to show centre-to-centre lengths.
    if (context.listing.optionsLengthCC)
        shown.AddTakeouts();
    return shown.columns;
}

std::vector<GridColumn> OutletColumns(const Context& context, bool metric) {
    ShownColumns shown("colO", metric);
    shown.AddLength();
    shown.Add("Orien", "Orien", 50);
    shown.Add("Outlet", "Outlet", 58);
    shown.AddSize("Size", "Size");
    shown.Add(metric ? "MetRunning" : "Running", "Running", 75);
    shown.Add("Desc", "Description", 170);
    shown.Add(metric ? "MetComment" : "Comment", "Comment", 130);
    shown.Add("Abbr", "Abbr", 75);
    shown.AddFittingSizes();
    shown.Add("AbbrDesc", "Description", 130);
    shown.Add("Finish", "Finish", 70);
    shown.AddPartNumbers(context.listing);
    return shown.columns;
}

}  // namespace

Grid* NewLineSelectGrid(const Context& context, LineSelection& selection, bool metric) {
    GridOptions options{.enterMovesRight = false, .editOnFirstClick = true, .headerSort = false};
    options.fitWidth = true;
    auto* grid = new Grid("grdLine");
    // This reference and the next are used after further levels have been added, so AddLevel must
    // leave existing views where they are.
    GridView& groups = grid->AddLevel({.name = "tvPipeGroup",
                                       .columns = GroupColumns(context, metric),
                                       .bands = {{.caption = "Pipe Defaults"}},
                                       .options = options});
    // The link field ties a level to the one above it: a line belongs to the group in PipeID, and
    // an outlet to the line in LineID.
    GridView& lines = grid->AddLevel({.name = "tvLine",
                                      .columns = LineColumns(context, selection.lines, metric),
                                      .options = options,
                                      .linkField = Line::PipeID});
    GridView& outlets = grid->AddLevel({.name = "tvOutlets",
                                        .columns = OutletColumns(context, metric),
                                        .options = options,
                                        .linkField = Outlets::LineID});
    groups.headerStyle = StyleOf({context.colors.pipeGroupHeader});
    lines.headerStyle = StyleOf({context.colors.lineMatlHeader});
    outlets.headerStyle = StyleOf({context.colors.outletHeader});
    groups.rowStyle = std::bind_front(GroupStyle, std::cref(context));
    // Gives the row's general look; the columns with a style rule of their own, such as Print and
    // Job Qty, decide for themselves.
    lines.rowStyle = std::bind_front(LineStyle, std::cref(context));
    // Posting after each edit puts a tick or quantity into the selection without waiting for the
    // user to leave the row.
    lines.events.edited = [&selection](const GridColumn&) { selection.lines.Post(); };
    groups.Bind(&selection.groups);
    lines.Bind(&selection.lines);
    outlets.Bind(&selection.outlets);
    return grid;
}

QLayout* NewLineSelectLegend() {
    // The samples use the same constants as the style rules, so a changed colour shows in both.
    // Ticked, marked, phantom and focused cells have no entry here.
    const std::pair<const char*, CellStyle> kinds[] = {{"Loose", kLoose},
                                                       {"MadeOn", kMadeOn},
                                                       {"Weld", kWeld},
                                                       {"Combined", kCombined},
                                                       {"Problem", kProblem},
                                                       {"Size/Endop Problem", kEndOpProblem},
                                                       {"Outlet Problem", kOutletProblem},
                                                       {"Branch Problem", kBranchProblem},
                                                       {"Labor", kLabor},
                                                       {"Note", kNote}};
    LayoutItems row = {"Legend:"};
    for (const auto& [caption, style] : kinds) {
        QLabel* sample = NewLabel("", caption);
        sample->setContentsMargins(6, 2, 6, 2);
        SetColors(*sample, style.background, style.text);
        row.emplace_back(sample);
    }
    // The spring takes up the spare width, which keeps the samples together at the start of the
    // row.
    row.push_back(Spring());
    return Across(row);
}

}  // namespace korvel
