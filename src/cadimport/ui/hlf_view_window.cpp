/*
 * Shows an HLF file's working copy as an editable summary of pipe types or, with All Fields, as
 * four detail grids. The detail grids edit the copy's tables directly, while the summary lives in
 * an in-memory database that BuildSummary derives from the copy and the translation file. Whatever
 * changes either input therefore has to be followed by a rebuild. A pipe type edited in the
 * summary is not stored there: it is turned into a change of the detail table. Pending grid edits
 * are posted before the copy is kept, on deactivation, closing and destruction.
 */
#include "cadimport/ui/hlf_view_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "cadimport/hlf/hlf_view.h"
#include "core/context.h"
#include "core/file_selection/translation_file.h"
#include "core/folders.h"
#include "core/requests/select_file.h"
#include "core/requests/translation_editors.h"
#include "core/run_flags.h"
#include "core/ui/cell_styles.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "platform/system/messages.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_focus.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/layouts.h"
#include "platform/ui/lookup_list.h"
#include "platform/ui/menus.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

// Separate from the import dialog's section, so the two windows keep their own sizes.
constexpr char kSection[] = "HlfViewSettings";

/// The four detail grids, their tables and their columns in the order the design program shows them.
struct DetailView {
    // Names the table in the working copy and, with it, the grid and its view.
    const char* table;
    const char* radio;
    const char* caption;
    // Null means no context menu, so OpenChangePanel is reached only for the line and main grids.
    const char* menu;                                          ///< Of the grids whose pipe types can be changed.
    std::vector<std::pair<const char*, const char*>> columns;  ///< Field and caption; an empty caption is the field.
};

// The position is shared by details_, detailGrids_ and radios_. Line data must stay at 0 and main
// data at 1, because the pipe type changes address them by these numbers.
const DetailView kDetails[] = {
    {"LineData",
     "rdoLine",
     "Line Data",
     "mnuPipeTypeLineData",
     {{"SectionId", ""},
      {"RefNum", ""},
      {"BreakMark", ""},
      {"Quantity", ""},
      {"Diameter", ""},
      {"Length", ""},
      {"Fitting", ""},
      {"FitSizes", ""},
      {"MakeOn", ""},
      {"DimType", ""},
      {"ColorCode", ""},
      {"PipeType", ""},
      {"EndPrep", ""},
      {"NumDups", ""}}},
    {"MainData",
     "rdoMain",
     "Main Data",
     "mnuPipeTypeMainData",
     {{"SectionId", ""},
      {"RefNum", ""},
      {"BreakMark", "Break Mark"},
      {"Length", ""},
      {"Fitting", ""},
      {"FitSizes", ""},
      {"FitPos", ""},
      {"Diameter", ""},
      {"ColorCode", ""},
      {"PipeType", ""},
      {"EndPrep", ""},
      {"Coupling", ""},
      {"CouplingEnd", "Coupling End"},
      {"NumDups", ""},
      {"Extra1", ""},
      {"RunDim", ""}}},
    {"MiscData",
     "rdoMisc",
     "Misc Data",
     nullptr,
     {{"SectionId", ""},
      {"RefNum", ""},
      {"Quan", ""},
      {"Nomenclature", ""},
      {"PN", ""},
      {"AltPn", ""},
      {"NumDups", ""},
      {"Extra1", ""}}},
    {"HangerData",
     "rdoHanger",
     "Hanger Data",
     nullptr,
     {{"SectionId", ""},
      {"RefNum", ""},
      {"Quan", ""},
      {"Code", ""},
      {"Size", ""},
      {"Dim", ""},
      {"DimType", ""},
      {"Note", ""},
      {"NumDups", ""},
      {"Extra1", ""},
      {"ColorCode", "Color Code"}}},
};

