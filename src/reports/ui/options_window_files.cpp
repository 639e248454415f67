/*
 * Carries options between the window and option files or the current job, and handles the label
 * printer, the schedule folder and the quote address. Saving and retrieving begin with Pull and
 * SaveSizeBreaks, so that edits still in the controls are taken in first. A retrieval ends with
 * LoadOrderings and ReadOptions, which show the outcome.
 */
#include "core/folders.h"
#include "core/preferences.h"
#include "core/requests/branch_windows.h"
#include "core/requests/select_file.h"
#include "core/site_settings.h"
#include "core/window_directory.h"
#include "data/options/job_options.h"
#include "platform/net/raw_printer.h"
#include "platform/report/outputs.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "reports/options/option_file_reader.h"
#include "reports/ui/options_window_form.h"
#include "tessellib/label_printer.h"
#include "tessellib/message_boxes.h"

namespace korvel {

void TfrmReportOptions::SaveToFile() {
    Pull();
    SaveSizeBreaks();
    SaveOptionsFile(db_, options_, FileJob());
}

void TfrmReportOptions::RetrieveFromFile() {
    const auto chosen =
        context_.windows.Open(SelectFile{.mode = ImportMode::OptionsSelect, .caption = "Retrieve Saved Options"});
    if (chosen.answer != Answer::Ok || chosen.fileNames.isEmpty())
        return;
    context_.folders.optFolder = IncludeTrailingBackslash(chosen.folder);
    Pull();
    SaveSizeBreaks();
    // The retrieval works on a copy of the options, and it is given a main size only when there is
    // a job to hold one.
    OptionsRetrieval retrieval{options_, job_ ? std::optional(WeldSize()) : std::nullopt, dots_->isChecked()};
    const RetrievalResult result = ReadOptionsFile(db_, chosen.Path(), retrieval);
    // A refused file leaves options_ as pulled from the controls.
    if (result == RetrievalResult::Refused)
        return;
    options_ = retrieval.options;
    // Setting the first list is enough, as the other follows it. It has to happen before Store,
    // which reads the size from this list.
    if (retrieval.weldSize)
        weldSizes_.front()->setCurrentText(*retrieval.weldSize);
    // ReadOptions below reads the stored settings again, so the file's options must be stored
    // first or the old ones would come back.
    Store();
    retrieveNote_ = context_.preferences.retrieveBarcodeOptions ? "\r\nIncluding Barcode options" : "";
    TellRetrieval(db_, result, {}, retrieval.refused);
    // Every list shows what the file put in the table, so the next click does not write the old order back.
    LoadOrderings();
    ReadOptions();
}

void TfrmReportOptions::RetrieveFromJob() {
    Pull();
    SaveSizeBreaks();
    if (!LoadReportOptions(context_, *job_, sorting_))
        return;
    LoadOrderings();
    ReadOptions();
    ShowInfo(context_.prompts, "Retrieved options have been set" + retrieveNote_, "Retrieval complete");
}

void TfrmReportOptions::AdjustScheduleLocation() {
    if (!job_ || !context_.windows.Offers<EditLocations>())
        return;
    const WaitCursor wait;
    context_.windows.Open(EditLocations{.columns = LocationColumns::ZazAdiziFolders, .pendingLocation = warehouse_});
}

void TfrmReportOptions::ShowPrinter() {
    printer_->setText("  Label Printer (" + LabelPrinterShown(ListPrinters(), options_.labelPrinterIndex) + ")  ");
}

void TfrmReportOptions::ChooseLabelPrinter() {
    const auto chosen = ChoosePrinter(this);
    if (!chosen)
        return;
    // The choice is written at once and does not wait for the window to close. A name missing from
    // the list is stored as -1.
    options_.labelPrinterIndex = static_cast<int>(ListPrinters().names.indexOf(*chosen));
    context_.settings.WriteInteger(kSettingsSection, "LabelPrinterIndex", options_.labelPrinterIndex);
    ShowPrinter();
}

void TfrmReportOptions::ShowAddressInForce() {
    // The test address comes from the editor and not from options_, so the label can follow the
    // typing before any Pull.
    url_->setText(options_.xmlUrlReal ? context_.site.quoteUrl : static_cast<QLineEdit&>(Find("edtXMLURL")).text());
}

}  // namespace korvel
