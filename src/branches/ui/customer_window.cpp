/*
 * Shows two modal windows over the customer table: one to choose, add and edit customers, the
 * other to pick the customer that a job moves to. In the first, grid and editors work on the same
 * data set, so moving to another row changes what the editors show, and ShowCustomer updates the
 * parts that are not bound to a column. Edited rows pass through CompleteCustomer before they are
 * stored. Selecting sets the current customer in the shared context; the second window instead
 * hands its choice back to the caller.
 */
#include "branches/customers.h"
#include "branches/ui/customer_windows.h"
#include "core/context.h"
#include "core/current_customer.h"
#include "core/requests/choose_folder.h"
#include "core/roles.h"
#include "core/ui/branch_list.h"
#include "core/ui/table_window.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "platform/ui/bound_editors.h"
#include "schema/files.h"

namespace korvel {
namespace {

namespace Cust = files::Cust;

// Used by both windows, so a change of columns shows in each of them.
GridViewSpec CustomerList() {
    return {.name = "tvCust",
            .columns = {{.field = Cust::Name, .caption = "Customer", .width = 220},
                        {.field = Cust::Warehouse, .caption = "Shop", .width = 60}},
            .options = kPickList,
            .keyField = Cust::CustID};
}

// The editors are bound to columns of rows_, which the base class provides. What the user types
// thus goes to the row, without code here to copy it back and forth.
class TfrmCust : public TableWindow {
public:
    TfrmCust(const TModDB& db, bool nameFirst);

private:
    QLayout* Defaults();
    QLayout* Options();
    QLayout* OwnFiles();
    QLayout* PathEditor(const char* name, ColumnName column, const QString& filter);
    void ShowCustomer();
    void Add();
    void NameCustomer();
    void Select();
    void FormShow() override;