// All columns are shown read-only except PipeType, which BindSummaryGrid singles out by its field
// name.
const std::pair<const char*, const char*> kSummaryColumns[] = {
    {"Type", "Type"},
    {"PipeType", "Pipe Type"},
    {"Diameter", "Diameter"},
    {"Abbr", "Abbr"},
    {"Finish", "Finish"},
    {"Desc", "Description"},
    {"Blk", "Blk"},
    {"Glv", "Glv"},
    {"SS", "SS"},
    {"Sch80", "Sch 80"},
    {"MaxLen", "Max Len"},
    {"MaxSize", "Max Size"},
    {"Main", "Main Only"},
    {"CC", "CC"},
    {"CL", "CL"},
};

class TfrmHlf : public ToolWindow {
public:
    // The comma expression runs the layout script before the data set selects from Summary, so the
    // table exists by then. The detail data sets must exist before LayOut, which looks up their
    // columns. BuildSummary comes before ApplyView, since a missing translation file makes it tick
    // All Fields.
    TfrmHlf(TModDB& db, std::unique_ptr<HlfWorkingCopy> copy, QWidget* owner)
        : ToolWindow("frmHlf", "HLF view", WindowKind::Minimizable, owner),
          db_(db),
          copy_(std::move(copy)),
          summaryFile_(kInMemory),
          // Made before the controls, which have no owner until they are laid out: a failure here leaves none behind.
          summary_((summaryFile_.ExecuteScript(HlfSummaryLayout()),
                    std::make_unique<DataSet>(summaryFile_,
                                              "SELECT * FROM Summary ORDER BY SortOrder, PipeType, Diameter"))) {
        for (const DetailView& view : kDetails)
            details_.push_back(std::make_unique<DataSet>(
                copy_->File(), QString("SELECT * FROM ") + view.table + " ORDER BY SectionId, RefNum"));
        LayOut();
        LoadSize();
        BuildSummary();
        ApplyView();
    }

    /// A viewer that its dialog lets go of while it is open keeps its changes as one that closes.
    ~TfrmHlf() override {
        // A destructor must not let an exception out, so a row that cannot be posted is given up
        // here; the changes already in the copy are still kept.
        try {
            SaveDetails();
        } catch (const Error&) {
        }
        copy_->KeepChanges(Ctx());
    }

    const HlfWorkingCopy& Copy() const { return *copy_; }

protected:
    void FormActivate() override {
        // The flag is shared through the context and says that pipes of the translation file were
        // changed. It is cleared before the rebuild, so one change causes one rebuild.
        if (!Ctx().flags.htjPipeChanged)
            return;
        Ctx().flags.htjPipeChanged = false;
        // Read before the rebuild replaces the rows, then used to return to the same row; 0 stands
        // for an empty summary.
        const int id = summary_->IsEmpty() ? 0 : summary_->Current().Get("ID").ToInt();
        BuildSummary();
        summary_->Locate("ID", id);
    }
    // Leaving for another window, such as the import dialog, posts the row being edited, so that
    // HlfViewCopyOf judges the copy with that edit in it.
    void FormDeactivate() override { SaveDetails(); }
    void FormClose() override {
        // Posting has to come before KeepChanges, or the row still being edited would be missing
        // from what is kept.
        SaveDetails();
        copy_->KeepChanges(Ctx());
        SaveSize();
        CloseEditor();
    }

private:
    const Context& Ctx() const { return db_.context; }
    QString HtjPath() const { return Ctx().folders.htjFolder + Ctx().folders.htjFileName; }

