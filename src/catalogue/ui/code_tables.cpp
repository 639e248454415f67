/*
 * Describes the reference tables of the catalogue as `CodeTable` values and opens their windows
 * when `EditReferenceTable` is requested. `ReferenceTableOf` picks a description,
 * `MakeReferenceEditor` adds the behaviour that the description alone does not carry, and
 * `ProvideReferenceTables` keeps the windows from one request to the next. Synonyms are the
 * exception, made anew and shown modally each time. The take-outs go through `TakeoutWindows`,
 * which joins three editors so that a change in one can show in another.
 */
#include "catalogue/ui/code_tables.h"

#include <QPushButton>
#include <QTimer>
#include <map>

#include "core/context.h"
#include "core/messages.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/takeouts.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "platform/system/prompts.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"

namespace korvel {
namespace {

const ColumnName kId = "ID";

GridColumn Text(ColumnName field, const QString& caption = {}, bool upper = false) {
    return {.field = field, .caption = caption, .rules = {.upperCase = upper}};
}

GridColumn Hidden(ColumnName field) {
    return {.field = field, .visible = false, .readOnly = true};
}

/// The column that hides from users what they cannot change.
std::vector<CodeTableColumn> WithKeys(std::vector<CodeTableColumn> columns, bool ordered = true) {
    // A table without a `SortOrder` must pass false, or the grid would ask for a field that is not
    // there. Both key columns keep `counted` at its default, false.
    if (ordered)
        columns.push_back({Hidden("SortOrder")});
    columns.push_back({Hidden(kId)});
    return columns;
}

/// A family of the end operations: the list of `Abbr` rows of the group that `EndOpGroup` names.
GridColumn EndOpFamily(const TModDB& db) {
    Rows families;
    // Both names are trimmed, so padding on either side does not keep a row out of the group.
    for (const Row& row : db.Tables().Table("Abbr"))
        if (row.Trimmed("PNGroupName") == db.Material().endOpGroup.trimmed())
            families.push_back(row);
    // The stable sort leaves families with an equal `SortOrder` in the order of the table.
    std::ranges::stable_sort(families, {}, [](const Row& row) { return row.Get("SortOrder").ToInt(); });
    return {.field = "Abbr",
            .list = MakeLookupList("Abbr", {{"Abbr"}, {"Desc", "Description"}}, families),
            .lookup = {.visibleRows = 20, .freeText = true, .upperCase = true, .postAtOnce = true}};
}

/// The sizes that the shop's standard size list offers.
LookupListPtr StandardSizes(const TModDB& db) {
    // The texts are gathered once, when the description is built, in the order of the table and
    // with any duplicates kept.
    QStringList sizes;
    for (const Row& row : db.Tables().Table("StdSizes"))
        sizes << row.Trimmed("Size1");
    return MakeLookupList(sizes);
}

/// A single size: a `Sizes` row without a second size.
LookupListPtr SingleSizes(const TModDB& db) {
    // Rows for `2`, `2` by `1` and `2` again give a single `2`: the second is left out for its
    // `Size2`, the third because the list already has it.
    QStringList sizes;
    for (const Row& row : db.Tables().Table("Sizes"))
        if (row.Trimmed("Size2").isEmpty() && !sizes.contains(row.Trimmed("Size1")))
            sizes << row.Trimmed("Size1");
    return MakeLookupList(sizes);
}

GridColumn SizeChoice(ColumnName field, const QString& caption, LookupListPtr list) {
    return {
        .field = field, .caption = caption, .list = std::move(list), .lookup = {.visibleRows = 20, .postAtOnce = true}};
}

// Works on the text to be shown; the row itself is not touched.
QString TrimmedText(const Row&, const QString& text) {
    return text.trimmed();
}

// The `true` after the column sets `counted`; `lookups` stays false, so an edited color is
// announced without being marked as one that the lookups carry.
CodeTable ColorCodes() {
    return {
        .name = "frmColor",
        .caption = "Color Selection",
        .title = "Colors",
        .table = "Colors",
        .key = "Color",
        .columns = WithKeys(
            {{{.field = "Color", .caption = "Code", .rules = {.upperCase = true}, .displayText = TrimmedText}, true}}),
        .size = {.design = {200, 398}, .kept = false},
        .bareVersion = true};
}

// The two flags after a column are `counted` and `lookups`. The code and `MainFab` have both, `TW`
// has neither, and the rest count without touching the lookups.
CodeTable EndOps(const TModDB& db) {
    GridColumn code = Text("EndOp", "Code", true);
    code.displayText = TrimmedText;
    return {.name = "frmEndOp",
            .caption = "EndOp Selection",
            .title = "EndOps",
            .table = "EndOps",
            .key = "EndOp",
            .columns = WithKeys({{code, true, true},
                                 {Text("Report"), true},
                                 {Text("Desc", "Description"), true},
                                 {EndOpFamily(db), true},
                                 {{.field = "ShowListing", .caption = "Show Listing"}, true},
                                 {{.field = "MainFab", .caption = "Main Fab"}, true, true},
                                 {Text("TW")}}),
            .size = {.section = "EndOpSettings", .design = {546, 398}}};
}

// Outside developer mode the code is read-only and no row commands are offered, which leaves the
// family and `TW` to edit. The empty list has to be given, because the default would bring the
// insert, add and delete commands back. `Desc` is read-only for everyone, since
// `MakeReferenceEditor` fills it from the family whenever a row is posted.
CodeTable Operations(const TModDB& db) {
    const bool developer = db.context.flags.developerMode;
    GridColumn code = Text("Oper", "Operation", true);
    code.readOnly = !developer;
    code.displayText = TrimmedText;
    GridColumn desc = Text("Desc", "Description");
    desc.readOnly = true;
    using enum RowCommand;
    return {.name = "frmOper",
            .caption = "Operations Selection",
            .title = "Operations",
            .table = "Operations",
            .key = "Oper",
            .columns = WithKeys({{code, true}, {EndOpFamily(db), true}, {Text("TW")}, {desc}}),
            .commands = developer ? std::vector{InsertAfter, AddToEnd, Delete} : std::vector<RowCommand>{},
            .size = {.section = "OperSettings", .design = {546, 398}},
            .incrementalSearch = true};
}

// The code and the first two descriptions count and reach the lookups. The remaining texts are
// stored like any other cell, but editing them is not announced.
CodeTable CombinedOrientation() {
    GridColumn code = Text("Orien", "Code", true);
    code.displayText = TrimmedText;
    return {.name = "frmCombinedOrientation",
            .caption = "Combine Orientation Selection",
            .title = "Combine Orientation",
            .table = "CombineOrien",
            .key = "Orien",
            .columns =
                WithKeys({{code, true, true},
                          {Text("Desc", "Listing Screen Description"), true, true},
                          {Text("PrintoutDesc", "Report & Label Description, 2 different sizes"), true, true},
                          {Text("PrintoutDescRight", "Report & Label Desc Right to Left, 2 or different sizes")},
                          {Text("PrintoutDescSpanish", "Report Description Spanish, 2 different sizes")},
                          {Text("PrintoutDescRightSpanish", "Report Desc Right to Left Spanish, 2 or different sizes")},
                          {Text("Printout1Desc", "Report & Label Description, 1 Size")},
                          {Text("Printout1DescRight", "Report & Label Desc Right to Left, 1 Size")},
                          {Text("Printout1DescSpanish", "Report Description Spanish, 1 Size")},
                          {Text("Printout1DescRightSpanish", "Report Desc Right to Left Spanish, 1 Size")}}),
            .size = {.section = "CombinedOrientationSettings", .design = {1200, 443}}};
}

// The codes cannot be retyped here, only their descriptions. The two Spanish texts do not count as
// edits, the other three do.
CodeTable Orientation() {
    GridColumn code = Text("Orien", "Code", true);
    code.readOnly = true;
    code.displayText = TrimmedText;
    return {.name = "frmOrientation",
            .caption = "Orientation Selection",
            .title = "Orientation",
            .table = "Orientation",
            .key = "Orien",
            .columns = WithKeys({{code},
                                 {Text("Desc", "Listing Screen Descr"), true, true},
                                 {Text("PrintoutDesc", "Report & Label Description"), true, true},
                                 {Text("PrintoutDescRight", "Report & Label Desc Right to Left"), true, true},
                                 {Text("PrintoutDescSpanish", "Report Description Spanish")},
                                 {Text("PrintoutDescRightSpanish", "Report Desc Right to Left Spanish")}}),
            .size = {.section = "OrientationSettings", .design = {781, 443}}};
}

/// The other sizes of a take-out row, by the names of their columns.
constexpr std::pair<const char*, const char*> kOtherSizes[] = {
    {"OtherSize_5", "1/2"},    {"OtherSize_7", "3/4"}, {"OtherSize1", "1"},       {"OtherSize1_2", "1 1/4"},
    {"OtherSize1_5", "1 1/2"}, {"OtherSize2", "2"},    {"OtherSize2_5", "2 1/2"}, {"OtherSize3", "3"},
    {"OtherSize3_5", "3 1/2"}, {"OtherSize4", "4"},    {"OtherSize5", "5"},       {"OtherSize6", "6"},
    {"OtherSize8", "8"},       {"OtherSize10", "10"},  {"OtherSize12", "12"}};

CodeTable Takeouts() {
    // `Same` and `Largest` stand among the sizes, so `SizeP` has to be handled as text and not as
    // a number.
    const QStringList pipeSizes = {".5", ".7", "1", "1.2", "1.5", "2",  "2.5",  "3",      "3.5",
                                   "4",  "5",  "6", "8",   "10",  "12", "Same", "Largest"};
    std::vector<CodeTableColumn> columns{
        {{.field = "SizeP",
          .caption = "Pipe Size",
          .width = 70,
          .list = MakeLookupList(pipeSizes),
          .lookup = {.visibleRows = 20, .freeText = true}},
         true},
        {{.field = "TakeoutType", .caption = "Takeout Type", .width = 110, .displayText = TrimmedText}, true}};
    // Adds a column for each pair of `kOtherSizes`, in that order; `OtherSize1_2`, for one, is
    // headed 1 1/4. `LimitDecimals4` shapes only the text shown, not the stored value.
    for (const auto& [field, caption] : kOtherSizes)
        columns.push_back({{.field = ColumnName(field),
                            .caption = caption,
                            .width = 56,
                            .displayText = [](const Row&, const QString& text) { return LimitDecimals4(text, true); }},
                           true});
    // A row is known by two fields, so the delete question joins them: size `2` and type `A` give
    // "2 : A". The visible columns ask for 70 + 110 + 15 times 56, which is 1020, so they keep
    // their widths and the grid scrolls instead of squeezing them. Counted edits also ask the main
    // window to bring the listings in step.
    return {
        .name = "frmTakeouts",
        .caption = "Takeouts Assignment",
        .title = "Takeouts",
        .table = "Takeouts",
        .key = "SizeP",
        .keyText = [](const Row& row) { return row.Trimmed("SizeP") + " : " + row.Trimmed("TakeoutType"); },
        .columns = WithKeys(std::move(columns)),
        .size = {.section = "TakeoutsSettings", .design = {1076, 567}},
        .showVersion = false,
        .fitWidth = false,
        .refresh = [](CodeTableEditor& editor) { editor.Db().context.mainWindow.Post(MainMessage::ResynchListings); }};
}

// There is no command to add a row, because `FillTakeoutTypes` supplies the rows before the window
// is shown. The rows with `ID` 1 and 2 cannot be deleted, and only the end operations can be typed
// in.
CodeTable TakeoutTypes() {
    GridColumn type = Text("TakeoutType", "Takeout Type");
    type.readOnly = true;
    type.displayText = TrimmedText;
    return {.name = "frmTakeoutTypes",
            .caption = "Takeout Types Assignment",
            .title = "Takeout Types",
            .table = "TakeoutTypes",
            .key = "TakeoutType",
            .columns = WithKeys({{type}, {Text("EndOp", "Applicable EndOps", true), true, true}}),
            .commands = {RowCommand::Delete},
            .protectedUpTo = 2,
            .size = {.design = {398, 655}, .kept = false},
            .showVersion = false};
}

// Works on the `Abbr` table itself, sorted by name, so there are no commands that add or delete
// families; only their take-out type can be changed. `WithKeys` is not used, and the hidden `ID`
// is added by hand.
CodeTable TakeoutAbbrs(const TModDB& db) {
    GridColumn abbr = Text("Abbr");
    abbr.readOnly = true;
    return {.name = "frmTakeoutAbbrs",
            .caption = "Takeout Abbrs Assignment",
            .title = "Takeout Abbrs",
            .table = "Abbr",
            .key = "Abbr",
            .columns = {{abbr},
                        {{.field = "TakeoutType",
                          .caption = "Takeout Type",
                          .list = MakeLookupList("TakeoutType", {}, db.Tables().Table("TakeoutTypes")),
                          .lookup = {.visibleRows = 20, .postAtOnce = true}},
                         true,
                         true},
                        {Hidden(kId)}},
            .order = "Abbr",
            .ordered = false,
            .commands = {},
            .size = {.design = {298, 655}, .kept = false},
            .showVersion = false,
            .incrementalSearch = true};
}

// Rows keep a `SortOrder` and may be dragged, and "Add" puts a new one after the current row. The
// row with `ID` 1 cannot be deleted.
CodeTable HangerTakeouts(const TModDB& db) {
    return {.name = "frmTakeoutHgrs",
            .caption = "Takeout Hangers Assignment",
            .title = "Takeout Hanger Assemblies",
            .table = "TakeoutHgrs",
            .key = "SizeP",
            .keyWord = "Pipe Size",
            .columns = WithKeys({{SizeChoice("SizeP", "Pipe Dia", StandardSizes(db)), true, true},
                                 {Text("Swivel", "Swivel Takeout"), true, true},
                                 {Text("Clevis", "Clevis Takeout"), true, true}}),
            .commands = {RowCommand::Add, RowCommand::Delete},
            .protectedUpTo = 1,
            .size = {.design = {298, 655}, .kept = false},
            .bareVersion = true};
}

// The rows are read by their sizes and not by `SortOrder`, so dragging is off: a moved row would
// return to its sorted place. `ordered` stays true, so adding and deleting still keep `SortOrder`.
// A pipe of `4` with an outlet of `2` is named "4 x 2" in the delete question.
CodeTable MechTHoles(const TModDB& db) {
    return {.name = "frmMechTHoles",
            .caption = "Mechanical Tee Hole Sizes",
            .title = "Mechanical Tee Hole Sizes",
            .table = "MechT",
            .key = "SizeP",
            .keyWord = "Size",
            .keyText = [](const Row& row) { return row.Trimmed("SizeP") + " x " + row.Trimmed("Size2"); },
            .columns = WithKeys({{SizeChoice("SizeP", "Pipe Dia", StandardSizes(db)), true, true},
                                 {SizeChoice("Size2", "Outlet Size", StandardSizes(db)), true, true},
                                 {SizeChoice("Hole", "Hole Size", SingleSizes(db)), true, true}}),
            .order = "SizeP, Size2, Hole",
            .draggable = false,
            .commands = {RowCommand::Add, RowCommand::Delete},
            .protectedUpTo = 1,
            .minusDeletes = true,
            .size = {.design = {298, 655}, .kept = false}};
}

// `Group` is a reserved word in SQL and the editor does not quote `order`, hence the brackets. A
// new row takes the group of the row before it, so synonyms can be entered one after another; with
// no such row the group starts empty.
CodeTable Synonyms() {
    GridColumn word = Text("Word", {}, true);
    word.displayText = TrimmedText;
    GridColumn group = Text("Group", {}, true);
    group.displayText = TrimmedText;
    return {
        .name = "frmSynonyms",
        .caption = "Synonyms",
        .title = "Use the same Group for all words that are Synonyms",
        .table = "Synonyms",
        .key = "Word",
        .keyWord = "Word",
        .columns = WithKeys({{word}, {group}}, false),
        .order = "[Group]",
        .ordered = false,
        .commands = {RowCommand::Add, RowCommand::Delete},
        .minusDeletes = true,
        .fill = [](DataSet& rows, const Row* before) { rows.Set("Group", before ? before->Get("Group") : Value()); },
        .size = {.section = "SynonymsSettings", .design = {546, 398}},
        .showVersion = false,
        // The search reads the table itself, so a change counts at once and nobody is told.
        .publishes = false};
}

/// A size choice puts the row in its place among the sorted rows; an outlet size also gives the metric one.
void ResortOnChoice(CodeTableEditor& editor) {
    const auto resort = [&editor](bool metric) {
        // The call comes from the cell's own edit event, so the work waits for the event loop:
        // reopening the rows at once would change them while the edit is still under way. With
        // `editor` as the timer's context, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, &editor, [&editor, metric] {
            RunGuarded([&] {
                DataSet& rows = editor.Rows();
                // Without a stored row there is nothing to find again after the reopening.
                if (!editor.TableGrid().Post() || rows.IsEmpty())
                    return;
                // The place of the row may change with its sizes, but its `ID` does not, so that
                // is what leads back to it.
                const int id = rows.Get(kId).ToInt();
                ReopenOn(rows, id);
                // Written after the reopening, on the row found again. `MetSize2` is not part of
                // the sort order, so this second post does not call for another sort.
                if (metric) {
                    rows.Edit();
                    rows.Set("MetSize2", VarInchSizeToMetric(rows.Get("Size2"), editor.Db().context.fractionMode));
                    rows.Post();
                }
                editor.TableGrid().Settle();
                // Goes on to the next column, so the pipe, outlet and hole sizes can be chosen in
                // one run.
                editor.TableGrid().Focus().MoveByColumns(1);
            });
        });
    };
    // These three columns make up the sort order, so a choice in any of them can move the row.
    // Only `Size2` has a metric companion to keep in step.
    editor.View().Column("SizeP").edited = [resort] { resort(false); };
    editor.View().Column("Hole").edited = [resort] { resort(false); };
    editor.View().Column("Size2").edited = [resort] { resort(true); };
}

