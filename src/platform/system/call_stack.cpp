#include "platform/system/call_stack.h"

#include <backtrace.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <QRegularExpression>
#include <csignal>
#include <cstring>

#include "platform/system/paths.h"

namespace korvel {
namespace {

struct Addresses {
    std::array<void*, 64> values;
    int count;
};
thread_local Addresses lastThrow;

/// The log's readers cut from a colon to a bracket, so a name keeps neither.
QString ReadableName(const char* symbol) {
    const std::unique_ptr<char, decltype(&free)> demangled(abi::__cxa_demangle(symbol, nullptr, nullptr, nullptr),
                                                           free);
    static const QRegularExpression kNoise(R"(korvel::|\(anonymous namespace\)::|\[[^\]]*\])");
    return QString(demangled ? demangled.get() : symbol).remove(kNoise).section('(', 0, 0).replace("::", ".");
}

int AddFrame(void* frames, uintptr_t address, const char* file, int line, const char* function) {
    Dl_info module;
    if (!file || !function || QByteArrayView(file).startsWith("/usr/") ||
        !dladdr(reinterpret_cast<void*>(address), &module))
        return 0;
    static_cast<std::vector<StackFrame>*>(frames)->push_back({address - reinterpret_cast<uintptr_t>(module.dli_fbase),
                                                              ExtractNamePart(module.dli_fname), ReadableName(function),
                                                              ExtractNamePart(file), line});
    return 0;
}

void IgnoreError(void*, const char*, int) {}

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr unsigned kSecondsForLastWords = 10;
std::function<void(const QString&)> crashHandler;

/// Little is safe here, but the program is lost anyway: a second crash ends it at once, and the alarm ends a deadlock.
void Crashed(int signal) {
    for (const int each : kCrashSignals)
        std::signal(each, SIG_DFL);
    alarm(kSecondsForLastWords);
    lastThrow.count = backtrace(lastThrow.values.data(), lastThrow.values.size());
    crashHandler(strsignal(signal));
    raise(signal);
}

}  // namespace

// By the time a handler runs the stack is unwound. So this stands in front of the runtime's routine
// behind every `throw`, and notes the addresses; they are turned into names only for the log.
[[noreturn]] void NoteAndThrow(void* object, std::type_info* type, void (*destroy)(void*)) __asm__("__cxa_throw");

void NoteAndThrow(void* object, std::type_info* type, void (*destroy)(void*)) {
    static const auto runtimeThrow = reinterpret_cast<decltype(&NoteAndThrow)>(dlsym(RTLD_NEXT, "__cxa_throw"));
    lastThrow.count = backtrace(lastThrow.values.data(), lastThrow.values.size());
    runtimeThrow(object, type, destroy);
    std::abort();
}

QString StackFrame::ToText() const {
    const QString hexadecimal = QString::number(address, 16).toUpper().rightJustified(8, '0');
    return QString(":%1 [%2] %3 (%4, line %5)").arg(hexadecimal, module, procedure, file, QString::number(line));
}

std::vector<StackFrame> CallStackOfLastThrow() {
    static backtrace_state* const symbols = backtrace_create_state(nullptr, true, IgnoreError, nullptr);
    const Addresses addresses = lastThrow;
    std::vector<StackFrame> frames;
    // Each is a return address; the call itself lies just before it.
    for (int i = 0; symbols && i < addresses.count; ++i)
        backtrace_pcinfo(symbols, reinterpret_cast<uintptr_t>(addresses.values[i]) - 1, AddFrame, IgnoreError, &frames);
    std::erase_if(
        frames, [](const StackFrame& frame) { return frame.file == "call_stack.cpp" || frame.module.contains(".so"); });
    return frames;
}

void OnCrash(std::function<void(const QString& reason)> lastWords) {
    // The crash may be that the stack is used up.
    static char spareStack[1 << 20];
    const stack_t stack{spareStack, 0, sizeof spareStack};
    sigaltstack(&stack, nullptr);
    crashHandler = std::move(lastWords);
    struct sigaction action = {};
    action.sa_handler = crashHandler ? Crashed : SIG_DFL;
    action.sa_flags = SA_ONSTACK;
    for (const int signal : kCrashSignals)
        sigaction(signal, &action, nullptr);
}

QString ExceptionClassName(const std::exception& error) {
    return ReadableName(typeid(error).name());
}

}  // namespace korvel
