// The pick list of a family's sizes.
#include <algorithm>
#include <array>
#include <map>
#include <ranges>

#include "core/context.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/material_match.h"
#include "platform/db/sql/functions.h"
#include "schema/catalogue.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

using Items = std::vector<const Row*>;
constexpr ColumnName kSizes[] = {cat::Matl::Size1, cat::Matl::Size2, cat::Matl::Size3, cat::Matl::Size4};

Items ItemsOf(const TModDB& db, const SizeListFilter& filter) {
    QStringList families = {Trim(filter.abbr)};
    // An alternate equal to the family itself is left out, as its items would be gathered twice.
    if (filter.abbrAlt != filter.abbr && db.Abbrs().AlternatesInUse())
        families << Trim(filter.abbrAlt);

    const auto holds = [](const Row& item, ColumnName column, const QString& text) {
        return CompareValues(item.Get(column), Trim(text)) == 0;
    };
    Items items;
    for (const QString& family : families) {
        for (const Row* item : db.Tables().FindAll(cat::Matl::kTable, {cat::Matl::Abbr}, {family})) {
            if ((filter.size1.isEmpty() || holds(*item, cat::Matl::Size1, filter.size1)) &&
                (filter.finish == u"All" || holds(*item, cat::Matl::Finish, filter.finish)))
                items.push_back(item);
        }
    }
    return items;
}

// Orders the items by their sizes as numbers, so that 10 comes after 2, where text would put it
// first. The ID is the last part of the key and keeps items of equal sizes apart. The copy back
// relies on this: with one map entry for each item it fills `items` exactly.
void SortBySize(Items& items, int sizeCount) {
    using Sizes = std::array<double, std::size(kSizes)>;
    std::map<std::pair<Sizes, int>, const Row*> sorted;
    for (const Row* item : items) {
        Sizes sizes = {};
        // Sizes beyond the family's count stay 0, so whatever the row holds there does not affect
        // the order.
        for (int size = 0; size < std::min<int>(sizeCount, std::size(kSizes)); ++size)
            sizes[size] = sql::ValOfText(item->Get(kSizes[size]).ToText());
        sorted[{sizes, (*item)[cat::Matl::ID]}] = item;
    }
    std::ranges::copy(std::views::values(sorted), items.begin());
}

QString EntryOf(const Row& item, const SizeListFilter& filter, FractionMode mode) {
    const auto size = [&](int index) {
        const Value& inches = item.Get(kSizes[index]);
        return filter.metric ? Value(VarInchSizeToMetric(inches, mode)) : inches;
    };
    // Once a first size is chosen the entry starts at the second: a 4 x 2 item is described by 4
    // and 2 without that filter, and by 2 alone with it.
    return filter.size1.isEmpty() ? PipeDescription(size(0), size(1), size(2), size(3))
                                  : PipeDescription(size(1), size(2), size(3), "");
}

}  // namespace

QStringList MaterialMatch::FillMatlSizes(const SizeListFilter& filter) const {
    const Items anywhere = ItemsOf(db_, filter);
    Items items = anywhere;
    if (filter.branch != 0) {
        const ColumnName stocked = db_.Available().StockColumn(filter.branch);
        std::erase_if(items, [&](const Row* item) { return !item->Get(stocked).ToBool(); });
    }

    QStringList entries;
    // When the branch stocks none of the items, the marker heads the list and the sizes found
    // regardless of branch follow it. If there are none of those either, the marker stands alone.
    if (items.empty()) {
        entries << kNoneAtWarehouse;
        items = anywhere;
    }
    SortBySize(items, db_.Abbrs().GetAbbrNoSizes(filter.abbr));
    for (const Row* item : items)
        entries << EntryOf(*item, filter, db_.context.fractionMode);
    // Items that differ only in columns the entry does not show give the same text. The first of
    // them stays, so the order by size holds.
    entries.removeDuplicates();
    return entries;
}

}  // namespace korvel
