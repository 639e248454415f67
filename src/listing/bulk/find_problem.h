// Taking the user to the next line that has a problem.
#pragma once

namespace korvel {

class JobSession;

/// The numbers are those of `ListingMessage::FindNextProblem`.
enum class ProblemKind { Critical, Branch, Weld, Any, FirstAfterLoading = 9 };

/// Focuses the line and answers true. At the end of the job it offers to go on from the top.
bool FindNextProblem(JobSession& job, ProblemKind kind, bool fromTop = false);

}  // namespace korvel
