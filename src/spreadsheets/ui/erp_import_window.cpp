/*
 * One dialog serves several kinds of workbook import. A table row gives each mode its settings
 * section, texts, columns, extra controls and the function that does the work; the window is built
 * from the row that the request names. On accept, the entries are checked and packed into an
 * `ImportChoice`, then saved in the user's settings, then handed to the mode's function. Its
 * result, reduced to changed and added counts, goes back to the caller once the window closes.
 */
#include "spreadsheets/ui/erp_import_window.h"

#include <array>
#include <stdexcept>

#include "core/context.h"
#include "core/folders.h"
#include "data/catalogue/branches.h"
#include "data/mod_db.h"
#include "platform/db/value.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/small_dialog.h"
#include "spreadsheets/erp_bin_import.h"
#include "spreadsheets/erp_material_imports.h"
#include "spreadsheets/erp_populate.h"
#include "spreadsheets/national_accounts.h"
#include "spreadsheets/pieces_per_hour_import.h"
#include "spreadsheets/ui/column_map.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

using Counts = ImportErpWorkbook::Counts;

/// What the chosen workbook is read as.
struct ImportChoice {
    // In stored form, as `TypedFile` answers it, which may differ from the text in the editor.
    QString workbook;
    QString worksheet;
    // Counted from 1; `Checked` lets nothing lower through.
    int startRow = 1;
    QString prefix;
    std::array<QString, 5> columns;  ///< Letters, as the mode names them
    bool option = false;             ///< The mode's check box
    QStringList warehouses;          ///< Chosen in the mode's warehouse box
};

/// A column that a mode reads: its name in the settings and its letters until the user sets others.
struct ColumnSetting {
    // Also the key that the letters are saved under and, after "edt", the name of the editor. Null
    // marks an unused slot.
    const char* name = nullptr;
    const char* letters = nullptr;
    const char* label = nullptr;
    bool optional = false;  ///< May be left empty, to read nothing there.
};

/// One way of working a workbook. A new mode is a row here and the function that runs it.
struct ImportModeRow {
    const char* mode;
    const char* section;      ///< Of the user's settings
    const char* caption;      ///< Of the window
    const char* description;  ///< Empty: none is shown
    const char* button;
    const char* startRow;  ///< Until the user sets one
    // Receives entries that `Checked` has passed; members that the mode has no control for keep
    // their defaults.
    Counts (*run)(const TModDB& db, const ImportChoice& choice);
    bool prefix = false;  ///< The mode offers a prefix for the names it reads
    // Filled from the front without gaps: the window makes editors for the named slots only and
    // matches them to this array by index, so a gap would shift the letters.
    std::array<ColumnSetting, 5> columns = {};
    const char* option = nullptr;  ///< The caption of the mode's check box; none when null.
    bool warehouses = false;       ///< The mode fills the columns of the warehouses chosen in a box.
};

// Uses the workbook, worksheet and start row only; names filled in count as changed.
Counts RunPopulate(const TModDB& db, const ImportChoice& choice) {
    const PopulateCounts counts = PopulateBrennicColumn(db, {choice.workbook, choice.worksheet, choice.startRow});
    return {.changed = counts.filled};
}

// Shared by the three modes whose imports answer `MaterialImportCounts`.
Counts Tally(const MaterialImportCounts& counts) {
    return {.changed = counts.changed, .added = counts.added};
}

// Letters are passed on by position, so their meaning is set by the mode: the first is the Merrow
// column for "Import" but the warehouse column for "WeightAssign". Reordering a mode's columns in
// `kModes` would feed its import the wrong cells. A slot that the mode lacks arrives as an empty
// text.
MaterialSheet SheetOf(const ImportChoice& choice) {
    return {choice.workbook,
            choice.worksheet,
            choice.startRow,
            choice.prefix,
            {choice.columns[0], choice.columns[1], choice.columns[2]}};
}

