// The "Game1_Guess" scene on the game kit's frame: the framed picture under a 6 × 6 grid of
// cover tiles, four option cards, the time bar, stars and brain meter, the picture pool, sounds.
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "games/observation/fitted_board.h"
#include "games/observation/game1_guess.h"
#include "shell/game_kit.h"
#include "shell/game_scene_kit.h"
#include "shell/menu_widgets.h"

using namespace engine;

namespace {

// Pictures a small child names at a glance, no two of the same kind of thing.
const char* const kPictures[] = {
    "cat",    "dog",     "rabbit",     "fox",      "bear",       "panda",    "tiger",   "lion",
    "cow",    "pig",     "frog",       "penguin",  "owl",        "elephant", "giraffe", "monkey",
    "turtle", "octopus", "butterfly",  "ladybug",  "unicorn",    "dinosaur", "whale",   "chick",
    "apple",  "banana",  "strawberry", "grapes",   "carrot",     "car",      "rocket",  "balloon",
    "sun",    "rainbow", "ice cream",  "football", "teddy bear", "tractor",  "snowman", "pineapple",
};

// Board units: the picture on the left, the options in a 2 × 2 block on the right.
constexpr Vec2 kBoardSize{1060, 500};
// The picture spans x from -520 to -50 and the option block from 57 to 523, so both fit the 1060
// units of the board. The block is 466 high against the picture's 470, so their edges nearly line
// up.
constexpr float kPicture = 470;
constexpr float kPictureX = -285;
constexpr int kTileSide = 6;  // 36 tiles, so every one of the three paces is seen
constexpr float kOption = 222;
constexpr float kOptionGap = 22;
constexpr float kOptionsX = 290;

// The tile loop takes its colour index modulo 6, so this list must keep six entries or that number
// must change with it.
const Color kTileColours[] = {Color::hex(0xFF6B8B), Color::hex(0xFFC23D), Color::hex(0x4CC9F0),
                              Color::hex(0x7BD389), Color::hex(0xB388FF), Color::hex(0xFF9F43)};
const Color kRightTint = Color::hex(0xC9F7B8);
const Color kWrongTint = Color::hex(0xFFB3B3);

AnimationClip acierto() {
    AnimationClip c("Acierto");
    // Both scales end at 1, so the card is back at its own size when the bounce is over.
    const std::vector<Keyframe> bounce{
        {0, 1}, {0.12f, 1.18f}, {0.26f, 0.94f}, {0.4f, 1.05f}, {0.5f, 1}};
    c.track("", AnimProperty::ScaleX, bounce, KeyInterp::Smooth);
    c.track("", AnimProperty::ScaleY, bounce, KeyInterp::Smooth);
    // The tint has no key back to white: the right card stays green until resetOption() restores
    // it at the next deal.
    c.colour("Card", {{0, Color::white()}, {0.2f, kRightTint}});
    return c;
}

AnimationClip fallo() {
    AnimationClip c("Fallo");
    // The swings shrink from 8 degrees to 4 and end at 0, so the card hangs straight again and can
    // be picked once more in the same round.
    c.track("", AnimProperty::RotationZ,
            {{0, 0}, {0.06f, -8}, {0.14f, 8}, {0.22f, -6}, {0.3f, 4}, {0.38f, 0}},
            KeyInterp::Smooth);
    c.colour(
        "../Card",
        {{0, Color::white()}, {0.06f, kWrongTint}, {0.35f, kWrongTint}, {0.5f, Color::white()}});
    return c;
}

// A name the library lacks is logged and left out, so the pool can be shorter than the list. The
// controller copes with that: start() logs an error if there are fewer pictures than options, and
// init() leaves the surplus options empty.
std::vector<const Texture*> picturePool() {
    std::vector<const Texture*> pool;
    TextureLibrary& lib = TextureLibrary::global();
    for (const char* name : kPictures) {
        if (const Texture* t = lib.find(name))
            pool.push_back(t);
        else
            Log::warning("Game1_Guess: no picture named ", name);
    }
    return pool;
}

// Builds the objects first and wires the controller as it goes. Controller and widgets are tied by
// plain pointers, and the order in which tiles and options are pushed gives them their index.
void buildGame1Guess(game_kit::Frame& f) {
    World& w = f.world;
    TextureLibrary& lib = TextureLibrary::global();
    SoundBank& sounds = SoundBank::global();

    const game_scene::TimeBar bar = game_scene::addTimeBar(w, f.playArea);
    const game_scene::RewardRow rewards = game_scene::addRewardObjects(w, f.playArea);
    const game_scene::BrainMeter brain = game_scene::addBrainMeter(w, f.playArea);

    SceneObject* board = createUiObject(w, "Board", f.playArea);
    auto* fit = board->addComponent<observation::FittedBoard>();
    fit->designSize = kBoardSize;
    fit->left = 190;
    fit->top = 140;

    auto* game = f.addController<Game1_Guess>();
    game->dificultad = f.session.difficulty;

    // The picture in a white frame, the tiles edge to edge over it.
    SceneObject* marco = menu_ui::fixed(w, "Marco", board, {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {kPicture + 36, kPicture + 36}, {kPictureX, 0});
    menu_ui::image(marco, &lib.get("card_front"), Color::white(), true);
    SceneObject* imagen = menu_ui::fixed(w, "Imagen", board, {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {kPicture, kPicture}, {kPictureX, 0});
    auto* picture = imagen->addComponent<RawImageWidget>();
    picture->raycastTarget = false;
    game->panelImagen = picture;
    // Has the size and place of the picture, so tile positions can be counted from its top left
    // corner.
    SceneObject* tapas = menu_ui::fixed(w, "Tapas", board, {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {kPicture, kPicture}, {kPictureX, 0});
    const Texture* tile = &lib.art("cover_tile", 192, 192);
    const float side = kPicture / kTileSide;
    for (int r = 0; r < kTileSide; ++r) {
        for (int c = 0; c < kTileSide; ++c) {
            // Tiles are laid out 78.33 units apart but are 78.83 wide, so neighbours overlap by
            // half a unit instead of showing a seam. Rows run downward, hence the minus: row 2,
            // column 3 sits at (235, -156.67).
            SceneObject* t = menu_ui::fixed(w, "Tapa", tapas, {0, 1}, {0, 1},
                                            {side + 0.5f, side + 0.5f}, {c * side, -r * side});
            auto* cover = t->addComponent<RawImageWidget>();
            cover->texture = tile;
            // Row 0 takes the colours 0, 5, 4, 3, 2, 1 and each next row is shifted by 2, so tiles
            // that touch, even at a corner, never share a colour.
            cover->setColor(kTileColours[(r * 2 + c * 5) % 6]);
            cover->raycastTarget = false;
            game->panelArrayDestapar.push_back(t);
        }
    }

    // Four option cards; the whole card is the button.
    const float step = kOption + kOptionGap;
    for (int i = 0; i < 4; ++i) {
        // Goes left to right, then top to bottom: option 0 is centred at (168, 122), option 1 at
        // (412, 122), option 2 at (168, -122) and option 3 at (412, -122).
        const Vec2 at{kOptionsX + (i % 2 == 0 ? -step / 2 : step / 2),
                      i < 2 ? step / 2 : -step / 2};
        SceneObject* opcion = menu_ui::fixed(w, "Opcion" + std::to_string(i), board, {0.5f, 0.5f},
                                             {0.5f, 0.5f}, {kOption, kOption}, at);
        SceneObject* card = menu_ui::box(w, "Card", opcion, {0, 0}, {1, 1});
        // The card takes the touches for the whole option; the picture on it is set not to, so it
        // does not get in the way.
        menu_ui::image(card, &lib.get("card_front"), Color::white(), true)->raycastTarget = true;
        SceneObject* pic = menu_ui::box(w, "Imagen", card, {0.12f, 0.12f}, {0.88f, 0.88f});
        auto* image = pic->addComponent<RawImageWidget>();
        image->raycastTarget = false;
        // The player sits on the option's root, above the picture stored in arrayOptions, which is
        // where the climb in playOn() and resetOption() finds it.
        opcion->addComponent<AnimationPlayer>(std::vector<AnimationClip>{acierto(), fallo()});
        auto* button = opcion->addComponent<Button>();
        // The game answers a pick with its own sounds; a pick it ignores gets a soft tap.
        button->clickSound = {};
        // Added ahead of clickImage() so that it sees the flag as it was before this pick. The
        // other way round, a right pick would already have set it and the tap would sound over the
        // success sound.
        button->addListener([game, audio = f.audio, tap = sounds.clip("tap")] {
            if (game->stopGame()) audio->playOneShot(tap, 0.5f);
        });
        // The bound i has to equal the index this picture gets in arrayOptions on the next line,
        // since clickImage() looks the pick up there.
        button->addListener(game, &Game1_Guess::clickImage, i);
        game->arrayOptions.push_back(image);
    }

    game->arrayImages = picturePool();
    game->WinLayer = f.win.layer;
    // This fill is both the clock's display and the measure of the reward: addProgress() reads how
    // much of it is left.
    game->progress_bar = bar.fill;
    game->progress_brain = brain.fill;
    game->progress_animation = rewards.stars;
    game->soundAcierto = sounds.clip("correct");
    game->soundFallo = sounds.clip("wrong");
    game->soundCorrectStep = sounds.clip("tick");
    game->soundNoComplete = sounds.clip("time_up");
}

}  // namespace

// The showing hand: a tap on a picture to choose.
static std::optional<game_kit::Gesture> firstOption(engine::World& w) {
    // No hand is offered while picks are closed, as a tap shown then would be ignored by the game.
    const auto* game = w.findObjectOfType<Game1_Guess>();
    if (!game || game->stopGame()) return std::nullopt;
    return game_kit::tapFirstButton(w, "Canvas/PlayArea/Board", "", 0);
}

// A static object, so it registers the scene during static initialisation without being called.
// The builder is handed over as a function; no scene is built at this point.
static const game_kit::Registration registration{
    {"Game1_Guess", 1, game_kit::Theme::Sunset, false, buildGame1Guess, firstOption}};
