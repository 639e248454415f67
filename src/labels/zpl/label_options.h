// What the user chose in the labels window. Stock, barcodes and optimising are read from `context.report`.
#pragma once

#include <QString>
#include <functional>

namespace korvel {

/// A kind is true when its box is both checked and enabled.
struct LabelKinds {
    bool branchline = false;
    bool vorlet = false;
    bool nipple = false;
    bool nippleGxG = false;
    bool weld = false;
    bool nonWeldMain = false;
    bool hanger = false;
    bool assembly = false;

    /// Vorlets alone start no run.
    bool Any() const { return branchline || nipple || nippleGxG || weld || nonWeldMain || hanger || assembly; }
};

struct LabelOptions {
    QString workFolder;   ///< Where the job is open: its own folder, or the local one of a checked-out job.
    QString jobFolder;    ///< Where the files end up.
    QString jobFileName;  ///< "1234.job"
    int branch = 0;       ///< The branch's SortOrder.

    LabelKinds kinds;
    bool allPiecesMode = true;  ///< False for a reprint of the selected lines, each `LabelSelectQty` times.

    bool createFile = true;
    bool showFile = false;
    bool printerOutput = false;
    bool simpleFile = false;
    bool napSawCsv = false;

    bool combineWeldMain = false;  ///< The box is checked.
    bool weldArrow = false;
    bool leftToRight = true;
    bool reverseWeldDims = false;
    bool outletDetail = false;
    bool noWeldSymbol = true;
    int couponCount = 0;

    bool metricLengths = false;
    bool metricSizes = false;
    bool showQuarter = false;
    bool trackPages = false;

    /// The window's own line of progress.
    std::function<void(const QString&)> showStatus = [](const QString&) {};
};

}  // namespace korvel
