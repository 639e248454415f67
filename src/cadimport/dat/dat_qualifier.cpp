/*
 * Recognises the qualifier lines that open a section, writes the pipe group for each, and turns
 * the item codes under it into catalogue abbreviations. IsQualifier hands the fields to
 * ReadQualifier, which replaces the state of the section before; CreatePipeGroup has to follow,
 * since it mends missing fields before WriteGroupColumns puts them in the row. NewColorGroup
 * writes that same state again under another colour. RebuildCode and TranslateAbbr lean on the
 * fitting type, finish and hanger flag of the last qualifier, so an item code means nothing
 * without its section.
 */
#include <QRegularExpression>

#include "cadimport/dat/dat_reader.h"
#include "core/context.h"
#include "core/requests/small_picks.h"
#include "core/run_flags.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "platform/db/data_set.h"
#include "schema/job.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// A line shorter than this that begins like a qualifier is taken to lack its pipe code: "B G 1"
// has five characters.
constexpr int kShortQualifier = 9;

/// A flange whose sizes are one of these pairs is the standard companion flange.
constexpr std::pair<const char*, const char*> kStandardFlanges[] = {
    {"1.5", "5"}, {"2", "6"},    {"2.5", "7"}, {"3", "7.5"}, {"3.5", "8.5"}, {"4", "9"},     {"5", "10"},
    {"6", "11"},  {"8", "13.5"}, {"10", "16"}, {"12", "19"}, {"14", "21"},   {"16", "23.5"},
};

// Text that is no number gives 0, so a test for more than zero also turns away an empty field or a
// colour such as "RED".
double Number(const QString& text) {
    return text.toDouble();
}

/// A size that the lister gave: a branch of 1 on a run of 2 1/2 is as much a branch as on a run of 2.
bool IsGivenSize(const QString& text) {
    bool number = false;
    const double value = text.toDouble(&number);
    return number && value != 0;
}

}  // namespace

/// A picker closed without a choice gives the pipe that it gave last; none at all is not remembered, so that the
/// next such qualifier asks again.
QString DatReader::PickPipe(QString& remembered, const QString& invalid, const QString& finishLetter) {
    if (remembered.isEmpty()) {
        // An end letter that the translation lacks comes back with "?" in front, and the picker
        // then gets "?" as its end.
        const QString endOp = TranslateFitType(finishLetter).left(1);
        if (const auto chosen = host_.PickDatPipe({.translation = translationFile_,
                                                   .invalidPipeCode = invalid,
                                                   .finishLetter = finishLetter,
                                                   .endOp = endOp}))
            lastPicked_ = *chosen;
        remembered = lastPicked_;
    }
    return remembered;
}

// A true answer means more than a match: the section's fields are already replaced, and the line
// itself may have been rewritten with a picked pipe code.
bool DatReader::IsQualifier(QString& line) {
    if (nonLister_)
        return false;
    RunFlags& flags = context_.flags;
    // Sections counts the line before it asks, and ReadQualifier sets the count to 0, so 1 is the
    // line right after a qualifier. Such a line is left to be read as an item even when it begins
    // like "C H".
    const bool afterQualifier = linesSinceQualifier_ == 1;
    bool qualifier = false;
    bool hanger = false;
    // The fields of a line that lacks its pipe code, with the code picked in its place, even an empty one.
    std::optional<QStringList> fields;
    // With P40 picked, "B G 1" becomes "B P40 G 1". The fields are kept apart from the text
    // because splitting the text again would drop an empty code and move "G" into the pipe code's
    // place.
    const auto withPipe = [&](const QString& code, qsizetype rest) {
        Problem("Incomplete Qualifier line: " + line.trimmed() + " Using pipe code of " + code + " instead");
        fields = QStringList{"B", code} + line.mid(rest).split(' ', Qt::SkipEmptyParts);
        line = "B " + code + " " + line.mid(rest);
    };
    if ((line.contains("B G") || line.contains("B  G") || line.startsWith("B C")) && line.size() < kShortQualifier) {
        withPipe(PickPipe(flags.datMissingPipeCode, "MISSING", line.mid(2, 2).trimmed()), 2);
        qualifier = true;
    } else if (line.contains(" HG ") && !afterQualifier) {
        qualifier = hanger = true;
        weldMark_ = line.contains(" WM ");
    } else if (line.size() >= 3 && QString("B P|P X|B X|B x|G P|B/G|G/B|C/B|C H|B H|G H").contains(line.left(3)) &&
               !afterQualifier) {
        // The list is searched for the line's first three characters, not the other way round. The
        // length test comes first because a shorter text such as "B" would be found in it too.
        qualifier = true;
        if (line[2] == 'X')
            withPipe(PickPipe(flags.datXPipeCode, "X", line.mid(4, 2).trimmed()), 4);
    }
    if (!qualifier)
        return false;
    // The old flag is saved before it is overwritten; CreatePipeGroup needs both to see two hanger
    // sections in a row.
    prevQualifierHanger_ = hanger_;
    hanger_ = hanger;
    if (!hanger)
        weldMark_ = false;
    ReadQualifier(fields ? *fields : line.split(' ', Qt::SkipEmptyParts));
    return true;
}