// Has two columns, Merrow number and Brennic, so the third letter is empty.
Counts RunImport(const TModDB& db, const ImportChoice& choice) {
    return Tally(ImportBrennicNamesFromXls(db, SheetOf(choice)));
}

// Here the three letters are the current name, the new name and the description.
Counts RunImportChanges(const TModDB& db, const ImportChoice& choice) {
    return Tally(ImportBrennicNameChangesFromXls(db, SheetOf(choice)));
}

// The letters are warehouse, Brennic and weight. The mode offers no prefix, so that stays empty.
Counts RunWeightAssign(const TModDB& db, const ImportChoice& choice) {
    return Tally(ImportWeightsFromXls(db, SheetOf(choice)));
}

// Positions 0 to 3 must match the order of the "BrennicBinAssign" columns in `kModes`. The mode's
// check box arrives as `dropShortBins`.
Counts RunBinAssign(const TModDB& db, const ImportChoice& choice) {
    const BinImportCounts counts = ImportBinsFromXls(db, {.workbook = choice.workbook,
                                                          .worksheet = choice.worksheet,
                                                          .startRow = choice.startRow,
                                                          .warehouseColumn = choice.columns[0],
                                                          .nameColumn = choice.columns[1],
                                                          .binColumn = choice.columns[2],
                                                          .altBinColumn = choice.columns[3],
                                                          .dropShortBins = choice.option});
    return {.changed = counts.set};
}

Counts RunPiecesPerHour(const TModDB& db, const ImportChoice& choice) {
    PiecesPerHourSheet sheet{.workbook = choice.workbook,
                             .worksheet = choice.worksheet,
                             .startRow = choice.startRow,
                             .warehouses = choice.warehouses};
    // Both arrays have five entries in the same order, family to pieces per hour, so the user's
    // letters replace the defaults of the sheet one for one.
    std::copy(choice.columns.begin(), choice.columns.end(), sheet.columns.begin());
    // The unchanged and skipped figures are dropped here; the import has already shown its own
    // summary to the user.
    return {.changed = ImportPiecesPerHour(db, sheet).changed};
}

// Only the first column is in use, for the customer ID.
Counts RunNationalAccounts(const TModDB& db, const ImportChoice& choice) {
    const NationalAccountCounts counts = ImportNationalAccounts(db, {.workbook = choice.workbook,
                                                                     .worksheet = choice.worksheet,
                                                                     .startRow = choice.startRow,
                                                                     .idColumn = choice.columns[0]});
    return {.changed = counts.changed, .added = counts.added};
}

