// The scheduler, the job log and quote tracking hold shorter names than a job does.
#pragma once

namespace korvel {

class Prompts;
class Row;

/// Tells the user which names are too long, and then answers false.
bool CheckTransferLengths(Prompts& prompts, const Row& jobHeader);

}  // namespace korvel