    void LayOut() {
        lblFile_->setText(ShownPath(copy_->Source()));
        QLayout* radios = Across({});
        // Filled in the order of kDetails, so a radio button's position is also its grid's; the
        // first one starts checked.
        for (size_t i = 0; i < std::size(kDetails); ++i) {
            QRadioButton* radio = NewRadio(kDetails[i].radio, kDetails[i].caption, [this] { ApplyView(); });
            radio->setChecked(i == 0);
            radios_.push_back(radio);
            radios->addWidget(radio);
        }
        std::vector<LayoutItem> grids{Grow(summaryGrid_)};
        // All grids share one place in the layout, and ApplyView leaves a single one of them
        // visible.
        for (size_t i = 0; i < std::size(kDetails); ++i) {
            detailGrids_.push_back(NewDetailGrid(i));
            grids.push_back(Grow(detailGrids_.back()));
        }
        // Without a provider for the request the button would have nothing to open, so it is not
        // shown.
        btnHtjView_->setVisible(Ctx().windows.Offers<EditHtjPipes>());
        btnHtjSelect_->setVisible(Ctx().windows.Offers<SelectFile>());
        pnlChange_ =
            Panel("pnlChangePipeType", Stack({NewHeading("lblChangePipeType", "Change PipeType"), lblApplicable_,
                                              Fields({{"Current PipeType", cbxCurrent_}, {"New PipeType", cbxNew_}}),
                                              ButtonRow({}, {btnProceed_, btnAbort_}), Spring()}));
        // Appears only when OpenChangePanel is called from a grid's menu.
        pnlChange_->hide();
        SetBody(Stack({lblFile_, Across({chkAllFields_, radios, Spring(), btnHtjSelect_, btnHtjView_}),
                       Across({NewLabel("lblCurrentHtjCaption", "Current HTJ:"), lblHtj_, Spring()}), lblGridTitle_,
                       Grow(Across({Grow(Stack(grids)), pnlChange_}))}));
        BindSummaryGrid();
        SetHelpPage("Import_Data.htm");
    }

    Grid* NewDetailGrid(size_t index) {
        const DetailView& view = kDetails[index];
        auto* grid = new Grid(QString("grd") + view.table, this);
        GridViewSpec spec{.name = view.table};
        for (const auto& [field, caption] : view.columns) {
            // Columns that this file's table lacks are left out, so the grid shows only fields it
            // can read.
            if (details_[index]->Columns()->Find(QString(field)) < 0)
                continue;
            // The design program's texts are short but for the names of fittings and parts.
            const bool name = QString("|Fitting|Nomenclature|Note|").contains("|" + QString(field) + "|");
            GridColumn column{.field = QString(field),
                              .caption = *caption ? QString(caption) : QString(field),
                              .width = name ? 180 : 80};
            // The design program pads the fitting sizes; the user reads them without the blanks.
            if (QString(field) == "FitSizes")
                column.displayText = [](const Row&, const QString& text) { return text.trimmed(); };
            if (QString(field) == "FitSizes" || QString(field) == "PipeType")
                column.validate = [](QString& text) {
                    text = text.trimmed().toUpper();
                    return true;
                };
            spec.columns.push_back(column);
        }
        GridView& level = grid->AddLevel(std::move(spec));
        level.Bind(details_[index].get());
        HighlightFocusedRow(level);
        // The index is captured by value, so each menu keeps the number of its own grid after this
        // method has returned.
        if (view.menu) {
            grid->setToolTip("Right click to change PipeType");
            NewContextMenu(grid, "mnuGrid",
                           {{.name = view.menu,
                             .caption = "PipeType changing",
                             .run = [this, index] { OpenChangePanel(index); },
                             .visible = [grid] { return grid->isVisible(); }}});
        }
        return grid;
    }

    void BindSummaryGrid() {
        // Header sorting is off, so the rows stay in the query's order of SortOrder, PipeType and
        // Diameter.
        GridViewSpec spec{.name = "Summary", .options = {.editable = true, .fitWidth = true, .headerSort = false}};
        for (const auto& [field, caption] : kSummaryColumns) {
            GridColumn column{.field = QString(field), .caption = caption, .readOnly = QString(field) != "PipeType"};
            if (QString(field) == "PipeType") {
                // The list object is shared with BuildSummary, which refills it when another
                // translation file is used, without the grid being bound again.
                column.list = pipeTypes_;
                column.lookup = {.postAtOnce = true};
                // Pipe types can be changed for line and main data only, so hanger rows are locked
                // here.
                column.canEdit = [](const Row& row) { return row.Trimmed("Type") != "Hanger"; };
                column.edited = [this] { SummaryPipeTypeEdited(); };
            }
            spec.columns.push_back(column);
        }
        GridView& level = summaryGrid_->AddLevel(std::move(spec));
        level.Bind(summary_.get());
        HighlightFocusedRow(level);
    }

