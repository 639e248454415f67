#include "core/flag_files.h"

#include "core/folders.h"
#include "platform/system/files.h"

namespace korvel {

QString FlagFilePath(const Folders& folders, FlagFile flag) {
    const QString& user = folders.userDataFolder;
    const QString& program = folders.exeFolder;
    switch (flag) {
        case FlagFile::AllowLaborCosts: return user + "ALLOWLABORCOSTS.xxx";
        case FlagFile::Branch: return user + "Branch0.xxx";
        case FlagFile::BrennicReport: return user + "BrennicReport.txt";
        case FlagFile::Bundling: return user + "BUNDLING.xxx";
        case FlagFile::BurdenAdj: return user + "BurdenAdj.xxx";
        case FlagFile::BurdenPricing: return user + "BurdenPricing.xxx";
        case FlagFile::DatImporting: return user + "DATimporting.txt";
        case FlagFile::HlfAllowed: return user + "HLFallowed.txt";
        case FlagFile::LangDict: return user + "LangDict.txt";
        case FlagFile::Location2501: return user + "Location2501.xxx";
        case FlagFile::LogStartup: return user + "LogStartup.xxx";
        case FlagFile::Manager: return user + "Manager2.xxx";
        case FlagFile::MatlEdit: return user + "MATLEDIT.xxx";
        case FlagFile::Nap: return user + "NAP.xxx";
        case FlagFile::NoJro: return user + "NOJRO.xxx";
        case FlagFile::PriceOptions: return user + "PriceOptions.txt";
        case FlagFile::RezUre: return user + "REZURE.xxx";
        case FlagFile::ScreenScale: return user + "ScreenScale.xxx";
        case FlagFile::SystemAdmin: return user + "SystemAdmin_1.xxx";
        case FlagFile::TimeLog: return user + "TimeLog.txt";
        case FlagFile::Velmost: return user + "Velmost.xxx";
        case FlagFile::Warn: return user + "warn.xxx";
        case FlagFile::WriteFullTmp: return user + "WriteFullTmp.xxx";
        case FlagFile::WriteTmp: return user + "WriteTmp.xxx";
        case FlagFile::ZipBackup: return user + "ZipBackup.txt";
        case FlagFile::HostDomainName2: return program + "HostDomainName2.xxx";
        case FlagFile::ShowJson: return program + "ShowJson.xxx";
        case FlagFile::Terminate: return program + "Terminate.xxx";
        case FlagFile::Tessel: return program + "Tessel.xxx";
        case FlagFile::TesselShow: return program + "TesselShow.xxx";
        case FlagFile::Virtual: return program + "Virtual.xxx";
        case FlagFile::MultiInstance: return "MultiInstance.xxx";
    }
    return {};
}

bool HasFlagFile(const Folders& folders, FlagFile flag) {
    return FileExists(FlagFilePath(folders, flag));
}

}  // namespace korvel
