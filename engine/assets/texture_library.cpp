// The texture library: loading, placeholders for missing assets, lookups by name.
#include "engine/assets/texture_library.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/assets/art.h"
#include "engine/assets/picture_catalogue.h"
#include "engine/assets/scene_pictures.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/side_by_side.h"

#ifndef MINDORA_ASSETS_DIR
// Without a folder defined by the build this is a relative path, so it is looked up from the
// directory the program is started in.
#define MINDORA_ASSETS_DIR "assets"
#endif
#ifndef MINDORA_GENERATED_DIR
#define MINDORA_GENERATED_DIR "assets"
#endif

namespace engine {

namespace {

constexpr int kPicturePlaceholderSize = 136;  // the picture cell size, so layouts look the same

// Sizes a picture is rasterised at from its SVG when drawn large: a few steps, so a picture
// animated through many sizes is rasterised a few times at most.
constexpr int kSharpSteps[] = {256, 384, 512, 768, 1024};
// Up to this much above its bitmap a picture is drawn from the bitmap: the SVG would look the
// same, and screens of the usual sizes keep exactly the pixels they always had.
constexpr float kBitmapReach = 1.25f;
// The emoji font draws its 128-unit art into a 136 px cell; the SVG (128 units) is drawn at the
// same share of its cell so both show a picture at the same size.
constexpr float kArtShare = 128.0f / 136.0f;
// Memory the SVG rasters may hold; a large screen's scene needs a fraction of it.
constexpr size_t kSharpBudget = size_t{48} << 20;

// One counter for the whole process, starting at 1, so textures of different libraries do not
// share an id. Atomic, so two threads asking at once get different numbers.
uint64_t nextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// The index is sorted once, on the first call, and holds pointers into the catalogue, so the
// catalogue must stay in place and unchanged from then on. The binary search gives the first entry
// not less than the name, which may be a different one, hence the equality test at the end. An
// unknown name gives nullptr.
const PictureEntry* cataloguePicture(std::string_view name) {
    static const std::vector<const PictureEntry*> byName = [] {
        std::vector<const PictureEntry*> v;
        for (const PictureEntry& e : pictureCatalogue()) v.push_back(&e);
        std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->name < b->name; });
        return v;
    }();
    auto it =
        std::lower_bound(byName.begin(), byName.end(), name,
                         [](const PictureEntry* e, std::string_view n) { return e->name < n; });
    return it != byName.end() && (*it)->name == name ? *it : nullptr;
}

}  // namespace

namespace {
// A static inside a function exists from its first use, so the paths can be set however early in
// start-up. There is no lock here: set them before other threads read them.
std::optional<AssetPaths>& chosenPaths() {
    static std::optional<AssetPaths> paths;
    return paths;
}
}  // namespace

AssetPaths AssetPaths::builtIn() {
    return {MINDORA_ASSETS_DIR, MINDORA_GENERATED_DIR};
}

// Reaches only libraries constructed later, since the constructor copies the defaults. For
// global() that means calling this before its first use.
void AssetPaths::setDefaults(AssetPaths paths) {
    chosenPaths() = std::move(paths);
}

AssetPaths AssetPaths::defaults() {
    // Paths chosen in code win as a whole, and the environment is then not read. Otherwise each
    // variable replaces its own folder and leaves the other built in; a variable set to the empty
    // string counts as not set.
    if (chosenPaths()) return *chosenPaths();
    AssetPaths p = builtIn();
    if (const char* s = std::getenv("MINDORA_ASSETS_DIR"); s && *s) p.source = s;
    if (const char* g = std::getenv("MINDORA_GENERATED_DIR"); g && *g) p.generated = g;
    return p;
}

TextureLibrary& TextureLibrary::global() {
    static TextureLibrary library;
    return library;
}

// One raster of deferred art: made by a worker, or by the first draw if no worker began it.
class RasterJob {
  public:
    explicit RasterJob(std::function<TextureLibrary::Raster()> work) : work_(std::move(work)) {}

    // A worker's turn: runs it unless it is begun already.
    void runIfWaiting() {
        {
            // The claim is made under the lock, so of a worker and a draw arriving together just
            // one finds Waiting and does the work. The lock is released before run(), which takes
            // it again.
            std::lock_guard<std::mutex> lock(m_);
            if (state_ != State::Waiting) return;
            state_ = State::Running;
        }
        run();
    }
    bool done() {
        std::lock_guard<std::mutex> lock(m_);
        return state_ == State::Done;
    }
    // The result, made here if no worker began it, else waited for.
    TextureLibrary::Raster finish() {
        // Three cases: Waiting, and the caller claims and makes the raster itself; Running, and it
        // sleeps until the worker is through; Done, and the wait returns at once. The lock must be
        // let go around run(), which locks the same mutex and would otherwise block on itself.
        std::unique_lock<std::mutex> lock(m_);
        if (state_ == State::Waiting) {
            state_ = State::Running;
            lock.unlock();
            run();
            lock.lock();
        }
        done_.wait(lock, [this] { return state_ == State::Done; });
        // The raster is moved out, so it can be collected once; a second call would get only what
        // the move left behind.
        return std::move(out_);
    }

