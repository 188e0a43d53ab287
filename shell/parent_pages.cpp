// The parent area's "Play" and "What we keep" pages.
#include "shell/parent_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/clock.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "shell/catalogue.h"
#include "shell/game_helper.h"
#include "shell/hold_gate.h"
#include "shell/menu_widgets.h"

using namespace engine;
using namespace menu_ui;

namespace {

constexpr Color kPage = Color::hex(0xE7F5FF);
constexpr Color kBand = Color::hex(0x74C0FC);
constexpr Color kBarColor = Color::hex(0x4DABF7);
constexpr Color kTodayColor = Color::hex(0xFF922B);
constexpr float kBarBase = 0.2f;   // share of a day's column under its bar (the day's name)
// A full bar tops out at 0.2 + 0.62 = 0.82 of the column. The value label that refresh() puts
// above it ends at 0.82 + 0.15 = 0.97, so a span above 0.65 would push that label out of the
// column.
constexpr float kBarSpan = 0.62f;  // share a full bar reaches above that

// Maps the session's language code to a slot in the three-text arrays, whose order is English,
// Spanish, Portuguese. Code 2 gives slot 1 and code 3 gives slot 2; other codes fall back to
// English at slot 0, so the result is a valid index.
size_t languageIndex() {
    const int lan = GameHelper::IDIOMA;
    return lan == 2 ? 1 : lan == 3 ? 2 : 0;
}

std::string difficultyName(int difficulty) {
    static const std::array<std::array<std::string, 3>, 3> names = {{
        {"+3 years", "+3 años", "+3 anos"},
        {"+6 years", "+6 años", "+6 anos"},
        {"+10 years", "+10 años", "+10 anos"},
    }};
    // The range check comes before the subtraction because the value is used as an array index. A
    // difficulty outside 1 to 3 shows as a dash, and 1 picks the first row.
    if (difficulty < 1 || difficulty > 3) return "-";
    return inSessionLanguage(names[static_cast<size_t>(difficulty - 1)]);
}

// "{n}" in a text replaced by a value.
std::string fill(const std::string& text, const std::string& value) {
    std::string out = text;
    const size_t at = out.find("{n}");
    // The 3 is the length of "{n}". One placeholder is replaced, the first, and a text without one
    // comes back unchanged: "{n} won" with "4" gives "4 won".
    if (at != std::string::npos) out.replace(at, 3, value);
    return out;
}

// Makes a label with no text yet; the page's refresh() writes it through the returned pointer.
// FitText then sizes it to 0.7 of the rectangle's height, at most maxSize, and smaller when the
// text is too wide.
TextLabel* fitLabel(World& w, const std::string& name, SceneObject* parent, Vec2 anchorMin,
                    Vec2 anchorMax, int maxSize, Color color = kInk,
                    Alignment align = Alignment::MiddleLeft) {
    SceneObject* o = box(w, name, parent, anchorMin, anchorMax);
    TextLabel* l = label(o, "", maxSize, color, align);
    auto* fit = o->addComponent<FitText>();
    fit->maxFontSize = maxSize;
    fit->heightShare = 0.7f;
    return l;
}

// The parent area's look for one page: background, title band, a way back; returns the body.
SceneObject* pageFrame(World& w, SceneObject* page, std::array<std::string, 3> title,
                       std::function<void()> onBack) {
    TextureLibrary& lib = TextureLibrary::global();
    // image() makes decoration that lets presses through, so the flag is set by hand. Here it
    // makes the background take presses that would otherwise reach the parent area's buttons
    // behind the page.
    image(box(w, "Background", page, {0, 0}, {1, 1}), nullptr, kPage)->raycastTarget = true;
    image(box(w, "Band", page, {0, 1}, {1, 1}, {0, -132}, {0, 0}), nullptr, kBand);
    // The inset of 150 on both sides keeps the title centred and clear of the back button, which
    // ends 24 + 104 = 128 units from the left edge.
    SceneObject* t = box(w, "Title", page, {0, 1}, {1, 1}, {150, -116}, {-150, -16});
    localized(t, std::move(title), 54, Color::white());
    t->addComponent<FitText>()->maxFontSize = 54;
    SceneObject* back = fixed(w, "Back", page, {0, 1}, {0, 1}, {104, 104}, {24, -14});
    back->rect()->pivot = {0, 1};
    image(back, &lib.art("button_round", 208, 208))->raycastTarget = true;
    SceneObject* arrow = fixed(w, "Arrow", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 46}, {0, 4});
    image(arrow, &lib.art("arrow", 120, 92));
    arrow->transform().localEulerAngles = {0, 0, 180};
    auto* button = back->addComponent<Button>();
    button->addListener(std::move(onBack));
    button->answersBackKey = true;
    // The body starts 150 units below the top, 18 under the band of 132. The pages hang their
    // content on this rectangle, so a taller band needs a larger offset here too.
    return box(w, "Body", page, {0, 0}, {1, 1}, {40, 28}, {-40, -150});
}

