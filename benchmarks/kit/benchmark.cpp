#include "kit/benchmark.h"

#include <malloc.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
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

// The trials of one run take turns on one processor. The tenth and the floor each run in a process of their own,
// set up after the full size is; after each repeat of the full size, each of them is given as much time, and repeats
// while it has time left. So a slow spell of the machine, or a slower processor, weighs on both figures of a quotient
// alike.

enum class Signal : char { Start, Ready, Turn, Stop, Done, Failed };

struct Message {
    Signal signal = Signal::Done;
    double milliseconds = 0;  ///< A turn's length, or the trial's median when it is done.
    char error[256] = {};
};
static_assert(sizeof(Message) < PIPE_BUF, "A message must pass through a pipe whole.");

void Send(int pipe, const Message& message) {
    if (write(pipe, &message, sizeof message) != static_cast<ssize_t>(sizeof message))
        throw std::runtime_error("A benchmark's trials lost touch with each other.");
}

std::optional<Message> Receive(int pipe) {
    Message message;
    for (std::size_t got = 0; got < sizeof message;) {
        const ssize_t read = ::read(pipe, reinterpret_cast<char*>(&message) + got, sizeof message - got);
        if (read <= 0)
            return std::nullopt;
        got += static_cast<std::size_t>(read);
    }
    return message;
}

}  // namespace

/// Whether a trial repeats again. Alone, it repeats at least a few times, and on until its patience is spent.
class Trial::Turns {
public:
    virtual ~Turns() = default;
    /// Before the first repeat, once the stage is set.
    virtual void Begin() {}
    /// After each repeat. The partners' turns are not the trial's own time: its patience counts only its own.
    virtual bool Again(const std::vector<double>& times, qint64 ownNanoseconds) {
        return times.size() < kFewestRepeats ||
               (times.size() < kMostRepeats && ownNanoseconds < kPatienceMs * 1'000'000);
    }
};

namespace {

/// A trial in a process of its own, at another size or the floor, that repeats when it is given a turn.
class Partner {
public:
    /// The partners made before this one keep their pipes out of its process.
    Partner(Benchmark::Stage stage, int divisor, int scale, const std::vector<Partner>& earlier) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0)
            throw std::runtime_error("No pipe for a benchmark's trials.");
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ < 0)
            throw std::runtime_error("A benchmark's trial could not be started.");
        if (pid_ == 0) {
            for (const Partner& partner : earlier) {
                close(partner.toPartner_);
                close(partner.fromPartner_);
            }
            close(down[1]);
            close(up[0]);
            Follow(stage, divisor, scale, down[0], up[1]);
        }
        close(down[0]);
        close(up[1]);
        toPartner_ = down[1];
        fromPartner_ = up[0];
    }
    Partner(Partner&& other) noexcept
        : pid_(std::exchange(other.pid_, -1)),
          toPartner_(std::exchange(other.toPartner_, -1)),
          fromPartner_(std::exchange(other.fromPartner_, -1)) {}
    Partner& operator=(Partner&&) = delete;
    ~Partner() {
        if (pid_ <= 0)
            return;
        close(toPartner_);
        close(fromPartner_);
        waitpid(pid_, nullptr, 0);
    }

    /// Sets the partner's stage, and waits until it is ready for its first turn.
    void Start() { Expect(Ask({Signal::Start}), Signal::Ready); }
    void Turn(double milliseconds) { Expect(Ask({Signal::Turn, milliseconds}), Signal::Done); }
    /// The partner's median, once its stage is over.
    Message Finish() {
        Message result = Expect(Ask({Signal::Stop}), Signal::Done);
        close(std::exchange(toPartner_, -1));
        close(std::exchange(fromPartner_, -1));
        waitpid(std::exchange(pid_, -1), nullptr, 0);
        return result;
    }

