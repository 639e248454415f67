#include "cadimport/import_lengths.h"

#include "cadimport/import_run.h"
#include "platform/db/data_set.h"
#include "platform/system/files.h"
#include "tessellib/inches.h"

namespace korvel {

void SetFeetInchesOfMm(DataSet& rows, int millimetres, FractionMode mode) {
    int feet = MmToFeet(millimetres);
    QString inches = MmToInchRemainderText(millimetres, mode);
    if (inches == "12") {
        ++feet;
        inches = "0";
    }
    rows.Set("Feet", feet);
    rows.Set("sInch", inches);
}

bool SourceFound(ImportHost& host, const QString& path) {
    if (FileExists(path))
        return true;
    host.Tell("Could not open file " + path, "Not Found");
    return false;
}

}  // namespace korvel
