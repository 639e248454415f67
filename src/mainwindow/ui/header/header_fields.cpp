/*
 * Builds the customer, order and option controls of the job header and keeps them in step with the
 * job. BoundEditors tie most controls to columns of the job's header, other and system tables,
 * while callbacks handle what one edit means for other fields. The constructor creates the
 * controls, and Refresh then sets what is shown, named and enabled from the job, its branch and
 * the user's role. A new warehouse is handled in two steps: the job and the controls follow at
 * once, and the customer ID follows in Commit when the editor is left.
 */
#include "mainwindow/ui/header/header_fields.h"

#include <QRadioButton>

#include "core/context.h"
#include "core/current_job.h"
#include "core/requests/branch_choices.h"
#include "core/requests/cover_sheets.h"
#include "core/roles.h"
#include "core/ui/branch_list.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "mainwindow/header/header_job.h"
#include "mainwindow/header/job_log_rules.h"
#include "mainwindow/ui/header/header_report.h"
#include "platform/db/errors.h"
#include "platform/ui/theme.h"
#include "tessellib/dates.h"
#include "tessellib/message_boxes.h"

namespace korvel {

using namespace JobHeader;

HeaderFields::HeaderFields(HeaderJob& job)
    : job_(job), context_(job.context), header_(&job.header), other_(&job.other), system_(&job.system) {
    // The builders called here fill the widget pointers that Refresh and Focus use without
    // testing, so neither may run before this statement is done.
    box_ = Panel("pnlFields", Across({Grow(Stack({CustomerFields(), Spring()}), 3), " ",
                                      Grow(Stack({OrderFields(), Spring()}), 1), Options()}));
    // A job that already has both a number and a RezUre prefix opens with its number locked.
    // LockJobNumber still leaves it open for a national quote.
    if (job.rezUreOffered && !job.header[JobNumber].isEmpty() && !job.other[JobOther::RezUre_Prefix].isEmpty())
        LockJobNumber();
}

QLayout* HeaderFields::CustomerFields() {
    edtProjectName_ = header_.Text("edtProjectName", Project_Name);
    // Keeps room for about 40 average characters in whatever font the user has.
    edtProjectName_->setMinimumWidth(edtProjectName_->fontMetrics().averageCharWidth() * 40);
    edtZip_ = Narrow(10, header_.Text("edtZip", ShipToZip));
    LayoutItems zip{edtZip_};
    // The button exists only where some window answers the lookup request; without one the zip
    // code is typed by hand.
    if (context_.windows.Offers<LookUpZipCode>())
        zip.push_back(NewButton("btnZipCodes", "Zip Codes", [this] { LookUpZip(); }));
    zip.push_back(Spring());
    return Fields({{"Project Name", edtProjectName_},
                   {"Company Name", header_.Text("edtCompanyName", CompanyName)},
                   {"Company Contact", header_.Text("edtCustomerName", CustomerName)},
                   {"Company Phone number", header_.Text("edtCustPhone", CustPhone)},
                   {"Ship To", header_.Text("edtShipTo1", ShipTo1)},
                   {"", header_.Text("edtShipTo2", ShipTo2)},
                   {"", header_.Text("edtShipTo3", ShipTo3)},
                   {"City", Across({Grow(header_.Text("edtShipToCity", ShipToCity)), "State",
                                    Narrow(3, header_.Text("edtShipToState", ShipToState))})},
                   {"Postal code", Across(zip)},
                   {"Country", header_.Text("edtShipToCountry", ShipToCountry)},
                   {"Ship Via", header_.Text("edtShipVia", ShipVia)}});
}

QLayout* HeaderFields::JobNumberRow() {
    edtJobNumber_ = header_.Text("edtJobNumber", JobNumber);
    // Editing the number raises the same flag as editing the QWV ID or switching Hybrid.
    OnEdited(edtJobNumber_, [this] { job_.rezUreChanged = true; });
    lblHybridPrefix_ = NewHeading("lblHybridPrefix");
    // The number can be typed while NQ is checked, or when the job has no RezUre prefix.
    // Unchecking NQ on a job with a prefix therefore greys the number again.
    chkNQ_ = NewCheckBox("chkNQ", "NQ#", [this] {
        SetNationalQuote(job_, chkNQ_->isChecked());
        edtJobNumber_->setEnabled(chkNQ_->isChecked() || job_.other[JobOther::RezUre_Prefix].isEmpty());
    });
    return Across({lblHybridPrefix_, Grow(edtJobNumber_), chkNQ_});
}

void HeaderFields::OpenHybridLetterOfJob() {
    if (!context_.windows.Offers<OpenHybridLetter>())
        return;
    const Row& h = job_.header.Current();
    // A PrintedJob is put together just for its CityLine, so the letter words the address as the
    // header report does. The temporary ends with this statement, and the resulting string is
    // kept.
    const QString address = PrintedJob{job_.db, h, job_.other.Current(), job_.JobName()}.CityLine();
    // A job without a required date passes an invalid QDate instead of converting a null value.
    const Value required = h.Get(DateReqd);
    const int type =
        context_.windows.Open(OpenHybridLetter{.jobPath = job_.FileName(),
                                               .companyName = h.Trimmed(CompanyName),
                                               .projectName = h.Trimmed(Project_Name),
                                               .address = address,
                                               .projectNumber = h.Trimmed(JobNumber),
                                               .poNumber = h.Trimmed(PONumber),
                                               .dateRequired = required.IsNull() ? QDate() : DateOf(required.ToDate()),
                                               .hybridType = job_.other[JobOther::HybridType]});
    // Stored before Refresh, because the HL or HS prefix is read back from this column.
    job_.other.Set(JobOther::HybridType, type);
    Refresh();
}

QLayout* HeaderFields::WarehouseRow() {
    lblWarehouse_ = NewLabel("lblWarehouse");
    // The order matters: the job learns of the new warehouse first, then Refresh reads branch
    // names and branch options from it, and the window's own handler runs last, when these
    // controls already agree with the job. The flag tells Commit that there is something left to
    // do.
    cboBranches_ =
        Narrow(7, header_.Lookup("cboBranches", Warehouse, MakeBranchList(job_.db.Branches().All()), {}, [this] {
            warehouseEdited_ = true;
            job_.WarehouseChanged();
            Refresh();
            onWarehouseChanged();
        }));
    // Looking up the customer ID waits until the editor is left, so it does not run for each
    // change on the way to the final branch.
    OnValidated(cboBranches_, [this] { Commit(); });
    return Across({cboBranches_, Grow(lblWarehouse_)});
}

QLayout* HeaderFields::OrderFields() {
    // Notes the control for Refresh to show or hide by role and hands it back, so that a call can
    // stand right where the control goes into the layout.
    const auto forRoles = [this](QWidget* control) { return forRolesOnly_.emplace_back(control); };
    // The asterisk marks a required field and is added only for users with a role.
    const QString required = context_.roles.HasRole() ? " *" : "";
    const auto refresh = [this] { Refresh(); };

    cboLooseWarehouse_ = Narrow(
        7, header_.Lookup("cboLooseWarehouse", LooseWarehouse, MakeBranchList(job_.db.Branches().All()), {}, refresh));
    lblLooseWarehouse_ = NewLabel("lblLooseWarehouse");
    const auto colors = MakeLookupList("Color", {}, job_.db.Tables().Table("Colors"));
    // Choosing a color also overwrites the first extra line, for example with "TAG COLOR: RED".
    // Clearing the color leaves that line as it was.
    cboColorText_ = header_.Lookup("cboColorText", ColorText, colors, {}, [this] {
        if (!job_.header[ColorText].isEmpty())
            job_.header.Set(Extra1, QString("TAG COLOR: " + job_.header[ColorText]));
    });
    QLineEdit* qwv = header_.Text("edtQWV_ID", QWV_ID);
    OnEdited(qwv, [this] { job_.rezUreChanged = true; });

    QLayout* upper = Fields({{"Job #", forRoles(Panel("pnlJobNumber", JobNumberRow()))},
                             {"PO Number", header_.Text("edtPO", PONumber)},
                             {"Date Required on site" + required, header_.Date("cboDateReqd", DateReqd)},
                             {"Salesman Code", header_.Text("edtSalesCode", SalesCode)},
                             {"Lister Name & Phone number", header_.Text("edtListerNamePhone", ListerNamePhone)},
                             {"Customer ID" + required, forRoles(header_.Text("edtCustomerID", BrennicCustomerID))},
                             {"QWV ID", forRoles(qwv)},
                             {"Job Scheduler Pick Ticket Number", header_.Text("edtZazAdiziPicktTicket", Merrow)},
                             {"Shipping Color", cboColorText_},
                             {"Fab Shop Location", WarehouseRow()}});
    return Stack(
        {upper,
         Across({forRoles(header_.Check("chkUseLooseWarehouse", "Use Loose Shop Location", UseLooseWarehouse, refresh)),
                 Spring(), cboLooseWarehouse_, lblLooseWarehouse_})});
}

// Each header option goes through here so that a click updates at once the options that depend on
// it.
QCheckBox* HeaderFields::Option(const char* name, const QString& caption, ColumnName column) {
    return header_.Check(name, caption, column, [this] { RefreshOptions(); });
}

// These buttons are not bound editors: each writes ImportOK itself, and the starting choice is
// read once, here. Refresh does not read the column again, so a change of ImportOK made elsewhere
// would not show.
QLayout* HeaderFields::ImportChoice() {
    QRadioButton* domestic = NewRadio("rdoDomestic", "Domestic Only", [this] { job_.header.Set(ImportOK, false); });
    QRadioButton* imported = NewRadio("rdoImportOK", "Import OK to Sub", [this] { job_.header.Set(ImportOK, true); });
    (job_.header[ImportOK] ? imported : domestic)->setChecked(true);
    return Across({domestic, imported, Spring()});
}

QLayout* HeaderFields::Options() {
    chkImportNipples_ = Option("chkImportNipples", "Use Import nipples when available", ImportNip);
    chkHangerTakeout_ = Option("chkHangerTakeout", "Use Hanger Assembly takeouts on Reports", HangerTakeout);
    chkHangerAsLooseFullRod_ =
        Option("chkHangerAsLooseFullRod", "Full rod lengths only + 10%, No cuts", HangerAsLooseFullRod);
    chkPlasticCoat_ = Option("chkPlasticCoat", "Add plastic for Painting or Powder Coating", PlasticForCoating);
    chkPlasticShip_ = Option("chkPlasticShip", "Add plastic for Shipping", PlasticForShipping);
    // This handler comes on top of the one from Option. It looks at both columns, so the message
    // appears when a click leaves both set and not when one is being unchecked.
    for (QCheckBox* plastic : {chkPlasticCoat_, chkPlasticShip_}) {
        OnClick(plastic, [this] {
            if (BothPlastics())
                ShowInfo(
                    context_.prompts,
                    "By checking both Plastic options, the job will be assigned essentially double plugs and caps.",
                    "Confirm");
        });
    }
    // The options are refreshed first, so the prefix and the PDF button are right before the
    // letter opens. Only switching Hybrid on opens the letter; switching it off just hides the
    // prefix and greys the button.
    QCheckBox* hybrid = other_.Check("chkHybrid", "Hybrid", JobOther::Hybrid, [this] {
        job_.rezUreChanged = true;
        RefreshOptions();
        if (job_.other[JobOther::Hybrid])
            OpenHybridLetterOfJob();
    });
    QPushButton* letter = btnHybridPDF_ = NewButton("btnHybridPDF", "PDF", [this] { OpenHybridLetterOfJob(); });
    letter->setToolTip("The letter on the materials of a hybrid system");
    letter->setVisible(context_.windows.Offers<OpenHybridLetter>());
    // The doubled ampersand in "cuts && scrap" shows as one; a single one would be taken by Qt as
    // a shortcut mark. That check box is bound to the system table and changes no other option.
    QLayout* options = Stack(
        {Across({Option("chkQuoteOnly", "Quote Only", QuoteOnly), Option("chkSketch", "See Sketch", Sketch), hybrid,
                 letter, Spring()}),
         ImportChoice(), Option("chkSubMatl", "Ok to Substitute least expensive material", SubMatl),
         Option("chkGlvNip", "Use GLV nipples on XL pipe", GlvNip), chkImportNipples_,
         Option("chkUseSch80Nip", "Use Schedule 80 nipples when possible", UseSch80Nip), chkHangerTakeout_,
         Option("chkHangerAsLoose", "Hanger Assemblies are Loose material", HangerAsLoose), chkHangerAsLooseFullRod_,
         Option("chkATRFtoATR", "By-the-foot rod entered via Abbr uses Stock", ATRFtoATR), chkPlasticCoat_,
         chkPlasticShip_, system_.Check("chkOverrideNoScrap", "Include cuts && scrap on PVC", System::OverrideNoScrap),
         Spring()});
    options->setSpacing(4);
    return Stack({Group("Options", options)});
}

// Visibility by role covers whole rows here, such as the panel with the job number, its prefix and
// the NQ box. The branch and option steps then decide on single controls.
void HeaderFields::Refresh() {
    for (QWidget* control : forRolesOnly_)
        control->setVisible(context_.roles.HasRole());
    RefreshBranchControls();
    RefreshOptions();
}

void HeaderFields::RefreshBranchControls() {
    const QString warehouse = job_.Warehouse();
    // An empty name means that no branch was found for the loose warehouse, and the label then
    // falls back to a general caption.
    const QString looseName = job_.db.Available().BranchName(job_.header[LooseWarehouse]);
    lblWarehouse_->setText(job_.db.Available().BranchName(warehouse));
    lblLooseWarehouse_->setText(looseName.isEmpty() ? "Loose Warehouse" : looseName);
    lblLooseWarehouse_->setVisible(job_.header[UseLooseWarehouse]);
    cboLooseWarehouse_->setVisible(job_.header[UseLooseWarehouse]);
    cboColorText_->setVisible(job_.db.Branches().BranchShowColorText(warehouse));
    // Needs both a role and a branch with hanger takeouts, which is why it is not in
    // forRolesOnly_: there the role alone would show it.
    chkHangerTakeout_->setVisible(context_.roles.HasRole() && job_.db.Branches().BranchHangerTakeout(warehouse));
    chkNQ_->setVisible(job_.rezUreOffered);
    // The check mark follows the flag of the current job in the context and not a column of the
    // header.
    chkNQ_->setChecked(context_.job.nationalQuoteFlag);
}

bool HeaderFields::BothPlastics() const {
    return job_.header[PlasticForCoating] && job_.header[PlasticForShipping];
}

// Enables options according to others. Greying a box does not clear its column: Import nipples
// keeps its stored value while Schedule 80 nipples is on.
void HeaderFields::RefreshOptions() {
    chkImportNipples_->setEnabled(!job_.header[UseSch80Nip]);
    chkHangerAsLooseFullRod_->setEnabled(job_.header[HangerAsLoose]);
    // Both boxes turn cyan together as a lasting sign of the double choice; the default QColor
    // takes the mark away.
    for (QCheckBox* plastic : {chkPlasticCoat_, chkPlasticShip_})
        SetColors(*plastic, BothPlastics() ? QColor(Qt::cyan) : QColor());
    // Type 0 gives "HL" and every other type "HS". The text is set even while the label is hidden,
    // so it is right when Hybrid is switched on.
    lblHybridPrefix_->setText(job_.other[JobOther::HybridType] == 0 ? "HL" : "HS");
    lblHybridPrefix_->setVisible(job_.other[JobOther::Hybrid]);
    // The pointer is null until Options has made the button, which happens after the check boxes
    // whose callbacks lead here.
    if (btnHybridPDF_)
        btnHybridPDF_->setEnabled(job_.other[JobOther::Hybrid]);
}

// Starts from the zip code already entered. City, state and zip are written together so that they
// match; without a chosen place nothing changes.
void HeaderFields::LookUpZip() {
    if (const auto place = context_.windows.Open(LookUpZipCode{job_.header[ShipToZip]})) {
        job_.header.Set(ShipToCity, place->city);
        job_.header.Set(ShipToState, place->state);
        job_.header.Set(ShipToZip, place->zip);
    }
}

void HeaderFields::Commit() {
    // Clears the flag while testing it, so the customer ID is worked out once per warehouse edit,
    // even if Commit is called directly and again when the editor is left.
    if (!std::exchange(warehouseEdited_, false))
        return;
    try {
        job_.UseBranchCustomerID();
    } catch (const ChangedElsewhereError&) {
        // The number waits with the other edits; the next command or the close tells the user.
    }
}

// Only ever disables the editor. An empty number stays open for typing, and so does that of a
// national quote; the NQ box is what enables the editor again.
void HeaderFields::LockJobNumber() {
    if (!context_.job.nationalQuoteFlag && !job_.header[JobNumber].isEmpty())
        edtJobNumber_->setEnabled(false);
}

bool HeaderFields::Focus(HeaderField field) {
    // The loose warehouse editor is hidden while the job does not use one. A hidden widget cannot
    // take the focus, so the shop location beside it stands in.
    const std::pair<HeaderField, QLineEdit*> editors[] = {
        {HeaderField::ProjectName, edtProjectName_},
        {HeaderField::Warehouse, cboBranches_},
        {HeaderField::JobNumber, edtJobNumber_},
        {HeaderField::LooseWarehouse, IsShown(cboLooseWarehouse_) ? cboLooseWarehouse_ : cboBranches_},
        {HeaderField::Zip, edtZip_}};
    for (const auto& [named, editor] : editors) {
        if (named == field) {
            editor->setFocus();
            // Selecting the text lets the user type a new value straight over the old one.
            editor->selectAll();
            return true;
        }
    }
    return false;
}

}  // namespace korvel
