// Field values as texts, numbers and Booleans. Null, and a text that is no number, give "", 0 or false.
#pragma once

#include "platform/db/value.h"

namespace korvel {

inline bool VarIsNullOnly(const Value& value) {
    return value.IsNull();
}

QString VarToStrTrim(const Value& value);
inline QString VarToStrRaw(const Value& value) {
    return value.ToText();
}
inline QString VarToStrCast(const Value& value) {
    return value.ToText();
}
/// The trimmed text before the first CR LF.
QString VarFirstLine(const Value& value);
/// `StrFrom` of the untrimmed text. Throws `ConversionError` for Null.
QString VarStrFrom(const Value& value, int position);
/// `StrMid` of the trimmed text.
QString VarStrMid(const Value& value, int position, int count);

/// These read a text only when all of it is a plain number. Halves round to the even neighbour.
inline int VarToIntDef(const Value& value) {
    return value.ToInt();
}
inline double VarToFloatDef(const Value& value) {
    return value.ToDouble();
}
inline bool VarToBoolDef(const Value& value) {
    return value.ToBool();
}

/// The whole number that the text starts with: "12.7" and "12abc" give 12.
int VarToIntParsed(const Value& value);
int TextToIntParsed(QStringView text);
/// The same of any length, so that a number of the ordering system stays whole: "00123abc" gives "123",
/// "12345678901" stays, and a text that starts with no number gives "0".
QString TextToWholeNumberText(QStringView text);
/// A number as shop staff write it: "12.5abc", ".5", "3/4", "1 1/2". A dash is no blank: "1-3/4" is 1/4.
double VarToFloatParsed(const Value& value);
double TextToFloatParsed(QStringView text);

QString VarToIntStr(const Value& value);
/// 1234.5 gives "1,234".
QString VarToWholeText(const Value& value);
/// 123456789 gives "1234 5678 9".
QString VarToGroupedDigits(const Value& value);

/// The value as a number, Null being 0. This and the three below throw `ConversionError` for a text that is none.
double VarToFloatChecked(const Value& value);
QString VarToNumText(const Value& value);
/// Zero gives "".
QString VarToNumTextOrEmpty(const Value& value);
/// Zero gives "", anything else its whole number.
QString VarToNumTextOrEmpty2(const Value& value);

}  // namespace korvel
