// `db.Words()`: the texts that labels and reports print, in the language of the output.
#pragma once

#include <QString>

#include "data/mod_db.h"

namespace korvel {

/// The families that older jobs named without the "I" of imported fittings. Their endings ("RM") count too.
bool IsMechTeeAbbr(const QString& abbr);
QString MechTeeAbbrWithI(const QString& abbr);

/// In the orientation texts, `fromLeft` is the view from the start of the pipe. An unknown code gives "".
class Texts : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    /// The dictionary's row for the current output wins over a general one. An unknown text stays English.
    QString Translate(const QString& english) const;

    bool OrientationExists(const QString& orien) const;
    QString OrientationPrintout(const QString& orien, bool fromLeft) const;
    QString OrientationPrintoutSpanish(const QString& orien, bool fromLeft) const;
    QString CombinedOrientationPrintout(const QString& orien, bool fromLeft, const QString& size1, const QString& size2,
                                        bool spanish) const;

    /// Sizes, finish and description: "2 x 1 Glv Reducing Elbow".
    QString GetRangeSizesDesc(const QString& listNo) const;
    /// The finish itself when it has no short form.
    QString GetLabelFinish(const QString& finish) const;
    QString GetPipeLabelDesc(const QString& pipeCode) const;

    /// The current branch's abbreviation, with its number raised by one when the family carries a weld mark.
    QString WeldMarkOfAbbr(const QString& abbr) const;
    /// The length of the colour name that the text starts with, or 0.
    int LeadingColorLength(const QString& text) const;
};

}  // namespace korvel
