// Where each outlet lies, measured from the start of its pipe, as the listing, labels and the fabrication report
// print it.
#pragma once

#include <QString>

#include "platform/db/row.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

class Connection;
class DataSet;
struct Context;

/// Feet and inches, with a blank before a single digit of feet so that a column of them lines up.
QString AlignedLengthText(float inches, FractionMode mode);

/// The remark beside an outlet, in each of the four ways to show lengths.
struct OutletRemarks {
    QString cut = {};
    QString cc = {};
    QString metric = {};
    QString metricCC = {};

    static OutletRemarks Same(const QString& text) { return {text, text, text, text}; }
    /// What is left of the pipe after its last outlet, in inches of its cut length and in millimetres.
    static OutletRemarks ToEnd(const Row& line, float inches, qint64 millimetres, FractionMode mode);
    void StoreIn(Row& outlet) const;
};

/// Where an outlet lies that is `distance` inches past one at `running`. Distances are held to two decimals, in which
/// eighths and sixteenths would add up to another step along a pipe: each is added as the fraction that it stands for.
float RunningAfter(float running, float distance, FractionMode mode);

/// How many millimetres from the start of its pipe an outlet lies that follows one at `running` millimetres, and
/// lies at `runningInches`. A metric job adds the millimetres typed; an imperial job turns its inches into whole
/// millimetres, since each distance keeps its own millimetres rounded to the step and their sum would drift.
qint64 MillimetresAfter(qint64 running, const Row& outlet, float runningInches, bool byMillimetres);

/// Stores the centre-to-centre twins of the outlet's `Running`, or in a metric job those of its `MetRunning`.
void SetRunningCC(Row& outlet, const Row& line, FractionMode mode, bool byMillimetres);

/// `outlets` holds the line's own, in order of position. When they cannot be stored, none is changed and the
/// user is told.
void CalcRunningLengths(const Context& context, const Row& line, DataSet& outlets);
/// The same for every welded piece, from one reading of the job's outlets. `lineOf` names the job line that a piece
/// is; a line that comes again is measured once.
void CalcRunningLengthsOfPieces(const Context& context, Connection& job, const Rows& pieces, const Column<int>& lineOf);

}  // namespace korvel
