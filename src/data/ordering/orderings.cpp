/*
 * Builds the ORDER BY texts for labels and reports from the user's ordering entries. An entry is
 * found by a name made of the output type and a suffix, such as LabelLineOrderColor, and takes
 * effect while it is checked. OrderByClause joins the short-piece key, the chosen keys and a
 * closing default, while the smaller clauses go through ClauseOf. The role, the report options and
 * the tally being printed also shape the results.
 */
#include "data/ordering/orderings.h"

#include "core/context.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/open/databases.h"
#include "schema/sorting.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

namespace Key = sorting::Ordering;

constexpr char kEntryOrder[] = "PipeSortOrder, SortOrder";
constexpr char kPipeSize[] = "VAL(SizePInternal)";
constexpr int kPlaceHeight = 16;

/// True sorts first, so the short pieces come after the others.
QStringList ShortPipeKey(const ReportOptions& options, OrderingType type) {
    // Weld output has a switch and a length of its own. A piece exactly as long as the limit
    // counts as short, since the key asks for more than that.
    const bool welded = type == OrderingType::LabelWeld || type == OrderingType::ReportWeld;
    if (!(welded ? options.label4omitMains : options.label4omit))
        return {};
    const double inches = welded ? options.labelShortPipeLenMains : options.labelShortPipeLen;
    return {"(Inches>" + VarToFloat1Text(inches) + ')'};
}

}  // namespace

QString OrderingTypeName(OrderingType type) {
    // Must keep the order of OrderingType, whose value is the index here. A value outside the list
    // gives an empty name.
    static const QStringList kNames = {"LabelLine",    "ReportLine", "LabelNipple",
                                       "ReportNipple", "LabelWeld",  "ReportWeld"};
    return kNames.value(static_cast<int>(type));
}

Orderings TModDB::Ordering() const {
    return Orderings(*this);
}

QString Orderings::OrderByClause(OrderingType type, bool optimized) const {
    if (!db_.context.roles.HasRole())
        return kEntryOrder;

    // The short-piece key stands first and so outranks the user's choices. Optimised output
    // without any key becomes "PipeFinish, VAL(SizePInternal)"; a short-piece key alone is enough
    // to leave PipeFinish out.
    QStringList keys = ShortPipeKey(db_.context.report, type) + ChosenKeys(type, optimized);
    if (optimized && keys.isEmpty())
        keys << "PipeFinish";
    // The filter matches parts of a key, so a chosen key that merely contains SortOrder already
    // keeps the default away.
    if (keys.filter(optimized ? kPipeSize : "SortOrder").isEmpty())
        keys << (optimized ? kPipeSize : kEntryOrder);
    return keys.join(", ");
}

QStringList Orderings::ChosenKeys(OrderingType type, bool optimized) const {
    const OutputState& output = db_.context.output;
    const QString typeName = OrderingTypeName(type);
    QStringList keys;
    for (const Row& entry : db_.Files().ordering.All()) {
        if (entry[Key::Checked] && CompareText(entry[Key::Type], typeName) == 0 &&
            (!optimized || entry[Key::OptimizeInclude]))
            keys << entry.Trimmed(Key::SQLfield);
    }
    // A checked entry with a blank field would otherwise leave an empty place between two commas,
    // and the SQL would fail.
    keys.removeAll("");
    if (output.tallyPrinting && output.tallyIgnoreColor)
        keys.removeAll("ColorCode");
    return keys;
}

// The fallback serves for an entry that is missing, unchecked or without a field.
QString Orderings::ClauseOf(OrderingType type, const char* entry, const QString& fallback) const {
    const QString name = OrderingTypeName(type) + entry;
    const QString key = OrderingChecked(name) ? OrderingSQLfield(name) : QString();
    return key.isEmpty() ? fallback : key + ", ";
}

QString Orderings::OrderColorClause(OrderingType type) const {
    const OutputState& output = db_.context.output;
    if (output.tallyPrinting && output.tallyIgnoreColor)
        return {};
    return ClauseOf(type, "OrderColor");
}

QString Orderings::OrderSizeClause(OrderingType type) const {
    return ClauseOf(type, "OrderPipeSizeLarge", "SizePInternal, ");
}

QString Orderings::PipeSizeSortClause(OrderingType type) const {
    return ClauseOf(type, "OrderPipeSizeSort");
}

bool Orderings::PipeSizeOrderSmallLarge(OrderingType type) const {
    const QString name = OrderingTypeName(type);
    return OrderingChecked(name + "OrderPipeSizeSmall") || !OrderingChecked(name + "OrderPipeSizeLarge");
}

const Row* Orderings::Entry(const QString& name) const {
    return db_.Files().ordering.Find(name);
}

bool Orderings::OrderingChecked(const QString& name) const {
    const Row* entry = Entry(name);
    return entry && (*entry)[Key::Checked];
}

int Orderings::OrderingTop(const QString& name) const {
    // A Top of 40 gives place 2. Entry needs no null test here, because OrderingChecked is false
    // for a missing entry. Entries that are switched off all share kLastPlace, so they tie with
    // one another.
    return OrderingChecked(name) ? (*Entry(name))[Key::Top] / kPlaceHeight : kLastPlace;
}

QString Orderings::OrderingSQLfield(const QString& name) const {
    const Row* entry = Entry(name);
    return entry ? entry->Trimmed(Key::SQLfield) : QString();
}

}  // namespace korvel
