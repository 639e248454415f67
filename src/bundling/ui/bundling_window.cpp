#include "bundling/ui/bundling_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include "bundling/bundling_report.h"
#include "bundling/line_build.h"
#include "bundling/pdf_upload.h"
#include "bundling/pieces.h"
#include "bundling/scheduler_counts.h"
#include "bundling/scheduler_link.h"
#include "bundling/sections.h"
#include "bundling/shared_work.h"
#include "bundling/tag_lists.h"
#include "bundling/ui/bundling_report_pages.h"
#include "bundling/ui/id_sheets_window.h"
#include "core/context.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/requests/job_weights.h"
#include "core/requests/open_bundling.h"
#include "core/run_flags.h"
#include "core/ui/report_output.h"
#include "core/window_directory.h"
#include "data/bitrip/bitrip_client.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/texts.h"
#include "data/line_queries.h"
#include "data/mod_db.h"
#include "data/open/job_identity.h"
#include "data/worktable/internal_values.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/clock.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/system_info.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_selection.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/layouts.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// The shop's colours of the kinds of piece, as the legend shows them.
QColor Rgb(int red, int green, int blue) {
    return QColor(red, green, blue);
}

struct KindColour {
    std::function<bool(const Row&, double weldSize)> is;
    QColor colour;
};

const KindColour kKindColours[] = {
    {[](const Row& r, double) { return r[BundlingLine::SecType] == SecType::Hanger; }, Rgb(0xEE, 0x86, 0x77)},
    {[](const Row& r, double) { return r[BundlingLine::SecType] == SecType::Assembly; }, Rgb(0xB9, 0xAF, 0x9B)},
    {[](const Row& r, double) { return SecType2Or12(r); }, Rgb(0xE8, 0xDD, 0x95)},
    {[](const Row& r, double) { return r[BundlingLine::Welds]; }, Rgb(0xB1, 0xD5, 0x97)},
    {[](const Row& r, double weldSize) {
         return r[BundlingLine::MainFab] || VarToFloatParsed(r.Get(BundlingLine::SizeP)) >= weldSize;
     },
     Rgb(0x32, 0xFC, 0xDE)},
};

QColor KindColourOf(const Row& row, double weldSize) {
    for (const KindColour& kind : kKindColours)
        if (kind.is(row, weldSize))
            return kind.colour;
    return Qt::white;
}

struct ShownColumn {
    const char* name;
    const char* field;
    const char* caption;
    bool editable;
    int maxLength;
    int width;
};

const ShownColumn kColumns[] = {
    {"colBundlingTag", "BundlingTag", "Bundle", true, 5, 60},
    {"colPipeCode", "PipeCode", "Code", false, 0, 80},
    {"colPipeFinish", "PipeFinish", "Pipe Finish", false, 0, 80},
    {"colLabel", "Label", "Label", false, 0, 70},
    {"colSizeP", "SizeP", "Size", false, 0, 50},
    {"colFeet", "Feet", "Feet", false, 0, 45},
    {"colsInch", "sInch", "Inch", false, 0, 50},
    {"colColorCode", "ColorCode", "Color Code", false, 0, 80},
    {"colEndOp", "EndOp", "End Op", false, 0, 55},
    {"colAbbr", "Abbr", "Abbr", false, 0, 60},
    {"colBinLoc", "BinLoc", "Initial", true, 3, 50},
};

constexpr int kNoAnswer = 999;
const QColor kUnsentColour(0xF7, 0x9F, 0xBA);

class TfrmBundling : public ToolWindow {
public:
    TfrmBundling(TModDB& db, const OpenBundling& request)
        : ToolWindow("frmBundling", "Bundling", WindowKind::Resizable),
          db_(db),
          context_(db.context),
          request_(request),
          start_(request.modal ? SectionOfKeyword(request.sectionKeyword) : SectionStart{}),
          section_(SectionFilter(start_.section, SectionSettingsOf(db))),
          weldSize_(SectionSettingsOf(db).weldSize),
          sectionStart_(request.modal && !start_.name.isEmpty()) {
        SetCaption("Bundling:  " + request.jobFileName + "  " + SectionCaption(start_.section));
        BuildLayout();
        EnableEditing(false);
        context_.flags.bundlingWindowOpen = true;
        QTimer::singleShot(0, this, [this] { RunGuarded([this] { SetUp(); }); });
    }

