// Small things that all the rules of entry speak of.
#pragma once

#include <QString>

#include "listing/job/change_set.h"

namespace korvel {

class JobSession;
class Row;

inline constexpr char kNoTakeout[] = "None";
inline constexpr char kUnknownOrien[] = "?";

/// 1 to 4 for the sizes of the item, else 0.
template <class Kind>
constexpr int SizeNumber(Kind column) {
    return column >= Kind::Size1 && column <= Kind::Size4 ? int(column) - int(Kind::Size1) + 1 : 0;
}
/// "Size2", "MetSize2"
QString SizeField(int number, bool metric = false);
/// "FeetCC" for "Feet" while lengths are entered centre to centre.
QString ShownLengthField(const JobSession& job, const char* cutField);

/// Rod, hose and the like: its length is an amount of material, not a piece of pipe.
bool IsSoldByLength(const Row& line);
/// The size is typed as a length, not picked.
bool SizeIsLength(const Row& line, int number);

/// The next check derives the other unit's columns from the ones that the user sees.
void NoteSizeEntered(JobSession& job);
void NoteLengthEntered(JobSession& job);

/// Sounds the refusal, and answers false.
bool Refuse(const JobSession& job, const char* sound = "InValid.wav");
/// The keypad's "+" and "-" add rows, and so can end up in a number.
QString WithoutKeypadSigns(const QString& wholeNumber);
/// Pieces, whole feet and millimetres. A point or comma after a number is dropped; one before a digit, or alone, is
/// refused, lest 1.5 feet be read as 15. False when refused.
bool TakeWholeNumber(QString& typed);

}  // namespace korvel
