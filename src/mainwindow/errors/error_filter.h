// Where every error ends that nothing else has handled.
#pragma once

#include <exception>

namespace korvel {

struct CaughtError;
struct Context;

/// A known error gets a short box. The first unknown one gets a log and a mail to support, and is the last to be told.
/// While it exists, a crash leaves a log too.
class TExcDialogFilter {
public:
    explicit TExcDialogFilter(const Context& context);
    ~TExcDialogFilter();
    TExcDialogFilter(const TExcDialogFilter&) = delete;

    /// Call it in the handler, so that the call stack is that of `error`.
    void ShowError(const std::exception& error);

private:
    void ReportUnanticipated(const CaughtError& error);

    const Context& context_;
    bool errorsSilenced_ = false;
};

}  // namespace korvel
