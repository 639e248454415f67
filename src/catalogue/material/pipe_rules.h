// What the pipe table keeps equal to the catalogue: the families' descriptions and schedule-80 flags, the
// customer descriptions of a customer code, and each pipe's largest size. None needs a window.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

/// The family that a pipe names: its first eight characters.
QString PipeFamilyKey(const QString& abbr);

enum class DescSync { Updated, Same, Missing };
/// The family of the pipe takes the description.
DescSync SyncAbbrDesc(const TModDB& db, const QString& pipeAbbr, const QString& desc);
/// The family of the pipe takes its schedule-80 flag; false when there is no such family.
bool SyncAbbrSch80(const TModDB& db, const QString& pipeAbbr, bool sch80);

/// Every pipe of a customer code shows the customer description entered on one of them; of several, the last.
void CarryCustomerDescriptions(const TModDB& db);
/// Each pipe's largest `Size1` among its family's items, empty when it has none.
void SetMaxSizes(const TModDB& db);

}  // namespace korvel
