/*
 * Holds the rules for adding, deleting, completing and checking rows of the customer table. The
 * functions work on the caller's data set or on single rows and keep no state of their own.
 * CompleteCustomer is meant for the moment before an edited row is stored, when the old and the
 * new values can still be compared.
 */
#include "branches/customers.h"

#include "core/context.h"
#include "core/messages.h"
#include "data/catalogue/branches.h"
#include "data/open/material_settings.h"
#include "platform/db/data_set.h"
#include "schema/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {

namespace Cust = files::Cust;

// The current row is copied before Append, which makes the new row the current one. A blank
// warehouse in the model falls back to the default warehouse.
void AddCustomer(const TModDB& db, DataSet& customers) {
    const Row model = customers.Current();
    const QString warehouse = model.Trimmed(Cust::Warehouse);
    Row& added = customers.Append();
    added.Set(Cust::Name, "New Customer");
    added.Set(Cust::ShipVia, "Best Way");
    added.Set(Cust::ListerNamePhone, model.Get(Cust::ListerNamePhone));
    added.Set(Cust::Warehouse, warehouse.isEmpty() ? db.Material().defaultWarehouse : warehouse);
    customers.Post();
}

void DeleteCustomer(const Context& context, DataSet& customers) {
    if (customers.IsEmpty())
        return;
    const QString name = customers.Current().Trimmed(Cust::Name);
    // One job is enough to refuse the deletion, hence TOP 1.
    if (customers.Database().QueryFirst("SELECT TOP 1 FileID FROM File WHERE CustID = ?", {customers[Cust::CustID]})) {
        ShowInfo(context.prompts,
                 name + " still has jobs.\r\nMove them to another customer, or delete them from the table, first.",
                 "Delete Customer");
    } else if (context.prompts.Confirm("Delete " + name + "?", "Delete Customer")) {
        customers.Delete();
    }
}

// A name of nothing but blanks counts as missing and is replaced by the stored one.
void CompleteCustomer(const Context& context, const Row& stored, Row& pending) {
    if (pending.Trimmed(Cust::Name).isEmpty())
        pending.Set(Cust::Name, stored.Get(Cust::Name));
    // Posts only when the option really differs from the stored row. The message carries the
    // customer's ID and the new value, because the row itself is not written yet.
    const auto announce = [&](const Column<bool>& option, MainMessage message) {
        if (pending[option] != stored[option])
            context.mainWindow.Post(message, {pending[Cust::CustID], pending[option]});
    };
    announce(Cust::OmitNippleMakeOn, MainMessage::CustomerNippleMakeOnChanged);
    announce(Cust::UseSpecialAltBrennic, MainMessage::CustomerSettingsChanged);
}

// A special customer passes without a look at its warehouse. For the others a sort order of 0 or
// less means that the warehouse is no branch.
bool CheckCustomerWarehouse(const TModDB& db, const Row& customer) {
    if (customer[Cust::Special] || db.Branches().BranchSortOrder(customer.Trimmed(Cust::Warehouse)) > 0)
        return true;
    ShowInfo(db.context.prompts, "Please choose the shop that fabricates this customer's jobs.", "INVALID LOCATION");
    return false;
}

}  // namespace korvel
