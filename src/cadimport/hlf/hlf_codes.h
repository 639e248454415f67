// The design program's sizes, lengths and section names as the catalogue and the job write them, and the
// tables of the translation file (.htj) that its codes are looked up in.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "platform/db/row.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

class Connection;

inline constexpr int kHlfLabelLimit = 14;

/// "2½" gives "2.5", "1-1/4" and "1 1/4" give "1.2", "¾" gives ".7". In a metric project 15 is 12.
QString HlfConvertSize(const QString& text, bool metricSizes);
/// A hanger's size or length: "1 1/2" gives "1.5", "5/8" ".625", "1 11/16" "1.6875"; a foot mark stays.
QString HlfConvertHangerSize(const QString& text, bool metricSizes);
/// "6X6X2½" gives 6, 6, 2.5 and an empty fourth size.
std::array<QString, 4> HlfParseFitSizes(const QString& text, bool metricSizes);

/// How lengths are written: feet, a foot mark and inches, or decimal metres.
struct HlfLengths {
    bool metric = false;
    FractionMode fractions = FractionMode::Half;
};
int HlfLengthFeet(const QString& text, const HlfLengths& lengths);
QString HlfLengthInchText(const QString& text, const HlfLengths& lengths);
/// Both together, as the job counts a length.
float HlfLengthInches(const QString& text, const HlfLengths& lengths);
/// Millimetres of a length in metres, the fraction dropped; `RangeError` for a length beyond all reason.
int HlfMillimetres(const QString& text);

/// A label made from a section name: at most 14 characters; `shortened` tells what was cut.
struct HlfLabel {
    QString label;
    QString tooLong;  ///< The label that was wanted, when it did not fit.
};
HlfLabel HlfMakeLabel(const QString& base, bool addNumber, int counter, const QString& letters);
/// The number that a label made by `HlfMakeLabel` from this base carries; nothing for any other label.
std::optional<int> HlfLabelNumber(const QString& label, const QString& base);
QString HlfStripLabelChars(QString text);
/// A name that ends in one of the special characters has each of them coded ("A-B-" gives "A^12^B^12^"),
/// so that such names sort as the design program sorts them.
QString HlfCodePipeTypeChar(const QString& text);
QString HlfDecodePipeTypeChar(const QString& text);

/// The millimetre text of a length in feet and inches.
QString HlfPairText(const Value& feet, const Value& inches, FractionMode fractions);

/// The translation file's row of a pipe type (its PipeAbbr table): of that spelling, or else the first that differs
/// only in letter case, as the project database compares names. The import and the viewer's summary both find a pipe
/// type this way.
const Row* HlfPipeTypeRow(const Rows& pipes, const QString& pipeType);

/// The translation file's tables, read once for the whole import.
struct HtjTables {
    explicit HtjTables(Connection& file);

    Rows abbrs, pipes, oriens, outlets, endOps, misc, hangers;
    RowIndex abbr, abbrNomenclature, orien, outlet, endOp, miscPart, hanger;
};

}  // namespace korvel
