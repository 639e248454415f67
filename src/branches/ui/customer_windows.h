// The windows of the customers: choosing and editing them, their instructions, and moving a job between them.
#pragma once

#include "core/requests/choose_job_customer.h"
#include "core/requests/customer_instructions.h"

namespace korvel {

class TModDB;

/// `nameFirst`: the current customer is the installation's first, which the user is to name at once.
void ShowCustomers(const TModDB& db, bool nameFirst = false);
ChooseJobCustomer::Result ShowCustomerMove(const TModDB& db, const ChooseJobCustomer& request);
void ShowInstructions(const TModDB& db, int custID, const CustomerInstructionsRequest& request);

}  // namespace korvel
