// The main menu component.
#include "shell/main_menu.h"

#include <algorithm>

#include <climits>

#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/touch_input.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/text_label.h"
#include "shell/catalogue.h"
#include "shell/game_helper.h"
#include "shell/game_kit.h"
#include "shell/hold_gate.h"
#include "shell/voice.h"

// Runs the main menu: restores the stored language and difficulty, then turns taps into saved
// settings, dialogs, a scene load or the timed parental hold. start() passes the stored values
// through the same select methods that the buttons call, so the widgets and GameHelper's values
// are set in one place. After that update() advances two timers each frame, one for idle time and
// one for the hold. The pointer handlers only flip parentalTouch and judge the time that update()
// has summed. That flag is static and so outlives a menu instance, which is why onDisable() clears
// it.
bool MainMenu::parentalTouch = false;

namespace {

void setText(engine::TextLabel* label, const char* text) {
    if (label) label->text = text;
}

// Relies on the button having a child called "Text"; without the button, child or label the call
// does nothing.
void setChildText(engine::SceneObject* button, const char* text) {
    if (!button) return;
    if (engine::SceneObject* t = button->find("Text"))
        setText(t->getComponent<engine::TextLabel>(), text);
}

// Tints white, so only the opacity changes: the faded value 80 becomes 80 / 255, about 0.31.
void setAlpha(engine::RawImageWidget* w, uint8_t alpha) {
    if (w) w->setColor(engine::Color{1, 1, 1, alpha / 255.0f});
}

void setChildActive(engine::SceneObject* parent, const char* child, bool active) {
    if (!parent) return;
    if (engine::SceneObject* c = parent->find(child)) c->setActive(active);
}

// Rate-dialog texts by the device's language (not the one chosen in the menu).
struct RateTexts {
    const char* question;
    const char* yes;
    const char* no;
};
constexpr RateTexts kRateSpanish{
    "Su opinión es importante, ¿le gustaría calificar esta aplicación?", "Si", "No"};
constexpr RateTexts kRatePortuguese{
    "A sua opinião é importante, que gostaria de votar neste aplicativo?", "Sim", "Não"};

// Difficulty screen texts: header, the three buttons, footer; index = language code - 1.
struct DifficultyTexts {
    const char* header;
    const char* easy;
    const char* normal;
    const char* hard;
    const char* footer;
};
// The row order must match the language codes: openDifficultyScreen() reads row lan - 1, so code 2
// takes the Spanish row.
constexpr DifficultyTexts kDifficultyTexts[3] = {
    {"Select the difficulty", "+3 years", "+6 years", "+10 years",
     "This is a game for all ages, the difficulty has been divided by age. Age is indicative, "
     "each child has its own rhythm. A 7-year-old child may prefer to play with the initial "
     "difficulty and another child with the difficulty for old people."},
    {"Seleccione la dificultad", "+3 años", "+6 años", "+10 años",
     "Al ser un juego para todos los públicos la dificultad se ha dividido por edades. La edad "
     "es orientativa, cada niño lleva su propio ritmo. Puede que un niño de 7 años prefiera "
     "jugar con la dificultad inicial y otro con la dificultad para mayores."},
    {"Selecione a dificuldade", "+3 anos", "+6 anos", "+10 anos",
     "Este é um jogo para todas as idades, a dificuldade foi dividida por idade. A idade é "
     "indicativa, cada criança tem seu próprio ritmo. Uma criança de 7 anos pode preferir "
     "jogar com a dificuldade inicial e outra criança com dificuldade para pessoas idosas."},
};

constexpr int kRateEvery = 15;

}  // namespace

// The order matters. selectDifficulty() may close the difficulty screen, so it runs before the
// first-start opening at the end, and selectLanguage() runs before that opening because the screen
// takes its texts from IDIOMA.
void MainMenu::start() {
    audioSrc = object().getComponent<engine::AudioSource>();
    engine::World& w = world();
    w.services().app->keepScreenOn(true);

    engine::SettingsStore& store = w.settings();
    const int language = store.getInt("LANGUAGE", 1);
    selectDifficulty(store.getInt("DIFICULTAD", 1));

    const int starts = store.getInt("RATE_COUNT", 0);
    // Zero is excluded because 0 % 15 is also 0. The count read here is of earlier starts, so the
    // dialog first opens with 15 stored, on the sixteenth start.
    if (starts > 0 && starts % kRateEvery == 0) openRateDialog();
    // The top of the range steps back by a multiple of the period, so the count never
    // overflows and the dialog keeps its rhythm.
    store.setInt("RATE_COUNT", starts == INT_MAX ? starts - (kRateEvery - 1) : starts + 1);
    // The voice switch is stored from the first start, on, so parents and dumps see it.
    if (!store.hasKey(voice::kVoiceKey)) voice::setEnabled(w, true);

    const std::string system = w.services().app->systemLanguage();
    const RateTexts* rate = system == "Spanish"      ? &kRateSpanish
                            : system == "Portuguese" ? &kRatePortuguese
                                                     : nullptr;
    // With another device language the labels keep the English texts the scene was built with.
    if (rate) {
        setText(txtRateDialog, rate->question);
        setText(txtRateYes, rate->yes);
        setText(txtRateNo, rate->no);
    }

    selectLanguage(language);

    // A missing key reads as 1, so a fresh store counts as the first start. The flag is cleared
    // before the screen opens, and later starts skip it.
    if (store.getInt("FIRST_TIME", 1) == 1) {
        store.setInt("FIRST_TIME", 0);
        openDifficultyScreen();
    }
}

