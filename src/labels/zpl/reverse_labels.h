// The "Auto-Roll" form of a label file: last label first and upside down, so that the wound roll unwinds in order.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

/// "Job.LBL" gives "Job_Reverse.LBL".
QString ReverseFileName(const QString& labelFile);

/// Writes the file of that name, whole or not at all. After false the user has been told why. The parts of the
/// roll are found by their titles in the language that the labels were printed in.
bool ReverseLabelFile(const TModDB& db, const QString& labelFile, const QString& jobFileName);

}  // namespace korvel