  private:
    enum class State { Waiting, Running, Done };
    void run() {
        // The slow part runs without the lock, so done() can answer meanwhile. The result goes in
        // before the state turns Done, both under the lock, so whoever sees Done also sees the
        // whole raster.
        TextureLibrary::Raster r = work_();
        std::lock_guard<std::mutex> lock(m_);
        out_ = std::move(r);
        state_ = State::Done;
        done_.notify_all();
    }
    std::function<TextureLibrary::Raster()> work_;
    // Guards state_ and out_; work_ is set in the constructor and called only by the thread that
    // claimed the job.
    std::mutex m_;
    std::condition_variable done_;
    State state_ = State::Waiting;
    TextureLibrary::Raster out_;
};

// A few threads that take raster jobs in the order they come.
class RasterWorkers {
  public:
    explicit RasterWorkers(int n) {
#ifndef MINDORA_NO_THREADS
        for (int i = 0; i < n; ++i) {
            try {
                threads_.emplace_back([this] { loop(); });
            } catch (const std::system_error&) {
                break;  // fewer threads; with none, every draw makes its own
            }
        }
#else
        (void)n;
#endif
    }
    // Each worker ends after the job it has in hand, so destruction waits for at most one raster
    // per thread. Joining here is required: destroying a std::thread that is still joinable ends
    // the program.
    ~RasterWorkers() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    // False when no thread could be started or the build has none. A job queued then would sit
    // there untaken, so loadArt asks this before it makes one.
    bool running() const { return !threads_.empty(); }
    void add(std::shared_ptr<RasterJob> job) {
        {
            std::lock_guard<std::mutex> lock(m_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

  private:
    void loop() {
        for (;;) {
            std::shared_ptr<RasterJob> job;
            {
                std::unique_lock<std::mutex> lock(m_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                // Stopping comes before the queue, so jobs still queued are dropped unmade. They
                // stay Waiting, and a holder that calls finish() makes the raster itself.
                if (stop_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            // Run outside the queue's lock, so other workers can take jobs meanwhile. A job that a
            // draw has begun in the meantime is passed over.
            job->runIfWaiting();
        }
    }
    std::mutex m_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<RasterJob>> queue_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

TextureLibrary::TextureLibrary() : paths_(AssetPaths::defaults()) {}
// Defined here because RasterWorkers is complete only in this file, and destroying a
// std::unique_ptr to it needs the whole type.
TextureLibrary::~TextureLibrary() = default;

// Applies to art loaded from now on; what is pending stays pending. With 0 workers (a negative
// count becomes 0) deferred art is rasterised by its first draw. Workers already started are kept,
// at the number they were started with.
void TextureLibrary::setDeferredArt(bool on, int workers) {
    deferArt_ = on;
    artWorkers_ = on ? std::max(0, workers) : 0;
}

void TextureLibrary::setCodec(std::shared_ptr<ImageCodec> codec) {
    codec_ = std::move(codec);
    // The sharp rasters came from the old codec, and a name in noSvg_ may only have failed with
    // it, so both are forgotten and tried again when drawn.
    dropSharp();
    // Reload in place so pointers handed out earlier stay good and show the real pixels.
    for (const PictureEntry& e : pictureCatalogue())
        if (auto it = textures_.find(e.name); it != textures_.end()) loadPicture(*it->second, e);
    // Each piece is loaded again at the size it already has: its own size here, the asked size for
    // the entries of sizedArt_ below.
    for (auto& [name, t] : textures_) {
        if (t->kind == TextureKind::Art) {
            if (const ArtPiece* piece = findArtPiece(name))
                loadArt(*t, *piece, piece->width, piece->height);
        }
    }
    for (auto& [key, t] : sizedArt_) {
        if (const ArtPiece* piece = findArtPiece(t->name))
            loadArt(*t, *piece, t->image.width(), t->image.height());
    }
    bool scenes = false;
    // Scenes come last because they are composed from the pictures reloaded above; done earlier
    // they would show the old pixels. Only scenes already held are composed again.
    for (auto& [name, t] : textures_) scenes |= t->kind == TextureKind::Scene;
    if (scenes) {
        for (const std::string& name : scenePictureNames()) {
            auto it = textures_.find(name);
            if (it == textures_.end()) continue;
            replace(*it->second,
                    composeScenePicture(name,
                                        [this](std::string_view n) -> const Image* {
                                            const Texture* p = find(n);
                                            // find() may also answer with art or a scene of that
                                            // name; only a picture may go into a scene, anything
                                            // else is left out.
                                            return p && p->kind == TextureKind::Picture ? &p->image
                                                                                        : nullptr;
                                        }),
                    false);
        }
    }
}

// Textures already loaded keep their pixels; the new folders serve later loads, and a setCodec()
// call, which reads everything held again. Only the sharp rasters are dropped at once.
void TextureLibrary::setPaths(AssetPaths paths) {
    paths_ = std::move(paths);
    dropSharp();
}

// Uses up the two folder warnings, so warnOnce() stays silent about them. The lines for single
// files use other keys and are still logged.
void TextureLibrary::missingFoldersReported() {
    warned_.insert("pictures");
    warned_.insert("art");
}

// Destroys the textures that forDrawing() handed out, so references to them end here. The byte
// count must go back to 0 with them, or later rasters would be evicted too early.
void TextureLibrary::dropSharp() {
    sharp_.clear();
    noSvg_.clear();
    sharpBytes_ = 0;
}

const Texture& TextureLibrary::forDrawing(const Texture& t, int pixels) {
    if (t.kind != TextureKind::Picture || t.placeholder || !codec_) return t;
    const int cell = std::max(t.width(), t.height());
    // With a 136 px bitmap the limit is 136 × 1.25 = 170: at 170 pixels the bitmap is drawn, at
    // 171 the 256 step. 600 pixels take the 768 step, and anything above 1024 stays at 1024.
    if (static_cast<float>(pixels) <= cell * kBitmapReach) return t;
    int step = kSharpSteps[std::size(kSharpSteps) - 1];
    for (int s : kSharpSteps)
        if (s >= pixels) {
            step = s;
            break;
        }
    // A step no larger than the bitmap would gain nothing. A name in noSvg_ has failed before, so
    // the disk is not asked again on every draw.
    if (step <= cell || noSvg_.count(t.name)) return t;

    const std::string key = t.name + "@" + std::to_string(step);
    auto it = sharp_.find(key);
    if (it == sharp_.end()) {
        const PictureEntry* e = cataloguePicture(t.name);
        if (!e) return t;
        char file[24];
        // The codepoint in lower-case hex: 0x1f600 gives "u1f600.svg". Eight hex digits at most,
        // so 24 characters are enough.
        std::snprintf(file, sizeof file, "u%x.svg", e->codepoint);
        const std::filesystem::path path = paths_.source / "pictures" / "svg" / file;
        std::error_code ec;
        // No SVG is the plan for pictures whose art differs from the bitmap: no line for those.
        if (!std::filesystem::is_regular_file(path, ec)) {
            noSvg_.insert(t.name);
            return t;
        }
        // For the 256 step this is 256 × 128 / 136 = 240.9, so 241; the offset below is then (256
        // - 241) / 2 = 7 whole pixels.
        const int art = static_cast<int>(std::lround(step * kArtShare));
        std::optional<Image> img = rasterise(path, art, art);
        if (!img || img->empty()) {
            warnOnce("svg:" + t.name, "assets: picture SVG " + path.string() + " for \"" + t.name +
                                          "\" cannot be read; drawing its bitmap");
            noSvg_.insert(t.name);
            return t;
        }
        // Placed on whole pixels: a half-pixel shift would blur the very edges this is for.
        Image cellImage(step, step);
        const int ox = std::max(0, (step - img->width()) / 2);
        const int oy = std::max(0, (step - img->height()) / 2);
        const int w = std::min(img->width(), step), h = std::min(img->height(), step);
        // Copied row by row because the rows differ in length. Width and height are clamped to the
        // cell and the offsets to 0, so a raster larger than asked is cropped instead of written
        // past the end.
        for (int y = 0; y < h; ++y)
            std::copy_n(img->data() + static_cast<size_t>(y) * img->width() * 4,
                        static_cast<size_t>(w) * 4,
                        cellImage.data() + (static_cast<size_t>(y + oy) * step + ox) * 4);
        auto sharp = std::make_unique<Texture>();
        sharp->name = t.name;
        sharp->category = t.category;
        sharp->kind = TextureKind::Picture;
        replace(*sharp, std::move(cellImage), false);
        // Must match what sharp_ holds: added here, taken off at eviction, zeroed in dropSharp().
        // At four bytes a pixel a 1024 raster is 4 MiB, so twelve of them fill the 48 MiB budget.
        sharpBytes_ += sharp->image.byteSize();
        it = sharp_.emplace(key, Sharp{std::move(sharp), 0}).first;
        // Past the budget, the rasters drawn longest ago go (never the one just made).
        while (sharpBytes_ > kSharpBudget && sharp_.size() > 1) {
            // With more than one entry there is a candidate other than the new one, so oldest is
            // not end() when it is erased. Eviction destroys the texture, so a reference from an
            // earlier call may end with a later one.
            auto oldest = sharp_.end();
            for (auto i = sharp_.begin(); i != sharp_.end(); ++i)
                if (i != it &&
                    (oldest == sharp_.end() || i->second.lastUse < oldest->second.lastUse))
                    oldest = i;
            sharpBytes_ -= oldest->second.texture->image.byteSize();
            sharp_.erase(oldest);
        }
    }
    // A counter rather than a clock: the higher number was drawn later. It is set on every draw,
    // for a raster found as well as for one just made.
    it->second.lastUse = ++sharpUses_;
    return *it->second.texture;
}

Texture& TextureLibrary::slot(const std::string& name) {
    // The map holds pointers, so a Texture keeps its address when other names are added;
    // references handed out and those captured by pending art depend on it. The kind is left for
    // the caller to set.
    auto& t = textures_[name];
    if (!t) {
        t = std::make_unique<Texture>();
        t->name = name;
    }
    return *t;
}

// New pixels come with a new id, while the Texture itself stays where it is, so holders of a
// pointer see the change and an id does not stand for two different images.
void TextureLibrary::replace(Texture& t, Image image, bool placeholder) {
    t.image = std::move(image);
    t.placeholder = placeholder;
    t.id = nextTextureId();
}

TextureLibrary::Raster TextureLibrary::rasterUnkept(const std::filesystem::path& file, int width,
                                                    int height) const {
    Raster r;
    const std::string version = codec_->version();
    std::optional<std::string> bytes;
    // Without a cache, a codec version or readable bytes there is no sound key, so the file is
    // simply rasterised. The key covers the file's content rather than its path: an edited SVG
    // gets a new raster, and each size has its own.
    if (diskCache_.enabled() && !version.empty() && (bytes = readTextFile(file))) {
        r.key = ContentHash()
                    .add(std::string_view("svg"))
                    .add(version)
                    .add(*bytes)
                    .add(static_cast<uint64_t>(width))
                    .add(static_cast<uint64_t>(height))
                    .value();
        // Loading touches only the files; the count of stored files waits for keep().
        if (auto hit = diskCache_.load(r.key);
            hit && hit->width() <= width && hit->height() <= height) {
            r.image = std::move(hit);
            return r;
        }
        // Marks a fresh raster as worth storing; a hit returned above leaves it false and is not
        // written again. If the decoding below fails, the whole result is reset, so a failure is
        // not stored.
        r.keep = true;
    }
    r.image = codec_->loadSvg(file, width, height);
    if (!r.image || r.image->empty()) r = {};
    return r;
}

std::optional<Image> TextureLibrary::keep(Raster r) {
    // A raster whose file a worker has written is only counted; one made by the caller is stored
    // here. If the worker's write came to nothing, keep is already false and it is not tried
    // again.
    if (r.written) diskCache_.counted(r.written);
    else if (r.keep && r.image) diskCache_.store(r.key, *r.image);
    return std::move(r.image);
}

std::optional<Image> TextureLibrary::rasterise(const std::filesystem::path& file, int width,
                                              int height) {
    return keep(rasterUnkept(file, width, height));
}

void TextureLibrary::warnOnce(const std::string& key, const std::string& line) {
    // The key decides, not the text: a piece of art that fails at three sizes has one key, "art:"
    // and its name, and gives one line.
    if (warned_.insert(key).second) Log::warning(line);
}

Texture& TextureLibrary::ensurePicture(const PictureEntry& e) {
    if (auto it = textures_.find(e.name); it != textures_.end()) return *it->second;
    // Kind and category are set here because loadPicture() changes only the image; setCodec()
    // relies on that when it loads a picture again.
    Texture& t = slot(e.name);
    t.kind = TextureKind::Picture;
    t.category = e.category;
    loadPicture(t, e);
    return t;
}

void TextureLibrary::loadPicture(Texture& t, const PictureEntry& e) {
    // One small file per picture: a scene decodes only the pictures it shows.
    const std::filesystem::path folder = paths_.generated / "pictures";
    const std::filesystem::path file = folder / pictureFileName(e);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        warnOnce("pictures", "assets: picture folder " + folder.string() +
                                 " is missing; pictures are placeholders");
    } else if (codec_) {
        std::optional<Image> img;
        const auto status = std::filesystem::status(file, ec);
        if (std::filesystem::is_regular_file(status)) img = codec_->loadImage(file);
        takePicture(t, e, file, std::move(img));
        return;
    }
    // Reached when the folder is missing or no codec is set; without a codec nothing is logged.
    replace(t, Image::placeholder(e.name, kPicturePlaceholderSize, kPicturePlaceholderSize), true);
}

void TextureLibrary::takePicture(Texture& t, const PictureEntry& e,
                                 const std::filesystem::path& file, std::optional<Image> img) {
    if (img && !img->empty()) {
        replace(t, std::move(*img), false);
        return;
    }
    warnOnce("picture:" + e.name, "assets: picture file " + file.string() + " for \"" + e.name +
                                      "\" is missing or unreadable; showing a placeholder");
    replace(t, Image::placeholder(e.name, kPicturePlaceholderSize, kPicturePlaceholderSize), true);
}

void TextureLibrary::loadPictures(const std::vector<std::string_view>& names) {
    // Unknown names, pictures already held and repeats are left out, so each remaining entry is
    // loaded once.
    std::vector<const PictureEntry*> todo;
    for (const std::string_view n : names)
        if (const PictureEntry* e = cataloguePicture(n);
            e && textures_.find(e->name) == textures_.end() &&
            std::find(todo.begin(), todo.end(), e) == todo.end())
            todo.push_back(e);
    const std::filesystem::path folder = paths_.generated / "pictures";
    std::error_code ec;
    if (todo.size() > 1 && codec_ && codec_->threadSafe() &&
        std::filesystem::is_directory(folder, ec)) {
        // Each thread writes only the elements whose index it drew, so the results need no lock.
        // The map, the warnings and the textures are left to the calling thread after the join.
        std::vector<std::optional<Image>> decoded(todo.size());
        std::atomic<size_t> next{0};
        auto work = [&] {
            // The counter hands out each index once: with three pictures the threads get 0, 1 and
            // 2, and a thread that draws 3 or more stops.
            for (size_t i; (i = next++) < todo.size();) {
                const std::filesystem::path file = folder / pictureFileName(*todo[i]);
                std::error_code fec;
                if (std::filesystem::is_regular_file(file, fec)) decoded[i] = codec_->loadImage(file);
            }
        };
        runSideBySide(std::min(static_cast<int>(todo.size()), sideBySideThreads()), work);
        // Installed in the order asked, as one by one would; what did not decode gets its line
        // and its placeholder.
        for (size_t i = 0; i < todo.size(); ++i) {
            Texture& t = slot(todo[i]->name);
            t.kind = TextureKind::Picture;
            t.category = todo[i]->category;
            takePicture(t, *todo[i], folder / pictureFileName(*todo[i]), std::move(decoded[i]));
        }
        return;
    }
    // One by one for a single picture, without a codec, with a codec that is not thread-safe, or
    // without the folder; ensurePicture() then gives the warnings.
    for (const PictureEntry* e : todo) ensurePicture(*e);
}

Texture* TextureLibrary::ensureScene(std::string_view name) {
    bool known = false;
    for (const std::string& n : scenePictureNames()) known |= n == name;
    if (!known) return nullptr;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    Texture& t = slot(std::string(name));
    t.kind = TextureKind::Scene;
    t.category = "scene";
    // Kept on disk under what it is made from: this program's drawing code (its build), the
    // decoder and the bytes of every picture it shows. A picture that cannot be read (drawn as a
    // placeholder) keeps it from being kept.
    uint64_t key = 0;
    if (diskCache_.enabled() && codec_ && !codec_->version().empty() &&
        ImageCache::programBuild() != 0) {
        ContentHash h;
        h.add(std::string_view("scene")).add(name).add(ImageCache::programBuild());
        h.add(codec_->version());
        bool readable = true;
        // The files are only read here, not decoded, so a hit in the cache spares decoding the
        // pictures as well as composing. The names go in with the bytes, so a changed list of
        // parts changes the key.
        for (const std::string& part : scenePictureParts(name)) {
            const PictureEntry* e = cataloguePicture(part);
            const std::optional<std::string> bytes =
                e ? readTextFile(paths_.generated / "pictures" / pictureFileName(*e))
                  : std::nullopt;
            if (!bytes) {
                readable = false;
                break;
            }
            h.add(part).add(*bytes);
        }
        // Setting the lowest bit turns a hash of 6 into 7 and leaves 7 as it is.
        if (readable) key = h.value() | 1;  // never 0, which stands for "not kept"
        if (key)
            if (std::optional<Image> hit = diskCache_.load(key)) {
                replace(t, std::move(*hit), false);
                return &t;
            }
    }
    // A megapixel: bands of it on a few threads (the caller among them).
    const int threads = sideBySideThreads();
    replace(t,
            composeScenePicture(
                name,
                [this](std::string_view n) -> const Image* {
                    // A picture that cannot be read still gives its placeholder image; only a name
                    // outside the catalogue gives nullptr. Loading adds to textures_ in the middle
                    // of composing, which is why the lookup has to stay on the calling thread.
                    const PictureEntry* e = cataloguePicture(n);
                    return e ? &ensurePicture(*e).image : nullptr;
                },
                1024, threads),
            false);
    if (key) diskCache_.store(key, t.image);
    return &t;
}

void TextureLibrary::adoptFinishedArt() {
    // Does not wait for a worker: an unfinished job stays in the list for the next call. Finishing
    // a piece ends in finishArt(), which does not touch rastering_, so the list is not changed
    // under erase_if.
    std::erase_if(rastering_, [](const auto& entry) {
        if (!entry.first->pending) return true;  // drawn already
        if (!entry.second->done()) return false;
        entry.first->ready();  // the raster is there: no wait
        return true;
    });
}

void TextureLibrary::loadArt(Texture& t, const ArtPiece& piece, int width, int height) {
    // A reload must first forget the earlier raster, or one of the old size or codec could replace
    // the new image later. The old job may still run, but nobody collects its result.
    t.pending = nullptr;
    std::erase_if(rastering_, [&t](const auto& entry) { return entry.first == &t; });
    adoptFinishedArt();
    const std::filesystem::path file = paths_.source / "art" / std::string(piece.file);
    // Slice borders scale with the raster, so a sliced button keeps its proportions.
    const float sx = static_cast<float>(width) / piece.width;
    const float sy = static_cast<float>(height) / piece.height;
    // Rounded to the nearest pixel: a border of 15 in a piece drawn at 1.5 times its width is
    // 22.5, and adding 0.5 before the cut gives 23.
    t.slice = {static_cast<int>(piece.slice.left * sx + 0.5f),
               static_cast<int>(piece.slice.top * sy + 0.5f),
               static_cast<int>(piece.slice.right * sx + 0.5f),
               static_cast<int>(piece.slice.bottom * sy + 0.5f)};
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::is_directory(file.parent_path(), ec)) {
        // One line for the folder rather than one per piece.
        warnOnce("art", "assets: art folder " + file.parent_path().string() +
                            " is missing; art is placeholders");
    } else if (!std::filesystem::exists(status)) {
        warnOnce("art:" + std::string(piece.name), "assets: art file " + file.string() + " for \"" +
                                                       std::string(piece.name) +
                                                       "\" is missing; showing a placeholder");
    } else if (!std::filesystem::is_regular_file(status)) {
        // A folder in its place would reach the decoder as a file of absurd size.
        warnOnce("art:" + std::string(piece.name), "assets: art file " + file.string() + " for \"" +
                                                       std::string(piece.name) +
                                                       "\" is not a regular file; showing a "
                                                       "placeholder");
    } else if (codec_) {
        if (!deferArt_) {
            finishArt(t, piece, file, width, height, rasterise(file, width, height));
            return;
        }
        // A blank image of the final size, so layouts can measure the texture before its pixels
        // exist. It is not marked as a placeholder.
        replace(t, Image(width, height), false);
        // The threads start with the first deferred piece that needs them. A codec that is not
        // thread-safe gets none, and its art is made by the draw.
        if (!workers_ && artWorkers_ > 0 && codec_->threadSafe())
            workers_ = std::make_unique<RasterWorkers>(artWorkers_);
        if (workers_ && workers_->running()) {
            // The job holds the path and sizes by value and touches no Texture, so it can go on
            // while the texture is loaded anew. The pending function below does hold the texture
            // and the piece by reference: both must stay in place until it has run or been
            // cleared.
            auto job = std::make_shared<RasterJob>([this, file, width, height] {
                // The file is written by whoever made the raster; only the count waits for keep().
                Raster r = rasterUnkept(file, width, height);
                if (r.keep && r.image) {
                    r.written = diskCache_.write(r.key, *r.image);
                    r.keep = false;
                }
                return r;
            });
            workers_->add(job);
            // Listed so that adoptFinishedArt() can install a finished raster before anyone draws
            // the piece.
            rastering_.emplace_back(&t, job);
            t.pending = [this, &t, &piece, file, width, height, job] {
                finishArt(t, piece, file, width, height, keep(job->finish()));
            };
        } else {
            t.pending = [this, &t, &piece, file, width, height] {
                finishArt(t, piece, file, width, height, rasterise(file, width, height));
            };
        }
        return;
    }
    replace(t, Image::placeholder(piece.name, width, height), true);
}

void TextureLibrary::finishArt(Texture& t, const ArtPiece& piece,
                               const std::filesystem::path& file, int width, int height,
                               std::optional<Image> img) {
    if (img) {
        // The rasteriser keeps the aspect; pad to the asked size so layouts stay exact.
        if (img->width() != width || img->height() != height) {
            // Centred in the asked size: a 100 × 100 raster for 200 × 100 is drawn at x = 50, y =
            // 0.
            Image padded(width, height);
            padded.drawImage(*img, (width - img->width()) / 2.0f, (height - img->height()) / 2.0f,
                             static_cast<float>(img->width()), static_cast<float>(img->height()));
            img = std::move(padded);
        }
        replace(t, std::move(*img), false);
        return;
    }
    warnOnce("art:" + std::string(piece.name), "assets: art file " + file.string() + " for \"" +
                                                   std::string(piece.name) +
                                                   "\" cannot be read; showing a placeholder");
    replace(t, Image::placeholder(piece.name, width, height), true);
}

// The name is checked against the art list first, so an unknown one adds no entry to textures_.
Texture* TextureLibrary::ensureArt(std::string_view name) {
    const ArtPiece* piece = findArtPiece(name);
    if (!piece) return nullptr;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    Texture& t = slot(std::string(name));
    t.kind = TextureKind::Art;
    t.category = "art";
    loadArt(t, *piece, piece->width, piece->height);
    return &t;
}

void TextureLibrary::composeScenes(const std::vector<std::string>& names) {
    std::vector<std::string> todo;
    for (const std::string& n : names)
        if (!textures_.count(n)) todo.push_back(n);
    // A single scene goes through ensureScene(), which asks the disk cache and spreads one scene
    // over several threads. Two or more are composed below, one scene per thread, without the
    // cache. The names are not checked there, so they must be known scenes without repeats.
    if (todo.size() < 2) {
        for (const std::string& n : todo) ensureScene(n);
        return;
    }
    // The pictures they show are decoded here first; the workers then only read them.
    std::map<std::string, const Image*, std::less<>> parts;
    // Loading happens on this thread because ensurePicture() changes textures_ and may log. The
    // image pointers stay good while other pictures are added.
    for (const std::string& n : todo)
        for (const std::string& part : scenePictureParts(n))
            if (const PictureEntry* e = cataloguePicture(part))
                parts[part] = &ensurePicture(*e).image;
    // Reads a map that no longer changes, so the workers can share it without a lock.
    const PictureLookup lookup = [&parts](std::string_view n) -> const Image* {
        auto it = parts.find(n);
        return it != parts.end() ? it->second : nullptr;
    };
    // Each scene is a megapixel of independent work: side by side they take the time of one.
    std::vector<Image> images(todo.size());
    std::atomic<size_t> next{0};
    runSideBySide(static_cast<int>(todo.size()), [&] {
        for (size_t i; (i = next++) < todo.size();) images[i] = composeScenePicture(todo[i], lookup);
    });
    // Back on the calling thread, after all scenes are done: the workers have filled only their
    // own element of images.
    for (size_t i = 0; i < todo.size(); ++i) {
        Texture& t = slot(todo[i]);
        t.kind = TextureKind::Scene;
        t.category = "scene";
        replace(t, std::move(images[i]), false);
    }
}

void TextureLibrary::preload() {
    // Pictures first, so the scenes find their parts loaded. With deferred art on, the last step
    // only begins the art; its pixels may come later.
    for (const PictureEntry& e : pictureCatalogue()) ensurePicture(e);
    composeScenes(scenePictureNames());
    for (const ArtPiece& piece : artPieces()) ensureArt(piece.name);
}

const Texture* TextureLibrary::find(std::string_view name) {
    // The catalogue comes first, so a picture wins over art or a scene of the same name. A hit may
    // load from disk. A name that get() filled with a Missing placeholder still counts as not
    // found.
    if (const PictureEntry* e = cataloguePicture(name)) return &ensurePicture(*e);
    if (auto it = textures_.find(name);
        it != textures_.end() && it->second->kind != TextureKind::Missing)
        return it->second.get();
    if (Texture* t = ensureArt(name)) return t;
    if (Texture* t = ensureScene(name)) return t;
    return nullptr;
}

const Texture& TextureLibrary::get(std::string_view name) {
    if (const Texture* t = find(name)) return *t;
    Texture& t = slot(std::string(name));
    // An empty image marks a slot made just now. The next request for the same unknown name finds
    // the placeholder in it and logs nothing.
    if (t.image.empty()) {
        Log::warning("assets: no picture or art named \"", name, "\"; showing a placeholder");
        t.kind = TextureKind::Missing;
        t.category.clear();
        replace(t, Image::placeholder(name, kPicturePlaceholderSize, kPicturePlaceholderSize),
                true);
    }
    return t;
}

const Texture& TextureLibrary::art(std::string_view name, int width, int height) {
    const ArtPiece* piece = findArtPiece(name);
    if (!piece || width <= 0 || height <= 0) return get(name);
    // The piece's own size shares the texture that get() returns, so it is not held twice.
    if (width == piece->width && height == piece->height) return *ensureArt(name);
    const std::string key =
        std::string(name) + "@" + std::to_string(width) + "x" + std::to_string(height);
    // Each size has its own entry, such as "button@300x80", and stays until the library goes. The
    // texture's name leaves the size out, because setCodec() finds the piece by it.
    auto& t = sizedArt_[key];
    if (!t) {
        t = std::make_unique<Texture>();
        t->name = std::string(name);
        t->kind = TextureKind::Art;
        t->category = "art";
        loadArt(*t, *piece, width, height);
    }
    return *t;
}

// An empty category takes the whole catalogue. Each picture not yet held is loaded on the way, so
// the first call can be slow.
std::vector<const Texture*> TextureLibrary::pictures(std::string_view category) {
    std::vector<const Texture*> out;
    for (const PictureEntry& e : pictureCatalogue())
        if (category.empty() || e.category == category) out.push_back(&ensurePicture(e));
    return out;
}

std::vector<const Texture*> TextureLibrary::silhouettePictures(std::string_view category) {
    std::vector<const Texture*> out;
    for (const PictureEntry& e : pictureCatalogue())
        if (!e.roundSilhouette && (category.empty() || e.category == category))
            out.push_back(&ensurePicture(e));
    return out;
}

// Reads only the catalogue and loads nothing, unlike pictures().
std::vector<std::string> TextureLibrary::pictureNames(std::string_view category) const {
    std::vector<std::string> out;
    for (const PictureEntry& e : pictureCatalogue())
        if (category.empty() || e.category == category) out.push_back(e.name);
    return out;
}

// In the order of first appearance: entries of categories A, B, A give A, B.
std::vector<std::string> TextureLibrary::pictureCategories() const {
    std::vector<std::string> out;
    for (const PictureEntry& e : pictureCatalogue())
        if (std::find(out.begin(), out.end(), e.category) == out.end()) out.push_back(e.category);
    return out;
}

std::vector<const Texture*> TextureLibrary::scenePictures() {
    composeScenes(scenePictureNames());
    std::vector<const Texture*> out;
    // The scenes are held by now, so this only looks them up, in jigsaw order.
    for (const std::string& name : scenePictureNames()) out.push_back(ensureScene(name));
    return out;
}

const Texture* TextureLibrary::scenePicture(std::string_view name) {
    return ensureScene(name);
}

const std::vector<std::string>& TextureLibrary::scenePictureNames() const {
    return engine::scenePictureNames();
}

// Asks without loading. True also for deferred art that is still blank and for placeholders of
// known files that could not be read; sized art and made textures are not looked at.
bool TextureLibrary::isLoaded(std::string_view name) const {
    auto it = textures_.find(name);
    return it != textures_.end() && it->second->kind != TextureKind::Missing;
}

std::vector<std::string> TextureLibrary::artNames() const {
    std::vector<std::string> out;
    for (const ArtPiece& piece : artPieces()) out.emplace_back(piece.name);
    return out;
}

// Calling again with the same name changes the image in place, so earlier references show the new
// one under a new id. These live in a map of their own, which find() and get() do not search.
const Texture& TextureLibrary::made(std::string_view name, Image image) {
    auto it = made_.find(name);
    if (it == made_.end()) {
        auto t = std::make_unique<Texture>();
        t->name = std::string(name);
        t->category = "made";
        t->kind = TextureKind::Made;
        it = made_.emplace(std::string(name), std::move(t)).first;
    }
    replace(*it->second, std::move(image), false);
    return *it->second;
}

// Pending art counts with its blank image, which already has the full size; rasters waiting in a
// job are not included. The sharp ones come from the running total.
size_t TextureLibrary::textureBytes() const {
    size_t bytes = 0;
    for (const auto& [name, t] : made_) bytes += t->image.byteSize();
    for (const auto& [name, t] : textures_) bytes += t->image.byteSize();
    for (const auto& [key, t] : sizedArt_) bytes += t->image.byteSize();
    return bytes + sharpBytes_;
}

}  // namespace engine
