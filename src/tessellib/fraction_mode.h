// The finest fraction of an inch that lengths are kept in.
#pragma once

namespace korvel {

/// The numbers are stored in JobHeader.FractionalLengths.
enum class FractionMode { Half = 0, Quarter = 1, Eighth = 2, Sixteenth = 3 };

/// The mode of a stored number; an unknown one means halves.
constexpr FractionMode FractionModeOf(int stored) {
    return stored >= 1 && stored <= 3 ? static_cast<FractionMode>(stored) : FractionMode::Half;
}

/// Eighths or sixteenths.
constexpr bool IsFinerMode(FractionMode mode) {
    return mode >= FractionMode::Eighth;
}

constexpr const char* FractionModeName(FractionMode mode) {
    switch (mode) {
        case FractionMode::Quarter: return "Quarter";
        case FractionMode::Eighth: return "Eigth";
        case FractionMode::Sixteenth: return "Sixteenth";
        default: return "Half";
    }
}

}  // namespace korvel
