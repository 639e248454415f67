// Small files whose mere existence switches a feature on.
#pragma once

#include <QString>

namespace korvel {

struct Folders;

enum class FlagFile {
    // In the user-data folder.
    AllowLaborCosts,
    Branch,
    BrennicReport,
    Bundling,
    BurdenAdj,
    BurdenPricing,
    DatImporting,
    HlfAllowed,
    LangDict,
    Location2501,
    LogStartup,
    Manager,
    MatlEdit,
    Nap,
    NoJro,
    PriceOptions,
    RezUre,
    ScreenScale,
    SystemAdmin,
    TimeLog,
    Velmost,
    Warn,
    WriteFullTmp,  ///< The XML stock list's work file holds every element, not only those read.
    WriteTmp,      ///< The XML stock list's work file is kept beside it.
    ZipBackup,
    // In the program folder.
    HostDomainName2,
    ShowJson,
    Terminate,
    Tessel,
    TesselShow,
    Virtual,
    // In the current folder.
    MultiInstance,
};

QString FlagFilePath(const Folders& folders, FlagFile flag);

/// Looks at the disk, so ask once for a command and not once for each line.
bool HasFlagFile(const Folders& folders, FlagFile flag);

}  // namespace korvel
