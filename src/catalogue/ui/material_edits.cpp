// The material window's follow-ups of an edit: what a typed cell carries on to the rows that copy it, the flags of
// a family stored, and the synchronising of sizes and inclusions.
#include <QTimer>
#include <optional>

#include "catalogue/material/assembly_templates.h"
#include "catalogue/material/catalogue_command.h"
#include "catalogue/material/code_changes.h"
#include "catalogue/material/item_scans.h"
#include "catalogue/material/list_no.h"
#include "catalogue/material/list_no_carry.h"
#include "catalogue/material/text_field.h"
#include "catalogue/ui/material_commands.h"
#include "catalogue/ui/material_tables.h"
#include "catalogue/ui/material_views.h"
#include "core/context.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/erp_spreadsheets.h"
#include "core/sort_order.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "platform/system/progress.h"
#include "platform/ui/application.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace Matl = cat::Matl;
namespace Abbr = cat::Abbr;
using material_tables::CatalogueTable;
using material_tables::CodeSpec;
using material_tables::EditSpec;
using material_tables::kCodes;
using material_tables::kEdits;

}  // namespace

// Decides what follows a changed cell. Marks for the window are set at once, while work that needs
// the stored row is queued through AfterEdit. An item edit ends early. A family edit may queue its
// own work first and then falls through to the code handling or the plain table reload at the end,
// so the reload runs after it.
void MaterialCommands::Edited(MatlGrid grid, const GridColumn& column) {
    // The exchange clears the flag as it reads it, so a refused name swallows one notification and
    // the next edit is handled as usual.
    if (std::exchange(refusedName_, false))
        return;
    const ColumnName field = column.field;
    if (grid == MatlGrid::Matl) {
        if (field == Matl::PartNo || field == Matl::BrennicPartName)
            marks_.matlChanged = marks_.reopenMatlDB = true;
        else
            marks_.itemValueChanged = true;
        return;
    }
    if (grid == MatlGrid::Abbr) {
        const AbbrMark mark = MarkOfAbbrColumn(field);
        // The marks are only ever raised here: a column that maps to None leaves a mark set by an
        // earlier edit standing.
        marks_.matlChanged = marks_.matlChanged || mark != AbbrMark::None;
        marks_.reopenMatlDB = marks_.reopenMatlDB || mark == AbbrMark::Versioned;
        if (field == Abbr::FtInchEqualSize1 || field == Abbr::FtInchEqualSize2 || field == Abbr::Sch80) {
            const int abbrId = CurrentId(grid);
            // The number tells AbbrFlagStored which box changed: 1 or 2 for the feet-inch box of
            // that size, 80 for schedule 80. Ticking FtInchEqualSize2 passes 2.
            const int flag = field == Abbr::FtInchEqualSize1 ? 1 : field == Abbr::FtInchEqualSize2 ? 2 : 80;
            AfterEdit([this, abbrId, flag] { AbbrFlagStored(abbrId, flag); });
        }
        if (field == Abbr::Desc && Current(grid)) {
            // A copy with the typed description, since the work runs later, when the grid may
            // stand on another row.
            const Row abbr = *Current(grid);
            // The family and its pipe take the description together; the user hears of it after.
            AfterEdit([this, abbr] {
                // Stays Same unless the carry sets it. A pipe that needed no change therefore ends
                // silently, and a failed store leaves before any message.
                DescSync sync = DescSync::Same;
                if (!StoreFamily([&] { sync = SynchPipeDescription(db_, abbr); }))
                    return;
                const QString text = abbr.Get(Abbr::Abbr).ToText();
                if (sync == DescSync::Missing)
                    ShowInfo(prompts_, "Pipe table does not have an entry of: " + text,
                             "CAN NOT SYNCHRONIZE PIPE TABLE");
                if (sync != DescSync::Updated)
                    return;
                ShowInfo(prompts_, "Pipe table description for " + text + " has been updated to match",
                         "SYNCH SUCCESSFUL");
                db_.context.mainWindow.Post(MainMessage::DescriptionChanged, {1});
            });
        }
        if (field == Abbr::Assembly) {
            // The family and its items take the flag together.
            const int abbrId = CurrentId(grid);
            // Id and text are read now and captured by value, because the current row may have
            // changed by the time the work runs.
            const QString abbr = Rows(grid).Current().Trimmed(Abbr::Abbr);
            AfterEdit([this, abbrId, abbr] {
                if (StoreFamily([&] { PropagateAssemblyFlag(db_, abbrId, marks_); }))
                    window_.RunAfterEdit(window_.GridOf(MatlGrid::Abbr),
                                         [&] { window_.RereadItems("Abbr = ?", {abbr}); });
            });
        }
        if (field == Abbr::Desc_Spanish) {
            // Longer than the printed forms hold: the row is marked for the translator.
            if (Rows(grid).Current().Trimmed(Abbr::Desc_Spanish).length() > 98)
                Rows(grid).Set(Abbr::Desc_Spanish50, true);
            window_.MarkMissingSpanish();
        }
    }
    const int id = CurrentId(grid);
    // Grid and field must both match, as the same grid also has columns that are not carried to
    // other rows.
    const auto code =
        std::ranges::find_if(kCodes, [&](const CodeSpec& spec) { return spec.grid == grid && field == spec.field; });
    const bool isCode = code != std::end(kCodes);
    if (isCode) {
        DataSet& rows = Rows(grid);
        // Typed or pasted into the cell, a name is held to what the Edit command allows.
        const auto edit = std::ranges::find_if(
            kEdits, [&](const EditSpec& spec) { return spec.grid == grid && ColumnName(spec.field) == field; });
        const QString what = edit != std::end(kEdits) ? QString(edit->prompt) : column.caption;
        // A refused text is replaced by the stored one, and the return keeps it from being carried
        // or followed by a reload.
        if (RefusedForControlCharacter(prompts_, what, rows.Current().Get(field).ToText())) {
            rows.Set(field, rows.Stored().Get(field));
            return;
        }
        const QString typed = rows.Current().Trimmed(field);
        // Codes are upper-cased and padded to their column's width; names are only trimmed.
        const QString value = code->code ? PadTypedCode(typed.toUpper(), code->width) : typed;
        // Surrounding spaces alone do not count as a change: with "Plate" stored, a typed " Plate
        // " gives "Plate", and no command is queued. A row without an id has nothing an UPDATE by
        // ID could find, so it goes on below too.
        if (id != 0 && value != rows.Stored().Trimmed(field)) {
            // Stored by the command that carries it into the rows that copy it, so that a failure halfway leaves
            // no name that its families and items do not have. The grid stores the rest of the row.
            rows.Set(field, rows.Stored().Get(field));
            AfterEdit([this, grid, id, carry = code->carry, name = field.Name(), value] {
                window_.RunAfterEdit(window_.GridOf(grid), [&] { StoreCode(grid, id, carry, name, value); });
            });
            return;
        }
        // For a new row or an unchanged value the tidied text goes back into the cell, and the
        // grid stores it with the rest of the row.
        rows.Set(field, value);
        if (grid == MatlGrid::Abbr)
            RecomposeAbbr(rows);
        if (grid == MatlGrid::Group)
            marks_.matlChanged = marks_.reopenMatlDB = true;
    }
    // The rest waits until the grid has stored the row.
    AfterEdit([this, grid, id, isCode] {
        // Only a row that has an id can be carried to others; for the rest, reloading the table is
        // enough.
        window_.RunAfterEdit(window_.GridOf(grid), [&] {
            if (isCode && id != 0)
                CodeStored(grid, id);
            else
                ReloadCatalogueTable(db_, CatalogueTable(grid));
        });
    });
}

