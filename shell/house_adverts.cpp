// The house advert.
#include "shell/house_adverts.h"

#include <algorithm>

#include "engine/assets/texture_library.h"
#include "engine/core/log.h"
#include "shell/catalogue.h"
#include "shell/game_helper.h"
#include "shell/game_kit.h"
#include "shell/menu_widgets.h"

namespace {

// Texts by GameHelper::IDIOMA: index 0 English (and unknown codes), 1 Spanish, 2 Portuguese.
size_t languageIndex() {
    return GameHelper::IDIOMA == 2 ? 1 : GameHelper::IDIOMA == 3 ? 2 : 0;
}
constexpr const char* kTitle[3] = {"Have you played these games?", "¿Has jugado a estos juegos?",
                                   "Já jogou estes jogos?"};
constexpr const char* kTag[3] = {"Advert", "Anuncio", "Anúncio"};

// What the dump shows of the advert on screen: which games it features.
class HouseAdvertOverlay : public engine::Component {
  public:
    std::string featured;
    void describeFields(engine::Description& out) const override { out.add("featured", featured); }
    // The game under the advert stands still until it closes.
    void onDestroy() override { world().resumeScene(HouseAdverts::kOverlayName); }
    std::string typeName() const override { return "HouseAdvertOverlay"; }
};

// The games an advert may show: those that exist, less the one being left.
std::vector<const CatalogueEntry*> offeredGames(const std::string& current) {
    std::vector<const CatalogueEntry*> out;
    for (const CatalogueEntry& game : kGameCatalogue)
        if (game.sceneName != current && game_kit::isRegistered(game.number)) out.push_back(&game);
    return out;
}

}  // namespace

void HouseAdverts::request(const std::string&, const std::vector<std::string>&) {
    pending_ = true;
    requestedAt_ = world_.clock().nowMilliseconds();
}

bool HouseAdverts::isLoaded() const {
    return pending_ && world_.clock().nowMilliseconds() - requestedAt_ >= kLoadMilliseconds;
}

engine::SceneObject* HouseAdverts::overlay() const {
    for (const auto& root : world_.roots())
        if (root->name() == kOverlayName && !root->destroyPending()) return root.get();
    return nullptr;
}

void HouseAdverts::show() {
    if (!isLoaded()) return;
    pending_ = false;
    if (overlay()) return;  // one advert at a time
    using namespace menu_ui;
    engine::World& w = world_;
    const size_t lang = languageIndex();

    engine::SceneObject* root = engine::createCanvas(w, kOverlayName, 1000);
    w.keepAcrossScenes(root);
    w.runWhilePaused(root);
    w.pauseScene(kOverlayName);
    auto* info = root->addComponent<HouseAdvertOverlay>();
    shade(w, "Shade", root, engine::Color::hex(0x1B2440, 0.85f));

    engine::SceneObject* panel = box(w, "Panel", root, {0.04f, 0.06f}, {0.96f, 0.94f});
    image(panel, &engine::TextureLibrary::global().get("panel"), engine::Color::white(), true)
        ->raycastTarget = true;
    label(box(w, "Tag", panel, {0, 1}, {0, 1}, {36, -62}, {220, -22}), kTag[lang], 22,
          engine::Color::hex(0x868E96), engine::Alignment::MiddleLeft);
    label(box(w, "Title", panel, {0, 1}, {1, 1}, {120, -130}, {-120, -50}), kTitle[lang], 46);

    // A different few of our own games each time: only games there are, never the one just
    // played; a tap starts that game (it never leads out of the app).
    engine::SceneObject* games = box(w, "Games", panel, {0, 0}, {1, 1}, {60, 40}, {-60, -150});
    auto* grid = games->addComponent<AdaptiveTileGrid>();
    grid->gap = 40;
    grid->maxTileWidth = 260;  // the pictures stay sharp
    games->addComponent<SameTextSize>();
    const std::vector<const CatalogueEntry*> offered = offeredGames(w.activeSceneName());
    const size_t count = offered.size();
    const size_t shown = std::min<size_t>(kGamesShown, count);
    for (size_t i = 0; i < shown; ++i) {
        const CatalogueEntry& game =
            *offered[(static_cast<size_t>(shows_) * kGamesShown + i) % count];
        engine::SceneObject* tile = gameTile(w, "Game" + std::to_string(game.number), games, game);
        tile->getComponent<engine::ImageWidget>()->raycastTarget = true;
        auto* start = tile->addComponent<engine::Button>();
        const std::string scene(game.sceneName), event(game.analyticsEvent);
        start->addListener([&w, root, scene, event] {
            if (root->destroyPending()) return;
            w.destroy(root);
            GameHelper::logAnalyticsEvent(w, event);
            w.loadScene(scene);
        });
        if (!info->featured.empty()) info->featured += ",";
        info->featured += game.sceneName;
    }

    // Closes at once: no countdown before the child can leave.
    // Big enough for a small finger to find at once.
    engine::SceneObject* close = fixed(w, "Close", panel, {1, 1}, {1, 1}, {136, 136}, {-14, -14});
    image(close, &engine::TextureLibrary::global().get("close"))->raycastTarget = true;
    auto* closeButton = close->addComponent<engine::Button>();
    closeButton->addListener([&w, root] {
        if (!root->destroyPending()) w.destroy(root);
    });
    closeButton->answersBackKey = true;

    ++shows_;
    engine::Log::info("house advert shown: ", info->featured);
}

bool houseAdvertShown(const engine::World& world) {
    for (const auto& root : world.roots())
        if (root->name() == HouseAdverts::kOverlayName) return true;
    return false;
}

HouseAdverts* installHouseAdverts(engine::World& world) {
    auto adverts = std::make_unique<HouseAdverts>(world);
    HouseAdverts* raw = adverts.get();
    world.services().adverts = std::move(adverts);
    return raw;
}
