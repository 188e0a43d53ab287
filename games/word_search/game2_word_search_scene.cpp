// The "Game2_WordSearch" scene on the game kit's frame: the top bar, the category page and the
// game page (letter grid, word list, loading notice, end popup), the modes, difficulties and
// categories with their word files in three languages.
#include <algorithm>
#include <array>
#include <string>

#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/files.h"
#include "engine/ui/ui.h"
#include "games/word_search/character_grid.h"
#include "games/word_search/ui_screens.h"
#include "games/word_search/utilities.h"
#include "games/word_search/word_list.h"
#include "games/word_search/word_search_controller.h"
#include "shell/game_kit.h"
#include "shell/menu_widgets.h"

using namespace engine;
using namespace WordSearch;

namespace {

// Height of the top bar. The pages start 8 units below it, so a change here moves both.
constexpr float kTopBar = 88;
const Color kInk = Color::hex(0x2E3A59);
const Color kPanel = Color::hex(0xFFF8E7);

// The names stand in the order English, Spanish, Portuguese, which configure relies on. The file
// name is shared by all three languages, and the icon is the name of a texture.
struct Category {
    const char* file;
    std::array<const char*, 3> names;
    const char* icon;
};
const Category kCategories[] = {
    {"animals", {"Animals", "Animales", "Animais"}, "lion"},
    {"fruit", {"Fruit", "Frutas", "Frutas"}, "apple"},
    {"colours", {"Colours", "Colores", "Cores"}, "rainbow"},
    {"food", {"Food", "Comida", "Comida"}, "pizza"},
    {"vehicles", {"Vehicles", "Vehículos", "Veículos"}, "car"},
    {"toys", {"Toys", "Juguetes", "Brinquedos"}, "teddy bear"},
    {"nature", {"Nature", "Naturaleza", "Natureza"}, "tree"},
    {"sea", {"Sea", "Mar", "Mar"}, "whale"},
    {"weather", {"Weather", "Tiempo", "Tempo"}, "sun"},
    {"school", {"School", "Escuela", "Escola"}, "crayon"},
};

// Splits the page into the square letter grid and the word list beside it (below it on a
// screen too narrow for both), again whenever the screen changes.
class GamePageLayout : public LayoutGroup {
  public:
    SceneObject* grid = nullptr;
    SceneObject* list = nullptr;
    WordListLayoutGroup* words = nullptr;  // inside `list`, inset by listPad
    float listMinWidth = 300;
    float listMaxWidth = 660;
    float listPad = 18;
    float gap = 16;

    // Places the square grid at the left and the list at its right over the full height, centred
    // as a pair. On a page of 1200 by 640 the side is 640 and the list gets the other 544. On 1600
    // by 640 the list stops at 660 and the pair starts at x = 142.
    void setLayout() override {
        const Vec2 page = object().rect()->size();
        if (!grid || !list) return;
        // The list's least width and the gap are set aside first, so on a narrow page the grid
        // gives way and not the list. The lower bound keeps a tiny page from giving a negative
        // side.
        const float side = std::max(0.0f, std::min(page.y, page.x - listMinWidth - gap));
        // A very wide screen keeps the list near the grid instead of stretching it.
        const float listWidth =
            std::clamp(page.x - side - gap, 0.0f, std::max(listMaxWidth, listMinWidth));
        const float x0 = (page.x - side - listWidth - gap) * 0.5f;
        place(grid, x0, (page.y - side) * 0.5f, side, side);
        place(list, x0 + side + gap, 0, listWidth, page.y);
        // The padding is taken off on both sides, so the words are fitted to the inside of the
        // panel.
        if (words) fitWords({listWidth - 2 * listPad, page.y - 2 * listPad});
    }
    std::string typeName() const override { return "GamePageLayout"; }

