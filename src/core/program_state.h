// The owner of everything that a `Context` refers to. There is one in `main()`, and one in each test.
#pragma once

#include <memory>

#include "core/context.h"

namespace korvel {

class ProgramState {
public:
    /// Every topic starts with its defaults.
    explicit ProgramState(const Services& services);
    ~ProgramState();

    Context& GetContext() { return context_; }

private:
    struct Topics;
    std::unique_ptr<Topics> topics_;
    Context context_;
};

}  // namespace korvel
