// Packing pieces into stock lengths ("sticks"). The saw operator and the quotes rely on this very order.
#pragma once

#include <QHash>
#include <map>

#include "data/cutting/first_fit.h"
#include "data/cutting/work_rows.h"

namespace korvel {

class TModDB;
struct ReportOptions;
enum class OrderingType;

/// Whether pieces of different colours are kept on different sticks and racks.
bool GroupsByColor(const TModDB& db, OrderingType type);
/// Short pipe travels with its rack, after the long pipe; or it is left out of the racks.
bool ShortPipeFollowsRack(const ReportOptions& options);
bool ShortPipeIsUnracked(const ReportOptions& options);

enum class Packing {
    Tally,   ///< By pipe and size; counts sticks.
    Scrap,   ///< By list number; counts sticks.
    Labels,  ///< By pipe and size; gives only the cut order.
};

struct PackingRules {
    Packing packing;
    bool byColor = false;
    bool optimize = true;  ///< Without it, no piece is brought forward to fill a stick.
};

/// These run on from one pass to the next.
struct PackCounters {
    int cutOrder = 0;
    int group = 0;
};

class StickPacker {
public:
    /// `rows` are unlabelled, and in the order in which they are to be tried.
    StickPacker(const TModDB& db, const RowView& rows, PackingRules rules, PackCounters& counters);

    /// Labels and numbers `pass`, which is all or some of the rows, in their order.
    void Pack(const RowView& pass);

private:
    struct Kind {
        int pipe = -1;
        int color = -1;
        auto operator<=>(const Kind&) const = default;
    };
    struct Piece {
        Row* row;
        Kind kind;
        double inches;
        float stock;
        bool stockLength;  ///< The catalogue gives the pipe a stock length of its own: not special, not unset.
        bool combined;
        bool wholeLength;     ///< Pipe ordered by its abbreviation.
        bool spare;           ///< Short pipe that is cut from the rack's offcuts.
        int line = 0;         ///< Of the job, for the labels: its OldID.
        int fittingLine = 0;  ///< The line of the fitting added to it.
        int shelf = -1;
        int shelfPlace = 0;
        int passPlace = -1;
    };
    /// The pieces that may share a stick.
    struct Shelf {
        std::vector<int> pieces;
        FirstFit lengths{0};
    };

    /// `last` is the piece described before, if any.
    Piece Describe(Row& row, const Piece* last);
    /// Whether the row names the same pipe, size, colour and abbreviation as the last one described.
    bool LikeLastDescribed(const Row& row, const Row& last) const;
    void FillShelves();
    void BeginPass(const RowView& pass);
    Piece& Current() { return *pass_[cursor_]; }
    bool AtEnd() const { return cursor_ == std::ssize(pass_); }
    void GoToFirst() { cursor_ = open_.From(0); }
    void ChoosePiece();
    void CountWholeLength();
    const Piece* FindFit();
    void Label(Piece& piece);
    void Place();
    void NumberLabel(Piece& piece);
    void NumberFittings();
    void PassOverFittings();
    void EndRound();

    const TModDB& db_;
    const ReportOptions& options_;
    const PackingRules rules_;
    PackCounters& counters_;
    QHash<QString, int> textNumbers_;
    std::vector<Piece> pieces_;
    QHash<const Row*, int> pieceOfRow_;
    std::vector<Shelf> shelves_;
    std::map<Kind, int> shelfOfKind_;

    std::vector<Piece*> pass_;
    LineCopies copiesOfLine_{{}};  ///< Places of the pass.
    RemainingPlaces open_{0};
    int cursor_ = 0;
    int waiting_ = 0;
    Kind lastKind_;
    const Row* lastRow_ = nullptr;
    float left_ = 0;  ///< Inches of the current stick.
    int sticks_ = 0;  ///< Of the current group.
};

}  // namespace korvel
