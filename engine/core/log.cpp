// Log sink and capture buffer.
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
// Each Log function defined here locks this one mutex before touching the captured lines, sink,
// error count or quiet flag. Those live in function-local statics built on first use, so logging
// also works while other files' statics are being initialised.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogLine>& lines() {
    static std::vector<LogLine> l;
    return l;
}
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
// Counted apart from the capture, which drops old lines when full.
size_t& errors() {
    static size_t n = 0;
    return n;
}
bool& quiet() {
    static bool q = false;
    return q;
}
// Keep the capture bounded: a long-running desktop session must not grow forever.
constexpr size_t kMaxCaptured = 10000;
}  // namespace

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(logMutex());
    auto& l = lines();
    // Once 10000 lines are held, the oldest 5000 go in a single erase, so the cost of shifting the
    // rest is paid once per 5000 writes, not on each.
    if (l.size() >= kMaxCaptured) l.erase(l.begin(), l.begin() + kMaxCaptured / 2);
    l.push_back({level, std::string(text)});
    if (level == LogLevel::Error) ++errors();
    // The sink runs with the non-recursive mutex held, so it must not call back into Log. An
    // installed sink receives lines even when quiet is set.
    if (sink()) {
        sink()(level, text);
    } else if (!quiet()) {
        // The precision bounds the print because a string_view need not end in a null.
        std::fprintf(stderr, "[%s] %.*s\n", toString(level), static_cast<int>(text.size()),
                     text.data());
    }
}

std::vector<LogLine> Log::captured() {
    std::lock_guard lock(logMutex());
    return lines();
}

size_t Log::errorCount() {
    std::lock_guard lock(logMutex());
    return errors();
}

void Log::clearCaptured() {
    std::lock_guard lock(logMutex());
    lines().clear();
    errors() = 0;
}

bool Log::contains(std::string_view fragment) {
    std::lock_guard lock(logMutex());
    for (const auto& line : lines())
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::setSink(Sink s) {
    std::lock_guard lock(logMutex());
    sink() = std::move(s);
}

void Log::setQuiet(bool q) {
    std::lock_guard lock(logMutex());
    quiet() = q;
}

}  // namespace engine