    /// Runs the closing steps; false when the user kept the window open.
    bool CloseWindow() { return Finish(Answer::Cancel); }

protected:
    bool CanClose() override { return CloseSteps(); }

private:
    void BuildLayout() {
        edtTag_ = NewEdit("edtTag", {.upperCase = true, .maxLength = 5});
        edtAssignQty_ = NewEdit("edtAssignQty", {.upperCase = true, .maxLength = 5});
        edtAssignQty_->setText("1");
        edtInit_ = NewEdit("edtInit", {.upperCase = true, .maxLength = 3});
        OnValidated(edtAssignQty_, [this] { edtAssignQty_->setText(ValidPiecesText(edtAssignQty_->text())); });
        const auto prefix = [this](const char* name, const char* text) {
            QPushButton* button = NewButton(name, text, [this, text] {
                SetTag(NextTagForPrefix(pieces_, text));
                grid_->setFocus();
            });
            button->setToolTip(QString("Set Bundle with next %1 prefix").arg(text));
            return button;
        };
        const auto hinted = [](QPushButton* button, const char* hint) {
            button->setToolTip(hint);
            return button;
        };
        chkUnTagged_ = NewCheckBox("chkUnTagged", "Show only UnBundled pipes", [this] { Requery(); });
        chkUnTagged_->setChecked(true);
        lbxSummary_ = NewList("lbxSummary");
        OnSelectionChanged(lbxSummary_, [this] { GoToSummaryTag(); });
        grpSummary_ = Group("Bundling Summary", lbxSummary_, "grpBundlingSummary");
        lblStatus_ = NewLabel("lblProcessing");
        grid_ = new Grid("grdLineLabel", this);
        btnRefresh_ = NewButton("btnRefresh", "Refresh", [this] { RefreshClick(Qt::LeftButton); });
        btnRefresh_->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(btnRefresh_, &QWidget::customContextMenuRequested, this,
                         [this] { RunGuarded([this] { RefreshClick(Qt::RightButton); }); });
        btnZazAdiziSend_ = NewButton("btnZazAdiziSend", "ZazAdizi\r\nUpdate", [this] { SendChanges(); });
        btnZazAdiziSend_->setToolTip("Send changes to ZazAdizi");
        btnZazAdiziSend_->setVisible(sectionStart_);
        BuildOutputControls();
        SetBody(Stack(
            {Across({Captioned("Bundle", edtTag_), NewButton("btnTagDn", "<", [this] { SetTag(TagDown(Tag())); }),
                     NewButton("btnTagUp", ">", [this] { SetTag(TagUp(Tag())); }), prefix("btnBDL", "BDL"),
                     prefix("btnBAG", "BAG"), prefix("btnBOX", "BOX"), Captioned("Pieces", edtAssignQty_),
                     hinted(NewButton("btnAssign", "Assign", [this] { AssignClick(); }),
                            "Click to assign the Bundle value to the next entries defined by Qty"),
                     NewButton("lblAutoAssign", "Auto Assign, incrementing Bundle after each Qty",
                               [this] { AutoAssignClick(); }),
                     Spring(), Captioned("Initials", edtInit_)}),
             Grow(Across({Grow(grid_),
                          Stack({grpSummary_, chkUnTagged_, btnRefresh_, grpOutput_, grpPrint_, Spring(), lblStatus_,
                                 btnZazAdiziSend_, NewButton("btnExit", "Exit", [this] { CloseWindow(); })})}))}));
        resize(1100, 700);
    }

