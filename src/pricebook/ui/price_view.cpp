/*
 * Shows the current price book in a grid that can be searched and takes quantities, and offers to
 * open another book, save a copy or pass the quantities to an open job. The path of the current
 * book lives in the context: the window and its Save As dialog change it there, and `LoadBook`
 * then opens whatever it names. Edits still pending in the grid are posted before the book is
 * reloaded, searched, copied or closed, and a refused post stops that step. One window is made at
 * the first request and serves the later ones.
 */
#include "pricebook/ui/price_view.h"

#include "core/colors.h"
#include "core/context.h"
#include "core/price_book.h"
#include "core/requests/material_table.h"
#include "core/requests/price_view.h"
#include "core/window_directory.h"
#include "data/catalogue/search_words.h"
#include "data/mod_db.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/small_dialog.h"
#include "platform/ui/theme.h"
#include "pricebook/price_books.h"
#include "schema/price_book.h"

namespace korvel {

namespace {

class TfrmSaveAs final : public SmallDialog {
public:
    // The controls are made by the member initialisers below, so they exist when this body runs.
    // `SetFolder` and the name are set before `EnableSave` at the end, which judges both.
    explicit TfrmSaveAs(const Context& context)
        : SmallDialog("frmSaveAs", "Save As"), context_(context), sourcePath_(CurrentPriceBook(context)) {
        SetFolder(ExtractPathPart(sourcePath_));
        lblNewDir_->setToolTip("Click to change");
        lblNewDir_->setCursor(Qt::PointingHandCursor);
        QFont link = lblNewDir_->font();
        link.setUnderline(true);
        lblNewDir_->setFont(link);
        SetColors(*lblNewDir_, {}, Qt::blue);
        edtNewName_->setText(ExtractNamePart(sourcePath_));
        edtNewName_->setMinimumWidth(280);
        SetContent(Fields({{"Create a copy of:", NewLabel("lblOrigFile", ShownPath(sourcePath_))},
                           {"", NewHeading("lblAs", "As")},
                           {"Folder:", lblNewDir_},
                           {"New File Name:", edtNewName_}}),
                   {"Save", "Exit"});
        OnMouseDown(lblNewDir_, [this] { ChooseFolder(); });
        OnEdited(edtNewName_, [this] { EnableSave(); });
        OnValidated(edtNewName_, [this] { TakeTypedName(); });
        onAccept = [this] { return SavePriceBookAs(context_, Target()); };
        EnableSave();
    }

private:
    // Worked out anew from folder and text at each call, so the button and the saving judge the
    // same path.
    QString Target() const { return PriceBookTarget(folder_, edtNewName_->text()); }

    /// The folder is kept as it is stored and shown as the desktop knows it.
    void SetFolder(const QString& folder) {
        folder_ = folder;
        lblNewDir_->setText(ShownPath(folder));
    }

    /// A whole path typed or pasted chooses the folder too. One into a folder that is not there stays as it is, so
    /// that saving says what went wrong rather than putting the copy elsewhere.
    void TakeTypedName() {
        // Taken before `SetFolder` changes the folder that it is built from. "D:\Jobs\New" becomes
        // the folder "D:\Jobs\" and the name "New.prb"; a plain name keeps the folder and gains
        // its ending.
        const QString target = Target();
        if (!FolderExists(ExtractPathPart(target)))
            return;
        SetFolder(ExtractPathPart(target));
        edtNewName_->setText(ExtractNamePart(target));
        EnableSave();
    }

    void EnableSave() {
        // Save is off while the target is the book itself, whatever the case of the letters, or
        // while the name is blank. With "Mine.prb" as the source, typing "mine" in the same folder
        // leaves it off.
        OkButton()->setEnabled(Target().compare(sourcePath_, Qt::CaseInsensitive) != 0 &&
                               ExtractNamePart(Target()) != ".prb");
    }

    void ChooseFolder() {
        if (const auto folder = context_.prompts.ChooseFile({FileBox::Kind::Folder, "Save As", folder_}))
            SetFolder(IncludeTrailingBackslash(*folder));
        EnableSave();
    }

