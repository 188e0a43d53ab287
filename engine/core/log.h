// Diagnostic log: info, warning and error lines to the platform sink, each also captured for tests.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void write(LogLevel level, std::string_view text);

    template <class... Args>
    static void info(const Args&... args) {
        write(LogLevel::Info, join(args...));
    }
    template <class... Args>
    static void warning(const Args&... args) {
        write(LogLevel::Warning, join(args...));
    }
    template <class... Args>
    static void error(const Args&... args) {
        write(LogLevel::Error, join(args...));
    }

    // A copy of the lines written since the last clear, for tests and the headless dump. A
    // copy, taken under the lock, because workers may log while the main thread reads.
    static std::vector<LogLine> captured();
    // How many error lines were written since the last clear.
    static size_t errorCount();
    static void clearCaptured();
    static bool contains(std::string_view fragment);

    // Replaces where lines go (stderr by default; the Android build sends them to logcat).
    static void setSink(Sink sink);
    // Keeps lines out of stderr (tests still see them through captured()).
    static void setQuiet(bool quiet);

  private:
    template <class... Args>
    static std::string join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

const char* toString(LogLevel level);

}  // namespace engine