    void BuildOutputControls() {
        edtOutputTag_ = NewEdit("edtOutputTag", {.upperCase = true});
        edtOutputTag_->setText("ALL");
        OnValidated(edtOutputTag_, [this] {
            const QString tag = edtOutputTag_->text().trimmed();
            edtOutputTag_->setText(tag.isEmpty() ? "ALL" : tag);
        });
        chkOutputTagOrder_ = NewCheckBox("chkOutputTagOrder", "Order by Bundle");
        chkCoverSheet_ = NewCheckBox("chkCoverSheet", "Cover Sheet");
        chkSortByType_ = NewCheckBox("chkSortByType", "Sort by Type");
        chkShowAbbr_ = NewCheckBox("chkShowAbbr", "Show Abbr Column");
        grpOutput_ = Group(
            "Output",
            Stack({Captioned("Bundle", edtOutputTag_), chkOutputTagOrder_, chkCoverSheet_, chkSortByType_, chkShowAbbr_,
                   Across({NewButton("btnPDF", "PDF", [this] { PdfClick(); }),
                           NewButton("btnPrint", "Print", [this] { PrintClick(); })}),
                   NewButton("btnIDPage", "ID Page", [this] { IdPageClick(); })}),
            "grpOutput");
        edtPDFfile_ = NewEdit("edtPDFfile");
        chkReportWeights_ = NewCheckBox("chkReportWeights", "Include bundle weights");
        lblNoWeights_ = NewLabel("lblNoWeights", "No Weights exist in this job");
        chkCombineLinesNipples_ = NewCheckBox("chkCombineLinesNipples", "Combine Lines && Nipples");
        chkCombineWeldMains_ = NewCheckBox("chkCombineWeldMains", "Combine Welded && NonWelded");
        grpPrint_ = Group("PDF creation",
                          Stack({Captioned("File Name", edtPDFfile_), chkReportWeights_, lblNoWeights_,
                                 chkCombineLinesNipples_, chkCombineWeldMains_,
                                 Across({NewButton("btnProceed", "Proceed", [this] { ProceedClick(); }),
                                         NewButton("btnAbort", "Abort", [this] { AbortClick(); })})}),
                          "grpPrint");
        grpPrint_->hide();
    }

    GridViewSpec GridSpec() {
        GridViewSpec spec{.name = "tvLineLabel", .options = {.editable = true, .headerSort = false}};
        for (const ShownColumn& shown : kColumns) {
            GridColumn column{.name = shown.name,
                              .field = QString(shown.field),
                              .caption = shown.caption,
                              .width = shown.width,
                              .readOnly = !shown.editable,
                              .rules = {.upperCase = true, .maxLength = shown.maxLength}};
            if (QString(shown.name) == "colAbbr")
                column.visible = false;
            if (QString(shown.name) == "colLabel" && sectionStart_)
                column.style = [](const GridCell& cell) -> std::optional<CellStyle> {
                    if (cell.row.Trimmed(BundlingLine::BundlingTag).isEmpty() == cell.row[BundlingLine::SentToZazAdizi])
                        return CellStyle{.background = kUnsentColour};
                    return std::nullopt;
                };
            if (QString(shown.name) == "colBundlingTag" || QString(shown.name) == "colSizeP")
                column.style = [this](const GridCell& cell) { return CellStyleOf(cell); };
            if (QString(shown.name) == "colBundlingTag")
                column.validate = [](QString& text) {
                    text = text.trimmed();
                    return TagTextAllowed(text);
                };
            if (QString(shown.name) == "colBinLoc")
                column.validate = [](QString& text) {
                    text = text.trimmed();
                    return InitialsTextAllowed(text);
                };
            spec.columns.push_back(column);
        }
        return spec;
    }

    std::optional<CellStyle> CellStyleOf(const GridCell& cell) const {
        if (cell.editing)
            return std::nullopt;
        if (cell.focusedRow && cell.column.name == "colBundlingTag")
            return CellStyle{.background = QColor(Qt::darkBlue), .text = Qt::white};
        return CellStyle{.background = KindColourOf(cell.row, weldSize_), .text = Qt::black};
    }

    void ConnectScheduler() {
        if (!sectionStart_ || request_.schedulerPeer.isEmpty())
            return;
        link_.onMessage = [this](const LinkMessage& message) { SchedulerMessageIn(message); };
        if (link_.Connect(request_.schedulerPeer))
            link_.Post({int(SchedulerMessage::Section), request_.sectionId, QCoreApplication::applicationPid()});
    }

    /// A window that the scheduler started works with the label service's project of its job.
    void ConnectBitRip() {
        if (!sectionStart_)
            return;
        const QString projectId = BitRipProjectId(context_);
        if (projectId.isEmpty())
            return;
        bitRipConnected_ = !BitRipClient(context_).BitRipGetOrganization().isEmpty();
        if (!bitRipConnected_)
            ShowInfo(context_.prompts,
                     "Failed to connect to the BitRip Server.\r\nYou may need to exit Bundling and try again.",
                     "Connection to Server failed");
    }

    void SchedulerMessageIn(const LinkMessage& message) {
        if (message.message == int(SchedulerMessage::Closed)) {
            exitRequested_ = true;
            return void(QTimer::singleShot(0, this, [this] { CloseWindow(); }));
        }
        if (message.message == int(SchedulerMessage::Answer) &&
            message.wParam == MessageCode(awaitedCode_, request_.schedulerKey))
            answer_ = static_cast<int>(message.lParam);
    }

