// A tracked project and its labels, read from the service into two tables in memory.
#pragma once

#include "platform/db/data_set.h"

namespace korvel {

class BitRipClient;
struct Services;

struct BitRipTables {
    BitRipTables();

    Connection memory{kInMemory};
    DataSet projects;
    DataSet labels;  ///< Linked to their project by `pid`.
};

/// Stores nothing, and answers false, when the service refuses the project or its list of labels.
bool BitRipLoadProject(const Services& services, BitRipClient& client, const QString& projectId, BitRipTables& tables);

struct Position {
    QString latitude;
    QString longitude;
};

double BitRipDistanceKm(const Position& from, const Position& to);
DateTime BitRipUnixToLocal(qint64 seconds);

}  // namespace korvel