  private:
    // Two words a row where the panel is wide, one where it is narrow; the list shrinks as a
    // whole when its words would still run past the panel. The list's own layout ends a line
    // once it reaches the mean line width, so two short words can share a line asked to hold
    // one: the lines are measured the same way, or such a pair runs past the panel's edge.
    void fitWords(Vec2 avail) {
        // Inactive children are left out, so a word item that is switched off takes no space.
        std::vector<Vec2> sizes;
        for (const auto& child : words->object().children())
            if (child->activeSelf() && child->rect()) sizes.push_back(preferredSizeOf(*child));
        const int n = static_cast<int>(sizes.size());
        const int perRow = avail.x >= 520 ? 2 : 1;
        // Rounds up: 7 words at two a row need 4 rows. At least one row is kept for an empty list.
        words->rows = std::max(1, (n + perRow - 1) / perRow);
        const float spacing = static_cast<float>(words->spacing);
        // Read after rows is set, so the lines are measured for the new number of rows.
        const float lineWidth = words->rowWidth();
        float widest = 0, height = 0, run = 0, rowHeight = 0;
        int lines = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            // Walks the words as the list will lay them out. With a line width of 300, a spacing
            // of 18 and words of 120, 150 and 200, the run reaches 138, then 306, which ends the
            // first line at 288 without its last gap; the third word makes a second line.
            run += sizes[i].x + spacing;
            rowHeight = std::max(rowHeight, sizes[i].y);
            // The small tolerance lets a run that equals the line width but for rounding end its
            // line. The last word closes its line however short that is, or its height would be
            // missed.
            if (run >= lineWidth - 0.001f || i + 1 == sizes.size()) {
                widest = std::max(widest, run - spacing);
                height += rowHeight + (lines > 0 ? spacing : 0);
                ++lines;
                run = rowHeight = 0;
            }
        }
        // Starts at 1 and can only fall, so short lists are never enlarged. The tighter of width
        // and height decides.
        float scale = 1;
        if (widest > avail.x && widest > 0) scale = std::min(scale, avail.x / widest);
        if (height > avail.y && height > 0) scale = std::min(scale, avail.y / height);
        UiRect* r = words->object().rect();
        // Anchor and pivot are both at the top middle, so a shrunken list stays centred and hangs
        // from the top of the panel.
        r->setAnchors({0.5f, 1}, {0.5f, 1});
        r->pivot = {0.5f, 1};
        // The rect is enlarged by as much as the scale shrinks it: with 600 available and a scale
        // of 0.75 it is 800 wide and shows as 600. Without this the list would lay its words out
        // in too small a box.
        r->sizeDelta = {avail.x / scale, avail.y / scale};
        r->setAnchoredPosition({0, -listPad});
        words->transform().localScale = {scale, scale, 1};
    }

    // With both anchors in the parent's lower-left corner, sizeDelta is the size itself and x and
    // y count from that corner. This replaces whatever anchors the object was built with.
    static void place(SceneObject* o, float x, float y, float w, float h) {
        UiRect* r = o->rect();
        r->setAnchors({0, 0}, {0, 0});
        r->pivot = {0, 0};
        r->sizeDelta = {w, h};
        r->setAnchoredPosition({x, y});
    }
};

SceneObject* box(World& w, const std::string& name, SceneObject* parent, Vec2 min, Vec2 max,
                 Vec2 offMin = {}, Vec2 offMax = {}) {
    return menu_ui::box(w, name, parent, min, max, offMin, offMax);
}

// The label's object fills its parent, so the parent's box decides where the text stands.
TextLabel* text(World& w, const std::string& name, SceneObject* parent, const std::string& s,
                int size, Color c = kInk) {
    SceneObject* o = box(w, name, parent, {0, 0}, {1, 1});
    TextLabel* l = menu_ui::label(o, s, size, c);
    l->wrap = false;
    return l;
}

// A box with the shared panel texture behind it, tinted with c. The offsets work as in box.
SceneObject* panel(World& w, const std::string& name, SceneObject* parent, Vec2 min, Vec2 max,
                   Vec2 offMin = {}, Vec2 offMax = {}, Color c = kPanel) {
    SceneObject* o = box(w, name, parent, min, max, offMin, offMax);
    ImageWidget* img = menu_ui::image(o, &TextureLibrary::global().get("panel"), c, true);
    img->pixelsPerUnitMultiplier = 2.2f;
    return o;
}

SceneObject* button(World& w, const std::string& name, SceneObject* parent, Color c,
                    const std::string& label, std::function<void()> onClick) {
    SceneObject* b = menu_ui::pillButton(w, name, parent, c, label, 36, std::move(onClick));
    // One line in every language ("Nueva partida" is the longest).
    if (auto* t = b->find("Text")) t->addComponent<menu_ui::FitText>()->maxFontSize = 40;
    return b;
}

