/*
 * Gathers the pieces of a job into one summary per bundle tag for the ID sheets.
 * SheetKindsOfSection gives the boxes to start with, SheetKindFilter turns the boxes into a row
 * filter, and SummarizeTags applies it along with the report's own filter, sorts what is left and
 * adds up pieces, weight, colours and labels. The TagSummary methods turn the result into text.
 * The last functions bring typed layout settings into range.
 */
#include "bundling/id_sheets.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <map>

#include "core/sizes.h"
#include "schema/job.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

bool TypeIn(const Row& row, std::initializer_list<int> types) {
    return std::ranges::count(types, row[BundlingLine::SecType]) > 0;
}

// A piece is known on the sheet by its label; hangers are often bagged without one, and are known by what they are.
QString ContentsOf(const Row& row) {
    for (const ColumnName column : {BundlingLine::Label, BundlingLine::Desc, BundlingLine::Abbr})
        if (const QString text = row.Trimmed(column); !text.isEmpty())
            return text;
    return {};
}

// As a description starts with it: `1" `, or nothing for a piece without a size.
QString SizeOf(const Row& row) {
    using namespace BundlingLine;
    return ItemDescriptionInches(row.Get(Size1), row.Get(Size2), row.Get(Size3), row.Get(Size4));
}

// "NONE" is a pipe group's colour when it has none.
void AddColour(QStringList& colours, const QString& colour) {
    // Repeated colours are matched with case, unlike "NONE", so "Red" and "RED" would both be
    // listed.
    if (!colour.isEmpty() && colour.compare("NONE", Qt::CaseInsensitive) != 0 && !colours.contains(colour))
        colours << colour;
}

}  // namespace

RowFilter SheetKindFilter(const SheetKinds& kinds) {
    // A box that is not shown cannot hold this back. Taking every row is wider than passing each
    // test below: it also lets in nipples without a size and pieces of other types.
    const bool every = kinds.line && kinds.nipple && kinds.main && kinds.weld && (kinds.hanger || !kinds.hangerShown) &&
                       (kinds.assembly || !kinds.assemblyShown);
    if (every)
        return [](const Row&) { return true; };
    // The boxes are captured by copy because the filter outlives the caller's argument.
    return [kinds](const Row& row) {
        const bool sized = !row.Trimmed(BundlingLine::SizeP).isEmpty();
        // Assemblies are settled first, so one that is also flagged as a hanger still follows the
        // Assembly box alone.
        if (TypeIn(row, {11}))
            return kinds.assembly && kinds.assemblyShown;
        // A piece flagged as a hanger passes whatever its type, so line pipe so flagged is listed
        // even with Line unticked.
        if (kinds.hanger && kinds.hangerShown && row[BundlingLine::Hanger])
            return true;
        return (kinds.line && TypeIn(row, {1})) || (kinds.nipple && sized && TypeIn(row, {2, 12})) ||
               (kinds.main && TypeIn(row, {4})) || (kinds.weld && TypeIn(row, {3}));
    };
}

QString TagSummary::SummaryText() const {
    QStringList texts;
    for (const SheetLabel& label : labels)
        texts << (label.count > 1 ? label.label + " (" + QString::number(label.count) + ")" : label.label);
    return texts.join(", ");
}

QString TagSummary::Colour() const {
    // With no colour gathered, the first piece's own code is given, which may be "NONE" or blank.
    return colours.isEmpty() ? colorCode : colours.join('/');
}

QString TagSummary::Caption() const {
    // CreateBitRipLabel cuts this text at "PCS", so that word has to stay in front of the count.
    return (tag.isEmpty() ? "<Blank>" : tag) + "   PCS=" + QString::number(pieces) + ":  " + SummaryText();
}

bool TagSummary::Repeated() const {
    return std::ranges::any_of(labels, [](const SheetLabel& label) { return label.count > 1; });
}

