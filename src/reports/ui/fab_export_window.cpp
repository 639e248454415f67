/*
 * Carries the fab export through its life: it judges whether the job may be exported, builds and
 * saves the quote, posts it, and hands the job on to quote tracking or the job log. Control
 * changes end in Refresh, which recomputes the export state, enables or disables Proceed and may
 * warn. Proceed runs the checks, then SaveDocument, Post, ShowNotes and the transfers, stopping
 * where a step fails. The flags `shown_`, `exporting_`, `failed_` and `sent_` tie these paths
 * together. Two free functions at the end open the window and offer its settings for copying.
 */
#include "reports/ui/fab_export_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "core/context.h"
#include "core/current_customer.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/outside_databases.h"
#include "core/report_options.h"
#include "core/requests/branch_choices.h"
#include "core/requests/edit_header.h"
#include "core/requests/transfer_preferences.h"
#include "core/requests/work_labor.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/text_editor.h"
#include "core/ui/branch_list.h"
#include "core/ui/placement_diagnostics.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/customer_lookups.h"
#include "data/mod_db.h"
#include "data/transfer/job_log.h"
#include "data/worktable/work_table.h"
#include "data/zip_codes.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/clock.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "platform/system/text_file.h"
#include "platform/ui/application.h"
#include "platform/ui/bound_editors.h"
#include "platform/ui/controls.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/layouts.h"
#include "platform/ui/lookup_edit.h"
#include "platform/ui/placement.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "reports/export/export_state.h"
#include "reports/export/quote_export.h"
#include "reports/export/quote_post.h"
#include "reports/hub/labor_rows.h"
#include "reports/reported_job.h"
#include "reports/ui/fab_export_form.h"
#include "reports/ui/non_stock_list.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/downloads.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Marks a past date that the user chose to keep and a missing customer ID.
const QColor kWarningRed(0xFF, 0x80, 0x80);

}  // namespace

// Fills in a customer ID only when the job has none, taking the one that belongs to the fab
// location, and posts it at once. LocationChanged goes further and replaces an existing ID.
void TfrmFabExport::FormShow() {
    if (TextToWholeNumberText(header_.Current().Trimmed(JobHeader::BrennicCustomerID)) == u"0") {
        const QString id = db_.Branches().BranchXMLCustomerID(FabCode(), {});
        if (!id.isEmpty()) {
            header_.Set(JobHeader::BrennicCustomerID, id);
            header_.Post();
            lblCustomerAuto_->setVisible(true);
        }
    }
    // Must precede Refresh, which returns at once while this is false. Until here, callbacks fired
    // by filling the controls had no effect through Refresh or LocationChanged.
    shown_ = true;
    Refresh(Occasion::Any);
    // A job loaded with Daywork on gets the same tick that a click on Daywork gives. If the
    // Velmost box is hidden the tick has no effect, since Proceed asks for a box that is shown.
    if (chkDaywork_->isChecked())
        chkVelmost_->setChecked(true);
}

// While an export runs both keys are reported as not handled, in step with CanClose, which refuses
// to close the window then.
bool TfrmFabExport::FormKeyDown(const QKeyEvent& key) {
    if (key.key() == Qt::Key_F11 && !exporting_)
        Finish(Answer::Cancel);
    else if (key.key() == Qt::Key_F12 && !exporting_)
        ShowPlacementDiagnostics(context_.progress, *this, "Showing Export");
    else
        return false;
    return true;
}

void TfrmFabExport::FormClose() {
    const QString order = cboOrder_->currentText().left(4).trimmed();
    // Written only when it differs, so an untouched order location causes no change to the header.
    // It has to come before PostEdits, which writes it out.
    if (header_.Current().Trimmed(JobHeader::BranchCodeOrder) != order)
        header_.Set(JobHeader::BranchCodeOrder, order);
    PostEdits();
    WriteSettings();
}

