// The view in which the labour rows of the work table are checked and adjusted before an export reads them.
#pragma once

namespace korvel {

class TModDB;

void ProvideLaborView(const TModDB& db);

}  // namespace korvel