// A wide button of the parent area's grid, as the others: an icon and its label.
void areaButton(World& w, SceneObject* buttons, const std::string& name, Color color,
                const Texture& icon, std::array<std::string, 3> texts,
                std::function<void()> onClick) {
    // No anchors are set, because the place and size come from the grid that `buttons` belongs to.
    SceneObject* b = createUiObject(w, name, buttons);
    image(b, &pillSprite(), color, true)->raycastTarget = true;
    b->addComponent<Button>()->addListener(std::move(onClick));
    // The offsets make a square of 100 by 100 units, centred on the button's height, that ends at
    // x = 126. The text starts at 140, which leaves a gap of 14.
    image(box(w, "Icon", b, {0, 0.5f}, {0, 0.5f}, {26, -50}, {126, 50}), &icon);
    SceneObject* text = box(w, "Text", b, {0, 0}, {1, 1}, {140, 14}, {-24, -8});
    text->addComponent<FitText>()->maxFontSize = 42;
    // The label is made before localized() is called, so that localized() finds it and keeps its
    // left alignment instead of adding a label of its own.
    label(text, "", 42, kInk, Alignment::MiddleLeft);
    localized(text, std::move(texts), 42);
}

SceneObject* whitePanel(World& w, const std::string& name, SceneObject* parent, Vec2 anchorMin,
                        Vec2 anchorMax, Vec2 offsetMin = {}, Vec2 offsetMax = {}) {
    SceneObject* p = box(w, name, parent, anchorMin, anchorMax, offsetMin, offsetMax);
    image(p, &TextureLibrary::global().get("panel"), Color::white(), true);
    return p;
}