// On a split job whose other half is available the two boxes act as opposites: ticking one clears
// the other, and clearing one ticks the other. Choosing a half also clears `sent_`, which lets
// Proceed be enabled again after a post.
void TfrmFabExport::HalfClicked(QCheckBox* clicked, QCheckBox* other) {
    const WaitCursor wait;
    if (Split() && other->isEnabled()) {
        other->setChecked(!clicked->isChecked());
        sent_ = false;
    }
    UpdateScrapModes();
    // Clearing a half updates the state without a warning box; ticking one may bring a warning.
    Refresh(clicked->isChecked() ? Occasion::Any : Occasion::Quiet);
}

void TfrmFabExport::LocationChanged() {
    // Filling the boxes before the window shows, or a change during an export, must not rewrite
    // the customer ID or start warnings.
    if (exporting_ || !shown_)
        return;
    branchChanged_ = true;
    // The box changes at every key typed into it; a location is told of once, however it was typed.
    if (const QString chosen = FabCode() + '|' + LooseCode(); chosen != warnedFor_) {
        // Forgetting the told warnings lets each be raised once more for the new pair of
        // locations.
        warned_ = {};
        warnedFor_ = chosen;
    }
    // The labor choices depend on the fab location, so they are rebuilt before Refresh reads the
    // selected one.
    FillLaborLocations();
    UpdateScrapModes();
    reported_.LocateOtherPrograms(FabCode(), other_);
    // Asked again for the new location, as the answer held when the window was built may no longer
    // apply.
    const bool velmost = VelmostDatabaseAvailable(context_);
    btnVelmost_->setVisible(velmost && context_.windows.Offers<EditQuoteTracking>());
    chkVelmost_->setEnabled(velmost);
    const QString id = db_.Branches().BranchXMLCustomerID(FabCode(), {});
    // The ID of the new fab location replaces whatever the header holds. A location without an ID
    // of its own leaves the present one in place.
    if (!id.isEmpty() && header_.Current().Trimmed(JobHeader::BrennicCustomerID) != id) {
        header_.Set(JobHeader::BrennicCustomerID, id);
        lblCustomerAuto_->setVisible(true);
    }
    Refresh(Occasion::Any);
}

// Rebuilds the list for the current fab location and selects its suggested entry, or none (-1)
// when the list is empty. The row hides when there is nothing to choose or national pricing is on,
// and ChosenExport then falls back to the active warehouse.
void TfrmFabExport::FillLaborLocations() {
    const LaborLocations labor = LaborLocationsOf(db_, FabCode());
    cboLabor_->clear();
    cboLabor_->addItems(labor.entries);
    cboLabor_->setCurrentIndex(labor.entries.isEmpty() ? -1 : labor.selected);
    laborRow_->setVisible(!labor.entries.isEmpty() && !chkNational_->isChecked());
    lblLabor_->setText(db_.Available().BranchName(cboLabor_->currentText().left(4)));
}

void TfrmFabExport::ShowOrderName() {
    const QString code = cboOrder_->currentText().left(4).trimmed();
    lblOrder_->setText(code == "N/A" || code.isEmpty() ? "Not Applicable" : db_.Available().BranchName(code));
}

void TfrmFabExport::NationalClicked() {
    chkTypical_->setChecked(true);
    // Hiding the row matters beyond looks: ChosenExport takes the labor location only from a
    // visible row.
    laborRow_->setVisible(!chkNational_->isChecked() && cboLabor_->count() > 0);
    chkCFL_->setEnabled(!chkNational_->isChecked());
}

// Runs within every Refresh, so the box follows the customer and the locations: it is ticked and
// available for a national account or when the fab or labor code is NNA, and otherwise cleared and
// disabled.
void TfrmFabExport::UpdateNationalPricing() {
    const bool national = db_.Customers().IsNationalAccount(edtCustomerID_->text().trimmed());
    const bool nna = FabCode().trimmed() == "NNA" || cboLabor_->currentText().left(4).trimmed() == "NNA";
    chkNational_->setChecked(national || nna);
    chkNational_->setEnabled(national || nna);
    // Only a national customer takes CFL away; the NNA code alone does not.
    if (national) {
        chkCFL_->setChecked(false);
        chkCFL_->setEnabled(false);
    }
    SetColors(*chkNational_, chkNational_->isChecked() ? QColor(0x00, 0xFF, 0xFF) : QColor());
}