    void SetUp() {
        ConnectScheduler();
        ConnectBitRip();
        const WaitCursor waiting;
        const QString path = LocalPath(request_.jobFolder + request_.jobFileName);
        if (!FileExists(path))
            return Refuse();
        if (!IsOpenableJob(context_, path))
            return void(CloseWindow());
        job_ = std::make_unique<Connection>(path);
        try {
            userRowId_ = RegisterBundlingUser(*job_, WindowsUserName() + " on " + ComputerName());
        } catch (const Error& error) {
            TimedInfo(context_.prompts, error.what(), "Problem opening files");
            return void(CloseWindow());
        }
        poll_ = std::make_unique<ChangePoll>(userRowId_);
        pollTimer_.setInterval(10000);
        QObject::connect(&pollTimer_, &QTimer::timeout, this, [this] { PollOthers(); });
        pollTimer_.start();
        if (BundlingLinesStale(*job_)) {
            lblStatus_->setText("Gathering Bundling");
            WeighJob();
            if (!SetInternalValues(db_, *job_).completed)
                return;
            const BuildResult built = BuildBundlingLines(db_, *job_, {});
            if (!built.built)
                return;
            SetTag(built.lastTag);
        }
        pieces_.TrackCounts(section_);
        pieces_.Load(*job_);
        CopyWeightsToBundling(*job_, pieces_, false);
        PresentBundling();
    }

    void WeighJob() {
        if (context_.windows.Offers<AddJobWeights>())
            context_.windows.Open(AddJobWeights{*job_});
    }

    // Left button: the weights may be worked out again. Right button: the table is built anew, after every tag of
    // every section has been written back to the lines, so that no tag given since the last save is lost.
    void RefreshClick(Qt::MouseButton button) {
        if (!presented_ || !grid_->Post())
            return;
        const WaitCursor waiting;
        pieces_.Write(*job_);
        if (button != Qt::RightButton) {
            if (MessageBoxTop(context_.prompts, "Do you wish to also recalculate all weight values?",
                              "Weight Recalculation", Buttons::YesNo) == Answer::Yes) {
                WeighJob();
                CopyWeightsToBundling(*job_, pieces_, true);
            }
            return ReloadChanges();
        }
        SaveTagsToLines(*job_, pieces_.All(), SectionFilter(BundlingSection::All, SectionSettingsOf(db_)));
        job_->Execute("UPDATE System SET CkBundling=True");
        if (BuildBundlingLines(db_, *job_, {}).built)
            ReloadChanges();
    }

    // Other users' tags arrive here; a poll that fails is tried again at the next tick.
    void PollOthers() {
        if (!presented_ || !job_)
            return;
        bool reload = false;
        RunGuarded([&] {
            pieces_.Write(*job_);
            reload = poll_->Poll(*job_, pieces_.changes.changedForOthers, DateTimeOf(context_.clock.Now())).reload;
        });
        if (reload && !shown_->IsEditing())
            ReloadChanges();
    }

    void ReloadChanges() {
        const int firstShown = grid_->verticalScrollBar()->value();
        const RowId current = shown_->IsEmpty() ? RowId{} : shown_->CurrentId();
        pieces_.Load(*job_);
        shown_->Requery();
        view_ = pieces_.Select(section_, chkUnTagged_->isChecked(), order_);
        if (!shown_->IsEmpty())
            shown_->GoTo(current);
        grid_->Settle();
        grid_->verticalScrollBar()->setValue(firstShown);
        CalcTotals();
    }

    void Refuse() {
        ShowInfo(context_.prompts, "Unable to access the Bundling screen.", "Problem");
        CloseWindow();
    }

    void PresentBundling() {
        lblStatus_->clear();
        if (Tag().isEmpty())
            SetTag("1");
        shown_ = std::make_unique<DataSet>(*job_, GridQuery(), Params{}, "BundlingLine");
        shown_->beforePost = [this](Row& pending) { return ApplyPostRule(pending); };
        shown_->afterPost = [this] { TakeTypedTag(); };
        grid_->AddLevel(GridSpec()).Bind(shown_.get());
        view_ = pieces_.Select(section_, chkUnTagged_->isChecked(), order_);
        presented_ = true;
        EnableEditing(true);
        CalcTotals();
        grid_->setFocus();
    }

