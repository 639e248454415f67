/*
 * Holds the state that the stages of a line's check share, and the small steps they have in
 * common: setting columns, converting and copying lengths, and putting checks off. The constructor
 * reads the job, its marks and the line's group once, and the stages then write through `row`.
 */
#include "listing/checks/checked_line.h"

#include "core/context.h"
#include "data/catalogue/item_groups.h"
#include "tessellib/inches.h"

namespace korvel {

// Members are initialised in the order the struct declares them, and some read earlier ones:
// `material` needs `db`, `rollUp` needs `entry`, and `branch` needs `marks`. Reordering the
// declarations would break that.
CheckedLine::CheckedLine(JobSession& session, Row& line)
    : job(session),
      row(line),
      db(session.db),
      material(db.Material()),
      marks(session.Marks()),
      entry(session.Entry()),
      rollUp(entry.rollUp),
      mode(session.context.fractionMode),
      group(session.FindGroup(line[Line::PipeID])),
      hadFtInchSize1(line[Line::FtInchEqualSize1]),
      hadFtInchSize2(line[Line::FtInchEqualSize2]),
      branch(marks.branchIndex) {
    const bool keepsItsOwn = Edited(LineColumn::Whole) || marks.loadingJob;
    // A forced choice wins. Failing that, a line checked as a whole or being loaded keeps its own
    // CCinput, and any other follows the job's present setting.
    centreToCentre = marks.forcedLengthCC.value_or(keepsItsOwn ? line[Line::CCinput] : marks.lengthsCC);
}

void CheckedLine::SetAll(std::initializer_list<ColumnName> columns, const Value& value) {
    for (const ColumnName& column : columns)
        row.Set(column, value);
}

// `recheck` is only ever raised here, so one variable can gather the outcome of several flags.
bool CheckedLine::Flag(const Column<bool>& flag, bool bad, bool& recheck) {
    if (row[flag] == bad)
        return false;
    row.Set(flag, bad);
    recheck = true;
    return true;
}

bool CheckedLine::ItemOrSizesTouched() const {
    using enum LineColumn;
    return Touched({SizeP, Abbr, Merrow, BrennicPartName}) || SizesChanged();
}

bool CheckedLine::IsSlipOnFlange() const {
    // `normAbbr` is empty after construction, so this only means something once a stage has filled
    // it.
    return db.Groups().IsSlipOnFlangeAbbr(normAbbr);
}

float CheckedLine::Length(const LengthColumns& columns) const {
    return CloseNippleLength(row.Get(columns.feet), row.Get(columns.inch), mode);
}

void CheckedLine::SetMetricLength(const LengthColumns& columns) {
    Set(columns.metric, VarFeetInchesToMmText(row.Get(columns.feet), row.Get(columns.inch), mode));
}

void CheckedLine::SetImperialLength(const LengthColumns& columns) {
    Set(columns.feet, MmToFeet(row.Get(columns.metric)));
    Set(columns.inch, MmToInchRemainderText(row.Get(columns.metric), mode));
}

// All three columns are copied as they stand, which avoids the rounding of a conversion between
// units.
void CheckedLine::CopyLength(const LengthColumns& from, const LengthColumns& to) {
    Set(to.feet, row.Get(from.feet));
    Set(to.inch, row.Get(from.inch));
    Set(to.metric, row.Get(from.metric));
}

void CheckedLine::ClearLengthColumns() {
    SetAll({Line::Feet, Line::FeetCC}, {});
    Empty({Line::sInch, Line::sInchCC, Line::MetLen, Line::MetLenCC});
}

void CheckedLine::Later(void (*check)(JobSession&, int), int lineId) const {
    // The job, the function and the id are captured, but not `this`, so the check can run after
    // this object is gone.
    job.Later([&session = job, check, lineId] { check(session, lineId); });
}

}  // namespace korvel