    const Context& context_;
    // Fixed when the dialog opens, since a successful save makes another book the current one.
    const QString sourcePath_;
    QString folder_;
    QLabel* lblNewDir_ = NewLabel("lblNewDir");
    QLineEdit* edtNewName_ = NewEdit("edtNewName");
};

std::vector<GridColumn> PartColumns(const CellColors& heading) {
    using namespace prb::Parts;
    std::vector<GridColumn> columns = {
        {.field = Qty, .width = 50},
        {.field = Merrow, .caption = "Merrow #", .width = 70},
        {.field = BrennicPartName, .caption = "Brennic Part Name", .width = 120},
        {.field = Abbr, .width = 55},
        {.field = Sizes, .caption = "Size", .width = 105},
        {.field = ListNo, .width = 150},
        {.field = Desc, .caption = "Description", .width = 200},
        {.field = ImportedDesc, .caption = "Imported Desc", .width = 115},
        {.field = Finish, .width = 85},
        {.field = Print, .width = 40},
        {.field = Price,
         .width = 65,
         .displayText = [](const Row& part, const QString&) { return QString::number(part[Price], 'f', 2); }},
        {.field = TechSpecURLavail, .caption = "Spec", .width = 40},
    };
    for (GridColumn& column : columns) {
        // Only the first column can be typed in, so `Qty` has to stay at the front of the list.
        column.readOnly = &column != &columns.front();
        column.headerStyle = {ColorFromStored(heading.background), ColorFromStored(heading.text)};
    }
    return columns;
}

/// It holds the book only while it is shown.
class TfrmPriceView final : public ToolWindow {
public:
    explicit TfrmPriceView(const TModDB& db)
        : ToolWindow("frmPriceView", "Price Book", WindowKind::Main), db_(db), context_(db.context) {
        grid_->AddLevel({.name = "tvParts",
                         .columns = PartColumns(context_.colors.fileListHeader),
                         .options = {.fitWidth = true, .enterMovesRight = false}});
        // Return is taken from the grid here, because `NextPart` answers true in either case.
        grid_->Level().events.keyDown = [this](const GridKey& key) { return key.key == Qt::Key_Return && NextPart(); };
        OnEdited(edtLocate_, [this] { Search(); });
        cboJob_->setMinimumWidth(200);
        SetBody(Stack(
            {Across({"Search", Grow(edtLocate_), NewButton("btnOpen", "Open", [this] { ChooseBook(); }), btnSaveAs_}),
             Grow(grid_), ButtonRow({"Job", cboJob_, btnAdd_}, {NewAnswerButton("btnExit", "Exit", Answer::Ok)})}));
        SetHelpPage("Price_Book.htm");
        resize(1180, 560);
    }

    void Open(const OpenPriceView& request) {
        // A request without words keeps those of the last showing. They are set before `LoadBook`,
        // whose closing search applies them.
        if (request.search)
            edtLocate_->setText(*request.search);
        // Comes before `LoadBook`, which enables the button for adding quantities by whether there
        // are jobs.
        FillJobs(request.listingIndex);
        LoadBook();
        Present();
    }

private:
    void FillJobs(int listingIndex) {
        // With nothing in the program to answer the request, the list is just empty.
        jobs_ =
            context_.windows.Offers<ListOpenJobs>() ? context_.windows.Open(ListOpenJobs{}) : ListOpenJobs::Result();
        cboJob_->clear();
        for (const ListOpenJobs::Job& job : jobs_)
            cboJob_->addItem(job.fileName, job.index);
        // An index that is not in the list gives -1, which is raised to 0 and so picks the first
        // job.
        cboJob_->setCurrentIndex(std::max(0, cboJob_->findData(listingIndex)));
    }

    void LoadBook() {
        // A quantity that cannot be posted keeps the present book open, so that it is not lost.
        if (!grid_->Post())
            return;
        ReleaseBook();
        book_ = OpenCurrentPriceBook(context_);
        // Read after opening, which may have set the current path.
        SetCaption("Price Book: " + ShownPath(CurrentPriceBook(context_)));
        grid_->SetEmptyText(book_ ? "No part has these words." : "Use \"Open\" to choose a price book.");
        btnSaveAs_->setEnabled(book_ != nullptr);
        btnAdd_->setEnabled(book_ && !jobs_.empty());
        if (!book_)
            return;
        parts_ = std::make_unique<DataSet>(*book_, "SELECT * FROM Parts");
        // Older books lack some columns.
        for (const GridColumn& column : grid_->Level().Columns())
            grid_->Level().Column(column.name).visible = parts_->Columns()->Find(column.field) >= 0;
        // Bound after the columns are hidden, so the grid does not ask for fields that this book
        // lacks.
        grid_->Level().Bind(parts_.get());
        Search();
    }

