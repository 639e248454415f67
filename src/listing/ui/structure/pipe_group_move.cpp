// Choosing the pipe group, or describing the new one, that the selected lines go to.
#include "core/context.h"
#include "core/run_flags.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "listing/job/job_marks.h"
#include "listing/job/pick_lists.h"
#include "listing/structure/bulk_frame.h"
#include "listing/structure/move_copy.h"
#include "listing/ui/structure/structure_commands.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/lookup_edit.h"
#include "platform/ui/tool_window.h"
#include "schema/catalogue.h"
#include "schema/job.h"

namespace korvel {
namespace {

// Describes the columns of the group list. `metric` decides which of the paired size fields is
// shown, under the same caption either way. The sort order, child count and ID are columns in both
// cases, but visible only with `withKeys`.
std::vector<GridColumn> GroupColumns(bool metric, bool withKeys) {
    using namespace PipeGroup;
    // The finish, the pipe and the colour tell the groups apart: on a narrow screen the description gives way to them.
    return {
        {.field = Finish, .width = 85, .minWidth = 85},
        {.field = PipeCode, .caption = "Pipe", .width = 100, .minWidth = 70},
        {.field = EndOp, .width = 55},
        {.field = Color, .width = 70, .minWidth = 70},
        {.field = PipeDesc, .caption = "Pipe Description", .width = 230},
        {.field = OutletType, .caption = "Outlet", .width = 55},
        {.field = metric ? MetOutletSize : OutletSize, .caption = "Outlet Size", .width = 80},
        {.field = TKtype, .caption = "TK Kind", .width = 90},
        {.field = metric ? MetTKoutlet : TKoutlet, .caption = "TK Outlet", .width = 75},
        {.field = LabelFirst, .caption = "1st Lbl", .width = 70},
        {.field = LabelLast, .caption = "Last Lbl", .width = 70},
        {.field = SortOrder, .visible = withKeys},
        {.field = ChildCount, .visible = withKeys},
        {.field = ID, .visible = withKeys},
    };
}

// Asks where the selected lines go: to a group from the list, or to a new one described by finish,
// pipe and colour. The answer tells a move from a copy, and Choice gives the destination.
class TfrmPGmove : public ToolWindow {
public:
    TfrmPGmove(Listing& listing, std::size_t lineCount)
        : ToolWindow("frmPGmove", "Pipe Group Move", WindowKind::Resizable, &listing.window),
          job_(listing.job),
          currentPipeId_(job_.lines[Line::PipeID]),
          groups_(job_.file, "SELECT * FROM PipeGroup ORDER BY SortOrder, ID") {
        // Starts on a group that the lines can move to. With groups 5 and 8 and the lines in 5,
        // the list opens on 8. If there is only one group it stays there, and Move is disabled
        // until a new group is asked for.
        if (groups_[PipeGroup::ID] == currentPipeId_ && groups_.RecordCount() > 1)
            groups_.Next();
        ShowGroups();
        FillNewGroupLists();
        SetBody(Stack({Across({NewHeading("lblHeader", "Move or Copy to different Pipe Group"), Spring(),
                               NewLabel("lblRecords", QString::number(lineCount) + " Material Lines to process")}),
                       Across({"Pick the Pipe Group to go to, or check \"New Pipe Group\".", Spring(),
                               "Red line indicates current location of selection"}),
                       Grow(grdPG_),
                       ButtonRow({Panel("pnlNewPG", Across({chkNewPG_, cboFinish_, Narrow(16, cboCode_), cboColor_}))},
                                 {btnMove_, NewAnswerButton("btnCopy", "Copy", kCopy),
                                  NewAnswerButton("btnAbort", "Exit", Answer::Cancel)})}));
        resize(1020, 460);
        // Sets the first state of the controls: with the box clear, the three lists for a new
        // group are disabled.
        EnableChoices();
    }
    // The grid is a child widget, deleted by the base class after groups_ and the other members
    // are gone. With its events cleared, a late change of row cannot call EnableChoices on a
    // dialog that is half destroyed.
    ~TfrmPGmove() override { grdPG_->Level().events = {}; }

    static constexpr Answer kMove = Answer::Yes;
    static constexpr Answer kCopy = Answer::No;

    // Gives the ID of the focused group, or the description of a new one with no ID set. It reads
    // the controls and the open data set, so it must be called before the dialog goes.
    Destination Choice() const {
        if (!chkNewPG_->isChecked())
            return {groups_[PipeGroup::ID]};
        return {.newGroup =
                    NewPipeGroup{cboFinish_->currentText(), cboCode_->GetValue().ToText(), cboColor_->currentText()}};
    }

private:
    void FormShow() override { grdPG_->setFocus(); }

