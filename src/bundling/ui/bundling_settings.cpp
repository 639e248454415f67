// The bundling window's settings, kept for the user between openings, its grid's stored layout, the sort order
// commands, and the new layout once the window's width holds still.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include "bundling/line_build.h"
#include "bundling/tag_lists.h"
#include "bundling/ui/bundling_form.h"
#include "core/folders.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "platform/system/settings.h"
#include "platform/ui/grid/grid_layout.h"
#include "platform/ui/grid/grid_state.h"
#include "platform/ui/placement.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kSection[] = "Bundling";
constexpr char kLayouts[] = "Layouts";
constexpr int kLayoutWaitMs = 400;
constexpr int kBelowFullHeight = 8;

GridOrder OrderOfSetting(int stored) {
    return stored == 1 ? GridOrder::Entry : GridOrder::Label;
}

}  // namespace

void TfrmBundling::FormShow() {
    lastWidth_ = width();
    if (start_.pdfOnly)
        chkUnTagged_->setChecked(false);
}

// A window for the PDF only is never seen; any other stands at the top of its monitor and as high as the
// taskbar leaves room for, unless the user placed it.
void TfrmBundling::ReadSettings() {
    if (start_.pdfOnly)
        hide();
    const Settings& settings = context_.settings;
    const QRect monitor = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    const bool fitted = !start_.pdfOnly;
    const int left = settings.ReadInteger(kSection, "Left", request_.left.value_or(x()));
    const int top = settings.ReadInteger(kSection, "Top", fitted ? monitor.top() : y());
    const int wide = settings.ReadInteger(kSection, "width", monitor.width());
    const int high = settings.ReadInteger(kSection, "Height", fitted ? monitor.height() - kBelowFullHeight : height());
    setGeometry(left, top, wide, high);
    KeepFormOnMonitor(*this);
    savedOrder_ = OrderOfSetting(settings.ReadInteger(kSection, "SortOrder", 0));
    edtAssignQty_->setText(settings.ReadString(kSection, "AssignQty", "1"));
    // Initials that would break the tag lists, stored by an older program, are not taken up.
    if (const QString initials = settings.ReadString(kSection, "Initials"); InitialsTextAllowed(initials))
        edtInit_->setText(initials);
    rowHeight_ = std::max(settings.ReadInteger(kSection, "RowHeight", 0), 0);
    grid_->Layout().SetLineHeight(rowHeight_);
    if (const int points = settings.ReadInteger(kSection, "FontSize", 0); points > 0)
        SetGridPoints(points);
    chkOutputTagOrder_->setChecked(settings.ReadBool(kSection, "OutputTagOrder", true));
    chkCoverSheet_->setChecked(settings.ReadBool(kSection, "CoverSheet", false));
    chkSortByType_->setChecked(settings.ReadBool(kSection, "SortByType", true));
    chkLocalCopy_->setChecked(settings.ReadBool(kSection, "LocalCopy", false));
    chkShowAbbr_->setChecked(settings.ReadBool(kSection, "ShowAbbr", false));
    chkShowPipeCodes_->setChecked(settings.ReadBool(kSection, "ShowPipeCodes", true));
    chkShowPipeGroups_->setChecked(settings.ReadBool(kSection, "ShowPipeGroups", true));
    chkReportWeights_->setChecked(settings.ReadBool(kSection, "ReportWeights", false));
    useOptimize_ = settings.ReadBool(kSection, "UseOptimize", true);
    chkUseOptimize_->setChecked(useOptimize_);
}

void TfrmBundling::WriteSettings() {
    Settings& settings = context_.settings;
    settings.WriteInteger(kSection, "Top", y());
    settings.WriteInteger(kSection, "Left", x());
    settings.WriteInteger(kSection, "Height", height());
    if (context_.flags.bundlingMode)
        settings.WriteInteger(kSection, "width", width());
    settings.WriteInteger(kSection, "SortOrder", order_ == GridOrder::Entry ? 1 : 0);
    settings.WriteString(kSection, "AssignQty", edtAssignQty_->text());
    settings.WriteString(kSection, "Initials", edtInit_->text());
    settings.WriteInteger(kSection, "RowHeight", rowHeight_);
    settings.WriteInteger(kSection, "FontSize", GridPoints());
    settings.WriteBool(kSection, "OutputTagOrder", chkOutputTagOrder_->isChecked());
    settings.WriteBool(kSection, "CoverSheet", chkCoverSheet_->isChecked());
    settings.WriteBool(kSection, "SortByType", chkSortByType_->isChecked());
    settings.WriteBool(kSection, "LocalCopy", chkLocalCopy_->isChecked());
    settings.WriteBool(kSection, "ShowAbbr", chkShowAbbr_->isChecked());
    // A panel that a section without pieces switched off is not the user's choice.
    if (panelsAvailable_) {
        settings.WriteBool(kSection, "ShowPipeCodes", chkShowPipeCodes_->isChecked());
        settings.WriteBool(kSection, "ShowPipeGroups", chkShowPipeGroups_->isChecked());
    }
    settings.WriteBool(kSection, "ReportWeights", chkReportWeights_->isChecked());
    settings.WriteBool(kSection, "UseOptimize", useOptimize_);
}

