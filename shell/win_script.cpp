// The shared win and lose overlay.
#include "shell/win_script.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/text_label.h"
#include "shell/catalogue.h"
#include "shell/game_helper.h"
#include "shell/overlay_particles.h"
#include "shell/play_tracker.h"
#include "shell/voice.h"

WinScript::Texts WinScript::textsFor(int idioma) {
    if (idioma == 1) return {"GOOD JOB!", "Continue", "Exit"};
    if (idioma == 2) return {"¡BIEN HECHO!", "Continuar", "Salir"};
    return {"BEM FEITO!", "Continuar", "Sair"};
}

void WinScript::awake() {
    // The parts are looked up once here, under this object. The other methods test each one before
    // using it, so an overlay that lacks one of them still runs the rest of the sequence.
    textWin.resolve(object());
    menuExit.resolve(object());
    txtContinue.resolve(object());
    txtExit.resolve(object());
}

void WinScript::onEnable() {
    // The round is over: a win, or the lose overlay's loss.
    PlayTracker::ended(world(), WIN_TEXT ? play_stats::Outcome::Win : play_stats::Outcome::Loss);
    // An advert starts loading now so that one can be ready when the player leaves.
    GameHelper::RequestInterstitial();

    audioSource = object().getComponent<engine::AudioSource>();
    if (audioSource) audioSource->playOneShot(WIN_TEXT ? soundWin : soundLose);
    // Words for the child who cannot read the text: praise, or a kind try-again.
    if (WIN_TEXT)
        voice::praise(world());
    else
        voice::encourage(world());

    // A second opening replays the whole sequence, so it starts from the text, not the menu.
    if (menuExit) menuExit->setActive(false);
    if (textWin && WIN_TEXT) textWin->setActive(true);

    startRoutine("showMenu", showMenu());
    if (WIN_TEXT) startRoutine("showParticles", showParticles(1.8f));

    const Texts t = textsFor(GameHelper::IDIOMA);
    if (textWin) {
        if (auto* label = textWin->getComponent<engine::TextLabel>()) label->text = t.win;
    }
    if (txtContinue) txtContinue->text = t.continueLabel;
    if (txtExit) txtExit->text = t.exitLabel;

    if (!WIN_TEXT && textWin) textWin->setActive(false);
}

engine::Routine WinScript::showParticles(float time) {
    co_await wait(time);
    OverlayParticles::ShowContinuousParticles();
}

engine::Routine WinScript::showMenu() {
    co_await wait(_TIME);
    if (textWin) textWin->setActive(false);
    if (menuExit) menuExit->setActive(true);
    // Only the win sequence starts the particles, so only it has to stop them.
    if (WIN_TEXT) OverlayParticles::StopContinuousParticles();
}

void WinScript::clickContinue() {
    GameHelper::ShowIntestitial();
    resetScene();
}

void WinScript::resetScene() {
    world().loadScene(world().activeSceneName());
}

void WinScript::returnToMainMenu() {
    GameHelper::ShowIntestitial();
    world().loadScene(std::string(kMainMenuScene));
}

void WinScript::describeFields(engine::Description& out) const {
    out.add("WIN_TEXT", WIN_TEXT);
    // Reads false while the wait is still running and also when no menu part was found.
    out.add("menuShown", menuExit && menuExit->activeSelf());
}