/// "Search for Abbr": the first family that begins with the text, in any case.
void SearchFamilies(CodeTableEditor& editor) {
    Prompts& prompts = editor.Db().context.prompts;
    const std::optional<QString> typed = prompts.Input({"SEARCH", "Enter Abbr (or beginning of Abbr) to find"});
    // A cancelled question and a blank answer are treated alike: nothing is searched and no
    // message appears.
    const QString text = typed ? typed->trimmed() : QString();
    if (text.isEmpty())
        return;
    DataSet& rows = editor.Rows();
    // Starts at the top each time, not at the current row, so the same text finds the same row
    // again. The current row changes only on a match.
    for (int position = 0; position < rows.RecordCount(); ++position) {
        if (rows.RowAt(position).Trimmed("Abbr").startsWith(text, Qt::CaseInsensitive)) {
            rows.MoveTo(position);
            return;
        }
    }
    prompts.Tell("Abbreviation " + text + " could not be located.", "NOT FOUND");
}

/// The take-out window and the two it opens beside itself: the end operations of each take-out type, and the
/// take-out type of each family.
class TakeoutWindows {
public:
    // The buttons, the `leave` hook and the search command hold `this`, so the object must stay
    // where it was made; `ProvideReferenceTables` keeps it behind a pointer.
    explicit TakeoutWindows(const TModDB& db) : db_(db) {}

