/*
 * Measures the free space of the program's drive, the data drive and C, and turns the numbers into
 * a line of statistics and, below a limit, a warning.
 */
#include "core/disk_space.h"

#include "core/folders.h"
#include "platform/system/error.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "tessellib/files.h"

namespace korvel {
namespace {

constexpr int kEnoughMB = 1000;

}  // namespace

FreeSpace MeasureFreeSpace(const Folders& folders) {
    try {
        return {DiskFreeMB(folders.exeFolder), DiskFreeMB(folders.dataFolder), DiskFreeMB("C:\\")};
    } catch (const Error&) {
        // All zeros, which DescribeFreeSpace takes as unknown and answers with empty texts.
        return {};
    }
}

DiskSpaceTexts DescribeFreeSpace(const QString& dataFolder, const FreeSpace& free) {
    if (free.exeDrive <= 0)
        return {};
    const auto stats = [&](const QString& place) {
        return place + ": hard disk space = " + QString::number(free.exeDrive) + " Meg free";
    };
    const QString please = "Please free up some disk space on ";
    const QString drive = dataFolder.left(1).toUpper();
    const bool dataIsLow = free.dataDrive < kEnoughMB;
    if (dataIsLow && IsUncPath(dataFolder))
        return {stats(ShownPath(dataFolder)), please + ShownPath(dataFolder) + ": (Click to close this screen)"};
    // The data drive goes first: C is named only if the data drive has 1000 MB or more and C has,
    // say, 999.
    if (dataIsLow || free.driveC < kEnoughMB)
        return {stats(drive), please + (dataIsLow ? drive : "C") + ": (Click here to close this screen)"};
    return {stats(drive), {}};
}

}  // namespace korvel
