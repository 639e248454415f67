/*
 * Builds the controls of the fab export window and gives them their starting state. The
 * constructor lays out the parts, then reads the settings and prepares the halves, since both of
 * those write to controls that the part builders create. Controls that belong to the job are bound
 * to three data sets on its header, other and option rows, and PostEdits writes pending changes
 * back to the job. Along the way the builders gather in `inputs_` the controls that a post locks.
 * Control callbacks lead to the rule methods of the same class, where Refresh and LocationChanged
 * do nothing until the window has been shown.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "core/context.h"
#include "core/current_customer.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/outside_databases.h"
#include "core/report_options.h"
#include "core/requests/branch_choices.h"
#include "core/requests/edit_header.h"
#include "core/requests/transfer_preferences.h"
#include "core/requests/work_labor.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/text_editor.h"
#include "core/ui/branch_list.h"
#include "core/ui/placement_diagnostics.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/customer_lookups.h"
#include "data/mod_db.h"
#include "data/transfer/job_log.h"
#include "data/worktable/work_table.h"
#include "data/zip_codes.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/clock.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"
#include "platform/ui/application.h"
#include "platform/ui/bound_editors.h"
#include "platform/ui/controls.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/layouts.h"
#include "platform/ui/lookup_edit.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "reports/export/export_state.h"
#include "reports/export/quote_export.h"
#include "reports/export/quote_post.h"
#include "reports/hub/labor_rows.h"
#include "reports/reported_job.h"
#include "reports/ui/fab_export_form.h"
#include "reports/ui/non_stock_list.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/downloads.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// ReadSettings and WriteSettings must name the same section, or a stored choice would not be found
// again.
constexpr char kSettings[] = "Settings";
// Lines of text the reply box has room for. With a line spacing of 16 pixels, a frame of 1 and a
// document margin of 4, its height becomes 16 * 6 + 2 * 1 + 2 * 4 = 106 pixels.
constexpr int kReplyLines = 6;

}  // namespace

// Members are initialised in the order the class declares them, and that order matters: `context_`
// is taken from `db_`, the data sets need `job_`, and the bound editors keep pointers to the data
// sets. Moving a declaration in the header can break this.
TfrmFabExport::TfrmFabExport(const ReportedJob& job)
    : ToolWindow("frmFabExport", "Fab Export:  " + ExtractNamePart(job.ListedPath())),
      db_(job.Db()),
      context_(db_.context),
      reported_(job),
      job_(job.Job()),
      jobFileName_(ExtractNamePart(job.ListedPath())),
      header_(job_, "SELECT * FROM JobHeader"),
      other_(job_, "SELECT * FROM JobOther"),
      options_(job_, "SELECT * FROM ReportOptions"),
      headerEditors_(&header_),
      otherEditors_(&other_),
      optionEditors_(&options_),
      headerNews_(context_.messages, [owner = job.Owner()](ListingMessage message, const MessageArgs& args) {
          if (message != ListingMessage::HeaderClosed)
              owner.Post(message, args);
      }) {
    // The address opens below the locations, in the room that the choices beside them leave.
    SetBody(Stack(
        {Across({Stack({JobFields(), Locations(), AddressGroup(), Spring()}), Stack({Choices(), Scrap(), Spring()})}),
         SaveFolder(), Buttons()}));
    SetHelpPage("Fab_Export.htm");
    // The settings come before the halves; both need the finished body, because they set check
    // boxes, combos and edits through pointers that the builders assign.
    ReadSettings();
    PrepareHalves();
}

QLayout* TfrmFabExport::JobFields() {
    using namespace JobHeader;
    // The lambda captures the window, so `chkLoose_`, which is assigned on the next line, is read
    // when the callback runs and not here.
    chkFab_ = NewCheckBox("chkAccuNonLoose", "Include fab items", [this] { HalfClicked(chkFab_, chkLoose_); });
    chkLoose_ = NewCheckBox("chkAccuLoose", "Include Loose items", [this] { HalfClicked(chkLoose_, chkFab_); });
    // Bound to the job's report options, so this choice travels with the job, unlike the choices
    // that WriteSettings keeps for the program.
    chkEntryOrder_ = optionEditors_.Check("chkAccuLooseSortorder", "Output Loose in Entry Order",
                                          ReportOptionsTable::ExportLooseSortorder);
    lblHybrid_ = NewHeading("lblHybridPrefix");
    // Each date box has two callbacks. A change only refreshes the state quietly, while a
    // validated entry goes to DateChanged, which may ask the user to move a past date to today.
    cboFabDate_ = headerEditors_.Date("cboFabDate", ProjectedFabDate, [this] { Refresh(Occasion::Quiet); });
    cboDateReqd_ = headerEditors_.Date("cboDateReqd", DateReqd, [this] { Refresh(Occasion::Quiet); });
    OnValidated(cboFabDate_, [this] { DateChanged(cboFabDate_, true); });
    OnValidated(cboDateReqd_, [this] { DateChanged(cboDateReqd_, false); });
    edtCustomerID_ = headerEditors_.Text("edtCustomerID", BrennicCustomerID);
    edtCustomerID_->setToolTip("Customer ID can not be invalid");
    // Refreshing on each edit lets the red box and the warning hint follow the ID as it is typed,
    // without opening any warning box.
    OnEdited(edtCustomerID_, [this] { Refresh(Occasion::Quiet); });
    lblCustomerWarning_ = NewHint("lblCustomerIDWarning", "Valid Customer ID should be set");
    lblCustomerAuto_ = NewHint("lblCustomerIDAuto", "Automatically set for this Fab Location");
    lblCustomerAuto_->setVisible(false);
    lblCustomerWarning_->setToolTip(
        "The main screen button of \"Change Customer\" allows setting the Customer ID "
        "for all jobs for the customer.");
    edtProject_ = headerEditors_.Text("edtProjectName", Project_Name);
    edtJobNumber_ = headerEditors_.Text("edtJobNumber", JobNumber);
    // This assigns the list, while Locations, Choices and Scrap append to it, so JobFields has to
    // run first. The braces in the constructor guarantee that, as their elements are evaluated
    // from left to right.
    inputs_ = {chkFab_,      chkLoose_,      chkEntryOrder_, cboFabDate_,
               cboDateReqd_, edtCustomerID_, edtProject_,    edtJobNumber_};
    return Stack({Across({chkFab_, chkLoose_, chkEntryOrder_, Spring()}),
                  Fields({{"Project Name", edtProject_},
                          {"JobNumber", Across({lblHybrid_, Grow(edtJobNumber_)})},
                          {"Projected Fab", Across({Narrow(12, cboFabDate_), Spring()})},
                          {"Required on site", Across({Narrow(12, cboDateReqd_), Spring()})},
                          {"Customer ID",
                           Across({Narrow(14, edtCustomerID_), lblCustomerWarning_, lblCustomerAuto_, Spring()})}})});
}

// Fab, loose and labor rows are separate panels so that each can be hidden whole: UpdateScrapModes
// swaps the first two, and FillLaborLocations and NationalClicked decide on the third.
QLayout* TfrmFabExport::Locations() {
    cboFab_ = Narrow(7, headerEditors_.Lookup("cboFabBranches", JobHeader::Warehouse,
                                              MakeBranchList(db_.Branches().All()), {}, [this] { LocationChanged(); }));
    cboLoose_ =
        Narrow(7, headerEditors_.Lookup("cboLooseBranches", JobHeader::LooseWarehouse,
                                        MakeBranchList(db_.Branches().All()), {}, [this] { LocationChanged(); }));
    lblFab_ = NewLabel("lblFabBranch");
    lblLoose_ = NewLabel("lblLooseBranch");
    cboOrder_ = NewCombo("cboOrderBranches", OrderLocations(db_), [this] { ShowOrderName(); });
    cboOrder_->setToolTip("Setting to other than N/A will suffix KVTC with Warehouse");
    lblOrder_ = NewLabel("lblOrderBranch");
    // Starts empty; FillLaborLocations fills it from the fab location, again after every change of
    // location.
    cboLabor_ = NewCombo("cboLaborBranches", {}, [this] {
        // Opens one of the two gates in Warn. A warning already in `warned_` still stays silent,
        // because that set is emptied only when the fab or loose location changes.
        branchChanged_ = true;
        Refresh(Occasion::Any);
    });
    lblLabor_ = NewLabel("lblLaborBranch");
    fabRow_ = Panel("pnlFab", Fields({{"Fab Location", Across({cboFab_, Grow(lblFab_)})},
                                      {"Order Location", Across({cboOrder_, Grow(lblOrder_)})}}));
    looseRow_ = Panel("pnlLoose", Fields({{"Loose Location", Across({cboLoose_, Grow(lblLoose_)})}}));
    laborRow_ = Panel("pnlLabor", Fields({{"Labor Location", Across({cboLabor_, Grow(lblLabor_)})}}));
    inputs_.insert(inputs_.end(), {cboFab_, cboLoose_, cboOrder_, cboLabor_});
    return Stack({fabRow_, looseRow_, laborRow_});
}

QLayout* TfrmFabExport::Choices() {
    chkNational_ = NewCheckBox("chkNationalPricing", "Labor National Pricing", [this] { NationalClicked(); });
    chkTypical_ = NewCheckBox("chkTypicalLabor", "Use Typical Weld labor");
    chkPlasTac_ = NewCheckBox("chkPlasTac", "Use Plas Tac welding");
    // Passing Items means that, of the warnings Warn knows, only the one about items can follow a
    // click here.
    chkAllow_ = NewCheckBox("chkAllowNonAvailable", "Allow Non-Available items", [this] { Refresh(Occasion::Items); });
    // With CFL ticked, ChosenExport sends that code whatever the combo holds, so the combo is
    // disabled meanwhile.
    chkCFL_ =
        NewCheckBox("chkLaborCodeCFL", "Labor code CFL", [this] { cboLabor_->setEnabled(!chkCFL_->isChecked()); });
    chkDaywork_ = otherEditors_.Check("chkDaywork", "Daywork", JobOther::Daywork);
    chkAdjustLabor_ = NewCheckBox("chkAdjustLabor", "Adjust Labor Qty");
    chkAdjustLabor_->setVisible(context_.windows.Offers<ReviewWorkLabor>());
    chkVelmost_ = NewCheckBox("chkTransferToVelmost", "Transfer to Velmost");
    // Visibility depends on the user's role and on a window being offered, enabling on the
    // database being available. Proceed opens the transfer only when the box is shown, ticked and
    // enabled.
    chkVelmost_->setVisible(context_.roles.velmostAllowed && context_.windows.Offers<EditQuoteTracking>());
    chkVelmost_->setEnabled(VelmostDatabaseAvailable(context_));
    chkRezUre_ = NewCheckBox("chkTransferToRezUre", "Transfer to RezUre");
    chkRezUre_->setVisible(context_.roles.rezUreAllowed && context_.windows.Offers<EditHeader>());
    chkRezUre_->setEnabled(RezUreDatabaseAvailable(context_));
    // Ticking Daywork also ticks the Velmost transfer if the role allows it. Clearing Daywork
    // leaves the transfer as it stands.
    OnClick(chkDaywork_, [this] {
        if (chkDaywork_->isChecked())
            chkVelmost_->setChecked(context_.roles.velmostAllowed);
    });
    chkPost_ = NewCheckBox("chkXMLpost", "Post XML");
    // In developer mode posting has to be chosen by hand; otherwise it is on from the start.
    chkPost_->setChecked(!context_.flags.developerMode);
    // National pricing, CFL, Daywork and the two transfer boxes stay out of this list, so the
    // locking in Post and the unlocking in AfterProceed pass them by.
    inputs_.insert(inputs_.end(), {chkPlasTac_, chkTypical_, chkAllow_, chkAdjustLabor_, chkPost_});
    return Stack({chkNational_, chkTypical_, chkPlasTac_, chkAllow_, chkCFL_, chkDaywork_, chkAdjustLabor_, chkPost_,
                  chkVelmost_, chkRezUre_});
}

QWidget* TfrmFabExport::Scrap() {
    // Two characters at most, digits only: the box holds 0 to 99 or is empty.
    edtScrap_ = Narrow(3, NewEdit("edtFabScrap", {.maxLength = 2, .mask = "[0-9]*"}));
    edtScrap_->setToolTip("Pipe lengths will be increase by this percentage");
    inputs_.push_back(edtScrap_);
    // These boxes are never enabled, as they only display what UpdateScrapModes works out.
    const auto mode = [](const char* name, const char* caption) {
        QCheckBox* box = NewCheckBox(name, caption);
        box->setEnabled(false);
        return box;
    };
    // The order is relied on by index: row `i` has its lines box at `2 * i` and its welds box at
    // `2 * i + 1`, so the NonOptimized pair, row 1, sits at 2 and 3. Qt reads a lone ampersand in
    // a caption as a shortcut mark, hence the doubled one.
    for (const auto& [name, caption] :
         std::vector<std::pair<const char*, const char*>>{{"chkFactoredLines", "Branchline"},
                                                          {"chkFactoredWelds", "Weld && NonWeld"},
                                                          {"chkNonOptimizedLines", "Branchline"},
                                                          {"chkNonOptimizedWelds", "Weld && NonWeld"},
                                                          {"chkOptimizedLines", "Branchline"},
                                                          {"chkOptimizedWelds", "Weld && NonWeld"}})
        modes_.push_back(mode(name, caption));
    return Group(
        "Fab Pipe Scrap %",
        Stack({Across({edtScrap_, "(6 for 6%)", Spring()}), Tabular({{"Non Optimized", modes_[0], modes_[1]},
                                                                     {"NonOptimized scrap", modes_[2], modes_[3]},
                                                                     {"Optimized scrap", modes_[4], modes_[5]}})}),
        "grbFabScrap");
}

QLayout* TfrmFabExport::SaveFolder() {
    edtFolder_ = NewEdit("lbxSaveDir");
    // Typing is barred because the box holds the path in its displayed form. ChooseFolder changes
    // `saveFolder_` and the text together, so the two cannot drift apart.
    edtFolder_->setReadOnly(true);
    edtFolder_->setToolTip("Double Click to Change Folder");
    OnDoubleClick(edtFolder_, [this] { ChooseFolder(); });
    folderRow_ = Panel("pnlSaveDir", Fields({{"Save in Folder: ", edtFolder_}}));
    memo_ = NewMemo("MemoXML");
    memo_->setReadOnly(true);
    // The reply takes the folder's place without pushing the window off a small screen: the few lines of an
    // answer show whole, and a complete response scrolls.
    memo_->setFixedHeight(memo_->fontMetrics().lineSpacing() * kReplyLines + 2 * memo_->frameWidth() +
                          2 * qRound(memo_->document()->documentMargin()));
    grbReply_ = Group("XML Transaction Reply", memo_, "grbXML");
    // ShowReply swaps the folder row for this group, and UpdateScrapModes swaps them back.
    grbReply_->setVisible(false);
    return Stack({folderRow_, Grow(grbReply_)});
}

// The fields are bound straight to the job header, so an edit does not wait for Done; that button
// only closes the group and refreshes. ReadyToProceed later compares city, state and postal code.
QWidget* TfrmFabExport::AddressGroup() {
    using namespace JobHeader;
    QLineEdit* state = headerEditors_.Text("edtShipToState", ShipToState, {.upperCase = true});
    QLineEdit* country = headerEditors_.Text("edtShipToCountry", ShipToCountry, {.upperCase = true});
    // In two columns, so that the window with the address still fits a small screen.
    grbAddress_ =
        Group("Header Address information",
              Across({Grow(Fields({{"Ship To", headerEditors_.Text("edtShipTo1", ShipTo1)},
                                   {"", headerEditors_.Text("edtShipTo2", ShipTo2)},
                                   {"", headerEditors_.Text("edtShipTo3", ShipTo3)},
                                   {"City", headerEditors_.Text("edtShipToCity", ShipToCity)}})),
                      Stack({Fields({{"State", Narrow(4, state)},
                                     {"Postal code", Narrow(10, headerEditors_.Text("edtShipToZip", ShipToZip))},
                                     {"Country *", Narrow(4, country)}}),
                             ButtonRow({}, {NewButton("btnAddrDone", "Done", [this] { AddressDone(); })})})}),
              "grbHeader");
    grbAddress_->setVisible(false);
    return grbAddress_;
}

QLayout* TfrmFabExport::Buttons() {
    btnProceed_ = NewButton("btnProceed", "Proceed", [this] { Proceed(); });
    // FormClose does not look at the answer given here: it posts pending edits and writes the
    // settings regardless.
    btnAbort_ = NewButton("btnAbort", "Abort", [this] { Finish(Answer::Cancel); });
    btnPostExisting_ = NewButton("btnPostExisting", "Post Existing", [this] { PostExisting(); });
    btnPostExisting_->setVisible(context_.roles.adminMode);
    btnAddress_ = NewButton("btnAddressInfo", "Address Info", [this] { ShowAddress(true); });
    btnVelmost_ = NewButton("btnVelmost", "Quote", [this] { OpenQuoteTracking(false); });
    btnVelmost_->setToolTip("Press here to send just the Header data to the Velmost database");
    btnVelmost_->setVisible(VelmostDatabaseAvailable(context_) && context_.windows.Offers<EditQuoteTracking>());
    return ButtonRow({btnPostExisting_, btnVelmost_, btnAddress_}, {btnProceed_, btnAbort_});
}

void TfrmFabExport::ReadSettings() {
    const Settings& settings = context_.settings;
    // Going through a number turns a stored "06" into "6".
    edtScrap_->setText(QString::number(WholeNumberOf(settings.ReadString(kSettings, "ExportFabScrap", "0"))));
    chkCFL_->setChecked(settings.ReadBool(kSettings, "LaborCodeCFL"));
    chkVelmost_->setChecked(settings.ReadBool(kSettings, "ExportVelmost"));
    chkRezUre_->setChecked(settings.ReadBool(kSettings, "ExportRezUre"));
    // Set explicitly, so the combo agrees with the box just loaded even if setting the box did not
    // run its click handler.
    cboLabor_->setEnabled(!chkCFL_->isChecked());
    // Zero stands for no stored width and leaves the window as laid out. Other widths are held
    // within bounds: 400 becomes 535 and 1000 becomes 819.
    const int width = settings.ReadInteger(kSettings, "ExportWidth", 0);
    if (width > 0)
        resize(std::clamp(width, 535, 819), height());
}

void TfrmFabExport::WriteSettings() const {
    Settings& settings = context_.settings;
    settings.WriteString(kSettings, "ExportFabScrap", edtScrap_->text());
    // The running program gets the new percentage as well, so it need not read the settings again.
    context_.report.exportFabScrap = edtScrap_->text();
    settings.WriteBool(kSettings, "LaborCodeCFL", chkCFL_->isChecked());
    settings.WriteBool(kSettings, "ExportVelmost", chkVelmost_->isChecked());
    settings.WriteBool(kSettings, "ExportRezUre", chkRezUre_->isChecked());
    settings.WriteInteger(kSettings, "ExportWidth", width());
}

// Decides from the job's own lines which halves can be exported and ticks them, then fills in what
// depends on that. A job that is not split keeps both boxes ticked and sends both kinds of items
// in one export.
void TfrmFabExport::PrepareHalves() {
    const bool fab = job_.QueryFirst(FabLineSQL(db_)).has_value();
    const bool loose = job_.QueryFirst(LooseLineSQL(db_)).has_value();
    // The fab box is also available without a single fab line when the header has the loose
    // warehouse in use.
    chkFab_->setEnabled(fab || header_[JobHeader::UseLooseWarehouse]);
    chkFab_->setChecked(chkFab_->isEnabled());
    chkLoose_->setEnabled(loose);
    chkLoose_->setChecked(loose);
    // The halves of a split job go out one at a time, the fab half first.
    if (Split() && fab && loose)
        chkLoose_->setChecked(false);
    const QString order = header_.Current().Trimmed(JobHeader::BranchCodeOrder);
    // An empty code skips the loop altogether. Entries are matched on their first four characters,
    // and when none matches the combo keeps its first selection.
    for (int i = 0; !order.isEmpty() && i < cboOrder_->count(); ++i) {
        if (cboOrder_->itemText(i).left(4) == order) {
            cboOrder_->setCurrentIndex(i);
            break;
        }
    }
    lblHybrid_->setText(other_[JobOther::HybridType] == 0 ? "HL" : "HS");
    lblHybrid_->setVisible(other_[JobOther::Hybrid]);
    // Typical weld labour chosen with the price book holds for the export too.
    const bool typical = context_.output.price.priceTypicalWelds;
    chkTypical_->setChecked(typical);
    chkTypical_->setEnabled(!typical);
    FillLaborLocations();
    PrepareSaveFolder();
    // Comes after the boxes are set, since it reads them to choose between the fab and the loose
    // row.
    UpdateScrapModes();
}

// Gives the loose code only for a split job with the fab half off and the loose half on. In every
// other case, including neither half ticked, the fab code counts. Availability, labor code and the
// XML check all go by this answer.
QString TfrmFabExport::ActiveWarehouse() const {
    if (Split() && !(chkFab_->isEnabled() && chkFab_->isChecked()) && LooseHalfOnly())
        return LooseCode();
    return FabCode();
}

// Only sets with a pending edit are written. It must run before anything else reads the job by its
// connection or path, since unposted edits live only in these data sets.
void TfrmFabExport::PostEdits() {
    for (DataSet* set : {&header_, &other_, &options_}) {
        if (set->IsEditing())
            set->Post();
    }
}

// Each opening starts again from the XML folder under the user's data, as WriteSettings does not
// keep a chosen folder. If it cannot be created the user is told, and the path stays set until
// another is chosen.
void TfrmFabExport::PrepareSaveFolder() {
    saveFolder_ = context_.folders.userDataFolder + "XML";
    if (!ForceFolder(saveFolder_))
        ShowInfo(context_.prompts, "Unable to find or create folder:\r\n" + ShownPath(saveFolder_),
                 "Folder not available");
    edtFolder_->setText(ShownPath(saveFolder_));
}

void TfrmFabExport::ChooseFolder() {
    const std::optional<QString> chosen =
        context_.prompts.ChooseFile({FileBox::Kind::Folder, "Save in Folder", saveFolder_});
    // A cancelled or empty choice keeps the present folder.
    if (chosen && !chosen->isEmpty()) {
        // Kept without the closing backslash; Post adds one before it appends a file name.
        saveFolder_ = ExcludeTrailingBackslash(*chosen);
        edtFolder_->setText(ShownPath(saveFolder_));
    }
}

}  // namespace korvel
