/*
 * Shows BitRip projects and their scanned labels in a two-level grid, with a popup menu that acts
 * on the focused row. ProvideProjectsWindow registers the handlers through which the rest of the
 * program reaches the window. A review request creates the window if there is none and hands its
 * tables to Review, which binds them to the levels, opens the focused project and brings the
 * window up. The menu commands read their row through FocusedRow, so they rely on the menu's own
 * conditions to have ruled out an empty focus.
 */
#include "mainwindow/ui/bitrip/projects_window.h"

#include <QUrl>

#include "core/context.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/window_directory.h"
#include "data/bitrip/bitrip_client.h"
#include "platform/system/processes.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/menus.h"
#include "tessellib/dates.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kSizeSection[] = "Projects";

// The column's name is given apart from its field, and only the displayed text is shortened; the
// row keeps its full date.
GridColumn DateColumn(const char* name, ColumnName field, const QString& caption) {
    return {.name = name,
            .field = field,
            .caption = caption,
            .width = 120,
            .displayText = [](const Row&, const QString& text) { return DateTextToShort(text); }};
}

/// Its cell holds the lines side by side, and its hint one under the other.
GridColumn LongColumn(ColumnName field, const QString& caption, int width) {
    // Trimming comes before the replacement, so a closing line break leaves no stray comma:
    // "A\r\nB\r\n" shows as "A, B". The hint reads the row itself and so keeps the line breaks.
    return {.field = field,
            .caption = caption,
            .width = width,
            .displayText = [](const Row&, const QString& text) { return text.trimmed().replace("\r\n", ", "); },
            .hint = [field](const Row& row) { return row.Trimmed(field); }};
}

GridViewSpec ProjectLevel() {
    GridColumn name = LongColumn("Project Name", "Project Name", 150);
    // Marks a project whose InZazAdizi is false. The focused cell is left out and gets no style
    // from here, so the focus stays visible on a marked row.
    name.style = [](const GridCell& cell) {
        const bool unscheduled = !cell.row.Get("InZazAdizi").ToBool() && !cell.focused;
        return unscheduled ? std::optional(CellStyle{Qt::red, Qt::white}) : std::nullopt;
    };
    return {.name = "tvProjects",
            .columns = {name,
                        LongColumn("CompanyName", "Company Name", 110),
                        DateColumn("colCreated", "Created", "Created"),
                        {.field = "Bundles", .width = 60},
                        DateColumn("colLastScanned", "LastScanned", "Last BitRip Scan"),
                        {.field = "LastScannedLocation", .caption = "Last Scanned Location", .width = 170},
                        {.field = "FarthestScannedDistance", .caption = "Farthest Scanned Distance", .width = 185},
                        {.field = "FarthestScannedLocation", .caption = "Farthest Scanned Location", .width = 185},
                        LongColumn("Members", "Members", 140)},
            .options = {.editable = false},
            .keyField = "pid"};
}

// The linkField holds the pid of the owning project and matches the keyField of ProjectLevel; the
// two must name the same value or labels lose their parent.
GridViewSpec LabelLevel() {
    return {.name = "tvLabels",
            .columns = {{.field = "Name", .caption = "Tag", .width = 150},
                        DateColumn("colLabelCreated", "Created", "Created"),
                        DateColumn("colScanned", "Scanned", "Scanned"),
                        {.field = "ScannedLocation", .caption = "Scanned Location", .width = 220},
                        {.field = "ScannedLoggerName", .caption = "Logger Name", .width = 130},
                        {.field = "ScannedDistance", .caption = "Distance", .width = 70},
                        {.field = "Latitude", .width = 90},
                        {.field = "Longitude", .width = 90}},
            .options = {.editable = false},
            .keyField = "lid",
            .linkField = "pid"};
}

}  // namespace

