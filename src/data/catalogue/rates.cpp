/*
 * Looks up labour rates, class markups and crew sizes. The rates and markups sit in columns whose
 * names are put together at run time, from a prefix and the branch or the item's class. A missing
 * row or an unmapped branch gives 0, while a crew size falls back to 1.
 */
#include "data/catalogue/rates.h"

#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/catalogue/list_numbers.h"
#include "data/open/databases.h"
#include "platform/db/errors.h"
#include "schema/catalogue.h"
#include "schema/men.h"
#include "tessellib/numbers.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

double RateOf(const TModDB& db, Catalogue::TableName table, const char* prefix, const QString& listNo, int branch) {
    if (TrimView(listNo).isEmpty() || db.Branches().BranchIndexUnmapped(branch))
        return 0;
    const Row* rates = db.Tables().Find(table, cat::Matl::ListNo, Trim(listNo));
    // Each branch has its own column, so one row per list number holds the rates of them all.
    return rates ? rates->Get(prefix + db.Branches().BranchColumnOf(branch)).ToDouble() : 0;
}

// The tenth of a cent makes half a cent go up.
double ToTheCent(double amount) {
    // An amount of 1.005 may be stored slightly below that value and round to 1.00; as 1.006 it
    // gives 1.01.
    return amount == 0 ? 0 : RoundDecimals(2, amount + 0.001);
}

}  // namespace

Rates TModDB::Labor() const {
    return Rates(*this);
}

double Rates::GetPiecePerHour(const QString& listNo, int branch) const {
    return RateOf(db_, cat::PPH::kTable, "PiecePerHour", listNo, branch);
}

double Rates::GetLaborCost(const QString& listNo, int branch) const {
    return ToTheCent(RateOf(db_, cat::LaborCost::kTable, "Cost", listNo, branch));
}

double Rates::GetLaborBase(const QString& listNo, int branch) const {
    return ToTheCent(RateOf(db_, cat::LaborCost::kTable, "Base", listNo, branch));
}

double Rates::GetClassMarkup(const QString& listNo, int branch) const {
    const QString itemClass = TrimmedOf(db_.ListNos().ItemRow(listNo), cat::Matl::Class);
    const Row* shop = tables_.Find(cat::Branches::kTable, cat::Branches::SortOrder, branch);
    if (itemClass.isEmpty() || !shop || db_.Branches().BranchIndexUnmapped(branch))
        return 0;
    // An item of class X reads the column ClassMUX of the branch's row.
    return shop->Get("ClassMU" + itemClass).ToDouble();
}

int Rates::MenOfArea(const QString& area) const {
    try {
        // The search and the read both stand inside the `try`, so a database error in either
        // counts as an unknown area and gives one man.
        const Row* crew = db_.Files().men.Find(area);
        return crew ? (*crew)[men::Men::Men] : 1;
    } catch (const DatabaseError&) {
        return 1;
    }
}

}  // namespace korvel