    void LoadSize() {
        const Settings& settings = Ctx().settings;
        const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
        // A width stored on a larger screen is cut down: 1800 on a screen with 1366 available
        // gives 1366.
        resize(std::min(settings.ReadInteger(kSection, "Width", 900), screenWidth),
               settings.ReadInteger(kSection, "Height", 560));
    }

    void SaveSize() {
        // The size of a minimized or maximized window says nothing about its normal one, so the
        // earlier values stay.
        if (isMinimized() || isMaximized())
            return;
        Settings& settings = Ctx().settings;
        if (IsActive()) {
            settings.WriteInteger(kSection, "Left", x());
            settings.WriteInteger(kSection, "Top", y());
        }
        settings.WriteInteger(kSection, "Height", height());
        settings.WriteInteger(kSection, "Width", width());
    }

    void SaveDetails() {
        // Hidden grids are included, since a row may still be in edit in one that was just
        // switched away from.
        for (Grid* grid : detailGrids_)
            grid->Post();
    }

    int ShownDetail() const {
        for (size_t i = 0; i < radios_.size(); ++i)
            if (radios_[i]->isChecked())
                return static_cast<int>(i);
        // Falls back to the line data when no button is checked.
        return 0;
    }

    void ApplyView() {
        const bool all = chkAllFields_->isChecked();
        // Only the step from All Fields back to the summary needs this: details may have been
        // edited, so they are posted first and the summary is derived anew. The method also runs
        // for each radio button, which wasAll_ tells apart from that step.
        if (!all && wasAll_) {
            SaveDetails();
            BuildSummary();
        }
        wasAll_ = all;
        summaryGrid_->setVisible(!all);
        for (QRadioButton* radio : radios_)
            radio->setVisible(all);
        for (size_t i = 0; i < detailGrids_.size(); ++i)
            detailGrids_[i]->setVisible(all && static_cast<int>(i) == ShownDetail());
        if (all)
            detailGrids_[ShownDetail()]->setFocus();
        lblGridTitle_->setText(all ? "Hlf view" : "Summary");
    }

    void BuildSummary() {
        lblHtj_->setText(ShownPath(HtjPath()));
        // Fills the in-memory Summary table from the working copy and the translation file. On
        // false the window is held in All Fields, with the check box disabled, since there is no
        // summary to go back to.
        const bool translated = BuildHlfSummary(db_, copy_->File(), HtjPath(), summaryFile_);
        if (!translated) {
            lblHtj_->setText(ShownPath(HtjPath()) + "   is unavailable");
            chkAllFields_->setChecked(true);
        }
        chkAllFields_->setEnabled(translated);
        btnHtjView_->setEnabled(translated);
        Rows pipes;
        try {
            // The connection is a temporary that ends with this statement, so the translation file
            // is not held open. If it cannot be read, pipes stays empty and both pick lists are
            // emptied.
            pipes = Connection(HtjPath(), OpenMode::ReadOnly).Query("SELECT * FROM PipeAbbr ORDER BY HLFabbr");
        } catch (const Error&) {
        }
        pipeTypes_->SetRows(pipes);
        newTypes_ = pipes;
        // The table was refilled behind the data set's back, so the grid shows the new rows only
        // after this.
        summary_->Requery();
    }

    void CloseEditor() {
        if (Ctx().windows.Offers<CloseHtjEditor>())
            Ctx().windows.Open(CloseHtjEditor{});
    }

    void SelectHtj() {
        // The editor may be working on the file that is about to be exchanged, so it is closed
        // before the choice.
        CloseEditor();
        if (ChooseTranslationFile(Ctx(), ImportMode::HTJselect))
            btnHtjView_->setEnabled(true);
        // With All Fields ticked the summary is not on view, and ApplyView rebuilds it when the
        // box is unticked.
        if (!chkAllFields_->isChecked())
            BuildSummary();
        ApplyView();
        lblHtj_->setText(ShownPath(HtjPath()));
    }

    // Needs a provider for the request; LayOut hides the button if there is none.
    void ViewHtj() { Ctx().windows.Open(EditHtjPipes{.over = this}); }

