// What the user's new pipe groups and outlets start with: `db.Defaults()`.
#pragma once

#include <QString>

namespace korvel {

struct ListingDefaults {
    QString listDefKind;
    QString listDefFinish;
    QString listDefEndop;
    QString listDefPipeCode;
    QString listDefWeldOutlet;
    QString listDefWeldOutletSize;
    QString listDefTKOutlet;
    float minOutletDist = 6;  ///< Inches from an outlet to the end of a cut pipe.

    // The report options that new jobs are given; the file is named without its folder.
    bool useOptFile = false;
    QString optFile;
};

class TModDB;

/// Writes the defaults for new lines that are in force to the user's file. Throws.
void SaveListingDefaults(const TModDB& db);

}  // namespace korvel