    // A section's rows are named by their IDs, so that the grid shows exactly the rows the rules work on.
    QString SectionCondition() {
        if (start_.section == BundlingSection::All || start_.section == BundlingSection::AllByLabel)
            return "AddFitToID=0";
        QStringList ids;
        for (const int index : pieces_.Select(section_, false, order_))
            ids << QString::number(pieces_.All()[index][BundlingLine::ID]);
        return ids.isEmpty() ? "False" : "ID IN (" + ids.join(',') + ")";
    }

    QString GridQuery() {
        return "SELECT * FROM BundlingLine WHERE " + SectionCondition() +
               (chkUnTagged_->isChecked() ? " AND (LEN(TRIM(BundlingTag))=0 OR ISNULL(BundlingTag))" : "") +
               GridOrderBy(order_);
    }

    void Requery() {
        if (!presented_)
            return;
        grid_->Post();
        shown_->Reopen(GridQuery());
        view_ = pieces_.Select(section_, chkUnTagged_->isChecked(), order_);
    }

    // Typed tags follow the same rule as assigned ones: a tag takes the initials, no tag loses them.
    bool ApplyPostRule(Row& pending) {
        const QString initials = edtInit_->text().trimmed();
        const bool tagged = !pending.Trimmed(BundlingLine::BundlingTag).isEmpty();
        if (tagged && !initials.isEmpty() && pending.Trimmed(BundlingLine::BinLoc).isEmpty())
            pending.Set(BundlingLine::BinLoc, initials);
        else if (!tagged && !pending.Trimmed(BundlingLine::BinLoc).isEmpty())
            pending.Set(BundlingLine::BinLoc, "");
        return true;
    }

    void TakeTypedTag() {
        const Row& row = shown_->Current();
        const int index = pieces_.IndexOf(row[BundlingLine::ID]);
        if (index < 0)
            return;
        pieces_.SetTag(index, row.Trimmed(BundlingLine::BundlingTag), row.Trimmed(BundlingLine::BinLoc), {});
        pieces_.Write(*job_);
        CalcTotals();
    }

    QString Tag() const { return edtTag_->text().trimmed().toUpper(); }
    void SetTag(const QString& tag) { edtTag_->setText(tag); }
    AssignValues Values() const { return {Tag(), edtInit_->text().trimmed(), edtAssignQty_->text()}; }

    std::vector<int> SeveralSelected() {
        GridSelection& selection = grid_->Selection();
        return selection.IsSeveral() ? selection.Keys() : std::vector<int>{};
    }

    void AssignClick() {
        if (!presented_ || view_.empty() || !grid_->Post())
            return;
        const WaitCursor waiting;
        const int last = Assign(pieces_, view_, shown_->Position(), SeveralSelected(), Values());
        WriteChanges();
        shown_->MoveTo(std::min(last + 1, shown_->RecordCount() - 1));
        CalcTotals();
        grid_->setFocus();
    }

    void AutoAssignClick() {
        if (!presented_ || view_.empty() || !grid_->Post())
            return;
        const WaitCursor waiting;
        SetTag(AutoAssign(pieces_, view_, std::max(shown_->Position(), 0), Values()));
        WriteChanges();
        Requery();
        CalcTotals();
        grid_->setFocus();
    }

    void WriteChanges() {
        const std::vector<int> ids = pieces_.Write(*job_);
        if (ids.empty())
            return;
        QStringList marks(static_cast<qsizetype>(ids.size()), "?");
        Params params(ids.begin(), ids.end());
        shown_->Reread("SELECT * FROM BundlingLine WHERE ID IN (" + marks.join(',') + ")", params);
    }

    void CalcTotals() {
        lbxSummary_->blockSignals(true);
        lbxSummary_->clear();
        for (const TagCount& count : pieces_.TrackedCounts())
            lbxSummary_->addItem((count.tag.isEmpty() ? "<Blank>" : count.tag) + " = " + QString::number(count.count));
        lbxSummary_->blockSignals(false);
        grpSummary_->setTitle("Bundling Summary");
    }

    void GoToSummaryTag() {
        const QList<QListWidgetItem*> items = lbxSummary_->selectedItems();
        if (items.isEmpty())
            return;
        QString tag = items.front()->text().section(" = ", 0, 0);
        if (tag == "<Blank>")
            tag.clear();
        if (shown_->Locate(BundlingLine::BundlingTag, tag) && !tag.isEmpty())
            SetTag(tag);
        grid_->setFocus();
    }

