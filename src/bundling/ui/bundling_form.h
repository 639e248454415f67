// The bundling window's class, shared by the files that build its layout, its tagging, its output and its talk
// with the scheduler.
#pragma once

#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "bundling/bundling_report.h"
#include "bundling/line_build.h"
#include "bundling/local_copy.h"
#include "bundling/pieces.h"
#include "bundling/scheduler_counts.h"
#include "bundling/scheduler_link.h"
#include "bundling/sections.h"
#include "bundling/shared_work.h"
#include "core/context.h"
#include "core/requests/open_bundling.h"
#include "core/run_flags.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/scoped.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/tool_window.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLayout;
class QPushButton;

namespace korvel {

class ButtonFlow;
struct BitRipTables;
class TModDB;
struct Context;

/// The grid's rows from the top, as pieces and as grid rows, and where the focus is among them.
struct ShownRows {
    std::vector<int> pieces;
    std::vector<GridRow> rows;  ///< Only while the user sorts the grid by a heading.
    int position = 0;
};

/// No answer from the scheduler yet.
constexpr int kNoAnswer = 999;

class TfrmBundling : public ToolWindow {
public:
    TfrmBundling(TModDB& db, const OpenBundling& request);

    /// Runs the closing steps; false when the user kept the window open.
    bool CloseWindow() { return Finish(Answer::Cancel); }
    /// The main window's warning that the program must end.
    void ShowPleaseExit(bool shown);

protected:
    bool CanClose() override { return CloseSteps(); }
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Opening and closing.
    void SetUp();
    void WeighJob();
    BuildResult BuildLines();
    void PresentBundling();
    void EnableEditing(bool on);
    bool ComparesPieceCounts() const { return context_.flags.bundlingMode && !start_.pdfOnly; }
    bool OpenJob();
    void PrepareJob();
    void PublishJob(const Row& system);
    /// The nipple options that the job was scheduled with, held for the length of one piece of the window's work.
    struct JobNipples {
        Scoped<bool> asFab;
        Scoped<bool> abbrLoose;
        Scoped<bool> galvanized;
    };
    JobNipples UseJobNipples();
    bool BringUpToDate(bool upgrade);
    void WeighAndBuild(bool internalsNeeded);
    void ShowLocalCopyCaption();
    bool CloseSteps();
    bool RunCloseSteps();
    void HearSchedulerExit();
    void SaveWork();
    void ReturnLocalCopy();
    void StoreBitRipPdf();

    // Settings, layout and sort order.
    void ReadSettings();
    void WriteSettings();
    void RestoreGridLayout();
    void StoreGridLayout();
    QString LayoutSection() const;
    void LocalCopyClick();
    void ShowAbbrClick();
    void SortClick();
    void SortLabelClick();
    void SortEntryClick();
    void ShowSortCaption();
    bool OptimizeShown() const;
    void WidthSettled();

    // Layout.
    void BuildLayout();
    QPushButton* AutoAssignControl();
    void BuildOutputControls();
    void BuildSortControls();
    QString UserKind() const;
    void ExitClick();
    GridViewSpec GridSpec();
    std::optional<CellStyle> CellStyleOf(const GridCell& cell) const;

    // Tagging and the grid.
    // Left button: the weights may be worked out again. Right button: the table is built anew, after every tag of
    // every section has been written back to the lines, so that no tag given since the last save is lost.
    void RefreshClick(Qt::MouseButton button);
    // Other users' tags arrive here; a poll that fails is tried again at the next tick.
    void PollOthers();
    void ReloadChanges();
    /// This window's own rows written, then every row read again as the job holds it now.
    void CatchUpWithJob();
    /// The tag lists of the lines that `section` takes, from the tags the job holds now: other users' too.
    void SaveTagLists(const RowFilter& section);
    // A section's rows are named by their IDs, so that the grid shows exactly the rows the rules work on.
    QString SectionCondition();
    QString GridQuery();
    void Requery();
    // Typed tags follow the same rule as assigned ones: a tag takes the initials, no tag loses them.
    bool ApplyPostRule(Row& pending);
    void TakeTypedTag();
    void TagEnteredLater();
    void TagEntered(int id);
    std::vector<int> SeveralSelected();
    void AssignClick();
    void AutoAssignClick();
    void WriteChanges();
    void CalcTotals();
    QString Tag() const { return edtTag_->text().trimmed().toUpper(); }
    void SetTag(const QString& tag);
    AssignValues Values() const { return {Tag(), edtInit_->text().trimmed(), edtAssignQty_->text()}; }

