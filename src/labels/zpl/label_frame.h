// What labels of every kind share: the job's header and footer, and the length barcode that ends a piece's label.
#pragma once

#include "labels/zpl/label_run.h"

namespace korvel {

enum class HeaderTitle { None, Color };

struct Footer {
    int page = 0;  ///< In the fabrication report.
    bool ofPiece = false;
};

/// Where the job's identifier and project stand at the foot of a label, for the stock in use.
int FooterTop(const LabelRun& run);

void ZplLabelHeader(LabelRun& run, HeaderTitle title);
void ZplLabelFooter(LabelRun& run, Footer footer);
/// The footer, the barcode if one is wanted, and the end of the label.
void ZplBarcodeField(LabelRun& run, const QString& code, Footer footer);
/// The same without a barcode.
void FinishLabel(LabelRun& run, Footer footer = {});

}  // namespace korvel
