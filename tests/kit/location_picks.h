// Stands in for the warehouse picker: notes what each opening offered, and picks as the user would.
#pragma once

#include <QStringList>

#include "core/requests/small_picks.h"
#include "core/window_directory.h"

namespace korvel {

struct LocationPicks {
    explicit LocationPicks(WindowDirectory& windows) {
        windows.Provide<ChooseLocation>([this](const ChooseLocation& request) {
            asked << request.title + "|" + request.description + "|" + request.excludeWarehouse +
                         (request.satellites ? "|satellites" : "");
            return pick.leftJustified(4, u' ');
        });
    }

    /// Title, description and the warehouse left out, joined by "|"; "|satellites" when they were offered.
    QStringList asked;
    /// As the picker answers: four characters, or empty after "Abort".
    QString pick;
};

}  // namespace korvel