    // Panels, legend, summary and navigation.
    QWidget* GridArea();
    QWidget* LegendPanel();
    void ShowLegend();
    void LegendClick(std::size_t kind);
    /// The section, narrowed to the chosen pipe code and pipe group.
    RowFilter ShownFilter() const;
    std::vector<const Row*> SectionRows() const;
    void SwitchPanelOff(QCheckBox* box, ButtonFlow* panel);
    void BuildPipeCodeButtons();
    void BuildPipeGroupButtons();
    QString GroupsOfCode(const QString& code) const;
    void PipeCodeClick(std::size_t index);
    void PipeGroupClick(std::size_t index);
    void ShowPanelsClick();
    void ArrangePanels();
    void SummaryClick();
    /// A tag changed: the summary says it is not current until it is counted again.
    void MarkSummaryStale();
    void TagButtonClick(const QString& caption);
    void MoveToEnd(bool last);
    void MoveToFirstShown(const std::function<bool(const Row&)>& is);
    void PageMove(int direction);
    int GridPoints() const;
    /// The columns widen with the type, so that what they showed whole at the window's own size stays whole.
    void SetGridPoints(int points);
    int GridColumnWidth(int width) const;
    void FontStep(int step);
    void RowHeightStep(int step);
    static QString AbbrHint(const Row& row);
    QColor KindColour(const Row& row) const;
    void GridMenu(QPoint at);
    void ShowScreenHeights();
    void BitRipReviewClick();
    static std::unique_ptr<BitRipTables>& ReviewTables();

    // Tagging with the mouse.
    QLayout* BuildAssignModes();
    void BindAssignModes(GridView& level);
    void ShowModes();
    void ShowInitialsMode();
    void HoldKeys();
    void SelectOnlyFocusedRow();
    void ToggleKeyMode(bool& mode);
    void ClickAssignClick();
    void InitialsMouseUp(Qt::MouseButton button);
    void GridMouseDown(const GridClick& click);
    void HeaderSorted();
    ShownRows RowsInShownOrder();
    void MoveToShown(const ShownRows& shown, int position);
    void DragSelect(const GridHit& hit);
    void ShowPiecesEnabled();

    // Output.
    /// Counts the bundles and sets the combine boxes: a bundle holding both kinds forces them together.
    void CountOutputBundles();
    /// Copies the lines' weights into the pieces; "Include bundle weights" is offered only for a job that weighs.
    void CopyWeights(bool force);
    /// Weighs the job again and gives the pieces their weights: the sheets weigh the pieces as the job's rods are cut
    /// and as the catalogue stands when they print, not as they were when the job was last weighed.
    void WeighPiecesAfresh();
    void PdfClick();
    void ProceedClick();
    void AbortClick();
    void PrintClick();
    void IdPageClick();
    bool HasKind(SecType type) const;
    void RunBundlingReport(bool toPdf);
    /// Developers try the upload with a fixed file, and the label service with a fixed project.
    void BitRipTestClick();
    void ProjectTestClick();
    RowFilter Output() const { return OutputFilter(section_, edtOutputTag_->text()); }

    // The scheduler.
    void ConnectScheduler();
    /// A window that the scheduler started works with the label service's project of its job.
    void ConnectBitRip();
    void SchedulerMessageIn(const LinkMessage& message);
    // Tags not yet reported: send them, drop them, or go on bundling (false).
    bool CheckUnsentChanges();
    bool AskAboutUnsent();
    /// The send button with the connection panel and, for developers, the counts of checks and replies.
    QLayout* BuildSchedulerControls();
    // One change, and its answer: 1 confirmed, -1 refused, anything else left as it was.
    int SendSectionChange(SchedulerCode code, int change);
    void SendChanges();
    void SendChangesWhileClosing();
    void SendDueChanges();
    /// The section's totals, which the scheduler puts in place of its own; nothing is awaited.
    void SendTotals();
    /// Tags were given that the scheduler has not heard of: the button shows it, and the connection is checked.
    void MarkTagsChanged();
    void SetSendButton(const QString& caption, const QString& hint, bool enabled);
    void SetSendButtonColour(const QColor& colour);
    /// Asks the scheduler whether it is there; until it answers, the button cannot be used.
    void CheckConnection();
    void CheckConnectionNow();
    void SendButtonTimeout();
    void SchedulerReply(const LinkMessage& message);
    /// The reminder of unsent tags: restarted after each change, never saving anything itself.
    void ResetReminder();
    void SetReminder(bool on);
    void ReminderTimeout();
    /// Shown only to developers.
    void Note(const QString& text, const QString& caption) const;
    void ReopenAt(int id);
    int CurrentId() const;
    void ShowIdSheetWindow();

