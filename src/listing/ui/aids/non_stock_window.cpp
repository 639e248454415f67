/*
 * Shows the job header's non stock text in a modeless window and saves it back, with up to two
 * further windows for earlier texts. One class serves all three, told apart by which of the three
 * Entry constants it refers to. Typing raises two flags: leaving the window saves the text, and
 * closing it saves the text once more as a version if it was changed. No pointer to a window is
 * kept, because each deletes itself after closing; the functions at the end find them by object
 * name among the visible widgets.
 */
#include "listing/ui/aids/non_stock_window.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include "core/context.h"
#include "core/output_state.h"
#include "core/requests/material_table.h"
#include "core/requests/price_view.h"
#include "core/run_flags.h"
#include "core/ui/non_stock_report.h"
#include "core/ui/report_output.h"
#include "core/window_directory.h"
#include "data/catalogue/texts.h"
#include "listing/aids/non_stock.h"
#include "listing/job/job_marks.h"
#include "listing/ui/window/entry_controls.h"
#include "listing/ui/window/job_commands.h"
#include "listing/ui/window/listing.h"
#include "platform/system/error.h"
#include "platform/system/paths.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/placement.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {

namespace {

// Entries are told apart by address and the windows keep references to them, so pass the constants
// below, never a copy. `window` is the object name by which ShownChild finds the window again.
struct Entry {
    const char* window;
    const char* memo;
    Column<QString> field;
    const char* heading = "";
    const char* help = "";
    QColor color = {};
    QPoint offset = {};
};

const Entry kCurrent{"frmNonStock", "MemoNonStock", JobHeader::NonStock};
const Entry kPrevious{
    "frmNonStockPrev",
    "MemoNonStockPrev",
    JobHeader::NonStockPrev,
    "Previously saved Non Stock Information",
    "The below data was stored when you last viewed the NonStock screen (changes made will not be savedfrom here).",
    {250, 238, 197},
    {150, 150}};
// Offsets count from a position centred on the current window. This view goes 50 to the left and
// the previous entry's 150 to the right, so that neither covers the other completely.
const Entry kLargest{"frmNonStockLarge",
                     "MemoNonStockLarge",
                     JobHeader::NonStockLarge,
                     "Largest saved Non Stock Information",
                     "The below data was stored at some time when you closed the NonStock screen (changes made will "
                     "not be saved from here).",
                     {166, 202, 240},
                     {-50, 150}};

// A closed window stays a child under the same name until its deferred deletion, so hidden ones
// are skipped. The cast relies on these names being given to tool windows only.
ToolWindow* ShownChild(const QWidget& parent, const Entry& entry) {
    for (QWidget* child : parent.findChildren<QWidget*>(entry.window)) {
        if (child->isVisible())
            return static_cast<ToolWindow*>(child);
    }
    return nullptr;
}

/// Only the current entry is saved. The window frees itself when it has closed.
class TfrmNonStock final : public ToolWindow {
public:
    TfrmNonStock(Listing& listing, const Entry& entry, QWidget* parent)
        : ToolWindow(entry.window, "Non Stock: " + ExtractNamePart(listing.opening.jobPath), WindowKind::Resizable,
                     parent),
          listing_(listing),
          context_(listing.context),
          entry_(entry),
          memo_(NewMemo(entry.memo)) {
        memo_->setFont(QFont("Courier New", 11));
        // The text goes in before textChanged is connected, so that loading it does not count as a
        // change by the user.
        ShowStoredText();
        connect(memo_, &QPlainTextEdit::textChanged, this, [this] { changed_ = unsaved_ = true; });
        SetBody(Stack({IsCurrent() ? CurrentHeading() : EarlierHeading(), Grow(memo_), Commands()}));
        if (IsCurrent())
            SetHelpPage("Non_Stock_entry.htm");
        else
            SetColors(*memo_, entry.color, Qt::black);
        memo_->setFocus();
        resize(QSize(760, 460).expandedTo(minimumSizeHint()));
        // Deletion is deferred because this is called while the window's own closing code is still
        // running.
        onClosed = [this] { deleteLater(); };
    }

private:
    bool IsCurrent() const { return &entry_ == &kCurrent; }
    // The memo separates lines with "\n" alone, while the stored and printed text uses "\r\n":
    // "a\nb" becomes "a\r\nb".
    QString Text() const { return memo_->toPlainText().replace("\n", "\r\n"); }

