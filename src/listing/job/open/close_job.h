// What a job is told about itself before it is closed.
#pragma once

namespace korvel {

class JobSession;

/// Posts what is being edited, sets `Marks().closing`, and stores the line counts, the listing options and who had
/// the job. It never throws, so that a window can always close; the user is told when an edit was not saved.
void SaveJobOptions(JobSession& job);

/// When the job has changed: its labels are no longer tracked, and its bundling must be checked. Never throws.
void CheckTrackedAndBundling(JobSession& job);

}  // namespace korvel
