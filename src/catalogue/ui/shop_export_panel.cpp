/*
 * Lets the user pick locations, file kind, order and cost options in a panel over the grid, then
 * packs those choices into one ShopExport for a workbook writer or a PDF report. The location and
 * file buttons and the branch list run through Refresh, which works out again which controls show.
 * Locations returns the branch rows or tells the user why there are none, and Proceed acts on that
 * answer. Which branches are marked is not kept here but read from the Selected field of the
 * Branches table. The constructor reads the last order and file kind from the settings, and
 * SaveSettings writes them when the owner asks.
 */
#include "catalogue/ui/shop_export_panel.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/requests/branch_choices.h"
#include "core/ui/report_output.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// An order missing from the map still gets a working button, named rdoSort, because Sort() finds
// the chosen order by position and not by name.
const char* SortButtonName(const QString& sort) {
    static const std::map<QString, const char*> kNames{{"List Number", "rdoListNo"},
                                                       {"Abbreviation", "rdoAbbr"},
                                                       {"Description", "rdoDesc"},
                                                       {"Brennic", "rdoBrennic"}};
    const auto found = kNames.find(sort);
    return found == kNames.end() ? "rdoSort" : found->second;
}

}  // namespace

// The handlers given to the controls reach most of the other controls, so buttons are checked only
// in the body, once every pointer in the list is set.
ShopExportPanel::ShopExportPanel(const TModDB& db, ExportKind kind, QWidget* window)
    : QGroupBox("Export Print", window),
      db_(db),
      kind_(std::move(kind)),
      rdoOneLoc_(NewRadio("rdoOneLoc", "One Location", [this] { Refresh(); })),
      rdoMultLoc_(NewRadio("rdoMultLoc", "Multiple Locations", [this] { ChooseLocations(); })),
      cboBranches_(NewCombo("cboBranches", {}, [this] { Refresh(); })),
      lblBranch_(NewLabel("lblBranch", "Invalid location")),
      lblBranches_(NewLabel("lblBranches", "None")),
      rdoXLS_(NewRadio("rdoXLS", "XLS", [this] { Refresh(); })),
      rdoPDF_(NewRadio("rdoPDF", "PDF", [this] { Refresh(); })),
      chkLaborBurden_(NewCheckBox("chkLaborBurden", "Include Labor costs based on Burden Rate")),
      lblLaborMarkup_(NewLabel("lblLaborMarkup", "Burden Labor Factor")),
      edtLaborMarkup_(NewEdit("edtLaborMarkup")),
      chkExportChecked_(NewCheckBox("chkExportChecked", "Export only Operations checked as Export")),
      edtXLSfile_(NewEdit("edtXLSfile")),
      edtPDFfile_(NewEdit("edtPDFfile")) {
    setObjectName("grbExportPrint");
    const Settings& settings = db.context.settings;
    const QString folder = db.context.folders.userDataFolder;
    // Nothing is put between folder and file name, so the folder text has to end with its own
    // separator.
    edtXLSfile_->setText(ShownPath(folder + kind_.files + ".XLS"));
    edtPDFfile_->setText(ShownPath(folder + kind_.files + ".PDF"));
    edtXLSfile_->setMinimumWidth(320);
    edtPDFfile_->setMinimumWidth(320);
    // Stands until ShowChoices finds a branch row and fills in that branch's LaborMarkup.
    edtLaborMarkup_->setText("1");
    for (QLineEdit* box : {edtXLSfile_, edtPDFfile_})
        connect(box, &QLineEdit::returnPressed, this, [this] {
            // The owner assigns go after construction, so it is tested at the key press; calling
            // an empty std::function would throw.
            if (go)
                go();
        });
    rdoOneLoc_->setChecked(true);
    (settings.ReadBool(kind_.section, "XLS", true) ? rdoXLS_ : rdoPDF_)->setChecked(true);
    LayoutItems sortItems;
    // The buttons keep the order of kind_.sorts, so one index serves as button position, stored
    // setting and order handed to the report.
    for (const QString& sort : kind_.sorts) {
        sorts_.push_back(NewRadio(SortButtonName(sort), sort));
        sortItems.push_back(sorts_.back());
    }
    // A stored index outside the list is pulled in: with three orders, 7 becomes 2 and -1 becomes
    // 0. The kind must name at least one order, or the upper bound would fall below the lower.
    sorts_.at(std::clamp(settings.ReadInteger(kind_.section, "Sort", 0), 0, int(sorts_.size()) - 1))->setChecked(true);
    // Each entry starts with the warehouse code padded to four characters, so "12" gives "12   :
    // Name". Open, ShowChoices and Locations get the code back with left(4).trimmed(), so the
    // padding and those readers must change together. Satellite branches cannot be chosen.
    for (const Row& branch : db.Tables().Table("Branches"))
        if (!branch.Get("Satellite").ToBool())
            cboBranches_->addItem(branch.Trimmed("Warehouse").leftJustified(4) + " : " + branch.Trimmed("Name"));
    LayoutItems labour;
    // Without operations the four cost controls enter no layout. They still become hidden children
    // of the panel, because ShowChoices and Proceed go on using them.
    if (kind_.operations)
        labour = {chkLaborBurden_, Across({lblLaborMarkup_, Narrow(6, edtLaborMarkup_), Spring()}), chkExportChecked_};
    else
        for (QWidget* hidden :
             std::initializer_list<QWidget*>{chkLaborBurden_, lblLaborMarkup_, edtLaborMarkup_, chkExportChecked_})
            hidden->setParent(this), hidden->hide();
    QWidget* where =
        Panel("pnlLocations", Stack({Across({rdoOneLoc_, rdoMultLoc_}), Captioned("Shop Location(s)", cboBranches_),
                                     lblBranch_, lblBranches_, Spring()}));
    LayoutItems column = {Group("Output", Across({rdoXLS_, rdoPDF_}), "grbOutput"),
                          Group("Sort By", Stack(sortItems), "grbSort")};
    column.insert(column.end(), labour.begin(), labour.end());
    column.push_back(Fields({{"File Name", edtXLSfile_}, {"File Name", edtPDFfile_}}));
    column.push_back(ButtonRow(
        {}, {NewButton("btnProceed", "Proceed", [this] { Proceed(); }), NewButton("btnAbort", "Abort", [this] {
                 // Abort ends through done like a finished run, so the owner can take the focus
                 // back.
                 hide();
                 if (done)
                     done();
             })}));
    Fill(*this, Across({where, Stack(column)}), 8);
    setAutoFillBackground(true);
    hide();
}

