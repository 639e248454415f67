// What the user picks for a fabrication report, without the window: the boxes and where each is kept, which of
// them the job allows, and the request that a run is given.
#pragma once

#include <QSize>
#include <QString>
#include <array>

#include "reports/fab/fab_request.h"

namespace korvel {

class Connection;
class SectionStore;
class TModDB;
struct Context;

enum class FabBox {
    Header,
    Lines,
    LineCutList,
    Nipple,
    Nipple6Separate,
    Nip25,
    Welded,
    Outlet,
    OutletDetail,
    MainNonWelded,
    CombineWeldMain,
    MainCutList,
    CutlistCombineWeldMain,
    CutlistBarcodes,
    Loose,
    LooseEntryOrder,
    Hanger,
    Assembly,
    NonStock,
    EntryOrder,
    Reverse,
    MTSize,
    Pdf,
    TrackPages,
    PipeEachPage,
    CutlistJobNoBarcodes,
    Paperwork,
};
inline constexpr int kFabBoxCount = static_cast<int>(FabBox::Paperwork) + 1;

/// A box of the window: its control, its caption, and the settings key it is kept under, if any.
struct FabBoxInfo {
    FabBox box;
    const char* name;
    const char* caption;
    const char* section = nullptr;  ///< "FabReport" or "Settings"; none for a box that is not kept.
    const char* key = nullptr;
    bool fallback = false;
};
const FabBoxInfo& InfoOf(FabBox box);

struct FabChoices {
    std::array<bool, kFabBoxCount> checked{};
    bool leftToRight = true;
    bool lengthMetric = false;
    bool sizeMetric = false;

    bool operator[](FabBox box) const { return checked[static_cast<int>(box)]; }
    bool& operator[](FabBox box) { return checked[static_cast<int>(box)]; }
};

/// What the job holds, so that a section without such lines cannot be chosen.
struct FabJobContents {
    bool lines = false;  ///< Branch lines or drops.
    bool nipples = false;
    bool grvNipLoose = false;
    bool welded = false;
    bool outlets = false;
    bool mains = false;
    bool weldsOrMains = false;
    bool nip25 = false;
    bool loose = false;
    bool hangers = false;
    bool assemblies = false;

    static FabJobContents Of(const TModDB& db, Connection& job);
};

/// What the rules leave the user.
struct FabBoxStates {
    std::array<bool, kFabBoxCount> enabled{};
    std::array<bool, kFabBoxCount> visible{};
    bool directionEnabled = false;
    /// The entry order cannot go with both the welded report and the outlet detail.
    bool incompatible = false;

    bool Enabled(FabBox box) const { return enabled[static_cast<int>(box)]; }
    bool Visible(FabBox box) const { return visible[static_cast<int>(box)]; }
};

/// What does not change while the window is open.
struct FabJobFacts {
    FabJobContents contents;
    bool hasRole = false;
    bool nippleShortLoose = false;
    bool paperworkWarehouse = false;  ///< The job's warehouse is the one with paperwork boxes.
    bool nonStock = false;            ///< The header names non-stock items.
};

/// A box counts as chosen when it is checked and may be used.
bool Chosen(const FabChoices& choices, const FabBoxStates& states, FabBox box);

/// Which boxes may be used with these choices. The rules never change what is checked.
FabBoxStates ApplyFabRules(const FabChoices& choices, const FabJobFacts& facts);

/// The boxes as the user left them last, with the program-wide choices that they start from.
FabChoices ReadFabChoices(const Context& context, const SectionStore& store, FabChoices choices);
void WriteFabChoices(const FabChoices& choices, SectionStore& store);
/// The window's part of a preferences file, both ways.
void CopyFabReportSettings(const SectionStore& from, SectionStore& to);

/// The job keeps the choices of its last run in its one FabReport row.
void SaveFabReportChoices(Connection& job, const FabChoices& choices);

/// The job's own units and weld reversal, from its header and back.
FabChoices WithJobHeader(Connection& job, FabChoices choices);
void WriteJobHeaderUnits(Connection& job, const FabChoices& choices);

/// "Fab Optimized Lines", or what else the report's orders are.
struct FabOrderCaptions {
    QString fab;
    QString lineCutList;
    QString mainCutList;
};
FabOrderCaptions OrderCaptionsOf(const Context& context);

/// The preview's size as last left, never smaller than its first size nor larger than the screen.
QSize PreviewSizeOf(const QSize& stored, const QSize& screen);

/// Beside the job as listed, its name with "pdf" in place of the last three letters.
QString FabPdfPath(const QString& jobFolder, const QString& jobFileName);

struct FabRunPlace {
    QString jobNumber;
    QString jobFileName;
    bool useNipg = false;  ///< The job's branch stocks grooved nipples.
    QString pdfPath;       ///< Empty when the report is not a PDF.
    bool printDirect = false;
};

/// What the run is asked for, from the boxes that are chosen.
FabReportRequest RequestOf(const FabChoices& choices, const FabBoxStates& states, const FabJobFacts& facts,
                           const FabRunPlace& place);

}  // namespace korvel
