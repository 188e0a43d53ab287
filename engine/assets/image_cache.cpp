// The on-disk image cache: one file per image, named by its key, a small header and the raw
// pixels, so a hit costs a read and no decoding.
#include "engine/assets/image_cache.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#define MINDORA_IMAGE_CACHE 1
#endif

namespace engine {

namespace {

constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full,
                   kP3 = 0x165667B19E3779F9ull;

uint64_t rotl(uint64_t v, int r) {
    return (v << r) | (v >> (64 - r));
}
uint64_t round(uint64_t acc, uint64_t in) {
    return rotl(acc + in * kP2, 31) * kP1;
}
uint64_t avalanche(uint64_t h) {
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    return h ^ (h >> 32);
}

}  // namespace

ContentHash& ContentHash::add(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t lane[4] = {h_ + kP1 + kP2, h_ + kP2, h_, h_ - kP1};
    size_t i = 0;
    // Four independent lanes keep the multiplier busy: megabytes hash in about a millisecond.
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            lane[k] = round(lane[k], w);
        }
    uint64_t h = rotl(lane[0], 1) + rotl(lane[1], 7) + rotl(lane[2], 12) + rotl(lane[3], 18);
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = rotl(h ^ round(0, w), 27) * kP1 + kP3;
    }
    for (; i < size; ++i) h = rotl(h ^ (p[i] * kP3), 11) * kP1;
    h_ = avalanche(h + size);
    return *this;
}

ContentHash& ContentHash::add(std::string_view bytes) {
    return add(bytes.data(), bytes.size());
}

ContentHash& ContentHash::add(uint64_t value) {
    return add(&value, sizeof value);
}

ImageCache::ImageCache(std::filesystem::path folder, uint64_t budgetBytes)
    : folder_(std::move(folder)), budget_(budgetBytes) {}

std::filesystem::path ImageCache::fileFor(uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.img", static_cast<unsigned long long>(key));
    return folder_ / name;
}

#ifdef MINDORA_IMAGE_CACHE

namespace {

// The file: magic, format, width, height, key, pixel checksum; then width × height × 4 bytes.
struct Header {
    char magic[4];
    uint32_t format;
    uint32_t width, height;
    uint64_t key, checksum;
};
static_assert(sizeof(Header) == 32);
constexpr char kMagic[4] = {'M', 'D', 'I', 'C'};
constexpr uint32_t kFormat = 1;
constexpr uint32_t kMaxSide = 4096;

uint64_t checksum(const Image& image) {
    return ContentHash().add(image.data(), image.byteSize()).value();
}

}  // namespace