// Only puts the path together and reads nothing: "es" and "sea" give words/es/sea.txt under the
// source folder.
TextResource wordFile(const char* lang, const char* category) {
    TextResource r;
    r.file =
        TextureLibrary::global().paths().source / "words" / lang / (std::string(category) + ".txt");
    return r;
}

// A missing or unreadable file counts as empty text, so the game then runs without filter words.
std::vector<Word> filterWords() {
    std::vector<Word> out;
    const auto path = TextureLibrary::global().paths().source / "words" / "filter.txt";
    // One byte more than the limit is asked for, so that a file that is too long can be told from
    // one that just fits.
    const std::string text = readTextFile(path, nullptr, kMaxWordFileBytes + 1).value_or("");
    for (Word& w : SplitWordFile(text, path.string()))
        if (!w.empty()) out.push_back(std::move(w));
    return out;
}

// Fills the controller's tables. Modes and difficulties are replaced but categories are appended,
// so a second call on the same controller would list every category twice.
void configure(WordSearchController* c) {
    // Entry 1 is the one played: no clock, words in the order of their length.
    c->modeInfos = {{"Timed", SortType::Random, true, false},
                    {"Relaxed", SortType::Length, false, false},
                    {"In order", SortType::Length, false, true}};
    c->difficultyInfos = {{"Easy", 8, 8, 6, 6, 240, 20},
                          {"Normal", 10, 10, 8, 8, 300, 15},
                          {"Hard", 12, 12, 12, 10, 360, 10}};
    TextureLibrary& lib = TextureLibrary::global();
    for (const Category& k : kCategories) {
        // All three languages are filled in whatever the session's language is; the controller
        // gets the language separately, as idioma.
        CategoryInfo info;
        info.categoryName = k.names[0];
        info.categoryName_es = k.names[1];
        info.categoryName_pt = k.names[2];
        info.categoryIcon = lib.find(k.icon);
        info.wordsFile = wordFile("en", k.file);
        info.wordsFile_es = wordFile("es", k.file);
        info.wordsFile_pt = wordFile("pt", k.file);
        c->categoryInfos.push_back(std::move(info));
    }
    c->filterWords = filterWords();
}

// A word of the list: its letters, with a green stroke through them once found.
SceneObject* wordItemTemplate(World& w, SceneObject* parent, int fontSize) {
    SceneObject* o = createUiObject(w, "WordItem", parent);
    // Anchored at the upper-left corner, for a container that places its words from there. The
    // builder moves the anchors to the middle for the single word of the sequential mode.
    o->rect()->setAnchors({0, 1}, {0, 1});
    auto* item = o->addComponent<WordListItem>();
    item->wordText = menu_ui::label(o, "", fontSize);
    item->wordText->wrap = false;
    item->wordText->sizeToWidth = item->wordText->sizeToHeight = true;
    // The stroke is given in shares of the item, so it fits a word of any length: on an item of
    // 200 by 50 it is 208 wide and 8 high, a little past the letters on both sides.
    SceneObject* found = box(w, "Found", o, {-0.04f, 0.42f}, {1.04f, 0.58f});
    menu_ui::image(found, &menu_ui::pillSprite(), Color::hex(0x2FB36B, 0.85f), true);
    item->foundIndicator = found;
    // The template itself must not show; it is there for the word list to copy.
    o->setActive(false);
    return o;
}

SceneObject* categoryTemplate(World& w, SceneObject* parent) {
    SceneObject* o = createUiObject(w, "CategoryItem", parent);
    auto* item = o->addComponent<CategoryListItem>();
    // The outer object is what the tile grid places and sizes, while the picture, the name and the
    // transparency group are on this inner one. The tile's look can then change without disturbing
    // the grid.
    SceneObject* ui = box(w, "Item", o, {0, 0}, {1, 1});
    item->itemUI = ui;
    item->itemCanvasGroup = ui->addComponent<TransparencyGroup>();
    ImageWidget* bg = menu_ui::image(ui, &menu_ui::pillSprite(), Color::white(), true);
    // The pill behind the icon and name is what takes the press for the button below.
    bg->raycastTarget = true;
    ui->addComponent<Button>()->addListener(item, &CategoryListItem::OnClicked);
    SceneObject* icon = box(w, "Icon", ui, {0.2f, 0.34f}, {0.8f, 0.94f});
    // The icon's box is given in shares of the tile, whose shape varies with the screen, so the
    // picture is held to a square.
    icon->addComponent<menu_ui::KeepSquare>();
    item->categoryIconImage = menu_ui::image(icon, nullptr);
    SceneObject* name = box(w, "Name", ui, {0.04f, 0.04f}, {0.96f, 0.34f});
    item->categoryNameText = menu_ui::label(name, "", 30);
    auto* fit = name->addComponent<menu_ui::FitText>();
    fit->maxFontSize = 32;
    o->setActive(false);
    return o;
}

