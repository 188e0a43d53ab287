// The asset gallery scene.
#include "engine/gallery/asset_gallery.h"

#include <algorithm>
#include <string>

#include "engine/assets/art.h"
#include "engine/assets/texture_library.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

// Lays out one screen that shows the contents of the global texture library together with samples
// of image types and text. The builder fetches textures and passes them to the image and label
// helpers, which both rest on one placement helper, so their coordinates count right and down from
// the parent's upper-left corner. Pictures go into a grid on the left; everything else is
// positioned by hand in a column that starts at x 940. The scene has to be registered before a
// load by name can find its builder.
const Color kInk = Color::hex(0x2E3A59);

// An object whose rectangle sits `x` right and `y` down from its parent's upper-left corner.
SceneObject* placed(World& w, const std::string& name, SceneObject* parent, float x, float y,
                    float width, float height) {
    // Anchors and pivot all sit at the upper-left corner, where y grows upwards, so the downward
    // offset is negated: y 32 becomes an anchored y of -32.
    SceneObject* o = createUiObject(w, name, parent);
    UiRect* r = o->rect();
    r->setAnchors({0, 1}, {0, 1});
    r->pivot = {0, 1};
    r->sizeDelta = {width, height};
    r->setAnchoredPosition({x, -y});
    return o;
}

// Takes the texture by pointer, so it must outlive the widget. The widget is returned for callers
// that go on to change its colour or type.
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
    // The smaller ratio keeps both sides inside the box, and small textures are enlarged too. A
    // 100 by 50 texture in a 50 by 40 box gets the scale min(0.5, 0.8) = 0.5, so it is 50 by 25 at
    // x 0, y 7.5.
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

    const auto pictures = lib.pictures();
    label(w, "Title", canvas, std::to_string(pictures.size()) + " pictures with their silhouettes",
          12, 6, 900, 24, 18);

    // Pictures: colour and silhouette side by side, the name under them.
    SceneObject* grid = placed(w, "Pictures", canvas, 10, 32, 920, 680);
    auto* layout = grid->addComponent<GridLayout>();
    // Sixteen cells of 57 with fifteen gaps of 0.5 take 919.5 of the grid's 920 units, so a wider
    // cell or another column needs a wider grid. Ten rows take 674.5 of its 680.
    layout->cellSize = {57, 67};
    layout->spacing = {0.5f, 0.5f};
    layout->constraint = GridConstraint::FixedColumnCount;
    layout->constraintCount = 16;
    for (const Texture* t : pictures) {
        SceneObject* cell = createUiObject(w, t->name, grid);
        image(w, "Picture", cell, t, 1, 2, 27, 27);
        // The same texture drawn with a black colour, so no separate silhouette image is needed.
        // It starts at 29, one unit after the picture ends at 28.
        image(w, "Silhouette", cell, t, 29, 2, 27, 27)->setColor(Color::black());
        label(w, "Name", cell, t->name, 0, 31, 57, 34, 10, Alignment::UpperCenter);
    }

    // Art pieces in their own proportions, with their names.
    const float ax = 940;
    label(w, "ArtTitle", canvas, "Art", ax, 6, 330, 24, 18);
    const auto& art = artPieces();
    for (size_t i = 0; i < art.size(); ++i) {
        // Must stay a reference: its address goes to the widget below, and a local copy would be
        // gone after this pass.
        const Texture& t = lib.get(art[i].name);
        // Six columns, with whole-number division giving the row: piece 7 lands in column 1, row
        // 1, at x 995, y 94. Five rows, or 30 pieces, fit above the sliced samples at y 350.
        const float cx = ax + static_cast<float>(i % 6) * 55,
                    cy = 32 + static_cast<float>(i / 6) * 62;
        SceneObject* cell = placed(w, std::string(art[i].name), canvas, cx, cy, 54, 60);
        float x, y, iw, ih;
        fitInto(t, 50, 40, x, y, iw, ih);
        image(w, "Art", cell, &t, 2 + x, y, iw, ih);
        label(w, "Name", cell, t.name, 0, 41, 54, 20, 8, Alignment::UpperCenter);
    }

    // Sliced drawing: a wide button and a long bar keep their round ends.
    const float sy = 350;
    auto* button = image(w, "SlicedButton", canvas, &lib.get("button_green"), ax, sy, 200, 44);
    button->type = ImageType::Sliced;
    // The parent is the button, so the label's 0, 0 is the button's own corner.
    label(w, "Label", &button->object(), "Sliced button", 0, 0, 200, 40, 16,
          Alignment::MiddleCenter)
        ->setColor(Color::white());
    auto* frame =
        image(w, "TimeBarFrame", canvas, &lib.get("time_bar_frame"), ax + 206, sy + 8, 124, 24);
    frame->type = ImageType::Sliced;
    // Uses the frame's exact rectangle so that the two line up; change both together.
    auto* fill =
        image(w, "TimeBarFill", canvas, &lib.get("time_bar_fill"), ax + 206, sy + 8, 124, 24);
    fill->type = ImageType::Filled;
    fill->setFillAmount(0.6f);

    // Scene pictures for the jigsaw.
    const auto scenes = lib.scenePictures();
    label(w, "ScenesTitle", canvas, "Jigsaw pictures", ax, 400, 330, 20, 14);
    for (size_t i = 0; i < scenes.size(); ++i) {
        // Four columns; two rows, or 8 pictures, fit before the text samples at y 560. The name is
        // 70 wide and starts 10 to the left, which centres it under the 50 wide picture.
        const float cx = ax + static_cast<float>(i % 4) * 83,
                    cy = 420 + static_cast<float>(i / 4) * 68;
        image(w, scenes[i]->name, canvas, scenes[i], cx, cy, 50, 50);
        label(w, scenes[i]->name + "Name", canvas, scenes[i]->name, cx - 10, cy + 51, 70, 14, 9,
              Alignment::UpperCenter);
    }

    // Text in the three languages, small and large, with every accented letter they use.
    const float ty = 560;
    label(w, "English", canvas, "English: Good job! Let's play again.", ax, ty, 330, 18, 13);
    label(w, "Spanish", canvas, "Español: ¡Muy bien! ¿Jugamos? á é í ó ú ü ñ", ax, ty + 18, 330, 18,
          13);
    label(w, "Portuguese", canvas, "Português: Muito bem! ç ã õ â ê ô à", ax, ty + 36, 330, 18, 13);
    label(w, "Large", canvas, "¡Ñandú! ¿Açaí? Ótimo, pingüino", ax, ty + 58, 330, 36, 26);
    label(w, "Large2", canvas, "ÁÉÍÓÚ Ü Ç ÃÕ ÂÊÔ À", ax, ty + 96, 330, 36, 26);
}

void registerAssetGallery() {
    // Stores only the builder; the objects are made when it is called with a world.
    SceneRegistry::add("AssetGallery", buildAssetGallery);
}

}  // namespace engine
