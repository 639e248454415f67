// The bundling window's output: the bundling report on paper or as a PDF, and the ID sheets.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "bundling/bundling_report.h"
#include "bundling/pdf_upload.h"
#include "bundling/pieces.h"
#include "bundling/scheduler_counts.h"
#include "bundling/scheduler_link.h"
#include "bundling/sections.h"
#include "bundling/ui/bundling_form.h"
#include "bundling/ui/bundling_report_pages.h"
#include "bundling/ui/id_sheets_window.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/ui/report_output.h"
#include "data/bitrip/bitrip_client.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/texts.h"
#include "data/line_queries.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/placement.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {

/// Counts the bundles and sets the combine boxes: a bundle holding both kinds forces them together.
void TfrmBundling::CountOutputBundles() {
    // The counts are kept for RunBundlingReport, which combines them as the boxes say. They must
    // therefore be taken before each report, as PdfClick and PrintClick both do.
    counts_ = CountBundles(pieces_.All(), Output());
    // A shared bundle ticks the box and locks it; otherwise the box is cleared and free. Each
    // count thus replaces an earlier choice of the user.
    const auto force = [](QCheckBox* box, bool shared) {
        box->setChecked(shared);
        box->setEnabled(!shared);
    };
    force(chkCombineLinesNipples_, counts_.LinesNipplesShared());
    force(chkCombineWeldMains_, counts_.WeldedMainsShared());
}

void TfrmBundling::CopyWeights(bool force) {
    // The result decides more than the two controls below: RunBundlingReport adds up weights only
    // while hasWeights_ is set.
    hasWeights_ = CopyWeightsToBundling(*job_, pieces_, force, context_.progress);
    chkReportWeights_->setVisible(hasWeights_);
    lblNoWeights_->setVisible(!hasWeights_);
}

void TfrmBundling::WeighPiecesAfresh() {
    // The job has to be weighed first, or the pieces would be given the earlier weights.
    WeighJob();
    CopyWeights(true);
}

void TfrmBundling::PdfClick() {
    // Until the bundling has been presented there is nothing to put out, so the click is ignored.
    if (!presented_)
        return;
    // Editing stays off while the group is open; ProceedClick and AbortClick turn it on again.
    EnableEditing(false);
    edtPDFfile_->setText(ProposedPdfName(request_.jobFileName, edtOutputTag_->text(), start_.name));
    CountOutputBundles();
    // The group is fitted to its contents before it is centred, since the weight box or the label
    // in its place may have changed its size.
    grpPrint_->adjustSize();
    CenterControlInForm(*grpPrint_, *this);
    grpPrint_->show();
    grpPrint_->raise();
    grid_->setFocus();
    // Nobody is asked in this case: the proposed name is used at once.
    if (start_.pdfOnly)
        ProceedClick();
}

// A window that only makes the PDF closes once it tried, whatever came of it.
void TfrmBundling::ProceedClick() {
    // The group is hidden only after a PDF was written, so after a refused name or a failed output
    // it is still there for another try.
    RunGuarded([this] { RunBundlingReport(true); });
    EnableEditing(true);
    // The zero timer lets this handler and its callers return before the window closes, and is
    // dropped if the window is gone by then.
    if (start_.pdfOnly)
        QTimer::singleShot(0, this, [this] { CloseWindow(); });
}

void TfrmBundling::AbortClick() {
    grpPrint_->hide();
    EnableEditing(true);
    grid_->setFocus();
}

void TfrmBundling::PrintClick() {
    if (!presented_)
        return;
    // The PDF group does not open for printing, but its combine boxes are read all the same, so
    // they are set from a fresh count here.
    CountOutputBundles();
    RunGuarded([this] { RunBundlingReport(false); });
    grid_->setFocus();
}

void TfrmBundling::ShowIdSheetWindow() {
    // A cell still being edited is posted first, so that its value counts in the weights, keys and
    // sheets.
    grid_->Post();
    WeighPiecesAfresh();
    // Taken once, so that the sort keys and the sheets cover the same pieces.
    const RowFilter output = Output();
    {
        const ProgressScope notice(context_.progress, "Gathering tag info");
        // Marked stale so that the refresh does not take the existing keys as current. The block
        // ends the notice before the sheets open.
        pieces_.changes.bundleKeysStale = true;
        RefreshBundleSortKeys(pieces_, output, context_.report.sortAlphaFirst);
        WriteChanges();
    }
    // The callback below holds this reader by reference, so it can be used only until this method
    // returns.
    const KindReader kinds(db_, *job_);
    ShowIdSheets(db_, {.job = *job_,
                       .jobFolder = request_.jobFolder,
                       .pieces = pieces_.All(),
                       .output = output,
                       .tagFilter = edtOutputTag_->text(),
                       .initials = edtInit_->text().trimmed(),
                       .sectionCode = static_cast<int>(start_.section),
                       .hasHangers = HasKind(SecType::Hanger),
                       .hasAssemblies = HasKind(SecType::Assembly),
                       .lineTypeCode = [&kinds](const Row& row) { return kinds.KindOf(row).lineTypeCode; },
                       .bitRipProject = bitRipConnected_ ? bitRipProject_ : QString(),
                       .noPrinterTold = &noPrinterTold_});
    grid_->setFocus();
}

