// Hidden objects (game 6): the round controller. Each round lays a grid of random fillers and a
// few copies of one picture in front of them; the clock, the hints, the finds and the brain meter.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class AudioSource;
class ImageWidget;
class SceneObject;
}  // namespace engine

namespace HiddenObjectGame {

// On the scene object tagged "GameController", next to its AudioSource. The top bar has the
// children "Base/FindObjectText" (and "/Shadow"), "Base/TimerText" (and "/Shadow"), the clock
// "Base/TimerClock" (a sprite with HOGAnimateColors) and the marker "Base/GlassIcon"; the icons
// of a round are its children "HiddenIcon0", "HiddenIcon1", ...
class HOGGameController : public engine::Component {
  public:
    HOGGameController();

    // The session, set by the scene from the frame: 1 easy, 2 normal, 3 hard; 1 English,
    // 2 Spanish, 3 Portuguese.
    int dificultad = 1;
    int idioma = 1;

    engine::ImageWidget* progress_brain = nullptr;
    engine::SceneObject* WinLayer = nullptr;
    // The picture templates (at least two), each with a HOGHiddenObject.
    std::vector<engine::SceneObject*> objectList;
    // The play area's edges; every object of a round is a child of edgeTop.
    engine::SceneObject* edgeTop = nullptr;
    engine::SceneObject* edgeBottom = nullptr;
    engine::SceneObject* edgeLeft = nullptr;
    engine::SceneObject* edgeRight = nullptr;
    float objectGap = 1;
    float areaWidth = 0;
    float areaHeight = 0;
    float areaWidthCurrent = 0;
    float areaHeightCurrent = 0;
    float objectClickRadius = 1;
    engine::Vec2 hiddenObjectsRange{1, 3};
    int numberOfHiddenObjects = 1;
    int foundObjects = 0;
    bool showIconsOnTop = false;
    float iconsGap = 1.2f;
    engine::SceneObject* topBar = nullptr;
    float timeLeft = 30;
    float timeLoss = 1;
    float hintTime = 5;
    float nextRoundDelay = 4;
    engine::AudioClip audioFind;
    engine::AudioClip audioWin;
    engine::AudioClip audioTimeup;
    engine::AudioClip audioHint;
    engine::Vec2 objectFallSpeedX{-2, 2};
    engine::Vec2 objectFallSpeedY{3, 6};
    engine::Vec2 objectRotateSpeed{-5, 5};
    bool isPaused = true;

    void start() override;
    void update() override;

    void CreateLevel();
    void UpdateTimer();
    void ShowHint();
    engine::Routine UpdateFoundObjects();
    void Win();
    void GameOver();
    void NextRound();
    void ClearObjects();
    // The round on the board laid again for the edges as they are now (the screen changed
    // shape): a fresh grid of fillers and the copies not found yet; the picture, the finds,
    // the icons, the clock and the meter stay.
    void LayRoundAgain();

    // For the scene (buttons, animation events).
    void StartTimer() { isPaused = false; }
    void PauseTimer() { isPaused = true; }
    void ChangeTimer(float changeValue);
    void Error();

    engine::Routine openWinLayer(float time);

    // The "find" word of a language code; empty for codes the game has no word for.
    static std::string findWord(int idioma);
    // "00": rounded half away from zero, at least two digits.
    static std::string formatSeconds(float seconds);

    // Read-only views for tests and the dump.
    bool stopGame() const { return _STOP_GAME; }
    int hiddenIndex() const { return hiddenObjectIndex; }
    float hintCount() const { return hintTimeCount; }
    float margin() const { return gapMargin; }
    // The template's name that this round's copies bear (before "(Clone)"); empty before a round.
    std::string hiddenName() const;

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "HOGGameController"; }

  private:
    void startUpdateFoundObjects();
    void measureArea();
    engine::AudioSource* audio() const;
    engine::SceneObject* bar(const char* path) const;
    void setTexts(const char* path, const std::string& text) const;
    // Scale, turn, parent and pop-in shared by fillers and copies.
    void placeRoundObject(engine::SceneObject& o);
    bool canLay() const;
    // The grid of fillers over the measured area, and one copy of the round's picture.
    void layFillers();
    void layCopy();
    int pickTemplate() const;

    bool _STOP_GAME = false;
    int hiddenObjectIndex = 0;
    float gapMargin = 0;
    float hintTimeCount = 0;
    int index = 0;
    engine::SceneObject* newObject = nullptr;
    // Icons taken by finds whose icon is still on its way out, so two finds close together
    // take two different icons.
    int iconsLeaving_ = 0;
};

}  // namespace HiddenObjectGame
