// The labels of pieces and the tags of bundles ("12", "12A", "A-3", "7.2"): their order, groups and neighbours.
#pragma once

#include <QString>

namespace korvel {

/// A text whose plain order is the order of the labels. Jobs store it, so it must never change.
QString LabelSortKey(const QString& label, bool sortAlphaFirst);
QString LabelGroupText(const QString& label, bool groupingBeforePeriod);

/// "A09" gives "A10", "12Z" gives "13A".
QString NextLabel(const QString& label);
/// A label that has no predecessor ("0", "A") stays.
QString PreviousLabel(const QString& label);
/// "12" and 3 give "12.3"; a label too long for the dot drops it, and one too long for the number gives way to it.
QString LabelWithSubNumber(const QString& label, int number);
/// The same with a suffix of any kind ("12" and "B" give "12.B"); without `dotted`, "12B".
QString LabelWithSuffix(const QString& label, const QString& suffix, bool dotted);

}  // namespace korvel
