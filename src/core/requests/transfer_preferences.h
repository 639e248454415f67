// Asks the owner of a group of settings to write its part of a preferences file, or to read it.
#pragma once

namespace korvel {

class SectionStore;

enum class PreferenceGroup { LabelDefaults, FabReport, ExportReport, ScheduleReport };

/// The owner writes its sections into `file`.
template <PreferenceGroup>
struct ExportPreferenceGroup {
    using Result = void;
    SectionStore& file;
};

/// The owner reads its sections from `file` and stores them at once.
template <PreferenceGroup>
struct ImportPreferenceGroup {
    using Result = void;
    const SectionStore& file;
};

}  // namespace korvel
