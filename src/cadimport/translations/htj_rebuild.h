// Filling a table of an HLF translation file from one of the design program's own catalogue files: every code
// of the source gets a row, and custom files take their assignments from the master table.
#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

#include "platform/db/row.h"

namespace korvel {

class DataSet;
class TModDB;

enum class HtjSource { Fittings, Pipes, Parts, Hangers };

struct HtjRebuild {
    HtjSource source;
    QString sourcePath;
    /// The master table, for a custom file; empty when the file being edited is the master itself.
    QString masterPath;
    /// The table's finish for rows that are new.
    QString defaultFinish;

    bool FromScratch() const {
        return !masterPath.isEmpty() && (source == HtjSource::Fittings || source == HtjSource::Hangers);
    }
};

struct HtjRebuildCounts {
    int added = 0;
    int changed = 0;
    int total = 0;
};

/// The source file lacks its table, or the table lacks a column that is read.
class HtjSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The table of the source: "FitTable", "PipeType", "Main" or "NameTable".
QString HtjSourceTable(HtjSource source);
/// The file mask that finds such source files.
QString HtjSourceMask(HtjSource source);
/// What the task line shows after the run.
QString HtjRebuildSummary(const HtjRebuild& rebuild, const HtjRebuildCounts& counts);

/// The rows of the source's table, in the order they are walked. Throws `HtjSourceError`.
Rows ReadHtjSource(const HtjRebuild& rebuild);
/// Writes `sourceRows` through `target`, the editor's own dataset of the table, in one transaction on its file:
/// a failure leaves the table as it was. `progress` gets each source row's key. Throws `Error`.
HtjRebuildCounts RebuildHtjTable(const TModDB& db, DataSet& target, const HtjRebuild& rebuild, const Rows& sourceRows,
                                 const std::function<void(const QString&)>& progress);
/// The same, reading the source first: `HtjSourceError` comes before anything is written.
HtjRebuildCounts RebuildHtjTable(const TModDB& db, DataSet& target, const HtjRebuild& rebuild,
                                 const std::function<void(const QString&)>& progress);

}  // namespace korvel
