/*
 * Works out the fitting, sizes, lengths and outlet distances of job rows from list numbers, plain
 * inches or millimetres. Both line fills wrap the row in a CheckedLine and write through it. The
 * item has to be filled before the lengths, because the takeout types are looked up from the
 * abbreviation that the item step writes. Outlet distances come from one pass over the job's
 * outlets, in which the position of one row serves the row after it.
 */
#include "listing/job/synch/resynch_fill.h"

#include "core/context.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/outlet_description.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/takeouts.h"
#include "data/open/listing_defaults.h"
#include "listing/checks/checked_line.h"
#include "listing/job/pick_lists.h"
#include "schema/catalogue.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// Anything shorter, in inches, is no length.
constexpr double kShortest = 0.1;

constexpr std::pair<Column<QString>, Column<QString>> kSizes[] = {{Line::Size1, Line::MetSize1},
                                                                  {Line::Size2, Line::MetSize2},
                                                                  {Line::Size3, Line::MetSize3},
                                                                  {Line::Size4, Line::MetSize4}};

// Splits the inches into whole feet and a remainder, so 30 gives 2 feet and 6 inches. The
// millimetres are made from the texts just written, not from `inches`, so that both forms agree
// after rounding; feet and inch must be set first.
void SetLength(Row& row, const LengthColumns& columns, double inches, FractionMode mode) {
    const auto length = static_cast<float>(inches);
    row.Set(columns.feet, InchesToWholeFeet(length));
    row.Set(columns.inch, InchesToText(InchesRemainder(length), mode));
    row.Set(columns.metric, VarFeetInchesToMmText(row.Get(columns.feet), row.Get(columns.inch), mode));
}

void TakeItem(CheckedLine& line, const Row& item) {
    const QString abbr = item.Trimmed(cat::Matl::Abbr);
    line.SetAll({Line::Abbr, Line::Abbr0}, abbr);
    // A size that the line already has wins over the catalogue's. Where the catalogue's is taken,
    // its metric twin is emptied, or the second loop would keep the old metric size beside the new
    // inch size.
    for (const auto& [size, metric] : kSizes) {
        if (line.Blank(size)) {
            line.Set(size, item.Trimmed(size));
            line.Empty({metric});
        }
    }
    line.Set(Line::Finish, item.Trimmed(cat::Matl::Finish));
    line.normAbbr = abbr;
    SetCatalogueItem(line);
    line.Set(Line::Rod, line.db.Groups().IsRodAbbr(abbr));
    for (const auto& [size, metric] : kSizes) {
        if (line.Blank(metric))
            line.Set(metric, VarInchSizeToMetric(line[size], line.mode));
    }
}

void TakeNoItem(CheckedLine& line) {
    using namespace Line;
    // A "?" marks what the import could not translate; it stays for the lister to see.
    if (!line[Abbr].startsWith(u'?')) {
        line.SetAll({Abbr, Abbr0}, line.material.noFittingAbbr);
        line.Empty({Size1, Size2, Size3, Size4});
    }
    // Reset even for a line that keeps its "?", or SetSizesThatAreLengths would act on the flags
    // of an item that the line had before.
    line.SetAll({NoSizes, AbbrTakeoutLength}, 0);
    line.SetAll({IsAbbrLabor, Assembly, Hanger, FtInchEqualSize1, FtInchEqualSize2, UseSize3AsSize1, UseSize3AsSize2,
                 IsOrderByFoot},
                false);
    line.Empty({MetSize1, MetSize2, MetSize3, MetSize4, AbbrTakeoutType});
}

/// Answers whether the length that the line has is centre to centre.
bool SpellOutLength(CheckedLine& line) {
    // The first length found decides, cut before centre: with Inches 40 and InchesCC 43, the 40 is
    // spelled out and the line counts as cut. Millimetres are used only where the inches hold no
    // length.
    if (line[Line::Inches] > kShortest) {
        SetLength(line.row, kCutColumns, line[Line::Inches], line.mode);
        return false;
    }
    if (VarToFloatParsed(line[Line::MetLen]) > 0) {
        line.SetImperialLength(kCutColumns);
        return false;
    }
    if (line[Line::InchesCC] > kShortest)
        SetLength(line.row, kCentreColumns, line[Line::InchesCC], line.mode);
    else if (line.Length(kCentreColumns) <= kShortest && VarToFloatParsed(line[Line::MetLenCC]) > 0)
        line.SetImperialLength(kCentreColumns);
    // Read back from the columns, so a centre length that was already in feet and inches counts
    // too. A line without any length gives false and is treated as cut.
    return line.Length(kCentreColumns) > kShortest;
}

