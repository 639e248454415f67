// `db.Customers()`: the simplified pipe codes that some customers order by, and the national accounts.
#pragma once

#include <QString>

#include "data/mod_db.h"

namespace korvel {

/// Whether the warehouse code is that of the national-account branch.
bool IsNationalAccountCode(const QString& code);

/// Several pipes share a customer code. What the catalogue lacks gives "", unless said otherwise.
class CustomerLookups : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    QString GetCustPipeCode(const QString& pipeCode) const;
    QString CustPipeShowDesc(const QString& code) const;
    /// The pipe that represents the code.
    QString CustPipeCodeAbbr(const QString& code) const;
    /// The code's first pipe that the branch stocks in this size and finish.
    QString AbbrOfCustPipeCode(const QString& code, const QString& size, const QString& finish, int branch) const;
    /// "1" and "8" when the code sets no limit.
    QString CustPipeMinSize(const QString& code) const;
    QString CustPipeMaxSize(const QString& code) const;

    /// By the customer's number in the ordering system.
    bool IsNationalAccount(const QString& customerId) const;
};

}  // namespace korvel
