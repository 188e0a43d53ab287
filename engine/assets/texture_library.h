// The one place that hands out textures and sprites by name: emoji pictures drawn at build time,
// composed scene pictures for the jigsaw, and SVG art rasterised at the size asked for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/image.h"
#include "engine/assets/image_cache.h"

namespace engine {

// Borders (pixels of the texture) that stay unscaled when a sprite is drawn sliced.
struct NineSlice {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    friend bool operator==(const NineSlice&, const NineSlice&) = default;
};

enum class TextureKind { Picture, Scene, Art, Missing, Made };

struct Texture {
    std::string name;
    std::string category;  // picture category, "scene" or "art"
    TextureKind kind = TextureKind::Missing;
    Image image;
    NineSlice slice;
    // Unique in the process for this content: a renderer caches its GPU copy under it. A
    // texture whose pixels are replaced (a late decoder, a reload) gets a new id.
    uint64_t id = 0;
    bool placeholder = false;  // a stand-in for something that could not be loaded
    // Art whose pixels are made when it is first drawn (TextureLibrary::setDeferredArt): until
    // then `image` has the texture's size and no colour. Whatever draws a texture calls ready()
    // first; what only lays out needs nothing.
    mutable std::function<void()> pending;

    int width() const { return image.width(); }
    int height() const { return image.height(); }
    // Makes pending pixels now (a new id); nothing for a texture that has its pixels.
    const Texture& ready() const {
        if (pending) {
            const std::function<void()> make = std::move(pending);
            pending = nullptr;
            make();
        }
        return *this;
    }
};

// Decoders the platform supplies (SDL2_image on desktop and Android). Without one, every
// picture and art piece is a coloured placeholder, which is what headless tests want.
class ImageCodec {
  public:
    virtual ~ImageCodec() = default;
    // A PNG (or any raster format) as RGBA8; nullopt when it cannot be read.
    virtual std::optional<Image> loadImage(const std::filesystem::path& file) = 0;
    // An SVG rasterised to fit width × height (aspect kept); nullopt when it cannot be read.
    virtual std::optional<Image> loadSvg(const std::filesystem::path& file, int width,
                                         int height) = 0;
    // Names the decoder and its version: rasters it made may be kept on disk under it. Empty
    // (the default): nothing it makes is kept.
    virtual std::string version() const { return {}; }
    // Whether loadSvg may run on several threads at once: deferred art is then rasterised on
    // worker threads from when it is asked for until it is first drawn.
    virtual bool threadSafe() const { return false; }
};

struct AssetPaths {
    std::filesystem::path source;     // authored assets (assets/ of the source tree)
    std::filesystem::path generated;  // made at build time (pictures, spoken names)
    // The folders of this process: those given to setDefaults(), else the build tree's own
    // with MINDORA_ASSETS_DIR and MINDORA_GENERATED_DIR overriding them.
    static AssetPaths defaults();
    // The build tree's folders, compiled in.
    static AssetPaths builtIn();
    // The app sets the folders it found (see data_folder.h) before the libraries first load.
    static void setDefaults(AssetPaths paths);
};

class TextureLibrary {
  public:
    // The library the game uses. Main thread only, like the rest of the engine.
    static TextureLibrary& global();

    TextureLibrary();
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // Installing a decoder reloads what was loaded before (same Texture objects, new ids).
    void setCodec(std::shared_ptr<ImageCodec> codec);
    bool hasCodec() const { return codec_ != nullptr; }
    void setPaths(AssetPaths paths);
    const AssetPaths& paths() const { return paths_; }
    // The caller has logged which data folders are missing (data_folder.h): a missing picture
    // or art folder is not told again. A file missing from a folder that exists still is.
    void missingFoldersReported();

    // Where rasterised SVG art (and what games compose, through diskCache()) is kept between
    // runs; off until the app sets one.
    void setDiskCache(ImageCache cache) { diskCache_ = std::move(cache); }
    // On: art is rasterised when first drawn rather than when asked for (a scene asks for the
    // art of overlays and prompts it may never show). Its size, slices and any missing-file line
    // come at once as before. With a thread-safe decoder, up to `workers` threads rasterise it in
    // the meantime (0: none; a build without threads has none); a first draw that finds its
    // piece not yet begun rasterises it itself.
    void setDeferredArt(bool on, int workers = 0);
    ImageCache& diskCache() { return diskCache_; }

    // Loads everything now (every picture, the scene pictures, the art at its default sizes)
    // instead of on first use.
    void preload();

    // Decodes the named pictures not loaded yet, side by side on a few threads when the decoder
    // is thread-safe (the caller among them), so a screen of pictures asked for one by one
    // next finds them made. Names that are no picture are left to get().
    void loadPictures(const std::vector<std::string_view>& names);