private:
    std::optional<Message> Ask(const Message& message) {
        Send(toPartner_, message);
        return Receive(fromPartner_);
    }

    static Message Expect(const std::optional<Message>& answer, Signal signal) {
        if (!answer)
            throw std::runtime_error("A benchmark's trial ended before its time.");
        if (answer->signal == Signal::Failed)
            throw std::runtime_error(answer->error);
        if (answer->signal != signal)
            throw std::runtime_error("A benchmark's trial answered out of turn.");
        return *answer;
    }

    /// The partner's side: the stage runs when the full size's is set, and its repeats when it is given a turn.
    [[noreturn]] static void Follow(Benchmark::Stage stage, int divisor, int scale, int in, int out) {
        class Following : public Trial::Turns {
        public:
            Following(int in, int out) : in_(in), out_(out) {}
            void Begin() override {
                Send(out_, {Signal::Ready});
                while (Next() && timeLeft_ <= 0)
                    Send(out_, {Signal::Done});
            }
            /// Repeats while its turns have given it time, then waits for the next turn: over the run, it repeats
            /// for about as long as the trial it takes turns with. When it is told to stop, it stops once it has
            /// repeated a few times.
            bool Again(const std::vector<double>& times, qint64) override {
                if (stopped_)
                    return times.size() < kFewestRepeats;
                timeLeft_ -= times.back();
                while (timeLeft_ <= 0 || times.size() >= kMostRepeats) {
                    Send(out_, {Signal::Done});
                    if (!Next())
                        return times.size() < kFewestRepeats;
                }
                return true;
            }
            bool Stopped() const { return stopped_; }

        private:
            /// Waits for a turn; false when told to stop.
            bool Next() {
                const std::optional<Message> message = Receive(in_);
                if (!message)
                    _exit(1);
                stopped_ = message->signal == Signal::Stop;
                timeLeft_ += message->milliseconds;
                return !stopped_;
            }

            int in_, out_;
            bool stopped_ = false;
            double timeLeft_ = 0;
        };

        const std::optional<Message> start = Receive(in);
        if (!start || start->signal != Signal::Start)
            _exit(1);
        Following turns(in, out);
        Message result{Signal::Done};
        try {
            Trial trial(divisor, scale);
            trial.TakeTurns(&turns);
            stage(trial);
            if (!turns.Stopped())
                throw std::runtime_error("The benchmark's stage did not measure.");
            result.milliseconds = trial.Milliseconds();
        } catch (const std::exception& error) {
            result.signal = Signal::Failed;
            std::strncpy(result.error, error.what(), sizeof result.error - 1);
        }
        try {
            Send(out, result);
        } catch (const std::exception&) {
            _exit(1);
        }
        std::fflush(nullptr);
        _exit(0);
    }

    pid_t pid_ = -1;
    int toPartner_ = -1;
    int fromPartner_ = -1;
};

/// The full size's side: after each of its repeats, each partner repeats for about as long.
class Leading : public Trial::Turns {
public:
    explicit Leading(std::vector<Partner>& partners) : partners_(partners) {}
    void Begin() override {
        for (Partner& partner : partners_)
            partner.Start();
    }
    bool Again(const std::vector<double>& times, qint64 ownNanoseconds) override {
        for (Partner& partner : partners_)
            partner.Turn(times.back());
        return Turns::Again(times, ownNanoseconds);
    }

private:
    std::vector<Partner>& partners_;
};

// Every process of the run stays on the processor where it began.
void StayOnThisProcessor() {
    const int processor = sched_getcpu();
    if (processor < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    sched_setaffinity(0, sizeof set, &set);
}

struct Figure {
    std::optional<double> value;
    double limit = 0;

    bool Misses() const { return limit > 0 && value > limit; }
    QString Json() const { return value ? QString::number(*value, 'f', 2) : "null"; }
    QString Cell() const { return value ? Json() + (limit > 0 ? QString("/%1").arg(limit) : "") : "-"; }
};

void Run(const Benchmark& benchmark, const char* resultsPath) {
    StayOnThisProcessor();
    // A partner that dies is reported by the write that finds its pipe closed.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<Partner> partners;
    partners.reserve(2);
    partners.emplace_back(benchmark.run, 10, benchmark.scale, partners);
    if (benchmark.floor)
        partners.emplace_back(benchmark.floor, 1, benchmark.scale, partners);
    Leading leading(partners);
    Trial full(1, benchmark.scale);
    full.TakeTurns(&leading);
    benchmark.run(full);
    const Message tenth = partners[0].Finish();
    const std::optional<Message> floor = benchmark.floor ? std::optional(partners[1].Finish()) : std::nullopt;

    const double ms = full.Milliseconds();
    const Figure peak{full.PeakMb(), benchmark.limits.peakMb};
    const Figure growth{ms / tenth.milliseconds, benchmark.limits.growth};
    Figure ratio{{}, benchmark.limits.ratio};
    if (floor)
        ratio.value = ms / floor->milliseconds;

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
    Turns alone;
    Turns& turns = turns_ ? *turns_ : alone;
    turns.Begin();
    std::vector<double> times;
    qint64 ownNanoseconds = 0;
    do {
        QElapsedTimer own;
        own.start();
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        ownNanoseconds += own.nsecsElapsed();
    } while (turns.Again(times, ownNanoseconds));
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
