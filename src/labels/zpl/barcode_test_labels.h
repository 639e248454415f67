// Labels on which an administrator sees how the printer draws the two kinds of barcode.
#pragma once

#include "labels/zpl/create_labels.h"

namespace korvel {

struct Context;

/// Writes a label for each text that is not empty, prints the file and offers to show it. Throws `FileError`.
void PrintBarcodeTest(const Context& context, const QString& firstText, const QString& secondText,
                      const LabelFilePrinter& print);

}  // namespace korvel
