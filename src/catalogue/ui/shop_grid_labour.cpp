/*
 * Sets up the window of plant cost and sell prices per branch, with a spreadsheet import and a
 * review panel below the grid. `LabourCosts` describes the grid by the user's role, and
 * `LabourGridEditor` lays out the controls and carries out the commands. Price commands first
 * settle the field, then ask for a value or a source branch, and then write. A branch's two fields
 * differ only in their first four letters, "Cost" for sell and "Base" for cost, and several
 * commands go from one to the other by cutting the text there. The import, review and report
 * panels take turns on screen.
 */
#include "catalogue/ui/shop_grid_labour.h"

#include "catalogue/shop/labour_import.h"
#include "catalogue/shop/labour_review.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/requests/small_picks.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

const ValueTable kLabour{
    .table = "LaborCost", .title = "Labor Cost", .items = ValueItems::EndOps, .repeatsAreOrphans = false};

/// The plant's cost columns stand out in light green.
const CellStyle kCostStyle{.background = QColor(177, 214, 151), .text = Qt::black};

std::vector<CodeTableColumn> LabourItemColumns() {
    return FixedItemColumns({{"MatlListNo", "List #", 100, false, "colListNo"},
                             {"MatlAbbr", "Abbr", 64},
                             {"Desc", "Description", 200},
                             {"Size1", "Size1", 40},
                             {"Size2", "Size2", 40},
                             {"Size3", "Size3", 32, false},
                             {"Size4", "Size4", 32, false},
                             {"Finish", "Finish", 80},  // "Galvanized" whole
                             {"MatlSortOrder", "SortOrder", 40, false},
                             {"MatlID", "ID", 40, false},
                             {"BrennicPartName", "Std Brennic", 110},
                             {"Class", "Class", 40}});
}

/// A cell shows its number to the cent.
QString PriceText(const Row&, const QString& text) {
    // An empty cell stays empty, so a price that was not entered does not read as zero. The
    // rounding touches the shown text, not the stored value, and goes through `float`, which holds
    // about seven significant digits.
    return text.isEmpty() ? text : RoundTo2Text(static_cast<float>(VarToFloatParsed(Value(text))));
}

/// "12.75", "-3", ".5" and "1 1/2" hold a number; "abc" does not.
bool HoldsNumber(const QString& text) {
    // Looks at the start of the text and leaves the rest to `VarToFloatParsed`. One minus sign is
    // taken off first: "-3" is judged by "3", while "-" leaves nothing and is refused. A point
    // needs something after it, so "." alone is refused too.
    const QString trimmed = text.trimmed();
    const QString magnitude = trimmed.startsWith('-') ? trimmed.mid(1) : trimmed;
    return !magnitude.isEmpty() && (magnitude[0].isDigit() || (magnitude[0] == '.' && magnitude.size() > 1));
}

// An unchecked cast, which holds because `LabourGridEditor` is the class that hands `LabourCosts`
// to its base.
LabourGridEditor* Labour(ShopGridEditor* self) {
    return static_cast<LabourGridEditor*>(self);
}

MenuItems LabourCommands(const Context& context, ShopGridEditor* self) {
    const auto run = [self](std::function<void()> command) { return self->Command(std::move(command)); };
    // Asked again at each call, as the focus moves, while `developer` and `picks` are settled when
    // the menu is built. The entry for ALL branches goes without it, since that command needs no
    // branch cell in focus.
    const auto targets = [self] { return self->HasTargetBranch(); };
    const bool developer = context.flags.developerShowMode;
    const bool picks = context.windows.Offers<ChooseLocation>();
    const auto never = [] { return false; };
    return {{"mnuEnterValueSelected", "Enter Value for selected Rows on Selected Branch",
             run([self] { self->EnterValue(ShopGridEditor::Targets::Selected); }), targets},
            {"mnuEnterValueAll", "Enter Value for selected Rows for ALL Branches",
             run([self] { self->EnterValue(ShopGridEditor::Targets::All); })},
            {"mnuCopyBranch", "Set Current Branch to same as another Branch",
             run([self] { self->CopyFromBranch(false); }), [picks, targets] { return picks && targets(); }},
            {"mnuShiftRight", "Shift assignments one column to the right", {}, never},
            {"mnuShiftLeft", "Shift assignments one column to the left", {}, never},
            {"mnuSearchBrennic", "Search for Brennic", run([self] { Labour(self)->SearchForBrennic(); })},
            {"mnuSearchAbbr", "Search for Abbr", run([self] { self->SearchForAbbr(); })},
            {.name = "", .visible = [developer] { return developer; }},
            {"mnuFindOrphans", "Find Orphans", run([self] { self->FindOrphans(); }), [developer] { return developer; }},
            {"mnuFindMissing", "Find missing entries", run([self] { self->FindMissing(); })}};
}

}  // namespace

