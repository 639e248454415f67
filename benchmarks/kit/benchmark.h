// A benchmark is judged against figures of the same run: its floor, and itself at a tenth of the size.
#pragma once

#include <functional>

namespace korvel {

/// One run of a benchmark at one size. The benchmark sets its stage, then calls `Measure` once.
class Trial {
public:
    explicit Trial(int divisor, int scale = 1) : divisor_(divisor), scale_(scale) {}

    /// `full` at full size, and a tenth of it in the run that growth is taken from; both times the benchmark's
    /// scale.
    int Size(int full) const { return full * scale_ / divisor_; }

    /// Repeats `work` and keeps the median. `prepare` runs before each repeat, off the clock.
    void Measure(const std::function<void()>& work, const std::function<void()>& prepare = {});

    /// How the trials of one run take turns; the harness sets it.
    class Turns;
    void TakeTurns(Turns* turns) { turns_ = turns; }

    double Milliseconds() const { return milliseconds_; }
    double PeakMb() const { return peakMb_; }

private:
    int divisor_;
    int scale_;
    double milliseconds_ = 0;
    double peakMb_ = 0;
    Turns* turns_ = nullptr;
};

/// Zero is no limit.
struct Limits {
    double ratio = 0;
    double growth = 0;
    double peakMb = 0;
};

/// Declared at namespace scope: `const Benchmark kOpen{"job-open", {.ratio = 8}, OpenJob, LargeJobFloor};`
/// A `scale` of 10 runs the same stages on ten times the work, the floor too, so that growth is taken between
/// the full size and ten times it.
struct Benchmark {
    using Stage = void (*)(Trial&);

    Benchmark(const char* name, Limits limits, Stage run, Stage floor = nullptr, int scale = 1);

    const char* name;
    Limits limits;
    Stage run;
    Stage floor;
    int scale;
};

}  // namespace korvel