    CodeTableEditor& Main() {
        if (!main_) {
            CodeTable table = Takeouts();
            // Has to be set before the description is moved into the editor, which runs it on
            // every deactivation and once more on closing.
            table.leave = [this](CodeTableEditor&, bool closing) { Left(closing); };
            main_ = std::make_unique<CodeTableEditor>(db_, std::move(table));
            const QString hint = "Press here to alter EndOp per Type assignments";
            QPushButton* types = NewButton("btnEndOpsForTypes", "EndOps for Types", [this] { ShowTypes(); });
            QPushButton* abbrs = NewButton("btnTypesForAbbrs", "Types for Abbrs", [this] { ShowAbbrs(); });
            types->setToolTip(hint);
            abbrs->setToolTip(hint);
            main_->SetTopBar(Across({types, abbrs, Spring()}));
        }
        return *main_;
    }

private:
    void ShowTypes() {
        // Comes first, so that both a new window and a requery of the old one read the rows it
        // adds.
        FillTakeoutTypes(db_);
        if (!types_)
            types_ = std::make_unique<CodeTableEditor>(db_, TakeoutTypes());
        else
            types_->Rows().Requery();
        Beside(*types_);
    }

    // The window is kept after its first opening and is shown again without a requery, unlike the
    // one for the types.
    void ShowAbbrs() {
        if (!abbrs_) {
            CodeTable table = TakeoutAbbrs(db_);
            // The search command uses `abbrs_`, which is still null here; it is run from the
            // window's own menu, so by then the pointer is set.
            table.moreCommands = {{.name = "mnuSearchAbbr",
                                   .caption = "Search for Abbr",
                                   .run = [this] { SearchFamilies(*abbrs_); },
                                   .shortcut = "Ctrl+F"}};
            abbrs_ = std::make_unique<CodeTableEditor>(db_, std::move(table));
        }
        Beside(*abbrs_);
    }