ShopGrid LabourCosts(const TModDB& db) {
    const bool admin = db.context.roles.adminMode;
    // Without admin mode this stays empty, so the cost columns are not part of the window at all,
    // rather than merely hidden. "Show Cost Price" and the "Cost or Sell" question follow the same
    // role.
    std::optional<PartnerColumn> cost;
    if (admin)
        cost = PartnerColumn{.prefix = "Base",
                             .namePrefix = "Base",
                             .caption = [](const QString& warehouse) { return "Cost " + warehouse; },
                             .before = true,
                             .headerStyle = kCostStyle,
                             .style = [](const GridCell&) { return std::optional<CellStyle>(kCostStyle); }};
    // The prefixes "Cost" here and "Base" above must both stay four letters long, because
    // `EnterValue` and `CopyFromBranch` swap them with `left(4)` and `mid(4)`. The settings
    // section is shared by the window size, the reports and the import choices, so their keys must
    // not clash. `pdfLocations` and the number spelled out in `tooMany` have to change together.
    return {.table = kLabour,
            .name = "frmLaborCosts",
            .caption = "Labor Costs",
            .title = "Plant Labor Costs by Branch",
            .style = {.prefix = "Cost",
                      .namePrefix = "colBranch",
                      .width = 35,
                      .wholeCaptions = true,
                      .displayText = PriceText,
                      .allNumbered = true,
                      .markedNumbered = true,
                      .caption = [](const QString& warehouse) { return "Sell " + warehouse; },
                      .partner = cost},
            .valuePrompt = "Enter Price for the selected items",
            .size = {.section = "LaborCostReport", .design = {1029, 572}, .placeKept = false},
            .columns = LabourItemColumns(),
            .commands = LabourCommands,
            .adminOnly = true,
            .incrementalSearch = true,
            .missingWord = "Missing",
            .checksCount = true,
            .exports = ExportKind{.section = "LaborCostReport",
                                  .files = "LaborCosts",
                                  .sorts = {"List Number", "Abbreviation", "Description", "Brennic"},
                                  .operations = false,
                                  .pdfLocations = 11,
                                  .tooMany = "Only Eleven locations can fit on a report at a time."},
            .storesDisplayChoice = true};
}

