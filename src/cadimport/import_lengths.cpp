#include "cadimport/import_lengths.h"

#include "cadimport/import_run.h"
#include "platform/db/data_set.h"
#include "platform/db/row.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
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

float SetOutletSpacing(Row& outlet, ImportedOutletPlace place, ImportedOutletPlace previous, FractionMode mode) {
    const float distance = TapeDistance(previous.inches, place.inches, mode);
    outlet.Set("Feet", InchesToWholeFeet(distance));
    outlet.Set("sInch", InchesToText(InchesRemainder(distance), mode));
    // A metric design is cut by its millimetres; an imperial one shows the millimetres of the distance cut.
    outlet.Set("MetLen", place.millimetres > 0
                             ? QString::number(TapeDistanceMm(previous.millimetres, place.millimetres))
                             : VarFeetInchesToMmText(outlet.Get("Feet"), outlet.Get("sInch"), mode));
    return distance;
}

bool SourceFound(ImportHost& host, const QString& path) {
    if (FileExists(path))
        return true;
    host.Tell("Could not open file " + ShownPath(path), "Not Found");
    return false;
}

void TellCutShort(ImportHost& host, const QString& path, qsizetype line) {
    // A job made of what came before the cut would look whole; the job of that name stays as it was.
    host.Tell(
        ShownPath(path) + " ends at line " + QString::number(line) +
            " before its end, so it was not imported.\r\nThe file may have been cut short: save or copy it again.",
        "Incomplete file");
}

bool EndsOnLineBreak(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n');
}

qsizetype LastLineNumber(const QStringList& lines) {
    qsizetype last = lines.size();
    while (last > 0 && lines[last - 1].trimmed().isEmpty())
        --last;
    return last;
}

}  // namespace korvel
