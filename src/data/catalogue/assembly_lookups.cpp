/*
 * Looks up how assemblies are made up and what length of rod to use. The answers come from columns
 * of the family's Abbr row, from the Assembly table, whose rows are parts with flags on how their
 * sizes are used, and from the Matl items for rod lengths. `PartWith` finds the part with a given
 * flag, and `AtCurrentBranch` translates its abbreviation to the current branch. The class keeps
 * no results between calls, so a change of branch or report options shows at the next one.
 */
#include "data/catalogue/assembly_lookups.h"

#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/field_texts.h"
#include "core/report_options.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/open/material_settings.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr float kTenFootRod = 120;
constexpr int kSixFootRod = 72;

const Row* FamilyOfFirstEight(const TModDB& db, const QString& abbr) {
    return db.Abbrs().AbbrRow(VarFirst8(abbr));
}

/// The assembly's first part that has this rule.
const Row* PartWith(const Catalogue& tables, const QString& assembly, const Column<bool>& rule) {
    return tables.Find(cat::Assembly::kTable, {cat::Assembly::MatlAbbr, rule}, {Trim(assembly), true});
}

QString AtCurrentBranch(const TModDB& db, const Row* part, ColumnName abbrColumn) {
    return part ? db.Abbrs().NormalizeAbbr(part->Trimmed(abbrColumn), db.context.job.currentBranchIndex) : QString();
}

/// The shortest rod in stock that covers the need, give or take a tenth of an inch; else the longest.
float StockedRodLength(std::span<const Row* const> rods, std::optional<float> neededInches) {
    // With rods of 72, 120 and 144 a need of 100 gives 120, and so does 120.05, since 120 + 0.1 is
    // more. A need of 200, or no need at all, gives 144. Without rods the answer is `kTenFootRod`,
    // 120.
    std::optional<double> longest, covering;
    for (const Row* rod : rods) {
        const double length = VarToFloatParsed(rod->Get(cat::Matl::Size2));
        longest = std::max(longest.value_or(length), length);
        if (neededInches && length + 0.1 > *neededInches)
            covering = std::min(covering.value_or(length), length);
    }
    return static_cast<float>(covering.value_or(longest.value_or(kTenFootRod)));
}

}  // namespace

AssemblyLookups TModDB::Assemblies() const {
    return AssemblyLookups(*this);
}

QString AssemblyLookups::GetAbbrGroupName(const QString& abbr) const {
    return TrimmedOf(db_.Abbrs().AbbrRow(abbr), cat::Abbr::GroupName);
}

QString AssemblyLookups::GetAbbrPNGroupName(const QString& abbr) const {
    return TrimmedOf(db_.Abbrs().AbbrRow(abbr), cat::Abbr::PNGroupName);
}

bool AssemblyLookups::IsAssemblyAbbr(const QString& abbr) const {
    return ColumnOf(db_.Abbrs().AbbrRow(abbr), cat::Abbr::Assembly);
}

bool AssemblyLookups::IsHangerAbbr(const QString& abbr) const {
    return ColumnOf(db_.Abbrs().AbbrRow(abbr), cat::Abbr::Hanger) &&
           (db_.context.report.rodAbbrIsHanger || !db_.Groups().IsRodAbbr(abbr));
}

bool AssemblyLookups::IsFtInchEqualSize1(const QString& abbr) const {
    return ColumnOf(db_.Abbrs().AbbrRow(abbr), cat::Abbr::FtInchEqualSize1);
}

bool AssemblyLookups::IsFtInchEqualSize2(const QString& abbr) const {
    return ColumnOf(db_.Abbrs().AbbrRow(abbr), cat::Abbr::FtInchEqualSize2);
}

bool AssemblyLookups::IsOrderByFoot(const QString& abbr) const {
    return !Trim(abbr).startsWith('?') && ColumnOf(db_.Abbrs().AbbrRow(abbr), cat::Abbr::IsOrderByFoot);
}

QString AssemblyLookups::GetAddAbbr(const QString& abbr) const {
    return TrimmedOf(FamilyOfFirstEight(db_, abbr), cat::Abbr::AddAbbr);
}

QString AssemblyLookups::GetAddAbbrListNo(const QString& abbr, int branch) const {
    const QString added = GetAddAbbr(abbr);
    // A blank abbreviation is not searched for. Otherwise the first item found of that family
    // lends its list number, which is then mapped to the branch.
    const Row* item = added.isEmpty() ? nullptr : tables_.Find(cat::Matl::kTable, cat::Matl::Abbr, added);
    return item ? db_.ListNos().MappedListNo((*item)[cat::Matl::ListNo], branch) : QString();
}

// In spite of its name this gives a number, not yes or no, and 0 for an unknown family. It looks
// up the first eight characters, unlike `IsAssemblyAbbr`, which takes the whole text.
float AssemblyLookups::IsFullLength(const QString& abbr) const {
    return ColumnOf(FamilyOfFirstEight(db_, abbr), cat::Abbr::FullLength);
}