void MaterialCommands::AfterEdit(std::function<void()> work) {
    followUps_.push_back(std::move(work));
    // Only the first entry starts a timer; later ones join the same run. The zero delay lets the
    // grid finish its edit before the event loop calls back, and naming the window as context
    // drops the call if the window is destroyed first.
    if (followUps_.size() == 1)
        QTimer::singleShot(0, &window_, [this] { RunEditFollowUps(); });
}

void MaterialCommands::RunEditFollowUps() {
    while (!followUps_.empty()) {
        // Taken off the queue before it runs, so work that queues more, or calls this method
        // again, does not meet itself. Work added meanwhile is picked up by the same loop, and a
        // timer that fires afterwards finds the queue empty.
        const std::function<void()> work = std::move(followUps_.front());
        followUps_.pop_front();
        RunGuarded(work);
    }
}

void MaterialCommands::AbbrFlagStored(int abbrId, int flag) {
    const WaitCursor wait;
    // Both are filled inside the carry and read after the command, when the items and the pipe
    // window are refreshed.
    Value code;
    bool pipesChanged = false;
    const bool stored = StoreFamily([&] {
        DataSet& abbrs = Rows(MatlGrid::Abbr);
        const Row* abbr = abbrs.RowById(abbrs.CurrentId());
        code = abbr ? abbr->Get(Abbr::Abbr) : Value();
        // The pipe is matched only if the grid still stands on the edited family. The feet-inch
        // flags go by the id they were given and do not need that.
        if (flag == 80)
            pipesChanged = abbr && abbr->Get(Abbr::ID).ToInt() == abbrId && SynchPipeSch80(db_, *abbr);
        else
            PropagateFtInchFlag(db_, abbrId, flag, marks_);
    });
    if (!stored)
        return;
    window_.RunAfterEdit(window_.GridOf(MatlGrid::Abbr), [&] {
        // The pipe selection window, when open, reads its pipes again.
        if (flag == 80 && pipesChanged && db_.context.windows.Offers<TellPipeSelection>())
            db_.context.windows.Open(TellPipeSelection{CatalogueNews::PipesChanged});
        // The code is null when no current row was found, and then there are no items to look up.
        if (flag != 80 && !code.IsNull())
            window_.RereadItems("Abbr = ?", {code});
    });
}