// `Stored` can be called among the initialisers because it reads nothing but `context_`, which the
// base class has set by then.
LabourGridEditor::LabourGridEditor(const TModDB& db)
    : ShopGridEditor(db, LabourCosts(db), LaidOutLater{}),
      chkShowCost_(NewCheckBox("chkShowCost", "Show Cost Price", [this] { columns_.Reapply(); })),
      dataLoc_(Stored("DataLoc", db.context.folders.userDataFolder)),
      lblXLS_(NewLabel("lblXLS")),
      edtBrenCol_(NewEdit("edtBrenCol", {.upperCase = true, .maxLength = 2, .mask = "[A-Za-z]*"})),
      edtCostCol_(NewEdit("edtCostCol", {.upperCase = true, .maxLength = 2, .mask = "[A-Za-z]*"})),
      edtPriceCol_(NewEdit("edtPriceCol", {.upperCase = true, .maxLength = 2, .mask = "[A-Za-z]*"})),
      edtStartRow_(NewEdit("edtStartRow", {.maxLength = 6, .mask = "[0-9]*"})),
      lblMCODxls_(NewLabel("lblMCODxls")),
      lblOutputFileName_(NewLabel("lblOutputFileName")) {
    // Each panel's file name is a link that chooses another file in its place.
    for (QLabel* label : {lblXLS_, lblMCODxls_}) {
        label->setStyleSheet("color: blue;");
        label->setCursor(Qt::PointingHandCursor);
    }
    // The dialog opens in the folder of the file already chosen, and a cancelled choice leaves
    // that file in place. The review link below goes through `SetReviewFile` instead, because the
    // name of its output file depends on the source.
    OnMouseDown(lblXLS_, [this] {
        if (const auto path = ChooseWorkbook("Labor Cost", ExtractPathPart(importFile_))) {
            importFile_ = *path;
            lblXLS_->setText(ExtractNamePart(*path));
        }
    });
    OnMouseDown(lblMCODxls_, [this] {
        if (const auto path = ChooseWorkbook("Labor Cost", ExtractPathPart(reviewFile_)))
            SetReviewFile(*path);
    });
    // Checked for everyone, before the rule below is first applied, so that administrators see the
    // costs at the start. Other users do not see the box and have no cost columns for it to act
    // on.
    chkShowCost_->setChecked(true);
    chkShowCost_->setVisible(db.context.roles.adminMode);
    columns_.SetKindShown([this](bool cost) { return !cost || chkShowCost_->isChecked(); });
    columns_.Reapply();
    Title()->setText("  Plant Labor Costs");
    btnImport_ = NewButton("btnImport", "Import", [this] { Run([this] { ChooseImport(); }); });
    btnMCOD_ = NewButton("btnMCOD", "MCOD Review", [this] { Run([this] { ChooseReview(); }); });
    QPushButton* copy = NewButton("btn0719", "Set Column via 0719", [this] { Run([this] { CopyFrom0719(); }); });
    copy->setVisible(db.context.flags.developerMode);
    // The box is checked even where it is hidden, so its state alone would say that costs are
    // shown to a user without admin mode; the role has to be asked as well. The report panel gets
    // a function, not a value, since the box can change later.
    ExportPanel()->costsShown = [this] { return context_.roles.adminMode && chkShowCost_->isChecked(); };
    SetTopBar(Across({chkShowCost_, Spring(), columns_.Controls(), Spring(), SearchControls(), ExportButton(),
                      btnImport_, btnMCOD_, copy}));
    // These two calls create `grbImport_` and `grbMCOD_`, which `ShowPanel` and the handler below
    // use without a test for null. They must have run before a button can be pressed.
    SetBottomBar(Stack({ImportPanel(), ReviewPanel()}));
    // One of the three panels shows at a time.
    QObject::connect(ExportButton(), &QPushButton::clicked, this, [this] {
        grbImport_->hide();
        grbMCOD_->hide();
    });
}

void LabourGridEditor::ShowPanel(QWidget* panel) {
    for (QWidget* each : std::initializer_list<QWidget*>{grbImport_, grbMCOD_, ExportPanel()})
        each->setVisible(each == panel);
}

void LabourGridEditor::HidePanels() {
    ShopGridEditor::HidePanels();
    // The test lets this run while a panel has not been built yet. The report panel is left to the
    // base class.
    for (QWidget* panel : {grbImport_, grbMCOD_})
        if (panel)
            panel->hide();
}

void LabourGridEditor::SaveSettings() {
    ShopGridEditor::SaveSettings();
    Settings& settings = context_.settings;
    // `dataLoc_` changes in `RunImport` and nowhere else, so choosing a file without importing it
    // does not alter the folder remembered. The keys below must match those that `ImportPanel`
    // reads back.
    settings.WriteString("LaborCostReport", "DataLoc", dataLoc_);
    settings.WriteString("LaborCostReport", "BrenCol", edtBrenCol_->text().trimmed());
    settings.WriteString("LaborCostReport", "CostCol", edtCostCol_->text().trimmed());
    settings.WriteString("LaborCostReport", "PriceCol", edtPriceCol_->text().trimmed());
    settings.WriteString("LaborCostReport", "StartRow", edtStartRow_->text().trimmed());
}

QString LabourGridEditor::Stored(const QString& name, const QString& otherwise) const {
    return context_.settings.ReadString("LaborCostReport", name, otherwise);
}

QWidget* LabourGridEditor::ImportPanel() {
    // With nothing stored, the Brennic value is read from column A, the cost from C and the sell
    // price from D, starting at row 2, which leaves one row for headings.
    edtBrenCol_->setText(Stored("BrenCol", "A"));
    edtCostCol_->setText(Stored("CostCol", "C"));
    edtPriceCol_->setText(Stored("PriceCol", "D"));
    edtStartRow_->setText(Stored("StartRow", "2"));
    return Panel(
        grbImport_, "grbImport", "Import",
        {Across({NewLabel("lblFile", "File:"), Grow(lblXLS_)}), Fields({{"Column of Brennic Value", edtBrenCol_},
                                                                        {"Column of Plant Cost Value", edtCostCol_},
                                                                        {"Column of Customer Sell Value", edtPriceCol_},
                                                                        {"Row where data begins", edtStartRow_}})},
        NewButton("btnImportXLS", "Import", [this] { Run([this] { RunImport(); }); }), "btnAbortImport",
        "rgb(192, 220, 192)");
}