    void EnableEditing(bool on) {
        for (QWidget* control : std::initializer_list<QWidget*>{edtTag_, edtAssignQty_, edtInit_, chkUnTagged_})
            control->setEnabled(on);
    }

    RowFilter Output() const { return OutputFilter(section_, edtOutputTag_->text()); }

    /// Counts the bundles and sets the combine boxes: a bundle holding both kinds forces them together.
    void CountOutputBundles() {
        counts_ = CountBundles(pieces_.All(), Output());
        const auto force = [](QCheckBox* box, bool shared) {
            box->setChecked(shared);
            box->setEnabled(!shared);
        };
        force(chkCombineLinesNipples_, counts_.LinesNipplesShared());
        force(chkCombineWeldMains_, counts_.WeldedMainsShared());
    }

    void PdfClick() {
        if (!presented_)
            return;
        EnableEditing(false);
        edtPDFfile_->setText(ProposedPdfName(request_.jobFileName, edtOutputTag_->text(), start_.name));
        CountOutputBundles();
        const bool weighed =
            std::ranges::any_of(pieces_.All(), [](const Row& row) { return row[BundlingLine::Weight] > 0; });
        chkReportWeights_->setVisible(weighed);
        lblNoWeights_->setVisible(!weighed);
        grpPrint_->show();
        grid_->setFocus();
    }

    void ProceedClick() {
        RunGuarded([this] { RunBundlingReport(true); });
        EnableEditing(true);
    }

    void AbortClick() {
        grpPrint_->hide();
        EnableEditing(true);
        grid_->setFocus();
    }

    void PrintClick() {
        if (!presented_)
            return;
        CountOutputBundles();
        RunGuarded([this] { RunBundlingReport(false); });
        grid_->setFocus();
    }

    void IdPageClick() {
        if (!presented_)
            return;
        grid_->Post();
        const RowFilter output = Output();
        RefreshBundleSortKeys(pieces_, output, context_.report.sortAlphaFirst);
        WriteChanges();
        const LegendOff& off = start_.legendOff;
        ShowIdSheets(db_, {.job = *job_,
                           .jobFolder = request_.jobFolder,
                           .pieces = pieces_.All(),
                           .output = output,
                           .tagFilter = edtOutputTag_->text(),
                           .kinds = {.line = !off.line,
                                     .nipple = !off.nipple,
                                     .main = !off.main,
                                     .weld = !off.weld,
                                     .hanger = !off.hanger,
                                     .hangerShown = HasKind(SecType::Hanger),
                                     .assemblyShown = HasKind(SecType::Assembly)},
                           .bitRipProject = bitRipConnected_ ? BitRipProjectId(context_) : QString()});
        grid_->setFocus();
    }

    bool HasKind(SecType type) const {
        return std::ranges::any_of(pieces_.All(),
                                   [&](const Row& row) { return section_(row) && row[BundlingLine::SecType] == type; });
    }

    void RunBundlingReport(bool toPdf) {
        const QString name = edtPDFfile_->text().trimmed();
        if (toPdf && !IsPlainPdfName(name)) {
            ShowInfo(context_.prompts, "Enter a file name ending in .pdf, without a folder", "File Name");
            return;
        }
        grid_->Post();
        WriteChanges();
        const RowFilter output = Output();
        const bool byBundle = chkOutputTagOrder_->isChecked() || start_.pdfOnly;
        RefreshBundleSortKeys(pieces_, output, context_.report.sortAlphaFirst);
        WriteChanges();
        const Row header = job_->QueryFirst("SELECT * FROM JobHeader").value_or(job_->NewRow("JobHeader"));
        double weight = 0;
        if (chkReportWeights_->isVisible() && chkReportWeights_->isChecked())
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
        if (!toPdf) {
            OutputToPrinter(context_, report, this);
            return;
        }
        if (!OutputToPdf(context_, report, request_.jobFolder + name))
            return;
        grpPrint_->hide();
        if (bitRipConnected_) {
            const QString error = UploadBundlingPdf(context_, request_.jobFolder + name, name);
            if (!error.isEmpty())
                ShowInfo(context_.prompts, "The PDF could not be sent to BitRip.\r\n" + error, "Upload failed");
        }
    }

    bool CloseSteps() {
        pollTimer_.stop();
        if (RunCloseSteps())
            return true;
        if (poll_)
            pollTimer_.start();
        return false;
    }

