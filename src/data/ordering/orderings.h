// The order in which the user wants labels and reports to list their pieces: `db.Ordering()`.
#pragma once

#include <QString>

#include "data/mod_db.h"

namespace korvel {

class Row;

enum class OrderingType { LabelLine, ReportLine, LabelNipple, ReportNipple, LabelWeld, ReportWeld };

/// "LabelLine", as the names of its entries begin.
QString OrderingTypeName(OrderingType type);

class Orderings : CatalogueView {
public:
    using CatalogueView::CatalogueView;

    /// The place of an entry that is switched off.
    static constexpr int kLastPlace = 999;

    /// The text after ORDER BY. `optimized` is for output in the order of optimised cuts.
    QString OrderByClause(OrderingType type, bool optimized) const;

    /// The start of such a text: each of these three is empty or ends in ", ".
    QString OrderColorClause(OrderingType type) const;
    QString OrderSizeClause(OrderingType type) const;
    QString PipeSizeSortClause(OrderingType type) const;
    /// True unless only "large to small" is switched on.
    bool PipeSizeOrderSmallLarge(OrderingType type) const;

    /// By the entry's `RegistryName`.
    bool OrderingChecked(const QString& name) const;
    int OrderingTop(const QString& name) const;
    QString OrderingSQLfield(const QString& name) const;

private:
    const Row* Entry(const QString& name) const;
    QString ClauseOf(OrderingType type, const char* entry, const QString& fallback = {}) const;
    QStringList ChosenKeys(OrderingType type, bool optimized) const;
};

}  // namespace korvel
