/*
 * Builds the pipe table's editor: a column list handed to the shared code-table window, plus the
 * rules that keep a pipe in step with its family in `Abbr`. Edits of `Desc` and `Sch80` are
 * deferred to the event loop and then go through `StorePipe`, which posts the row and updates the
 * family in one catalogue command. Customer descriptions take a slower path: typing only raises
 * `custDescChanged_`, and the carry to other pipes waits until the window is left or closed. Work
 * that writes past the grid ends in `ReopenOn` with the row's ID, so that the user stays on the
 * same pipe. Two request handlers at the end open the window and pass it news from elsewhere.
 */
#include "catalogue/ui/pipe_window.h"

#include <QTimer>

#include "catalogue/material/catalogue_command.h"
#include "catalogue/material/pipe_rules.h"
#include "catalogue/material/text_field.h"
#include "core/context.h"
#include "core/messages.h"
#include "core/requests/catalogue_windows.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/classification.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "platform/system/prompts.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace korvel {
namespace {

/// The columns that "Show Spanish" hides, to make room for the Spanish description.
const QStringList kHiddenForSpanish = {"Endops",        "MaxLen",    "LabelDesc",    "GlvNipOption", "Special",
                                       "DropDown",      "NoScrap",   "PreGrooved",   "Main",         "Sch80",
                                       "PipeCode_Cust", "Desc_Cust", "MinSize_Cust", "MaxSize_Cust"};

QString Trimmed(const Row&, const QString& text) {
    return text.trimmed();
}

// The two flags are positional, upper case first and visibility second, so `Text(f, c, true,
// false)` is an upper-case column that starts hidden.
GridColumn Text(ColumnName field, const QString& caption, bool upper = false, bool visible = true) {
    return {.field = field, .caption = caption, .visible = visible, .rules = {.upperCase = upper}};
}

GridColumn Check(ColumnName field, const QString& caption, bool visible = true) {
    return {.field = field, .caption = caption, .visible = visible};
}

/// Red where the family that a pipe names is missing, unless the pipe is a special one.
StyleRule FamilyWarning(const TModDB& db) {
    // The rule keeps a reference to `db` and looks the family up whenever a cell is styled, so
    // `db` must outlive the grid.
    return [&db](const GridCell& cell) -> std::optional<CellStyle> {
        if (cell.row.Get("Special").ToBool())
            return std::nullopt;
        const QString key = PipeFamilyKey(cell.row.Trimmed("Abbr"));
        // An empty key, or one that starts with '?', counts as missing without a lookup: "?4"
        // turns red whatever the table holds.
        const bool exists = !key.isEmpty() && !key.startsWith('?') && db.Tables().Find("Abbr", "Abbr", key);
        if (exists)
            return std::nullopt;
        return CellStyle{QColor(255, 0, 0), QColor(0, 0, 0)};
    };
}

// Runs while the base class of `self` is still being constructed, so `self` may only be captured
// here for the menu command, never used.
CodeTable PipeTable(const TModDB& db, TfrmPipe* self) {
    const bool developer = db.context.flags.developerShowMode;
    GridColumn abbr = Text("Abbr", "Abbr", true);
    abbr.style = FamilyWarning(db);
    GridColumn desc = Text("Desc", "Description");
    desc.displayText = Trimmed;
    GridColumn code = Text("PipeCode", "Code", true, false);
    code.displayText = Trimmed;
    GridColumn maxLen = Text("MaxLen", "Max Len");
    maxLen.align = Qt::AlignLeft;
    return {.name = "frmPipe",
            .caption = "Pipe Selection",
            .title = "Pipe Selections",
            .table = "Pipe",
            .key = "Abbr",
            .keyWord = "Abbr",
            .columns = {{abbr, true, true},
                        {desc, true, true},
                        {code},
                        {Text("Endops", "EndOps", true), true, true},
                        {Text("MaxSize", "Max Size", false, false), true},
                        {maxLen, true, true},
                        {Text("LabelDesc", "Label Description"), true},
                        {Check("Blk", "Blk", false), true},
                        {Check("Glv", "Glv", false), true},
                        {Check("SS", "SS", false), true},
                        {Check("GlvNipOption", "Galv Nip Option"), true},
                        {Check("Special", "Special"), true},
                        {Check("DropDown", "Drop Down"), true},
                        {Check("NoScrap", "No Scrap"), true},
                        {Text("TW", "TW")},
                        {Check("PreGrooved", "Pre Grooved"), true},
                        {Check("Main", "Main"), true},
                        {Check("MainCoverSheet", "Covr Sht Main"), true},
                        {Check("Sch80", "Sch 80")},
                        {Text("PipeCode_Cust", "Cust Abbr", true, false), true, true},
                        {Text("Desc_Cust", "Customer Description", false, false), true, true},
                        {Text("MinSize_Cust", "Cust Min Size", false, false), true},
                        {Text("MaxSize_Cust", "Cust Max Size", false, false), true},
                        {{.field = "SortOrder", .caption = "Sort Order", .visible = developer}},
                        {{.field = "ID", .caption = "ID", .visible = developer, .readOnly = true}},
                        {Text("Desc_Spanish", "Spanish Description", false, false), true, true}},
            .fill =
                [&db](DataSet& rows, const Row*) {
                    // An added row starts with the next free code from the classification and with
                    // "Drop Down" ticked; the row passed in is ignored.
                    rows.Set("PipeCode", db.Classes().NextPipeCode());
                    rows.Set("DropDown", true);
                },
            .size = {.section = "PipeSettings", .design = {1200, 560}},
            .moreCommands = {{"mnuPopUpPipeSetMaxSize", "Set Max Sizes on all entries",
                              [self] { self->Run([self] { self->SetMaxSizes(); }); }}}};
}

// Does nothing when no handler for the request has been provided, so a caller need not check
// first.
void TellMaterialWindowOfFamilies(const Context& context) {
    if (context.windows.Offers<TellMaterialWindow>())
        context.windows.Open(TellMaterialWindow{CatalogueNews::FamiliesChanged});
}

}  // namespace