void ChooseTakeoutTypes(CheckedLine& line) {
    line.Set(Line::TakeoutSize, line.group->Trimmed(PipeGroup::TKoutlet));
    line.Set(Line::MetTakeoutSize, VarInchSizeToMetric(line[Line::TakeoutSize], line.mode));
    line.Set(Line::AbbrTakeoutType, line.db.Takeouts().GetAbbrTakeoutType(line[Line::Abbr]));
    // Only a blank type is filled, and only when the second letter of EndOp is T: "GT" qualifies,
    // "TG" does not.
    if (line.Blank(Line::TakeoutType) && !line.Blank(Line::AbbrTakeoutType) && line[Line::EndOp].mid(1, 1) == u"T")
        line.Set(Line::TakeoutType, UsualThreadedTakeout(line.db));
}

void SetSizesThatAreLengths(CheckedLine& line) {
    const auto inches = static_cast<float>(line[Line::Inches]);
    for (const auto& [isLength, size] :
         {std::pair{Line::FtInchEqualSize1, Line::Size1}, {Line::FtInchEqualSize2, Line::Size2}}) {
        if (line[isLength] && inches > kShortest && line.Blank(size))
            line.Set(size, InchesToQuarterText(inches, line.mode));
    }
    if (line.centreToCentre && line[Line::Assembly]) {
        // A rod entered centre to centre is cut short by its takeouts, whatever the job's reports deduct.
        const float takeout =
            line.db.Takeouts().GetHangerTakeoutKind(line[Line::Abbr], line[Line::Size1], RodTakeouts::Deducted);
        // Size2 holds the rod's length here: 24 with takeouts of 1.5 becomes 22.5.
        const auto rod = static_cast<float>(TextToFloatParsed(line[Line::Size2]));
        line.Set(Line::Size2, InchesToQuarterText(rod - takeout, line.mode));
    }
}

// `previousPosition` is the inch position of the outlet before this one on the same line, or 0 for
// the first. A position in inches is tried first; one in millimetres is used only when that branch
// does not apply.
void FillDistance(const JobSession& job, Row& outlet, double previousPosition) {
    const FractionMode mode = job.context.fractionMode;
    const auto toMm = [](double inches) { return inches * kMmPerInch; };
    if (outlet[Outlets::Inch] > 0 && outlet.Trimmed(Outlets::sInch).isEmpty()) {
        SetLength(outlet, kCutColumns, TapeDistance(previousPosition, outlet[Outlets::Inch], mode), mode);
        outlet.Set(Outlets::mm, TapeDistanceMm(toMm(previousPosition), toMm(outlet[Outlets::Inch])));
        // A metric job is cut by the millimetres that the design gave, not by their rounded inches.
        if (job.header[JobHeader::Metric])
            outlet.Set(Outlets::MetLen, QString::number(outlet[Outlets::mm]));
    } else if (outlet[Outlets::mm] > 0 && outlet.Trimmed(Outlets::Running).isEmpty()) {
        // The position is stored in inches as well, 1270 mm as 50, because the next outlet's
        // distance is measured from this outlet's Inch.
        outlet.Set(Outlets::Inch, outlet[Outlets::mm] / kMmPerInch);
        SetLength(outlet, kCutColumns, TapeDistance(previousPosition, outlet[Outlets::Inch], mode), mode);
        if (job.header[JobHeader::Metric])
            outlet.Set(Outlets::MetLen, QString::number(TapeDistanceMm(toMm(previousPosition), outlet[Outlets::mm])));
    }
    if (outlet.Trimmed(Outlets::Orien).isEmpty())
        outlet.Set(Outlets::Orien, "1");
    if (outlet.Trimmed(Outlets::Outlet).isEmpty())
        outlet.Set(Outlets::Outlet, job.db.Defaults().listDefWeldOutlet);
}

}  // namespace

// A length counts as unfilled while Inches is positive but feet are 0 and the inch text is empty.
// One given only in millimetres or centre to centre does not by itself make this true.
bool LineNeedsFilling(const Row& line) {
    return (!line.Trimmed(Line::ListNo).isEmpty() && line.Trimmed(Line::Abbr).isEmpty()) ||
           (line[Line::Inches] > 0 && line[Line::Feet] == 0 && line.Trimmed(Line::sInch).isEmpty());
}

void FillLineItem(JobSession& job, Row& row) {
    CheckedLine line(job, row);
    if (line.Blank(Line::SizeP) && !line.Blank(Line::MetSizeP))
        line.Set(Line::SizeP, VarMetricSizeToInch(line[Line::MetSizeP], line.mode));
    else if (line.Blank(Line::MetSizeP))
        line.Set(Line::MetSizeP, VarInchSizeToMetric(line[Line::SizeP], line.mode));
    if (const Row* item = job.db.ListNos().ItemRow(line[Line::ListNo]))
        TakeItem(line, *item);
    else
        TakeNoItem(line);
}

