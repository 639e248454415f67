// Small changes to the file list and to the sketch legend.
#pragma once

#include <QString>
#include <functional>

namespace korvel {

class TModDB;

/// Describes a job in the file list, unless it has a description that the user wants kept.
void SetFileDesc(const TModDB& db, const QString& jobId, const QString& description);
/// Marks the file list as outdated, so that its next opening rebuilds it from the template.
void RequestFilesRebuild(const TModDB& db);
/// Adds the family's picture to the legend of the fabrication report, once. `canLoad` judges a picture's name.
void AppendSketchImage(const TModDB& db, const QString& abbr, const std::function<bool(const QString&)>& canLoad);

}  // namespace korvel
