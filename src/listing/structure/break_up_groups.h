// Moving the sizes that a branch does not stock in a pipe to the pipe that it uses instead.
#pragma once

namespace korvel {

class JobSession;

/// One command. True when it made a pipe group; the job should then be resynchronised.
bool BreakUpPipeGroups(JobSession& job);

}  // namespace korvel