    bool RunCloseSteps() {
        if (job_) {
            if (presented_ && !grid_->Post())
                return false;
            if (exitRequested_)
                SendChanges();
            else if (!CheckUnsentChanges())
                return false;
            if (!RunGuarded([this] { SaveWork(); }) && !saveFailedOnce_) {
                saveFailedOnce_ = true;
                return false;
            }
        }
        context_.flags.bundlingWindowOpen = false;
        context_.mainWindow.Post(MainMessage::BundlingIdle);
        if (request_.modal)
            link_.Post({int(SchedulerMessage::Closed), request_.sectionId, 0});
        return true;
    }

    // Tags not yet reported: send them, drop them, or go on bundling (false).
    bool CheckUnsentChanges() {
        if (!presented_ || !sectionStart_)
            return true;
        pieces_.Write(*job_);
        const auto rows = [&](bool sent, bool tagged) {
            std::vector<int> found;
            for (int index = 0; index < static_cast<int>(pieces_.All().size()); ++index) {
                const Row& row = pieces_.All()[index];
                if (row[BundlingLine::SentToZazAdizi] == sent &&
                    row.Trimmed(BundlingLine::BundlingTag).isEmpty() != tagged &&
                    row[BundlingLine::SecType] != SecType::Assembly)
                    found.push_back(index);
            }
            return found;
        };
        const std::vector<int> unsent = rows(false, true);
        if (unsent.empty()) {
            if (rows(true, false).empty())
                return true;
            if (TimedMessageBox(context_.prompts,
                                "Some tagged items have been cleared and not updated in ZazAdizi\r\nOK to send these "
                                "changes?",
                                "ZazAdizi not updated", Buttons::YesNoCancel, BoxIcon::Question) != Answer::Yes)
                return false;
            SendChanges();
            return true;
        }
        const Answer answer = TimedMessageBox(
            context_.prompts,
            "Some tagged items have not been updated in ZazAdizi\r\n\r\nYes: Send to ZazAdizi now.\r\nNo: Discard "
            "these changes in this job.\r\nCancel: Continue bundling.",
            "ZazAdizi not updated", Buttons::YesNoCancel, BoxIcon::Question);
        if (answer == Answer::Yes) {
            SendChanges();
            return true;
        }
        if (answer != Answer::No)
            return false;
        for (const int index : unsent)
            pieces_.SetTag(index, {}, {}, {});
        WriteChanges();
        return true;
    }

    // One change, and its answer: 1 confirmed, -1 refused, anything else left as it was.
    int SendSectionChange(SchedulerCode code, int change) {
        awaitedCode_ = static_cast<int>(code);
        answer_ = kNoAnswer;
        link_.Send({int(SchedulerMessage::Change), MessageCode(awaitedCode_, request_.schedulerKey), change});
        QElapsedTimer waited;
        waited.start();
        while (answer_ == kNoAnswer && waited.elapsed() < 18000 && link_.IsPeerAlive()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            if (answer_ == kNoAnswer)
                QThread::msleep(20);
        }
        if (answer_ == kNoAnswer &&
            MessageBoxTop(context_.prompts,
                          "Confirmation from ZazAdizi program not received\r\n\r\nDo you want to update the Bundling "
                          "Tags as sent anyway?",
                          "Manual override", Buttons::YesNo, BoxIcon::Question) == Answer::Yes)
            answer_ = 1;
        if (answer_ == -1)
            ShowInfo(context_.prompts, "ZazAdizi was unable to update the values for this section",
                     SchedulerSectionName(code));
        return answer_;
    }

