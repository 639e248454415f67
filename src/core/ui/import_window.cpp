/*
 * Shows a file browser whose buttons, captions and menu follow the traits of the requested mode
 * and the price book offer. The window keeps little logic of its own: selection_ decides which
 * files are accepted and carries out copying, deleting and viewing, while prices_ holds the price
 * options. Changes in the browser or in the options panel lead to UpdateButtons, and Choose asks
 * selection_ before it closes the window. Run then reads the folder and files back from the
 * browser, so the window must still exist at that point.
 */
#include "core/ui/import_window.h"

#include <QListWidget>

#include "core/context.h"
#include "core/file_selection/file_selection.h"
#include "core/output_state.h"
#include "core/ui/price_options_panel.h"
#include "core/virtual_session.h"
#include "platform/ui/application.h"
#include "platform/ui/file_browser.h"
#include "platform/ui/menus.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

class TfrmImport : public ToolWindow {
public:
    TfrmImport(const Context& context, const SelectFile& request)
        : ToolWindow("frmImport", request.priceBook.withOptions ? "Select Price Book file" : request.caption,
                     WindowKind::Resizable),
          context_(context),
          offer_(request.priceBook),
          selection_(context, request),
          prices_(context, request.priceBook) {
        // The layout comes first because it takes in the widgets that the later steps adjust. The
        // change handler is set before the folder is opened and the file selected, so that changes
        // made by these two calls can already reach UpdateButtons.
        BuildLayout();
        BuildMenu();
        OfferWhatTheModeHas();
        setAcceptDrops(true);
        browser_->onChange = [this] { UpdateButtons(); };
        browser_->Open(selection_.SettleStartFolder(), selection_.Mode().mask);
        browser_->Select(selection_.PreferredFile());
        browser_->FileList().setFocus();
    }

    // Cancel gives an empty result. Every other answer, No included, carries the folder and files,
    // so callers must look at the answer before they use them.
    SelectFile::Result Run() {
        const Answer answer = ShowModal();
        if (answer == Answer::Cancel)
            return {};
        return {answer, browser_->Folder(), browser_->SelectedFiles()};
    }

protected:
    void FilesDropped(const QStringList& paths) override { browser_->GoTo(paths.front()); }

private:
    bool Has(ImportTrait trait) const { return selection_.Mode().Has(trait); }
    bool IsPriceBook() const { return selection_.Mode().mode == ImportMode::PRBselect; }
    // The first selected file, or an empty string when there is none. With several files selected,
    // Copy, Delete and View act on this one alone, while Choose passes on the whole selection.
    QString FileName() const { return browser_->SelectedFiles().value(0); }
    // The parts are joined as they stand, so the browser's folder has to end in a separator.
    QString FilePath() const { return browser_->Folder() + FileName(); }
    bool HasFile() const { return !FileName().isEmpty(); }

    void BuildLayout() {
        LayoutItems rows{Grow(browser_)};
        // The panel's callback is needed because both the Import button's state and one caption
        // depend on prices_, not only on the selected file.
        if (IsPriceBook())
            rows.push_back(new PriceOptionsPanel(prices_, offer_, [this] { UpdateButtons(); }));
        rows.push_back(
            ButtonRow({NewButton("btnNetwork", "Network", [this] { BrowseNetwork(); }), btnView_, chkMultiSelect_},
                      {btnCopy_, btnNoPrices_, btnImportTotal_, btnImport_,
                       NewAnswerButton("btnAbort", "Abort", Answer::Cancel)}));
        SetBody(Stack(rows));
        SetDefaultButton(btnImport_);
        SetStatus({});
        resize(680, IsPriceBook() ? 580 : 480);
    }

    void BuildMenu() {
        const auto hasFile = [this] { return HasFile(); };
        NewContextMenu(&browser_->FileList(), "mnuFiles",
                       {{.name = "mnuImport", .caption = "Select", .run = [this] { Choose(); }, .enabled = hasFile},
                        {.name = "mnuCopy",
                         .caption = "Copy",
                         .run = [this] { Copy(); },
                         .visible = [this] { return Has(ImportTrait::CopyMenu) && !offer_.offerNoPrices; },
                         .enabled = hasFile},
                        {.name = "mnuDelete", .caption = "Delete", .run = [this] { Delete(); }, .enabled = hasFile}});
    }