// Builds the page once and hides it. The PlayPage component is added first because the builder
// stores widget pointers in it and the buttons capture it; after that refresh() only moves,
// recolours and rewrites these widgets. The captured pointers are raw, so the page has to live as
// long as the button in the parent area that opens it.
void buildPlayPage(World& w, SceneObject* canvas, SceneObject* buttons, GameHelper* helper) {
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* page = box(w, "PlayPage", canvas, {0, 0}, {1, 1});
    auto* playPage = page->addComponent<PlayPage>();
    SceneObject* body =
        pageFrame(w, page, {"Play this week", "El juego de esta semana", "O jogo desta semana"},
                  [playPage] { playPage->close(); });

    // The week: minutes a day on the left, three facts on the right.
    SceneObject* week = whitePanel(w, "Week", body, {0, 0.48f}, {1, 1});
    playPage->week = week;
    SceneObject* chart = box(w, "Chart", week, {0, 0}, {0.62f, 1}, {24, 14}, {-8, -14});
    // Seven equal columns, the oldest day on the left and today in column 6. Column 3, for
    // example, spans 3/7 to 4/7 of the chart's width. refresh() relies on the same order when it
    // names the days.
    for (size_t i = 0; i < 7; ++i) {
        const float x0 = static_cast<float>(i) / 7, x1 = static_cast<float>(i + 1) / 7;
        SceneObject* column = box(w, "Day" + std::to_string(i), chart, {x0, 0}, {x1, 1});
        PlayPage::Bar& b = playPage->bars[i];
        // Both vertical anchors sit at kBarBase, so the bar has no height until refresh() raises
        // the upper one.
        SceneObject* bar = box(w, "Bar", column, {0.2f, kBarBase}, {0.8f, kBarBase});
        b.image = image(bar, &pillSprite(), kBarColor, true);
        b.image->pixelsPerUnitMultiplier = 4;
        b.bar = bar->rect();
        SceneObject* value = box(w, "Value", column, {0, kBarBase}, {1, kBarBase + 0.14f});
        b.value = value->rect();
        b.valueText = label(value, "", 24, kInk);
        value->addComponent<FitText>()->maxFontSize = 24;
        b.day = fitLabel(w, "Name", column, {0, 0.02f}, {1, kBarBase - 0.02f}, 26, kInk,
                         Alignment::MiddleCenter);
    }
    SceneObject* facts = box(w, "Facts", week, {0.62f, 0}, {1, 1}, {16, 24}, {-28, -24});
    // The three facts share the smallest size any of them needs, so raising the limit of one line
    // alone does not make that line bigger.
    facts->addComponent<SameTextSize>();
    playPage->total = fitLabel(w, "Total", facts, {0, 0.68f}, {1, 1}, 34);
    playPage->mostUsed = fitLabel(w, "MostUsed", facts, {0, 0.34f}, {1, 0.66f}, 30);
    playPage->longest = fitLabel(w, "Longest", facts, {0, 0}, {1, 0.32f}, 30);

    // Nothing this week: a friendly picture and two lines.
    SceneObject* empty = whitePanel(w, "Empty", body, {0, 0.48f}, {1, 1});
    // Takes the same rectangle as the week panel. refresh() shows at most one of the two, so they
    // must not be switched on separately elsewhere.
    playPage->empty = empty;
    SceneObject* bear = box(w, "Picture", empty, {0.04f, 0.1f}, {0.3f, 0.9f});
    image(bear, &lib.get("teddy bear"));
    bear->addComponent<KeepSquare>();
    SceneObject* title = box(w, "Title", empty, {0.32f, 0.5f}, {0.96f, 0.85f});
    localized(title, {"No play yet", "Aún no hay juego", "Ainda não há jogo"}, 48);
    // localized() has no alignment parameter, so the label is aligned to the left afterwards,
    // beside the picture.
    title->getComponent<TextLabel>()->alignment = Alignment::MiddleLeft;
    title->addComponent<FitText>()->maxFontSize = 48;
    SceneObject* line = box(w, "Text", empty, {0.32f, 0.15f}, {0.96f, 0.5f});
    localized(line,
              {"The games played this week show here.", "Aquí verá los juegos de esta semana.",
               "Aqui verá os jogos desta semana."},
              30);
    line->getComponent<TextLabel>()->alignment = Alignment::MiddleLeft;
    line->addComponent<FitText>()->maxFontSize = 30;

    // The twelve games as their menu tiles.
    SceneObject* games = box(w, "Games", body, {0, 0}, {1, 0.48f}, {0, 0}, {0, -16});
    playPage->games = games;
    auto* grid = games->addComponent<AdaptiveTileGrid>();
    // These tiles lie on their side, with the picture on the left and the lines on the right. They
    // are therefore allowed to be 1.25 to 2.8 times as wide as they are high.
    grid->tileAspect = 1.25f;
    grid->maxAspect = 2.8f;
    grid->gap = 14;
    // Added after the grid on purpose: the grid must size the tiles first, because the shared font
    // size is worked out from the rectangles inside them.
    games->addComponent<SameTextSize>();
    lib.loadPictures(menuPictures());
    for (const CatalogueEntry& game : kGameCatalogue) {
        SceneObject* tile = createUiObject(w, "Game" + std::to_string(game.number), games);
        image(tile, &pillSprite(), tileColor(game.number), true);
        SceneObject* picture = box(w, "Picture", tile, {0.03f, 0.1f}, {0.32f, 0.9f});
        image(picture, &lib.get(game.menuPicture));
        picture->addComponent<KeepSquare>();
        std::array<std::string, 3> names;
        for (size_t i = 0; i < 3; ++i) names[i] = std::string(game.menuTitle[i]);
        SceneObject* name = box(w, "Title", tile, {0.34f, 0.64f}, {0.96f, 0.93f});
        TextLabel* nameLabel = localized(name, std::move(names), 30);
        nameLabel->alignment = Alignment::MiddleLeft;
        nameLabel->wrap = false;
        name->addComponent<FitText>()->maxFontSize = 30;
        // The slot follows the game's number, not its place in the catalogue, because refresh()
        // pairs tiles[i] with week_.games[i]. Game 3 goes to slot 2. Numbers have to stay within 1
        // to 12 and be unique, or a tile would overwrite another's pointers or fall outside the
        // slots that refresh() fills.
        PlayPage::Tile& t = playPage->tiles[static_cast<size_t>(game.number - 1)];
        // Makes one line of figures between two heights of the tile. It captures by reference and
        // is used only within this turn of the loop, so `tile` is still valid when it runs.
        const auto countLine = [&](const char* n, float y0, float y1) {
            SceneObject* o = box(w, n, tile, {0.34f, y0}, {0.96f, y1});
            TextLabel* l = label(o, "", 24, kInk, Alignment::MiddleLeft);
            l->wrap = false;
            auto* fit = o->addComponent<FitText>();
            fit->maxFontSize = 24;
            fit->heightShare = 0.8f;
            return l;
        };
        t.counts = countLine("Played", 0.44f, 0.64f);
        t.won = countLine("Won", 0.25f, 0.44f);
        SceneObject* track = box(w, "TimeTrack", tile, {0.34f, 0.1f}, {0.92f, 0.21f});
        image(track, nullptr, Color{1, 1, 1, 0.7f});
        // The time bar covers its whole track and is cut by its fill amount, so refresh() sets one
        // number instead of moving anchors as it does for the day bars.
        SceneObject* time = box(w, "Time", track, {0, 0}, {1, 1});
        t.time = image(time, nullptr, kInk);
        t.time->type = ImageType::Filled;
        t.time->fillMethod = FillMethod::Horizontal;
        t.time->setFillAmount(0);
        // One group fades the picture, name and figures of a tile together. The tiles here report
        // and do not start a game, so they get no Button and the group is not interactable.
        t.fade = tile->addComponent<TransparencyGroup>();
        t.fade->interactable = false;
    }

    // Statistics off: what that means, and the consent question again.
    SceneObject* off = whitePanel(w, "Off", body, {0.06f, 0.06f}, {0.94f, 0.94f});
    // This panel replaces both the week and the games while statistics are off, which is why it
    // spans nearly the whole body.
    playPage->off = off;
    SceneObject* offTitle = box(w, "Title", off, {0.05f, 0.68f}, {0.95f, 0.9f});
    localized(offTitle,
              {"Play statistics are off", "Las estadísticas de juego están apagadas",
               "As estatísticas de jogo estão desligadas"},
              46);
    offTitle->addComponent<FitText>()->maxFontSize = 46;
    SceneObject* offText = box(w, "Text", off, {0.08f, 0.36f}, {0.92f, 0.68f});
    localized(offText,
              {"Nothing about play is recorded. Switch them on to see what your child played "
               "this week; they stay on this device.",
               "No se registra nada del juego. Actívelas para ver a qué jugó su hijo esta "
               "semana; se quedan en este dispositivo.",
               "Nada do jogo é registrado. Ative-as para ver o que a criança jogou esta "
               "semana; elas ficam neste dispositivo."},
              30);
    // The click only opens the consent question. The page learns the answer by itself, because
    // PlayPage::update() compares the consent with the one it last showed. `helper` is captured as
    // a raw pointer and must outlive the button.
    SceneObject* on =
        pillButton(w, "SwitchOn", off, kEasy, "", 36, [helper] { helper->openGDPRdialog(); });
    // Reuses the label that pillButton() made with an empty text. It is found by the child name
    // "Text", so renaming that child would break this line.
    localized(on->find("Text"), {"Switch on", "Activar", "Ativar"}, 36);
    on->rect()->setAnchors({0.5f, 0.08f}, {0.5f, 0.08f});
    on->rect()->pivot = {0.5f, 0};
    on->rect()->sizeDelta = {340, 96};
    on->rect()->setAnchoredPosition({0, 0});
    page->setActive(false);

    areaButton(w, buttons, "Play", Color::hex(0xFFD43B), lib.get("trophy"),
               {"Play", "Juego", "Jogo"}, [playPage] { playPage->open(); });
}

