/*
 * Translates between pipes and the customer codes that several of them can share, and looks up
 * national accounts. Most answers start from the pipes of one code, in catalogue order, and take
 * the first that qualifies; what qualifies differs by method. Stock and pick-list rules are left
 * to `db_.Available()` and `db_.Pipes()`.
 */
#include "data/catalogue/customer_lookups.h"

#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/catalogue/pipe_lookups.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

std::span<const Row* const> PipesOfCode(const Catalogue& tables, const QString& code) {
    return tables.FindAll(cat::Pipe::kTable, {cat::Pipe::PipeCode_Cust}, {Trim(code)});
}

/// Only a pipe that has a customer description speaks for its code.
QString CodeText(const Catalogue& tables, const QString& code, ColumnName column, const QString& fallback = {}) {
    // A pipe with a blank column is passed over, not taken as the answer. Two columns of one code
    // can therefore come from different pipes, such as the smallest size from the first and the
    // largest from the second.
    for (const Row* pipe : PipesOfCode(tables, code))
        if (!pipe->Trimmed(cat::Pipe::Desc_Cust).isEmpty() && !pipe->Trimmed(column).isEmpty())
            return pipe->Trimmed(column);
    return fallback;
}

}  // namespace

bool IsNationalAccountCode(const QString& code) {
    return Trim(code) == QLatin1String("NNA");
}

CustomerLookups TModDB::Customers() const {
    return CustomerLookups(*this);
}

QString CustomerLookups::GetCustPipeCode(const QString& pipeCode) const {
    return TrimmedOf(db_.Pipes().PipeRow(pipeCode), cat::Pipe::PipeCode_Cust);
}

// Takes the code's first pipe as it is, even one without a customer description, which `CodeText`
// would skip.
QString CustomerLookups::CustPipeShowDesc(const QString& code) const {
    return TrimmedOf(tables_.Find(cat::Pipe::kTable, cat::Pipe::PipeCode_Cust, Trim(code)), cat::Pipe::Desc_CustShow);
}

QString CustomerLookups::CustPipeCodeAbbr(const QString& code) const {
    return CodeText(tables_, code, cat::Pipe::Abbr);
}

QString CustomerLookups::AbbrOfCustPipeCode(const QString& code, const QString& size, const QString& finish,
                                            int branch) const {
    for (const Row* pipe : PipesOfCode(tables_, code)) {
        const QString abbr = pipe->Trimmed(cat::Pipe::Abbr);
        // Both tests must hold for the same pipe; one that is usable at the branch but not in the
        // drop-down is passed over for the next.
        if (db_.Available().ItemUsableAtBranch(size, abbr, finish, branch) && db_.Pipes().IsPipeDropDown(abbr))
            return abbr;
    }
    return {};
}

QString CustomerLookups::CustPipeMinSize(const QString& code) const {
    return CodeText(tables_, code, cat::Pipe::MinSize_Cust, "1");
}

QString CustomerLookups::CustPipeMaxSize(const QString& code) const {
    return CodeText(tables_, code, cat::Pipe::MaxSize_Cust, "8");
}

// A customer without a row in the options table is no national account.
bool CustomerLookups::IsNationalAccount(const QString& customerId) const {
    return ColumnOf(tables_.Find(cat::CustOptions::kTable, cat::CustOptions::BrennicCustomerID, customerId),
                    cat::CustOptions::NationalAccount);
}

}  // namespace korvel
