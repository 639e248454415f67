// Telling the user of a failure that a rule has recovered from.
#pragma once

#include <QString>
#include <exception>

namespace korvel {

class JobSession;

/// The box waits for the end of the running command, which has the file locked. While one waits, others are dropped.
void TellFailure(JobSession& job, const QString& consequence, const std::exception& error);

}  // namespace korvel