    TModDB& db_;
    const Context& context_;
    const OpenBundling request_;
    const SectionStart start_;
    /// Told in an error report. Held while the window is open, not until it is deleted: a closed window may wait to
    /// be deleted until another has set the mark, which it must not then put back.
    std::optional<Scoped<bool>> pdfOnlyMark_;
    /// Both follow the job's own main size, and so are set once its header has been read.
    RowFilter section_;
    double weldSize_ = 2.5;
    std::unique_ptr<Connection> job_;
    std::unique_ptr<DataSet> shown_;
    BundlingPieces pieces_;
    std::vector<int> view_;
    GridOrder order_ = GridOrder::Label;
    int userRowId_ = 0;
    bool presented_ = false;
    bool hasWeights_ = false;  ///< The pieces weigh more than a tenth of a pound together.
    const bool sectionStart_;
    SchedulerLink link_;
    int schedulerAwaitedCode_ = 0;
    int schedulerAnswer_ = kNoAnswer;
    bool schedulerExitRequested_ = false;
    QPushButton* btnZazAdiziSend_ = nullptr;
    QPushButton* btnRefresh_ = nullptr;
    std::unique_ptr<ChangePoll> poll_;
    QTimer pollTimer_;
    bool reloadDue_ = false;  ///< Another user changed pieces, and the grid has yet to show it.
    bool saveFailedOnce_ = false;

    QString openFolder_;  ///< Where the job file is opened from: its folder, or the local work folder.
    JobCopy copy_;
    bool localCopyActive_ = false;
    bool useOptimize_ = true;
    bool nipplesAsFab_ = false;  ///< The job's own nipple options, from its System row; the user's when it has none.
    bool nippleAbbrLoose_ = true;
    bool glvNip_ = false;  ///< The job's customer wants galvanized nipples.
    GridOrder savedOrder_ = GridOrder::Label;
    QString pdfWritten_;  ///< The PDF this window last wrote; empty when none.
    QTimer layoutTimer_;  ///< The width must hold still this long before the window is laid out anew.
    int rowHeight_ = 0;   ///< The grid's line height as the user set it; 0 lets the font decide.
    int lastWidth_ = 0;
    int settlingWidth_ = 0;
    QGroupBox* grpSort_ = nullptr;
    QCheckBox* chkUseOptimize_ = nullptr;
    QLabel* lblSort_ = nullptr;
    QPushButton* btnSort_ = nullptr;
    QCheckBox* chkLocalCopy_ = nullptr;
    QLabel* lblPleaseExit_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QPushButton* btnExit_ = nullptr;

    /// A panel button: the code or group ID it stands for (empty for the first), and the list it is compared with.
    struct PanelEntry {
        QPushButton* button = nullptr;
        QString key;
        QString list;
    };
    ButtonFlow* pnlPipeCodes_ = nullptr;
    ButtonFlow* pnlPipeGroups_ = nullptr;
    ButtonFlow* summaryFlow_ = nullptr;
    QCheckBox* chkShowPipeCodes_ = nullptr;
    QCheckBox* chkShowPipeGroups_ = nullptr;
    QPushButton* btnBitRipReview_ = nullptr;
    std::vector<PanelEntry> codeButtons_;
    std::vector<PanelEntry> groupButtons_;
    std::size_t groupChosen_ = 0;
    QString pipeCodeFilter_;   ///< Empty for every code.
    int pipeGroupFilter_ = 0;  ///< A PipeGroup ID; 0 for every group.
    bool panelsAvailable_ = true;

    BundleCounts counts_;
    bool bitRipConnected_ = false;
    bool reviewOffered_ = false;  ///< The job's bundles name a project of the label service.
    QString bitRipProject_;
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
    QPushButton* btnBitRip_ = nullptr;
    QPushButton* btnProject_ = nullptr;
    QLineEdit* edtTag_ = nullptr;
    QLineEdit* edtAssignQty_ = nullptr;
    QLineEdit* edtInit_ = nullptr;
    QCheckBox* chkUnTagged_ = nullptr;
    QGroupBox* grpSummary_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    Grid* grid_ = nullptr;

    // Tagging with the mouse.
    bool gridUserSorted_ = false;
    bool clickAssignMode_ = false;
    bool rangeMode_ = false;
    bool selectMode_ = false;
    bool initialsClickMode_ = false;
    bool dragSelecting_ = false;
    QPushButton* btnClickAssign_ = nullptr;
    QPushButton* btnRange_ = nullptr;
    QPushButton* btnSelect_ = nullptr;

    // The scheduler link's state.
    bool schedulerSendRunning_ = false;
    bool idPageRunning_ = false;
    bool noPrinterTold_ = false;  ///< The ID sheets said once that there is no printer; later ones say it no more.
    bool manualConnectionCheck_ = false;
    bool sendOk_ = true;
    int checksSent_ = 0;
    int repliesReceived_ = 0;
    QColor sendButtonColour_;
    QTimer connectionTimer_;  ///< Asks the scheduler every 10 seconds while tags are unsent.
    QTimer sendButtonTimer_;  ///< Gives the button its usual look 20 seconds after a send went through.
    QTimer reminderTimer_;    ///< 12 minutes after the last change, asks about the unsent tags.
    QLabel* pnlSchCk_ = nullptr;
    QLabel* lblCntOut_ = nullptr;
    QLabel* lblCntIn_ = nullptr;
};

}  // namespace korvel