// Builds the objects first and connects them last: the two pages, then the top bar, then the
// controllers, which need pointers to the grid, the word list and both screens. Within a parent,
// later children are drawn over earlier ones, so the order of the calls matters for the popup and
// the loading notice.
void buildGame2WordSearch(game_kit::Frame& f) {
    World& w = f.world;
    // The code used by the title below: 2 is Spanish, 3 is Portuguese and everything else falls
    // back to English. Both screens and the controller get the same value.
    const int lang = f.session.language;
    SoundBank& sounds = SoundBank::global();
    SceneObject* root = f.playArea;

    // The two pages under the top bar.
    // The pages span the screen's width, so one slid out by its width is wholly off screen;
    // their content keeps the play area's margin.
    SceneObject* pages = box(w, "Pages", root, {0, 0}, {1, 1}, {-game_kit::kMargin, 0},
                             {game_kit::kMargin, -kTopBar - 8});
    SceneObject* mainOuter = box(w, "MainScreen", pages, {0, 0}, {1, 1});
    SceneObject* gameOuter = box(w, "GameScreen", pages, {0, 0}, {1, 1});
    SceneObject* mainPage = box(w, "Content", mainOuter, {0, 0}, {1, 1}, {game_kit::kMargin, 0},
                                {-game_kit::kMargin, 0});
    SceneObject* gamePage = box(w, "Content", gameOuter, {0, 0}, {1, 1}, {game_kit::kMargin, 0},
                                {-game_kit::kMargin, 0});

    // --- the category page
    auto* main = mainOuter->addComponent<UIScreenMain>();
    main->id = UIScreenController::MainScreenId;
    main->idioma = lang;
    main->dificultad = f.session.difficulty;
    main->categoriesHeader = box(w, "CategoriesHeader", mainPage, {0, 1}, {1, 1}, {0, -52}, {0, 0});
    text(w, "Text", main->categoriesHeader, "Categories", 40);
    // The bottom inset of 132 clears the continue strip, which reaches up to 120, and the top
    // inset of 58 clears the header of 52. Changing either neighbour means changing these too.
    SceneObject* list = box(w, "CategoryList", mainPage, {0, 0}, {1, 1}, {0, 132}, {0, -58});
    auto* grid = list->addComponent<menu_ui::AdaptiveTileGrid>();
    grid->tileAspect = 0.9f;
    grid->maxAspect = 1.3f;
    grid->gap = 16;
    main->categoryListContainer = list;
    // The template hangs on the page and not in the list, so the tile grid holds nothing but real
    // tiles.
    main->categoryListItemPrefab = categoryTemplate(w, mainPage);
    main->continueHeader = box(w, "ContinueHeader", mainPage, {0, 0}, {0, 0}, {0, 10}, {220, 116});
    text(w, "Text", main->continueHeader, "Continue", 38);
    // Starts at 230, just right of the header that ends at 220, and stretches to the right edge of
    // the page.
    SceneObject* cont = panel(w, "ContinueContent", mainPage, {0, 0}, {1, 0}, {230, 6}, {0, 120},
                              Color::hex(0xDDF6C8));
    main->continueContent = cont;
    main->continueItemCanvasGroup = cont->addComponent<TransparencyGroup>();
    // The whole strip takes the press, not just the arrow at its end.
    cont->getComponent<ImageWidget>()->raycastTarget = true;
    cont->addComponent<Button>()->addListener(main, &UIScreenMain::OnContinueButtonClicked);
    SceneObject* cIcon = box(w, "Icon", cont, {0, 0}, {0, 1}, {14, 12}, {104, -12});
    main->continueIconImage = menu_ui::image(cIcon, nullptr);
    // The name and the count each keep to one line, smaller where the strip is short (4:3).
    main->continueCategoryText =
        menu_ui::label(box(w, "Category", cont, {0, 0.5f}, {0.6f, 1}, {116, 0}, {0, -6}), "", 34);
    main->continueWordsFoundText =
        menu_ui::label(box(w, "WordsFound", cont, {0, 0}, {0.6f, 0.5f}, {116, 6}, {0, 0}), "", 28);

    // Ends 100 units before the right edge, because the play arrow takes up the part from 96 to 24
    // units before it.
    main->continueTimeLeftText =
        menu_ui::label(box(w, "TimeLeft", cont, {0.6f, 0}, {1, 1}, {0, 0}, {-100, 0}), "", 28);
    for (TextLabel* l : {main->continueCategoryText, main->continueWordsFoundText,
                         main->continueTimeLeftText}) {
        auto* fit = l->object().addComponent<menu_ui::FitText>();
        // Each label's starting size is also its upper limit, so the text can shrink to fit but
        // never outgrow 34 or 28.
        fit->maxFontSize = l->fontSize;
        fit->heightShare = 0.7f;
    }
    SceneObject* play = box(w, "Play", cont, {1, 0.5f}, {1, 0.5f}, {-96, -36}, {-24, 36});
    menu_ui::image(play, &TextureLibrary::global().get("arrow"));

    // --- the game page
    auto* game = gameOuter->addComponent<UIGameScreen>();
    game->id = UIScreenController::GameScreenId;
    game->idioma = lang;
    game->soundWin = sounds.clip("complete");
    game->soundLose = sounds.clip("lose");
    gameOuter->addComponent<AudioSource>();
    // No size is given here: GamePageLayout sets the rects of this object and of the list panel on
    // each layout pass.
    SceneObject* gridArea = createUiObject(w, "Grid", gamePage);
    panel(w, "Board", gridArea, {0, 0}, {1, 1});
    // Inset by 8 on each side, so the letters stay clear of the panel's edge.
    SceneObject* letters = box(w, "Letters", gridArea, {0, 0}, {1, 1}, {8, 8}, {-8, -8});
    letters->addComponent<ImageWidget>()->setColor(Color::white().withAlpha(0));  // takes presses
    auto* characters = letters->addComponent<CharacterGrid>();
    characters->maxCellSize = 84;
    characters->spacing = {4, 4};
    characters->padding = {6, 6, 6, 6};
    // Meant for a cell of the full 84. The grid scales the letters with the cell, so this size,
    // the spacing and the bar's extra size all belong to maxCellSize and should be changed
    // together.
    characters->letterFontSize = 62;
    characters->letterColor = kInk;
    characters->highlightSprite = &TextureLibrary::global().get("highlight_bar");
    // Makes the bars thinner than a cell: 74 in a cell of 84, and 37 in a cell of 42, since the
    // extra shrinks with the board.
    characters->highlightExtraSize = -10;
    characters->highlightAlpha = 0.55f;
    characters->highlightType = HighlightType::Custom;
    // Bright, well-separated colours (blue, orange, pink, green, purple, yellow).
    characters->customColors = {Color::hex(0x4DABF7), Color::hex(0xFF922B), Color::hex(0xF06595),
                                Color::hex(0x51CF66), Color::hex(0x9775FA), Color::hex(0xFCC419)};
    characters->pressSound = sounds.clip("tap");
    characters->wrongSound = sounds.clip("not_this_one");
    // The grid looks for an AudioSource on its own object when it plays the press and wrong-word
    // sounds; without this one both would be silent.
    letters->addComponent<AudioSource>();

    // The zero anchors are placeholders until GamePageLayout puts the panel beside the grid.
    SceneObject* listArea = panel(w, "WordListPanel", gamePage, {0, 0}, {0, 0});
    // The insets of 18 match listPad in GamePageLayout, which replaces these anchors with its own
    // when it fits the words.
    SceneObject* words = box(w, "WordList", listArea, {0, 0}, {1, 1}, {18, 18}, {-18, -18});
    auto* wordsLayout = words->addComponent<WordListLayoutGroup>();
    wordsLayout->spacing = 18;
    // A starting value only: fitWords works the row count out again from the number of words and
    // the panel's width.
    wordsLayout->rows = 4;
    wordsLayout->childAlignment = Alignment::UpperLeft;
    auto* wordList = listArea->addComponent<WordList>();
    wordList->wordListContainer = words;
    // The template is a child of the panel and not of the word container, so it is never among the
    // children that fitWords measures.
    wordList->wordListItemPrefab = wordItemTemplate(w, listArea, 40);
    wordList->wordListCanvasGroup = words->addComponent<TransparencyGroup>();
    // A band across the middle of the same panel, for showing one word at a time in larger type
    // than the list.
    SceneObject* seq = box(w, "Sequential", listArea, {0, 0.35f}, {1, 0.65f});
    wordList->sequentialContainer = seq;
    SceneObject* seqItem = wordItemTemplate(w, listArea, 52);
    seqItem->rect()->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    wordList->sequentialItemPrefab = seqItem;
    auto* pageLayout = gamePage->addComponent<GamePageLayout>();
    pageLayout->grid = gridArea;
    pageLayout->list = listArea;
    // Without this pointer the page would still place the grid and the panel, but the words would
    // not be fitted to it.
    pageLayout->words = wordsLayout;

    // Made after the grid and the list, so the notice covers them while a board is being prepared.
    // It starts hidden.
    game->loadingObject =
        panel(w, "Loading", gamePage, {0.5f, 0.5f}, {0.5f, 0.5f}, {-260, -60}, {260, 60});
    text(w, "Text", game->loadingObject, "Mixing letters...", 40);
    game->loadingObject->setActive(false);

    SceneObject* popupRoot = box(w, "CompletePopup", gamePage, {0, 0}, {1, 1});
    // The dark sheet covers the page and takes the presses, so the letters behind the popup can't
    // be dragged while it is up.
    menu_ui::image(popupRoot, nullptr, Color::hex(0x1B2440, 0.55f))->raycastTarget = true;
    auto* popup = popupRoot->addComponent<Popup>();
    game->completePopup = popup;
    popup->canvasGroup = popupRoot->addComponent<TransparencyGroup>();
    SceneObject* container =
        panel(w, "UIContainer", popupRoot, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, -190}, {300, 190});
    popup->uiContainer = container;
    game->completeObjectText = text(w, "Title", box(w, "TitleBox", container, {0, 0.55f}, {1, 1}),
                                    "Complete!", 60, Color::hex(0xE63E6D));
    SceneObject* again = button(w, "NewGameButton", container, Color::hex(0x69DB7C), "New game",
                                [game] { game->OnNewGameButtonClicked(); });
    again->rect()->setAnchors({0.5f, 0}, {0.5f, 0});
    again->rect()->sizeDelta = {270, 110};
    // The two buttons are 270 wide with their places 290 apart, which leaves 20 between them,
    // evenly around the middle of the popup.
    again->rect()->setAnchoredPosition({-145, 100});
    SceneObject* leave = button(w, "MainMenuButton", container, Color::hex(0x74C0FC), "Exit",
                                [game] { game->OnMainMenuButtonClicked(); });
    leave->rect()->setAnchors({0.5f, 0}, {0.5f, 0});
    leave->rect()->sizeDelta = {270, 110};
    leave->rect()->setAnchoredPosition({145, 100});

    // --- the top bar, right of the home button
    SceneObject* bar = box(w, "TopBar", root, {0, 1}, {1, 1}, {0, -kTopBar}, {0, 0});
    auto* top = bar->addComponent<TopBar>();
    // The home button belongs to the surrounding frame. The top bar holds it beside its own back
    // button because which of the two applies depends on the page.
    top->backButtonToMenu = f.home;
    SceneObject* mainContent = box(w, "MainContent", bar, {0, 0}, {1, 1});
    text(w, "Title", mainContent,
         lang == 2   ? "Sopa de letras"
         : lang == 3 ? "Caça-palavras"
                     : "Word search",
         52);
    SceneObject* gameContent = box(w, "GameContent", bar, {0, 0}, {1, 1});
    // Keeps the category and the counts clear of the home button's space at the left end of the
    // bar.
    SceneObject* inner = box(w, "Inner", gameContent, {0, 0}, {1, 1}, {game_kit::kHomeReserve, 0});
    SceneObject* icon = box(w, "Icon", inner, {0, 0}, {0, 1}, {0, 6}, {76, -6});
    top->categoryIconImage = menu_ui::image(icon, nullptr);
    top->categoryNameText = menu_ui::label(box(w, "Category", inner, {0, 0}, {0.45f, 1}, {90, 0}),
                                           "", 44, kInk, Alignment::MiddleLeft);
    top->wordsFoundText = menu_ui::label(box(w, "Found", inner, {0.45f, 0}, {0.8f, 1}), "", 40);
    top->timeLeftText = menu_ui::label(box(w, "Time", inner, {0.8f, 0}, {1, 1}), "", 40);
    // Hidden from the start, as the mode that is played has no clock.
    top->timeLeftText->object().setActive(false);
    SceneObject* back = menu_ui::fixed(w, "BackButton", bar, {0, 0.5f}, {0, 0.5f},
                                       {game_kit::kHomeSize, game_kit::kHomeSize}, {-150, 0});
    menu_ui::image(back, &TextureLibrary::global().art("button_round", 176, 176))->raycastTarget =
        true;
    auto* backButton = back->addComponent<Button>();
    backButton->addListener(top, &TopBar::OnBackButtonClicked);
    // On the game page the back key goes back a page; the category page's is the home button.
    backButton->answersBackKey = true;
    SceneObject* arrow = menu_ui::fixed(w, "Icono", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {46, 46});
    menu_ui::image(arrow, &TextureLibrary::global().get("arrow"));
    arrow->transform().localEulerAngles = {0, 0, 180};  // points back
    top->backButton = back;
    top->mainScreenContent = mainContent;
    top->gameScreenContent = gameContent;

    // --- the controller and the screen controller
    auto* controller = f.addController<WordSearchController>();
    controller->idioma = lang;
    controller->soundAcierto = sounds.clip("correct");
    // The controller reaches the letters and the words through these two pointers, so both widgets
    // must exist by now.
    controller->characterGrid = characters;
    controller->wordList = wordList;
    // The tables go in while the scene is still being built, before a category can be pressed.
    configure(controller);
    auto* screens = root->addComponent<UIScreenController>();
    // The screens carry the ids set above, MainScreenId and GameScreenId; a new page needs its own
    // id and a place in this list.
    screens->uiScreens = {main, game};
}

}  // namespace

