// The atomic file writer when the disk refuses the last two steps: the flush of the temporary
// and the rename over the target. This program stands in for the C library's fsync and rename
// (a definition in the program wins over the library's), failing them on request.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace {
int gFailFsync = 0;   // errno the next fsync calls fail with; 0: they pass through
int gFailRename = 0;  // the same for rename
}  // namespace

extern "C" int fsync(int fd) {
    if (gFailFsync) {
        errno = gFailFsync;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) {
    if (gFailRename) {
        errno = gFailRename;
        return -1;
    }
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

namespace fs = std::filesystem;
using namespace engine;

class FilesFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "mindora-files-fail-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Log::setQuiet(true);
        Log::clearCaptured();
    }
    void TearDown() override {
        gFailFsync = gFailRename = 0;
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

// Either failure: false, one error line naming the step and the file, the old contents kept
// and no temporary left beside them.
TEST_F(FilesFailureTest, AFailedFlushOrRenameKeepsTheOldFileAndLeavesNoTemporary) {
    struct Case {
        const char* name;
        int* fail;
        int error;
        const char* line;
    };
    const Case cases[] = {
        {"flush", &gFailFsync, EIO, "Cannot flush "},
        {"rename", &gFailRename, EACCES, "Cannot replace "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const fs::path file = dir / "settings.json";
        ASSERT_TRUE(writeFileAtomically(file, "{\"old\": 1}"));
        Log::clearCaptured();
        *k.fail = k.error;
        EXPECT_FALSE(writeFileAtomically(file, "{\"new\": 2}"));
        *k.fail = 0;
        EXPECT_EQ(readTextFile(file), "{\"old\": 1}");
        EXPECT_EQ(names(), std::vector<std::string>{"settings.json"}) << "no temporary left";
        const auto lines = Log::captured();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_EQ(lines[0].text,
                  std::string(k.line) + file.string() + ": " + std::strerror(k.error));
        // The next write goes through again.
        EXPECT_TRUE(writeFileAtomically(file, "{\"new\": 3}"));
        EXPECT_EQ(readTextFile(file), "{\"new\": 3}");
    }
}

}  // namespace