// A hold button like the rate dialog's: a gauge that fills, a hint on an early release.
SceneObject* deleteButton(World& w, SceneObject* parent, StoredPage* page) {
    // An ordinary click does nothing here: there is no Button, and the deletion hangs on the
    // gate's onOpened. The caller places the button, and `page` must live as long as it does.
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* o = createUiObject(w, "DeleteEverything", parent);
    image(o, &pillSprite(), Color::hex(0xFF8787), true)->raycastTarget = true;
    SceneObject* text = box(w, "Text", o, {0, 0}, {1, 1}, {96, 10}, {-20, -4});
    localized(text, {"Delete everything", "Borrarlo todo", "Apagar tudo"}, 36);
    text->addComponent<FitText>()->maxFontSize = 36;
    SceneObject* ring = fixed(w, "GaugeBack", o, {0, 0.5f}, {0, 0.5f}, {64, 64}, {20, 2});
    ring->rect()->pivot = {0, 0.5f};
    image(ring, &lib.art("gauge_back", 128, 128));
    // Same size and offset as the ring before it, so the filling gauge lies exactly over its
    // background. Move the two together.
    SceneObject* fillObject = fixed(w, "Gauge", o, {0, 0.5f}, {0, 0.5f}, {64, 64}, {20, 2});
    fillObject->rect()->pivot = {0, 0.5f};
    ImageWidget* gauge = image(fillObject, &lib.art("gauge", 128, 128));
    gauge->type = ImageType::Filled;
    gauge->fillMethod = FillMethod::Radial360;
    gauge->fillOrigin = 2;
    gauge->setFillAmount(0);
    SceneObject* icon = fixed(w, "Icon", fillObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {34, 34});
    image(icon, &lib.art("erase", 68, 68));

    // The bubble is a child of the strip, not of the button, and its right edge is 440 units from
    // the strip's right. With the button 420 wide, as buildStoredPage() sets it, that leaves a gap
    // of 20; a wider button needs a larger offset.
    SceneObject* bubble = fixed(w, "HoldHint", parent, {1, 0}, {1, 0}, {320, 70}, {-440, 18});
    image(bubble, &lib.get("panel"), Color::hex(0xFFF3BF), true)->pixelsPerUnitMultiplier = 3;
    SceneObject* hintText = box(w, "Text", bubble, {0, 0}, {1, 1}, {14, 6}, {-14, -6});
    localized(hintText, {"Hold to delete", "Mantén pulsado", "Segure para apagar"}, 30);
    hintText->addComponent<FitText>()->maxFontSize = 30;
    bubble->addComponent<AudioSource>();
    auto* hint = bubble->addComponent<GateHint>();
    hint->icon = icon;
    hint->sound = SoundBank::global().clip("hint");
    bubble->setActive(false);

    o->addComponent<AudioSource>();
    auto* gate = o->addComponent<HoldGate>();
    gate->gauge = gauge;
    gate->hint = hint;
    gate->pressSound = SoundBank::global().clip("tap");
    // This is the way from the held button to the deletion. No further question is asked once the
    // gate opens.
    gate->onOpened = [page] { page->deleteEverything(); };
    return o;
}

