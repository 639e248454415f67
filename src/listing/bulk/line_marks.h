// Marking a fitting as a phantom, which is only allowed for, or as made on hand tight.
#pragma once

#include <vector>

namespace korvel {

class JobSession;
class Row;

enum class FittingMark { PhantomAbbr, HandTight };

bool HasMark(const Row& line, FittingMark mark);
/// Sets or clears the mark of the selected lines, or else of the current one, after asking.
void SetFittingMark(JobSession& job, FittingMark mark, bool on, const std::vector<int>& selectedIds);
/// Inverts the current line's mark, without a question. Several selected lines all follow it, after one.
void ToggleFittingMark(JobSession& job, FittingMark mark, const std::vector<int>& selectedIds);

}  // namespace korvel
