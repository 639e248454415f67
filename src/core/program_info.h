// The program's name and version, as captions, footers and logs show them.
#pragma once

#include <QString>

namespace korvel {

struct ProgramInfo {
    QString appTitle = "Korvel";
    QString programVersion;
    QString versionSuffix;
    bool betaBuild = false;
    int matlAdminVersion = 0;  ///< The catalogue's data version; 0 until it has been opened.

    QString FullVersion() const { return programVersion + versionSuffix; }
    /// The mechanical-piping edition.
    bool PellmarTitle() const { return appTitle == "Pellmar"; }
};

}  // namespace korvel