void TfrmFabExport::UpdateScrapModes() {
    const ScrapModes modes = ExportScrapModes(db_);
    for (int i = 0; i < 3; ++i) {
        // The enum value is one more than the row it ticks: a lines mode of 2 matches at `i` = 1
        // and ticks `modes_[2]`. A value outside 1 to 3 leaves its column clear.
        modes_[2 * i]->setChecked(static_cast<int>(modes.lines) == i + 1);
        modes_[2 * i + 1]->setChecked(static_cast<int>(modes.welds) == i + 1);
    }
    // The percentage can be edited only while a box of the first row is ticked.
    edtScrap_->setEnabled(modes_[0]->isChecked() || modes_[1]->isChecked());
    const bool split = Split();
    const bool fab = chkFab_->isEnabled() && chkFab_->isChecked();
    // The two conditions are exact opposites, so one location row is visible at a time: the loose
    // one when a split job has only its loose half ticked, the fab one otherwise.
    fabRow_->setVisible(!split || fab || !LooseHalfOnly());
    looseRow_->setVisible(split && !fab && LooseHalfOnly());
    chkEntryOrder_->setEnabled(chkLoose_->isEnabled() && chkLoose_->isChecked());
    // A change after a finished post brings the folder row back in place of the old reply. During
    // an export the reply is left alone.
    if (!exporting_ && grbReply_->isVisible()) {
        folderRow_->setVisible(true);
        grbReply_->setVisible(false);
        btnAbort_->setText("Abort");
    }
}

void TfrmFabExport::DateChanged(DateEdit* editor, bool fabDate) {
    // A text that is no date has just been told, and waits to be put right.
    if (guard_ || !editor->HoldsDate())
        return;
    const QDate today = context_.clock.Now().date();
    const QDate date = editor->Date();
    // A fab date is required, so an empty one is wrong, while the on-site date may stay empty. For
    // both, yesterday is wrong and today is accepted.
    const bool wrong = fabDate ? (!date.isValid() || date < today) : (date.isValid() && date < today);
    SetColors(*editor, QColor());
    if (wrong) {
        const QString question = fabDate
                                     ? "Projected Fab date must be current or in the future.\r\n\r\nChange to Today?"
                                     : "Required on site date must be current or in the future.\r\n\r\nChange "
                                       "to Today?";
        if (MessageBoxTop(context_.prompts, question, "Error in data", Buttons::YesNo, BoxIcon::Question) ==
            Answer::Yes) {
            // SetDate may call back into this method; the guard makes that inner call return
            // before it asks again.
            const Scoped guard(guard_, true);
            editor->SetDate(today);
            header_.Set(fabDate ? JobHeader::ProjectedFabDate : JobHeader::DateReqd, DateTimeValue(today));
        } else {
            // The date is kept as the user wanted, but marked; the next validation clears the
            // colour before judging anew.
            SetColors(*editor, kWarningRed);
        }
    }
    Refresh(Occasion::Quiet);
}

