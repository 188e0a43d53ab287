// Images that are slow to make (SVG art rasterised, composed pictures, jigsaw cuts) kept on disk
// between runs, in the user's cache folder, under a key of everything they are made from. A key
// says what went in (file bytes, sizes, the decoder's version, this program's build); a changed
// input is a new key, so nothing is ever invalidated, only aged out past a size budget.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/assets/image.h"

namespace engine {

// A 64-bit hash of bytes and numbers, fast on megabytes (four lanes), stable across runs and
// machines of the same byte order. Not for anything an adversary chooses.
class ContentHash {
  public:
    ContentHash& add(std::string_view bytes);
    ContentHash& add(const void* data, size_t size);
    ContentHash& add(uint64_t value);
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 0x6D696E646F726131ull;
};

class ImageCache {
  public:
    // Off: every load misses and stores do nothing.
    ImageCache() = default;
    // Images kept in `folder` (created when first needed), at most about `budgetBytes` of them:
    // past it the least recently used go.
    explicit ImageCache(std::filesystem::path folder, uint64_t budgetBytes = kDefaultBudget);

    bool enabled() const { return !folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }

    // The image stored under `key`, or nullopt when there is none or its file is damaged (a
    // damaged file is removed). It touches only the files: any thread may load.
    std::optional<Image> load(uint64_t key) const;
    // Stores `image` under `key`, replacing the file in one rename, so a reader never sees half
    // of it. A failure (a full disk, no permission) leaves things as they were, silently: the
    // image is made again next time.
    void store(uint64_t key, const Image& image);
    // store() in two halves, so a worker thread can write while the owner keeps count: write()
    // only puts the file in place (any thread; the bytes written, 0 on a failure), counted()
    // then adds them on the owner's thread and ages out the least recently used past the budget.
    uint64_t write(uint64_t key, const Image& image) const;
    void counted(uint64_t bytes);

    // The folder the game uses: MINDORA_CACHE_DIR when set (set and empty: no cache), else
    // $XDG_CACHE_HOME/mindora/images, else ~/.cache/mindora/images; none in the browser.
    static std::filesystem::path userFolder();
    // This program's build (its GNU build id hashed), 0 when it has none: the key part of
    // images made by the program's own code.
    static uint64_t programBuild();

    static constexpr uint64_t kDefaultBudget = uint64_t{160} << 20;

  private:
    std::filesystem::path fileFor(uint64_t key) const;
    void trim(uint64_t adding);

    std::filesystem::path folder_;
    // Unused in the browser, which keeps nothing.
    [[maybe_unused]] uint64_t budget_ = kDefaultBudget;
    [[maybe_unused]] bool scanned_ = false;
    [[maybe_unused]] uint64_t bytes_ = 0;  // held in the folder, as far as this process knows
};

}  // namespace engine
