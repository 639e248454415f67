// Entering a fitting by its two-digit code. The code says what shape it is; the sizes follow from the pipe.
#pragma once

#include <QStringList>

namespace korvel {

class JobSession;

enum class TenKeyTable { Matl, Grooved };

/// "D" for ductile iron, from the current pipe group.
QString TenKeyKindCode(const JobSession& job);
/// The table that suits the ends of the current line.
TenKeyTable TenKeyTableOfLine(const JobSession& job);

/// "10 : 90 Elbow", with the sizes that the current line would get if the user wants to see them.
QStringList BuildTenKeyList(const JobSession& job, TenKeyTable table);
/// Gives the current line the fitting that an entry, or its bare code, names.
void ApplyTenKey(JobSession& job, TenKeyTable table, const QString& entry);

}  // namespace korvel
