/*
 * Builds the grid of job files and the legend beside it, and keeps both in step with the datasets
 * of `FileList`. `Bind` attaches the grid to a dataset, after which `ShowCurrentRow` finds the
 * current job and fills in the legend. The current job is shared with the rest of the program
 * through `context_.customer.currentFileID`, which this code also writes. The sort order travels
 * both ways: `ApplyPreferences` puts the one in the preferences on the grid, and `SaveGridLayout`
 * writes the grid's own back to them.
 */
#include "mainwindow/ui/main/file_grid.h"

#include <map>

#include "core/colors.h"
#include "core/context.h"
#include "core/current_customer.h"
#include "core/preferences.h"
#include "core/ui/cell_styles.h"
#include "mainwindow/jobfiles/file_list.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid_state.h"
#include "platform/ui/grid/row_tree.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"
#include "schema/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace File = files::File;

constexpr char kLayoutSection[] = "Layouts";
constexpr QColor kTransferredColor(0x72, 0xCB, 0xBD);
constexpr QColor kReceivedColor(255, 0, 255);

/// In the order of `FileListOrder`.
const ColumnName kSortFields[] = {File::Name, File::Desc, File::Location, File::Modified};

// Marks transferred jobs in the legend's colour. The focused row is left out, so this colour does
// not cover the one that shows where the cursor stands.
std::optional<CellStyle> FileNameStyle(const GridCell& cell) {
    if (cell.row[File::Transferred] && !cell.focusedRow)
        return CellStyle{kTransferredColor, Qt::black};
    return std::nullopt;
}

// Keeps what stands before the first space: "3/14/2024 9:05" gives "3/14/2024", and an empty text
// stays empty.
QString DatePart(const Row&, const QString& text) {
    return text.section(' ', 0, 0);
}

/// A folder as the desktop knows it. The list repeats a few folders many times, so each is looked up once.
std::function<QString(const Row&, const QString&)> ShownFolder() {
    // The map sits behind a shared pointer so that copies of the function fill one cache. A folder
    // keeps its first answer for as long as the function lives.
    return [known = std::make_shared<std::map<QString, QString>>()](const Row&, const QString& stored) {
        // `try_emplace` finds or inserts with a single search. A new entry holds an empty text
        // until it is filled just below.
        const auto [at, added] = known->try_emplace(stored);
        if (added)
            at->second = ShownPath(stored);
        return at->second;
    };
}

// The names are keys, not just labels: the layout is stored under "tvFiles", and
// `ApplyPreferences` looks up the backup columns by name. Each call of `ShownFolder` gives its
// column a cache of its own.
GridViewSpec FilesView() {
    GridOptions options = kPickList;
    options.multiSelect = options.movableColumns = true;
    // clang-format off
    return {.name = "tvFiles",
            .columns = {
                {.name = "colFileFileName", .field = File::Name, .caption = "File Name", .width = 130, .minWidth = 110, .style = FileNameStyle},
                {.name = "colFileDesc", .field = File::Desc, .caption = "Description", .width = 150},
                {.name = "colFileLocation", .field = File::Location, .caption = "Folder", .width = 160, .minWidth = 50, .displayText = ShownFolder()},
                {.name = "colFileModified", .field = File::Modified, .width = 90, .minWidth = 90, .displayText = DatePart},
                {.name = "colBackupDate", .field = File::BackupDate, .caption = "Backup Date", .width = 170, .minWidth = 170},
                {.name = "colBackupFolder1", .field = File::BackupFolder1, .caption = "Backup Folder 1", .width = 150, .minWidth = 150, .displayText = ShownFolder()},
                {.name = "colBackupFolder2", .field = File::BackupFolder2, .caption = "Backup Folder 2", .width = 150, .minWidth = 150, .displayText = ShownFolder()}},
            .options = options,
            .keyField = File::FileID};
    // clang-format on
}