    // The order of the tests sets the precedence. While a new group is being described each row is
    // greyed, as the list then has no say. Otherwise the group that holds the lines is red even
    // when it has the focus, and any other focused row gets the selection colours. No value leaves
    // the cell without a style from here.
    std::optional<CellStyle> StyleOf(const GridCell& cell) const {
        if (chkNewPG_->isChecked())
            return CellStyle{QColor(232, 234, 238), QColor(130, 136, 146)};
        if (cell.row[PipeGroup::ID] == currentPipeId_)
            return CellStyle{QColor(190, 40, 40), Qt::white};
        return cell.focusedRow ? std::optional(grdPG_->colors.selected) : std::nullopt;
    }

    void ShowGroups() {
        std::vector<GridColumn> columns = GroupColumns(job_.Marks().metric, job_.context.flags.developerShowMode);
        for (GridColumn& column : columns)
            column.style = [this](const GridCell& cell) { return StyleOf(cell); };
        GridView& view = grdPG_->AddLevel({.name = "tvPG", .columns = std::move(columns), .options = kPickList});
        view.options.rowSelect = false;  // It would paint over the red line.
        view.events.focusedRowChanged = [this] { EnableChoices(); };
        view.Bind(&groups_);
    }

    void FillNewGroupLists() {
        for (const Row* finish : PipeFinishChoices(job_.db))
            cboFinish_->addItem(finish->Trimmed(cat::Finishes::Finish));
        cboColor_->addItems(ColorChoices(job_.db));
        // Comes after the finishes are filled in, because the pipe codes are loaded for the finish
        // now chosen.
        OfferPipeCodes();
    }

    // Reloads the pipe codes for the chosen finish and sets a starting value, which replaces any
    // code the user had picked under another finish.
    void OfferPipeCodes() {
        LookupList& pipes = cboCode_->List();
        pipes.SetRows(LoadPipeCodes(job_, cboFinish_->currentText()));
        // A default code that is not in the list gives a negative index, which becomes 0, so the
        // first pipe is proposed. With an empty list the value is cleared instead.
        const int usual = std::max(0, pipes.IndexOfKey(job_.db.Defaults().listDefPipeCode));
        cboCode_->SetValue(pipes.Count() > 0 ? pipes.KeyAt(usual) : Value());
    }

    void EnableChoices() {
        const bool newGroup = chkNewPG_->isChecked();
        for (QWidget* choice : std::initializer_list<QWidget*>{cboFinish_, cboCode_, cboColor_})
            choice->setEnabled(newGroup);
        // Moving lines to the group they are already in is ruled out, but Copy stays available for
        // it.
        btnMove_->setEnabled(newGroup || groups_[PipeGroup::ID] != currentPipeId_);
    }

    // The row colours depend on the tick box, so the grid has to be redrawn as well. On clearing
    // the box the focus returns to the list, where the choice is now made.
    void NewGroupToggled() {
        EnableChoices();
        grdPG_->Refresh();
        if (!chkNewPG_->isChecked())
            grdPG_->setFocus();
    }

    JobSession& job_;
    // The group of the current line when the dialog opens. If the selection spans several groups,
    // only this one is shown in red and barred as a target.
    const int currentPipeId_;
    // Must follow job_, whose file it is opened from. The grid is bound to its address, so it has
    // to stay in place while the grid is in use.
    DataSet groups_;
    Grid* grdPG_ = new Grid("grdPG", this);
    QCheckBox* chkNewPG_ = NewCheckBox("chkNewPG", "New Pipe Group", [this] { NewGroupToggled(); });
    // Each new finish brings its own pipe codes, so the code list is offered again.
    QComboBox* cboFinish_ = NewCombo("cboNewPGfinish", {}, [this] { OfferPipeCodes(); });
    LookupEdit* cboCode_ = Named(
        "cboNewPGcode",
        new LookupEdit(MakeLookupList(cat::Pipe::Abbr, {{cat::Pipe::Abbr, "Pipe"}, {cat::Pipe::Desc, "Description"}})));
    QComboBox* cboColor_ = NewCombo("cboNewPGcolor");
    QPushButton* btnMove_ = NewAnswerButton("btnMove", "Move", kMove);
};

}  // namespace

void MoveToPipeGroup(Listing& listing) {
    JobSession& job = listing.job;
    // The ids are gathered before the dialog opens and used to the end, so the selection can be
    // cleared before the lines are moved.
    const std::vector<int> lineIds = CollectSelectedLineIds(job, listing.grid.SelectedLineIds());
    if (lineIds.empty())
        return;
    Answer answer;
    Destination to;
    {
        // The block destroys the dialog, and with it the open query on the groups, before any line
        // is changed. The choice is therefore copied out first; after a cancel it is simply not
        // used.
        TfrmPGmove dialog(listing, lineIds.size());
        answer = dialog.ShowModal();
        to = dialog.Choice();
    }
    if (answer == Answer::Cancel)
        return;
    const WaitCursor waiting;
    listing.grid.Selection().Clear();
    if (answer == TfrmPGmove::kMove)
        MoveLines(job, lineIds, to, MovedBy::Menu);
    else
        CopyLines(job, ClipLines(job, lineIds), to, MovedBy::Menu);
}

}  // namespace korvel
