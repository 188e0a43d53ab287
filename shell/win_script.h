// The overlay every game ends on: win (sound, big text, confetti, then continue and exit) or
// lose (sound, then the menu).
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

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
    // Parts of the overlay under this object, so a copy of the overlay drives its own.
    engine::ChildRef<> textWin;   // carries the congratulation TextLabel
    engine::ChildRef<> menuExit;  // continue and exit, inactive until shown
    bool WIN_TEXT = true;         // false: the lose overlay
    engine::ChildRef<engine::TextLabel> txtContinue;
    engine::ChildRef<engine::TextLabel> txtExit;

    void awake() override;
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
    engine::Unshared<engine::AudioSource*> audioSource;
    int _TIME = 5;
};
