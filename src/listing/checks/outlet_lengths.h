// The four forms of an outlet's distance (cut and centre to centre, imperial and metric), and texts made of them.
#pragma once

#include <QString>

#include "tessellib/fraction_mode.h"

namespace korvel {

class JobSession;
class Row;

/// Derives the other three forms from the one that the user enters. `takeout` is that of the line's fitting.
void SyncOutletLengths(const JobSession& job, Row& outlet, double takeout);

/// Feet and inches, with a blank before a single digit of feet so that a column of them lines up.
QString AlignedLengthText(float inches, FractionMode mode);

/// The remark beside an outlet, in each of the four ways to show lengths.
struct OutletRemarks {
    QString cut = {};
    QString cc = {};
    QString metric = {};
    QString metricCC = {};

    static OutletRemarks Same(const QString& text) { return {text, text, text, text}; }
    /// What is left of the pipe after its last outlet.
    static OutletRemarks ToEnd(const Row& line, float inches, int millimetres, FractionMode mode);
    void StoreIn(Row& outlet) const;
};

inline constexpr char kDuplicateOrien[] = "Duplicate Orien";

}  // namespace korvel
