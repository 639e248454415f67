/*
 * Looks up the codes of a listing in the translation file and gives the catalogue's words for
 * them. The constructor loads the tables, indexes each by its code column and picks the column
 * suffixes for the warehouse; the lookups then work from those. An unknown code mostly comes back
 * with "?" in front, which callers test for, while EndOp returns it unchanged.
 */
#include "cadimport/dat/dat_translation.h"

#include "platform/db/connection.h"

namespace korvel {
namespace {

// The order of the columns is their precedence. An empty name is skipped, which is how callers
// leave out a branch column, and so is a column that the table lacks.
QString FirstFilled(const Row& row, std::initializer_list<QString> columns) {
    for (const QString& column : columns) {
        if (!column.isEmpty() && row.Has(column) && !row.Trimmed(column).isEmpty())
            return row.Trimmed(column);
    }
    return {};
}

}  // namespace

DatTranslation::DatTranslation(Connection& file, const QString& warehouse)
    : abbrs_(file.Query("SELECT * FROM Abbr")),
      pipes_(file.Query("SELECT * FROM PipeAbbr")),
      endOps_(file.Query("SELECT * FROM EndOp")),
      outlets_(file.Query("SELECT * FROM Outlet")),
      oriens_(file.Query("SELECT * FROM Orien")),
      fitTypes_(file.Query("SELECT * FROM FitTypeEndOp ORDER BY PCPFitType")),
      abbr_(abbrs_, {"PCPabbr"}),
      pipe_(pipes_, {"PCPabbr"}),
      endOp_(endOps_, {"PCPEndOp"}),
      outlet_(outlets_, {"PCPOutlet"}),
      orien_(oriens_, {"PCPOrien"}),
      fitType_(fitTypes_, {"PCPFitType"}) {
    // Gives the suffix of the warehouse's branch in one list, the first by PipeBranch if several
    // match, or none. The column name comes from the literals below, as a name cannot be bound
    // like the warehouse.
    const auto suffixOf = [&](const char* list) -> QString {
        if (warehouse.isEmpty())
            return {};
        const auto row = file.QueryFirst(
            QString("SELECT Suffix FROM SuffixBranch WHERE %1 = ? ORDER BY PipeBranch").arg(list), {warehouse});
        return row ? row->Trimmed("Suffix") : QString();
    };
    materialSuffix_ = suffixOf("MaterialBranch");
    pipeSuffix_ = suffixOf("PipeBranch");
    outletSuffix_ = suffixOf("OutletBranch");
}

QString DatTranslation::PipeCode(const QString& code) const {
    const Row* row = pipe_.First({code});
    if (!row)
        return "?" + code;
    // With suffix 2 this tries "abbr2", then "abbr". A row with both blank gives empty text, not a
    // "?".
    return FirstFilled(*row, {pipeSuffix_.isEmpty() ? QString() : "abbr" + pipeSuffix_, "abbr"});
}

QString DatTranslation::FitType(const QString& type) const {
    const Row* row = fitType_.First({type});
    // An unknown longer type is tried by its first letter, so "GX" is read as "G"; the "?" text
    // keeps the whole type.
    if (!row && !type.isEmpty())
        row = fitType_.First({type.left(1)});
    return row ? row->Trimmed("EndOp") : "?" + type;
}

QString DatTranslation::EndOp(const QString& code) const {
    const Row* row = endOp_.First({code});
    return row ? row->Trimmed("EndOp") : code;
}

QString DatTranslation::Outlet(const QString& code) const {
    const Row* row = outlet_.First({code});
    if (!row)
        return "?" + code;
    return FirstFilled(*row, {outletSuffix_.isEmpty() ? QString() : "WeldOutlet" + outletSuffix_, "WeldOutlet"});
}

QString DatTranslation::Orien(const QString& letters) const {
    if (letters.isEmpty())
        return "1";
    const Row* row = orien_.First({letters});
    return row ? row->Trimmed("Orien") : "?" + letters;
}

QString DatTranslation::AbbrOf(const Row& row, bool cadFinish) const {
    const QString suffix = materialSuffix_;
    const auto with = [&](const char* base) { return suffix.isEmpty() ? QString() : base + suffix; };
    if (!cadFinish)
        return FirstFilled(row, {with("abbr"), "abbr"});
    // With suffix 2 the order is CadAbbr2, CadAbbr, abbr2, abbr: a general CAD name goes before
    // the branch's ordinary one.
    return FirstFilled(row, {with("CadAbbr"), "CadAbbr", with("abbr"), "abbr"});
}

QString DatTranslation::DefaultOutletType() const {
    // The row is only tested for here; Outlet then reads it with the branch column first. Without
    // a W row the type is P.
    const Row* row = outlet_.First({QString("W")});
    return row ? Outlet("W") : "P";
}

}  // namespace korvel
