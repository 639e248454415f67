/*
 * Runs the report options window from opening to closing. The constructor builds the pages and
 * hides what the user's role does not show, FormShow reads the stored options into options_ and
 * fills the controls, and FormClose pulls the controls back and stores the result. options_ is the
 * working copy that the pages share; context_.report holds the options in force. A job, when the
 * request names one, adds its main size and warehouse. Users without a role get a different
 * window.
 */
#include "reports/ui/options_window.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include "core/current_job.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/roles.h"
#include "core/sizes.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/open/databases.h"
#include "data/open/own_file.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/scheduler_warehouse.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "reports/options/option_file_reader.h"
#include "reports/options/option_rules.h"
#include "reports/ui/customer_options_window.h"
#include "reports/ui/options_window_form.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {

TfrmReportOptions::TfrmReportOptions(const TModDB& db, const EditReportOptions& request)
    : ToolWindow("frmReportOptions", "Report Options", WindowKind::Dialog),
      db_(db),
      context_(db.context),
      request_(request),
      sorting_(*db.Files().sorting) {
    SetHelpPage("Report_Options.htm");
    setWindowTitle("Reports");
    pages_ = Named("PageControl1", new QTabWidget);
    pages_->setUsesScrollButtons(false);
    // The pages and the bottom row must exist before the next steps: ApplyRoles looks controls up
    // by name, and ShowJobWeldSize shows jobRetrieve_ and folderLink_, which are created there.
    AddPages();
    SetBody(Stack({pages_, BottomRow()}));
    ApplyRoles();
    if (!request_.jobPath.isEmpty())
        ShowJobWeldSize();
}

void TfrmReportOptions::FormShow() {
    const WaitCursor wait;
    if (context_.roles.HasRole()) {
        if (db_.Files().men.All().empty())
            OpenMenPerArea(db_);
        LoadSchedulerSettings(db_);
    }
    LoadOrderings();
    pages_->setCurrentIndex(0);
    // The data folder is the fallback; a job together with a role replaces it with the folder
    // found for the job's warehouse.
    scheduleFolder_ = context_.folders.dataFolder;
    if (job_ && context_.roles.HasRole()) {
        scheduleFolder_ = CheckJobSchFile(db_, warehouse_, false);
        branch_->setText("Location: (" + warehouse_ + ") " + db_.Available().BranchName(warehouse_));
    }
    ReadOptions();
    // ReadOptions has already run UpdateControlStates with this flag still false, so it runs again
    // now that the flag is set.
    pagesReady_ = true;
    UpdateControlStates();
}

void TfrmReportOptions::FormClose() {
    RunGuarded([this] { Commit(); });
}

bool TfrmReportOptions::FormKeyDown(const QKeyEvent& key) {
    if (key.key() == Qt::Key_F11) {
        // The zero timer puts the closing off until the event loop runs again, after this key
        // event has been dealt with.
        QTimer::singleShot(0, this, [this] { Finish(Answer::Cancel); });
        return true;
    }
    if (key.key() == Qt::Key_F12) {
        ShowPlacement();
        return true;
    }
    return false;
}

// Hidden tabs keep their place and their controls, so page numbers do not shift and Push and Pull
// still carry the options on them. Find asserts that a name exists, so renaming a control or page
// means changing these lists too.
void TfrmReportOptions::ApplyRoles() {
    const bool role = context_.roles.HasRole();
    for (const char* page :
         {"TabSheetLabelPrinter", "TabSheetZazAdizi", "TabSheetXML", "TabSheetExport", "TabSheetBarCode"})
        pages_->setTabVisible(pages_->indexOf(&Find(page)), role);
    for (const char* control : {"pnlPricingScrapRow", "pnlScrap", "chkGroovedFitAsLoose", "grbLineLabelOrdering",
                                "grbWeldLabelOrdering", "chkBinLocations", "chkBinAltShow", "lblXMLurl"})
        Find(control).setVisible(role);
    for (QWidget* copy : copyButtons_)
        copy->setVisible(role);
    brennicScrap_->setVisible(HasFlagFile(context_.folders, FlagFile::BrennicReport));
    nap_->setVisible(context_.roles.adminMode || HasFlagFile(context_.folders, FlagFile::Nap));
}

