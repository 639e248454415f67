// Tries an operation again and again, with its first write failing, then its second, and so on.
#pragma once

#include <functional>

#include "platform/system/write_faults.h"

namespace korvel {

struct FailingWrites {
    std::function<void()> prepare = {};  ///< Before each round; its writes succeed.
    std::function<void()> run;           ///< May throw `Error`.
    std::function<void()> check;         ///< After each round in which a write failed: nothing may be lost.
    WriteFaults::Kind kind = WriteFaults::Kind::Once;
};

/// Ends with the first round in which no write fails, and returns the number of writes that the operation makes.
int FailEachWrite(const FailingWrites& test);

}  // namespace korvel