float AssemblyLookups::IsOmitAddAbbrOnFullLength(const QString& abbr) const {
    return ColumnOf(FamilyOfFirstEight(db_, abbr), cat::Abbr::OmitAddAbbrOnFullLength) ? IsFullLength(abbr) : 0;
}

bool AssemblyLookups::AssemblyUsesSize3AsSize1(const QString& abbr) const {
    return PartWith(tables_, abbr, cat::Assembly::UseSize3AsSize1);
}

bool AssemblyLookups::AssemblyUsesSize3AsSize2(const QString& abbr) const {
    return PartWith(tables_, abbr, cat::Assembly::UseSize3AsSize2);
}

QString AssemblyLookups::AssemblySize3AsSize1Abbr(const QString& abbr) const {
    return AtCurrentBranch(db_, PartWith(tables_, abbr, cat::Assembly::UseSize3AsSize1), cat::Assembly::Abbr);
}

QString AssemblyLookups::AssemblySize3AsSize2Abbr(const QString& abbr) const {
    return AtCurrentBranch(db_, PartWith(tables_, abbr, cat::Assembly::UseSize3AsSize2), cat::Assembly::Abbr);
}

QString AssemblyLookups::AssemblySize3(const QString& abbr, const QString& size3) const {
    if (!Trim(size3).isEmpty())
        return Trim(size3);
    return AtCurrentBranch(db_, PartWith(tables_, abbr, cat::Assembly::UseSize3AsSize2), cat::Assembly::Size3);
}

QString AssemblyLookups::AssemblyRodAbbr(const QString& abbr) const {
    // The part's abbreviation as it stands in the table, not translated to the branch as in
    // `AssemblySize3AsSize2Abbr`.
    return TrimmedOf(PartWith(tables_, abbr, cat::Assembly::Size2IsRodLength), cat::Assembly::Abbr);
}

std::vector<const Row*> AssemblyLookups::StandingParts(const QString& assembly) const {
    namespace Part = cat::Assembly;
    const QString endOps = db_.Material().endOpGroup;
    std::vector<const Row*> parts;
    for (const Row* part : tables_.FindAll(Part::kTable, {Part::MatlAbbr}, {Trim(assembly)})) {
        // A part that the rod cut rule adds is left out, unless it is also the one whose Size2 is
        // the rod length.
        const bool onlyForLongRod = (*part)[Part::AddViaRodCutRule] && !(*part)[Part::Size2IsRodLength];
        if (!onlyForLongRod && GetAbbrPNGroupName(part->Trimmed(Part::Abbr)) != endOps)
            parts.push_back(part);
    }
    // The sort is stable, so parts with the same SortOrder keep the order in which the table gave
    // them.
    std::ranges::stable_sort(parts, {}, [](const Row* part) { return (*part)[Part::SortOrder]; });
    return parts;
}

bool AssemblyLookups::HasParts(const QString& assembly) const {
    // Counts the parts that `StandingParts` leaves out as well, so true here does not promise that
    // its list has entries.
    return !tables_.FindAll(cat::Assembly::kTable, {cat::Assembly::MatlAbbr}, {Trim(assembly)}).empty();
}

float AssemblyLookups::RodLengthsOfAbbr(const QString& abbr, const QString& size1, float neededInches, int branch,
                                        RodCutSettings settings) const {
    const ReportOptions& options = db_.context.report;
    const Availability available = db_.Available();
    float length = kTenFootRod;
    if (!Trim(abbr).isEmpty() && !Trim(size1).isEmpty()) {
        const auto rods =
            tables_.FindAll(cat::Matl::kTable, {cat::Matl::Abbr, cat::Matl::Size1, available.StockColumn(branch)},
                            {Trim(abbr), Trim(size1), true});
        // The override passes no need, so the longest rod in stock is taken, even when the
        // settings are ignored below.
        length = StockedRodLength(rods, options.hangerRodCutOverride ? std::nullopt : std::optional(neededInches));
    }
    if (settings == RodCutSettings::Ignore)
        return length;

    // Only ever shortens, and only to an item that is found for the branch: from 120 a wish for 96
    // gives 96, while 72.5 stays when 72 is wished for. It changes `length` itself, so the second
    // call starts from the result of the first.
    const auto prefer = [&](int inches) {
        if (length > inches + 1 && available.FindMatlAbbrSizesBranch(abbr, size1, QString::number(inches), branch))
            length = static_cast<float>(inches);
    };
    if (options.hangerRodCutOverride && !Trim(options.hangerRodCutLength).isEmpty())
        prefer(TextToIntParsed(Trim(options.hangerRodCutLength)));
    // The limit is 73, so a need of 72.9 still goes to the 72 inch rod if there is one.
    if (options.hangerRodCutUnder72 && neededInches < kSixFootRod + 1)
        prefer(kSixFootRod);
    return length;
}

}  // namespace korvel