void TfrmReportOptions::ShowJobWeldSize() {
    for (QWidget* row : weldRows_)
        row->setVisible(true);
    jobRetrieve_->setVisible(true);
    folderLink_->setVisible(true);
    // A connection handed in by the caller is only borrowed. Otherwise the file at jobPath is
    // opened here and ownJob_ keeps it open for the window's life, while job_ points to whichever
    // is in use.
    if (request_.job)
        job_ = request_.job;
    else
        job_ = (ownJob_ = OpenOwnFile(context_.prompts, request_.jobPath)).get();
    // A job without a header row is shown with an empty size and an empty warehouse.
    const auto header = job_->QueryFirst("SELECT * FROM JobHeader");
    const QString size = header ? header->Trimmed(JobHeader::WeldSize) : QString();
    warehouse_ = header ? header->Trimmed(JobHeader::Warehouse) : QString();
    for (QComboBox* sizes : weldSizes_)
        sizes->setCurrentText(size);
}

std::optional<OptionFileJob> TfrmReportOptions::FileJob() const {
    if (!job_)
        return std::nullopt;
    return OptionFileJob{request_.listedFolder, ExtractNamePart(request_.jobPath), WeldSize()};
}

void TfrmReportOptions::ReadOptions() {
    ReadOptionsKeeping(context_.report);
}

void TfrmReportOptions::ReadOptionsKeeping(const ReportOptions& edited) {
    options_ = ReadReportOptions(context_, context_.settings, edited);
    // Store compares against this value to see whether the letter order changed since it was read.
    sortAlphaFirstLoaded_ = options_.sortAlphaFirst;
    // Stored choices that the pages' rules do not allow together are shown as the close will store them.
    ApplyExclusions(options_, {});
    ShowSizeBreaks();
    ApplySizeGroupRule();
    // Push comes before the functions below because ShowBarcodeForms rewrites texts that Push has
    // just set, and ShowAddressInForce may read the address from its editor.
    Push();
    ShowBarcodeForms();
    ShowAddressInForce();
    ShowPrinter();
    ShowMen();
    UpdateControlStates();
}

/// The barcode figures read as the shop writes them, and outlets never set show the printer's own count.
void TfrmReportOptions::ShowBarcodeForms() {
    auto& outlets = static_cast<QLineEdit&>(Find("edtBCAddDiaOutlets"));
    // Only the editors change in this function; options_ takes the new texts at the next Pull.
    if (TextToIntParsed(outlets.text()) == 0)
        outlets.setText("15");
    for (const char* name : {"edtBCReportVerticalRatio", "edtBCReportHorizontalRatio", "edtBCReportVerticalRatioPDF",
                             "edtBCReportHorizontalRatioPDF"}) {
        auto& ratio = static_cast<QLineEdit&>(Find(name));
        const QString rounded = RoundTo2Text(static_cast<float>(TextToFloatParsed(ratio.text())));
        ratio.setText(VarInchesToFractionText(rounded, context_.fractionMode));
    }
}

// The two boxes set by hand repeat options that already have a bound box on another page. They are
// not in the bindings, so controls_.Push does not reach them.
void TfrmReportOptions::Push() {
    controls_.Push();
    optimizedScrapExport_->setChecked(options_.includeOptimizedScrap);
    fittingsLines_->setChecked(options_.cutListIncludeFittings);
}