// A label without a colour gets no margin and keeps its default colours. The ignored horizontal
// policy stops a long text from widening the legend.
QLabel* NewLegendLabel(const char* name, const QString& text = {}, const QColor& color = {}) {
    QLabel* label = NewLabel(name, text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(color.isValid() ? 3 : 0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (color.isValid())
        SetColors(*label, color, Qt::black);
    return label;
}

/// The legend is too narrow for both on one line.
QString DateOverTime(const Value& moment) {
    // "3/14/2024 9:05 AM" becomes "3/14/2024" above "9:05 AM". A date without a time would end in
    // a line break, which `trimmed` removes; an empty text stays empty, so `ShowText` hides the
    // label.
    const QString text = moment.ToText();
    return (text.section(' ', 0, 0) + '\n' + text.section(' ', 1)).trimmed();
}

// An empty text hides the label, so it takes no room in the legend. The tooltip repeats the text
// for when the label is too narrow to show it whole.
void ShowText(QLabel& label, const QString& text) {
    label.setText(text);
    label.setToolTip(text);
    label.setVisible(!text.isEmpty());
}

}  // namespace

// Members are initialised in the order the class declares them. `tvFiles_` needs the grid and
// `legend_` needs the five labels, so those must stay declared first.
FileGrid::FileGrid(const Context& context, FileList& list)
    : context_(context),
      list_(list),
      grdFiles_(new Grid("grdFiles")),
      tvFiles_(grdFiles_->AddLevel(FilesView())),
      lblReceived_(NewLegendLabel("lblReceived", "Received", kReceivedColor)),
      lblReceivedDate_(NewLegendLabel("lblReceivedDate")),
      lblTransferred_(NewLegendLabel("lblTransferred", "Transferred", kTransferredColor)),
      lblTransferDate_(NewLegendLabel("lblTransferDate")),
      lblTransferredTo_(NewLegendLabel("lblTransferredTo")),
      legend_(Panel("pnlLegend",
                    Stack({lblReceived_, lblReceivedDate_, lblTransferred_, lblTransferDate_, lblTransferredTo_}))) {
    const Colors& colors = context.colors;
    GridColors& scheme = grdFiles_->colors;
    scheme.header = StyleOf(colors.fileListHeader);
    scheme.content.background = Blend(ColorFromStored(colors.fileListContent), Qt::white, 0.12);
    scheme.selected = StyleOf(colors.legend.selected);
    // Blank until `Bind`, so that a list not yet loaded does not claim to have no data.
    grdFiles_->SetEmptyText("");
    lblReceived_->hide();
    lblTransferred_->hide();
    ApplyPreferences();
}

void FileGrid::Bind() {
    tvFiles_.Bind(&list_.Files());
    grdFiles_->SetEmptyText("<No data to display>");
}

void FileGrid::ShowCurrentRow() {
    if (!list_.IsOpen())
        return;
    DataSet& files = list_.Files();
    // When the job is not in the list, the last row becomes current and `currentFileID` follows
    // it. An empty list leaves `currentFileID` as it was.
    if (!files.IsEmpty() && !files.Locate(File::FileID, context_.customer.currentFileID)) {
        files.Last();
        context_.customer.currentFileID = files[File::FileID];
    }
    grdFiles_->Settle();
    grdFiles_->Focus().MoveToLevel(0);

    bool transferred = false;
    bool received = false;
    // The two headings speak for the whole list, so one transferred or received job in it is
    // enough. The details below them belong to the current row alone.
    for (int position = 0; position < files.RecordCount(); ++position) {
        transferred |= files.RowAt(position)[File::Transferred];
        received |= !files.RowAt(position).IsNull(File::ReceivedDate);
    }
    lblTransferred_->setVisible(transferred);
    lblReceived_->setVisible(received);
    ShowTransferDetails();
}

void FileGrid::ShowTransferDetails() {
    if (!list_.IsOpen())
        return;
    const Row& row = list_.Files().Current();
    const bool transferred = row[File::Transferred];
    ShowText(*lblTransferDate_, transferred ? DateOverTime(row.Get(File::TransferDate)) : QString());
    ShowText(*lblTransferredTo_, transferred ? "TO: " + row[File::TransferredTo] : QString());
    ShowText(*lblReceivedDate_, DateOverTime(row.Get(File::ReceivedDate)));
}

// Borrows the label of the transfer's destination. `repaint` draws it at once, without waiting for
// the event loop, so the text appears even while a long command is running.
void FileGrid::ShowStatus(const QString& text) {
    ShowText(*lblTransferredTo_, text);
    lblTransferredTo_->repaint();
}

std::vector<int> FileGrid::CollectSelectedFileIDs() const {
    if (!list_.HasRows())
        return {};
    // With no row highlighted, the command is aimed at the row the cursor stands on.
    std::vector<int> keys = grdFiles_->Selection().Keys();
    return keys.empty() ? std::vector<int>{list_.Current().fileID} : keys;
}

std::vector<int> FileGrid::ShownFileIDs() const {
    RowTree& tree = grdFiles_->Tree();
    std::vector<int> fileIDs;
    for (int index = 0; index < tree.DetailCount({}); ++index)
        fileIDs.push_back((*grdFiles_->Record(tree.Detail({}, index)))[File::FileID]);
    return fileIDs;
}

void FileGrid::ApplyPreferences() {
    for (const char* column : {"colBackupDate", "colBackupFolder1", "colBackupFolder2"})
        tvFiles_.Column(column).visible = context_.preferences.backup.showBackupdata;

    // Sorts the columns by their place. With Name ascending at place 1 and Modified descending at
    // place 0, the list is sorted by Modified first, then by Name. Equal places keep the order of
    // `kSortFields`.
    std::multimap<int, GridSort> byPlace;
    const FileListOrder& order = context_.preferences.fileOrder;
    for (std::size_t column = 0; column < order.size(); ++column) {
        if (const auto [direction, index] = order[column]; direction != SortDirection::Unsorted)
            byPlace.emplace(index, GridSort{kSortFields[column], direction == SortDirection::Descending});
    }
    std::vector<GridSort> sort;
    for (const auto& [place, by] : byPlace)
        sort.push_back(by);
    tvFiles_.SortBy(std::move(sort));
}

void FileGrid::LoadGridLayout() {
    const auto stored = context_.settings.Find(kLayoutSection, tvFiles_.Name());
    // Having nothing stored is normal and passes in silence; the message is for a layout that was
    // found but could not be restored.
    if (stored && !RestoreGridColumns(tvFiles_, *stored)) {
        TimedInfo(context_.prompts,
                  "There was a problem trying to read the settings from your Registry.  You may need to set your "
                  "permissions.",
                  "Registry problem");
    }
    // Comes last, so that the preferences decide the sort and the backup columns, whatever the
    // stored layout brought.
    ApplyPreferences();
}

void FileGrid::SaveGridLayout() {
    context_.settings.WriteString(kLayoutSection, tvFiles_.Name(), SaveGridColumns(tvFiles_));
    // Clears the stored order first, so that columns no longer sorted do not keep an old place.
    // `order` refers to the preference itself.
    FileListOrder& order = context_.preferences.fileOrder = {};
    int place = 0;
    for (const GridSort& by : tvFiles_.Sort()) {
        for (std::size_t column = 0; column < order.size(); ++column) {
            // The place advances only on a match. A sort by Backup Date, then by Name, stores Name
            // at place 0, since Backup Date is not among `kSortFields`.
            if (by.field.Name() == kSortFields[column].Name())
                order[column] = {by.descending ? SortDirection::Descending : SortDirection::Ascending, place++};
        }
    }
}

}  // namespace korvel