void buildStoredPage(World& w, SceneObject* canvas, SceneObject* buttons) {
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* page = box(w, "StoredPage", canvas, {0, 0}, {1, 1});
    auto* stored = page->addComponent<StoredPage>();
    SceneObject* body = pageFrame(w, page, {"What we keep", "Lo que guardamos", "O que guardamos"},
                                  [stored] { stored->close(); });
    // Leaves 120 units free at the foot of the body for the strip with the delete button. The
    // strip is 104 high, so 16 remain between them.
    SceneObject* list = whitePanel(w, "List", body, {0, 0}, {1, 1}, {0, 120}, {0, 0});
    struct Row {
        const char* name;
        std::array<std::string, 3> heading;
        TextLabel** text;
    };
    // Each row carries the address of a StoredPage pointer, and the loop below stores the new
    // label there for refresh() to write. The table is needed only while the page is built.
    const Row rows[] = {
        {"Settings", {"Settings", "Ajustes", "Configurações"}, &stored->settingsText},
        {"Board", {"Word search", "Sopa de letras", "Caça-palavras"}, &stored->boardText},
        {"Statistics",
         {"Play statistics", "Estadísticas de juego", "Estatísticas de jogo"},
         &stored->statisticsText},
        {"Where", {"Where", "Dónde", "Onde"}, &stored->whereText},
    };
    // The settings take two lines, the rest one or two.
    const float heights[4] = {0.31f, 0.19f, 0.19f, 0.31f};
    // Rows are stacked downwards from the top. The heights add up to 1, so the edges run 1, 0.69,
    // 0.50, 0.31, 0. A further row needs its own height, a new split of the others and a higher
    // loop count.
    float top = 1;
    for (size_t i = 0; i < 4; ++i) {
        const float rowHeight = heights[i];
        SceneObject* row =
            box(w, rows[i].name, list, {0, top - rowHeight}, {1, top}, {28, 6}, {-28, -6});
        top -= rowHeight;
        SceneObject* heading = box(w, "Heading", row, {0, 0}, {0.26f, 1});
        localized(heading, rows[i].heading, 30)->alignment = Alignment::MiddleLeft;
        heading->addComponent<FitText>()->maxFontSize = 30;
        // Unlike the heading, this label gets no FitText, which would keep it on one line and
        // shrink it. These texts can be long and need room for a second line at a fixed size.
        SceneObject* text = box(w, "Text", row, {0.27f, 0}, {1, 1});
        *rows[i].text = label(text, "", 22, kInk, Alignment::MiddleLeft);
    }
    SceneObject* bottom = box(w, "Bottom", body, {0, 0}, {1, 0}, {0, 0}, {0, 104});
    SceneObject* del = deleteButton(w, bottom, stored);
    del->rect()->setAnchors({1, 0}, {1, 0});
    del->rect()->pivot = {1, 0};
    del->rect()->sizeDelta = {420, 96};
    del->rect()->setAnchoredPosition({0, 4});
    // Stops 440 units before the right edge, so a long list of names does not run under the delete
    // button.
    SceneObject* failure = box(w, "Failure", bottom, {0, 0}, {1, 1}, {0, 0}, {-440, 0});
    stored->failure = label(failure, "", 24, Color::hex(0xC92A2A), Alignment::MiddleLeft);
    failure->setActive(false);
    page->setActive(false);

    areaButton(w, buttons, "Stored", Color::hex(0x63E6BE), lib.art("magnifier", 200, 200),
               {"What we keep", "Lo que guardamos", "O que guardamos"},
               [stored] { stored->open(); });
}

// Settings that StoredPage::refresh() does not append under their raw key. A key added here
// disappears from that automatic list, so give it words of its own in refresh() at the same time.
const std::set<std::string> kKnownSettings = {"LANGUAGE",   "DIFICULTAD",    "FIRST_TIME",
                                              "RATE_COUNT", "GDPR_ACCEPTED", "GAME8_PUZZLES",
                                              "SoundVolume"};

// Below 1024 the size is given in whole bytes, from there on in KB with one decimal: 1023 gives
// "1023 B", 1536 gives "1.5 KB". There is no larger unit, so 2 MB reads "2048.0 KB".
std::string sizeText(uintmax_t bytes) {
    char buffer[32];
    if (bytes < 1024) {
        std::snprintf(buffer, sizeof buffer, "%ju B", bytes);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.1f KB", static_cast<double>(bytes) / 1024);
    }
    return buffer;
}

}  // namespace