QWidget* LabourGridEditor::ReviewPanel() {
    return Panel(grbMCOD_, "grbMCOD", "MCOD Review",
                 {Across({NewLabel("lblSourceFile", "Source File:"), Grow(lblMCODxls_)}),
                  Across({NewLabel("lblOutput", "Output file:"), Grow(lblOutputFileName_)}),
                  NewLabel("lblNote1", "The source file is expected to be of a specific format."),
                  NewLabel("lblNote2", "Row A must contain at least one valid Halvorsen warehouse."),
                  NewLabel("lblNote3", "Time values are expected to be strings of \"HH:MM:SS\" format."),
                  NewLabel("lblNote4", "The Burden rate for the warehouse will be used to calculate prices.")},
                 NewButton("btnProceedMCOD", "Proceed", [this] { Run([this] { RunReview(); }); }), "btnAbortMCOD",
                 "rgb(166, 202, 240)");
}

QWidget* LabourGridEditor::Panel(QWidget*& panel, const char* name, const QString& title, LayoutItems body,
                                 QPushButton* proceed, const char* abort, const QString& colour) {
    // `panel` is itself a reference to a member of the window, so the button's handler refers to
    // that member and not to something that ends with this call. Callers must therefore pass a
    // member, never a local variable. The handler reads it at the click, by which time the
    // assignment below has filled it.
    body.push_back(ButtonRow({}, {proceed, NewButton(abort, "Abort", [this, &panel] {
                                      panel->hide();
                                      TableGrid().setFocus();
                                  })}));
    panel = Group(title, Stack(body), name);
    // The selector names this one box, so the colour does not spread to other group boxes. It
    // works only while the name is the one given to `Group`.
    panel->setStyleSheet(QString("QGroupBox#%1 { background: %2; }").arg(name, colour));
    panel->hide();
    return panel;
}

std::optional<QString> LabourGridEditor::ChooseWorkbook(const QString& caption, const QString& folder) {
    const std::optional<QString> path = context_.prompts.ChooseFile(
        {.caption = caption, .path = folder, .filter = "Excel files (*.xls *.xlsx);;All files (*)"});
    // A cancelled dialog and an empty path come out the same, so callers have one case to test.
    if (!path || path->isEmpty())
        return std::nullopt;
    return path;
}

void LabourGridEditor::SetReviewFile(const QString& path) {
    // The path and the two labels have to change together: `RunReview` works from `reviewFile_`,
    // while the user sees only the labels, and the output name is derived from the source path.
    reviewFile_ = path;
    lblMCODxls_->setText(ExtractNamePart(path));
    lblOutputFileName_->setText(ExtractNamePart(McodCompareName(path)));
}

void LabourGridEditor::ChooseReview() {
    const std::optional<QString> path = ChooseWorkbook("Labor Cost MCOD Review", dataLoc_);
    if (!path) {
        TableGrid().setFocus();
        return;
    }
    SetReviewFile(*path);
    ShowPanel(grbMCOD_);
}

/// The button stays disabled from the opening of a source until a review succeeds.
void LabourGridEditor::RunReview() {
    grbMCOD_->hide();
    btnMCOD_->setEnabled(false);
    const WaitCursor wait;
    const bool done = BuildMcodCompare(db_, reviewFile_);
    // After a failure the panel comes back with the same file, so the user can press "Proceed"
    // again or click the file name to choose another.
    grbMCOD_->setVisible(!done);
    if (done) {
        btnMCOD_->setEnabled(true);
        TableGrid().setFocus();
    }
}

void LabourGridEditor::ChooseImport() {
    const std::optional<QString> path = ChooseWorkbook("Labor Cost import", dataLoc_);
    if (!path) {
        TableGrid().setFocus();
        return;
    }
    // Choosing a file only fills in the panel. Nothing is read until the panel's own button calls
    // `RunImport`, so the file and the columns can still be changed.
    importFile_ = *path;
    lblXLS_->setText(ExtractNamePart(*path));
    ShowPanel(grbImport_);
}

