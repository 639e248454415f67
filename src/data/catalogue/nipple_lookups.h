// `db.Nipples()`: the stocked nipple or drop that takes the place of a short piece of pipe.
#pragma once

#include "data/catalogue/item_key.h"
#include "data/mod_db.h"

namespace korvel {

/// Stands for the list number of a nipple that nobody stocks.
inline constexpr char kNotAvailable[] = "N/A";

/// A nipple of no length is a close nipple, threaded all along: "CLO" where its length would print.
inline bool IsCloseNippleLength(double inches) {
    return inches <= 0.01;
}

struct NippleRequest {
    QString abbr = {};    ///< The line's own. When it is a nipple, `listNo` is the answer.
    QString listNo = {};  ///< The line's own.
    QString finish = {};
    QString size = {};
    double inches = 0;        ///< 0 is a close nipple.
    QString nippleAbbr = {};  ///< Heeded only when it is a Schedule 80 nipple.
    QString pipeCode = {};
    bool importNip = false;
    bool useSch80Nip = false;
    int branch = 0;
    QString endOp = {};
};

struct NippleItem {
    QString listNo;            ///< Or `kNotAvailable`.
    QString nippleFinishUsed;  ///< The finish asked for, unless the nipple was changed to galvanized.

    bool Found() const { return !listNo.isEmpty() && listNo != QLatin1String(kNotAvailable); }
};

class NippleLookups : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    /// What a line's nipple columns ask for, with the current job's choices and branch.
    NippleRequest RequestOf(const Row& line) const;
    NippleItem FindMatlForLine(const NippleRequest& request) const;
    /// The length by which a piece of pipe is matched to a stocked nipple: its inches, but none for a piece typed
    /// "CLO", which counts 2" wherever it is cut and is still a close nipple, as the tally pulls it.
    static double PieceInches(const Row& line);
    /// Inches; 0 when it is no nipple item. A close nipple is half an inch shorter than the shortest standard one.
    double NippleLengthOfItem(const ItemKey& item) const;
    /// The stocked drop that replaces a piece with this reducing coupling; "" when there is none.
    QString VorletListNo(const ItemKey& fitting, const QString& endOp, float inches) const;
    /// A piece so short that the branch fits no plastic protectors.
    bool NippleSizeMatches(const QString& abbr, const QString& pipeSize, float inches) const;

    bool IsNippleKindAbbr(const QString& abbr) const;
    bool IsCloseNippleAbbr(const QString& abbr) const;
    bool IsNippleListNo(const QString& listNo) const;
    bool IsCloseNippleListNo(const QString& listNo) const;
    QString NippleDescription(const QString& listNo) const;
    QString NippleShortDescription(const QString& listNo) const;
};

}  // namespace korvel
