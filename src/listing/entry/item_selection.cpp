/*
 * Narrows the catalogue by group, kind, type and finish, lists the abbreviations and sizes that
 * remain, and puts the chosen item on the current line or outlet. The choice functions fill the
 * filters, MatchingItems applies them, and MaterialChoices turns the rows into texts from which
 * AbbrOf later reads the abbreviation back. Sizes are offered in the job's unit but pass through
 * InchSizesOf before they are stored, and SetSize then writes the inch and metric columns
 * together.
 */
#include "listing/entry/item_selection.h"

#include <QSet>

#include "core/context.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/material_match.h"
#include "listing/entry/entry_terms.h"
#include "listing/job/changes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

// Blanks around the table's value and differences of case do not matter, but `wanted` itself is
// not trimmed.
bool Passes(const Row& row, const Column<QString>& column, const QString& wanted) {
    return wanted == kAllItems || row.Trimmed(column).compare(wanted, Qt::CaseInsensitive) == 0;
}

QStringList AllAnd(const Rows& rows, const Column<QString>& column, const std::function<bool(const Row&)>& offered) {
    QStringList choices{kAllItems};
    for (const Row& row : rows) {
        if (offered(row))
            choices << row.Trimmed(column);
    }
    // The first of equal values stays, so choices keep the order of the table, with "All" in
    // front.
    choices.removeDuplicates();
    return choices;
}

// The pointers lead into the catalogue table itself, so they hold only as long as its rows stay in
// place.
std::vector<const Row*> MatchingItems(const JobSession& job, const ItemFilter& filter) {
    using namespace cat;
    const bool filtered =
        filter.group != kAllItems || filter.kind != kAllItems || filter.type != kAllItems || filter.finish != kAllItems;
    // Without a filter the branch is 0, which turns off the stock test below: the full list also
    // shows items that the branch does not stock.
    const int branch = filtered ? job.Marks().limitBranchIndex : 0;
    const Column<bool> stocked = job.db.Available().StockColumn(branch);

    std::vector<const Row*> items;
    for (const Row& item : job.db.Tables().Table(Matl::kTable)) {
        if (Passes(item, Matl::GroupName, filter.group) && Passes(item, Matl::Kind, filter.kind) &&
            Passes(item, Matl::Type, filter.type) && Passes(item, Matl::Finish, filter.finish) &&
            (branch == 0 || item[stocked]))
            items.push_back(&item);
    }
    // A narrowed list goes by abbreviation, the full one by the catalogue's own order. Being
    // stable, the sort leaves rows with equal keys in table order, which decides the row that
    // MaterialChoices meets first.
    if (filtered)
        std::ranges::stable_sort(items, {}, [](const Row* item) { return (*item)[Matl::Abbr]; });
    else
        std::ranges::stable_sort(items, {}, [](const Row* item) { return (*item)[Matl::SortOrder]; });
    return items;
}

// "EC      : Elbow" gives "EC". The format must stay in step with MaterialChoices.
QString AbbrOf(const SelectedItem& item) {
    return item.entry.section(u':', 0, 0).trimmed();
}

QString SizeAt(const QString& sizes, int index) {
    return sizes.section(u'x', index, index).trimmed();
}

void SetSize(const JobSession& job, DataSet& rows, const QString& column, const QString& inches) {
    rows.Set(column, inches);
    // Relies on each metric column being named as the inch column with "Met" in front.
    rows.Set("Met" + column, VarInchSizeToMetric(inches, job.context.fractionMode));
}

/// Lines and outlets name their item's columns alike, but for the description.
void SetItem(JobSession& job, DataSet& rows, ColumnName description, const SelectedItem& item) {
    const AbbrLookups abbrs = job.db.Abbrs();
    const int branch = job.Marks().branchIndex;
    const QString abbr = AbbrOf(item);
    rows.Set(Line::Abbr, abbr);
    rows.Set(Line::Abbr0, abbr);
    rows.Set(description, abbrs.GetAbbrDescSuffix(abbrs.NormalizeAbbr(abbr, branch), branch));
    // An abbreviation picked alone leaves the row's sizes and finish as they were.
    if (item.sizes.isEmpty())
        return;

    const QString sizes = InchSizesOf(job, item);
    // All four are written: "2 x 1.2" fills sizes 1 and 2, and the empty texts for 3 and 4 clear
    // what the old item had there.
    for (int index = 0; index < 4; ++index)
        SetSize(job, rows, SizeField(index + 1), SizeAt(sizes, index));
    // "All" is a filter entry and must not be stored as a finish.
    if (item.finish != kAllItems)
        rows.Set(Line::Finish, item.finish);
}

}  // namespace