    // Only a hidden window is centred on the main one, so a visible one stays where the user put
    // it. A window of 398 by 655 has its centre at (198, 327); over a main window centred on (800,
    // 500) it moves to (602, 173). `Main` must have been called before, since `main_` is used
    // unchecked.
    void Beside(CodeTableEditor& window) {
        if (!window.isVisible())
            window.move(main_->geometry().center() - window.rect().center());
        window.Present();
    }

    /// New take-out types get their rows, and the listings learn of the change when the window closes.
    void Left(bool closing) {
        // This also runs when the user merely steps over to the window of types, whose rows are
        // then read again so that new types show at once.
        FillTakeoutTypes(db_);
        if (closing)
            db_.context.mainWindow.Post(MainMessage::TakeoutsClosed);
        else if (types_)
            types_->Rows().Requery();
    }

    // Held by reference, so the database must outlive these windows.
    const TModDB& db_;
    std::unique_ptr<CodeTableEditor> main_, types_, abbrs_;
};

}  // namespace

// The switch has no default, so a compiler can warn when a new value of the enumeration is left
// out. The return after it answers a value that matches none of the cases.
CodeTable ReferenceTableOf(const TModDB& db, ReferenceTable table) {
    switch (table) {
        case ReferenceTable::Colors: return ColorCodes();
        case ReferenceTable::EndOps: return EndOps(db);
        case ReferenceTable::Operations: return Operations(db);
        case ReferenceTable::Orientation: return Orientation();
        case ReferenceTable::CombinedOrientation: return CombinedOrientation();
        case ReferenceTable::Synonyms: return Synonyms();
        case ReferenceTable::Takeouts: return Takeouts();
        case ReferenceTable::HangerTakeouts: return HangerTakeouts(db);
        case ReferenceTable::MechTHoles: return MechTHoles(db);
    }
    return ColorCodes();
}

}  // namespace korvel