TfrmPipe::TfrmPipe(const TModDB& db)
    : CodeTableEditor(db, PipeTable(db, this)),
      chkShowSpanish_(
          NewCheckBox("chkShowSpanish", "Show Spanish", [this] { ShowSpanish(chkShowSpanish_->isChecked()); })) {
    SetTopBar(Across({Spring(), chkShowSpanish_}));
    TableGrid().setToolTip("Double click to set in Material, Right click for menu");
    afterAdding = [this] { TableGrid().Focus().MoveToColumn("Desc"); };
    // Never refuses a text; it only strips the outer blanks, before `DescriptionEdited` compares
    // the description with the family's.
    View().Column("Desc").validate = [](QString& text) {
        text = text.trimmed();
        return true;
    };
    View().Column("Desc").edited = [this] { DescriptionEdited(); };
    View().Column("Desc_Cust").changed = [this] { custDescChanged_ = true; };
    View().Column("Sch80").edited = [this] { Sch80Edited(); };
}

// The base class adds the row first, because the family prompt edits a stored pipe by its ID. With
// no row to work on, it stops there.
void TfrmPipe::InsertAfter() {
    CodeTableEditor::InsertAfter();
    if (Rows().IsEmpty())
        return;
    const int id = Rows().Get("ID").ToInt();
    MaterialMarks marks;
    // A new pipe without a description takes its family's, in the same command as its code.
    EditTextField(db_, context_.prompts, {"Pipe", id, "Abbr", "Abbr"}, marks, [&](const AbbrEditOutcome& stored) {
        // The family's text is copied only when the family exists and the pipe's stored
        // description is blank, so a description already there is kept.
        const Row* family = db_.Tables().Find("Abbr", "Abbr", PipeFamilyKey(stored.newValue));
        if (family &&
            Rows().Database().Scalar("SELECT [Desc] FROM Pipe WHERE ID = ?", {id}).ToText().trimmed().isEmpty())
            Rows().Database().Execute("UPDATE Pipe SET [Desc] = ? WHERE ID = ?", {family->Trimmed("Desc"), id});
    });
    // The code and description were written by statement, not through the grid, so the rows are
    // read again before the cursor moves to the description.
    ReopenOn(Rows(), id);
    TableGrid().Focus().MoveToColumn("Desc");
}

void TfrmPipe::DescriptionEdited() {
    // Key and text are taken now and captured by value: when the timer fires, the current row may
    // be another one.
    const QString key = PipeFamilyKey(Rows().Current().Trimmed("Abbr"));
    const QString desc = Rows().Current().Trimmed("Desc");
    // The grid finishes with the edit first; then the pipe and its family take the description together.
    QTimer::singleShot(0, this, [this, key, desc] {
        DescSync sync = DescSync::Same;
        if (!StorePipe([&] { sync = SyncAbbrDesc(db_, key, desc); }))
            return;
        switch (sync) {
            case DescSync::Updated:
                context_.mainWindow.Post(MainMessage::DescriptionChanged, {2});
                context_.prompts.Tell("Abbr table description for " + key + " has been updated to match",
                                      "SYNCH SUCCESSFUL");
                break;
            // The pipe keeps its new description in this case too; only the family's side had
            // nothing to update.
            case DescSync::Missing:
                context_.prompts.Tell("Abbr table does not have an entry of: " + key, "CAN NOT SYNCHRONIZE ABBR TABLE");
                break;
            case DescSync::Same: break;
        }
    });
}

