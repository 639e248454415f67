// The colour scheme of windows and grids.
#pragma once

namespace korvel {

class SectionStore;

/// A colour as the settings store it: red in the lowest byte, then green, then blue.
using ColorRef = int;

/// Turns a stored colour into 0xRRGGBB, and back again.
constexpr int SwapRedAndBlue(int color) {
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

constexpr ColorRef ColorOf(int red, int green, int blue) {
    return red | green << 8 | blue << 16;
}

inline constexpr ColorRef kBlack = ColorOf(0, 0, 0);
inline constexpr ColorRef kWhite = ColorOf(255, 255, 255);

struct CellColors {
    ColorRef background = kWhite;
    ColorRef text = kBlack;

    bool operator==(const CellColors&) const = default;
};

/// What a row's or a cell's colour tells the lister.
struct LegendColors {
    CellColors pipeGroup{ColorOf(168, 168, 255)};
    CellColors warnRow{ColorOf(255, 0, 255)};
    CellColors focusedRow{ColorOf(232, 183, 13)};  ///< Also the focused row of every other grid.
    CellColors selected{ColorOf(0, 0, 128), kWhite};
    CellColors baDiff{ColorOf(0, 0, 255), kWhite};  ///< A differing value in the branch assignment grid.
    CellColors disabled{ColorOf(128, 128, 128)};

    CellColors looseRow{kWhite};
    CellColors madeonRow{ColorOf(232, 221, 149)};
    CellColors weldRow{ColorOf(177, 213, 151)};
    CellColors addFitToID{ColorOf(114, 203, 189)};
    CellColors badCell{ColorOf(255, 0, 0)};
    CellColors otherBadCell{ColorOf(255, 0, 255)};
    CellColors badOutlets{ColorOf(0, 64, 0), kWhite};
    CellColors badOutletsClose{ColorOf(77, 207, 73)};
    CellColors badBranch{ColorOf(0, 0, 255), kWhite};
    CellColors laborRow{kBlack, kWhite};
    CellColors note{ColorOf(128, 0, 128), kWhite};

    bool operator==(const LegendColors&) const = default;
};

struct Colors {
    bool allowLegendColors = false;
    LegendColors legend;

    // Windows.
    ColorRef form = kWhite;
    ColorRef dropDown = kWhite;
    ColorRef buttonDefault = ColorOf(217, 211, 145);
    ColorRef buttonHot = ColorOf(217, 211, 145);
    ColorRef buttonNormal = ColorOf(219, 166, 117);
    ColorRef buttonPressed = ColorOf(223, 145, 66);
    ColorRef buttonNotify = ColorOf(232, 183, 13);
    ColorRef buttonStandout = ColorOf(243, 235, 75);
    ColorRef titleBackground = ColorOf(164, 0, 0);
    ColorRef menuLblMove = ColorOf(169, 67, 37);
    ColorRef menuLblLeave = ColorOf(164, 0, 0);
    ColorRef menuLblDown = ColorOf(176, 92, 36);
    ColorRef listBox = ColorOf(217, 211, 145);

    // Grids.
    ColorRef pipeGroupHeader = ColorOf(232, 221, 149);
    ColorRef lineQtyHeader = ColorOf(217, 211, 145);
    ColorRef linePipeHeader = ColorOf(232, 221, 149);
    ColorRef lineMatlHeader = ColorOf(219, 166, 117);
    ColorRef lineTakeoutHeader = ColorOf(232, 183, 13);
    ColorRef outletHeader = ColorOf(136, 166, 125);
    ColorRef indicator = ColorOf(217, 211, 145);
    ColorRef gridBackground = ColorOf(222, 111, 73);  ///< Also the background of plain labels.
    ColorRef gridContent = kWhite;
    ColorRef focusedRowStyle = ColorOf(254, 213, 71);
    CellColors fileListHeader{kBlack, kWhite};
    ColorRef fileListContent = ColorOf(232, 183, 13);
};

/// The stored legend counts only while custom legend colours are allowed.
Colors LoadColors(const SectionStore& settings);

/// The legend as `store` has it. A background that it lacks stays as in `current`.
LegendColors ReadCustomLegend(const SectionStore& store, const LegendColors& current);
/// Writes whether custom legend colours are allowed and, if they are, those that the user can change.
void WriteCustomLegend(SectionStore& store, const Colors& colors);

}  // namespace korvel