    void ShowStoredText() {
        memo_->setPlainText(listing_.job.header[entry_.field]);
        // The end is the newest part of the text; FormShow later scrolls to wherever the cursor
        // stands.
        memo_->moveCursor(QTextCursor::End);
    }

    // Whether there are earlier entries to view is decided once, when the window is built.
    QLayout* CurrentHeading() {
        LayoutItems items{NewHeading("lblTitle", "Non Stock Information"), Spring()};
        if (!listing_.job.header[kPrevious.field].isEmpty())
            items.emplace_back(NewButton("btnViewPrev", "View Prev Entry", [this] { View(kPrevious); }));
        if (!listing_.job.header[kLargest.field].isEmpty())
            items.emplace_back(NewButton("btnViewLarge", "View Largest Entry", [this] { View(kLargest); }));
        return Across(items);
    }

    QLayout* EarlierHeading() {
        return Stack(
            {NewHeading("lblTitle", entry_.heading), NewHint("lblHelp", entry_.help),
             NewHint("lblCopy",
                     "You can highlight text, copy it (Ctrl C) and paste (Ctrl V) to the current Non Stock area.")});
    }

    QLayout* Commands() {
        LayoutItems left{NewButton("btnPrint", "Print", [this] { Output(false); }),
                         NewButton("btnPreview", IsCurrent() ? "PDF" : "Preview", [this] { Output(true); })};
        // The F5 and F6 keys in FormKeyDown repeat these two tests, so a shortcut works exactly
        // when its button is there.
        if (context_.windows.Offers<OpenMaterialTable>())
            left.emplace_back(NewButton("btnAbbrFind", "Find material from current Cursor position (F5)",
                                        [this] { FindMaterial(); }));
        if (context_.windows.Offers<OpenPriceView>())
            left.emplace_back(NewButton("btnPRB", "PRB search (F6)", [this] { FindPrice(); }));
        return ButtonRow(left, {NewAnswerButton("btnExit", "Done", Answer::Ok)});
    }

    // A view that is already open is brought back, not opened twice. Its stored text is loaded
    // each time, which drops anything typed into it. The view is made a child of this window,
    // where ShownChild looks for it.
    void View(const Entry& entry) {
        memo_->setFocus();
        auto* view = static_cast<TfrmNonStock*>(ShownChild(*this, entry));
        if (!view) {
            view = new TfrmNonStock(listing_, entry, this);
            CenterFormOnForm(*view, *this);
            view->move(view->pos() + entry.offset);
            // Comes last, as the offset may have pushed the view over the edge.
            KeepFormOnMonitor(*view);
        }
        view->ShowStoredText();
        view->Present();
    }

    // Qt marks line breaks in selected text with a paragraph separator; simplified() turns them
    // and any run of blanks into single spaces. Without a selection the search text is taken from
    // around the cursor.
    QString SearchText() const {
        const QTextCursor cursor = memo_->textCursor();
        return cursor.hasSelection() ? cursor.selectedText().simplified()
                                     : SearchTextAt(memo_->toPlainText(), cursor.position());
    }

    void FindMaterial() {
        context_.windows.Open(OpenMaterialTable{.listingIndex = listing_.opening.index,
                                                .warehouse = listing_.job.header[JobHeader::Warehouse],
                                                .search = SearchText(),
                                                .qty = QuantityAt(memo_->toPlainText(), memo_->textCursor().position()),
                                                .onlyAvailable = true});
    }

    void FindPrice() { context_.windows.Open(OpenPriceView{listing_.opening.index, SearchText()}); }

    // `translate` keeps a reference to the job's databases, so the heading must be used up while
    // the job is open.
    NonStockHeading Heading() const {
        const JobSession& job = listing_.job;
        const Row& header = job.header.Current();
        return {.jobPath = listing_.opening.jobPath,
                .jobNumber = job.Marks().jobNumberText,
                .projectName = header.Trimmed("Project Name"),
                .companyName = header.Trimmed(JobHeader::CompanyName),
                .domesticText = DomesticImportText(context_, header),
                .translate = [&db = job.db](const QString& text) { return db.Words().Translate(text); },
                .earlierEntry = !IsCurrent()};
    }