// The fields go by position: in "B P40 G 1 RED" they are finish, pipe code, fitting type, outlet
// size and colour. A missing one reads as empty text.
void DatReader::ReadQualifier(const QStringList& tokens) {
    // Multiplier, level, join and weld belong to the items of the section before and must not
    // carry over into this one.
    label_.clear();
    qtyMultiplier_ = 1;
    level_ = 0;
    join_ = false;
    weld_ = false;
    linesSinceQualifier_ = 0;
    const QString finish = tokens.value(0);
    pipeFinish_ = fitFinish_ = finish;
    // "B/G" gives the pipe finish B and the fittings finish G; a single letter serves both.
    if (finish.size() == 3) {
        pipeFinish_ = finish.left(1);
        fitFinish_ = finish.mid(2, 1);
    }
    pipeCode_ = tokens.value(1);
    fitType_ = tokens.value(2);
    outletSize_ = tokens.value(3);
    colorGiven_ = tokens.size() > 4;
    color_ = colorGiven_ ? tokens.value(4) : defaultColor_;
    if (color_.trimmed().isEmpty())
        color_ = "NONE";
}

// Fills the current group row, which the caller must have appended or put in edit, and must post
// afterwards.
void DatReader::WriteGroupColumns(bool withColor) {
    DataSet& groups = job_.groups;
    const ListingDefaults& defaults = db_.Defaults();
    const QString pipe = hanger_ ? defaults.listDefPipeCode : dtj_.PipeCode(pipeCode_);
    groups.Set(PipeGroup::EndOp, hanger_ ? defaults.listDefEndop : TranslateFitType(fitType_));
    groups.Set(PipeGroup::Finish, FinishName(pipeFinish_));
    groups.Set(PipeGroup::PipeCode, pipe);
    groups.Set(PipeGroup::PipeCode0, pipe);
    // With HG in the pipe code's place the group gets no outlet columns. Otherwise the prefix
    // sends the size to "MetOutletSize" in a metric job and to "OutletSize" in others.
    if (pipeCode_ != "HG") {
        groups.Set(PipeGroup::OutletType, outletType_);
        groups.Set(prefix_ + "OutletSize", outletSize_);
    }
    if (withColor)
        groups.Set(PipeGroup::Color, color_);
    groups.Set(PipeGroup::TKtype, defaults.listDefKind);
    groups.Set(PipeGroup::TKoutlet, defaults.listDefTKOutlet);
    // A metric job works its group sizes out from the millimetres, and would lose a ten-key outlet without them.
    groups.Set(PipeGroup::MetTKoutlet, VarInchSizeToMetric(Value(defaults.listDefTKOutlet), fractions_));
}