    void SendChanges() {
        if (!presented_ || (!link_.IsPeerAlive() && !context_.flags.developerMode) || !grid_->Post())
            return;
        const WaitCursor waiting;
        btnZazAdiziSend_->setEnabled(false);
        pieces_.Write(*job_);
        const KindReader kinds(db_, *job_);
        const SectionChanges changes = CountSectionChanges(pieces_, pieces_.Select(section_, false, order_), kinds);
        std::map<SchedulerCode, bool> confirmed;
        bool sendOk = true;
        for (const SchedulerCode code : kSendOrder) {
            const int change = changes.counts.at(code);
            const bool outletsFailed =
                confirmed.contains(SchedulerCode::Outlets) && !confirmed.at(SchedulerCode::Outlets);
            if (change == 0 || !sendOk || (code == SchedulerCode::Welded && outletsFailed))
                continue;
            const int answer = SendSectionChange(code, change);
            confirmed[code] = answer == 1;
            sendOk = answer != -1 && answer != kNoAnswer;
        }
        std::map<SchedulerCode, bool> resent;
        for (const Resend& resend : ApplyConfirmations(pieces_, changes, confirmed))
            resent[resend.code] = SendSectionChange(resend.code, resend.change) == 1;
        if (std::ranges::any_of(resent, [](const auto& code) { return !code.second; }))
            MarkPartlyConfirmed(pieces_, changes, confirmed);
        WriteChanges();
        btnZazAdiziSend_->setEnabled(true);
        if (!changes.Any()) {
            if (!exitRequested_)
                TimedInfo(context_.prompts, "No updates to send", "ZazAdizi already updated");
            return;
        }
        btnZazAdiziSend_->setToolTip(sendOk ? "Success sending to ZazAdizi" : "Send changes to ZazAdizi");
        SaveTagsToLines(*job_, pieces_.All(), section_);
        pieces_.changes.tagsChanged = pieces_.changes.assemblyTagsChanged = false;
    }

    void SaveWork() {
        pieces_.Write(*job_);
        if (pieces_.changes.AnyToSave() && presented_) {
            SaveTagsToLines(*job_, pieces_.All(), section_);
            pieces_.changes.tagsChanged = pieces_.changes.assemblyTagsChanged = false;
        }
        if (userRowId_ > 0)
            job_->Execute("DELETE FROM BundlingUsers WHERE ID=?", {userRowId_});
        userRowId_ = 0;
        job_->Execute("UPDATE System SET AdminVersion=?", {context_.program.matlAdminVersion});
    }

    TModDB& db_;
    const Context& context_;
    const OpenBundling request_;
    const SectionStart start_;
    const RowFilter section_;
    const double weldSize_;
    std::unique_ptr<Connection> job_;
    std::unique_ptr<DataSet> shown_;
    BundlingPieces pieces_;
    std::vector<int> view_;
    GridOrder order_ = GridOrder::Label;
    int userRowId_ = 0;
    bool presented_ = false;
    const bool sectionStart_;
    SchedulerLink link_;
    int awaitedCode_ = 0;
    int answer_ = kNoAnswer;
    bool exitRequested_ = false;
    QPushButton* btnZazAdiziSend_ = nullptr;
    QPushButton* btnRefresh_ = nullptr;
    std::unique_ptr<ChangePoll> poll_;
    QTimer pollTimer_;
    bool saveFailedOnce_ = false;

    BundleCounts counts_;
    bool bitRipConnected_ = false;
    QLineEdit* edtOutputTag_ = nullptr;
    QCheckBox* chkOutputTagOrder_ = nullptr;
    QCheckBox* chkCoverSheet_ = nullptr;
    QCheckBox* chkSortByType_ = nullptr;
    QCheckBox* chkShowAbbr_ = nullptr;
    QGroupBox* grpOutput_ = nullptr;
    QGroupBox* grpPrint_ = nullptr;
    QLineEdit* edtPDFfile_ = nullptr;
    QCheckBox* chkReportWeights_ = nullptr;
    QLabel* lblNoWeights_ = nullptr;
    QCheckBox* chkCombineLinesNipples_ = nullptr;
    QCheckBox* chkCombineWeldMains_ = nullptr;
    QLineEdit* edtTag_ = nullptr;
    QLineEdit* edtAssignQty_ = nullptr;
    QLineEdit* edtInit_ = nullptr;
    QCheckBox* chkUnTagged_ = nullptr;
    QListWidget* lbxSummary_ = nullptr;
    QGroupBox* grpSummary_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    Grid* grid_ = nullptr;
};

QPointer<TfrmBundling>& OpenWindow() {
    static QPointer<TfrmBundling> window;
    return window;
}

bool ShowBundling(TModDB& db, const OpenBundling& request) {
    QPointer<TfrmBundling>& open = OpenWindow();
    if (open && !open->CloseWindow())
        return false;
    if (request.modal) {
        TfrmBundling window(db, request);
        window.ShowModal();
        return true;
    }
    open = new TfrmBundling(db, request);
    open->onClosed = [window = open.data()] { window->deleteLater(); };
    open->Present();
    return true;
}

}  // namespace

void ProvideBundling(TModDB& db) {
    db.context.windows.Provide<OpenBundling>(std::bind_front(ShowBundling, std::ref(db)));
}

}  // namespace korvel
