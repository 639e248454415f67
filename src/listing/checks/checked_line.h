// A line on its way through the check: the row, what the stages hand each other, and the stages themselves.
#pragma once

#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "schema/job.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

/// The three columns of the cut length, or of the centre-to-centre length.
struct LengthColumns {
    Column<int> feet;
    Column<QString> inch;
    Column<QString> metric;
};
inline constexpr LengthColumns kCutColumns{Line::Feet, Line::sInch, Line::MetLen};
inline constexpr LengthColumns kCentreColumns{Line::FeetCC, Line::sInchCC, Line::MetLenCC};

/// What stands in place of the inches of a close nipple.
inline constexpr char kCloseNipple[] = "CLO";

struct CheckedLine {
    CheckedLine(JobSession& session, Row& line);

    JobSession& job;
    Row& row;
    const TModDB& db;
    const MaterialSettings& material;
    JobMarks& marks;
    EntryState& entry;
    RollUp& rollUp;
    const FractionMode mode;
    const Row* const group;  ///< nullptr while the line has none.

    bool centreToCentre = false;  ///< Which of the two lengths was entered.
    QString normAbbr;             ///< The abbreviation as the branch's catalogue has it.
    bool pipeFieldsCleared = false;
    bool endOpDefaulted = false;
    bool endsChangedTakeouts = false;
    bool lengthFromSize = false;  ///< The item's size says how long it is, whatever the length columns held.
    bool hadFtInchSize1 = false;  ///< Before the item changed.
    bool hadFtInchSize2 = false;
    int branch = 0;  ///< The job's, or for loose material that of the loose warehouse.

    QString operator[](const Column<QString>& column) const { return row.Trimmed(column); }
    template <class T>
    T operator[](const Column<T>& column) const {
        return row[column];
    }
    bool Blank(const Column<QString>& column) const { return row.Trimmed(column).isEmpty(); }
    void Set(ColumnName column, const Value& value) { row.Set(column, value); }
    void SetAll(std::initializer_list<ColumnName> columns, const Value& value);
    void Empty(std::initializer_list<ColumnName> columns) { SetAll(columns, QString()); }
    /// Stores a problem flag, and raises `recheck` when that changes it. Answers whether it did.
    bool Flag(const Column<bool>& flag, bool bad, bool& recheck);

    /// Any of these was edited, or the whole line is to be checked.
    bool Touched(std::initializer_list<LineColumn> kinds) const { return Edited(LineColumn::Whole) || Edited(kinds); }
    bool Edited(LineColumn kind) const { return job.lineChanges.Has(kind); }
    bool Edited(std::initializer_list<LineColumn> kinds) const { return job.lineChanges.HasAny(kinds); }
    bool SizesChanged() const { return LineSizesChanged(job); }
    bool LengthChanged() const { return LineLengthChanged(job, row); }
    /// The abbreviation, one of its part numbers, one of its sizes, or the pipe size.
    bool ItemOrSizesTouched() const;

    bool HasItem() const { return normAbbr != material.noFittingAbbr; }
    bool SizeIsLength() const { return row[Line::FtInchEqualSize1] || row[Line::FtInchEqualSize2]; }
    bool IsSlipOnFlange() const;
    /// In inches.
    float Length(const LengthColumns& columns = kCutColumns) const;
    void SetMetricLength(const LengthColumns& columns);
    void SetImperialLength(const LengthColumns& columns);
    void CopyLength(const LengthColumns& from, const LengthColumns& to);
    void ClearLengthColumns();

    /// Leaves a check of this or another line for after the post.
    void Later(void (*check)(JobSession&, int), int lineId) const;
};

// line_item.cpp
void NormalizeLineAbbr(CheckedLine& line);
void SetItemProperties(CheckedLine& line);
/// Those of the family `normAbbr`.
void SetCatalogueItem(CheckedLine& line);
void CheckAbbr(CheckedLine& line);
void SetRod(CheckedLine& line);
// line_units.cpp
void MatchSizeAndLength(CheckedLine& line);
void SetUnitTwins(CheckedLine& line);
void ApplyEnteredLengthUnit(CheckedLine& line);
void ApplyEnteredSizeUnit(CheckedLine& line);
// line_lengths.cpp
void CompletePipePiece(CheckedLine& line);
// line_takeouts.cpp
void ChooseTakeouts(CheckedLine& line);
void DeriveOtherLength(CheckedLine& line);
/// The part of that which looks the take-outs up and works the length out, whatever was edited.
void ApplyTakeouts(CheckedLine& line);
// line_material.cpp
void CheckMaterial(CheckedLine& line);
// line_flags.cpp
void CheckPipePiece(CheckedLine& line);
void CheckExtraItem(CheckedLine& line);
/// By the line alone, without regard to a fitting that is added to it.
bool HasBadEndOp(const JobSession& job, const Row& line, const QString& normAbbr);

}  // namespace korvel
