/*
 * Counts the writes of the current thread while a `WriteFaults` lives and answers before each one
 * whether it must fail; without one, nothing fails.
 */
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

thread_local WriteFaults* inForce = nullptr;

}  // namespace

WriteFaults::WriteFaults(int failingWrite, Kind kind) : failingWrite_(failingWrite), kind_(kind) {
    inForce = this;
}

WriteFaults::~WriteFaults() {
    inForce = nullptr;
}

bool WriteFaults::Strikes() {
    if (!inForce)
        return false;
    ++inForce->writes_;
    return inForce->kind_ == Kind::Once ? inForce->writes_ == inForce->failingWrite_ : inForce->Struck();
}

}  // namespace korvel