std::vector<TagSummary> SummarizeTags(const Rows& rows, const RowFilter& output, const RowFilter& kinds,
                                      const std::function<int(const Row&)>& lineTypeCode) {
    using namespace BundlingLine;
    std::vector<const Row*> listed;
    for (const Row& row : rows)
        if (output(row) && kinds(row))
            listed.push_back(&row);
    // Sorting by label within the bundle brings equal labels together, which the counting below
    // depends on.
    std::ranges::stable_sort(listed, [](const Row* a, const Row* b) {
        const int bundle = QString::compare(a->Trimmed(BundleSortedLabel), b->Trimmed(BundleSortedLabel));
        return bundle != 0 ? bundle < 0 : a->Trimmed(SortedLabel) < b->Trimmed(SortedLabel);
    });
    // The sizes in which each bundle holds a piece known by what it is rather than by a label.
    std::map<std::pair<QString, QString>, QSet<QString>> sizesOf;
    // Collected in a pass of its own, because whether a text needs its size depends on all pieces
    // of the bundle, including those still to come.
    for (const Row* row : listed)
        if (row->Trimmed(Label).isEmpty())
            sizesOf[{row->Trimmed(BundlingTag), ContentsOf(*row)}].insert(SizeOf(*row));
    std::vector<TagSummary> summaries;
    std::map<QString, std::size_t> summaryOf;
    for (const Row* row : listed) {
        const QString tag = row->Trimmed(BundlingTag);
        // Tags that sort alike ("BDL1", "BDL 1") may take turns in this order: each keeps its one summary.
        const auto [place, isNew] = summaryOf.try_emplace(tag, summaries.size());
        // The first piece in sorted order sets the colour code and the kinds. Without a
        // lineTypeCode function the kind is 0.
        if (isNew)
            summaries.push_back({.tag = tag,
                                 .colorCode = row->Trimmed(ColorCode),
                                 .kindCode = row->Trimmed(BundlingInfo),
                                 .lineTypeCode = lineTypeCode ? lineTypeCode(*row) : 0});
        // Looked up by index on each turn, since a push_back may move the summaries and leave
        // older references dangling.
        TagSummary& summary = summaries[place->second];
        AddColour(summary.colours, row->Trimmed(ColorCode));
        summary.pieces += 1;
        summary.weight += (*row)[Weight];
        summary.preselected = summary.preselected || !(*row)[SentToZazAdizi];
        const QString mark = (*row)[MainFab] && !(*row)[Welds] ? "*" : "";
        QString label = ContentsOf(*row);
        // If a bundle holds unlabelled "Ring" pieces of 1" and 2", they are listed as `1" Ring`
        // and `2" Ring`; if all are 1", plain "Ring" is enough.
        if (row->Trimmed(Label).isEmpty() && sizesOf.at({tag, label}).size() > 1)
            label = SizeOf(*row) + label;
        // Only the latest entry is compared: A1, A1, A2 gives A1 with 2 and A2 with 1. A text that
        // returns after another one starts a new entry.
        if (summary.labels.empty() || summary.labels.back().label != label)
            summary.labels.push_back({label, 0, mark});
        summary.labels.back().count += 1;
        // The last piece counted under a label decides its mark.
        summary.labels.back().mark = mark;
    }
    return summaries;
}

// hasHangers and hasAssemblies set only which boxes are shown, not which are ticked. In section 9
// Hanger is unticked: without hangers in the job SheetKindFilter still takes every row, but with
// hangers it goes by the ticked kinds.
SheetKinds SheetKindsOfSection(int sectionCode, bool hasHangers, bool hasAssemblies) {
    // Line, Nipple, Main, Weld, Hanger, Assembly.
    static const std::map<int, std::array<bool, 6>> kBySection = {
        {0, {true, false, false, false, false, false}}, {1, {false, true, false, false, false, false}},
        {2, {true, true, false, false, false, false}},  {3, {false, false, false, true, false, false}},
        {4, {false, false, true, false, false, false}}, {5, {false, false, true, true, false, false}},
        {6, {true, false, true, true, true, true}},     {7, {false, false, false, false, true, false}},
        {9, {true, true, true, true, false, true}},     {10, {true, false, true, true, false, true}},
    };
    const auto found = kBySection.find(sectionCode);
    // A section code outside the table starts with every box ticked.
    const std::array<bool, 6> ticked =
        found != kBySection.end() ? found->second : std::array<bool, 6>{1, 1, 1, 1, 1, 1};
    return {.line = ticked[0],
            .nipple = ticked[1],
            .main = ticked[2],
            .weld = ticked[3],
            .hanger = ticked[4],
            .assembly = ticked[5],
            .hangerShown = hasHangers,
            .assemblyShown = hasAssemblies};
}

namespace {

// Text within the range comes back just as typed, not reformatted from the number. The replacement
// for a low value is given separately because it need not equal the limit.
QString Clamped(const QString& text, double lowest, double highest, const QString& belowText,
                const QString& aboveText) {
    const double value = StrToFloatLoose(text);
    if (value < lowest)
        return belowText;
    if (value > highest)
        return aboveText;
    return text;
}

}  // namespace

int LabelColumnsOf(const QString& text) {
    // The fraction is cut off, not rounded, before the limits apply: "6.9" gives 6, "3" gives 4
    // and "12" gives 8.
    return std::clamp(static_cast<int>(StrToFloatLoose(text)), 4, 8);
}

QString QrScaleText(const QString& text) {
    return Clamped(text, 4, 15, "4", "15");
}

QString QrRightText(const QString& text) {
    return Clamped(text, 0.5, 2, "0.5", "2.0");
}

QString QrTopText(const QString& text) {
    // "0.1" is accepted and kept, though it is below the 0.15 that replaces "0.03".
    return Clamped(text, 0.05, 1, "0.15", "1.0");
}

}  // namespace korvel