void TfrmPipe::Sch80Edited() {
    MarkEdited(false);
    const bool sch80 = Rows().Current().Get("Sch80").ToBool();
    const QString abbr = Rows().Current().Trimmed("Abbr");
    QTimer::singleShot(0, this, [this, sch80, abbr] {
        bool synched = false;
        // `StorePipe` has to stand first, since it runs the callback that sets `synched`. The
        // material window hears of it only when the pipe was stored and the family was
        // synchronised.
        if (StorePipe([&] { synched = SyncAbbrSch80(db_, abbr, sch80); }) && synched)
            TellMaterialWindowOfFamilies(context_);
    });
}

// There are three outcomes. When the post succeeds and `carry` returns, the result is true. When
// the grid declines to post, `carry` is skipped and the result is false although nothing failed.
// When something fails inside the command, `ran` is false, and an edit still open is cancelled.
bool TfrmPipe::StorePipe(const std::function<void()>& carry) {
    MaterialMarks marks;
    bool posted = false;
    const bool ran = RunGuarded([&] {
        RunCatalogueCommand(db_, marks, [&] {
            posted = TableGrid().Post();
            if (posted)
                carry();
        });
    });
    if (!ran && Rows().IsEditing())
        Rows().Cancel();
    return ran && posted;
}

void TfrmPipe::SetMaxSizes() {
    const WaitCursor wait;
    const int id = Rows().IsEmpty() ? 0 : Rows().Get("ID").ToInt();
    // The qualifier is needed: inside the class the plain name finds this method, which takes no
    // arguments, and hides the free function.
    korvel::SetMaxSizes(db_);
    ReopenOn(Rows(), id);
}

void TfrmPipe::ShowSpanish(bool shown) {
    GridView& view = View();
    for (const QString& column : kHiddenForSpanish)
        view.Column(column).visible = !shown;
    view.Column("Desc_Spanish").visible = shown;
    TableGrid().Refresh();
}

// Posting comes before the re-read, which would otherwise meet a half-typed row; the ID is then
// taken from the row that is current after the post.
void TfrmPipe::Hear(CatalogueNews news) {
    if (news != CatalogueNews::PipesChanged)
        return;
    const WaitCursor wait;
    TableGrid().Post();
    ReopenOn(Rows(), Rows().IsEmpty() ? 0 : Rows().Get("ID").ToInt());
}

/// Customer descriptions reach every pipe of their code before the listings are told.
void TfrmPipe::FormDeactivate() {
    CarryTypedCustomerDescriptions();
    CodeTableEditor::FormDeactivate();
}

// A window closed while it is the active one is not left first, so its close carries them too.
void TfrmPipe::FormClose() {
    CarryTypedCustomerDescriptions();
    CodeTableEditor::FormClose();
}

// Pending edits are posted first, so that a description still being typed is among those carried.
// The flag is cleared at the end, so leaving the window and then closing it without new typing
// carries nothing a second time.
void TfrmPipe::CarryTypedCustomerDescriptions() {
    PostPendingEdits();
    if (!DataChanged() || !custDescChanged_)
        return;
    const int id = Rows().IsEmpty() ? 0 : Rows().Get("ID").ToInt();
    RunGuarded([this] { CarryCustomerDescriptions(db_); });
    ReopenOn(Rows(), id);
    custDescChanged_ = false;
}

void ProvidePipeSelection(const TModDB& db) {
    // Both handlers share this one holder, so the window that the first request makes is the one
    // that later news reaches. It is built once and presented again after that.
    const auto window = std::make_shared<std::unique_ptr<TfrmPipe>>();
    db.context.windows.Provide<EditPipeSelection>([&db, window](const EditPipeSelection&) {
        const WaitCursor wait;
        if (!*window)
            *window = std::make_unique<TfrmPipe>(db);
        (*window)->Present();
    });
    // News never creates the window: it is dropped while none has been made, or while `matl` is
    // not set.
    db.context.windows.Provide<TellPipeSelection>([&db, window](const TellPipeSelection& tell) {
        if (*window && db.Files().matl)
            RunGuarded([&] { (*window)->Hear(tell.news); });
    });
}

}  // namespace korvel
