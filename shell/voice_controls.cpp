// The parent area's voice controls.
#include "shell/voice_controls.h"

#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/session.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "shell/menu_widgets.h"
#include "shell/showing_hand.h"
#include "shell/voice.h"

using namespace engine;

namespace {

// Turns the session's language code into a position in refresh()'s label arrays: 2 gives 1
// (Spanish), 3 gives 2 (Portuguese) and any other code 0 (English), so the index stays within
// their three entries.
int languageIndex() {
    const int l = session().language;
    return l == 2 ? 1 : l == 3 ? 2 : 0;
}

// A wide pill with an icon on the left and a label, as the area's other service buttons.
TextLabel* pill(World& w, SceneObject* parent, const std::string& name, Color color,
                const Texture& icon, Component* target, void (VoiceControls::*onClick)()) {
    SceneObject* b = createUiObject(w, name, parent);
    menu_ui::image(b, &menu_ui::pillSprite(), color, true)->raycastTarget = true;
    // The cast is unchecked: `target` must really be a VoiceControls, as the listener calls one of
    // its methods.
    b->addComponent<Button>()->addListener(static_cast<VoiceControls*>(target), onClick);
    menu_ui::image(menu_ui::box(w, "Icon", b, {0, 0.5f}, {0, 0.5f}, {26, -50}, {126, 50}), &icon);
    // The text starts at 140, clear of the icon, which ends at 126.
    SceneObject* text = menu_ui::box(w, "Text", b, {0, 0}, {1, 1}, {140, 14}, {-24, -8});
    text->addComponent<menu_ui::FitText>()->maxFontSize = 42;
    // Left blank here; refresh() fills in the wording once the label is stored in the controls.
    return menu_ui::label(text, "", 42, menu_ui::kInk, Alignment::MiddleLeft);
}

}  // namespace

void VoiceControls::toggleVoice() {
    // Switching off also cuts a line being spoken. The tap sound below comes from this object's
    // own AudioSource and doesn't depend on the voice setting, so the press is heard either way.
    voice::setEnabled(world(), !voice::enabled(world()));
    if (auto* audio = object().getComponent<AudioSource>())
        audio->playOneShot(SoundBank::global().clip("tap"));
    refresh();
}

void VoiceControls::showHands() {
    showHandsAgain(world());
    if (auto* audio = object().getComponent<AudioSource>())
        audio->playOneShot(SoundBank::global().clip("pop"));
    // Reads the setting back at once, so the button's fade follows this press without waiting for
    // the next update.
    refresh();
}

// Polls the language and both settings on every update, so a change made elsewhere shows up
// without any notification. Each write is guarded by a comparison, leaving the widgets untouched
// while nothing has changed.
void VoiceControls::refresh() {
    static const char* const kVoiceOn[3] = {"Voice: on", "Voz: sí", "Voz: ligada"};
    static const char* const kVoiceOff[3] = {"Voice: off", "Voz: no", "Voz: desligada"};
    // Short, as every label of the grid takes the size the longest one needs.
    static const char* const kHands[3] = {"Show hands", "Ver las manos", "Ver as mãos"};
    const int i = languageIndex();
    const bool on = voice::enabled(world());
    const std::string voiceLabel = on ? kVoiceOn[i] : kVoiceOff[i];
    if (voiceText && voiceText->text != voiceLabel) voiceText->text = voiceLabel;
    if (handsText && handsText->text != kHands[i]) handsText->text = kHands[i];
    // Nothing to show again until some hand was shown.
    const bool any = world().settings().getInt(voice::kHandsKey, 0) != 0;
    if (handsButton)
        if (auto* b = handsButton->getComponent<Button>(); b && b->interactable != any) {
            // `interactable` doubles as the record of the state last drawn: the alpha is set only
            // when it flips, to 1 when some hand can be shown again and to 0.5 when none can.
            b->interactable = any;
            if (auto* img = handsButton->getComponent<ImageWidget>())
                img->setColor(img->color().withAlpha(any ? 1.0f : 0.5f));
        }
}

VoiceControls* addVoiceControls(World& w, SceneObject* buttons) {
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* holder = w.createObject("VoiceControls");
    // Both click handlers look for the AudioSource on the object that holds VoiceControls, so it
    // goes on this holder, not on the buttons.
    holder->addComponent<AudioSource>();
    auto* controls = holder->addComponent<VoiceControls>();
    controls->voiceText = pill(w, buttons, "Voice", Color::hex(0xFFC078),
                               lib.art("speaker", 128, 128), controls, &VoiceControls::toggleVoice);
    controls->handsText = pill(w, buttons, "Hands", Color::hex(0x63E6BE),
                               lib.art("hand", 128, 160), controls, &VoiceControls::showHands);
    // pill() returns the label, not the button, so the button is looked up by the name given just
    // above; the two strings must match, and the lookup must come after the pill is made.
    controls->handsButton = buttons->find("Hands");
    return controls;
}