void MainMenu::update() {
    promptWhenIdle();
    if (!parentalTouch) {
        // After an early release the gauge runs back instead of vanishing.
        if (parentalImage && parentalImage->fillAmount() > 0)
            parentalImage->setFillAmount(std::max(
                0.0f,
                parentalImage->fillAmount() - kGaugeRunBackPerSecond * engine::Time::deltaTime()));
        return;
    }
    // Summed only while the gate is held. With 2.5 seconds to open, one second of holding fills
    // the gauge to 0.4.
    timeParentalTouch += world().deltaTime();
    if (parentalImage)
        parentalImage->setFillAmount(static_cast<float>(timeParentalTouch / parentalTimeToOpen));
}

// Counts seconds without touch and speaks once per idle stretch. A touch or an open dialog
// restarts the count: a tap at 7 of the 8 seconds means another full 8 seconds of waiting. Without
// a touch input system, only the dialogs restart it.
void MainMenu::promptWhenIdle() {
    const auto* input = world().system<engine::TouchInput>();
    const bool dialog = (diffultyScreen && diffultyScreen->activeInHierarchy()) ||
                        (rateDialog && rateDialog->activeInHierarchy());
    if ((input && input->touchCount() > 0) || dialog) {
        idleSeconds_ = 0;
        saidChoose_ = false;
        return;
    }
    idleSeconds_ = idleSeconds_ + static_cast<float>(engine::Time::deltaTime());
    if (!saidChoose_ && idleSeconds_ >= idleSecondsToPrompt) {
        saidChoose_ = true;
        voice::say(world(), "choose");
    }
}

void MainMenu::onDisable() {
    // A hold that was never released here (another finger started a game meanwhile) must not
    // carry over: the next menu would otherwise open the gate on a single tap.
    parentalTouch = false;
    timeParentalTouch = 0;
}

void MainMenu::playOnce(const engine::AudioClip& clip) {
    if (audioSrc) audioSrc->playOneShot(clip);
}

// A known game that is not registered returns before the tap sound, so its tile stays silent. An
// unknown number plays the tap and stops there. Otherwise the name is spoken before the scene
// load, flagged to carry on across it.
void MainMenu::loadGame(int numberGame) {
    const CatalogueEntry* game = findGame(numberGame);
    if (game && !game_kit::isRegistered(numberGame)) {
        engine::Log::info("MainMenu: ", game->sceneName, " is not available yet");
        return;
    }
    playOnce(soundTouch);
    if (!game) return;
    // The game's name, heard as it opens; its instruction follows when the name has ended.
    voice::say(world(), "name" + std::to_string(numberGame),
               {.answersTap = true, .crossesScene = true});
    sendAnalyticsMsg(std::string(game->analyticsEvent));
    world().loadScene(std::string(game->sceneName));
}

void MainMenu::sendAnalyticsMsg(const std::string& screenName) {
    GameHelper::logAnalyticsEvent(world(), screenName);
}

void MainMenu::selectLanguageWithSound(int lan) {
    // Codes start at 1 and clips at 0. A code outside the array skips the sound but is still
    // passed to selectLanguage().
    if (lan >= 1 && lan <= static_cast<int>(arraySoundIdiomes.size()))
        playOnce(arraySoundIdiomes[static_cast<size_t>(lan - 1)]);
    selectLanguage(lan);
}

