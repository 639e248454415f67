// The version block that the build puts into each of our programs.
#pragma once

#include <QStringList>

namespace korvel {

class TVersionInfo {
public:
    /// An empty name is the running program. A file without a block, or a missing one, has only empty values;
    /// one that cannot be read throws `Error`.
    explicit TVersionInfo(const QString& fileName = {});

    /// "FileVersion", "ProductName" or "ProductVersion", in any letter case; any other key has no value.
    QString GetValueByKey(const QString& key) const;
    /// The eight standard keys, from 1 ("CompanyName") to 8 ("ProductVersion").
    QString GetValueByIndex(int index) const;

private:
    QStringList entries_;
};

/// "4.2.0.17"
QString GetFileVersionText(const QString& path = {});

struct VersionTexts {
    QString programVersion;  ///< A release drops its final ".0": 7.12.3.0 is "7.12.3", and 7.12.3.2 is a beta.
    bool betaVersion = false;
    QString programProductName;
    QString programProductVersion;
};

VersionTexts ReadProgramVersion(const TVersionInfo& info = TVersionInfo());

}  // namespace korvel
