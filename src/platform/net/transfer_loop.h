// Running one libcurl transfer in short slices, so that the caller may keep its window painted and offer to stop.
#pragma once

#include <curl/curl.h>

#include <functional>

namespace korvel {

/// How often a running transfer asks the caller whether to go on.
constexpr int kTransferSliceMs = 50;

/// Performs the easy handle to its end. Between slices `goOn` is asked, at least every `kTransferSliceMs` however
/// quiet the line is; when it answers false the transfer stops with `CURLE_ABORTED_BY_CALLBACK`. What it throws
/// passes on once the handle is free again.
CURLcode PerformInSlices(CURL* transfer, const std::function<bool()>& goOn);

}  // namespace korvel