    const TModDB& db_;
    const bool nameFirst_;
    // The members from here on are initialized in this order, and each relies on earlier ones:
    // context_ on db_, the editors on editors_, and the shop list on db_ as well.
    const Context& context_ = db_.context;
    BoundEditors editors_{&rows_};
    QLineEdit* edtName_ = editors_.Text("edtName", Cust::Name);
    LookupEdit* cboWarehouse_ =
        Narrow(8, editors_.Lookup("cboWarehouse", Cust::Warehouse, MakeBranchList(db_.Branches().All()), {},
                                  [this] { ShowCustomer(); }));
    QLabel* lblWarehouse_ = NewLabel("lblWarehouse");
    // Stays null until the constructor has built the panel. ShowCustomer uses it, so it must not
    // be called before that.
    QWidget* details_ = nullptr;
};

TfrmCust::TfrmCust(const TModDB& db, bool nameFirst)
    : TableWindow("frmCust", "Customers", {*db.Files().files, kCustomersQuery}), db_(db), nameFirst_(nameFirst) {
    // Starts on the customer in use, so that Select without any other choice keeps it.
    rows_.Locate(Cust::CustID, context_.customer.currentCustID);
    // An appended row has no stored version to compare with or to take a name from, so
    // CompleteCustomer is left to edits of existing rows. The post is never held back here.
    rows_.beforePost = [this](Row& pending) {
        if (rows_.GetState() == DataSet::State::Edit)
            CompleteCustomer(context_, rows_.Stored(), pending);
        return true;
    };
    ShowTable(CustomerList(), {860, 0});
    GridEvents& events = grid_->Level().events;
    events.focusedRowChanged = [this] { ShowCustomer(); };
    // A double click beside the rows, such as on a heading, must not select the current customer.
    events.doubleClick = [this](const GridClick& click) {
        if (click.hit.row)
            Select();
    };
    // Reports Return as handled and leaves the other keys to the grid.
    events.keyDown = [this](const GridKey& key) {
        if (key.key == Qt::Key_Return)
            Select();
        return key.key == Qt::Key_Return;
    };

    // All the editors sit in one panel, so that ShowCustomer can enable or disable them together.
    details_ = Panel("pnlCustomer", Stack({Group("New jobs start with", Stack({Defaults(), Options()})),
                                           Group("Files of its own", OwnFiles()), Spring()}));
    // Takes the customer of the focused row, which may differ from the current customer until
    // Select is pressed.
    const auto instructions = [this] {
        const int custID = rows_[Cust::CustID];
        ShowInstructions(db_, custID, {rows_.Current().Trimmed(Cust::Name)});
    };
    QPushButton* select = NewButton("btnSelect", "Select", [this] { Select(); });
    SetBody(Stack({Grow(Across({Grow(grid_, 2), Grow(details_, 3)})),
                   ButtonRow({NewRowButton("btnAdd", "&Add Customer", [this] { Add(); }),
                              NewRowButton("btnDelete", "&Delete", [this] { DeleteCustomer(context_, rows_); }),
                              NewRowButton("btnInstructions", "&Instructions", instructions)},
                             {select, NewExitButton()})}));
    SetDefaultButton(select);
    // Brings the shop's name and the state of the panel in line with the first row shown, without
    // waiting for the focus to move.
    ShowCustomer();
}

QLayout* TfrmCust::Defaults() {
    QLineEdit* customerId = editors_.Text("edtCustomerID", Cust::BrennicCustomerID);
    QLayout* fields = Fields({{"Company Name", edtName_},
                              {"Company Contact", editors_.Text("edtCustomerName", Cust::CustomerName)},
                              {"Company Phone", editors_.Text("edtCustPhone", Cust::CustPhone)},
                              {"Fab Shop Location", Across({cboWarehouse_, Grow(lblWarehouse_)})},
                              {"Lister Name, Phone", editors_.Text("edtListerNamePhone", Cust::ListerNamePhone)},
                              {"Salesman Code", editors_.Text("edtSalesCode", Cust::SalesCode)},
                              {"Customer ID", customerId}});
    // The editor is created for everyone and hidden from users without a role, whereas Options and
    // OwnFiles leave such rows out altogether.
    if (!context_.roles.HasRole())
        customerId->hide();
    return fields;
}

// Two of these options, the nipple make-on and the special numbers, are the ones that
// CompleteCustomer announces when they change.
QLayout* TfrmCust::Options() {
    std::vector<LayoutItems> rows{
        {editors_.Check("chkGlvNip", "Use GLV nipples on XL pipe", Cust::GlvNip),
         editors_.Check("chkOmitNippleMakeOn", "Omit nipple make-on", Cust::OmitNippleMakeOn)},
        {editors_.Check("chkHangerAsLoose", "Hanger Assemblies are Loose", Cust::HangerAsLoose),
         editors_.Check("chkHangerAsLooseFullRod", "Full rod lengths only", Cust::HangerAsLooseFullRod)}};
    if (context_.roles.HasRole())
        rows.push_back({editors_.Check("chkTypicalWelds", "Typical weld labor", Cust::TypicalWelds),
                        editors_.Check("chkSpecialAlt", "Special Brennic numbers", Cust::UseSpecialAltBrennic)});
    return Tabular(rows);
}

QLayout* TfrmCust::OwnFiles() {
    std::vector<LayoutItems> rows{{editors_.Check("chkSetAddFolder", "New jobs folder", Cust::SetAddFolder),
                                   Grow(PathEditor("edtAddFolder", Cust::AddFolder, {}))},
                                  {"HTJ file", PathEditor("edtHTJfile", Cust::HTJfile, "Translations (*.htj)")}};
    if (context_.roles.HasRole()) {
        rows.push_back({editors_.Check("chkUseOptions", "Options file", Cust::UseOptions),
                        PathEditor("edtOptFile", Cust::OptFile, "Report options (*.opt)")});
        rows.push_back({"Alternate Abbrs", PathEditor("edtAbbrAltfile", Cust::AbbrAltfile, "All files (*)")});
    }
    return Tabular(rows);
}

/// Without a filter it takes a folder.
QLayout* TfrmCust::PathEditor(const char* name, ColumnName column, const QString& filter) {
    // The lambda runs long after this function has returned. Capturing by copy is therefore
    // needed, above all for `filter`, which is a reference here but becomes a string of its own in
    // the capture.
    const auto browse = [=, this] {
        const QString now = rows_.Current().Trimmed(column);
        const auto chosen = filter.isEmpty()
                                ? context_.windows.Open(ChooseFolder{.folder = now})
                                : context_.prompts.ChooseFile({FileBox::Kind::Open, "Select file", now, filter});
        // A cancelled dialog gives no value, and the path stays as it was.
        if (chosen)
            rows_.Set(column, *chosen);
    };
    return Across({Grow(editors_.Text(name, column)), NewButton("btnBrowse", "Browse", browse)});
}

// Called after each change of row or shop. The panel is disabled when there is no customer and for
// special ones, which keeps their names from being edited.
void TfrmCust::ShowCustomer() {
    lblWarehouse_->setText(db_.Available().BranchName(rows_[Cust::Warehouse]));
    // Other users' transfers look for the inbox by its name.
    details_->setEnabled(!rows_.IsEmpty() && !rows_[Cust::Special]);
}

// Most starts end at the first return, with the focus in the grid. The rest is for a current row
// that is not special and has no shop yet.
void TfrmCust::FormShow() {
    if (rows_.IsEmpty() || rows_[Cust::Special] || !rows_[Cust::Warehouse].isEmpty())
        return grid_->setFocus();
    // A customer without a shop was made by a first start, and takes the default shop.
    rows_.Set(Cust::Warehouse, db_.Material().defaultWarehouse);
    // Only that start has the user name it at once: later, typing into the list must not rename it.
    if (nameFirst_)
        return NameCustomer();
    ShowCustomer();
    grid_->setFocus();
}

void TfrmCust::Add() {
    AddCustomer(db_, rows_);
    NameCustomer();
}

// ShowCustomer has to come before the focus is set: with an empty list the panel was disabled, and
// a disabled editor does not take the focus. Selecting the whole text lets the first key typed
// replace a name such as "New Customer".
void TfrmCust::NameCustomer() {
    grid_->Settle();
    ShowCustomer();
    edtName_->setFocus();
    edtName_->selectAll();
}

// A customer without a valid shop keeps the window open and sends the user to the shop's editor.
// An empty list has nothing to check.
void TfrmCust::Select() {
    if (!rows_.IsEmpty() && !CheckCustomerWarehouse(db_, rows_.Current()))
        return cboWarehouse_->setFocus();
    // The current customer changes only once Finish has succeeded, so a window that stays open
    // leaves it alone.
    if (Finish(Answer::Ok))
        context_.customer.currentCustID = rows_[Cust::CustID];
}

// Lists the customers that are not marked Selected and changes nothing itself: the job's move is
// up to whoever opened the request.
class TfrmCustMove : public TableWindow {
public:
    TfrmCustMove(const TModDB& db, const QString& jobPath)
        : TableWindow("frmCustMove", "Move job to another customer",
                      {*db.Files().files, "SELECT * FROM Cust WHERE NOT Selected ORDER BY Name"}) {
        ShowTable(CustomerList(), {460, 420});
        QPushButton* move = NewAnswerButton("btnOK", "Move", Answer::Ok);
        // Without a row there is nothing to answer with. As the button stays disabled, Ok implies
        // that CustID has a row to read.
        move->setEnabled(!rows_.IsEmpty());
        grid_->SetEmptyText("There is no other customer yet.");
        // Goes through the button instead of closing the window directly, so both ways give the
        // same answer, and click() has no effect while the button is disabled.
        grid_->Level().events.doubleClick = [move](const GridClick& click) {
            if (click.hit.row)
                move->click();
        };
        SetBody(Stack({NewHeading("lblName", ExtractNamePart(jobPath)),
                       NewHint("lblFolder", ShownPath(ExtractPathPart(jobPath))), Grow(grid_),
                       ButtonRow({}, {move, NewAnswerButton("btnCancel", "Cancel", Answer::Cancel)})}));
        SetDefaultButton(move);
    }

    int CustID() const { return rows_[Cust::CustID]; }
};

}  // namespace

// Gives no result; the choice reaches the program through the current customer in the context.
void ShowCustomers(const TModDB& db, bool nameFirst) {
    TfrmCust(db, nameFirst).ShowModal();
}

// The window is a named variable because its row is read after it has closed. Any answer but Ok
// gives an empty result, which tells the caller to leave the job where it is.
ChooseJobCustomer::Result ShowCustomerMove(const TModDB& db, const ChooseJobCustomer& request) {
    TfrmCustMove window(db, request.jobPath);
    return window.ShowModal() == Answer::Ok ? std::optional(window.CustID()) : std::nullopt;
}

}  // namespace korvel