/// In a metric job the millimetres are what was measured, as the line's check keeps them: their inches, rounded
/// to the quarter, would lose a few. The other length is the takeouts', unless none were taken out.
void KeepMeasuredMillimetres(CheckedLine& line, const QString& cutMm, const QString& centreMm) {
    const LengthColumns& measured = line.centreToCentre ? kCentreColumns : kCutColumns;
    const QString mm = line.centreToCentre ? centreMm : cutMm;
    if (!line.marks.metric || VarToIntParsed(mm) <= 0)
        return;
    // For example, 1000 mm is 39.37 in, which to the quarter is 39.25 and would come back as 997
    // mm.
    line.Set(measured.metric, mm);
    if (line.Length(kCutColumns) == line.Length(kCentreColumns))
        line.Set((line.centreToCentre ? kCutColumns : kCentreColumns).metric, mm);
}

void FillLineLengths(JobSession& job, Row& row) {
    CheckedLine line(job, row);
    // Taken before anything is spelled out, because the steps below overwrite the metric columns.
    const QString cutMm = line[Line::MetLen], centreMm = line[Line::MetLenCC];
    line.centreToCentre = SpellOutLength(line);
    ChooseTakeoutTypes(line);
    // Without a pipe size no takeouts are applied: the length that the line has is copied over the
    // other, so cut and centre are equal.
    if (!line.Blank(Line::SizeP))
        ApplyTakeouts(line);
    else if (line.centreToCentre)
        line.CopyLength(kCentreColumns, kCutColumns);
    else
        line.CopyLength(kCutColumns, kCentreColumns);
    line.SetMetricLength(kCutColumns);
    line.SetMetricLength(kCentreColumns);
    KeepMeasuredMillimetres(line, cutMm, centreMm);
    // SetSizesThatAreLengths reads Inches, so it is stored first. It also makes a later run take a
    // centre to centre line as cut, so that a rod's takeouts are not deducted again.
    line.Set(Line::Inches, line.Length());
    line.Set(Line::InchesCC, line.Length(kCentreColumns));
    SetSizesThatAreLengths(line);
}

void FillOutletDistances(JobSession& job) {
    for (int position = 0; position < job.outlets.RecordCount(); ++position) {
        const Row& outlet = job.outlets.RowAt(position);
        if (outlet.Trimmed(Outlets::Abbr).startsWith(u'?'))
            continue;
        // Relies on the outlets of one line lying next to each other, in order of position. With
        // outlets at 12 and 30, the second is measured from 12; the first outlet of the next line
        // starts from 0. A skipped "?" row still serves as the previous one.
        const Row* previous = position > 0 ? &job.outlets.RowAt(position - 1) : nullptr;
        const bool follows = previous && (*previous)[Outlets::LineID] == outlet[Outlets::LineID];
        job.outlets.Update(job.outlets.IdAt(position),
                           [&](Row& row) { FillDistance(job, row, follows ? (*previous)[Outlets::Inch] : 0); });
    }
}

void FillOutletItems(const JobSession& job, const Row& line, Row& outlet) {
    using namespace Outlets;
    const TModDB& db = job.db;
    if (outlet.Trimmed(Desc).isEmpty())
        outlet.Set(Desc, GetWeldOutletDesc(db, {outlet.Trimmed(Outlet), line.Trimmed(Line::SizeP), outlet.Trimmed(Size),
                                                line.Trimmed(Line::PipeFinish)}));
    // An empty Outlet is what lets OutletListNo decide the type and size. FillOutletDistances puts
    // the default into an empty Outlet, after which this list number is no longer looked at.
    if (const Row* type = outlet.Trimmed(Outlet).isEmpty() ? db.ListNos().ItemRow(outlet[OutletListNo]) : nullptr) {
        outlet.Set(Outlet, db.WeldOutlets().OutletTypeOfAbbr(type->Trimmed(cat::Matl::Abbr)));
        outlet.Set(Size, type->Trimmed(cat::Matl::Size2));
        outlet.Set(MetSize, VarInchSizeToMetric(outlet[Size], job.context.fractionMode));
    }
    if (const Row* item = outlet.Trimmed(Abbr).isEmpty() ? db.ListNos().ItemRow(outlet[ListNo]) : nullptr) {
        for (const auto& column : {Abbr, Size1, Size2, Size3, Size4, Finish})
            outlet.Set(column, item->Trimmed(column));
        outlet.Set(Abbr0, outlet[Abbr]);
    }
}

}  // namespace korvel
