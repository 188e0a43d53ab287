// The game kit: one definition record per game and the frame every game scene gets before its
// own builder runs (canvas, background, home button, overlays, play area, session values).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/ui/layout_group.h"
#include "shell/game_scene_kit.h"

namespace engine {
class AudioSource;
class World;
}  // namespace engine

namespace game_kit {

// The background themes a game can ask for: a soft vertical gradient with bubbles.
enum class Theme { Sky, Meadow, Sunset, Ocean, Lilac, Night };

// The session's choices as values, read once when the scene is built.
struct Session {
    int difficulty = 1;  // 1 easy, 2 normal, 3 hard (any other value reads as hard)
    int language = 1;    // 1 English, 2 Spanish, 3 Portuguese
};

// Canvas units of the frame's fixed pieces.
inline constexpr float kMargin = 16;    // from the screen edges
inline constexpr float kHomeSize = 88;  // the round home button in the top-left corner
// The "say it again" button beside the home button.
inline constexpr float kSpeakerSize = 96;
// The square of the play area's upper-left corner that the home button keeps for itself.
inline constexpr float kHomeReserve = kHomeSize + kMargin;

class Frame {
  public:
    Frame(engine::World& world, Session session);

    engine::World& world;
    Session session;
    engine::SceneObject* canvas = nullptr;      // "Canvas": the game's screen-space root
    engine::SceneObject* background = nullptr;  // "Canvas/Fondo": the theme, behind everything
    // "Canvas/PlayArea": the canvas less kMargin on every side, re-laid with the screen. Put the
    // board under it; BoardFit (below) keeps a board clear of the home button's corner.
    engine::SceneObject* playArea = nullptr;
    engine::SceneObject* home = nullptr;  // "Canvas/Home": back to the menu
    engine::SceneObject* sayAgain = nullptr;  // "Canvas/SayAgain": the instruction again
    game_scene::Overlay win;              // "Overlays/WinLayer"
    game_scene::Overlay lose;             // "Overlays/LoseLayer" when the definition asks for it
    // The root object named after the scene, with an AudioSource: the controller lives here.
    engine::SceneObject* controllerObject = nullptr;
    engine::AudioSource* audio = nullptr;

    // Adds the controller to controllerObject (after its AudioSource) and returns it.
    template <class T>
    T* addController() {
        return controllerObject->addComponent<T>();
    }
    template <class T>
    T* controller() const {
        return controllerObject->getComponent<T>();
    }

    // Canvas size in canvas units (720 tall) and screen pixels per canvas unit, as of now; a
    // board that must follow the screen reads them in the layout pass instead.
    engine::Vec2 canvasSize() const;
    float pixelsPerUnit() const;
};

// The first move of a game as its showing hand shows it, in screen pixels: a tap at `from`
// (drag false) or a drag from `from` to `to`, through the points `via` on the way (the turns
// of a corridor).
struct Gesture {
    engine::Vec2 from;
    engine::Vec2 to;
    bool drag = false;
    std::vector<engine::Vec2> via;
    // Where a drag is after `share` (0 to 1) of its way, evenly along its length.
    engine::Vec2 along(float share) const;
};

// What a game is to the kit. `build` adds the game's own content to a ready frame.
// `firstGesture` finds the first move on the live board (nullopt while there is none to show
// yet, as while cards are dealt); a game without one shows no hand. The game's instruction is
// the voice line "game<number>".
struct GameDefinition {
    std::string_view sceneName;  // also the controller object's name
    int number = 0;              // catalogue number (1...12)
    Theme theme = Theme::Sky;
    bool loseOverlay = false;
    void (*build)(Frame& frame) = nullptr;
    std::optional<Gesture> (*firstGesture)(engine::World& world) = nullptr;
};

// The centre of the object at `path` on the screen, as a tap, when it is active (a helper
// for first gestures).
std::optional<Gesture> tapOn(engine::World& world, std::string_view path);
// A tap on the first active, interactable button among the children of `parentPath` (or on
// each child's `childPath`, as a card's cover "Tapa"); `pick` chooses the k-th such button
// (clamped), so a game can point at the middle of a row.
std::optional<Gesture> tapFirstButton(engine::World& world, std::string_view parentPath,
                                      std::string_view childPath = {}, size_t pick = 0);
// The centre of an object's rectangle in screen pixels.
engine::Vec2 screenCentre(const engine::SceneObject& object);

// Adds a definition to the kit's list and its scene to the scene registry.
void registerGame(const GameDefinition& definition);
// Every registered definition, in catalogue order.
std::vector<const GameDefinition*> definitions();
const GameDefinition* findDefinition(std::string_view sceneName);
// Whether the catalogue game `number` has a registered definition.
bool isRegistered(int number);

// Builds the frame of `definition` and runs its builder (what the scene registry calls).
void buildGameScene(engine::World& world, const GameDefinition& definition);

// Registers a definition while the program starts. Put one in the game's scene file:
//   static const game_kit::Registration registration{{"Game5_Memory", 5, Theme::Sky, false,
//                                                     buildGame5Memory}};
// Game libraries are linked whole (mindora_game_library), so the registration is never dropped.
struct Registration {
    explicit Registration(const GameDefinition& definition) { registerGame(definition); }
};

// The largest rectangle of `aspect` (width / height, after growing it by `pad` on every side)
// inside an area of `area` (its lower-left corner at the origin) that stays clear of the square
// of kHomeReserve in the area's upper-left corner: either beside it (centred between reserves
// on both sides) or below it, whichever is bigger. The result excludes the pad.
engine::Rect fitClearOfHome(engine::Vec2 area, float aspect, float pad = 0);

// Keeps a board rectangle as large as the play area allows for its aspect, clear of the home
// button, re-fitted in every layout pass (resize, rotation, split screen). Put it on an object
// whose parent is the frame's play area; its children are laid out after it.
class BoardFit : public engine::LayoutGroup {
  public:
    float aspect = 1;  // width / height of the board
    float pad = 0;     // room kept around the board inside the area (a table's border)
    // Largest size in canvas units (0: no limit), so a small board does not grow huge.
    float maxHeight = 0;

    void setLayout() override;
    std::string typeName() const override { return "BoardFit"; }
};

}  // namespace game_kit