    void OfferWhatTheModeHas() {
        if (Has(ImportTrait::ReadsSelect))
            btnImport_->setText("Select");
        if (Has(ImportTrait::FolderOnly))
            browser_->ChooseFoldersOnly("Select folder for XLS file");
        // With this offer the Copy button changes its role as well as its caption;
        // CopyButtonClicked tests the same flag, and the menu hides its own Copy entry.
        if (offer_.offerNoPrices)
            btnCopy_->setText("No Prices");
        btnCopy_->setVisible(Has(ImportTrait::CopyButton) || offer_.offerNoPrices);
        btnNoPrices_->setVisible(offer_.withOptions);
        btnImportTotal_->setVisible(offer_.withOptions);
        chkMultiSelect_->setVisible(Has(ImportTrait::MultiSelect));
    }

    void UpdateButtons() {
        const bool hasFile = HasFile();
        // A mode that wants only a folder can be accepted with no file. The others need a file,
        // and prices_ must call for a price book: with labor prices alone, for instance, the
        // choice rests on what NeedsPriceBook answers.
        btnImport_->setEnabled(Has(ImportTrait::FolderOnly) || (hasFile && prices_.NeedsPriceBook()));
        btnImportTotal_->setEnabled(hasFile);
        btnCopy_->setEnabled(hasFile || offer_.offerNoPrices);
        btnView_->setVisible(hasFile && Has(ImportTrait::View));
        btnNoPrices_->setText(prices_.LaborOnly() ? "Labor Prices" : "No Prices");
    }

    void Choose() {
        const WaitCursor waiting;
        if (Has(ImportTrait::ChecksFile))
            SetStatus("Starting Import");
        // The status is shown whether or not the files were accepted. After a refusal the window
        // stays open with it, ready for another choice.
        const auto [accepted, status] = selection_.Choose(browser_->Folder(), browser_->SelectedFiles());
        SetStatus(status);
        if (accepted)
            Close(Answer::Ok);
    }

    void ChooseTotalOnly() {
        // This choice travels through the shared output state and not through the result, and it
        // must be set before Choose, which may close the window.
        context_.output.price.priceTotalOnly = true;
        Choose();
    }

    // Price options are stored before the window finishes, with the answer that ended it, so "No
    // Prices" is recorded as well as an import.
    void Close(Answer answer) {
        if (IsPriceBook())
            prices_.Store(browser_->Folder(), FileName(), answer);
        Finish(answer);
    }

    void Copy() {
        selection_.Copy(browser_->Folder(), FileName());
        browser_->Refresh();
    }

    // Either answers No without copying, or copies and answers Ok. Unlike the Copy entry of the
    // menu, the button closes the window in both cases.
    void CopyButtonClicked() {
        if (!offer_.offerNoPrices)
            Copy();
        Finish(offer_.offerNoPrices ? Answer::No : Answer::Ok);
    }

    void Delete() {
        selection_.Delete(FilePath());
        browser_->Refresh();
    }

    void View() {
        selection_.View(FilePath());
        browser_->FileList().setFocus();
    }

    void BrowseNetwork() {
        // The mode's own filter stays first, and the added entry lets a file with another
        // extension be reached.
        const QString filter = QString(selection_.Mode().filter) + ";;All Files (*)";
        if (const auto path = context_.prompts.ChooseFile({FileBox::Kind::Open, Caption(), browser_->Folder(), filter}))
            browser_->GoTo(*path);
    }

    const Context& context_;
    PriceBookOffer offer_;
    FileSelection selection_;
    PriceOptions prices_;

    FileBrowser* browser_ = new FileBrowser;
    QPushButton* btnView_ = NewButton("btnView", "View", [this] { View(); });
    QPushButton* btnCopy_ = NewButton("btnCopy", "Copy", [this] { CopyButtonClicked(); });
    QPushButton* btnNoPrices_ = NewButton("btnNoPrices", "No Prices", [this] { Close(Answer::No); });
    QPushButton* btnImportTotal_ = NewButton("btnImportTotal", "Total Only", [this] { ChooseTotalOnly(); });
    QPushButton* btnImport_ = NewButton("btnImport", "Import", [this] { Choose(); });
    QCheckBox* chkMultiSelect_ = NewCheckBox("chkMultiSelect", "Multi-Select",
                                             [this] { browser_->SetMultiSelect(chkMultiSelect_->isChecked()); });
};

}  // namespace

SelectFile::Result ShowImportWindow(const Context& context, const SelectFile& request) {
    // The session is checked only for modes that are not marked as fit for a virtual one. A
    // refusal gives the same empty result as a cancelled window.
    if (!InfoOf(request.mode).Has(ImportTrait::InVirtualSession) && RefusedInVirtualSession(context))
        return {};
    return TfrmImport(context, request).Run();
}

}  // namespace korvel