// Picks the text for the language at the moment of the call. A string built from it does not
// follow a later change as a LocalizedLabel does; it has to be written again by the page's
// refresh().
std::string inSessionLanguage(const std::array<std::string, 3>& texts) {
    return texts[languageIndex()];
}

// Takes seconds and rounds to the nearest minute, halves upwards: 89 gives "1 min" and 90 gives "2
// min". Anything between 0 and 60 reads "<1 min", so a short round does not look like none, while
// exactly 0 gives "0 min".
std::string minutesText(double seconds) {
    if (seconds > 0 && seconds < 60) return "<1 min";
    return std::to_string(static_cast<long long>(std::floor(seconds / 60 + 0.5))) + " min";
}

// Day 0 is Sunday. The double modulo also brings negative numbers into 0 to 6, since % keeps the
// sign in C++: -1 becomes 6, Saturday.
std::string dayName(int weekday) {
    static const std::array<std::array<std::string, 3>, 7> names = {{
        {"Sun", "dom", "dom"},
        {"Mon", "lun", "seg"},
        {"Tue", "mar", "ter"},
        {"Wed", "mié", "qua"},
        {"Thu", "jue", "qui"},
        {"Fri", "vie", "sex"},
        {"Sat", "sáb", "sáb"},
    }};
    return inSessionLanguage(names[static_cast<size_t>(((weekday % 7) + 7) % 7)]);
}

// --- The "Play" page -------------------------------------------------------------------------

void PlayPage::open() {
    // The figures are read again on each opening, so rounds played since the last visit are
    // included.
    object().setActive(true);
    refresh();
}

void PlayPage::close() {
    object().setActive(false);
}

// Compares the consent once a frame and reads the file again only on a change. This depends on
// refresh() storing the new state in shownConsent_; otherwise it would run every frame.
void PlayPage::update() {
    // The consent question answered from this page's "Switch on": show the new state.
    if ((play_stats::consentGiven(world()) ? 1 : 0) != shownConsent_) refresh();
}

void PlayPage::refresh() {
    const bool on = play_stats::consentGiven(world());
    shownConsent_ = on ? 1 : 0;
    const double now = world().clock().nowMilliseconds();
    // Without consent the statistics file is not read at all, and an empty week stands in for it.
    week_ = on ? play_stats::summarize(
                     play_stats::readFile(world().dataDir() / play_stats::kFileName).rounds, now)
               : play_stats::Week{};
    // Set after either branch, because the day names below and describeFields() need today's
    // number even when no rounds were read.
    week_.today = play_stats::localDay(now);
    const bool empty = week_.empty();
    // With statistics off only this panel shows. With them on, the games show together with either
    // the week or the "No play yet" panel. The local `empty` hides the member of that name, hence
    // `this->empty` below.
    if (off) off->setActive(!on);
    if (games) games->setActive(on);
    if (week) week->setActive(on && !empty);
    if (this->empty) this->empty->setActive(on && empty);

    // Starting at 1 avoids a division by zero in a week without play. It also keeps short play
    // short: if the best day has half a minute, its bar reaches half height, not full.
    double most = 1;
    for (double m : week_.minutesPerDay) most = std::max(most, m);
    for (size_t i = 0; i < 7; ++i) {
        const Bar& b = bars[i];
        const double minutes = week_.minutesPerDay[i];
        float share = static_cast<float>(minutes / most);
        // A played day gets at least 4% of the span so that its bar stays visible. With 1 minute
        // against a best day of 60, the share of 0.017 becomes 0.04.
        if (minutes > 0) share = std::max(share, 0.04f);
        const float top = kBarBase + kBarSpan * share;
        if (b.bar) b.bar->setAnchors({0.2f, kBarBase}, {0.8f, top});
        if (b.image) {
            b.image->setEnabled(minutes > 0);
            b.image->setColor(i == 6 ? kTodayColor : kBarColor);
        }
        // The label rides on the bar. For 12 minutes against a best day of 30 the share is 0.4,
        // the bar ends at 0.2 + 0.62 * 0.4 = 0.448, and the label takes 0.458 to 0.598.
        if (b.value) b.value->setAnchors({0, top + 0.01f}, {1, top + 0.15f});
        // The week counts minutes but minutesText() expects seconds, hence the factor of 60. A day
        // without play gets no text instead of "0 min".
        if (b.valueText) b.valueText->text = minutes > 0 ? minutesText(minutes * 60) : "";
        // Day numbers run from six days ago at i = 0 to today at i = 6.
        const long long day = week_.today - 6 + static_cast<long long>(i);
        if (b.day)
            b.day->text = i == 6 ? inSessionLanguage({"Today", "Hoy", "Hoje"})
                                 : dayName(play_stats::weekday(day));
    }

    // First pass over the games: the longest time is needed before any tile's bar can be scaled.
    double busiest = 0;
    double totalSeconds = 0;
    for (const auto& g : week_.games) {
        busiest = std::max(busiest, g.seconds);
        totalSeconds += g.seconds;
    }
    for (size_t i = 0; i < 12; ++i) {
        const play_stats::Week::Game& g = week_.games[i];
        const Tile& t = tiles[i];
        if (t.fade) t.fade->alpha = g.opened ? 1.0f : 0.35f;
        // The singular is for exactly 1, so 0 takes the plural: "0 jugadas". The English text is
        // the same in both forms.
        if (t.counts)
            t.counts->text = fill(
                inSessionLanguage(
                    g.played == 1
                        ? std::array<std::string, 3>{"{n} played", "{n} jugada", "{n} jogada"}
                        : std::array<std::string, 3>{"{n} played", "{n} jugadas", "{n} jogadas"}),
                std::to_string(g.played));
        if (t.won)
            t.won->text =
                fill(inSessionLanguage(
                         g.won == 1
                             ? std::array<std::string, 3>{"{n} won", "{n} ganada", "{n} ganha"}
                             : std::array<std::string, 3>{"{n} won", "{n} ganadas", "{n} ganhas"}),
                     std::to_string(g.won));
        // The bar is relative to the busiest game, not to the week's total. With 600 seconds for
        // the busiest, a game of 300 fills half. The check covers a week in which no game has any
        // time.
        if (t.time)
            t.time->setFillAmount(busiest > 0 ? static_cast<float>(g.seconds / busiest) : 0);
    }
    // The seconds are added first and rounded once. Two games of 40 seconds make 80 and read "1
    // min", which adding rounded minutes would not give.
    if (total)
        total->text =
            fill(inSessionLanguage({"This week: {n}", "Esta semana: {n}", "Esta semana: {n}"}),
                 minutesText(totalSeconds));
    if (mostUsed)
        mostUsed->text =
            fill(inSessionLanguage({"Most used: {n}", "Más usada: {n}", "Mais usada: {n}"}),
                 difficultyName(week_.mostUsedDifficulty));
    if (longest)
        longest->text = fill(inSessionLanguage({"Longest session: {n}", "Sesión más larga: {n}",
                                                "Sessão mais longa: {n}"}),
                             minutesText(week_.longestSittingSeconds));
}