    void ReleaseBook() {
        // The data set works on the connection, so it has to go first.
        parts_.reset();
        book_.reset();
    }

    void Search() {
        // Also reached while no book is open, when a word is typed or set in the box; there is
        // nothing to filter then.
        if (!parts_ || !grid_->Post())
            return;
        try {
            BuildSearchFilter(db_, *parts_, edtLocate_->text());
        } catch (const SearchTooLongError& error) {
            context_.prompts.Tell(MessageOf(error), "Search");
        }
    }

    /// Quantities are typed down the column.
    bool NextPart() {
        // If the post is refused the cursor stays on the row, yet the key still counts as handled.
        if (grid_->Post())
            grid_->Focus().MoveByLines(1);
        return true;
    }

    void ChooseBook() {
        const auto path = context_.prompts.ChooseFile(
            {FileBox::Kind::Open, "Price Book", CurrentPriceBook(context_), "PRB Files (*.prb *.PRB)"});
        if (!path || !grid_->Post())
            return;
        const QString former = CurrentPriceBook(context_);
        // `LoadBook` opens what the context names, so the choice is stored before it is known to
        // open.
        SetCurrentPriceBook(context_, *path);
        LoadBook();
        // If the chosen file did not open, the former book is made current and loaded again. When
        // the two are the same there is nothing to go back to.
        if (book_ || *path == former)
            return;
        SetCurrentPriceBook(context_, former);
        LoadBook();
    }

    void SaveAs() {
        // Posting first puts the last typed quantity into the file that is copied. Reloading then
        // moves the window to the copy, which is now the current book.
        if (grid_->Post() && TfrmSaveAs(context_).ShowModal() == Answer::Ok)
            LoadBook();
    }

    void AddQuantities() {
        // The place in the combo box is the place in `jobs_`, as `FillJobs` fills both in one
        // pass. The button is off when there are no jobs, so the index is valid.
        const auto listing = jobs_.at(cboJob_->currentIndex()).listing;
        // The job may have been closed while this window was open; the list is then read again and
        // the window stays.
        if (!listing.IsOpen()) {
            context_.prompts.Tell(cboJob_->currentText() + " is no longer open.", "Add Quantities to job");
            FillJobs(-1);
            btnAdd_->setEnabled(!jobs_.empty());
        } else if (Finish(Answer::Ok)) {
            listing.Post(ListingMessage::PriceFromPriceBook);
        }
    }

    bool FormKeyDown(const QKeyEvent& key) override {
        // Down or Enter in the search box leads into the list of parts; elsewhere these keys keep
        // their usual meaning.
        const bool onward = key.key() == Qt::Key_Down || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        if (!onward || !edtLocate_->hasFocus())
            return false;
        grid_->setFocus();
        return true;
    }

    bool CanClose() override { return grid_->Post(); }
    void FormClose() override { ReleaseBook(); }

    const TModDB& db_;
    const Context& context_;
    // Declared before `parts_`, because members are destroyed in reverse order and the data set
    // must go before its connection.
    std::unique_ptr<Connection> book_;
    std::unique_ptr<DataSet> parts_;
    ListOpenJobs::Result jobs_;
    Grid* grid_ = new Grid("grdParts");
    QLineEdit* edtLocate_ = NewEdit("edtLocate");
    QComboBox* cboJob_ = NewCombo("cboJob");
    QPushButton* btnSaveAs_ = NewButton("btnSaveAs", "Save As", [this] { SaveAs(); });
    QPushButton* btnAdd_ = NewButton("btnAddQuantities", "Add Quantities to job", [this] { AddQuantities(); });
};

}  // namespace

void ProvidePriceView(const TModDB& db) {
    // `db` is held by reference and must outlive the handler. The window is first built when a
    // request comes, and stays in the handler after that.
    db.context.windows.Provide<OpenPriceView>(
        [&db, view = std::shared_ptr<TfrmPriceView>()](const OpenPriceView& request) mutable {
            if (!view)
                view = std::make_shared<TfrmPriceView>(db);
            view->Open(request);
        });
}

}  // namespace korvel
