// The seven free lines of a job's header, and the customer's standing instructions that go into them.
#pragma once

#include <QString>
#include <array>

#include "schema/job.h"

namespace korvel {

class DataSet;
class Prompts;

inline constexpr std::array kExtraLines{JobHeader::Extra1, JobHeader::Extra2, JobHeader::Extra3, JobHeader::Extra4,
                                        JobHeader::Extra5, JobHeader::Extra6, JobHeader::Extra7};

/// Writes into the lowest run of empty lines, never over a filled one, and tells the user when some text was left
/// over. The caller posts the header.
void AddCustInstructions(Prompts& prompts, DataSet& header, const QString& instructions);

}  // namespace korvel