// Reports what the page last showed, not a fresh reading of consent or file. The minutes are
// joined oldest day first with one decimal, as in "0.0,12.5".
void PlayPage::describeFields(engine::Description& out) const {
    out.add("open", object().activeSelf());
    out.add("statisticsOn", shownConsent_ == 1);
    out.add("today", static_cast<double>(week_.today));
    std::string minutes;
    for (double m : week_.minutesPerDay) {
        if (!minutes.empty()) minutes += ",";
        char b[24];
        std::snprintf(b, sizeof b, "%.1f", m);
        minutes += b;
    }
    out.add("minutesPerDay", minutes);
    out.add("mostUsedDifficulty", week_.mostUsedDifficulty);
    out.add("longestSittingSeconds", week_.longestSittingSeconds);
}

// --- The "What we keep" page ---------------------------------------------------------------

void StoredPage::open() {
    object().setActive(true);
    // Clears the message of an earlier attempt. It is done here and not in refresh(), because
    // deleteEverything() calls refresh() right after showing that message.
    if (failure) failure->object().setActive(false);
    refresh();
}

void StoredPage::close() {
    object().setActive(false);
}

void StoredPage::refresh() {
    World& w = world();
    SettingsStore& s = w.settings();
    // The default of 2 stands for no stored answer. Below, 1 reads as on, 0 as off and any other
    // value as not asked yet.
    const int consent = s.getInt("GDPR_ACCEPTED", 2);
    const std::string yes = inSessionLanguage({"on", "activadas", "ligadas"});
    const std::string no = inSessionLanguage({"off", "apagadas", "desligadas"});
    const std::string unasked =
        inSessionLanguage({"not asked yet", "sin responder", "sem resposta"});
    const std::array<std::string, 3> languages = {"English", "Español", "Português"};
    // Read from the stored settings, since this page reports what is kept, while its own wording
    // follows the session language. A number outside 1 to 3 shows as English, the same fallback as
    // languageIndex().
    const int lan = s.getInt("LANGUAGE", 1);
    const std::string language =
        lan >= 1 && lan <= 3 ? languages[static_cast<size_t>(lan - 1)] : languages[0];
    // Rounded, not cut: 0.678 shows as 68%, where a plain cast would give 67.
    const int volume = static_cast<int>(std::lround(s.getFloat("SoundVolume", 1) * 100));
    if (settingsText) {
        std::string t =
            inSessionLanguage({"language ", "idioma ", "idioma "}) + language + " · " +
            inSessionLanguage({"difficulty ", "dificultad ", "dificuldade "}) +
            difficultyName(s.getInt("DIFICULTAD", 1)) + " · " +
            inSessionLanguage({"music ", "música ", "música "}) + std::to_string(volume) + "% · " +
            inSessionLanguage({"statistics ", "estadísticas ", "estatísticas "}) +
            (consent == 1   ? yes
             : consent == 0 ? no
                            : unasked) +
            " · " + inSessionLanguage({"starts ", "inicios ", "inícios "}) +
            std::to_string(s.getInt("RATE_COUNT", 0)) + " · " +
            inSessionLanguage({"next jigsaw ", "próximo puzle ", "próximo quebra-cabeça "}) +
            std::to_string(s.getInt("GAME8_PUZZLES", 0) + 1);
        // Any other stored setting by its own name, so the list never hides one.
        const nlohmann::json all = nlohmann::json::parse(s.toJson(), nullptr, false);
        // The parse runs with exceptions off, so unreadable text yields a discarded value. That is
        // not an object, and the extra settings are then simply left out.
        if (all.is_object())
            for (const auto& [key, value] : all.items())
                if (!kKnownSettings.contains(key)) t += " · " + key + " " + value.dump();
        settingsText->text = t + " (settings.json)";
    }
    // The filesystem calls below take this error code so that a failed check does not throw. An
    // error while looking for the board reads as no board saved.
    std::error_code ec;
    // An empty path means that this run keeps nothing. It has to be tested before a file name is
    // joined to it, because the result would be a relative path and could find a file in the
    // working directory.
    const std::filesystem::path dir = w.dataDir();
    if (boardText) {
        const bool saved =
            !dir.empty() && std::filesystem::is_regular_file(dir / "save_data.json", ec);
        boardText->text = saved ? inSessionLanguage({"a board in progress (save_data.json)",
                                                     "un tablero a medias (save_data.json)",
                                                     "um tabuleiro em andamento (save_data.json)"})
                                : inSessionLanguage({"no board saved", "ningún tablero guardado",
                                                     "nenhum tabuleiro salvo"});
    }
    if (statisticsText) {
        const play_stats::Contents c = dir.empty()
                                           ? play_stats::Contents{}
                                           : play_stats::readFile(dir / play_stats::kFileName);
        statisticsText->text =
            c.exists
                ? fill(inSessionLanguage({"{n} events", "{n} eventos", "{n} eventos"}),
                       std::to_string(c.lines)) +
                      ", " + sizeText(c.bytes) + " (" + std::string(play_stats::kFileName) + ")"
                : inSessionLanguage({"none", "ninguna", "nenhuma"});
    }
    if (whereText)
        whereText->text =
            (dir.empty() ? inSessionLanguage({"nowhere: this run keeps nothing",
                                              "en ningún sitio: esta sesión no guarda nada",
                                              "em nenhum lugar: esta sessão não guarda nada"})
                         : std::filesystem::absolute(dir, ec).string()) +
            inSessionLanguage({". Nothing else is kept and nothing leaves this device.",
                               ". No se guarda nada más y nada sale de este dispositivo.",
                               ". Nada mais é guardado e nada sai deste dispositivo."});
}