// Brings every dependent control in line with the current choices. It may be called at any time
// and as often as needed, since the costly availability check is repeated only when location or
// halves have changed.
void TfrmFabExport::Refresh(Occasion occasion) {
    if (!shown_)
        return;
    const QString active = ActiveWarehouse();
    const bool fab = chkFab_->isEnabled() && chkFab_->isChecked();
    const bool loose = chkLoose_->isEnabled() && chkLoose_->isChecked();
    // A key for what was checked: location NNA with only the fab half gives "NNAF", with both
    // halves "NNAFL".
    const QString checked = active + (fab ? "F" : "") + (loose ? "L" : "");
    if (checked != lastChecked_) {
        // Every change of location or half is checked again, not only a click on a box.
        lastChecked_ = checked;
        // Starts from the job's own flags each time, so that findings for an earlier location do
        // not linger.
        flags_ = context_.job.jobBadFlags;
        CheckBranchAvailability(db_, job_, active, fab, loose, flags_);
    }
    // Welding follows the branch that does the labor: the labor location while its row is visible,
    // else the active warehouse. In Qt a row also counts as not visible while its window is
    // hidden, so this relies on the `shown_` test above.
    chkPlasTac_->setChecked(
        db_.Branches().BranchPlasTac(laborRow_->isVisible() ? cboLabor_->currentText().left(4) : active));
    UpdateNationalPricing();
    ShowCustomerState();
    const ExportState state =
        JudgeExport(flags_, chkAllow_->isChecked(), CustomerMissing(),
                    ImproperDateField(cboFabDate_->Date(), cboDateReqd_->Date(), context_.clock.Now().date()));
    // `failed_` is never cleared, so after a failed export the window has to be opened again.
    // `sent_` ends when the other half of a split job is chosen.
    btnProceed_->setEnabled(!state.blocked && !failed_ && !exporting_ && !sent_);
    const bool xmlAvailable = db_.Branches().BranchXMLavailable(active);
    lblFab_->setText(db_.Available().BranchName(FabCode()));
    lblLoose_->setText(db_.Available().BranchName(LooseCode()));
    // The colour speaks of the active warehouse. ReadyToProceed turns down an export from a
    // location shown in red.
    SetColors(*lblFab_, {}, xmlAvailable ? QColor(Qt::black) : QColor(Qt::red));
    ShowOrderName();
    // A present problem goes before the last failed post, which returns to the status line once
    // nothing else is to be said.
    SetStatus(state.status.isEmpty() ? postFailure_ : state.status);
    // Last, so that a message box opens over controls that are already up to date.
    Warn(state.warning, occasion);
}

void TfrmFabExport::Warn(ExportWarning warning, Occasion occasion) {
    // Pairs each warning with the one occasion, besides Any, on which it may be told.
    static const std::map<ExportWarning, std::pair<Occasion, const char*>> kWarnings = {
        {ExportWarning::Items, {Occasion::Items, "Some Items for this Location have an Availability Problem."}},
        {ExportWarning::Outlets, {Occasion::Outlets, "Some Outlets for this Location have an Availability Problem."}},
        {ExportWarning::Endops, {Occasion::Endops, "Some Items for this Fab Location have improper Endops."}}};
    // A value that is not in the table, such as a state without a problem, passes silently.
    const auto found = kWarnings.find(warning);
    if (found == kWarnings.end() || occasion == Occasion::Quiet)
        return;
    if (occasion != Occasion::Any && occasion != found->second.first)
        return;
    // Two gates: no warning is repeated for the same locations, and those for items and endops
    // also need a branch change since the last of them. Once Items has been told, Endops waits for
    // the next change; Outlets ignores this second gate.
    if (warned_.contains(warning) || (warning != ExportWarning::Outlets && !branchChanged_))
        return;
    // Recorded before the box opens, so a Refresh that runs while it is up does not tell the same
    // thing twice.
    warned_.insert(warning);
    ShowInfo(context_.prompts, found->second.second, "Error in data");
    if (warning != ExportWarning::Outlets)
        branchChanged_ = false;
}

void TfrmFabExport::ShowCustomerState() {
    const bool missing = CustomerMissing();
    SetColors(*edtCustomerID_, missing ? kWarningRed : QColor());
    lblCustomerWarning_->setVisible(missing);
    // The two hints contradict each other, so the automatic one gives way once the ID is missing.
    if (missing)
        lblCustomerAuto_->setVisible(false);
}

// While the address is open, Proceed and its neighbours are disabled and Abort stays usable.
// Closing enables them all without regard to the export state, which is why AddressDone calls
// Refresh afterwards to settle Proceed again.
void TfrmFabExport::ShowAddress(bool show) {
    grbAddress_->setVisible(show);
    for (QWidget* control :
         std::initializer_list<QWidget*>{folderRow_, btnPostExisting_, btnVelmost_, btnProceed_, btnAddress_})
        control->setEnabled(!show);
    if (show) {
        // The window grows by the address; it is kept on the screen, with Proceed and Abort in view.
        layout()->activate();
        KeepFormOnMonitor(*this);
    }
}

void TfrmFabExport::AddressDone() {
    ShowAddress(false);
    Refresh(Occasion::Any);
}

