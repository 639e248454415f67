// The sections a bundling window works on: which pieces each takes, its caption, and the scheduler's keywords.
#pragma once

#include <QString>
#include <optional>

#include "core/section_filters.h"
#include "data/cutting/work_rows.h"

namespace korvel {

/// The stored numbers are the scheduler's: a window from the main window works on `All`.
enum class BundlingSection {
    Lines = 0,
    Nipples = 1,
    LinesAndNipples = 2,
    Welded = 3,
    NonWelded = 4,
    WeldedAndNonWelded = 5,
    AllButNipples = 6,
    Hangers = 7,
    Assemblies = 8,
    AllPipe = 9,
    AllButHangersNipples = 10,
    All = 11,
    AllByLabel = 12,
};

/// The legend buttons a section leaves off.
struct LegendOff {
    bool line = false, nipple = false, main = false, weld = false, hanger = false;
};

struct SectionStart {
    BundlingSection section = BundlingSection::All;
    QString name;  ///< Names the grid's stored layout; empty when the keyword is unknown.
    LegendOff legendOff;
    bool pdfOnly = false;  ///< The window runs hidden, only to make the PDF.
};

/// The keyword the scheduler starts a window for, "LINES" or "ALLANDHANGER_PDF". Case counts.
SectionStart SectionOfKeyword(const QString& keyword);

/// "Lines Only"
QString SectionCaption(BundlingSection section);

/// The pieces of BundlingLine that a section takes; never one added to another piece.
RowFilter SectionFilter(BundlingSection section, const SectionSettings& settings);

}  // namespace korvel