void StoredPage::deleteEverything() {
    // Returns the names of what could not be deleted; an empty list means success.
    const std::vector<std::string> failed = play_stats::deleteEverything(world());
    // The consent also lives in this static flag, which outlasts the scene, so it is reset along
    // with the stored data, even when some deletion failed.
    GameHelper::GDPR_ACCEPTED = false;
    if (failed.empty()) {
        // A fresh start: the menu opens on its first-run screen.
        world().loadScene(std::string(kMainMenuScene));
        // Leaves at once, since the page belongs to the scene being replaced and its labels should
        // not be touched any more.
        return;
    }
    std::string names;
    for (const std::string& n : failed) names += (names.empty() ? "" : ", ") + n;
    if (failure) {
        failure->text = inSessionLanguage(
                            {"Not deleted: ", "No se pudo borrar: ", "Não foi possível apagar: "}) +
                        names;
        failure->object().setActive(true);
    }
    // After a partial deletion the rows are read again, so they show what is still there next to
    // the failure message.
    refresh();
}

void StoredPage::describeFields(engine::Description& out) const {
    out.add("open", object().activeSelf());
    // A hidden label may still hold the text of an earlier failure, so the text is reported only
    // while the label shows.
    out.add("failure", failure && failure->object().activeSelf() ? failure->text : "");
}

// The order of the calls is the order in which the two buttons join `buttons`: "Play" first, then
// "What we keep". Both pages start hidden, and only the first needs `helper`, for the consent
// question.
void buildParentPages(World& w, SceneObject* canvas, SceneObject* buttons, GameHelper* helper) {
    buildPlayPage(w, canvas, buttons, helper);
    buildStoredPage(w, canvas, buttons);
}