// The entries are positional, so a field added to `ImportModeRow` anywhere but at its end shifts
// every row here. Trailing fields left out take their defaults, which is why a mode with a late
// field, such as `warehouses`, must spell out those before it, down to the `nullptr` for no check
// box.
constexpr std::array kModes = {
    ImportModeRow{"Populate", "XLSBrennicPopulate", "XLS Brennic Populate",
                  "This will populate Column C with \"Select\" Brennic values based on the Merrow values in Column A",
                  "Populate", "2", RunPopulate},
    ImportModeRow{"Import",
                  "XLSBrennicImport",
                  "XLS Brennic Import",
                  "",
                  "Import",
                  "2",
                  RunImport,
                  true,
                  {{{"MerrowCol", "A", "Column of Merrow #"}, {"BrenCol", "C", "Column of Brennic"}}}},
    ImportModeRow{"ImportChanges",
                  "XLSBrennicImportChanges",
                  "XLS Brennic Name Changes",
                  "",
                  "Import",
                  "2",
                  RunImportChanges,
                  true,
                  {{{"BrenCol", "A", "Column of current Brennic"},
                    {"NewBrenCol", "B", "Column of new Brennic"},
                    {"DescCol", "C", "Column of Description"}}}},
    ImportModeRow{"WeightAssign",
                  "XLSWeightAssign",
                  "XLS Weight Import",
                  "This will import Weight based on Brennic.",
                  "Import",
                  "2",
                  RunWeightAssign,
                  false,
                  {{{"WhsCol", "A", "Column of Warehouse"},
                    {"BrenCol", "C", "Column of Brennic"},
                    {"WeightCol", "E", "Column of Weight"}}}},
    ImportModeRow{"BrennicBinAssign",
                  "XLSbrennicBinAssign",
                  "XLS Brennic Bin Assignment Import",
                  "",
                  "Import",
                  "2",
                  RunBinAssign,
                  false,
                  {{{"WhsCol", "A", "Column of Warehouse"},
                    {"BrenCol", "C", "Column of Brennic"},
                    {"BinCol", "E", "Column of Bin"},
                    {"BinAltCol", "F", "Column of Alternate Bin", true}}},
                  "Skip Bin values of one character or less"},
    ImportModeRow{"OperPPHAssign",
                  "XLSOperPPHAssign",
                  "XLS Operations Per Hour Import",
                  "",
                  "Import",
                  "4",
                  RunPiecesPerHour,
                  false,
                  {{{"Abbr", "A", "Column of Abbr"},
                    {"Size1", "C", "Column of Size 1"},
                    {"Size2", "D", "Column of Size 2"},
                    {"Finish", "E", "Column of Finish"},
                    {"Ops", "H", "Column of Ops"}}},
                  nullptr,
                  true},
    ImportModeRow{"CustNatAssign",
                  "XLSCustNatAssign",
                  "XLS Customer Import",
                  "This will import Customer IDs as National Account.",
                  "Import",
                  "1",
                  RunNationalAccounts,
                  false,
                  {{{"IDCol", "B", "Column of Customer ID"}}}},
};

// The pointer leads into the constant table, so it stays good for as long as the window needs it.
// Null means an unknown mode.
const ImportModeRow* ModeNamed(const QString& mode) {
    for (const ImportModeRow& row : kModes)
        if (CompareText(mode, QString(row.mode)) == 0)
            return &row;
    return nullptr;
}

// Controls that only some modes have are left null or hidden in the others, so the methods test
// for them before use.
class TfrmXLSImportBrennic final : public SmallDialog {
public:
    TfrmXLSImportBrennic(const TModDB& db, const ImportModeRow& mode, const ImportErpWorkbook& request)
        : SmallDialog("frmXLSImportBrennic", "XLS Brennic Import"), db_(db), mode_(mode) {
        // The caption bar is the caption label that the callers set.
        SetCaption(request.caption.value_or(mode.caption));
        // Texts given in the request take the place of the mode's own, and a label left with no
        // text is hidden.
        lblDesc_->setText(request.description.value_or(mode.description));
        lblDesc_->setVisible(!lblDesc_->text().isEmpty());
        lblDesc_->setWordWrap(true);
        edtFile_->setMinimumWidth(420);
        std::vector<LabelledItem> fields{{"Spreadsheet", Across({Grow(edtFile_), btnBrowse_})},
                                         {"Worksheet", edtWorksheet_},
                                         {"Row where data begins", edtStartRow_}};
        for (const ColumnSetting& column : mode.columns) {
            if (!column.name)
                continue;
            // The mask admits letters only and the length stops at two, so "AB" can be typed but
            // "3" cannot. An empty entry also fits the mask.
            edtColumns_.push_back(Narrow(4, NewEdit(qPrintable(QString("edt") + column.name),
                                                    {.upperCase = true, .maxLength = 2, .mask = "[A-Za-z]*"})));
            fields.push_back({column.label, edtColumns_.back()});
        }
        if (mode.option) {
            chkOption_ = NewCheckBox("chkOption", mode.option);
            fields.push_back({"", chkOption_});
        }
        if (mode.warehouses) {
            cboWhse_ = NewCombo("cboWhse", WarehouseChoices());
            fields.push_back({"Warehouse", cboWhse_});
        }
        // The prefix is put before every Brennic name that is read.
        prefixShown_ = mode.prefix && !request.hidePrefix;
        if (prefixShown_) {
            fields.push_back({"Prefix", edtPrefix_});
        } else {
            // The editor exists from construction on, but no layout takes it in when the prefix is
            // not shown. Making the window its parent gives it an owner that deletes it.
            edtPrefix_->setParent(this);
            edtPrefix_->hide();
        }
        SetContent(Stack({lblDesc_, Fields(fields)}),
                   {.ok = request.buttonCaption.value_or(mode.button), .cancel = "Close"});
        // Comes after the controls are made, because it fills the column editors and the warehouse
        // box that exist by then.
        Restore();
        onAccept = [this] { return Run(); };
        SetHelpPage("Brennic_Spreadsheets.htm");
    }