    // A picture, scene picture or art piece by name; nullptr when no asset has that name.
    // Each is decoded when first asked for. Pointers stay valid for the library's life.
    const Texture* find(std::string_view name);
    // As find(), but never null: an unknown name logs one line (once per name) and gets a
    // coloured placeholder texture of that name.
    const Texture& get(std::string_view name);
    // An art piece rasterised for width × height pixels (cached per size), for crisp drawing at
    // large sizes; the slice borders scale with it. Unknown names behave as in get().
    const Texture& art(std::string_view name, int width, int height);

    // What to draw for `t` when it covers `pixels` screen pixels along its longer side: `t`
    // itself, or, for a picture drawn well above its bitmap's size, the same picture rasterised
    // from its SVG at the size step that covers `pixels` (made on first use; past a budget the
    // least recently drawn are dropped). Layouts keep using `t`; the result is good until the
    // next call. Pictures without an SVG keep their bitmap.
    const Texture& forDrawing(const Texture& t, int pixels);

    // A texture a game composes at run time (a jigsaw piece cut from a picture), kept under
    // `name` in a list of its own (find() does not see it). Making a name again replaces its
    // pixels in the same Texture (a new id), so a game that reuses its names holds the memory
    // of one set. Pointers stay valid for the library's life.
    const Texture& made(std::string_view name, Image image);

    // Emoji pictures in catalogue order, optionally of one category.
    std::vector<const Texture*> pictures(std::string_view category = {});
    std::vector<std::string> pictureNames(std::string_view category = {}) const;
    // The pictures whose black silhouettes tell apart (no plain discs), for silhouette games.
    std::vector<const Texture*> silhouettePictures(std::string_view category = {});
    std::vector<std::string> pictureCategories() const;
    // The composed 1024 × 1024 scene pictures (the jigsaw pool), all made at once.
    std::vector<const Texture*> scenePictures();
    // One scene picture by name, composed on first use; nullptr for a name that is none.
    const Texture* scenePicture(std::string_view name);
    // Their names in pool order; nothing is composed.
    const std::vector<std::string>& scenePictureNames() const;
    // Whether the named texture's pixels are made already (nothing is loaded to answer).
    bool isLoaded(std::string_view name) const;
    std::vector<std::string> artNames() const;

    // Bytes of pixel data held by the textures loaded so far.
    size_t textureBytes() const;

  private:
    Texture& slot(const std::string& name);
    void replace(Texture& t, Image image, bool placeholder);
    Texture& ensurePicture(const struct PictureEntry& entry);
    void loadPicture(Texture& t, const struct PictureEntry& entry);
    void takePicture(Texture& t, const struct PictureEntry& entry,
                     const std::filesystem::path& file, std::optional<Image> img);
    Texture* ensureScene(std::string_view name);
    void composeScenes(const std::vector<std::string>& names);
    Texture* ensureArt(std::string_view name);
    void loadArt(Texture& t, const struct ArtPiece& piece, int width, int height);
    void finishArt(Texture& t, const struct ArtPiece& piece, const std::filesystem::path& file,
                   int width, int height, std::optional<Image> img);
    void warnOnce(const std::string& key, const std::string& line);
    // The codec's raster of an SVG, from the disk cache when it holds one made from the same
    // bytes at the same size by the same decoder.
    std::optional<Image> rasterise(const std::filesystem::path& file, int width, int height);
    // The same in two halves: the first may run on any thread (it reads the cache, never writes
    // it); the second, on the library's, keeps a new raster.
    friend class RasterJob;
    struct Raster {
        std::optional<Image> image;
        uint64_t key = 0;
        bool keep = false;  // made by the decoder: store it under `key`
        uint64_t written = 0;  // stored already by the worker that made it: bytes to count
    };
    Raster rasterUnkept(const std::filesystem::path& file, int width, int height) const;
    std::optional<Image> keep(Raster r);
    void dropSharp();

    struct Sharp {
        std::unique_ptr<Texture> texture;
        uint64_t lastUse = 0;
    };

    std::shared_ptr<ImageCodec> codec_;
    ImageCache diskCache_;
    bool deferArt_ = false;
    int artWorkers_ = 0;
    AssetPaths paths_;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> sizedArt_;  // "name@WxH"
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> made_;
    std::map<std::string, Sharp, std::less<>> sharp_;  // "name@step"
    std::set<std::string, std::less<>> noSvg_;         // pictures that keep their bitmap
    uint64_t sharpUses_ = 0;
    size_t sharpBytes_ = 0;
    std::set<std::string, std::less<>> warned_;
    // Textures a worker was given, with their jobs: a finished raster takes the place of its
    // texture's blank pixels at the next art asked for, drawn or not, so art a scene never
    // shows is held once, not as a blank and a raster.
    std::vector<std::pair<Texture*, std::shared_ptr<class RasterJob>>> rastering_;
    void adoptFinishedArt();
    // Last, so its threads stop before anything they read goes.
    std::unique_ptr<class RasterWorkers> workers_;
};

}  // namespace engine
