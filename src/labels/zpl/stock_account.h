// The stock length that is on the saw, and how many pieces and lengths the run has used.
#pragma once

#include <QString>

namespace korvel {

struct ReportOptions;

/// One kind of stock pipe.
struct StockPipe {
    QString key;  ///< The finish followed by the pipe code.
    QString size = {};

    bool operator==(const StockPipe&) const = default;
};

enum class Cut {
    FullLength,  ///< The piece is a whole stock length.
    Rest,        ///< It is all that was left of one.
    Sawn,
};

class StockAccount {
public:
    explicit StockAccount(const ReportOptions& report) : report_(report) {}

    /// A full length of `lengthFeet` is left.
    void Refill();
    /// Refills, and counts one more length.
    void StartLength();
    bool Fits(double inches) const { return inches <= remaining_; }
    /// The piece leaves something over, also of a length that has none of its tolerance.
    bool FitsWithRest(double inches) const;
    bool IsUntouched() const { return remaining_ == FullLength(); }
    /// Takes the piece and the saw's kerf off what is left.
    void Take(double inches);
    /// What the piece just taken asks of the saw; counts it.
    Cut CountCut(double inches);

    StockPipe lastPipe{"FIRST LABEL"};  ///< Of the last stock label.
    double lengthFeet = 0;
    int pipeCutCount = 0;  ///< Pieces from the current length.
    int totalCuts = 0;
    int pipeLengthCount = 0;

private:
    float FullLength() const;

    const ReportOptions& report_;
    float remaining_ = 0;
};

}  // namespace korvel
