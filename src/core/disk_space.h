// What the splash says about free disk space.
#pragma once

#include <QString>

namespace korvel {

struct Folders;

/// In megabytes; 0 for a network folder.
struct FreeSpace {
    int exeDrive = 0;
    int dataDrive = 0;
    int driveC = 0;
};

struct DiskSpaceTexts {
    QString stats;    ///< Empty when the free space is not known.
    QString warning;  ///< Empty while there is enough.
};

FreeSpace MeasureFreeSpace(const Folders& folders);
DiskSpaceTexts DescribeFreeSpace(const QString& dataFolder, const FreeSpace& free);

}  // namespace korvel
