/*
 * Lets the user pick a workbook and a fabrication branch and then runs one of two labour sheet
 * writers. A single window class serves both exports; an ExportKind supplies its captions,
 * settings section, default file and writer, and tells whether abbreviations are picked. The
 * constructor fills the branch list, restores the last choices and sets the accept action. Export
 * checks the input, stores the choices and calls the writer.
 */
#include "spreadsheets/ui/labor_export_windows.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/requests/small_picks.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "platform/db/connection.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/small_dialog.h"
#include "schema/catalogue.h"
#include "spreadsheets/labor_sheets.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

// What sets one labour export apart from the other. LaborExportWindow keeps a reference to it, so
// a kind has to live as long as its window; the two below are constants at namespace scope.
struct ExportKind {
    const char* name;
    const char* caption;
    const char* section;  ///< Of the user's settings
    const char* defaultFile;
    bool (*write)(const TModDB& db, const LaborSheetChoice& choice);
    bool picksAbbrs;  ///< The sheet holds the abbreviations ticked in the catalogue
};

const ExportKind kBrennicLabor{"frmXLSExportBrennic", "XLS Brennic Labor Export", "XLSExportBrennic",
                               "BrennicLabor.XLS",    WriteBrennicLaborSheet,     true};
const ExportKind kLaborUnits{"frmXLSExportLaborUnit", "XLS Labor Unit Export", "XLSExportLaborUnit",
                             "LaborUnits.XLS",        WriteLaborUnitSheet,     false};

/// "2567 : Main Shop" for each branch that fabricates.
QStringList FabricationBranches(const TModDB& db) {
    QStringList entries;
    // leftJustified pads the code to four characters but does not cut it: 25 gets two extra spaces
    // before the colon, and 25671 stays whole. Warehouse and Restore rely on the colon to get the
    // code back.
    for (const Row& branch : db.Branches().All())
        if (!branch[cat::Branches::Satellite])
            entries << branch.Trimmed(cat::Branches::Warehouse).leftJustified(4) + " : " +
                           branch.Trimmed(cat::Branches::Name);
    return entries;
}

class LaborExportWindow : public SmallDialog {
public:
    LaborExportWindow(const TModDB& db, const ExportKind& kind)
        : SmallDialog(kind.name, kind.caption), db_(db), kind_(kind) {
        cboBranch_->addItems(FabricationBranches(db));
        edtWorkbook_->setMinimumWidth(420);
        LayoutItems fields{
            Fields({{"Spreadsheet", Across({Grow(edtWorkbook_), btnBrowse_})}, {"Location", cboBranch_}})};
        // lblSelected_ is made only inside this branch, and ShowTicked writes to it unchecked.
        // Both callers of ShowTicked, the constructor and the button's PickAbbrs, are therefore
        // reached only from here.
        if (kind.picksAbbrs && db.context.windows.Offers<korvel::SelectAbbrs>()) {
            lblSelected_ = NewLabel("lblSelected");
            fields.push_back(
                Across({NewButton("btnSelectAbbrs", "Select Abbrs", [this] { PickAbbrs(); }), Grow(lblSelected_)}));
            ShowTicked();
        }
        SetContent(Stack(fields), {.ok = "Export", .cancel = "Close"});
        // Follows addItems, as a stored branch can only be selected once it is in the list.
        Restore();
        onAccept = [this] { return Export(); };
        SetHelpPage("Brennic_Spreadsheets.htm");
    }

private:
    Settings& Stored() const { return db_.context.settings; }
    // "2567 : Main Shop" gives 2567. An empty list gives an empty string, which Export turns down.
    QString Warehouse() const { return Trim(cboBranch_->currentText().section(':', 0, 0)); }

    void Restore() {
        edtWorkbook_->setText(ShownPath(
            Stored().ReadString(kind_.section, "TransferFile",
                                IncludeTrailingBackslash(db_.context.folders.userDataFolder) + kind_.defaultFile)));
        // A stored warehouse that is no longer offered matches nothing and leaves the selection as
        // it is.
        const QString warehouse = Stored().ReadString(kind_.section, "Whse");
        for (int i = 0; i < cboBranch_->count(); ++i)
            if (Trim(cboBranch_->itemText(i).section(':', 0, 0)) == warehouse)
                cboBranch_->setCurrentIndex(i);
    }

    void Store() const {
        Stored().WriteString(kind_.section, "TransferFile", TypedPath(edtWorkbook_->text()));
        Stored().WriteString(kind_.section, "Whse", Warehouse());
    }

    // Counts the ticked abbreviations that belong to endOpGroup or carry ExportAsLabor; ticks on
    // others are left out of the number.
    void ShowTicked() {
        const int ticked =
            db_.Files()
                .matl
                ->Scalar("SELECT COUNT(*) FROM Abbr WHERE Selected AND (PNGroupName = ? OR ExportAsLabor)",
                         {db_.Material().endOpGroup})
                .ToInt();
        lblSelected_->setText(QString("%1 labor Abbrs selected").arg(ticked));
    }

    void PickAbbrs() {
        // The answer is not looked at: the count is taken from the table again either way.
        db_.context.windows.Open(korvel::SelectAbbrs{.pnGroupName = db_.Material().endOpGroup});
        ShowTicked();
    }

    void Browse() {
        const auto chosen = db_.context.prompts.ChooseFile({.kind = FileBox::Kind::Save,
                                                            .caption = Caption(),
                                                            .path = TypedPath(edtWorkbook_->text()),
                                                            .filter = "Spreadsheets (*.xls *.xlsx)"});
        if (chosen)
            edtWorkbook_->setText(ShownPath(*chosen));
    }

    bool Export() {
        const QString workbook = TypedPath(edtWorkbook_->text());
        if (workbook.isEmpty()) {
            db_.context.prompts.Tell("Give the spreadsheet a name.", "PROBLEM");
            return false;
        }
        if (Warehouse().isEmpty()) {
            db_.context.prompts.Tell("There is no fabrication location to export for.", "PROBLEM");
            return false;
        }
        // Stored before the write, so the choices are remembered even when the write fails.
        Store();
        const WaitCursor waiting;
        return kind_.write(db_, {workbook, Warehouse(), db_.context.roles.adminMode});
    }

    const TModDB& db_;
    const ExportKind& kind_;
    QLineEdit* edtWorkbook_ = NewEdit("edtWorkbook");
    QPushButton* btnBrowse_ = NewButton("btnBrowse", "Browse", [this] { Browse(); });
    QComboBox* cboBranch_ = NewCombo("cboBranch");
    QLabel* lblSelected_ = nullptr;
};

class TfrmXLSExportBrennic final : public LaborExportWindow {
public:
    explicit TfrmXLSExportBrennic(const TModDB& db) : LaborExportWindow(db, kBrennicLabor) {}
};

class TfrmXLSExportLaborUnit final : public LaborExportWindow {
public:
    explicit TfrmXLSExportLaborUnit(const TModDB& db) : LaborExportWindow(db, kLaborUnits) {}
};

}  // namespace

void ShowBrennicLaborExport(const TModDB& db) {
    TfrmXLSExportBrennic(db).ShowModal();
}

void ShowLaborUnitExport(const TModDB& db) {
    TfrmXLSExportLaborUnit(db).ShowModal();
}

}  // namespace korvel