// Takes a snapshot of the controls, so the builder need not look at the window. The labor code is
// settled in rising priority: active warehouse, then a visible labor location, then CFL.
ExportChoices TfrmFabExport::ChosenExport() const {
    QString labor = ActiveWarehouse();
    if (laborRow_->isVisible())
        labor = cboLabor_->currentText().left(4);
    if (chkCFL_->isChecked())
        labor = "CFL";
    const QString order = cboOrder_->currentText();
    // The loose half never carries an order suffix, and neither does N/A. Otherwise the suffix is
    // the first four characters of the order entry.
    const bool suffixed = order.left(3) != "N/A" && !LooseHalfOnly();
    // The labor callback holds a pointer to this window and is meant for use while the window
    // lives; it is left null when the user did not ask to adjust labor.
    return {.jobFileName = jobFileName_,
            .fab = chkFab_->isEnabled() && chkFab_->isChecked(),
            .loose = chkLoose_->isEnabled() && chkLoose_->isChecked(),
            .looseEntryOrder = chkEntryOrder_->isChecked(),
            .daywork = chkDaywork_->isChecked(),
            .nationalPricing = chkNational_->isChecked() && chkNational_->isEnabled(),
            .usePlasTac = chkPlasTac_->isChecked(),
            .useTypicalLabor = context_.output.price.priceTypicalWelds || IsCheckedAndShown(chkTypical_),
            .fabWarehouse = FabCode(),
            .activeWarehouse = ActiveWarehouse(),
            .laborCode = labor,
            .orderSuffix = suffixed ? order.left(4) : QString(),
            .customerId = edtCustomerID_->text().trimmed(),
            .scrapText = edtScrap_->text(),
            .adjustLabor = chkAdjustLabor_->isChecked()
                               ? std::function<void(WorkTable&)>([this](WorkTable& table) { AdjustLabor(table); })
                               : nullptr};
}

void TfrmFabExport::AdjustLabor(WorkTable& table) const {
    // The notice is taken down while the labor is reviewed, then put back with the wording Proceed
    // gave it.
    context_.progress.Hide();
    ReviewLaborOf(table);
    context_.progress.Show("Creating Export");
}

bool TfrmFabExport::ReadyToProceed() {
    const Row& h = header_.Current();
    const QString city = h.Trimmed(JobHeader::ShipToCity), state = h.Trimmed(JobHeader::ShipToState),
                  zip = h.Trimmed(JobHeader::ShipToZip), country = h.Trimmed(JobHeader::ShipToCountry);
    // The address is compared only when all four parts are filled in; an incomplete one passes
    // without a question. On a mismatch the user may still go on.
    if (!city.isEmpty() && !state.isEmpty() && !zip.isEmpty() && !country.isEmpty() &&
        !ZipAgreesWithCityState(db_, city, state, zip) &&
        MessageBoxTop(context_.prompts,
                      "Ship-To City, State, Zip does not seem to match.\r\nDo you want to continue with this "
                      "combination?",
                      "INVALID ZIP", Buttons::YesNo, BoxIcon::Question) != Answer::Yes)
        return false;
    // BuildQuote is handed the job connection and not these data sets, so edits still pending
    // would be absent from the quote.
    PostEdits();
    if (CustomerMissing()) {
        ShowInfo(context_.prompts, "Please enter a Customer ID.", "Customer ID not assigned");
        edtCustomerID_->setFocus();
        return false;
    }
    if (!db_.Branches().BranchXMLavailable(ActiveWarehouse())) {
        ShowInfo(context_.prompts, "Please select an Order Location that is in the Brennic system.",
                 "Order Location not allowed");
        cboFab_->setFocus();
        return false;
    }
    return true;
}

