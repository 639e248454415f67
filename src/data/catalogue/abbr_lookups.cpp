/*
 * Answers single questions about an abbreviation by finding its row in the Abbr table and reading
 * a column or two. `Abbrs` hands out a view on the database, and `AbbrRow` is the common way in,
 * so blanks round an abbreviation do not matter. The output language and the preferences are read
 * at each call. The methods that put one abbreviation in place of another use `ColumnOr`, which
 * falls back to the text they were given.
 */
#include "data/catalogue/abbr_lookups.h"

#include <algorithm>

#include "core/context.h"
#include "core/field_texts.h"
#include "core/output_state.h"
#include "core/preferences.h"
#include "core/run_flags.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/open/databases.h"
#include "schema/abbr_alt.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

// A substitute is taken only if neither it nor the given text is blank. A null row counts as no
// substitute, so an unknown abbreviation comes back trimmed.
QString ColumnOr(const Row* row, ColumnName column, const QString& abbr) {
    const QString other = TrimmedOf(row, column);
    return other.isEmpty() || TrimView(abbr).isEmpty() ? Trim(abbr) : other;
}

}  // namespace

AbbrLookups TModDB::Abbrs() const {
    return AbbrLookups(*this);
}

const Row* AbbrLookups::AbbrRow(const QString& abbr) const {
    return tables_.Find(cat::Abbr::kTable, cat::Abbr::Abbr, Trim(abbr));
}

const Row* AbbrLookups::LocateAbbr(const QString& given) const {
    const QString abbr = Trim(given);
    return abbr.isEmpty() || abbr.size() > kMaxAbbrLength || abbr.startsWith(u'?') ? nullptr : AbbrRow(abbr);
}

int AbbrLookups::GetAbbrNoSizes(const QString& abbr) const {
    return ColumnOf(AbbrRow(abbr), cat::Abbr::NoSizes);
}

int AbbrLookups::GetAbbrTotalSizes(const QString& abbr) const {
    const Row* family = AbbrRow(abbr);
    // The larger of the two, so the total is not below NoSizes: 12 and 0 give 12.
    return std::max(ColumnOf(family, cat::Abbr::NoSizes), ColumnOf(family, cat::Abbr::TotalSizes));
}

bool AbbrLookups::IsBullAvail(const QString& abbr) const {
    return ColumnOf(AbbrRow(abbr), cat::Abbr::BullAvail);
}

bool AbbrLookups::IsAbbrSch80(const QString& abbr) const {
    return ColumnOf(AbbrRow(abbr), cat::Abbr::Sch80);
}

QString AbbrLookups::GetAbbrWeldPic(const QString& abbr) const {
    return TrimmedOf(AbbrRow(abbr), cat::Abbr::WeldPic);
}

QString AbbrLookups::GetAbbrListNoText(const QString& abbr) const {
    return TrimmedOf(LocateAbbr(abbr), cat::Abbr::ListNo);
}

bool AbbrLookups::TenKeyKindExists(const QString& kind) const {
    // Once `terminateDue` is set the answer is false without a search, so false need not mean that
    // the kind is missing.
    return !db_.context.flags.terminateDue && tables_.Find(cat::TKkinds::kTable, cat::TKkinds::Kind, Trim(kind));
}

QString AbbrLookups::GetAbbrDescTrimmed(const QString& abbr) const {
    const Row* family = AbbrRow(VarFirst8(abbr));
    return family ? CurrentAbbrDesc(*family) : db_.context.output.NotFoundText();
}

QString AbbrLookups::GetAbbrType(const QString& abbr) const {
    const Row* family = AbbrRow(VarFirst8(abbr));
    // A known family with a blank type gives an empty text; the other text stands for a missing
    // row only.
    return family ? family->Trimmed(cat::Abbr::Type) : db_.context.output.NotFoundText();
}

QString AbbrLookups::GetAbbrKind(const QString& abbr) const {
    const Row* family = AbbrRow(VarFirst8(abbr));
    return family ? family->Trimmed(cat::Abbr::Kind) : db_.context.output.NotFoundText();
}

QString AbbrLookups::CurrentAbbrDesc(const Row& family) const {
    const QString spanish = db_.context.output.outputSpanish ? family.Trimmed(cat::Abbr::Desc_Spanish) : QString();
    return spanish.isEmpty() ? family.Trimmed(cat::Abbr::Desc) : spanish;
}

QString AbbrLookups::GetAbbrDescSuffix(const QString& abbr, int branch) const {
    const OutputState& output = db_.context.output;
    const Row* family = AbbrRow(NormalizeAbbr(abbr, branch));
    if (!family)
        return output.NotFoundText();
    // Only the description falls back to the other language. With Spanish output and no Spanish
    // suffix, none is added.
    const QString suffix =
        family->Trimmed(output.outputSpanish ? cat::Abbr::DescSuffix_Spanish : cat::Abbr::DescSuffix);
    const QString description = CurrentAbbrDesc(*family);
    return !suffix.isEmpty() && BranchDescSuffix(branch) ? description + ' ' + suffix : description;
}

bool AbbrLookups::BranchDescSuffix(int branch) const {
    return ColumnOf(tables_.Find(cat::Branches::kTable, cat::Branches::SortOrder, branch), cat::Branches::DescSuffix);
}

QString AbbrLookups::NormalizeAbbr(const QString& abbr, int branch) const {
    // The branch's column in the row holds the family it uses instead; its name is put together
    // from "Abbr" and what `BranchColumnOf` gives.
    return ColumnOr(AbbrRow(abbr), "Abbr" + db_.Branches().BranchColumnOf(branch), abbr);
}

QString AbbrLookups::AbbrAltOfAbbr(const QString& abbr) const {
    const Row* pair = AlternatesInUse() ? db_.Files().abbrAltRows.Find(Trim(abbr)) : nullptr;
    return ColumnOr(pair, abbralt::Abbr::AbbrAlt, abbr);
}

QString AbbrLookups::AbbrOfAbbrAlt(const QString& abbrAlt) const {
    const Value sought = Trim(abbrAlt);
    if (AlternatesInUse()) {
        for (const Row& pair : db_.Files().abbrAltRows.All()) {
            // The pairs are tried one by one, and the first match ends the search even if its own
            // Abbr is blank, in which case `ColumnOr` gives the argument back.
            if (CompareValues(pair.Get(abbralt::Abbr::AbbrAlt), sought) == 0)
                return ColumnOr(&pair, abbralt::Abbr::Abbr, abbrAlt);
        }
    }
    return sought.ToText();
}

bool AbbrLookups::AlternatesInUse() const {
    return db_.context.preferences.allowAbbrAlt && db_.Files().abbrAlt;
}

}  // namespace korvel