std::optional<Image> ImageCache::load(uint64_t key) const {
    if (!enabled()) return std::nullopt;
    const std::filesystem::path file = fileFor(key);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::optional<Image> out;
    struct stat st {};
    Header h{};
    // Only a file of ours is removed when it is no good; anything else there is left alone.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bool damaged = regular;
    if (regular && ::read(fd, &h, sizeof h) == static_cast<ssize_t>(sizeof h) &&
        std::memcmp(h.magic, kMagic, 4) == 0 && h.format == kFormat && h.key == key &&
        h.width >= 1 && h.width <= kMaxSide && h.height >= 1 && h.height <= kMaxSide &&
        static_cast<uint64_t>(st.st_size) ==
            sizeof h + uint64_t{h.width} * h.height * 4) {
        Image img(static_cast<int>(h.width), static_cast<int>(h.height));
        size_t got = 0;
        while (got < img.byteSize()) {
            const ssize_t n = ::read(fd, img.data() + got, img.byteSize() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (got == img.byteSize() && checksum(img) == h.checksum) {
            damaged = false;
            out = std::move(img);
            // Used now: the budget keeps it over files unused longer.
            ::futimens(fd, nullptr);
        }
    }
    ::close(fd);
    if (damaged) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    return out;
}

void ImageCache::store(uint64_t key, const Image& image) {
    if (!enabled() || image.empty() || static_cast<uint32_t>(image.width()) > kMaxSide ||
        static_cast<uint32_t>(image.height()) > kMaxSide)
        return;
    trim(sizeof(Header) + image.byteSize());
    bytes_ += write(key, image);
}

uint64_t ImageCache::write(uint64_t key, const Image& image) const {
    if (!enabled() || image.empty() || static_cast<uint32_t>(image.width()) > kMaxSide ||
        static_cast<uint32_t>(image.height()) > kMaxSide)
        return 0;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const uint64_t size = sizeof(Header) + image.byteSize();
    const std::filesystem::path file = fileFor(key);
    // A temporary of this writer's own: two games, or two art workers of one game, storing the
    // same image (two art files with the same bytes at one size share a key) never write into
    // one file, which the first rename would publish while the other still writes it.
    static std::atomic<uint32_t> writes{0};
    std::filesystem::path temp = file;
    temp += ".tmp" + std::to_string(::getpid()) + "-" +
            std::to_string(writes.fetch_add(1, std::memory_order_relaxed));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return 0;
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.format = kFormat;
    h.width = static_cast<uint32_t>(image.width());
    h.height = static_cast<uint32_t>(image.height());
    h.key = key;
    h.checksum = checksum(image);
    bool ok = ::write(fd, &h, sizeof h) == static_cast<ssize_t>(sizeof h);
    size_t put = 0;
    while (ok && put < image.byteSize()) {
        const ssize_t n = ::write(fd, image.data() + put, image.byteSize() - put);
        if (n <= 0) ok = false;
        else put += static_cast<size_t>(n);
    }
    ok = ::close(fd) == 0 && ok;
    if (ok) std::filesystem::rename(temp, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        return 0;
    }
    return size;
}

void ImageCache::counted(uint64_t bytes) {
    if (!enabled() || bytes == 0) return;
    if (scanned_) bytes_ += bytes;  // else the first scan finds the file itself
    trim(0);
}

namespace {

// One of ours: sixteen hex digits and ".img", or a store's temporary (that and ".tmp", a
// process id and a number of its writes: one a killed game left behind goes with the oldest). Whatever else the folder
// holds (it may be one the user named) is never counted or removed.
bool cacheFileName(const std::string& name) {
    if (name.size() < 20 || name.compare(16, 4, ".img") != 0) return false;
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    if (!std::all_of(name.begin(), name.begin() + 16, hex)) return false;
    if (name.size() == 20) return true;
    return name.size() > 24 && name.compare(20, 4, ".tmp") == 0 &&
           std::all_of(name.begin() + 24, name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

}  // namespace

void ImageCache::trim(uint64_t adding) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto ours = [&ec](const fs::directory_entry& e) {
        return e.is_regular_file(ec) && cacheFileName(e.path().filename().string());
    };
    if (!scanned_) {
        scanned_ = true;
        bytes_ = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec))
            if (ours(e)) bytes_ += e.file_size(ec);
    }
    if (bytes_ + adding <= budget_) return;
    struct Entry {
        fs::file_time_type used;
        uint64_t size;
        fs::path path;
    };
    std::vector<Entry> files;
    bytes_ = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
        if (!ours(e)) continue;
        const uint64_t size = e.file_size(ec);
        bytes_ += size;
        files.push_back({e.last_write_time(ec), size, e.path()});
    }
    // Down to three quarters, so the next stores do not each scan the folder again.
    std::sort(files.begin(), files.end(),
              [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& f : files) {
        if (bytes_ + adding <= budget_ / 4 * 3) break;
        if (fs::remove(f.path, ec)) bytes_ -= std::min(bytes_, f.size);
    }
}

std::filesystem::path ImageCache::userFolder() {
    if (const char* d = std::getenv("MINDORA_CACHE_DIR")) return d;
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/')
        return std::filesystem::path(x) / "mindora" / "images";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".cache" / "mindora" / "images";
    return {};
}

uint64_t ImageCache::programBuild() {
    static const uint64_t build = [] {
        uint64_t found = 0;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) -> int {
                // The first object is the program itself.
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                    if (ph.p_type != PT_NOTE) continue;
                    const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
                    const unsigned char* end = p + ph.p_memsz;
                    while (p + sizeof(ElfW(Nhdr)) <= end) {
                        const auto* n = reinterpret_cast<const ElfW(Nhdr)*>(p);
                        const unsigned char* name = p + sizeof(ElfW(Nhdr));
                        const unsigned char* desc = name + ((n->n_namesz + 3) & ~3u);
                        if (n->n_type == NT_GNU_BUILD_ID && n->n_namesz == 4 &&
                            std::memcmp(name, "GNU", 4) == 0 && desc + n->n_descsz <= end) {
                            *static_cast<uint64_t*>(out) =
                                ContentHash().add(desc, n->n_descsz).value();
                            return 1;
                        }
                        p = desc + ((n->n_descsz + 3) & ~3u);
                    }
                }
                return 1;
            },
            &found);
        return found;
    }();
    return build;
}

#else

std::optional<Image> ImageCache::load(uint64_t) const {
    return std::nullopt;
}
void ImageCache::store(uint64_t, const Image&) {}
uint64_t ImageCache::write(uint64_t, const Image&) const {
    return 0;
}
void ImageCache::counted(uint64_t) {}
void ImageCache::trim(uint64_t) {}
std::filesystem::path ImageCache::userFolder() {
    return {};
}
uint64_t ImageCache::programBuild() {
    return 0;
}

#endif

}  // namespace engine