    // Prints what is in the memo, saved or not. The translation reference is set for the length of
    // this call only.
    void Output(bool onScreen) {
        const Scoped reference(context_.output.translationReference, QString("Non Stock Report"));
        const NonStockHeading heading = Heading();
        const QString text = Text();
        const ReportDefinition report = NonStockReport(context_, heading, text);
        // The current entry goes to a PDF beside the job, so "A.job" gives "A_NonStock.pdf"; in
        // developer mode Print does this too. Earlier entries go to the preview or the printer and
        // never write that file.
        if (IsCurrent() && (onScreen || context_.flags.developerMode))
            OutputToPdf(context_, report, ChangeFileExt(heading.jobPath, "") + "_NonStock.pdf");
        else if (onScreen)
            OutputToPreview(context_, report, "NonStock Report", this);
        else
            OutputToDefaultPrinter(context_, report);
    }

    // Returns true when there is nothing to save, so that closing is not held up. `asVersion`
    // forces a save even if `unsaved_` is false: after typing and switching to another window the
    // text is already stored, but not yet kept as a version. On failure the user is told, and
    // false keeps the window open with its flags as they were.
    bool Save(bool asVersion) {
        if (!IsCurrent() || !(unsaved_ || asVersion))
            return true;
        try {
            SaveNonStock(listing_.job, Text(), asVersion);
        } catch (const Error&) {
            ShowInfo(context_.prompts, "Could not save the changes to the Non Stock screen.", "NOT SAVED");
            return false;
        }
        // Reached only if SaveNonStock did not throw, so a failed save is tried again at the next
        // occasion.
        unsaved_ = false;
        listing_.controls.CheckNonStock();
        return true;
    }

    void FormShow() override {
        // Only once it is laid out does the memo know how far it has to scroll.
        QTimer::singleShot(0, memo_, &QPlainTextEdit::ensureCursorVisible);
    }

    // Once the window is hidden, CanClose has already dealt with its text.
    void FormDeactivate() override {
        if (isVisible())
            Save(false);
    }

    // With `changed_` false, text that is still unsaved is saved all the same, only not as a
    // version.
    bool CanClose() override { return Save(changed_); }

    void FormClose() override {
        for (const Entry* entry : {&kPrevious, &kLargest}) {
            if (ToolWindow* view = ShownChild(*this, *entry))
                view->Finish(Answer::Ok);
        }
    }

    bool FormKeyDown(const QKeyEvent& key) override {
        // After Escape, closing makes no version unless something more is typed. `unsaved_` is
        // left alone, so the text itself is still saved.
        if (key.key() == Qt::Key_Escape)
            changed_ = false;
        else if (key.key() == Qt::Key_F5 && context_.windows.Offers<OpenMaterialTable>())
            FindMaterial();
        else if (key.key() == Qt::Key_F6 && context_.windows.Offers<OpenPriceView>())
            FindPrice();
        else if (key.key() == Qt::Key_F11 && IsCurrent())
            Finish(Answer::Ok);
        else if (key.key() == Qt::Key_F12 && IsCurrent())
            ShowWindowDiagnostics(context_, *this, "Showing Non Stock");
        else
            return false;
        return true;
    }

    Listing& listing_;
    const Context& context_;
    const Entry& entry_;
    QPlainTextEdit* memo_;
    bool changed_ = false;  ///< Closing then keeps the text as the previous entry.
    // Set by typing and cleared by each successful save, whereas `changed_` stays set through the
    // saves made on leaving the window.
    bool unsaved_ = false;
};

}  // namespace

void ShowNonStock(Listing& listing) {
    if (ToolWindow* own = ShownChild(listing.window, kCurrent))
        return own->Present();
    // Windows of other listings are not children of this one, so they are sought among all
    // top-level widgets. If one refuses to close because its text could not be saved, no new
    // window opens.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other->objectName() == kCurrent.window && other->isVisible() &&
            !static_cast<ToolWindow*>(other)->Finish(Answer::Ok))
            return;
    }
    auto* window = new TfrmNonStock(listing, kCurrent, &listing.window);
    CenterFormOnForm(*window, listing.window);
    // Lets the window stand out 100 beyond the listing's right edge: a listing at 200 that is 1000
    // wide puts a window 760 wide at 540, ending at 1300. The next call brings it back if that is
    // off the monitor.
    window->move(listing.window.x() + listing.window.width() - window->width() + 100, window->y());
    KeepFormOnMonitor(*window);
    window->Present();
}

void CloseNonStock(Listing& listing) {
    // Finish returns false if CanClose refused. The delete below then also takes the views of
    // earlier entries, which are children of the window.
    ToolWindow* window = ShownChild(listing.window, kCurrent);
    // One that could not save has said so, and must not outlive its job.
    if (window && !window->Finish(Answer::Ok))
        delete window;
}

}  // namespace korvel
