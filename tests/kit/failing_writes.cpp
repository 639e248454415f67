/*
 * Moves an injected write failure one write further each round, until a round ends without
 * reaching it.
 */
#include "kit/failing_writes.h"

#include <gtest/gtest.h>

#include "platform/system/error.h"

namespace korvel {
namespace {

/// Answers whether the failing write was reached.
bool RunWithFault(const FailingWrites& test, int write) {
    // Lives only for this call, so `prepare` and `check` run outside it.
    const WriteFaults faults(write, test.kind);
    try {
        test.run();
    } catch (const Error& error) {
        EXPECT_TRUE(faults.Struck()) << "It failed though every write succeeded: " << error.what();
    }
    return faults.Struck();
}

}  // namespace

int FailEachWrite(const FailingWrites& test) {
    for (int write = 1;; ++write) {
        SCOPED_TRACE("with write " + std::to_string(write) + " failing");
        if (test.prepare)
            test.prepare();
        if (!RunWithFault(test, write)) {
            EXPECT_GT(write, 1) << "The operation wrote nothing.";
            // With three writes, round 4 is the first left unstruck, so this returns 3.
            return write - 1;
        }
        test.check();
        // Failures recorded earlier in the test also end the loop here.
        if (testing::Test::HasFailure())
            return write;
    }
}

}  // namespace korvel