TfrmProjects::TfrmProjects(const Context& context)
    : ToolWindow("frmProjects", "BitRip", WindowKind::Main), context_(context), grid_(new Grid("grdProjects", this)) {
    context.flags.printerCheckPending = false;
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Tells a project row from a label row. The test for a row comes first because the grid may
    // have no focused record, for instance when it is empty.
    const auto onProject = [this] { return FocusedRow() && grid_->Focus().Level() == 0; };
    QMenu* menu =
        NewMenu(this, "PopupMenu",
                {{.name = "mnuWhere",
                  .run = [this] { ShowPlace(); },
                  .visible = [this] { return !context_.site.mapHost.isEmpty(); },
                  .enabled = [this] { return FocusedRow() && !FocusedRow()->Trimmed("Latitude").isEmpty(); },
                  .captionNow = [onProject] { return onProject() ? "Where is this project" : "Where is this bundle"; }},
                 {"mnuRemoveProject", "Remove this project from BitRip", [this] { RemoveProject(); }, onProject}});
    // The order of this list sets the level numbers: projects become level 0 and labels level 1,
    // which onProject, Review and RemoveProject count on. Both levels share one menu.
    for (const GridViewSpec& level : {ProjectLevel(), LabelLevel()})
        grid_->AddLevel(level).events.contextMenu = [menu](const GridClick& click) { menu->popup(click.screenPoint); };
    SetBody(Stack({NewHeading("lblDescription", "BitRip server data of Project and labels"), Grow(grid_)}));
    resize(context.settings.ReadInteger(kSizeSection, "MainWidth", 1000),
           context.settings.ReadInteger(kSizeSection, "MainHeight", 600));
}

// The levels receive the addresses of the request's data sets, and RemoveProject later deletes
// from the one on level 0. A second call simply binds the new tables in the same window.
void TfrmProjects::Review(const ReviewBitRipProject& tables) {
    grid_->Level(0).Bind(&tables.projects);
    grid_->Level(1).Bind(&tables.labels);
    grid_->Settle();
    // Opens the focused project so that its labels are in view at once. This needs both levels
    // bound, hence its place after the binds.
    grid_->SetExpanded(grid_->Focus().CursorOf(0), true);
    SetCaption(tables.projects.Get("Project Name").ToText());
    context_.progress.Hide();
    Present();
}

// Returns the record on whichever level has the focus, or null when there is none.
const Row* TfrmProjects::FocusedRow() const {
    return grid_->Record(grid_->Focus().CurrentRow());
}

// Needs a focused row, which the menu item ensures by asking for a non-blank Latitude. Each
// coordinate is encoded separately and joined by an encoded comma: 40.5 and -75.25 give
// "40.5%2C-75.25".
void TfrmProjects::ShowPlace() const {
    const auto encoded = [this](ColumnName field) { return QUrl::toPercentEncoding(FocusedRow()->Trimmed(field)); };
    context_.launcher.Open("https://" + context_.site.mapHost + "/maps/search/?api=1&query=" + encoded("Latitude") +
                           "%2C" + encoded("Longitude"));
}

void TfrmProjects::RemoveProject() {
    // A copy, not the pointer: the values are needed again after the question, the server call and
    // the search in the data set, when the focused record may be another.
    const Row project = *FocusedRow();
    const QString question =
        "Are you sure you want to remove this project from the\r\nBitRip server and from this database?\r\n\r\n" +
        project.Trimmed("Project Name");
    if (MessageBoxTop(context_.prompts, question, "Confirmation", Buttons::YesNo, BoxIcon::Question) != Answer::Yes)
        return;
    const WaitCursor wait;
    // The server goes first. If it does not confirm, the local row stays, so the project can still
    // be seen and tried again.
    if (!BitRipClient(context_).BitRipRemoveProject(project.Trimmed("pid")))
        return;
    // Finds the row again by pid, because the data set's current record need not be the one the
    // user confirmed.
    if (DataSet* projects = grid_->Level(0).Data(); projects && projects->Locate("pid", project.Get("pid")))
        projects->Delete();
}

// Both handlers hold the same shared slot, which starts empty. Closing resets it, so the next
// review builds a new window. The context is captured by reference and must outlive the handlers.
void ProvideProjectsWindow(const Context& context) {
    auto window = std::make_shared<std::unique_ptr<TfrmProjects>>();
    context.windows.Provide<ReviewBitRipProject>([&context, window](const ReviewBitRipProject& tables) {
        if (!*window)
            *window = std::make_unique<TfrmProjects>(context);
        (*window)->Review(tables);
    });
    context.windows.Provide<CloseBitRipProjectReview>([window](const CloseBitRipProjectReview&) { window->reset(); });
}

}  // namespace korvel
