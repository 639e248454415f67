#include "spreadsheets/ui/erp_import_window.h"

#include <array>
#include <stdexcept>

#include "core/context.h"
#include "core/folders.h"
#include "data/mod_db.h"
#include "platform/db/value.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/small_dialog.h"
#include "spreadsheets/erp_populate.h"
#include "spreadsheets/ui/column_map.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

using Counts = ImportErpWorkbook::Counts;

/// What the chosen workbook is read as.
struct ImportChoice {
    QString workbook;
    QString worksheet;
    int startRow = 1;
};

/// One way of working a workbook. A new mode is a row here and the function that runs it.
struct ImportModeRow {
    const char* mode;
    const char* section;      ///< Of the user's settings
    const char* caption;      ///< Of the window
    const char* description;  ///< Empty: none is shown
    const char* button;
    const char* startRow;  ///< Until the user sets one
    Counts (*run)(const TModDB& db, const ImportChoice& choice);
};

Counts RunPopulate(const TModDB& db, const ImportChoice& choice) {
    const PopulateCounts counts = PopulateBrennicColumn(db, {choice.workbook, choice.worksheet, choice.startRow});
    return {.changed = counts.filled};
}

constexpr std::array kModes = {
    ImportModeRow{"Populate", "XLSBrennicPopulate", "XLS Brennic Populate",
                  "This will populate Column C with \"Select\" Brennic values based on the Merrow values in Column A",
                  "Populate", "2", RunPopulate},
};

const ImportModeRow* ModeNamed(const QString& mode) {
    for (const ImportModeRow& row : kModes)
        if (CompareText(mode, QString(row.mode)) == 0)
            return &row;
    return nullptr;
}

class TfrmXLSImportBrennic final : public SmallDialog {
public:
    TfrmXLSImportBrennic(const TModDB& db, const ImportModeRow& mode, const ImportErpWorkbook& request)
        : SmallDialog("frmXLSImportBrennic", "XLS Brennic Import"), db_(db), mode_(mode) {
        // The caption bar is the caption label that the callers set.
        SetCaption(request.caption.value_or(mode.caption));
        lblDesc_->setText(request.description.value_or(mode.description));
        lblDesc_->setVisible(!lblDesc_->text().isEmpty());
        lblDesc_->setWordWrap(true);
        edtFile_->setMinimumWidth(420);
        SetContent(Stack({lblDesc_, Fields({{"Spreadsheet", Across({Grow(edtFile_), btnBrowse_})},
                                            {"Worksheet", edtWorksheet_},
                                            {"Row where data begins", edtStartRow_}})}),
                   {.ok = request.buttonCaption.value_or(mode.button), .cancel = "Close"});
        Restore();
        onAccept = [this] { return Run(); };
        SetHelpPage("Brennic_Spreadsheets.htm");
    }

    Counts counts;

private:
    Settings& Stored() const { return db_.context.settings; }

    void Restore() {
        const QString folder = Stored().ReadString(mode_.section, "Folder", db_.context.folders.userDataFolder);
        const QString file = Stored().ReadString(mode_.section, "TransferFile");
        edtFile_->setText(file.isEmpty() ? QString() : IncludeTrailingBackslash(folder) + file);
        edtWorksheet_->setText(Stored().ReadString(mode_.section, "XLSWorksheet"));
        edtStartRow_->setText(Stored().ReadString(mode_.section, "StartRow", mode_.startRow));
    }

    void Store() const {
        const QString file = edtFile_->text().trimmed();
        Stored().WriteString(mode_.section, "Folder", ExtractPathPart(file));
        Stored().WriteString(mode_.section, "TransferFile", ExtractNamePart(file));
        Stored().WriteString(mode_.section, "XLSWorksheet", edtWorksheet_->text().trimmed());
        Stored().WriteString(mode_.section, "StartRow", edtStartRow_->text().trimmed());
    }

    void Browse() {
        const auto chosen = ChooseWorkbook(db_.context, ImportMode::XLSbrennic, edtFile_->text().trimmed());
        if (chosen && !chosen->isEmpty())
            edtFile_->setText(StoredPath(*chosen));
    }

    std::optional<ImportChoice> Checked() const {
        Prompts& prompts = db_.context.prompts;
        const QString file = edtFile_->text().trimmed();
        if (file.isEmpty() || !FileExists(file)) {
            ShowInfo(prompts, "File: " + file + " not found!", "Parameter Error");
            return std::nullopt;
        }
        bool whole = false;
        const int startRow = edtStartRow_->text().trimmed().toInt(&whole);
        if (!whole || startRow < 1) {
            ShowInfo(prompts, "Invalid value for Row", "Parameter Error");
            return std::nullopt;
        }
        return ImportChoice{file, edtWorksheet_->text().trimmed(), startRow};
    }

    bool Run() {
        const auto choice = Checked();
        if (!choice)
            return false;
        Store();
        const WaitCursor waiting;
        counts = mode_.run(db_, *choice);
        return true;
    }

    const TModDB& db_;
    const ImportModeRow& mode_;
    QLabel* lblDesc_ = NewHint("lblDesc");
    QLineEdit* edtFile_ = NewEdit("edtFile");
    QPushButton* btnBrowse_ = NewButton("btnBrowse", "Browse", [this] { Browse(); });
    QLineEdit* edtWorksheet_ = NewEdit("edtWorksheet");
    QLineEdit* edtStartRow_ = Narrow(6, NewEdit("edtStartRow", {.maxLength = 6, .mask = "[0-9]*"}));
};

}  // namespace

ImportErpWorkbook::Result ShowErpImportWindow(const TModDB& db, const ImportErpWorkbook& request) {
    const ImportModeRow* mode = ModeNamed(request.mode);
    if (!mode)
        throw std::logic_error("No spreadsheet import mode " + request.mode.toStdString());
    TfrmXLSImportBrennic window(db, *mode, request);
    window.ShowModal();
    return window.counts;
}

}  // namespace korvel
