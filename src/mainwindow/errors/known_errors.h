// The errors that have been met before, and what the user is told of each.
#pragma once

#include <optional>

#include "platform/system/prompts.h"

namespace korvel {

struct CaughtError;
struct Context;

struct ErrorNotice {
    QString caption = {};
    QString text = {};  ///< Empty for an error that is passed over in silence.
    BoxIcon icon = BoxIcon::Error;
    bool withLog = false;  ///< The condensed log follows the text.
};

/// Nothing for an error that nobody anticipated. Uses up `RunFlags::inputErrorHint` when it shows it.
std::optional<ErrorNotice> NoticeOfKnownError(const Context& context, const CaughtError& error);

}  // namespace korvel
