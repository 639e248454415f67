/*
 * Turns a scheduler keyword into a section with its layout name, legend buttons and PDF flag, and
 * a section into its caption and row filter. SectionOfKeyword takes the first entry of the keyword
 * table that Matches accepts, so the order of that table decides the result. SectionFilter hands
 * back a predicate that is run over the rows later, and no state is kept between calls.
 */
#include "bundling/sections.h"

#include "platform/db/row.h"
#include "schema/job.h"

namespace korvel {
namespace {

// An entry with a prefix also takes longer keywords, which lets an ending such as "_PDF" through;
// with prefix 0 the text must be equal.
struct Keyword {
    const char* text;
    int prefix;  ///< Compares only these first characters; 0 for the whole keyword.
    BundlingSection section;
    const char* name;
    LegendOff legendOff;
    // Whether "_PDF" in the keyword sets pdfOnly; where false the ending changes nothing.
    bool pdfAllowed;
};

using enum BundlingSection;

// Tried in this order: the longer keywords that share a start come first.
const Keyword kKeywords[] = {
    {"LINES", 0, Lines, "Lines", {.nipple = true, .main = true, .weld = true}, false},
    {"NIPPLE", 0, Nipples, "Nipple", {.line = true, .main = true, .weld = true}, false},
    {"LINEANDNIPPLE", 0, LinesAndNipples, "LineAndNipple", {.main = true, .weld = true}, false},
    {"WELD", 0, Welded, "Weld", {.line = true, .nipple = true, .main = true}, false},
    {"MAIN", 0, NonWelded, "NonWeld", {.line = true, .nipple = true, .weld = true}, false},
    {"WELDANDMAIN", 0, WeldedAndNonWelded, "WeldAndNonWeld", {.line = true, .nipple = true}, false},
    {"ALLBUTNIPPLES", 0, AllButNipples, "AllButNipple", {.nipple = true}, false},
    {"HANGER", 0, Hangers, "Hanger", {.line = true, .nipple = true, .main = true, .weld = true}, false},
    {"ALLANDHANGERLABEL", 17, AllByLabel, "AllLabel", {}, true},
    {"ALLANDHANGER", 12, All, "All", {}, true},
    {"ALLBUTHANGERNIPPLE", 0, AllButHangersNipples, "AllButHangerNipple", {.nipple = true, .hanger = true}, false},
    {"ALLBUTNIPPLE", 12, AllButHangersNipples, "AllButHangerNipple", {.nipple = true, .hanger = true}, false},
    {"ALLBUTHANGER", 0, AllPipe, "AllButHanger", {.hanger = true}, true},
    {"ALL", 3, AllPipe, "AllButHanger", {.hanger = true}, true},
};

// A keyword shorter than the prefix is compared whole: "ALLANDHANGER_PDF" has 16 characters, so it
// fails the 17 of "ALLANDHANGERLABEL" and then matches the 12 of "ALLANDHANGER".
bool Matches(const QString& keyword, const Keyword& entry) {
    const QString text = entry.text;
    return entry.prefix == 0 ? keyword == text : keyword.left(entry.prefix) == text.left(entry.prefix);
}

int Type(const Row& piece) {
    return piece[BundlingLine::SecType];
}

// A size of blanks only counts as none.
bool HasSize(const Row& piece) {
    return !piece.Trimmed(BundlingLine::SizeP).isEmpty();
}

}  // namespace

SectionStart SectionOfKeyword(const QString& keyword) {
    // The first match wins: "ALLBUTNIPPLES" must meet its own entry before the 12-character
    // "ALLBUTNIPPLE", which would leave out the hangers too.
    for (const Keyword& entry : kKeywords)
        if (Matches(keyword, entry))
            return {entry.section, entry.name, entry.legendOff, entry.pdfAllowed && keyword.contains("_PDF")};
    // An unknown keyword gives the defaults: section All, an empty name, no legend button off, no
    // PDF.
    return {};
}

QString SectionCaption(BundlingSection section) {
    static const char* const kCaptions[] = {"Lines Only",
                                            "Nipples Only",
                                            "Lines and Nipples Only",
                                            "Welded Only",
                                            "Non-Welded Only",
                                            "Welded and Non-Welded Only",
                                            "All but Nipples",
                                            "Hangers Only",
                                            "All pipe",
                                            "All Pipe",
                                            "All but Hangers & Nipples",
                                            "All pipe",
                                            "All pipe"};
    // The section's number is the index, so the captions must stay in the order of the enum and a
    // new section needs one at its own place.
    return kCaptions[static_cast<int>(section)];
}

RowFilter SectionFilter(BundlingSection section, const SectionSettings& settings) {
    // Section and settings are captured by value, since the filter outlives this call.
    const auto pieces = [section, settings](const Row& piece) {
        const int type = Type(piece);
        switch (section) {
            case Lines: return SecTypePipe(piece) || piece[BundlingLine::IsFabbedNipple];
            // A fabbed nipple is taken by Lines, so it is kept out here and the two sections do
            // not both list it.
            case Nipples: return SecType2Or12(piece) && HasSize(piece) && !piece[BundlingLine::IsFabbedNipple];
            case LinesAndNipples: return SecType1Or2Or12(piece) && HasSize(piece);
            case Welded: return SecType3(piece);
            case NonWelded: return SecType4Filter(piece, FabbedNipples::Exclude, settings);
            case WeldedAndNonWelded: return SecType3Or4Filter(piece, FabbedNipples::Exclude, settings);
            case AllButNipples: return type != SecType::Nipple && type != SecType::LooseGroovedNipple;
            // Only hangers, though the build also gathers material sold by the foot into this group.
            case Hangers: return type == SecType::Hanger;
            case Assemblies: return type == SecType::Assembly;
            case AllPipe: return type != SecType::Hanger;
            case AllButHangersNipples:
                return type != SecType::Nipple && type != SecType::LooseGroovedNipple && type != SecType::Hanger;
            case All:
            case AllByLabel: return true;
        }
        // Reached only by a number outside the enum, which then filters like All.
        return true;
    };
    // Tested before the section's own rule, so even All leaves out a piece added to another.
    return [pieces](const Row& piece) { return piece[BundlingLine::AddFitToID] == 0 && pieces(piece); };
}

}  // namespace korvel
