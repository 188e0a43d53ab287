// The main menu: restores language and difficulty, the difficulty screen, the rate dialog, the
// hold-to-open parental gate, and starting a game from the catalogue.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class AudioSource;
class ImageWidget;
class RawImageWidget;
class SceneObject;
class TextLabel;
}  // namespace engine

class GateHint;

class MainMenu : public engine::Component {
  public:
    // Scene data, in the order the scene editor lists them.
    engine::RawImageWidget* btnEs = nullptr;
    engine::RawImageWidget* btnUsa = nullptr;
    engine::RawImageWidget* btnPt = nullptr;
    // Alpha (0-255) of the two language buttons that are not selected.
    uint8_t opacityIdioma = 80;
    engine::AudioClip soundTouch;
    engine::SceneObject* rateDialog = nullptr;
    engine::TextLabel* txtRateDialog = nullptr;
    engine::TextLabel* txtRateYes = nullptr;
    engine::TextLabel* txtRateNo = nullptr;
    // True while the parental gate button is held.
    static bool parentalTouch;
    engine::ImageWidget* parentalImage = nullptr;  // the gate's hold gauge
    GateHint* parentalHint = nullptr;              // "hold" after an early release
    float parentalTimeToOpen = 2.5f;
    // "Choose a game" is said once after this long with no touch (and again after the next).
    float idleSecondsToPrompt = 8;
    engine::SceneObject* diffultyScreen = nullptr;
    // The difficulty screen's buttons, each with children "disabled" and "Text".
    engine::SceneObject* btnFacil = nullptr;
    engine::SceneObject* btnNormal = nullptr;
    engine::SceneObject* btnDificil = nullptr;
    engine::TextLabel* txtDiffHeader = nullptr;
    engine::TextLabel* txtDiffFooter = nullptr;
    // The menu's own difficulty button: children "ImagenFacil", "ImagenNormal",
    // "ImagenDificil", "Background" (image) and "Text" (label).
    engine::SceneObject* btnDificultad = nullptr;
    // Spoken language names, index = language code - 1.
    std::array<engine::AudioClip, 3> arraySoundIdiomes{};

    void start() override;
    void update() override;
    // Says "Choose a game" once the bare menu has had no touch for idleSecondsToPrompt.
    void promptWhenIdle();
    void onDisable() override;

    // Starts game `numberGame` of the catalogue; numbers outside 1...12 only play the tap.
    void loadGame(int numberGame);
    void sendAnalyticsMsg(const std::string& screenName);

    void selectLanguageWithSound(int lan);
    void selectLanguage(int lan);
    // Tapping the difficulty that is already selected also closes the screen.
    void selectDifficulty(int dif);
    void openDifficultyScreen();
    void closeDifficultyScreen();

    void OnPointerDownParental();
    void OnPointerUpParental();

    void openRateDialog();
    void closeRateDialog();
    void openLinkRateAndClose();

    double heldSeconds() const { return timeParentalTouch; }
    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "MainMenu"; }

  private:
    void playOnce(const engine::AudioClip& clip);

    engine::Unshared<double> timeParentalTouch;  // seconds, summed in double
    // Seconds with no touch on the bare menu, and whether "Choose a game" was said for them.
    engine::Unshared<float> idleSeconds_;
    engine::Unshared<bool> saidChoose_;
    engine::Unshared<engine::AudioSource*> audioSrc;
};