namespace korvel {

std::unique_ptr<CodeTableEditor> MakeReferenceEditor(const TModDB& db, ReferenceTable table) {
    auto editor = std::make_unique<CodeTableEditor>(db, ReferenceTableOf(db, table));
    // The description is looked up from the family at each post, so it follows when another family
    // is chosen. `beforePost` is free for this; `afterPost` is taken by the editor, and replacing
    // it would cut the lookups' copies off from stored rows.
    if (table == ReferenceTable::Operations)
        editor->Rows().beforePost = [&db](Row& pending) {
            pending.Set("Desc", db.Abbrs().GetAbbrDescTrimmed(pending.Trimmed("Abbr")));
            return true;
        };
    // The reference stays valid after the return, since only the pointer moves and not the editor.
    if (table == ReferenceTable::MechTHoles)
        ResortOnChoice(*editor);
    return editor;
}

void ProvideReferenceTables(const TModDB& db) {
    struct Kept {
        std::map<ReferenceTable, std::unique_ptr<CodeTableEditor>> windows;
        std::unique_ptr<TakeoutWindows> takeouts;
    };
    // `Kept` holds unique pointers and cannot be copied. Through the shared pointer, copies of the
    // handler use the same windows, which live as long as the handler does.
    const auto kept = std::make_shared<Kept>();
    db.context.windows.Provide<EditReferenceTable>([&db, kept](const EditReferenceTable& request) {
        const WaitCursor wait;
        if (request.table == ReferenceTable::Synonyms) {
            // The editor is a temporary that lives until `ShowModal` returns, so each request
            // reads the synonyms afresh.
            MakeReferenceEditor(db, request.table)->ShowModal();
            return;
        }
        // Must be caught before the map below, whose plain editor would lack the two buttons and
        // the work done on leaving.
        if (request.table == ReferenceTable::Takeouts) {
            if (!kept->takeouts)
                kept->takeouts = std::make_unique<TakeoutWindows>(db);
            kept->takeouts->Main().Present();
            return;
        }
        // The first request for a table puts an empty pointer into the map; `window` refers to
        // that entry, so the editor made next is kept there and shown again later.
        std::unique_ptr<CodeTableEditor>& window = kept->windows[request.table];
        if (!window)
            window = MakeReferenceEditor(db, request.table);
        window->Present();
    });
}

}  // namespace korvel
