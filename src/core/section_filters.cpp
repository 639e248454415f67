/*
 * Sorts job lines into report sections by their SecType, their flags and the section settings. The
 * row filters test a line already read, and the `Sql` functions build conditions for a query.
 * Where a section has both forms they must choose the same lines, so a change to one belongs in
 * the other too. Nothing is kept between calls: the outcome rests on the line and the arguments
 * alone.
 */
#include "core/section_filters.h"

#include <algorithm>

#include "platform/db/row.h"
#include "schema/job.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

bool IsRodByTheFoot(const Row& line) {
    return line[Line::Rod] && line[Line::IsOrderByFoot];
}

// A Null size is not an empty one, just as `LEN(SizeP)=0` fails for Null in the SQL form.
bool HasNoPipe(const Row& line) {
    const Value& size = line.Get(Line::SizeP);
    return !size.IsNull() && size.ToText().isEmpty();
}

bool AbbrDiffers(const Row& line, const QString& abbr) {
    const Value& own = line.Get(Line::Abbr);
    return !own.IsNull() && CompareText(own.ToText(), abbr) != 0;
}

}  // namespace

bool IsSecType(const Row& line, SecType type) {
    return line.Get(Line::SecType) == Value(type);
}

// A fabricated nipple is judged by its size and not by its SecType. With a weld size of 2.5, one
// of size 2.5 counts and one of size 2 does not; with `nippleIfMainSize` none does.
bool SecType4Filter(const Row& line, FabbedNipples nipples, const SectionSettings& settings) {
    if (!line[Line::IsFabbedNipple])
        return IsSecType(line, SecType::MainPipe);
    return nipples == FabbedNipples::Include && !settings.nippleIfMainSize &&
           VarToFloatParsed(line.Get(Line::SizeP)) >= settings.weldSize;
}

// `nipples` bears only on the second test: a line stored as a welded piece passes even with
// `Exclude`.
bool SecType3Or4Filter(const Row& line, FabbedNipples nipples, const SectionSettings& settings) {
    return SecType3(line) || SecType4Filter(line, nipples, settings);
}

bool SecType5Filter(const Row& line, const SectionSettings& settings) {
    // Rod by the foot that counts as a hanger is listed with the hangers, unless the job ships its hangers loose.
    bool listedLoose = IsSecType(line, SecType::Loose);
    if (IsRodByTheFoot(line))
        listedLoose = !settings.rodAbbrIsHanger || (settings.hangerAsLoose && listedLoose);
    // A job that ships its hangers loose picks each hanger assembly as its parts, with the rest of the loose material.
    const bool looseHanger = settings.hangerAsLoose && line[Line::Assembly] && line[Line::Hanger];
    // `IsLoose` brings in even an assembly that is no hanger, but labour and phantom abbreviations
    // stay out whatever else is set.
    return ((listedLoose && !line[Line::Assembly]) || looseHanger || line[Line::IsLoose]) && !line[Line::IsAbbrLabor] &&
           !line[Line::PhantomAbbr];
}

bool SecType6Or7Filter(const Row& line, const SectionSettings& settings) {
    // Hangers print whatever else they are, and so does by-the-foot material once rod counts as a hanger.
    if (IsSecType(line, SecType::Hanger) || (settings.rodAbbrIsHanger && SecType7(line)))
        return true;
    // With `rodAbbrIsHanger` set, by-the-foot lines have returned above, so this can only add rod
    // stored under another section. Without it, this takes by-the-foot lines other than rod.
    const bool belongs = IsRodByTheFoot(line) ? settings.rodAbbrIsHanger : SecType7(line);
    return belongs && !(settings.hangerAsLoose && line[Line::Assembly]) && !line[Line::PhantomAbbr] &&
           !line[Line::IsLoose];
}

bool HangerAssemblyFilter(const Row& line) {
    return line[Line::Assembly] && !line[Line::Hanger] && HasNoPipe(line) && !line[Line::PhantomAbbr] &&
           !line[Line::IsLoose];
}