QString TfrmBundling::LayoutSection() const {
    return "Bundling_" + start_.name;
}

// A stored layout that cannot be read is passed over; header sorting is never taken from it.
void TfrmBundling::RestoreGridLayout() {
    GridView& level = grid_->Level();
    if (const auto stored = context_.settings.Find(LayoutSection(), kLayouts))
        RestoreGridColumns(level, *stored);
    level.SortBy({});
    level.Column("colAbbr").visible = chkShowAbbr_->isChecked();
}

void TfrmBundling::StoreGridLayout() {
    if (grid_->LevelCount() > 0)
        context_.settings.WriteString(LayoutSection(), kLayouts, SaveGridColumns(grid_->Level()));
}

void TfrmBundling::LocalCopyClick() {
    if (!presented_)
        return;
    ShowInfo(context_.prompts,
             QString("This setting will be in effect the next time you open a job in Bundling.\r\n") +
                 (chkLocalCopy_->isChecked() ? "Job files on the Network will use a local folder for your work."
                                             : "Job files on the Network will work across the network."),
             "Next time");
    grid_->setFocus();
}

void TfrmBundling::ShowAbbrClick() {
    if (grid_->LevelCount() > 0)
        grid_->Level().Column("colAbbr").visible = chkShowAbbr_->isChecked();
}

// The options in force, as the build and the labels take them: the stored ones may be another window's since.
bool TfrmBundling::OptimizeShown() const {
    return context_.report.labelOptimize || context_.report.fabOptimizeWelds;
}

void TfrmBundling::ShowSortCaption() {
    lblSort_->setText(SortCaption(order_));
}

void TfrmBundling::SortClick() {
    if (!presented_)
        return;
    grid_->Level().SortBy({});
    chkUseOptimize_->setChecked(useOptimize_);
    chkUseOptimize_->setVisible(OptimizeShown());
    grpSort_->adjustSize();
    CenterControlInForm(*grpSort_, *this);
    grpSort_->show();
    grpSort_->raise();
}

// The optimised order is the build's own: choosing it anew builds the table again when the job's lines changed.
void TfrmBundling::SortLabelClick() {
    const bool optimized = chkUseOptimize_->isChecked();
    if (order_ != GridOrder::Entry && optimized == useOptimize_)
        return grpSort_->hide();
    order_ = OptimizeShown() && optimized ? GridOrder::OptimizedLabel : GridOrder::Label;
    ShowSortCaption();
    if (optimized != context_.report.labelOptimize && pieces_.changes.AnyToSave()) {
        grpSort_->hide();
        grid_->Post();
        SaveTagLists(section_);
        pieces_.changes.tagsChanged = pieces_.changes.assemblyTagsChanged = false;
    }
    Requery();
    const bool rebuild = optimized != useOptimize_;
    useOptimize_ = optimized;
    grpSort_->hide();
    if (rebuild && BundlingLinesStale(*job_) && BuildLines().built)
        ReloadChanges();
}

void TfrmBundling::SortEntryClick() {
    if (order_ != GridOrder::Entry) {
        order_ = GridOrder::Entry;
        ShowSortCaption();
        Requery();
    }
    grpSort_->hide();
}

void TfrmBundling::ShowPleaseExit(bool shown) {
    lblPleaseExit_->setVisible(shown);
}

void TfrmBundling::resizeEvent(QResizeEvent* event) {
    ToolWindow::resizeEvent(event);
    if (lastWidth_ == 0 || lastWidth_ == width())
        return;
    lastWidth_ = width();
    if (presented_)
        CalcTotals();
    if (layoutTimer_.isActive())
        return;
    settlingWidth_ = width();
    layoutTimer_.start(kLayoutWaitMs);
}

// The timer runs again for as long as the width keeps changing.
void TfrmBundling::WidthSettled() {
    if (width() != settlingWidth_) {
        settlingWidth_ = width();
        return layoutTimer_.start(kLayoutWaitMs);
    }
    if (!presented_)
        return;
    CalcTotals();
    grid_->Settle();
}

}  // namespace korvel
