/*
 * Registers four modal pick windows with the window directory, so that code elsewhere asks for one
 * by its request type. Each function builds its controls, runs the dialog and turns the answer
 * into a value, with an empty result when the user backs out. The quantity and location picks only
 * return what was chosen. The pipe and abbreviation picks also write to database tables: the pipe
 * pick brings its table up to date before querying it, and the abbreviation pick stores its ticks
 * in the catalogue and reloads that table afterwards.
 */
#include "listing/ui/aids/small_picks.h"

#include <QListWidget>
#include <QSpinBox>
#include <memory>

#include "core/context.h"
#include "core/current_job.h"
#include "core/requests/entry_aids.h"
#include "core/requests/small_picks.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/databases.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/small_dialog.h"

namespace korvel {

namespace {

// Limits both the spin box and the key pad, which has to check it before setting a value.
constexpr int kLargestQty = 99999;

// Works on the number rather than the text: on 123, B gives 12, C gives 0 and 4 gives 1234. A
// digit that would pass the limit is ignored, so 12345 followed by 6 stays 12345 instead of being
// clamped to 99999.
void PressPadKey(QSpinBox& edtQty, QChar key) {
    const int value = key == u'C' ? 0 : key == u'B' ? edtQty.value() / 10 : edtQty.value() * 10 + key.digitValue();
    if (value <= kLargestQty)
        edtQty.setValue(value);
}

std::optional<int> ShowQtyPick(const PickQuantity&) {
    SmallDialog dialog("frmQtyPick", "Qty selection");
    QSpinBox* edtQty = NewSpin("edtQty", 0, kLargestQty);
    std::vector<LayoutItems> pad;
    for (const QString row : {"789", "456", "123", "B0C"}) {
        pad.emplace_back();
        for (const QChar key : row) {
            QPushButton* button = NewButton("", key, [=] { PressPadKey(*edtQty, key); });
            button->setObjectName(QString("lbl") + key);
            button->setToolTip(key == u'B' ? "Back" : key == u'C' ? "Clear" : "");
            // Without this a click on the pad would take the keyboard focus away from the spin
            // box.
            button->setFocusPolicy(Qt::NoFocus);
            button->setMinimumHeight(40);
            pad.back().emplace_back(button);
        }
    }
    dialog.SetContent(Stack({edtQty, Tabular(pad)}), {"Proceed", "Abort"});
    edtQty->selectAll();
    return dialog.ShowModal() == Answer::Ok ? std::optional(edtQty->value()) : std::nullopt;
}

// Gives back the first four characters of the chosen entry, so a shorter warehouse code keeps its
// padding: "12" is returned as "12" and two spaces. An abort and an empty list both give an empty
// string.
QString ShowLocationSelect(const TModDB& db, const ChooseLocation& request) {
    constexpr int kCodeLength = 4;
    QStringList entries;
    for (const Row& branch : db.Branches().All()) {
        const QString warehouse = branch.Trimmed("Warehouse");
        // Satellites are listed only on request, and the excluded warehouse is left out in either
        // case.
        if ((request.satellites || !branch.Get("Satellite").ToBool()) && warehouse != request.excludeWarehouse)
            entries << warehouse.leftJustified(kCodeLength, u' ', true) + " : " + branch.Trimmed("Name");
    }
    SmallDialog dialog("frmLocationSelect", "Locations");
    QListWidget* list = NewList("lstLocations", entries);
    list->setCurrentRow(0);
    dialog.SetContent(
        Stack({NewHeading("lblTitle", request.title), NewHint("lblDescription", request.description), list}),
        {"Select", "Abort"});
    // The row number is used as an index into entries, so the list has to stay in the order it was
    // filled. With no current row it is -1, for which value() gives an empty string.
    return dialog.ShowModal() == Answer::Ok ? entries.value(list->currentRow()).left(kCodeLength) : QString();
}

// Copies description, finishes, end operations and stock at the current branch from the catalogue
// into PipeAbbr. An abbreviation the catalogue doesn't know gets empty values and Avail false,
// which keeps it out of the pick.
void RefreshPipeAbbrs(const TModDB& db, Connection& translation) {
    const Column<bool> stocked = db.Available().StockColumn(db.context.job.currentBranchIndex);
    Transaction transaction(translation);
    for (Row& row : translation.ReadTable("PipeAbbr")) {
        const Row* pipe = db.Pipes().PipeRow(row.Trimmed("Abbr"));
        row.Set("Desc", db.Pipes().GetPipeDesc(row.Trimmed("Abbr")));
        for (const char* column : {"Blk", "Glv", "SS", "Endops"})
            row.Set(QString(column), pipe ? pipe->Get(QString(column)) : Value());
        row.Set("Avail", pipe && (*pipe)[stocked]);
        translation.Update("PipeAbbr", row);
    }
    transaction.Commit();
}

/// A conversion holds the translation database open for reading, so the picker then works on a copy of the pipes.
std::unique_ptr<Connection> PipesInMemory(Connection& translation) {
    auto copy = std::make_unique<Connection>(kInMemory);
    copy->CreateTable("PipeAbbr", translation.TableLayout("PipeAbbr")->Columns());
    Rows rows = translation.ReadTable("PipeAbbr");
    copy->InsertAll("PipeAbbr", rows);
    return copy;
}

// Returns the PCPabbr of the chosen pipe, or nothing on an abort or when no pipe fits the finish
// and end operation.
std::optional<QString> ShowPipePick(const TModDB& db, const ChooseDatPipe& request) {
    // The refresh below writes to PipeAbbr, which a read-only connection can't take. The copy is
    // declared ahead of the data set and the dialog, so it outlives both.
    const std::unique_ptr<Connection> copy =
        request.translation.IsReadOnly() ? PipesInMemory(request.translation) : nullptr;
    Connection& translation = copy ? *copy : request.translation;
    // Has to come before the query, which filters on the columns written here.
    RefreshPipeAbbrs(db, translation);
    // G selects Glv, S selects SS, and every other letter, or none, falls back to Blk. The name
    // goes into the SQL as a column, so it must be one of these three fixed words; the end
    // operation is bound as a parameter.
    const QString finish = request.finishLetter == "G" ? "Glv" : request.finishLetter == "S" ? "SS" : "Blk";
    DataSet pipes(translation,
                  "SELECT * FROM PipeAbbr WHERE Avail AND " + finish + " AND INSTR(Endops, ?) > 0 ORDER BY SortOrder",
                  {request.endOp});
    SmallDialog dialog("frmPipePick", "Pipe code");
    auto* grid = new Grid("grdPipes");
    GridView& view = grid->AddLevel({.name = "tvPipes",
                                     .columns = {{.field = "PCPabbr", .caption = "DAT abbr"},
                                                 {.field = "Abbr", .caption = "Pipe Abbr"},
                                                 {.field = "Desc", .caption = "Description", .width = 260}},
                                     .options = kPickList});
    view.Bind(&pipes);
    // A double click accepts only when it lands on a row, not on a header or empty space.
    view.events.doubleClick = [&](const GridClick& click) {
        if (click.hit.row)
            dialog.Finish(Answer::Ok);
    };
    dialog.SetContent(
        Stack({NewHeading("lblProblem", "An invalid DAT pipe code of " + request.invalidPipeCode + " was discovered."),
               "Select the pipe code you would like to use instead", Grow(grid)}),
        {.cancel = ""});
    dialog.OkButton()->setFocus();
    if (dialog.ShowModal() != Answer::Ok || pipes.IsEmpty())
        return {};
    return pipes.Current().Trimmed("PCPabbr");
}

// The grid and its key handler keep a reference to abbrs, so the data set must outlive the grid.
// Only the Selected column can be edited.
Grid* NewAbbrGrid(DataSet& abbrs) {
    auto* grid = new Grid("grdAbbrs");
    GridView& view =
        grid->AddLevel({.name = "tvAbbrs",
                        .columns = {{.field = "Selected"},
                                    {.field = "Abbr", .width = 85, .readOnly = true},
                                    {.field = "Desc", .caption = "Description", .width = 260, .readOnly = true},
                                    {.field = "PN", .width = 50, .readOnly = true},
                                    {.field = "GroupName", .caption = "Group", .width = 90, .readOnly = true},
                                    {.field = "Kind", .width = 115, .readOnly = true},
                                    {.field = "Type", .width = 90, .readOnly = true},
                                    {.field = "ID", .width = 50, .readOnly = true}},
                        .options = {.fitWidth = true, .incrementalSearch = true}});
    view.Bind(&abbrs);
    // Return flips the tick of the current row and posts it at once, so the keyboard alone is
    // enough for ticking.
    view.events.keyDown = [&abbrs](const GridKey& key) {
        if (key.key != Qt::Key_Return || abbrs.IsEmpty())
            return false;
        abbrs.Set("Selected", !abbrs.Get("Selected").ToBool());
        abbrs.Post();
        return true;
    };
    grid->setMinimumSize(820, 400);
    return grid;
}

/// The finishes stay as the user left them for the rest of the run, whoever asks next.
SelectAbbrs::Result ShowMultAbbrSelect(const TModDB& db, SelectAbbrs::Finishes& kept, const SelectAbbrs& request) {
    Connection& catalogue = *db.Files().matl;
    // The first parameter is true when no group is given, which lets every row through; otherwise
    // only rows of that group match.
    DataSet abbrs(catalogue, "SELECT * FROM Abbr WHERE ? OR PNGroupName = ? ORDER BY Abbr",
                  {request.pnGroupName.isEmpty(), request.pnGroupName});
    SmallDialog dialog("frmMultAbbrSelect", "Selection of Abbrs", WindowKind::Resizable);
    // A pending edit is posted before the update, so that it can't be written over the new ticks
    // later. The requery then brings those ticks into the grid.
    const auto tickAll = [&](bool ticked) {
        abbrs.Post();
        catalogue.Execute("UPDATE Abbr SET Selected = ?", {ticked});
        abbrs.Requery();
    };
    QCheckBox* black = NewCheckBox("chkBlack", "Black");
    QCheckBox* galvanized = NewCheckBox("chkGalvanized", "Galvanized");
    QCheckBox* stainless = NewCheckBox("chkStainless", "Stainless");
    black->setChecked(kept.black);
    galvanized->setChecked(kept.galvanized);
    stainless->setChecked(kept.stainless);
    QWidget* finishes = Panel("pnlFinishes", Across({black, galvanized, stainless}));
    dialog.SetContent(Grow(NewAbbrGrid(abbrs)), {request.exitCaption, ""},
                      {NewButton("btnSelectAll", "Select All", [&] { tickAll(true); }),
                       NewButton("btnClearSelected", "Clear Selected", [&] { tickAll(false); }), finishes});
    // Done after SetContent, because a widget without a parent would open as a window of its own
    // when made visible. Hidden boxes still hold the kept finishes, so these pass through
    // unchanged.
    finishes->setVisible(request.withFinishes);
    const Answer answer = dialog.ShowModal();
    // Runs whatever the answer was: the last tick may still be unposted, and the reload must see
    // it. Ticks and finishes therefore outlast an abort, which only withholds the result.
    abbrs.Post();
    db.Tables().Reload(catalogue, "Abbr");
    kept = {black->isChecked(), galvanized->isChecked(), stainless->isChecked()};
    if (answer != Answer::Ok)
        return {};
    return kept;
}

}  // namespace

// The handlers hold db by reference, so it must live as long as the windows can be asked for.
void ProvideSmallPicks(const TModDB& db) {
    WindowDirectory& windows = db.context.windows;
    windows.Provide<PickQuantity>(ShowQtyPick);
    windows.Provide<ChooseLocation>(std::bind_front(ShowLocationSelect, std::cref(db)));
    windows.Provide<ChooseDatPipe>(std::bind_front(ShowPipePick, std::cref(db)));
    // The finishes sit behind a shared pointer, so copies of this handler still share one set.
    windows.Provide<SelectAbbrs>([&db, kept = std::make_shared<SelectAbbrs::Finishes>()](const SelectAbbrs& request) {
        return ShowMultAbbrSelect(db, *kept, request);
    });
}

}  // namespace korvel
