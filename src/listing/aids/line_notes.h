// Notes and marks on lines, and a pipe group's waiver of charges. Each change is one command.
#pragma once

#include <QString>

namespace korvel {

class JobSession;
class Row;

/// "Label: A1, PipeSize: 2, Abbr: EC", without the parts that are empty.
QString LineCaption(const Row& line);

/// These two act on the current line.
void SetLineNote(JobSession& job, const QString& note);
void ToggleLineMark(JobSession& job);

/// Asks first.
void RemoveAllNotes(JobSession& job);
/// For the current pipe group and all its lines.
void SetExcludeCharges(JobSession& job, bool exclude);

}  // namespace korvel