    void OpenChangePanel(size_t index) {
        // Proceed uses this number later, when the menu call has long returned.
        changing_ = index;
        lblApplicable_->setText(QString("Applicable to : ") + (index == 0 ? "Line" : "Main") + " Data");
        // While the panel is open the grids are locked, so the row and table that the change
        // refers to stay the same.
        for (Grid* grid : detailGrids_)
            grid->setEnabled(false);
        cbxCurrent_->clear();
        for (const Row& row : copy_->File().Query(QString("SELECT DISTINCT PipeType FROM ") + kDetails[index].table +
                                                  " ORDER BY PipeType"))
            cbxCurrent_->addItem(row.Trimmed("PipeType"));
        const DataSet& rows = *details_[index];
        // Offers the current row's pipe type first. findText gives -1 for a type that is not
        // listed, and the first entry is taken then.
        const int current = rows.IsEmpty() ? -1 : cbxCurrent_->findText(rows.Current().Trimmed("PipeType"));
        cbxCurrent_->setCurrentIndex(std::max(0, current));
        cbxNew_->clear();
        // The user sees code, abbreviation and finish, while the item's data holds only the code,
        // which is what Proceed passes on.
        for (const Row& pipe : newTypes_)
            cbxNew_->addItem(pipe.Trimmed("HLFabbr") + "  " + pipe.Trimmed("abbr") + "  " + pipe.Trimmed("Finish"),
                             pipe.Trimmed("HLFabbr"));
        pnlChange_->show();
    }

    void Proceed() {
        DataSet& rows = *details_[changing_];
        // The change goes straight to the file, so an edit still open in the grid has to be in the
        // table before it.
        detailGrids_[changing_]->Post();
        // Section and reference number identify the row across the requery; for an empty table
        // both are empty.
        const QString section = rows.IsEmpty() ? QString() : rows.Current().Trimmed("SectionId");
        const Value refNum = rows.IsEmpty() ? Value() : rows.Current().Get("RefNum");
        ChangeHlfPipeType(Ctx(), copy_->File(), kDetails[changing_].table, cbxCurrent_->currentText(),
                          cbxNew_->currentData().toString());
        rows.Requery();
        rows.Locate({"SectionId", "RefNum"}, {Value(section), refNum});
        AbortChange();
    }

    void AbortChange() {
        pnlChange_->hide();
        cbxCurrent_->clear();
        for (Grid* grid : detailGrids_)
            grid->setEnabled(true);
    }

    void SummaryPipeTypeEdited() {
        DataSet& rows = *summary_;
        // Stored gives the value before the edit and Current the one after. All four texts are
        // taken before Cancel, which discards the edited value.
        const QString before = rows.Stored().Trimmed("PipeType"), after = rows.Current().Trimmed("PipeType");
        const QString type = rows.Current().Trimmed("Type"), diameter = rows.Current().Trimmed("Diameter");
        // The summary is only derived data, so the edit itself is dropped; the rebuild shows the
        // new type once the detail table has it.
        rows.Cancel();
        if (before == after)
            return;
        const Answer answer = Ctx().prompts.Show(
            {"Change HLF Pipe Type of " + before + " to " + after + " for only size " + diameter + " in " + type +
                 " section?\r\n(Yes = Just this size, No = All sizes of this pipe type in " + type + " section)",
             "Confirmation", Buttons::YesNoCancel, BoxIcon::Question});
        if (answer == Answer::Cancel)
            return;
        // The grid finishes its edit first; the change and the rebuild come after.
        Ctx().messages.Post(alive_, [this, before, after, type, diameter, answer] {
            ApplySummaryPipeTypeChange(type, before, after, diameter, answer == Answer::Yes);
        });
    }

