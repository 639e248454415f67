// The design programs' sample files, one for each reader, for tests that run over all of them.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <ostream>

#include "cadimport/dat/dat_import.h"
#include "cadimport/hlf/hlf_import.h"
#include "cadimport/hpo/hpo_import.h"
#include "cadimport/import_run.h"
#include "cadimport/new_job.h"
#include "cadimport/tyl/tyl_import.h"
#include "kit/installation.h"
#include "platform/system/files.h"

namespace korvel {

struct Source {
    const char* sample;
    SourceType type;
    ImportReader reader;
    bool text;  ///< Read line by line.
};

inline void PrintTo(const Source& source, std::ostream* out) {
    *out << source.sample;
}

/// The project database is made by the build; the others are in the examples.
inline QByteArray SampleBytes(const char* name) {
    const QString examples(KORVEL_EXAMPLES);
    const QString path = QFile::exists(examples + name) ? examples + name : ShippedFolder() + "examples\\" + name;
    return ReadFileBytes(path);
}

inline const auto kEachSample = testing::Values(
    Source{"Sample.DAT", SourceType::Dat, DatImport, true}, Source{"Sample.TYL", SourceType::Tyl, TylImport, true},
    Source{"Sample.TYLX", SourceType::Tyl, TylImport, true}, Source{"Sample.HPO", SourceType::Hpo, HpoImport, true},
    Source{"Sample.HLF", SourceType::Hlf, HlfImport, false});

inline std::string SampleTestName(const testing::TestParamInfo<Source>& info) {
    return QString(info.param.sample).remove("Sample.").toStdString();
}

}  // namespace korvel
