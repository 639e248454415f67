// What the bundle ID sheets show: the bundles of the chosen kinds, each with its labels, pieces and weight.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "data/cutting/work_rows.h"

namespace korvel {

/// The kind boxes of the ID sheet window.
struct SheetKinds {
    bool line = true, nipple = true, main = true, weld = true, hanger = true, assembly = true;
    bool hangerShown = true, assemblyShown = true;
};

/// The pieces whose bundles the ID sheets list. With only Hanger ticked only hanger bundles are listed, and with
/// no kind ticked none.
RowFilter SheetKindFilter(const SheetKinds& kinds);

struct SheetLabel {
    QString label;
    int count = 0;
    QString mark;  ///< "*" for a non-welded main.
};

struct TagSummary {
    QString tag;
    int pieces = 0;
    double weight = 0;     ///< Pounds.
    QString colorCode;     ///< Of the tag's first piece.
    QStringList colours;   ///< Every colour its pieces have, in their order.
    QString kindCode;      ///< BundlingInfo of the tag's first piece.
    int lineTypeCode = 0;  ///< The scheduler's kind of the tag's first piece: 0 line, 1 nipple, 3 welded, 4 non-welded,
                           ///< 7 hanger, 8 assembly.
    bool preselected = false;  ///< Some piece has not been reported to the scheduler.
    std::vector<SheetLabel> labels;

    /// "A1 (2), A2"
    QString SummaryText() const;
    /// The colours of a bundle that holds pieces of several, "YELLOW/ORANGE"; of one without any, the first piece's.
    QString Colour() const;
    /// "BDL1   PCS=3:  A1 (2), A2"
    QString Caption() const;
    bool Repeated() const;  ///< Some label stands for more than one piece.
};

/// One summary per tag, in bundle order, of the pieces both filters take. `lineTypeCode` gives the kind of a piece.
std::vector<TagSummary> SummarizeTags(const Rows& rows, const RowFilter& output, const RowFilter& kinds,
                                      const std::function<int(const Row&)>& lineTypeCode = {});

/// The kind boxes that a window of the section starts with; hangers and assemblies as the job has them.
SheetKinds SheetKindsOfSection(int sectionCode, bool hasHangers, bool hasAssemblies);

/// The Label Columns box: 4 to 8.
int LabelColumnsOf(const QString& text);
/// The QR boxes, each within its range; a Top below its range is put back to 0.15.
QString QrScaleText(const QString& text);
QString QrRightText(const QString& text);
QString QrTopText(const QString& text);

}  // namespace korvel