/// Only the focused warehouse's columns change; the change raises no data version.
void LabourGridEditor::CopyFrom0719() {
    const QString target = FocusedWarehouse();
    if (target.isEmpty()) {
        ShowInfo(context_.prompts, "No Warehouse column selected", "Invalid column");
        return;
    }
    if (MessageBoxTop(context_.prompts, "Set Labor for Warehouse: " + target, "Confirmation", Buttons::YesNo) !=
        Answer::Yes)
        return;
    // Both branches are looked up before anything is written, because the copy needs their `FabID`
    // numbers and not the warehouse codes. If both are absent, the message names 0719, as `source`
    // is tested first.
    const Row* source = db_.Tables().Find("Branches", "Warehouse", "0719");
    const Row* branch = db_.Tables().Find("Branches", "Warehouse", target);
    if (!source || !branch) {
        ShowInfo(context_.prompts, "Branch " + QString(source ? target : "0719") + " not found in tables.", "Problem");
        return;
    }
    RunStatement(
        [&](Connection&) { CopyWeldPrepPrices(db_, source->Get("FabID").ToInt(), branch->Get("FabID").ToInt()); });
}

/// The import does not count as an edit: it raises no data version.
void LabourGridEditor::RunImport() {
    // Taken before the check of the file name, so the folder is remembered even when the file is
    // refused.
    dataLoc_ = ExtractPathPart(importFile_);
    const QString upper = importFile_.toUpper();
    // The dialog also offers "All files", so other kinds can arrive here. The name's ending is
    // compared in capitals, and both endings are needed since "XLSX" does not end with "XLS". A
    // refused file leaves the panel open for another choice.
    if (!upper.endsWith("XLS") && !upper.endsWith("XLSX")) {
        ShowInfo(context_.prompts, "This file appears to NOT be a Labor file\r\nProcesss will be aborted",
                 "Unknown File Format");
        return;
    }
    // The button and the panel are both disabled during the work, so neither can start a second
    // import.
    btnImport_->setEnabled(false);
    grbImport_->setEnabled(false);
    LabourImport result;
    {
        // The block ends the wait cursor and the progress notice before the failure message
        // further down is shown.
        const WaitCursor wait;
        const ProgressScope notice(context_.progress, "Importing");
        // A blank or zero start row becomes 1, because `toInt` gives 0 for blank text and
        // `std::max` lifts it; "2" stays 2.
        result = ImportLabourCosts(db_, {.workbook = importFile_,
                                         .startRow = std::max(1, edtStartRow_->text().trimmed().toInt()),
                                         .keyColumn = edtBrenCol_->text().trimmed(),
                                         .costColumn = edtCostCol_->text().trimmed(),
                                         .sellColumn = edtPriceCol_->text().trimmed()});
        // The table is refreshed and the grid read again whatever `result` says, so the window
        // shows what is stored even after a failed import.
        RefreshTable();
        ReopenOnSameRow();
        context_.progress.SetStatus("Labor Imported");
        context_.progress.SetStatus({}, 2);
        context_.progress.SetStatus({}, 3);
    }
    btnImport_->setEnabled(true);
    grbImport_->setEnabled(true);
    grbImport_->hide();
    if (result.failed)
        ShowInfo(context_.prompts,
                 QString("There was a problem gathering data from the spreadsheet.") +
                     (importFile_.endsWith("xlsx", Qt::CaseInsensitive)
                          ? "\r\nYou may want to convert to a XLS file and try again."
                          : ""),
                 "IMPORT INCOMPLETE");
}

QString LabourGridEditor::FocusedWarehouse() const {
    const GridColumn* focused = const_cast<LabourGridEditor*>(this)->TableGrid().Focus().Column();
    // The code is read from the end of the caption: "Sell 0719" and "Cost 0719" both give "0719",
    // returned as text so that the leading zero is kept. "Description" gives "tion", which is no
    // number, and no focused column gives empty text; both answer empty. Warehouse codes must be
    // four digits for this to work.
    const QString code = focused ? focused->caption.right(4) : QString();
    bool number = false;
    return code.toInt(&number) != 0 && number ? code : QString();
}

std::optional<std::pair<QString, QString>> LabourGridEditor::TargetField() {
    // The second part of the answer is for the prompts: the bare warehouse when a location is
    // chosen, else the focused column's whole caption, such as "Cost 0719". A location that
    // matches no branch falls through to the focused cell, which may be a cost or a sell column.
    const QString current = columns_.CurrentBranch();
    if (!current.isEmpty()) {
        // With a location chosen, the sell price is the target even from a cost cell.
        for (const BranchColumn& branch : columns_.Branches())
            if (branch.warehouse == current)
                return std::pair{branch.field, current};
    }
    if (const QString field = columns_.FocusedField(); !field.isEmpty())
        return std::pair{field, TableGrid().Focus().Column()->caption};
    ShowInfo(context_.prompts, kPickCell, "Problem");
    return std::nullopt;
}