    // Set by `Run` alone and read by the caller after the window has closed.
    Counts counts;

private:
    Settings& Stored() const { return db_.context.settings; }

    void Restore() {
        const QString folder = Stored().ReadString(mode_.section, "Folder", db_.context.folders.userDataFolder);
        const QString file = Stored().ReadString(mode_.section, "TransferFile");
        // Folder and name are saved apart. Without a saved name the editor stays empty and does
        // not show a bare folder.
        edtFile_->setText(file.isEmpty() ? QString() : ShownPath(IncludeTrailingBackslash(folder) + file));
        edtWorksheet_->setText(Stored().ReadString(mode_.section, "XLSWorksheet"));
        edtStartRow_->setText(Stored().ReadString(mode_.section, "StartRow", mode_.startRow));
        for (std::size_t index = 0; index < edtColumns_.size(); ++index)
            edtColumns_[index]->setText(
                Stored().ReadString(mode_.section, mode_.columns[index].name, mode_.columns[index].letters));
        edtPrefix_->setText(Stored().ReadString(mode_.section, "Prefix"));
        // The saved value is a position in the list, which may have become shorter since: with
        // five entries a saved 9 becomes 4, the last one.
        if (cboWhse_)
            cboWhse_->setCurrentIndex(
                std::clamp(Stored().ReadInteger(mode_.section, "Whse", 0), 0, cboWhse_->count() - 1));
    }

    /// All the fabrication branches first, then each of them.
    QStringList WarehouseChoices() const {
        QStringList choices{"All Locations"};
        // The code is padded or cut to exactly four characters, so "12" becomes "12  " and the
        // colons line up in a fixed-width font.
        for (const Row& branch : FabricationBranches())
            choices << branch.Trimmed("Warehouse").leftJustified(4, ' ', true) + " : " + branch.Trimmed("Name");
        return choices;
    }

    // Leaves out the satellites. Both the list in the box and `ChosenWarehouses` are built from
    // this, which keeps their order the same.
    std::vector<Row> FabricationBranches() const {
        std::vector<Row> branches;
        for (const Row& branch : db_.Branches().All())
            if (!branch.Get("Satellite").ToBool())
                branches.push_back(branch);
        return branches;
    }

    // Entry 0 takes every branch and entry n takes the branch at n - 1, so entry 2 means
    // `branches[1]`. The code is read from the branch again because the text in the box may have
    // been cut. Call it only when the mode has a warehouse box.
    QStringList ChosenWarehouses() const {
        QStringList warehouses;
        const std::vector<Row> branches = FabricationBranches();
        for (std::size_t index = 0; index < branches.size(); ++index)
            if (cboWhse_->currentIndex() == 0 || cboWhse_->currentIndex() == static_cast<int>(index) + 1)
                warehouses << branches[index].Trimmed("Warehouse");
        return warehouses;
    }

    /// Typed or pasted in either form, a whole path is kept in stored form, so that the reports beside the workbook
    /// find its folder.
    QString TypedFile() const {
        const QString typed = edtFile_->text().trimmed();
        // A name without a full path is passed on as typed.
        return IsFullPath(typed) ? StoredPath(typed) : typed;
    }