QStringList KindChoices(const TModDB& db, const ItemFilter& filter) {
    return AllAnd(db.Tables().Table(cat::Kinds::kTable), cat::Kinds::Kind,
                  [&](const Row& kind) { return Passes(kind, cat::Kinds::GroupName, filter.group); });
}

QStringList TypeChoices(const TModDB& db, const ItemFilter& filter) {
    // With neither group nor kind chosen, types pass even if their kind is absent from the kinds
    // table. A group alone admits the types of all its kinds; a chosen kind decides by itself,
    // whatever the group.
    const bool any = filter.group == kAllItems && filter.kind == kAllItems;
    const QStringList kinds = filter.kind == kAllItems ? KindChoices(db, filter) : QStringList{filter.kind};
    return AllAnd(db.Tables().Table(cat::Types::kTable), cat::Types::Type,
                  [&](const Row& type) { return any || kinds.contains(type.Trimmed(cat::Types::Kind)); });
}

QStringList FinishChoices(const TModDB& db) {
    return AllAnd(db.Tables().Table(cat::Finishes::kTable), cat::Finishes::Finish, [](const Row&) { return true; });
}

QStringList MaterialChoices(const JobSession& job, const ItemFilter& filter) {
    QStringList entries;
    QSet<QString> listed;
    for (const Row* item : MatchingItems(job, filter)) {
        const QString abbr = item->Trimmed(cat::Matl::Abbr);
        // An abbreviation has a row for each of its items, but the list shows it once, where it
        // first occurs.
        if (listed.contains(abbr))
            continue;
        listed.insert(abbr);
        // Padded or cut to kMaxAbbrLength so that the colons line up. The description is looked up
        // by the uncut abbreviation.
        entries << abbr.leftJustified(kMaxAbbrLength, u' ', true) + ": " +
                       job.db.Abbrs().GetAbbrDescSuffix(abbr, job.Marks().branchIndex);
    }
    return entries;
}

QStringList SizeChoices(const JobSession& job, const SelectedItem& item) {
    const AbbrLookups abbrs = job.db.Abbrs();
    const JobMarks& marks = job.Marks();
    const QString abbr = AbbrOf(item);
    QString alternate = abbrs.AbbrAltOfAbbr(abbr);
    // When the abbreviation is its own alternate, the name it stands for is looked up, so sizes
    // listed under either name are found.
    if (abbrs.AlternatesInUse() && alternate == abbr)
        alternate = abbrs.NormalizeAbbr(abbrs.AbbrOfAbbrAlt(abbr), marks.branchIndex);
    return job.db.Materials().FillMatlSizes({.abbr = abbr,
                                             .abbrAlt = alternate,
                                             .finish = item.finish,
                                             .branch = marks.limitBranchIndex,
                                             .metric = marks.metric});
}

QString InchSizesOf(const JobSession& job, const SelectedItem& item) {
    if (!job.Marks().metric)
        return item.sizes;
    QStringList sizes;
    // Each size is converted by itself and joined again with " x ", the separator that SizeAt
    // splits on.
    for (const QString& size : item.sizes.split(u'x', Qt::SkipEmptyParts))
        sizes << VarMetricSizeToInch(size.trimmed(), job.context.fractionMode);
    return sizes.join(" x ");
}

void ReplaceLineMaterial(JobSession& job, const SelectedItem& item) {
    if (job.lines.IsEmpty() || item.entry.isEmpty())
        return;
    job.Command([&] {
        SetItem(job, job.lines, Line::Desc, item);
        // The pipe size follows the item's first size, but only if sizes were picked; otherwise
        // Size1 is still the old item's.
        if (!item.sizes.isEmpty())
            SetSize(job, job.lines, "SizeP", job.lines[Line::Size1]);
        // Posted last and inside the command, when the item and pipe size are both in place.
        PostWholeLine(job);
    });
}

void ApplyPickToOutlet(JobSession& job, const SelectedItem& item) {
    if (job.outlets.IsEmpty() || item.entry.isEmpty())
        return;
    job.Command([&] {
        SetItem(job, job.outlets, Outlets::AbbrDesc, item);
        // Unmarked, the check would keep the old item's list number.
        MarkOutletChanged(job, OutletColumn::Abbr);
        // Unlike a line, an outlet has no pipe size to carry along, so it is posted as soon as it
        // is marked.
        job.outlets.Post();
    });
}

}  // namespace korvel