// Hanger qualifiers that follow one another in the same colour share one group: the last row is
// filled again and the sort count stays as it is.
void DatReader::CreatePipeGroup() {
    DataSet& groups = job_.groups;
    groups.Last();
    const bool fillLast =
        hanger_ && prevQualifierHanger_ && !groups.IsEmpty() && groups.Current().Trimmed(PipeGroup::Color) == color_;
    if (fillLast) {
        groups.Edit();
    } else {
        groups.Append();
        groups.Set(PipeGroup::SortOrder, ++groupCount_);
    }
    // A qualifier that lacks its fitting type has the outlet size in its place.
    if (Number(fitType_) > 0) {
        // Kept aside because the next line overwrites the field, and the size may still be needed
        // as the outlet size.
        const QString size = fitType_;
        fitType_ = db_.Pipes().PipeAcceptsEndOp(dtj_.PipeCode(pipeCode_), "T", true) ? "C" : "G";
        Problem("Missing Fitting Type on Qualifier line " + lineNumber_ + ", using " + fitType_ + " instead");
        // The fields after it have moved up one place: "B P40 1 RED" has outlet size 1 and colour RED.
        const bool shifted = !outletSize_.isEmpty() && Number(outletSize_) <= 0 && !colorGiven_;
        if (shifted)
            color_ = outletSize_;
        // "B P40 1" leaves the outlet size empty, and "B P40 1 RED" leaves a colour there; in both
        // the 1 becomes the outlet size.
        if (outletSize_.isEmpty() || shifted) {
            Problem("Assuming Outlet size of " + size + " on Qualifier line " + lineNumber_);
            outletSize_ = size;
        }
    }
    WriteGroupColumns(true);
    groups.Post();
    groupId_ = groups.Current()[PipeGroup::ID];
    // Set only after the columns are written, so that FinishName, called from there, still sees
    // whether the section before was a hanger one.
    lastWasHanger_ = hanger_;
    lastToken_ = "999";
}

void DatReader::NewColorGroup(const QString& color) {
    DataSet& groups = job_.groups;
    // Before the first qualifier there is no section to take the colour, and its items are not read.
    if (groups.IsEmpty())
        return;
    color_ = color;
    // A group without lines is simply recoloured. Once it has lines, the new colour gets a group
    // of its own with the same pipe, finish and outlet, and the lines already written keep theirs.
    if (!groupsWithLines_.contains(groupId_)) {
        groups.Locate(PipeGroup::ID, groupId_);
        groups.Edit();
        groups.Set(PipeGroup::Color, color);
        groups.Post();
        return;
    }
    groups.Last();
    groups.Append();
    groups.Set(PipeGroup::SortOrder, ++groupCount_);
    WriteGroupColumns(true);
    groups.Post();
    groupId_ = groups.Current()[PipeGroup::ID];
}

QString DatReader::FinishName(const QString& letter) const {
    if (fitFinish_ == "C" && lastWasHanger_)
        return "Black";
    // The first finish in table order with the same initial wins, so "B" gives the first name that
    // begins with B. An empty or unmatched letter falls through to Black.
    for (const Row& finish : db_.Tables().Table("Finishes")) {
        const QString name = finish.Trimmed("Finish");
        if (!name.isEmpty() && !letter.isEmpty() && name[0] == letter[0])
            return name;
    }
    return "Black";
}

QString DatReader::TranslateFitType(const QString& type) {
    QString read = type;
    if (read == "P") {
        // Below zero means not asked yet. The answer, 1 or 0, stays in the run's flags, so the
        // question comes once and holds for later qualifiers.
        int& answer = context_.flags.datPlainAsThreaded;
        if (answer < 0)
            answer = host_.Ask(
                         "The Qualifier shows a P for Plain end.\r\nDo you wish to use Threaded instead for all "
                         "Qualifiers?",
                         "Odd Qualifier Fitting Type")
                         ? 1
                         : 0;
        if (answer == 1)
            read = "C";
    }
    return dtj_.FitType(read);
}

