// A benchmark is judged against figures of the same run: its floor, and itself at a tenth of the size.
#pragma once

#include <functional>

namespace korvel {

/// One run of a benchmark at one size. The benchmark sets its stage, then calls `Measure` once.
class Trial {
public:
    explicit Trial(int divisor) : divisor_(divisor) {}

    /// `full` at full size, and a tenth of it in the run that growth is taken from.
    int Size(int full) const { return full / divisor_; }

    /// Repeats `work` and keeps the median. `prepare` runs before each repeat, off the clock.
    void Measure(const std::function<void()>& work, const std::function<void()>& prepare = {});

    double Milliseconds() const { return milliseconds_; }
    double PeakMb() const { return peakMb_; }

private:
    int divisor_;
    double milliseconds_ = 0;
    double peakMb_ = 0;
};

/// Zero is no limit.
struct Limits {
    double ratio = 0;
    double growth = 0;
    double peakMb = 0;
};

/// Declared at namespace scope: `const Benchmark kOpen{"job-open", {.ratio = 8}, OpenJob, LargeJobFloor};`
struct Benchmark {
    using Stage = void (*)(Trial&);

    Benchmark(const char* name, Limits limits, Stage run, Stage floor = nullptr);

    const char* name;
    Limits limits;
    Stage run;
    Stage floor;
};

}  // namespace korvel
