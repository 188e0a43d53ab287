// The atomic file writer: links, devices, failures that leave nothing open, and kill -9 mid-write.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "mindora-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Log::setQuiet(true);
        Log::clearCaptured();
    }
    void TearDown() override {
        fs::remove_all(dir);
        Log::setQuiet(false);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir;
};

size_t openDescriptors() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

TEST_F(FilesTest, ALinkIsFollowedAndStaysALink) {
    const fs::path real = dir / "real.json", link = dir / "link.json";
    ASSERT_TRUE(writeFileAtomically(real, "old"));
    fs::create_symlink("real.json", link);
    ASSERT_TRUE(writeFileAtomically(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readTextFile(real), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"link.json", "real.json"})) << "no temporary left";
}

TEST_F(FilesTest, WhatIsNotARegularFileIsNeitherReadNorReplaced) {
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    std::string why;
    EXPECT_FALSE(readTextFile(dir / "folder", &why));
    EXPECT_EQ(why, "is a folder, not a file");
    EXPECT_FALSE(readTextFile(dir / "fifo", &why)) << "and does not wait for a writer";
    EXPECT_NE(why.find("FIFO"), std::string::npos);
    EXPECT_FALSE(readTextFile(dir / "missing", &why));
    EXPECT_EQ(why, "does not exist");

    EXPECT_FALSE(writeFileAtomically(dir / "folder", "x"));
    EXPECT_TRUE(Log::contains("folder"));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_FALSE(writeFileAtomically(dir / "fifo", "x"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
}

TEST_F(FilesTest, TheObserverHearsOfEveryCompletedWriteAndOfNoFailedOne) {
    // A storage mirrored elsewhere (a browser's) copies each file as soon as it is complete.
    std::vector<fs::path> heard;
    setFileWrittenObserver([&](const fs::path& p) { heard.push_back(p); });
    const fs::path real = dir / "real.json", link = dir / "link.json", log = dir / "a.jsonl";
    EXPECT_TRUE(writeFileAtomically(real, "one"));
    fs::create_symlink("real.json", link);
    EXPECT_TRUE(writeFileAtomically(link, "two"));
    EXPECT_TRUE(appendToFile(log, "line\n"));
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(writeFileAtomically(dir / "folder", "x"));
    EXPECT_FALSE(appendToFile(dir / "missing" / "a.jsonl", "x"));
    setFileWrittenObserver({});
    EXPECT_TRUE(writeFileAtomically(real, "three"));
    EXPECT_EQ(heard, (std::vector<fs::path>{real, real, log}))
        << "a link names the file it reaches";
}

TEST_F(FilesTest, OutputToStandardOutputGoesThroughTheDescriptor) {
    const fs::path captured = dir / "stdout.txt";
    for (const char* name : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(name);
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        FILE* f = std::fopen(captured.c_str(), "w");
        ASSERT_NE(f, nullptr);
        ::dup2(::fileno(f), STDOUT_FILENO);
        const bool ok = writeOutputFile(name, "{\"dump\": 1}\n");
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        std::fclose(f);
        EXPECT_TRUE(ok);
        EXPECT_EQ(readTextFile(captured), "{\"dump\": 1}\n");
        EXPECT_EQ(names(), std::vector<std::string>{"stdout.txt"});
    }
}

TEST_F(FilesTest, AFailedWriteClosesItsDescriptorAndRemovesItsTemporary) {
    // A file-size limit makes write() fail half way, as a full disk would.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const size_t before = openDescriptors();
    struct rlimit small = old;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = writeFileAtomically(dir / "big.json", std::string(4096, 'x'));
    const bool appended = appendToFile(dir / "events.jsonl", std::string(4096, 'y'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(appended);
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_TRUE(Log::contains("big.json"));
    EXPECT_TRUE(Log::contains("events.jsonl")) << "an append that did not fit is logged";
    EXPECT_EQ(names(), std::vector<std::string>{"events.jsonl"}) << "no temporary left";
}

// Writers are killed with SIGKILL at random moments, 300 times; after every kill the file must
// parse and hold either the last completed write or the one in flight. Every fourth writer is
// first left to complete a write of its own, so the file moves on however slow the machine is
// (no kill count or write count depends on its speed).
TEST_F(FilesTest, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewValues) {
    struct Shared {
        std::atomic<int> started{0};
        std::atomic<int> finished{0};
    };
    void* mem =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    Shared* shared = new (mem) Shared();
    // In memory when there is a tmpfs: a SIGKILL spares the page cache, so the disk's fsync
    // latency (long while other builds write) only slows the test down without testing more.
    std::error_code ec;
    fs::path where = dir;
    if (fs::is_directory("/dev/shm", ec)) {
        std::string tmpl = "/dev/shm/mindora-kill-XXXXXX";
        if (::mkdtemp(tmpl.data())) where = tmpl;
    }
    const fs::path file = where / "settings.json";
    const std::string padding(2000, 'p');  // a file of a few blocks, so a tear would show
    std::mt19937 rng(12345);
    // A writer starts in about 0.1 ms and writes in a few hundredths: these pauses land anywhere.
    std::uniform_int_distribution<int> pause(0, 1500);
    constexpr int kKills = 300;
    int checks = 0, waited = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        const int before = shared->finished.load();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SettingsStore s(file);
            for (;;) {
                const int n = shared->finished.load() + 1;
                shared->started.store(n);
                s.setInt("A", n);
                s.setInt("B", n);
                s.setFloat("C", static_cast<float>(n) / 2);
                s.setInt("LANGUAGE", 1 + n % 3);
                s.setInt(padding, n);
                s.flush();
                shared->finished.store(n);
            }
        }
        if (kill % 4 == 0) {
            while (shared->finished.load() == before)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            ++waited;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const int done = shared->finished.load(), inFlight = shared->started.load();
        const std::optional<std::string> text = readTextFile(file);
        if (!text && done == 0) continue;  // killed before the first write
        ASSERT_TRUE(text) << "after kill " << kill;
        const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "torn file after kill " << kill << ":\n" << *text;
        const int a = doc["A"];
        EXPECT_TRUE(a == done || a == inFlight) << a << " not " << done << " or " << inFlight;
        EXPECT_EQ(doc["B"], a);
        EXPECT_EQ(doc["C"], static_cast<float>(a) / 2);
        EXPECT_EQ(doc[padding], a);
        ++checks;
    }
    std::printf("kill -9 test: %d writes, %d kills, %d files checked\n", shared->finished.load(),
                kKills, checks);
    EXPECT_GE(shared->finished.load(), waited) << "each waited-for writer completed a write";
    EXPECT_GE(checks, kKills - 3) << "only writers killed before the first write are skipped";
    // Temporaries of killed writers are swept by the next owner; at most the last one is left.
    {
        SettingsStore sweeper(file);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(where)) left.push_back(e.path().filename());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{".mindora.lock", "settings.json"}));
    }
    if (where != dir) fs::remove_all(where, ec);
    ::munmap(mem, sizeof(Shared));
}

}  // namespace
