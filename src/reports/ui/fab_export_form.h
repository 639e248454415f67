// The fab export window, whose parts and rules lie in two files: the class that they share.
#pragma once

#include <set>

#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "platform/db/data_set.h"
#include "platform/system/messages.h"
#include "platform/system/paths.h"
#include "platform/ui/bound_editors.h"
#include "platform/ui/tool_window.h"
#include "reports/export/export_state.h"
#include "reports/export/quote_export.h"
#include "reports/export/quote_post.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/values.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace korvel {

class DateEdit;
class LookupEdit;
class ReportedJob;
class TModDB;
class WorkTable;

class TfrmFabExport : public ToolWindow {
public:
    explicit TfrmFabExport(const ReportedJob& job);

protected:
    void FormShow() override;
    bool CanClose() override { return !exporting_; }
    bool FormKeyDown(const QKeyEvent& key) override;
    void FormClose() override;

private:
    enum class Occasion { Any, Items, Outlets, Endops, Quiet };

    // --- the window's parts
    QLayout* JobFields();
    QLayout* Locations();
    QLayout* Choices();
    QWidget* Scrap();
    QLayout* SaveFolder();
    QWidget* AddressGroup();
    QLayout* Buttons();

    // --- settings and the job
    void ReadSettings();
    void WriteSettings() const;
    void PrepareHalves();
    bool Split() const { return IsSplitJob(header_.Current()); }
    QString FabCode() const { return header_.Current().Trimmed(JobHeader::Warehouse).left(4); }
    QString LooseCode() const { return header_.Current().Trimmed(JobHeader::LooseWarehouse).left(4); }
    bool LooseHalfOnly() const { return Split() && chkLoose_->isEnabled() && chkLoose_->isChecked(); }
    QString ActiveWarehouse() const;
    void PostEdits();
    void PrepareSaveFolder();
    void ChooseFolder();

    // --- the rules of the controls
    void HalfClicked(QCheckBox* clicked, QCheckBox* other);
    void LocationChanged();
    void FillLaborLocations();
    void ShowOrderName();
    void NationalClicked();
    void UpdateNationalPricing();
    void UpdateScrapModes();
    void DateChanged(DateEdit* editor, bool fabDate);
    static Value DateTimeValue(QDate date) { return Value(DateTimeOf(date)); }
    bool CustomerMissing() const { return TextToWholeNumberText(edtCustomerID_->text()) == u"0"; }
    /// Keeps Proceed disabled while anything blocks the export, and names the first problem.
    void Refresh(Occasion occasion);
    void Warn(ExportWarning warning, Occasion occasion);
    void ShowCustomerState();
    void ShowAddress(bool show);
    void AddressDone();

    // --- Proceed
    ExportChoices ChosenExport() const;
    /// The user adjusts the labour in the work file, and the export goes on with what the file then holds.
    void AdjustLabor(WorkTable& table) const;
    bool ReadyToProceed();
    QString JobName() const { return ChangeFileExt(jobFileName_, ""); }
    void Proceed();
    /// Nothing when a step failed; the user has then been told why.
    std::optional<QString> SaveDocument(const ExportChoices& choices);
    QString SpecialItemsPath() const { return context_.folders.userDataFolder + "SpecialPricedItems.txt"; }
    QString MissingPartsPath() const { return context_.folders.userDataFolder + "Error.txt"; }
    void WriteNotes() const;
    void Post(const QString& document);
    QuoteService Service();
    void ShowReply(const QuoteReply& reply);
    /// A bid is written only when the service accepted the quote; any other answer leaves the field as it was.
    void StoreBid(const QuoteReply& reply);
    void ShowNotes();
    void AfterProceed();
    /// The quote tracking database: the header alone, or, after an export, the job marked as listed.
    void OpenQuoteTracking(bool afterExport);
    /// The job takes what the job log holds of it, then the header opens on the log, from which the user sends it.
    void OpenJobLog();
    void PostExisting();

    const TModDB& db_;
    const Context& context_;
    const ReportedJob& reported_;
    Connection& job_;
    const QString jobFileName_;
    DataSet header_, other_, options_;
    BoundEditors headerEditors_, otherEditors_, optionEditors_;
    /// What the header window tells of the job reaches the listing; its closing does not, since the listing's own
    /// header did not close.
    Mailbox<ListingMessage> headerNews_;
    QCheckBox *chkFab_, *chkLoose_, *chkEntryOrder_;
    QLabel *lblHybrid_, *lblCustomerWarning_, *lblCustomerAuto_, *lblFab_, *lblLoose_, *lblOrder_, *lblLabor_;
    DateEdit *cboFabDate_, *cboDateReqd_;
    QLineEdit *edtCustomerID_, *edtProject_, *edtJobNumber_, *edtScrap_, *edtFolder_;
    /// Where the quote is saved, as paths are stored; the box shows it as the desktop knows it.
    QString saveFolder_;
    LookupEdit *cboFab_, *cboLoose_;
    QComboBox *cboOrder_, *cboLabor_;
    QWidget *fabRow_, *looseRow_, *laborRow_, *folderRow_;
    QCheckBox *chkVelmost_, *chkRezUre_, *chkAdjustLabor_, *chkNational_, *chkTypical_, *chkPlasTac_, *chkAllow_,
        *chkCFL_, *chkDaywork_, *chkPost_;
    std::vector<QCheckBox*> modes_;
    QPlainTextEdit* memo_;
    QGroupBox *grbReply_, *grbAddress_;
    QPushButton *btnProceed_, *btnAbort_, *btnPostExisting_, *btnAddress_, *btnVelmost_;
    std::vector<QWidget*> inputs_;
    bool shown_ = false;
    bool exporting_ = false;
    bool failed_ = false;
    bool sent_ = false;    ///< Until the other half of a split job is chosen.
    QString postFailure_;  ///< What the status line says of the last post that went wrong, until the next post.
    bool guard_ = false;
    bool branchChanged_ = true;
    std::set<ExportWarning> warned_;
    QString warnedFor_;  ///< The fab and loose locations that `warned_` was told for.
    QString lastChecked_;
    JobBadFlags flags_;
    BuiltQuote built_;
};

}  // namespace korvel
