// Whether a job has lines of some kind: the outputs offer only the sections that would print something.
#pragma once

#include <QStringList>

#include "core/section_filters.h"

namespace korvel {

class Connection;
class TModDB;

/// What the section filters need of the options, the current job and the catalogue.
SectionSettings SectionSettingsOf(const TModDB& db);

/// `LineQueries(db, job).HasOutlets()`, on a job file or a work copy.
class LineQueries {
public:
    LineQueries(const TModDB& db, Connection& job) : db_(db), job_(job) {}

    bool HasLinesOfSecTypes() const;  ///< Branch lines or Vorlet drops.
    bool HasLinesOfSecType() const;   ///< Branch lines.
    bool HasVorletLines() const;
    bool HasLinesOfSecType2OrNipple() const;
    bool HasGrvNipLooseLines() const;
    bool HasLinesOfSecType3() const;
    bool HasOutlets() const;
    bool HasFabLines(FabbedNipples nipples) const;
    bool HasLinesOfSecType3Or4() const;
    bool Has25NipLines() const;
    bool HasUnattachedSecType5Lines() const;
    bool HasUnattachedSecType6Or7Lines() const;
    bool HasUnattachedHangerAssemblies() const;
    bool LineHasOutlets(int lineId) const;

private:
    const TModDB& db_;
    Connection& job_;
};

}  // namespace korvel
