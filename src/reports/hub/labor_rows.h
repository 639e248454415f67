// Which labour rows of the work table the labour view shows: those of a material category, whose description
// holds the words searched for, in part-number order.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/catalogue/search_words.h"
#include "platform/db/data_set.h"

namespace korvel {

class Connection;
class DataSet;
class TModDB;
class WorkTable;

struct LaborCategory {
    QString catNo;  ///< Empty for the first entry, which stands for all.
    QString text;   ///< "01: Pipe"
};
/// The catalogue's categories, as the choice lists them.
std::vector<LaborCategory> LaborCategories(const TModDB& db);

struct LaborFilter {
    QString words;
    QString category;  ///< A CatNo of the catalogue; empty for all.
};

/// The work table has no category of its own: its list numbers are looked up in the catalogue.
/// Throws `SearchTooLongError`.
SqlCondition LaborRowsQuery(const TModDB& db, Connection& itf, const LaborFilter& filter);

/// Lets the user adjust the table's labour in the labour view: the rows are saved for it, and what it changed or
/// deleted comes back into `table.items`.
void ReviewLaborOf(WorkTable& table);

/// The first row whose Abbr begins with `start`, in any letter case.
std::optional<RowId> FirstRowOfAbbr(const DataSet& rows, const QString& start);

}  // namespace korvel
