/*
 * Decides what the bundling report prints, from the work rows and a filter that picks the printed
 * ones. CountBundles counts distinct tags per kind, and CombinedCounts then folds two kinds into
 * one where the report combines them; KindOf expects the folded counts when it is asked for a
 * combined kind. ReportRows puts the rows in order by a list of comparison keys, and KindEnds
 * tells from two neighbouring codes where a group closes. The rest proposes and checks the name of
 * the PDF.
 */
#include "bundling/bundling_report.h"

#include <algorithm>
#include <set>

#include "schema/job.h"

namespace korvel {

namespace {

// An empty secTypes takes rows of every type. Tags are compared trimmed and in upper case, so
// "bdl1" and "BDL1 " count once, and all rows without a tag count together as one bundle.
int DistinctTags(const Rows& rows, const RowFilter& output, std::initializer_list<int> secTypes) {
    std::set<QString> tags;
    for (const Row& row : rows)
        if (output(row) && (secTypes.size() == 0 || std::ranges::count(secTypes, row[BundlingLine::SecType]) > 0))
            tags.insert(row.Trimmed(BundlingLine::BundlingTag).toUpper());
    return static_cast<int>(tags.size());
}

bool InLinesNipples(const QString& code) {
    // The test for empty is needed because contains() finds an empty string in any text.
    return !code.isEmpty() && QString("12").contains(code);
}
bool InWeldedMains(const QString& code) {
    return !code.isEmpty() && QString("345").contains(code);
}

/// The kinds that a combined group takes as one.
int GroupOf(const QString& code, bool combineLinesNipples, bool combineWeldMains) {
    if (combineLinesNipples && InLinesNipples(code))
        return 1;
    if (combineWeldMains && InWeldedMains(code))
        return 4;
    // The 100 keeps single codes clear of the group numbers 1 and 4: an uncombined "4" gives 104.
    // A blank code gives 100.
    return code.toInt() + 100;
}

int CompareText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

using Key = int (*)(const Row&, const Row&);

// The column is a template argument so that each instance is a plain function that fits Key. Text
// is compared trimmed and without regard to case.
template <const auto& column>
int ByText(const Row& a, const Row& b) {
    return CompareText(a.Trimmed(column), b.Trimmed(column));
}

template <const auto& column>
int ByNumber(const Row& a, const Row& b) {
    // Gives 1, 0 or -1 without subtracting, which could overflow or lose a fraction when turned
    // into an int.
    return (a[column] > b[column]) - (a[column] < b[column]);
}

std::vector<Key> KeysOf(const ReportOrder& order) {
    using namespace BundlingLine;
    // allByLabel counts only together with pdfOnly; by itself it changes nothing here.
    if (order.allByLabel && order.pdfOnly)
        return {ByText<SortedLabel>, ByText<SizeP>, ByNumber<Inches>,          ByText<Finish>,
                ByText<ColorCode>,   ByText<EndOp>, ByText<BundleSortedLabel>, ByNumber<ID>};
    std::vector<Key> keys;
    if (order.byKind)
        keys.push_back(ByText<BundlingInfo>);
    if (order.byBundle || order.pdfOnly)
        keys.push_back(ByText<BundleSortedLabel>);
    // A PDF-only report ignores entry order and is sorted by label. ID comes last in every list to
    // settle ties.
    if (order.entryOrder && !order.pdfOnly)
        keys.insert(keys.end(), {ByNumber<PipeSortOrder>, ByNumber<OrigSortOrder>});
    else
        keys.push_back(ByText<SortedLabel>);
    keys.insert(keys.end(), {ByText<SizeP>, ByText<Abbr>, ByNumber<ID>});
    return keys;
}

// Replaces character for character, so "A/B:1" becomes "A_B_1". IsPlainPdfName relies on a valid
// name coming back unchanged.
QString FileNameSafe(QString text) {
    for (QChar& character : text)
        if (QString(R"(\/:*?"<>|)").contains(character) || character < u' ')
            character = u'_';
    return text;
}

}  // namespace

// The numbers are SecType values, not the BundlingInfo codes that KindOf takes. A bundle with both
// kinds counts in each: if BDL1 holds line pipe and nipples and BDL2 only line pipe, lines is 2,
// nipples 1 and linesOrNipples 2.
BundleCounts CountBundles(const Rows& rows, const RowFilter& output) {
    return {.total = DistinctTags(rows, output, {}),
            .lines = DistinctTags(rows, output, {1}),
            .nipples = DistinctTags(rows, output, {2, 12}),
            .welded = DistinctTags(rows, output, {3}),
            .mains = DistinctTags(rows, output, {4}),
            .hangers = DistinctTags(rows, output, {6}),
            .assemblies = DistinctTags(rows, output, {11}),
            .linesOrNipples = DistinctTags(rows, output, {1, 2, 12}),
            .weldedOrMains = DistinctTags(rows, output, {3, 4})};
}

BundleCounts CombinedCounts(BundleCounts counts, bool combineLinesNipples, bool combineWeldMains) {
    if (combineLinesNipples && counts.lines > 0 && counts.nipples > 0) {
        counts.nipples = counts.linesOrNipples;
        counts.lines = 0;
    }
    if (combineWeldMains && counts.welded > 0 && counts.mains > 0) {
        counts.mains = counts.weldedOrMains;
        counts.welded = 0;
    }
    return counts;
}

// The result points into rows, which must outlive it and must not be changed in size meanwhile.
std::vector<const Row*> ReportRows(const Rows& rows, const RowFilter& output, const ReportOrder& order) {
    std::vector<const Row*> listed;
    for (const Row& row : rows)
        if (output(row))
            listed.push_back(&row);
    const std::vector<Key> keys = KeysOf(order);
    // The first key that tells two rows apart decides. Equal rows must give false, as the sort
    // requires, and then keep their order.
    std::ranges::stable_sort(listed, [&keys](const Row* a, const Row* b) {
        for (const Key key : keys)
            if (const int compared = key(*a, *b))
                return compared < 0;
        return false;
    });
    return listed;
}

QString ProposedPdfName(const QString& jobFileName, const QString& tagFilter, const QString& sectionName) {
    // Everything from the first dot on is dropped, so "J100.A.mdb" gives "J100".
    const QString base = jobFileName.section(u'.', 0, 0);
    // A tag filter takes precedence over the section name. An empty filter means the pieces
    // without a tag, not all pieces.
    if (tagFilter != "ALL")
        return base + (tagFilter.isEmpty() ? "_Bundling_NoTag.pdf" : "_Bundling_" + FileNameSafe(tagFilter) + ".pdf");
    const bool named = !sectionName.isEmpty() && sectionName != "All";
    return base + "_Bundling" + (named ? "_" + FileNameSafe(sectionName) : QString()) + ".pdf";
}

bool IsPlainPdfName(const QString& name) {
    const QString trimmed = name.trimmed();
    // More than four characters rules out a bare ".pdf", and the FileNameSafe comparison rules out
    // path separators and drive colons. Blanks around the name are ignored by the check, not
    // removed for the caller.
    return trimmed.size() > 4 && trimmed.endsWith(".pdf", Qt::CaseInsensitive) && !trimmed.contains("..") &&
           FileNameSafe(trimmed) == trimmed;
}

BundleKind KindOf(const QString& code, const BundleCounts& counts, bool combineLinesNipples, bool combineWeldMains) {
    // The combined kinds come first, since their codes also stand in the table below. This totals
    // line prints even at zero; the others need a bundle.
    if (combineLinesNipples && InLinesNipples(code))
        return {"Line pipe and Nipples", "Line & Nipple pipe total bundles = ", counts.lines + counts.nipples, true};
    if (combineWeldMains && InWeldedMains(code)) {
        const int count = counts.welded + counts.mains;
        return {"Welded and Non-Welded pipe", "Welded & Non Welded pipe total bundles = ", count, count > 0};
    }
    struct Single {
        const char* code;
        const char* title;
        const char* totals;
        // A pointer to the member, not a count, so that one static table serves whatever counts
        // are passed in.
        int BundleCounts::*count;
    };
    static const Single kKinds[] = {
        {"1", "Line pipe", "Line pipe total bundles = ", &BundleCounts::lines},
        {"2", "Nipples", "Nipple bundle total = ", &BundleCounts::nipples},
        {"4", "Welded pipe", "Welded pipe total bundles = ", &BundleCounts::welded},
        {"5", "Non-Welded pipe", "Non Welded pipe total bundles = ", &BundleCounts::mains},
        {"7", "Hanger Assemblies", "Hanger total bundles = ", &BundleCounts::hangers},
        {"99", "", "Assembly total bundles = ", &BundleCounts::assemblies},
    };
    for (const Single& kind : kKinds)
        if (code == kind.code)
            return {kind.title, kind.totals, counts.*kind.count, counts.*kind.count > 0};
    // An unlisted code gets no title and prints no totals line.
    return {};
}

bool KindEnds(const QString& code, const QString& nextCode, bool combineLinesNipples, bool combineWeldMains) {
    // With lines and nipples combined, "1" to "2" stays in group 1, while "2" to "4" goes from 1
    // to 104 and ends the group. This supposes rows sorted by kind.
    return GroupOf(code, combineLinesNipples, combineWeldMains) !=
           GroupOf(nextCode, combineLinesNipples, combineWeldMains);
}

}  // namespace korvel
