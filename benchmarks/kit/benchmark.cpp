#include "kit/benchmark.h"

#include <malloc.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/ui/application.h"

namespace korvel {
namespace {

constexpr std::size_t kFewestRepeats = 5;
constexpr std::size_t kMostRepeats = 201;
constexpr qint64 kPatienceMs = 1500;

std::vector<const Benchmark*>& Registered() {
    static std::vector<const Benchmark*> benchmarks;
    return benchmarks;
}

// Setting the stage may take more memory than the work does.
void ForgetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << 5;
}

double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;)
        if (double kilobytes = 0; word == "VmHWM:" && status >> kilobytes)
            return kilobytes / 1024;
    return 0;
}

Trial Try(Benchmark::Stage stage, int divisor, int scale) {
    Trial trial(divisor, scale);
    stage(trial);
    return trial;
}

struct Figure {
    std::optional<double> value;
    double limit = 0;

    bool Misses() const { return limit > 0 && value > limit; }
    QString Json() const { return value ? QString::number(*value, 'f', 2) : "null"; }
    QString Cell() const { return value ? Json() + (limit > 0 ? QString("/%1").arg(limit) : "") : "-"; }
};

void Run(const Benchmark& benchmark, const char* resultsPath) {
    const Trial full = Try(benchmark.run, 1, benchmark.scale);
    const double ms = full.Milliseconds();
    const Figure peak{full.PeakMb(), benchmark.limits.peakMb};
    const Figure growth{ms / Try(benchmark.run, 10, benchmark.scale).Milliseconds(), benchmark.limits.growth};
    Figure ratio{{}, benchmark.limits.ratio};
    if (benchmark.floor)
        ratio.value = ms / Try(benchmark.floor, 1, benchmark.scale).Milliseconds();

    std::printf("%-18s %10.2f %14s %14s %14s%s\n", benchmark.name, ms, qPrintable(ratio.Cell()),
                qPrintable(growth.Cell()), qPrintable(peak.Cell()),
                ratio.Misses() || growth.Misses() || peak.Misses() ? "  over its limit" : "");
    if (resultsPath)
        std::ofstream(resultsPath, std::ios::app)
            << qPrintable(QString(R"(  "%1": {"ms": %2, "ratio": %3, "growth": %4, "peak_mb": %5})")
                              .arg(benchmark.name, Figure{ms}.Json(), ratio.Json(), growth.Json(), peak.Json()))
            << '\n';
}

}  // namespace

void Trial::Measure(const std::function<void()>& work, const std::function<void()>& prepare) {
    ForgetPeakMemory();
    std::vector<double> times;
    QElapsedTimer total;
    total.start();
    while (times.size() < kFewestRepeats || (times.size() < kMostRepeats && total.elapsed() < kPatienceMs)) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::ranges::sort(times);
    milliseconds_ = times[times.size() / 2];
    peakMb_ = PeakMemoryMb();
}

Benchmark::Benchmark(const char* name, Limits limits, Stage run, Stage floor, int scale)
    : name(name), limits(limits), run(run), floor(floor), scale(scale) {
    Registered().push_back(this);
}

}  // namespace korvel

// Without arguments, lists the benchmarks. With NAME [FILE], runs that one and adds its figures to the file.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const korvel::Application application(argc, argv);
    for (const korvel::Benchmark* benchmark : korvel::Registered()) {
        if (argc < 2)
            std::puts(benchmark->name);
        else if (std::string_view(argv[1]) == benchmark->name)
            korvel::Run(*benchmark, argc > 2 ? argv[2] : nullptr);
    }
}