bool MaterialCommands::StoreFamily(const std::function<void()>& carry) {
    bool posted = false;
    const bool ran = RunGuarded([&] {
        RunCatalogueCommand(db_, marks_, [&] {
            // Posting inside the command puts the family's store and its carry in one unit. If
            // Post returns false the carry is skipped.
            posted = window_.GridOf(MatlGrid::Abbr).Post();
            if (posted)
                carry();
        });
    });
    // A row whose store failed goes back to what is stored, so that no later store takes it without its carry.
    if (!ran && Rows(MatlGrid::Abbr).IsEditing())
        Rows(MatlGrid::Abbr).Cancel();
    // Both are needed: the command can run without an error and still have posted nothing.
    return ran && posted;
}

void MaterialCommands::StoreCode(MatlGrid grid, int id, void (*carry)(const TModDB&, int, MaterialMarks&),
                                 const QString& field, const QString& value) {
    const ColumnName table = CatalogueTable(grid);
    Connection& file = *db_.Files().matl;
    RunCatalogueCommand(db_, marks_, [&] {
        // Table and column names cannot be bound as parameters, so they are quoted into the text;
        // the value and the id are bound.
        file.Execute(QString("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(QuoteName(table.Name()), QuoteName(field)),
                     {value, id});
        // The UPDATE bypasses the grid's rows, so the change is noted by hand, before the carry
        // starts.
        db_.Tables().NoteChanged(table);
        carry(db_, id, marks_);
    });
    if (grid == MatlGrid::Group)
        marks_.matlChanged = marks_.reopenMatlDB = true;
    // The cell went back to the stored name while the command stored the new one: the grid reads it again.
    Reload(grid);
    window_.AfterCarry(grid, id);
}

void MaterialCommands::CodeStored(MatlGrid grid, int id) {
    // Looked up by grid alone, unlike in Edited, so the first entry for the grid supplies the
    // carry. A grid without one is finished after the reload.
    const auto code = std::ranges::find(kCodes, grid, &CodeSpec::grid);
    ReloadCatalogueTable(db_, CatalogueTable(grid));
    if (code == std::end(kCodes))
        return;
    code->carry(db_, id, marks_);
    window_.AfterCarry(grid, id);
}

void MaterialCommands::Synch(MatlGrid source) {
    static const std::map<MatlGrid, std::pair<SynchLevel, const char*>> kLevels = {
        {MatlGrid::Cat, {SynchLevel::Category, "IDCatNo"}},
        {MatlGrid::Group, {SynchLevel::Group, "IDGroupName"}},
        {MatlGrid::Kind, {SynchLevel::Kind, "IDKind"}},
        {MatlGrid::Type, {SynchLevel::Type, "IDType"}},
        {MatlGrid::Finish, {SynchLevel::Finish, "IDFinish"}}};
    const int id = CurrentId(source);
    if (id == 0)
        return;
    const WaitCursor wait;
    // The source must be one of the five grids in the map, as at() throws for any other.
    const auto& [level, link] = kLevels.at(source);
    SynchFromTable(db_, level, id, marks_);
    // The rows it rewrote or linked are now all linked to the source row.
    if (source == MatlGrid::Cat || source == MatlGrid::Finish) {
        // Categories and finishes are linked from items, so those are reread by the link: category
        // 7 rereads the items with IDCatNo = 7. The other three levels refresh the families
        // instead.
        window_.RereadItems(QString(link) + " = ?", {id});
    } else {
        window_.Requery(MatlGrid::Abbr);
        ReloadCatalogueTable(db_, cat::Abbr::kTable);
    }
}

void MaterialCommands::SetRangeSizesOfName() {
    const Row* item = Current(MatlGrid::Matl);
    if (!item)
        return;
    // Copied before the dialog opens, so nothing after it depends on the grid's current row
    // staying in place.
    const Row current = *item;
    const QString answer = prompts_
                               .Input({"Change for Brennic=" + current.Trimmed(Matl::BrennicPartName),
                                       "Enter RangeSizes value", current.Trimmed(Matl::RangeSizes)})
                               .value_or("")
                               .trimmed();
    // A cancelled prompt and a blank answer look the same here, so this command cannot clear the
    // text.
    if (answer.isEmpty())
        return;
    SetRangeSizes(db_, current, answer, marks_);
    window_.ApplyItemQuery();
}

void MaterialCommands::CheckInclusion() {
    const WaitCursor wait;
    SideRowsAdded added;
    {
        // The inner block ends the progress notice before the items are queried again and the
        // message appears.
        const ProgressScope notice(db_.context.progress, "Checking tables");
        added = CheckInclusionInTables(db_, marks_);
    }
    window_.ApplyItemQuery();
    ShowInfo(prompts_,
             QString("BinLoc table: %1\r\nOperPerHour table: %2\r\nLabor Costs table: %3")
                 .arg(added.binLoc)
                 .arg(added.operPerHour)
                 .arg(added.laborCosts),
             "Additions to tables");
    // One added row in any of the three tables is enough: counts of 0, 3 and 0 raise the marks,
    // while three zeros leave them as they were.
    if (added.binLoc + added.operPerHour + added.laborCosts > 0)
        marks_.matlChanged = marks_.reopenMatlDB = true;
}

}  // namespace korvel