// The showing hand drags across the letters of the first word still to find, once a board is
// on the screen (the categories come first).
static std::optional<game_kit::Gesture> firstWord(World& w) {
    const auto* controller = w.findObjectOfType<WordSearchController>();
    const auto* grid = w.findObjectOfType<CharacterGrid>();
    if (!controller || !grid || !controller->ActiveBoard()) return std::nullopt;
    // A board can exist while the category page is showing, so the grid itself has to be visible
    // before the hand may point at it.
    if (!grid->gridContainer() || !grid->gridContainer()->activeInHierarchy()) return std::nullopt;
    for (const WordPlacement& p : controller->ActiveBoard()->wordPlacements) {
        // Words already found are passed over, so the hint moves on with the player. An empty word
        // has no last letter, and last would come out as -1.
        if (controller->FoundWords().contains(p.word) || p.word.empty()) continue;
        const int last = static_cast<int>(p.word.size()) - 1;
        CharacterGridItem* from = grid->item(p.startingPosition.row, p.startingPosition.col);
        // Steps from the first letter to the last: a word of 5 letters from (2, 3) with both
        // directions 1 ends at (2 + 4, 3 + 4) = (6, 7).
        CharacterGridItem* to = grid->item(p.startingPosition.row + last * p.verticalDirection,
                                           p.startingPosition.col + last * p.horizontalDirection);
        // The board may be known before its cells are laid out. Then there is nothing to point at,
        // and no gesture is given.
        if (!from || !to) return std::nullopt;
        return game_kit::Gesture{game_kit::screenCentre(from->object()),
                                 game_kit::screenCentre(to->object()), true};
    }
    // Every word has been found, so there is nothing left to show.
    return std::nullopt;
}

// A static object, so the scene is registered when the program starts, with no call from
// elsewhere. It hands over the name, the function that builds the scene and the one that supplies
// the hint.
static const game_kit::Registration registration{
    {"Game2_WordSearch", 2, game_kit::Theme::Meadow, false, buildGame2WordSearch, firstWord}};
