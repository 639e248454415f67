// The heading that the fabrication report prints over a group of pipe sizes.
#pragma once

#include <QStringList>

#include "core/sec_type.h"

namespace korvel {

class TModDB;

/// Empty unless the section is sorted by size group first. `captions` has one text for each group.
QString PipeSizeGroupCaption(const TModDB& db, const QStringList& captions, int sizeGroup, SecType section);

}  // namespace korvel