// Completes a code that the translation does not know with the section's fitting type, C standing
// in for P or none. It also changes the item's sizes, since the names bound below refer to them.
QString DatReader::RebuildCode(const QString& code, DatItem& item) const {
    const QString prefix = fitType_ == "P" || fitType_.isEmpty() ? QString("C") : fitType_;
    auto& [s1, s2, s3, s4] = item.sizes;
    const bool size2Differs = !s2.isEmpty() && s2 != s1;
    QString rebuilt = code;
    if (code == "E") {
        // In a G section an E of sizes 2 and 1 becomes GRE, while 2 and 2, or 2 alone, become GE.
        rebuilt = Number(s2) < 0.1 ? prefix + "E" : size2Differs ? prefix + "RE" : prefix + "E";
    } else if (code == "R") {
        rebuilt = IsGivenSize(s2) && s2 != s1 ? prefix + "R" : "R";
    } else if (code == "T") {
        // In a G section sizes 2, 2 and 1 give GRT. Without a second size the tee is straight, and
        // outside G its other two sizes are filled from the first.
        if (IsGivenSize(s2) && (s2 != s1 || s3 != s1)) {
            rebuilt = prefix + "RT";
        } else {
            rebuilt = prefix + "T";
            if (prefix != "G")
                s2 = s3 = s1;
        }
    } else if (code.size() == 1 || code == "PR") {
        rebuilt = prefix + code;
    } else if (code.size() == 3 && Number(s4) > 0) {
        rebuilt = prefix + code;
    } else if (code == prefix + "E" && size2Differs) {
        rebuilt = prefix + "RE";
    } else if (code == prefix + "T" && !s3.isEmpty() && (s1 != s2 || s2 != s3)) {
        rebuilt = prefix + "RT";
    } else if (!dtj_.HasAbbr(code) && dtj_.HasAbbr(fitType_ + code)) {
        rebuilt = prefix + code;
    }
    if (IsTee(rebuilt) && s2 == "0")
        s2 = s3 = s1;
    // A straight elbow keeps one size: an E of 2 and 2 in a C section has become CE, and its
    // second 2 goes.
    if (QStringList{"CE", "ME", "GE", "DE"}.contains(rebuilt) && IsGivenSize(s2))
        s2.clear();
    return rebuilt;
}

QString DatReader::TranslateAbbr(const QString& given, DatItem& item) {
    // RANDOM stands for the section's own pipe, so with P40 it is looked up as P40.
    QString code = given == "RANDOM" ? pipeCode_ : given;
    if (hanger_ && code.isEmpty()) {
        code = "HGAS";
        Problem("Missing Abbr on Hanger" + (label_.isEmpty() ? QString() : " on line # " + label_) + ".  Assumed HGAS");
    }
    // Kept for the messages, which should name the code as the listing has it and not the rebuilt
    // one.
    const QString original = code;
    if (!dtj_.HasAbbr(code))
        code = RebuildCode(code, item);
    QString result = "?" + original;
    if (const Row* row = dtj_.AbbrRow(code)) {
        item.defaultSize1 = row->Trimmed("Size1");
        result = dtj_.AbbrOf(*row, fitFinish_ == "C");
        // Sizes 4 and 9 give FLNG, 4 and 8 give FLNGR, whatever the translation says. The pairs
        // are compared as text.
        if (code == "CF") {
            const bool standard = std::ranges::any_of(kStandardFlanges, [&](const auto& pair) {
                return item.sizes[0] == pair.first && item.sizes[1] == pair.second;
            });
            result = standard ? "FLNG" : "FLNGR";
        }
    } else if (code.startsWith('P')) {
        result = dtj_.PipeCode(code);
    }
    if (hanger_ && weldMark_)
        result = db_.Words().WeldMarkOfAbbr(result);
    // Tested last because a pipe lookup can also fail with a "?"; the marked text is still
    // returned after the message.
    if (result.startsWith('?'))
        Problem("Could not convert " + original + (label_.isEmpty() ? QString() : " on line # " + label_));
    return result;
}

}  // namespace korvel
