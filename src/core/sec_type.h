// The section of the reports and labels that a line belongs to, as stored in its SecType column.
#pragma once

namespace korvel {

enum class SecType {
    NoFitting = 0,
    LinePipe = 1,  ///< Cut pipe below the job's weld size.
    Nipple = 2,
    WeldedPiece = 3,
    MainPipe = 4,  ///< Cut pipe from the weld size up, or a main that needs fabrication.
    Loose = 5,
    Hanger = 6,
    ByTheFoot = 7,
    Labor = 8,      ///< An end operation, or an item exported as labour.
    Assembly = 11,  ///< An assembly without pipe.
    LooseGroovedNipple = 12,
    VorletDrop = 13,
};

/// So that `line[Line::SecType] == SecType::Nipple` reads as it is said.
constexpr bool operator==(int stored, SecType type) {
    return stored == static_cast<int>(type);
}

}  // namespace korvel