    void ApplySummaryPipeTypeChange(const QString& type, const QString& from, const QString& to,
                                    const QString& diameter, bool thisSizeOnly) {
        // Hanger rows cannot be edited, so whatever is not "Line" is treated as main data.
        const size_t index = type == "Line" ? 0 : 1;
        DataSet& rows = *details_[index];
        const QString section = rows.IsEmpty() ? QString() : rows.Current().Trimmed("SectionId");
        const Value refNum = rows.IsEmpty() ? Value() : rows.Current().Get("RefNum");
        // Yes passes the diameter and limits the change to that size; No passes nullopt, which
        // covers all sizes of the type in this section.
        ChangeHlfPipeType(Ctx(), copy_->File(), kDetails[index].table, from, to,
                          thisSizeOnly ? std::optional(diameter) : std::nullopt);
        rows.Requery();
        rows.Locate({"SectionId", "RefNum"}, {Value(section), refNum});
        BuildSummary();
        // The row is looked up under its new type: after changing A to B for Line and size 2, the
        // cursor goes to Line, B, 2.
        summary_->Locate({"Type", "PipeType", "Diameter"}, {Value(type), Value(to), Value(diameter)});
    }

    TModDB& db_;
    // Declared before details_, whose data sets read from its file. Members are destroyed in
    // reverse, so the data sets go first; the same holds for summaryFile_ and summary_.
    std::unique_ptr<HlfWorkingCopy> copy_;
    Connection summaryFile_;
    std::unique_ptr<DataSet> summary_;
    std::vector<std::unique_ptr<DataSet>> details_;
    LookupListPtr pipeTypes_ = MakeLookupList("HLFabbr", {{"HLFabbr", "PipeType"}, {"abbr"}, {"Finish"}});
    // The pipes of the translation file as last read by BuildSummary, used to fill the panel's
    // list of new types.
    Rows newTypes_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    size_t changing_ = 0;
    // What ApplyView found the last time, so that it can recognise the step back to the summary.
    bool wasAll_ = false;

    QLabel* lblFile_ = NewHeading("lblFile");
    QLabel* lblGridTitle_ = NewHeading("lblGridTitle", "Summary");
    QLabel* lblHtj_ = NewLabel("lblCurrentHtj");
    QLabel* lblApplicable_ = NewLabel("lblApplicable");
    QCheckBox* chkAllFields_ = NewCheckBox("chkAllFields", "All Fields", [this] { ApplyView(); });
    std::vector<QRadioButton*> radios_;
    Grid* summaryGrid_ = new Grid("grdSummary", this);
    std::vector<Grid*> detailGrids_;
    QWidget* pnlChange_ = nullptr;
    QComboBox* cbxCurrent_ = NewCombo("cbxCurrentPipeType");
    QComboBox* cbxNew_ = NewCombo("cbxNewPipeType");
    QPushButton* btnProceed_ = NewButton("btnProceed", "Proceed", [this] { Proceed(); });
    QPushButton* btnAbort_ = NewButton("btnAbortChange", "Abort", [this] { AbortChange(); });
    QPushButton* btnHtjSelect_ = NewButton("btnHtjSelect", "HTJ select", [this] { SelectHtj(); });
    QPushButton* btnHtjView_ = NewButton("btnHtjView", "HTJ view", [this] { ViewHtj(); });
};

}  // namespace

std::unique_ptr<QWidget> ShowHlfView(TModDB& db, const QString& path, QWidget* owner) {
    // Null means that no working copy could be opened, and the caller gets no viewer. Otherwise
    // the caller owns the window, which stays open after this returns.
    std::unique_ptr<HlfWorkingCopy> copy = HlfWorkingCopy::Open(db.context, path);
    if (!copy)
        return nullptr;
    auto viewer = std::make_unique<TfrmHlf>(db, std::move(copy), owner);
    viewer->Present();
    return viewer;
}

QString HlfViewCopyOf(const QWidget* viewer, const QString& source) {
    // A copy only looked at would hide what the design program saved meanwhile.
    const auto* hlf = dynamic_cast<const TfrmHlf*>(viewer);
    // All conditions must hold: a viewer exists, its copy has changes, and it shows this very
    // source, regardless of case. A viewer on "C:\In\a.hlf" with edits answers for "c:\in\A.HLF",
    // but gives an empty text for "C:\In\b.hlf". A null viewer is allowed, as dynamic_cast passes
    // null through.
    return hlf && hlf->Copy().HasChanges() && hlf->Copy().Source().compare(source, Qt::CaseInsensitive) == 0
               ? hlf->Copy().Path()
               : QString();
}

}  // namespace korvel
