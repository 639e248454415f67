// The printed ID sheet of a bundle: the job, the bundle's labels in columns, its tag, pieces, weight and colour,
// the bundler's initials and the job number, with the help video's QR picture in the corner.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "bundling/id_sheets.h"
#include "platform/report/report.h"

namespace korvel {

/// Where the help picture stands, in inches from the top and from the right margin; 9 is its usual scale.
struct QrPlacement {
    double top = 0.19;
    double right = 1.0;
    double scale = 9;
};

struct SheetLayout {
    QString projectName;
    QString companyName;
    QString jobNumber;
    QString version;
    QString initials;   ///< Of the one who prints the sheets.
    QString colorText;  ///< The job's tag colour when its branch prints colour texts; else empty.
    int columns = 8;
    QrPlacement qr;
    QImage helpPicture;  ///< The shop's own picture; without one the help video's address is drawn as a QR code.
    QString helpVideo;
    QImage logo;
};

/// The labels' width on the sheet, in inches, shared by the columns.
inline constexpr double kLabelsWidth = 6.8;

/// One sheet per bundle, continued on a further sheet when its labels do not fit one. Both must outlive it.
ReportDefinition IdSheetReport(const SheetLayout& layout, const std::vector<TagSummary>& bundles);

/// The size in points, at most 16, at which every label of the bundle fits its column.
int SmallestLabelSize(const TagSummary& bundle, int columns);

}  // namespace korvel