    // Uses the same keys as `Restore`, so the two must change together.
    void Store() const {
        const QString file = TypedFile();
        Stored().WriteString(mode_.section, "Folder", ExtractPathPart(file));
        Stored().WriteString(mode_.section, "TransferFile", ExtractNamePart(file));
        Stored().WriteString(mode_.section, "XLSWorksheet", edtWorksheet_->text().trimmed());
        Stored().WriteString(mode_.section, "StartRow", edtStartRow_->text().trimmed());
        for (std::size_t index = 0; index < edtColumns_.size(); ++index)
            Stored().WriteString(mode_.section, mode_.columns[index].name, edtColumns_[index]->text().trimmed());
        // A request that hides the prefix leaves the saved one alone; `Restore` still loads it
        // into the hidden editor, but `Checked` does not pass it on.
        if (prefixShown_)
            Stored().WriteString(mode_.section, "Prefix", edtPrefix_->text().trimmed());
        if (cboWhse_)
            Stored().WriteInteger(mode_.section, "Whse", cboWhse_->currentIndex());
    }

    void Browse() {
        const auto chosen = ChooseWorkbook(db_.context, ImportMode::XLSbrennic, TypedFile());
        // A cancelled dialog and a choice of a folder alone both leave the present entry as it is.
        if (chosen && !chosen->isEmpty())
            edtFile_->setText(ShownPath(*chosen));
    }

    // Stops at the first fault, tells the user and answers nothing. The worksheet name and the
    // column letters are passed on trimmed, without a check here.
    std::optional<ImportChoice> Checked() const {
        Prompts& prompts = db_.context.prompts;
        const QString file = TypedFile();
        if (file.isEmpty() || !FileExists(file)) {
            ShowInfo(prompts, "File: " + ShownPath(file) + " not found!", "Parameter Error");
            return std::nullopt;
        }
        bool whole = false;
        const int startRow = edtStartRow_->text().trimmed().toInt(&whole);
        // The mask already limits the entry to digits, so what is caught here is mainly an empty
        // text, for which `toInt` clears `whole`, and a zero.
        if (!whole || startRow < 1) {
            ShowInfo(prompts, "Invalid value for Row", "Parameter Error");
            return std::nullopt;
        }
        ImportChoice choice{file, edtWorksheet_->text().trimmed(), startRow};
        if (prefixShown_)
            choice.prefix = edtPrefix_->text().trimmed();
        for (std::size_t index = 0; index < edtColumns_.size(); ++index)
            choice.columns[index] = edtColumns_[index]->text().trimmed();
        // Without a check box the pointer is null and the option is false.
        choice.option = chkOption_ && chkOption_->isChecked();
        if (cboWhse_)
            choice.warehouses = ChosenWarehouses();
        return choice;
    }

    // Answers false when an entry was refused, before anything is saved or imported.
    bool Run() {
        const auto choice = Checked();
        if (!choice)
            return false;
        // Saved before the work starts, so the entries are remembered even if the import throws,
        // while refused ones never replace those saved earlier.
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
    // Parallel to the named slots of `mode_.columns`, index for index.
    std::vector<QLineEdit*> edtColumns_;
    QCheckBox* chkOption_ = nullptr;
    QComboBox* cboWhse_ = nullptr;
    bool prefixShown_ = false;
    QLineEdit* edtPrefix_ = NewEdit("edtPrefix", {.upperCase = true, .maxLength = 20});
};

}  // namespace

// An unknown mode is a mistake in the calling code and not the user's, so it is thrown and not
// shown in a message. The window is modal and lives on the stack, so `db` and `request` outlast
// it, and its counts can be read once `ShowModal` returns.
ImportErpWorkbook::Result ShowErpImportWindow(const TModDB& db, const ImportErpWorkbook& request) {
    const ImportModeRow* mode = ModeNamed(request.mode);
    if (!mode)
        throw std::logic_error("No spreadsheet import mode " + request.mode.toStdString());
    TfrmXLSImportBrennic window(db, *mode, request);
    window.ShowModal();
    return window.counts;
}

}  // namespace korvel