const Row* ShopExportPanel::Branch(const QString& code) const {
    return db_.Tables().Find("Branches", "Warehouse", code);
}

// With "All", or a code that is not in the list, the branch chosen before stays current.
void ShopExportPanel::Open(const QString& displayLocation) {
    if (displayLocation != "All")
        for (int index = 0; index < cboBranches_->count(); ++index)
            if (cboBranches_->itemText(index).left(4).trimmed() == displayLocation.left(4).trimmed())
                cboBranches_->setCurrentIndex(index);
    // Called directly, since choosing the index that is already current signals no change. Fitting
    // comes after it because hidden boxes take no room, and before show() so that the panel
    // appears in its final place.
    ShowChoices();
    Fit();
    show();
    raise();
}

/// Centred over the window, at the size of what it shows.
void ShopExportPanel::Fit() {
    adjustSize();
    const QWidget* window = parentWidget();
    // A 500 by 300 panel in a 1100 by 600 window lands at 300, 150. The panel must have a parent
    // window.
    move((window->width() - width()) / 2, (window->height() - height()) / 2);
}

/// A choice that shows or hides boxes, such as XLS with its labour costs, resizes the panel that floats over the
/// grid, which no layout does for it.
void ShopExportPanel::Refresh() {
    ShowChoices();
    // A hidden panel is left alone, since Open fits it before showing it.
    if (isVisible())
        Fit();
}

// Sets every visibility anew from the buttons, so it can run in any state and more than once. What
// depends on the branch row comes last and narrows what was set before.
void ShopExportPanel::ShowChoices() {
    const bool one = rdoOneLoc_->isChecked();
    cboBranches_->setVisible(one);
    lblBranch_->setVisible(one);
    lblBranches_->setVisible(!one);
    // Remains on show when no row matches the code, because the early return skips the line that
    // replaces it.
    lblBranch_->setText("Invalid location");
    edtXLSfile_->setVisible(rdoXLS_->isChecked());
    edtPDFfile_->setVisible(rdoPDF_->isChecked());
    const bool costBoxes = kind_.operations && rdoXLS_->isChecked() && one;
    chkLaborBurden_->setVisible(costBoxes);
    lblLaborMarkup_->setVisible(costBoxes);
    edtLaborMarkup_->setVisible(costBoxes);
    const Row* branch = Branch(cboBranches_->currentText().left(4).trimmed());
    if (!branch)
        return;
    lblBranch_->setText(branch->Trimmed("Name"));
    const double absorption = VarToFloatDef(branch->Get("FabAbsorption"));
    // Each refresh that finds the branch puts its own factor back in place of a typed one.
    edtLaborMarkup_->setText(QString::number(VarToFloatDef(branch->Get("LaborMarkup"))));
    // For one location, an absorption of 0.05 disables the burden box and hides the factor, while
    // 0.25 leaves both usable as long as XLS is chosen.
    chkLaborBurden_->setEnabled(absorption > 0.1 || !one);
    lblLaborMarkup_->setVisible(costBoxes && absorption > 0.1);
    edtLaborMarkup_->setVisible(costBoxes && absorption > 0.1);
}

