// Enters a job from a compact text, through the program's own checks. examples/README.md describes the text.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

/// Makes the job at `path`. Throws `Error`, naming the place, for a text that cannot be read and for any row that
/// ends up with a problem flag; no file is then left behind.
void BuildJob(TModDB& db, const QString& text, const QString& path);

}  // namespace korvel