// Saves the code as given, while the widgets treat everything except 1 and 2 as Portuguese.
void MainMenu::selectLanguage(int lan) {
    GameHelper::IDIOMA = lan;
    world().settings().setInt("LANGUAGE", lan);
    setAlpha(btnUsa, lan == 1 ? 255 : opacityIdioma);
    setAlpha(btnEs, lan == 2 ? 255 : opacityIdioma);
    setAlpha(btnPt, lan == 1 || lan == 2 ? opacityIdioma : 255);
    setChildText(btnDificultad, lan == 1 ? "Difficulty" : lan == 2 ? "Dificultad" : "Dificuldade");
}

void MainMenu::selectDifficulty(int dif) {
    // Must compare before the assignment below, or every choice would look like a repeat. With 2
    // in force, tapping 2 closes the screen, while tapping 3 only moves the selection and leaves
    // it open.
    if (dif == GameHelper::DIFICULTAD) closeDifficultyScreen();
    GameHelper::DIFICULTAD = dif;
    world().settings().setInt("DIFICULTAD", dif);

    engine::SceneObject* buttons[3] = {btnFacil, btnNormal, btnDificil};
    // Any value other than 1 or 2 highlights the hard button, though the value itself is stored
    // unchanged.
    const int selected = dif == 1 ? 0 : dif == 2 ? 1 : 2;
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject* b = buttons[i];
        if (!b) continue;
        const float s = i == selected ? 1.0f : 0.9f;
        b->transform().localScale = {s, s, s};
        setChildActive(b, "disabled", i != selected);
    }
    setChildActive(btnDificultad, "ImagenFacil", selected == 0);
    setChildActive(btnDificultad, "ImagenNormal", selected == 1);
    setChildActive(btnDificultad, "ImagenDificil", selected == 2);
    // The menu's button takes its background colour from the chosen button's image, so the colours
    // are defined only on the difficulty screen.
    if (btnDificultad && buttons[selected]) {
        engine::SceneObject* back = btnDificultad->find("Background");
        auto* backImage = back ? back->getComponent<engine::ImageWidget>() : nullptr;
        auto* own = buttons[selected]->getComponent<engine::ImageWidget>();
        if (backImage && own) backImage->setColor(own->color());
    }
}

// Texts are filled in at each opening, so a language change shows the next time the screen opens.
// A code outside 1 to 3 leaves the previous texts.
void MainMenu::openDifficultyScreen() {
    playOnce(soundTouch);
    const int lan = GameHelper::IDIOMA;
    if (lan >= 1 && lan <= 3) {
        const DifficultyTexts& t = kDifficultyTexts[lan - 1];
        setText(txtDiffHeader, t.header);
        setChildText(btnFacil, t.easy);
        setChildText(btnNormal, t.normal);
        setChildText(btnDificil, t.hard);
        setText(txtDiffFooter, t.footer);
    }
    if (diffultyScreen) diffultyScreen->setActive(true);
}

// Reports the difficulty in force, such as "diff_2", at every close, including OK with nothing
// changed.
void MainMenu::closeDifficultyScreen() {
    if (diffultyScreen) diffultyScreen->setActive(false);
    sendAnalyticsMsg("diff_" + std::to_string(GameHelper::DIFICULTAD));
}

void MainMenu::OnPointerDownParental() {
    parentalTouch = true;
}

// Judges the hold on release, so a full gauge alone opens nothing. The summed time is reset only
// after the check, and in both outcomes, so that the next press starts from zero.
void MainMenu::OnPointerUpParental() {
    parentalTouch = false;
    // Strictly longer than the threshold: a hold of exactly that long stays closed.
    if (heldLongerThan(timeParentalTouch, parentalTimeToOpen)) {
        playOnce(soundTouch);
        sendAnalyticsMsg("MD_parentalScreen");
        world().loadScene("ParentalScreen");
        if (parentalImage) parentalImage->setFillAmount(0);
    } else if (parentalHint) {
        parentalHint->show();  // the gauge runs back in update()
    }
    timeParentalTouch = 0;
}

void MainMenu::openRateDialog() {
    if (rateDialog) rateDialog->setActive(true);
}

void MainMenu::closeRateDialog() {
    if (rateDialog) rateDialog->setActive(false);
}

// Called by the "Yes" button's hold gate, which uses this menu's parentalTimeToOpen, and not by a
// plain tap.
void MainMenu::openLinkRateAndClose() {
    GameHelper::openLinkRate();
    closeRateDialog();
}

void MainMenu::describeFields(engine::Description& out) const {
    out.add("IDIOMA", GameHelper::IDIOMA);
    out.add("DIFICULTAD", GameHelper::DIFICULTAD);
    out.add("parentalTouch", parentalTouch);
    out.add("timeParentalTouch", timeParentalTouch);
    out.add("parentalTimeToOpen", parentalTimeToOpen);
}
