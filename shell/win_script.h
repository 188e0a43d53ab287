// The overlay every game ends on: win (sound, big text, confetti, then continue and exit) or
// lose (sound, then the menu).
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class AudioSource;
class SceneObject;
class TextLabel;
}  // namespace engine

// Put it on the overlay object, inactive while the game runs; activating the object plays the
// sequence. The continue button is bound to clickContinue, the exit button to returnToMainMenu.
class WinScript : public engine::Component {
  public:
    engine::AudioClip soundWin;
    engine::AudioClip soundLose;
    engine::SceneObject* textWin = nullptr;   // carries the congratulation TextLabel
    engine::SceneObject* menuExit = nullptr;  // continue and exit, inactive until shown
    bool WIN_TEXT = true;                     // false: the lose overlay
    engine::TextLabel* txtContinue = nullptr;
    engine::TextLabel* txtExit = nullptr;

    WinScript() = default;
    WinScript(const WinScript& o)
        : Component(o),
          soundWin(o.soundWin),
          soundLose(o.soundLose),
          textWin(o.textWin),
          menuExit(o.menuExit),
          WIN_TEXT(o.WIN_TEXT),
          txtContinue(o.txtContinue),
          txtExit(o.txtExit),
          _TIME(o._TIME) {}

    void onEnable() override;

    // Shows a loaded advert, then plays the same scene again.
    void clickContinue();
    // Shows a loaded advert, then goes to the main menu.
    void returnToMainMenu();
    // Reloads the active scene by its own name, without an advert.
    void resetScene();

    engine::Routine showParticles(float time);
    engine::Routine showMenu();

    // The congratulation, continue and exit texts for a language (1 English, 2 Spanish,
    // anything else Portuguese).
    struct Texts {
        const char* win;
        const char* continueLabel;
        const char* exitLabel;
    };
    static Texts textsFor(int idioma);

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "WinScript"; }

  private:
    engine::AudioSource* audioSource = nullptr;
    int _TIME = 5;
};
