// The asset gallery scene.
#include "tools/scenes/asset_gallery.h"

#include <algorithm>
#include <string>

#include "engine/assets/art.h"
#include "engine/assets/texture_library.h"
#include "engine/ui/ui.h"
#include "tools/scenes/fit_page.h"

using namespace engine;

namespace {

const Color kInk = Color::hex(0x2E3A59);

// An object whose rectangle sits `x` right and `y` down from its parent's upper-left corner.
SceneObject* placed(World& w, const std::string& name, SceneObject* parent, float x, float y,
                    float width, float height) {
    SceneObject* o = createUiObject(w, name, parent);
    UiRect* r = o->rect();
    r->setAnchors({0, 1}, {0, 1});
    r->pivot = {0, 1};
    r->sizeDelta = {width, height};
    r->setAnchoredPosition({x, -y});
    return o;
}

ImageWidget* image(World& w, const std::string& name, SceneObject* parent, const Texture* t,
                   float x, float y, float width, float height) {
    auto* img = placed(w, name, parent, x, y, width, height)->addComponent<ImageWidget>();
    img->sprite = t;
    img->raycastTarget = false;
    return img;
}

TextLabel* label(World& w, const std::string& name, SceneObject* parent, const std::string& text,
                 float x, float y, float width, float height, int size,
                 Alignment align = Alignment::UpperLeft) {
    auto* l = placed(w, name, parent, x, y, width, height)->addComponent<TextLabel>();
    l->text = text;
    l->fontSize = size;
    l->alignment = align;
    l->setColor(kInk);
    l->raycastTarget = false;
    return l;
}

// Fits a texture's aspect into a box, centred.
void fitInto(const Texture& t, float boxW, float boxH, float& x, float& y, float& w, float& h) {
    const float s = std::min(boxW / t.width(), boxH / t.height());
    w = t.width() * s;
    h = t.height() * s;
    x = (boxW - w) / 2;
    y = (boxH - h) / 2;
}

}  // namespace

void buildAssetGallery(World& w) {
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* canvas = createCanvas(w, "Canvas");
    SceneObject* back = createUiObject(w, "Background", canvas);
    back->rect()->stretchToParent();
    back->addComponent<ImageWidget>()->setColor(Color::hex(0xFFF7E6));
    // Laid out for 16:9 and shown whole, scaled, on narrower screens.
    SceneObject* page = addFitPage(w, canvas);

    const auto pictures = lib.pictures();
    label(w, "Title", page, std::to_string(pictures.size()) + " pictures with their silhouettes",
          12, 6, 900, 24, 18);

    // Pictures: colour and silhouette side by side, the name under them.
    SceneObject* grid = placed(w, "Pictures", page, 10, 32, 920, 680);
    auto* layout = grid->addComponent<GridLayout>();
    layout->cellSize = {57, 67};
    layout->spacing = {0.5f, 0.5f};
    layout->constraint = GridConstraint::FixedColumnCount;
    layout->constraintCount = 16;
    for (const Texture* t : pictures) {
        SceneObject* cell = createUiObject(w, t->name, grid);
        image(w, "Picture", cell, t, 1, 2, 27, 27);
        image(w, "Silhouette", cell, t, 29, 2, 27, 27)->setColor(Color::black());
        label(w, "Name", cell, t->name, 0, 31, 57, 34, 10, Alignment::UpperCenter);
    }

    // Art pieces in their own proportions, with their names.
    const float ax = 940;
    label(w, "ArtTitle", page, "Art", ax, 6, 330, 24, 18);
    const auto& art = artPieces();
    // Five to a row; rows shrink to keep the grid above the sliced samples however many
    // pieces the table holds.
    const size_t rows = (art.size() + 4) / 5;
    const float cellH = std::min(58.0f, 350.0f / static_cast<float>(std::max<size_t>(rows, 1)));
    for (size_t i = 0; i < art.size(); ++i) {
        const Texture& t = lib.get(art[i].name);
        const float cx = ax + static_cast<float>(i % 5) * 66;
        const float cy = 30 + static_cast<float>(i / 5) * cellH;
        SceneObject* cell = placed(w, std::string(art[i].name), page, cx, cy, 66, cellH);
        float x, y, iw, ih;
        fitInto(t, 58, cellH - 16, x, y, iw, ih);
        image(w, "Art", cell, &t, 4 + x, y, iw, ih);
        label(w, "Name", cell, t.name, 0, cellH - 14, 66, 14, 7, Alignment::UpperCenter);
    }

    // Sliced drawing: a wide button and a long bar keep their round ends.
    const float sy = 384;
    auto* button = image(w, "SlicedButton", page, &lib.get("button_green"), ax, sy, 190, 40);
    button->type = ImageType::Sliced;
    label(w, "Label", &button->object(), "Sliced button", 0, 0, 190, 36, 15,
          Alignment::MiddleCenter)
        ->setColor(Color::white());
    auto* frame =
        image(w, "TimeBarFrame", page, &lib.get("time_bar_frame"), ax + 198, sy + 8, 132, 24);
    frame->type = ImageType::Sliced;
    auto* fill =
        image(w, "TimeBarFill", page, &lib.get("time_bar_fill"), ax + 198, sy + 8, 132, 24);
    fill->type = ImageType::Filled;
    fill->setFillAmount(0.6f);

    // Scene pictures for the jigsaw.
    const auto scenes = lib.scenePictures();
    label(w, "ScenesTitle", page, "Jigsaw pictures", ax, 430, 330, 20, 14);
    for (size_t i = 0; i < scenes.size(); ++i) {
        const float cx = ax + static_cast<float>(i) * 41.5f;
        image(w, scenes[i]->name, page, scenes[i], cx, 450, 40, 40);
        label(w, scenes[i]->name + "Name", page, scenes[i]->name, cx - 4, 491, 48, 12, 8,
              Alignment::UpperCenter);
    }

    // Text in the three languages, small and large, with every accented letter they use.
    const float ty = 510;
    label(w, "English", page, "English: Good job! Let's play again.", ax, ty, 330, 18, 13);
    label(w, "Spanish", page, "Español: ¡Muy bien! ¿Jugamos? á é í ó ú ü ñ", ax, ty + 18, 330, 18,
          13);
    label(w, "Portuguese", page, "Português: Muito bem! ç ã õ â ê ô à", ax, ty + 36, 330, 18, 13);
    label(w, "Large1", page, "¡Olá! ¿Qué tal? ñ ü ç", ax, ty + 60, 330, 30, 24);
    label(w, "Large2", page, "á é í ó ú à â ê ô ã õ", ax, ty + 92, 330, 30, 24);
    label(w, "Large3", page, "ÁÉÍÓÚ Ü Ñ Ç ÃÕ ÂÊÔ À", ax, ty + 124, 330, 30, 24);
    label(w, "Large4", page, "Pingüino, corazón, maçã", ax, ty + 156, 330, 30, 24);
}
