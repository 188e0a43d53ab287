// The "ParentalScreen" scene: the parent area with rate, more games, share and privacy, the
// consent dialog, and a way back to the menu.
#include "engine/assets/texture_library.h"
#include "engine/core/world.h"
#include "shell/exit.h"
#include "shell/game_helper.h"
#include "shell/menu_widgets.h"
#include "shell/parent_pages.h"
#include "shell/shell_scenes.h"
#include "shell/voice_controls.h"

using namespace engine;
using namespace menu_ui;

namespace {

// A wide service button: an icon on the left and room for its label; returns the label's
// object (the caller adds the label).
SceneObject* serviceButton(World& w, SceneObject* parent, const std::string& name, Color color,
                           const Texture& icon, std::function<void()> onClick) {
    // The pill image is the part that takes touches. What comes back is the inner text object and
    // not the button itself, so a caller cannot reach the Button component through the result.
    SceneObject* b = createUiObject(w, name, parent);
    image(b, &pillSprite(), color, true)->raycastTarget = true;
    b->addComponent<Button>()->addListener(std::move(onClick));
    // Pinned to the middle of the left edge: x from 26 to 126 and y from -50 to 50 make a 100 by
    // 100 square.
    image(box(w, "Icon", b, {0, 0.5f}, {0, 0.5f}, {26, -50}, {126, 50}), &icon);
    // Starts at 140, 14 units past the icon's right edge at 126; a wider icon needs this inset
    // moved too.
    SceneObject* text = box(w, "Text", b, {0, 0}, {1, 1}, {140, 14}, {-24, -8});
    text->addComponent<FitText>()->maxFontSize = 42;
    return text;
}

// Goes on the object serviceButton returns. The size 42 matches the FitText maximum there, so
// change the two together.
TextLabel* leftLabel(SceneObject* o, const std::string& text) {
    return label(o, text, 42, kInk, Alignment::MiddleLeft);
}

// Must run after everything else on the canvas, because later children lie on top. The button
// handlers keep the raw helper pointer, so the helper has to live as long as the dialog.
void buildConsentDialog(World& w, SceneObject* canvas, GameHelper* helper) {
    SceneObject* layer = box(w, "GDPRLayer", canvas, {0, 0}, {1, 1});
    shade(w, "Shade", layer);
    SceneObject* panel = fixed(w, "Panel", layer, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 500});
    image(panel, &TextureLibrary::global().get("panel"), Color::white(), true)->raycastTarget =
        true;
    localized(box(w, "Title", panel, {0, 1}, {1, 1}, {48, -104}, {-48, -36}),
              {"Privacy", "Privacidad", "Privacidade"}, 46);
    // In the 900 by 500 panel this leaves 780 by 238 for the text: it starts 8 units below the
    // title and ends 14 above the buttons, whose tops are at 40 + 96 = 136.
    SceneObject* message = box(w, "Message", panel, {0, 0}, {1, 1}, {60, 150}, {-60, -112});
    localized(message,
              {"Mindora collects no personal data. Play statistics stay on this device, and "
               "the only adverts are for our own games. Do you agree?",
               "Mindora no recoge datos personales. Las estadísticas de juego se quedan en "
               "este dispositivo y los únicos anuncios son de nuestros propios juegos. "
               "¿Está de acuerdo?",
               "O Mindora não recolhe dados pessoais. As estatísticas de jogo ficam neste "
               "dispositivo e os únicos anúncios são dos nossos próprios jogos. Concorda?"},
              30);
    SceneObject* accept =
        pillButton(w, "Accept", panel, kEasy, "", 36, [helper] { helper->closeGDPRdialog(true); });
    SceneObject* decline = pillButton(w, "Decline", panel, kHard, "", 36,
                                      [helper] { helper->closeGDPRdialog(false); });
    // The pills were made with empty labels; the wording goes onto their child named "Text", so
    // this depends on pillButton using that name.
    localized(accept->find("Text"), {"I agree", "Acepto", "Aceito"}, 36);
    localized(decline->find("Text"), {"No, thanks", "No, gracias", "Não, obrigado"}, 36);
    // The back key acts as this button, so leaving the dialog that way passes false, the same as
    // declining.
    decline->getComponent<Button>()->answersBackKey = true;
    const float xs[2] = {-180, 180};
    SceneObject* buttons[2] = {accept, decline};
    // Both buttons hang from the panel's bottom centre. With a width of 300, centres at -180 and
    // 180 cover -330 to -30 and 30 to 330, which leaves a gap of 60.
    for (int i = 0; i < 2; ++i) {
        UiRect* r = buttons[i]->rect();
        r->setAnchors({0.5f, 0}, {0.5f, 0});
        r->pivot = {0.5f, 0};
        r->sizeDelta = {300, 96};
        r->setAnchoredPosition({xs[i], 40});
    }
    // The helper gets the layer while it is being built, and the layer then starts inactive, so
    // the dialog stays hidden until it is activated.
    helper->GDPRLayer = layer;
    layer->setActive(false);
}

}  // namespace