// The steps run in a fixed order: checks, clearing the old list, building and saving, posting,
// notes, then transfers. A document that could not be made ends it early, and so nothing is
// posted.
void TfrmFabExport::Proceed() {
    if (!ReadyToProceed())
        return;
    const QString nonStock = header_.Current().Get(JobHeader::NonStock).ToText().trimmed();
    // The old list is deleted before anything is built, so it cannot be taken for the new one. If
    // it cannot be deleted, the export does not start.
    const QString pdf = reported_.PdfPath("_NonStock.pdf");
    if (!nonStock.isEmpty() && !DeleteFileOrWarn(context_.prompts, pdf, pdf))
        return;
    // Typical weld labour ticked here holds for this export only; the price book's choice stays as it was.
    const ExportChoices choices = ChosenExport();
    std::optional<QString> document;
    {
        const WaitCursor wait;
        // Keeps the window from closing and blocks location changes while the quote is built. The
        // flag, the cursor and the notice all end with this block, before Post puts up its own
        // notice.
        const Scoped exporting(exporting_, true);
        btnProceed_->setEnabled(false);
        const ProgressScope notice(context_.progress, "Creating Export");
        document = SaveDocument(choices);
    }
    if (!document) {
        // SaveDocument has already told the user why. The flag keeps later calls to Refresh from
        // enabling Proceed.
        failed_ = true;
        btnProceed_->setEnabled(false);
        return;
    }
    if (chkPost_->isChecked())
        Post(*document);
    ShowNotes();
    // The user has been told of a list that could not be written: the export ends there, and neither the quote
    // tracking nor the job log hears of it.
    const bool listed =
        nonStock.isEmpty() || PrintNonStockList(context_, header_.Current(), reported_.PdfPath("_NonStock.pdf"));
    if (listed) {
        AfterProceed();
        // Checked, shown and enabled are all needed: a remembered tick in a hidden or disabled box
        // opens nothing.
        if (IsCheckedAndShown(chkVelmost_) && chkVelmost_->isEnabled())
            OpenQuoteTracking(true);
        if (IsCheckedAndShown(chkRezUre_) && chkRezUre_->isEnabled())
            OpenJobLog();
    }
    // A second Proceed for the other half does not repeat the transfers, unless a change of
    // location enables the Velmost box again. AfterProceed does not touch these boxes, as they are
    // not in `inputs_`.
    chkVelmost_->setEnabled(false);
    chkRezUre_->setEnabled(false);
}

// Turns any standard exception from building or writing into a message and an empty result, so
// Proceed needs only one test. On success it returns the path of the saved file, which Post sends.
std::optional<QString> TfrmFabExport::SaveDocument(const ExportChoices& choices) {
    try {
        // Kept in a member because WriteNotes and ShowNotes need its notes after this method has
        // returned.
        built_ = BuildQuote(db_, job_, choices);
        const QString path = SaveQuote(saveFolder_, JobName(), built_.document);
        WriteNotes();
        return path;
    } catch (const std::exception& error) {
        context_.progress.Hide();
        ShowInfo(context_.prompts, "The quote was not made, and nothing was posted:\r\n" + MessageOf(error),
                 "Fab Export");
        return std::nullopt;
    }
}

// Replaces both note files on each export. Every line ends in a line break, so the items A and B
// give two full lines. ShowNotes deletes a file again when there is nothing in it to show.
void TfrmFabExport::WriteNotes() const {
    DeleteFile(SpecialItemsPath());
    DeleteFile(MissingPartsPath());
    WriteTextFile(SpecialItemsPath(), built_.notes.specialItems.join("\r\n") + "\r\n");
    WriteTextFile(MissingPartsPath(), built_.notes.missingParts.join("\r\n") + "\r\n");
}

void TfrmFabExport::Post(const QString& document) {
    memo_->clear();
    postFailure_.clear();
    SetStatus("  Posting XML");
    // For a job file named Tower, the copy of the answer is saved beside the quote as
    // Tower-Response.TXT.
    const QString base = IncludeTrailingBackslash(saveFolder_) + JobName();
    // Running this inside a lambda ends the progress notice before the reply is shown, and still
    // lets the result be constant.
    const QuoteReply reply = [&] {
        const ProgressScope notice(context_.progress, "Posting XML", true);
        return PostQuote(context_, Service(),
                         {.document = document,
                          .lastResponse = context_.folders.userDataFolder + "LastXMLResponse.HTM",
                          .responseCopy = base + "-Response.TXT"});
    }();
    ShowReply(reply);
    // Has to come before the inputs are locked. LooseHalfOnly counts the loose box only while it
    // is enabled, so after the lock the bid of a loose half would land in the fab field.
    StoreBid(reply);
    // Set whatever the service answered, so the same half cannot be sent twice by another press of
    // Proceed.
    sent_ = true;
    for (QWidget* input : inputs_)
        input->setEnabled(false);
}