/// An empty answer is 0; a text without a number is refused, and nothing is written.
std::optional<double> LabourGridEditor::AskPrice(const QString& caption) {
    const std::optional<QString> answer = context_.prompts.Input({caption, grid_.valuePrompt});
    // Cancelling has to end here, before empty text is taken as 0; otherwise `EnterValue` would
    // write 0 over the selected rows.
    if (!answer)
        return std::nullopt;
    if (!answer->trimmed().isEmpty() && !HoldsNumber(*answer)) {
        ShowInfo(context_.prompts, "\"" + answer->trimmed() + "\" is not a number.", "Problem");
        return std::nullopt;
    }
    return VarToFloatParsed(Value(*answer));
}

void LabourGridEditor::EnterValue(Targets targets) {
    const std::vector<RowId> ids = CollectSelected();
    if (ids.empty())
        return;
    const QString count = QString::number(ids.size()) + " selected rows for ";
    QStringList fields;
    QString caption;
    // Any target other than `Selected` takes the second path, so `Displayed` would act as `All`;
    // the menu offers just `Selected` and `All`.
    if (targets == Targets::Selected) {
        const auto target = TargetField();
        if (!target)
            return;
        fields = {target->first};
        caption = count + "Branch " + target->second;
    } else {
        // Without admin mode the question is skipped and the sell fields are taken. For an
        // administrator "No" means the cost values, so leaving without a change needs the separate
        // Cancel.
        bool sell = true;
        if (context_.roles.adminMode) {
            const Answer answer = MessageBoxTop(context_.prompts, "Change all Sell values (otherwise Cost Values)",
                                                "Cost or Sell", Buttons::YesNoCancel, BoxIcon::Question);
            if (answer == Answer::Cancel)
                return;
            sell = answer == Answer::Yes;
        }
        // The cost field is made from the sell field by changing its first four letters: "Cost12"
        // becomes "Base12". The loop does not ask which branches are on display.
        for (const BranchColumn& branch : columns_.Branches())
            fields << (sell ? branch.field : "Base" + branch.field.mid(4));
        caption = count + "ALL Branches";
    }
    // The price is asked last, once the rows and fields are known, so the prompt can say what will
    // change. No answer means no write.
    if (const std::optional<double> value = AskPrice(caption))
        WriteRows(ids, fields, *value);
}

/// The source's column of the same kind: cost into cost, sell into sell.
void LabourGridEditor::CopyFromBranch(bool) {
    const auto target = TargetField();
    if (!target)
        return;
    // The target may be a cost or a sell field, so both fields of a branch are compared. The
    // branch found is passed to `AskSource`, which leaves it out of the choice.
    const BranchColumn* own = nullptr;
    for (const BranchColumn& branch : columns_.Branches())
        if (branch.field == target->first || branch.partnerField == target->first)
            own = &branch;
    const BranchColumn* source = AskSource("Populate Warehouse " + target->second, own, "Branch ");
    if (!source)
        return;
    // `source->field` is a sell field, so its prefix is replaced by that of the target: for target
    // "Base12" and source "Cost34" the copy reads "Base34" and writes "Base12".
    const QString kind = target->first.left(4);
    RunStatement(
        [&](Connection& file) { CopyValueColumn(file, grid_.table, target->first, kind + source->field.mid(4)); });
}

void LabourGridEditor::SearchForBrennic() {
    const std::optional<QString> answer =
        context_.prompts.Input({"SEARCH", "Enter Brennic (or beginning of Brennic) to find"});
    // Put in capitals before the test for the prefix, so "m=12" is recognised and becomes "M=12"
    // without a second "M=", while "12ab" becomes "M=12AB". The search itself ignores case. A
    // blank or cancelled answer ends without a message.
    QString text = answer ? answer->trimmed().toUpper() : QString();
    if (text.isEmpty())
        return;
    if (!text.startsWith("M="))
        text = "M=" + text;
    if (!LocateBeginning("BrennicPartName", text))
        context_.prompts.Tell("AbbreBrenniciation " + text + " could not be located.", "NOT FOUND");
}

}  // namespace korvel