void TfrmReportOptions::Pull() {
    controls_.Pull();
    // The two kinds of length barcode share one pair of buttons, but each is an option of its own.
    options_.barcodeIncludeCode39 = static_cast<QAbstractButton&>(Find("rdoBCincludeCode39")).isChecked();
    // The member is one less than the place in the list, so 2 fetches entry 3. value() gives an
    // empty text when the place is outside the table, as when nothing is selected.
    options_.maxNippleLengthText = NippleLengthTable().value(options_.nippleLen + 1);
    options_.shortNippleLengthText = NippleLengthTable().value(options_.shortNippleLen + 1);
}

void TfrmReportOptions::ShowPlacement() {
    const ProgressScope notice(context_.progress, "Showing Options");
    raise();
    const QScreen* screen = this->screen();
    const QRect desktop = screen->virtualGeometry();
    context_.progress.SetStatus("Form.Top=" + QString::number(y()) + ", Left=" + QString::number(x()));
    context_.progress.SetStatus("Monitor.Top=" + QString::number(screen->geometry().top()) +
                                    ", Left=" + QString::number(screen->geometry().left()) + ", Monitor.MonitorNum=" +
                                    QString::number(QGuiApplication::screens().indexOf(screen)),
                                2);
    context_.progress.SetStatus("Screen.DesktopTop=" + QString::number(desktop.top()) +
                                    ", DesktopLeft=" + QString::number(desktop.left()) +
                                    ", Screen.MonitorCount=" + QString::number(QGuiApplication::screens().size()),
                                3);
    // The nested loop holds the notice for five seconds while the window goes on handling events.
    QEventLoop wait;
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    wait.exec();
}

void TfrmReportOptions::Store() {
    // Without a job the main size in force stays as it is, and the listings with it.
    const bool mainSizeChanged = job_ && WeldSize() != context_.job.jobWeldSize;
    const bool sortChanged = options_.sortAlphaFirst != sortAlphaFirstLoaded_;
    // Both comparisons are made before the size in force and sortAlphaFirstLoaded_ take their new
    // values below; afterwards neither would show a change.
    CommitReportOptions(context_, options_, mainSizeChanged || sortChanged);
    // A second Store, such as the one at closing after a retrieval, then does not count the same
    // change again.
    sortAlphaFirstLoaded_ = options_.sortAlphaFirst;
    if (job_) {
        // A blank size puts the default in force, while the job's header receives the text as
        // shown.
        context_.job.jobWeldSize = WeldSize().isEmpty() ? QString(kDefaultWeldSize) : WeldSize();
        WriteJobWeldSize();
    }
}

void TfrmReportOptions::WriteJobWeldSize() {
    const auto header = job_->QueryFirst("SELECT * FROM JobHeader");
    // The job is written to only when the size differs from the stored one.
    if (header && header->Trimmed(JobHeader::WeldSize) != WeldSize())
        job_->Execute("UPDATE JobHeader SET WeldSize = ?", {WeldSize()});
}

// The order matters: Pull brings in the last edits, the exclusions then settle choices that cannot
// stand together, and only that settled set is stored.
void TfrmReportOptions::Commit() {
    const WaitCursor wait;
    Pull();
    ApplyExclusions(options_, {});
    SaveSizeBreaks();
    Store();
}

void ShowReportOptions(const TModDB& db, const EditReportOptions& request) {
    if (!db.context.roles.HasRole()) {
        ShowCustomerOptions(db.context);
        return;
    }
    // The window is a temporary that lives until ShowModal returns, which is also how long a job
    // file it opened stays open.
    TfrmReportOptions(db, request).ShowModal();
}

void ProvideReportOptions(const TModDB& db) {
    const Context& context = db.context;
    // Both handlers hold db by reference, so it must outlive their use by the window directory.
    context.windows.Provide<EditReportOptions>(std::bind_front(ShowReportOptions, std::cref(db)));
    context.windows.Provide<ApplyOptionsFile>(
        [&db](const ApplyOptionsFile& file) { RetrieveOptionsFile(db, file.path, file.shownName, file.withMessages); });
}

}  // namespace korvel
