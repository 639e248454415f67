// The choices of the "Labels and Tallies" window, and the four places that keep them: the user's settings,
// the job, the job's last run, and the defaults for new jobs.
#pragma once

#include <QString>

namespace korvel {

class Row;
class SectionStore;
struct Context;

/// A radio pair is one switch. The initial values hold where nothing is stored.
struct LabelChoices {
    bool labels = true;
    bool branchline = true;
    bool napSawCsv = false;
    bool vorlet = true;
    bool nipple = true;
    bool nippleGxG = true;
    bool weld = true;
    bool leftToRight = true;
    bool weldArrow = true;
    bool weldOutletDetail = true;
    bool reverse = false;
    bool nonWeldMain = true;
    bool combineWeldMain = true;
    bool noWeldSymbol = true;
    bool hanger = true;
    bool assembly = true;
    bool imperialLength = true;
    bool imperialSize = true;
    bool lblOutput = true;
    bool lblNotepad = false;
    bool printerOutput = true;
    bool lblSimple = false;
    bool lblPdf = true;
    bool lblPdfOrder = true;
    bool windowsPrinterOutput = true;
    QString coupons = "10";
    QString identifier = kBranchIdentifier;

    struct TallyReport {
        bool wanted = true;
        bool newPage = true;
    };
    bool tally = true;
    bool tallyBranchlinePipe = true;
    TallyReport tallyBranchlineFitting, tallyVorlet;
    TallyReport tallyNipple, tallyNippleFitting, tallyNippleBagging, tallyNippleGxG, tallyNippleGxGBagging;
    TallyReport tallyWeldPipe, tallyWeldOutlets, tallyWeldFittings, tallyMainPipe, tallyMainFittings;
    TallyReport tallyHanger, tallyAssembly, tallyPlastic, tallySchedule, weight;
    bool tallyCombineWeldMain = true;
    bool sendToZazAdizi = true;
    bool createJS1 = false;
    bool optimizedNonOptimized = false;
    bool tallyPrint = true;
    bool binLocOrdering = false;

    bool lineCutList = true;
    bool mainCutList = true;
    bool cutlistCombineWeldMain = true;
    bool cutlistBarcodes = true;
    bool cutlistJobNoBarcodes = true;

    /// As an identifier, it asks for the one of the job's branch.
    static constexpr char kBranchIdentifier[] = "KZQ";
};

void ReadRegistrySettings(const Context& context, LabelChoices& choices);
void WriteRegistrySettings(const Context& context, LabelChoices choices);

void ReadJobChoices(const Row& header, const Row& other, LabelChoices& choices);
void WriteJobChoices(const LabelChoices& choices, Row& header, Row& other);

/// The row is the job's LabelTally.
void ReadLastSettings(const Row& last, LabelChoices& choices);
void WriteLastSettings(LabelChoices choices, Row& last);

QString LabelDefaultsPath(const Context& context);
LabelChoices LoadFromIni(const SectionStore& file);
void SaveToIni(LabelChoices choices, SectionStore& file);
/// What the user's defaults file holds, if there is one.
LabelChoices LoadLabelDefaults(const Context& context);
/// Replaces that file as a whole. After a `FileError` the old one is still there.
void SaveLabelDefaults(const Context& context, const LabelChoices& choices);
/// Takes the defaults of a preferences file, and leaves whatever else the defaults file holds.
void ImportLabelDefaults(const Context& context, const SectionStore& preferences);
/// Says where the defaults were taken from, or that there is no such file.
void TellDefaultsRetrieved(const Context& context);

}  // namespace korvel