bool CutInchesFilter(const Row& line, const SectionSettings& settings) {
    if (line.IsNull(Line::InchesInternal))
        return false;
    const double inches = line[Line::InchesInternal];
    const auto anyOf = [&](std::initializer_list<Column<bool>> flags) {
        return std::ranges::any_of(flags, [&](Column<bool> flag) { return line[flag]; });
    };
    // The first case needs a length, the second practically none. A 12-inch line with a fitting
    // passes if none of these flags is set. A welded line of 0 inches passes when its `AddFitToID`
    // is 0, but not when it is 7.
    const bool looseFitting = inches > 0 && AbbrDiffers(line, settings.noFittingAbbr) &&
                              !anyOf({Line::FitMadeon, Line::FitWelded, Line::Hanger, Line::IsOrderByFoot,
                                      Line::Assembly, Line::IsAbbrLabor});
    return looseFitting || (inches < 0.01 && anyOf({Line::Welds, Line::FitWelded}) &&
                            line.Get(Line::AddFitToID) == Value(0) && !line[Line::PhantomAbbr]);
}

bool AbbrFilter(const Row& line, bool include, const QStringList& nippleAbbrs) {
    const auto differs = [&](const QString& abbr) { return AbbrDiffers(line, abbr); };
    // With `include`, one match makes `all_of` false and the line passes; without, it passes when
    // all differ. A Null abbreviation passes neither way.
    return !line.IsNull(Line::Abbr) && std::ranges::all_of(nippleAbbrs, differs) != include;
}

QString SqlSecType2() {
    return "(SecType=2)";
}

QString SqlSecType5Filter(const SectionSettings& settings) {
    // The text continues `SecType=5`: rod by the foot is added whatever its section, left to its
    // own SecType, or taken out, as in `SecType5Filter`.
    const QString rod = !settings.rodAbbrIsHanger ? " OR (Rod AND IsORderBYFoot)"
                        : settings.hangerAsLoose  ? ""
                                                  : " AND NOT (Rod AND IsOrderBYFoot)";
    return "(((SecType=5" + rod + ") OR (Assembly AND (AddFitToID > 0) AND (LEN(SizeP)=0)))" + " AND NOT Assembly" +
           (settings.hangerAsLoose ? " OR (Assembly AND Hanger)" : "") +
           " OR IsLoose) AND NOT IsAbbrLabor AND NOT PhantomAbbr";
}

QString SqlSecType6Or7Filter(const SectionSettings& settings) {
    // AND binds before OR, so this and the exclusions below apply only to the last alternative.
    // With `rodAbbrIsHanger` that is the rod, and SecType 6 and 7 pass regardless; without it, it
    // is SecType 7, and only 6 does. Brackets around the alternatives would lose hangers marked
    // `IsLoose`, which `SecType6Or7Filter` keeps.
    const QString rod = settings.rodAbbrIsHanger ? " OR (Rod AND IsOrderBYFoot)" : " AND NOT (Rod AND IsOrderBYFoot)";
    return "((SecType=6) OR (SecType=7)" + rod + (settings.hangerAsLoose ? " AND NOT Assembly" : "") +
           " AND NOT PhantomAbbr AND NOT IsLoose)";
}

QString SqlNotCarriedByAPipe(bool groovedFitAsLoose) {
    // A line with `AddFitToID` 0 passes at once. One with 7 and only `FitOtherOnPipe` set passes
    // when `groovedFitAsLoose` is true and fails otherwise.
    return QString("(AddFitToID = 0 OR NOT (FitMadeOn") + (groovedFitAsLoose ? "" : " OR FitOtherOnPipe") + "))";
}

QString SqlHangerAssemblyFilter() {
    return "(NOT Hanger AND Assembly AND LEN(SizeP)=0 AND NOT PhantomAbbr AND NOT IsLoose)";
}

QString SqlAbbrFilter(bool include, const QStringList& nippleAbbrs) {
    QStringList tests;
    // For A and B this gives `(Abbr="A" OR Abbr="B")`, or `(Abbr<>"A" AND Abbr<>"B")` without
    // `include`.
    for (const QString& abbr : nippleAbbrs)
        tests << (include ? "Abbr=\"" : "Abbr<>\"") + DoubleQuotes(abbr) + "\"";
    return "(" + tests.join(include ? " OR " : " AND ") + ")";
}

}  // namespace korvel