// The helper is created first because the service buttons and the dialog capture its pointer.
// After that the order of creation is the order of layers: background, band, title and buttons,
// then the parent pages, then the dialog.
void buildParentalScreenScene(World& w) {
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* helperObject = w.createObject("ParentalScreen");
    GameHelper* helper = helperObject->addComponent<GameHelper>();

    SceneObject* canvas = createCanvas(w, "Canvas");
    image(box(w, "Background", canvas, {0, 0}, {1, 1}), nullptr, Color::hex(0xE7F5FF));
    image(box(w, "Band", canvas, {0, 1}, {1, 1}, {0, -132}, {0, 0}), nullptr, Color::hex(0x74C0FC));
    localized(box(w, "Title", canvas, {0, 1}, {1, 1}, {150, -116}, {-150, -16}),
              {"For parents", "Para padres", "Para os pais"}, 54, Color::white());

    // Back to the menu, top left.
    SceneObject* back = fixed(w, "Back", canvas, {0, 1}, {0, 1}, {104, 104}, {24, -14});
    // Art is requested at twice the size it is laid out at: 208 for a 104 button, and 120 by 92
    // for the 60 by 46 arrow.
    image(back, &lib.art("button_round", 208, 208))->raycastTarget = true;
    SceneObject* arrow = fixed(w, "Arrow", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 46}, {0, 4});
    image(arrow, &lib.art("arrow", 120, 92));
    arrow->transform().localEulerAngles = {0, 0, 180};  // the art points right
    Exit* exit = back->addComponent<Exit>();
    auto* button = back->addComponent<Button>();
    button->addListener(exit, &Exit::onTouchExit);
    button->answersBackKey = true;

    // The top inset of 172 keeps the buttons 40 units below the 132-high band.
    SceneObject* buttons = box(w, "Buttons", canvas, {0, 0}, {1, 1}, {60, 50}, {-60, -172});
    auto* grid = buttons->addComponent<AdaptiveTileGrid>();
    grid->tileAspect = 2.6f;
    grid->gap = 40;
    grid->maxTileWidth = 500;
    buttons->addComponent<SameTextSize>();
    // English is the scene's wording; the helper sets Spanish and Portuguese when it starts.
    helper->txtRate =
        leftLabel(serviceButton(w, buttons, "Rate", Color::hex(0xFF8787),
                                lib.art("reward_star", 200, 200), [helper] { helper->openRate(); }),
                  "Rate us");
    helper->txtMoreGames =
        leftLabel(serviceButton(w, buttons, "MoreGames", kEasy, lib.get("rocket"),
                                [helper] { helper->openLinkVantoli(); }),
                  "More games");
    helper->txtShare = leftLabel(serviceButton(w, buttons, "Share", kBlue, lib.get("present"),
                                               [helper] { helper->shareGame(); }),
                                 "Share");
    // Holds the button's text object, not the button. No helper field points to this label, so its
    // three wordings are set here.
    SceneObject* privacy =
        serviceButton(w, buttons, "Privacy", Color::hex(0xB197FC), lib.art("key", 200, 200),
                      [helper] { helper->openGDPRdialog(); });
    leftLabel(privacy, "Privacy");
    localized(privacy, {"Privacy", "Privacidad", "Privacidade"}, 42);

    buildParentPages(w, canvas, buttons, helper);
    addVoiceControls(w, buttons);  // "Voice" on/off and "Show hands" (again)
    buildConsentDialog(w, canvas, helper);
}