QuoteService TfrmFabExport::Service() {
    const ReportOptions& report = context_.report;
    const int limit = context_.site.quoteTimeLimit;
    // Storing the text in `postFailure_` as well lets it outlast the next Refresh, which rewrites
    // the status line.
    const auto failed = [this](const QString& outcome) { SetStatus(postFailure_ = "  " + outcome); };
    // Developer mode uses the test address and asks only for a fetch, and it takes precedence over
    // the address choice in the report options.
    if (context_.flags.developerMode)
        return {.url = context_.site.quoteTestUrl,
                .trustedRoots = TrustedRoots(context_.settings),
                .limitSeconds = limit,
                .fetchOnly = true,
                .failed = failed};
    return {.url = report.xmlUrlReal ? context_.site.quoteUrl : report.xmlUrlTest,
            .trustedRoots = TrustedRoots(context_.settings),
            .limitSeconds = limit,
            .sending = [this](qint64 sent,
                              qint64 total) { SetStatus(QString(" Sent %1 bytes of %2 total").arg(sent).arg(total)); },
            .failed = failed};
}

void TfrmFabExport::ShowReply(const QuoteReply& reply) {
    memo_->setPlainText(reply.memo);
    folderRow_->setVisible(false);
    grbReply_->setVisible(true);
    // Refresh decides on this hint again the next time it runs.
    lblCustomerWarning_->setVisible(false);
    // The window grows by the reply, and is moved up where its foot would leave the screen.
    layout()->activate();
    KeepFormOnMonitor(*this);
}

// Each half of a split job has its own bid field, so sending the loose half does not overwrite the
// fab bid. The number is posted at once and does not wait for the window to close.
void TfrmFabExport::StoreBid(const QuoteReply& reply) {
    if (!reply.bid)
        return;
    header_.Set(LooseHalfOnly() ? JobHeader::LooseBidNumber : JobHeader::BidNumber, *reply.bid);
    header_.Post();
}

// Works on the files that WriteNotes left. Special items are always shown, missing part numbers
// only if the user agrees; a file with nothing to show, or one declined, is deleted.
void TfrmFabExport::ShowNotes() {
    if (built_.notes.specialCount > 0) {
        ShowInfo(context_.prompts, "Special Priced Items report will be displayed next.", "SPECIAL PRICED ITEMS");
        ShowWrittenText(context_, SpecialItemsPath());
    } else {
        DeleteFile(SpecialItemsPath());
    }
    // The first two lines of the log are its heading.
    if (built_.notes.missingParts.size() > 2 &&
        MessageBoxTop(context_.prompts, "Some items had no Part #\r\n\r\nDo you want to see the report?",
                      "MISSING PART NUMBERS FOUND", Buttons::YesNo, BoxIcon::Question) == Answer::Yes)
        ShowWrittenText(context_, MissingPartsPath());
    else
        DeleteFile(MissingPartsPath());
}

// Without a post there is no reply to read, so the window closes with Ok. After a post it stays
// open, and for a split job the inputs are unlocked for the other half.
void TfrmFabExport::AfterProceed() {
    if (!chkPost_->isChecked()) {
        Finish(Answer::Ok);
        return;
    }
    btnAbort_->setText("Exit");
    btnAbort_->setEnabled(true);
    if (Split()) {
        // The other half of a split job may be sent next.
        for (QWidget* input : inputs_)
            input->setEnabled(true);
        // Follows the unlocking, because it reads which halves are enabled and disables again
        // those inputs that do not apply.
        UpdateScrapModes();
        // UpdateScrapModes has just put the folder row back, so the reply that the user still has
        // to read is restored here.
        grbReply_->setVisible(true);
        folderRow_->setVisible(false);
    }
    Refresh(Occasion::Quiet);
}

