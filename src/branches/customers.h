// Adding, changing and removing the customers of the user's file list.
#pragma once

namespace korvel {

class DataSet;
class Row;
class TModDB;
struct Context;

inline constexpr char kCustomersQuery[] = "SELECT * FROM Cust ORDER BY Name";

/// Appends a customer served by the same shop and lister as the current row, and leaves it current.
void AddCustomer(const TModDB& db, DataSet& customers);
/// Asks first. A customer that still has jobs is kept, since they would drop out of sight with it.
void DeleteCustomer(const Context& context, DataSet& customers);

/// Before a post: a customer never loses its name, and its open jobs hear of the options that they follow.
void CompleteCustomer(const Context& context, const Row& stored, Row& pending);

/// New jobs take their warehouse from the customer. Tells the user when it is no branch.
bool CheckCustomerWarehouse(const TModDB& db, const Row& customer);

}  // namespace korvel