// Reads the marks afresh on each call. A satellite branch is dropped even when it is marked.
std::vector<Row> ShopExportPanel::MarkedLocations() const {
    std::vector<Row> locations;
    for (const Row& branch : db_.Tables().Table("Branches"))
        if (branch.Get("Selected").ToBool() && !branch.Get("Satellite").ToBool())
            locations.push_back(branch);
    return locations;
}

void ShopExportPanel::ChooseLocations() {
    Refresh();
    if (!rdoMultLoc_->isChecked())
        return;
    // Where no window offers SelectLocations, the marks already in the table are used as they
    // stand.
    if (db_.context.windows.Offers<SelectLocations>())
        db_.context.windows.Open(SelectLocations{.fabricationOnly = true});
    QStringList codes;
    for (const Row& branch : MarkedLocations())
        codes << branch.Trimmed("Warehouse");
    // Locations compares this label with "None", so the word must stay the same in both places.
    lblBranches_->setText(codes.isEmpty() ? QString("None") : codes.join(", "));
    // ShowChoices returns early when the branch list yields no row, so the box is enabled here in
    // its own right.
    chkLaborBurden_->setEnabled(true);
}

std::optional<std::vector<Row>> ShopExportPanel::Locations(bool& keepOpen) {
    Prompts& prompts = db_.context.prompts;
    keepOpen = true;
    if (rdoOneLoc_->isChecked()) {
        const QString code = cboBranches_->currentText().left(4).trimmed();
        if (const Row* branch = Branch(code))
            return std::vector<Row>{*branch};
        // The one failure that closes the panel; the others let the user correct the choice.
        keepOpen = false;
        ShowInfo(prompts, "The requested Branch Location " + code + " could not be found in the table.", "Problem");
        return std::nullopt;
    }
    if (lblBranches_->text() == "None") {
        ShowInfo(prompts, "You must select at least one location.", "Locations not specified");
        return std::nullopt;
    }
    // Read again rather than taken from the label, as the marks may have changed since the label
    // was written.
    const std::vector<Row> locations = MarkedLocations();
    if (locations.empty()) {
        ShowInfo(prompts, "You must select at least one location.", "Locations not specified");
        return std::nullopt;
    }
    // Beside the costs, five locations fill the page.
    const bool costs = costsShown();
    const int most = costs ? 5 : kind_.pdfLocations;
    // The limit holds for a PDF only. With a limit of 8, eight locations pass and nine are
    // refused.
    if (rdoPDF_->isChecked() && static_cast<int>(locations.size()) > most) {
        ShowInfo(prompts, costs ? QString("Only Five locations can fit on a report at a time.") : kind_.tooMany,
                 "Too many Locations");
        return std::nullopt;
    }
    return locations;
}

int ShopExportPanel::Sort() const {
    for (std::size_t index = 0; index < sorts_.size(); ++index)
        if (sorts_[index]->isChecked())
            return static_cast<int>(index);
    return 0;
}

void ShopExportPanel::SaveSettings() const {
    Settings& settings = db_.context.settings;
    settings.WriteInteger(kind_.section, "Sort", Sort());
    settings.WriteBool(kind_.section, "XLS", rdoXLS_->isChecked());
}

void ShopExportPanel::Proceed() {
    const Context& context = db_.context;
    bool keepOpen = false;
    const std::optional<std::vector<Row>> locations = Locations(keepOpen);
    // A refusal that keeps the panel open ends here without done. When the single branch was not
    // found, the method goes on: it hides the panel, writes nothing and still calls done.
    if (!locations && keepOpen)
        return;
    hide();
    if (locations) {
        const WaitCursor wait;
        // Taken from all the controls, hidden ones included.
        ShopExport choice{.locations = *locations,
                          .oneLocation = rdoOneLoc_->isChecked(),
                          .sort = Sort(),
                          .file = TypedPath(rdoXLS_->isChecked() ? edtXLSfile_->text() : edtPDFfile_->text()),
                          .exportChecked = chkExportChecked_->isChecked(),
                          .labourCost = chkLaborBurden_->isChecked(),
                          .factor = VarToFloatParsed(Value(edtLaborMarkup_->text())),
                          .costsShown = costsShown()};
        bool written = false;
        if (rdoXLS_->isChecked()) {
            written = kind_.operations ? WritePiecesPerHourWorkbook(db_, choice) : WriteLabourWorkbook(db_, choice);
        } else {
            // Lives to the end of this block, so it is gone before the message below.
            const ProgressScope notice(context.progress, "Creating PDF");
            written = OutputToPdf(
                context, kind_.operations ? PiecesPerHourReport(db_, choice) : LabourReport(db_, choice), choice.file);
        }
        if (written && !kind_.operations)
            context.prompts.Tell(ShownPath(choice.file) + " saved!", "");
    }
    if (done)
        done();
}

}  // namespace korvel