void TfrmFabExport::OpenQuoteTracking(bool afterExport) {
    // The other window is given the job's paths, so pending edits are written first. The two
    // queries afterwards pick up what it may have changed.
    PostEdits();
    context_.windows.Open(EditQuoteTracking{.jobPath = reported_.ListedPath(),
                                            .workingPath = reported_.WorkingPath(),
                                            .markListingCompleted = afterExport,
                                            .sendUnseen = afterExport});
    header_.Requery();
    other_.Requery();
}

// Edits are posted twice: first what the user entered, then what the import put into the header
// and other rows. If the import reports false, the header window does not open. A new file name is
// passed to the listing together with the job ID, joined by a line break.
void TfrmFabExport::OpenJobLog() {
    PostEdits();
    if (!ImportFromRezUre(context_, header_, other_, jobFileName_))
        return;
    PostEdits();
    const EditHeader::Result result = context_.windows.Open(EditHeader{.jobPath = reported_.ListedPath(),
                                                                       .workingPath = reported_.WorkingPath(),
                                                                       .custID = context_.customer.currentCustID,
                                                                       .showJobLog = true,
                                                                       .owner = headerNews_});
    // What the header posted is passed on while this window can still pass it.
    context_.messages.Drain();
    header_.Requery();
    other_.Requery();
    // The listing renames the job's file once it has closed; the export goes on with it as it is.
    if (!result.newFileName.isEmpty())
        reported_.Owner().Post(ListingMessage::RenamePending, {0, 0, result.newFileName + '\n' + result.rezUreJobID});
}

// Sends a chosen file as it is, without building a quote. Unlike Post it neither sets `sent_` nor
// locks the inputs, but a bid in the reply is still stored, in the field of the half that is
// ticked.
void TfrmFabExport::PostExisting() {
    const std::optional<QString> path = context_.prompts.ChooseFile(
        {FileBox::Kind::Open, "Post Existing", saveFolder_, "Markup Language Files (*.xml);;All Files (*)"});
    if (!path || path->isEmpty())
        return;
    memo_->clear();
    postFailure_.clear();
    SetStatus("  Posting XML");
    const QuoteReply reply = [&] {
        const ProgressScope notice(context_.progress, "Posting XML", true);
        return PostExistingQuote(context_, Service(), *path);
    }();
    ShowReply(reply);
    StoreBid(reply);
}

void ShowFabExport(const ReportedJob& job) {
    // Reads both locations from the job itself, joined as in "NNA|KVTC"; a job without a header
    // row gives an empty text.
    const auto warehouses = [&job] {
        const std::optional<Row> header = job.Job().QueryFirst("SELECT Warehouse, LooseWarehouse FROM JobHeader");
        return header ? header->Trimmed(JobHeader::Warehouse) + "|" + header->Trimmed(JobHeader::LooseWarehouse)
                      : QString();
    };
    // Taken before the window opens, since the window may change either location in the job.
    const QString before = warehouses();
    ShowTracedFromHub<TfrmFabExport>(job, "btnExportClick", "frmFabExport");
    // A listing whose job now ships from other locations checks its material against them.
    if (const QString after = warehouses(); after != before) {
        const BranchLookups branches = job.Db().Branches();
        // The text is split at the bar again: section 0 is the fab location, section 1 the loose
        // one.
        job.Owner().Post(ListingMessage::CheckBranchMaterial, {branches.BranchSortOrder(after.section('|', 0, 0)),
                                                               branches.BranchSortOrder(after.section('|', 1, 1))});
    }
}

// Registers handlers that copy this window's settings to and from a preference file. They hold a
// reference to the context, which must therefore outlive them; the database object itself is not
// kept.
void ProvideFabExportSettings(const TModDB& db) {
    using Export = ExportPreferenceGroup<PreferenceGroup::ExportReport>;
    using Import = ImportPreferenceGroup<PreferenceGroup::ExportReport>;
    const Context& context = db.context;
    context.windows.Provide<Export>(
        [&context](const Export& request) { CopyFabExportSettings(context.settings, request.file); });
    // The same copy with source and target exchanged: the file's values go into the program's
    // settings.
    context.windows.Provide<Import>(
        [&context](const Import& request) { CopyFabExportSettings(request.file, context.settings); });
}

}  // namespace korvel
