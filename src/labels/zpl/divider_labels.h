// The labels between the pieces, by which the shop floor works through a roll.
#pragma once

#include "labels/zpl/label_run.h"

namespace korvel {

/// A reprint has no section labels.
void ZplSectionLabel(LabelRun& run, const QString& title, QPoint at = {75, 191}, const QString& subtitle = {});
/// Makes the piece's colour the current one.
void WriteColorDivider(LabelRun& run, const Row& piece);
void WriteReminderLabel(LabelRun& run, const QString& english);
/// Names the stock length that the next pieces are cut from.
void WriteStockLabel(LabelRun& run, const Row& piece, const QString& warning, int page = 0);
void WriteEndOfLabels(LabelRun& run);

void WriteWeldCoupons(LabelRun& run, int count);
/// Two forms on which the welder notes the work.
void WriteWelderRecordLabels(LabelRun& run);

inline constexpr char kPipeTooLong[] = "WARNING: Reqd Pipe too long";

}  // namespace korvel
