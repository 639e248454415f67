// What is done once to a job that is fresh from a design program.
#pragma once

namespace korvel {

class JobSession;

/// Groups, checks, combines and orders the lines. It happens whole or not at all, so a job that failed is still
/// fresh when it is next opened.
void ApplyCADAdjustments(JobSession& job);

}  // namespace korvel