bool TfrmBundling::HasKind(SecType type) const {
    // Looks at the whole section and not at the output filter: a hanger in BDL2 counts even when
    // only BDL1 is put out. With no pieces the answer is false.
    return std::ranges::any_of(pieces_.All(),
                               [&](const Row& row) { return section_(row) && row[BundlingLine::SecType] == type; });
}

void TfrmBundling::RunBundlingReport(bool toPdf) {
    const QString name = edtPDFfile_->text().trimmed();
    if (toPdf && !IsPlainPdfName(name)) {
        ShowInfo(context_.prompts, "Enter a file name ending in .pdf, without a folder", "File Name");
        return;
    }
    grid_->Post();
    // The user's own changes are written before the sort keys are touched; the second write below
    // stores what refreshing those keys changed.
    WriteChanges();
    // Held in an optional so that it can be ended before the method returns.
    std::optional<ProgressScope> notice(std::in_place, context_.progress, "Creating Report");
    context_.output.RearmTruncationWarning();
    const RowFilter output = Output();
    // A window that only makes the PDF sorts by bundle and adds the cover sheet whatever the boxes
    // say.
    const bool byBundle = chkOutputTagOrder_->isChecked() || start_.pdfOnly;
    RefreshBundleSortKeys(pieces_, output, context_.report.sortAlphaFirst);
    WriteChanges();
    // A job without a header row gets a new one in its place, so the report can still be made.
    const Row header = job_->QueryFirst("SELECT * FROM JobHeader").value_or(job_->NewRow("JobHeader"));
    double weight = 0;
    // "Print" leaves the PDF group closed: the box is wanted whenever the job weighs, not only while it shows.
    if (hasWeights_ && chkReportWeights_->isChecked())
        WeighPiecesAfresh();
    // Asked a second time because weighing afresh sets hasWeights_ anew and may clear it. Pieces
    // outside the output are skipped: 120 and 80 inside with 50 outside give 200.
    if (hasWeights_ && chkReportWeights_->isChecked())
        for (const Row& row : pieces_.All())
            if (output(row))
                weight += row[BundlingLine::Weight];
    const BundlingReportInput input{
        .context = context_,
        .job = *job_,
        .jobFileName = request_.jobFileName,
        .projectName = header.Trimmed(JobHeader::Project_Name),
        .companyName = header.Trimmed(JobHeader::CompanyName),
        .tagFilter = edtOutputTag_->text(),
        .rows = ReportRows(pieces_.All(), output,
                           {.byKind = chkSortByType_->isChecked(),
                            .byBundle = byBundle,
                            .entryOrder = order_ == GridOrder::Entry,
                            .allByLabel = start_.section == BundlingSection::AllByLabel,
                            .pdfOnly = start_.pdfOnly}),
        .counts = CombinedCounts(counts_, chkCombineLinesNipples_->isChecked(), chkCombineWeldMains_->isChecked()),
        .combineLinesNipples = chkCombineLinesNipples_->isChecked(),
        .combineWeldMains = chkCombineWeldMains_->isChecked(),
        .byKind = chkSortByType_->isChecked(),
        .allByLabel = start_.section == BundlingSection::AllByLabel,
        .coverSheet = chkCoverSheet_->isChecked() || start_.pdfOnly,
        .totalWeight = weight,
        .showAbbr = chkShowAbbr_->isChecked(),
        .noFittingAbbr = SectionSettingsOf(db_).noFittingAbbr,
        .abbrDescription = [this](const QString& abbr) { return db_.Abbrs().GetAbbrDescTrimmed(abbr); },
        .translate = [this](const QString& text) { return db_.Words().Translate(text); }};
    const ReportDefinition report = BundlingReport(input, toPdf);
    // Printing ends here, leaving the PDF group, pdfWritten_ and the upload alone.
    if (!toPdf) {
        OutputToPrinter(context_, report, this);
        return;
    }
    // Folder and name are simply joined, so the job folder must end with its separator.
    if (!OutputToPdf(context_, report, request_.jobFolder + name))
        return;
    // Noted before the upload, so a PDF that could not be sent still counts as written.
    pdfWritten_ = request_.jobFolder + name;
    grpPrint_->hide();
    if (bitRipConnected_) {
        // The upload has a notice of its own, which the user can abort.
        notice.reset();
        // An empty text means success; a failed upload is only reported, and the file stays in the
        // job folder.
        const QString error = UploadBundlingPdf(context_, request_.jobFolder + name, name);
        if (!error.isEmpty())
            ShowInfo(context_.prompts, "The PDF could not be sent to BitRip.\r\n" + error, "Upload failed");
    }
}

// The file and the project are the developer's own: the upload takes the temporary folder's BitRipTest.pdf, the
// service the project named in the settings.
void TfrmBundling::BitRipTestClick() {
    const QString name = "BitRipTest.pdf";
    const QString error = UploadBundlingPdf(context_, context_.folders.tempWorkFolder + name, name);
    ShowInfo(context_.prompts,
             error.isEmpty() ? "Uploaded " + name : "The PDF could not be sent to BitRip.\r\n" + error, "BitRip");
}

void TfrmBundling::ProjectTestClick() {
    BitRipClient client(context_);
    const auto project = client.BitRipGetProject(context_.settings.ReadString("BitRip", "TestProject", "test"));
    // The answer is shown as compact JSON in the status label, or as "No project" when none came
    // back.
    lblStatus_->setText(project ? QString::fromUtf8(QJsonDocument(*project).toJson(QJsonDocument::Compact))
                                : QString("No project"));
}

}  // namespace korvel
