// Scene pictures composed side by side on worker threads: the same pixels as one by one.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/assets/scene_pictures.h"
#include "engine/assets/texture_library.h"
#include "engine/core/log.h"

using namespace engine;

TEST(ScenePictureThreads, SideBySideGivesThePixelsOfOneByOne) {
    Log::setQuiet(true);
    TextureLibrary library;
    library.setPaths({"/nonexistent/src", "/nonexistent/gen"});  // placeholders: deterministic
    // One asked for alone first, so the rest are composed together around it.
    const Texture* farm = library.find("farm");
    ASSERT_NE(farm, nullptr);
    const std::vector<const Texture*> scenes = library.scenePictures();
    ASSERT_EQ(scenes.size(), scenePictureNames().size());
    EXPECT_EQ(scenes[0], farm);
    const PictureLookup lookup = [&](std::string_view n) -> const Image* {
        const Texture* t = library.find(n);
        return t ? &t->image : nullptr;
    };
    for (const Texture* t : scenes) {
        EXPECT_EQ(t->kind, TextureKind::Scene);
        EXPECT_EQ(library.find(t->name), t);
    }
    // Two of those made on workers, composed again here.
    for (const Texture* t : {scenes[1], scenes.back()}) {
        const Image alone = composeScenePicture(t->name, lookup);
        ASSERT_EQ(t->image.byteSize(), alone.byteSize()) << t->name;
        EXPECT_EQ(std::memcmp(t->image.data(), alone.data(), alone.byteSize()), 0) << t->name;
    }
    // Asked again, nothing is composed anew: same textures, same ids.
    const uint64_t id = scenes.back()->id;
    EXPECT_EQ(library.scenePictures().back()->id, id);
    Log::setQuiet(false);
}

// One picture drawn in bands by several threads: every scene, the pixels of one thread's draw,
// also at a size the bands do not divide.
TEST(ScenePictureThreads, BandsOnSeveralThreadsGiveThePixelsOfOne) {
    Log::setQuiet(true);
    TextureLibrary library;
    library.setPaths({"/nonexistent/src", "/nonexistent/gen"});
    const PictureLookup lookup = [&](std::string_view n) -> const Image* {
        const Texture* t = library.find(n);
        return t ? &t->image : nullptr;
    };
    for (const std::string& name : scenePictureNames())
        for (const int size : {1024, 333}) {
            const Image one = composeScenePicture(name, lookup, size, 1);
            const Image many = composeScenePicture(name, lookup, size, 5);
            ASSERT_EQ(one.byteSize(), many.byteSize()) << name;
            EXPECT_EQ(std::memcmp(one.data(), many.data(), one.byteSize()), 0) << name << size;
        }
    Log::setQuiet(false);
}
