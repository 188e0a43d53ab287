// Hidden objects: laying out a round, the clock and the hints, the finds, win, time-out and the
// next round.
#include "games/hidden_objects/hog_game_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/ui/image_widget.h"
#include "engine/world2d/world_graphics.h"
#include "games/hidden_objects/hog_effects.h"
#include "games/hidden_objects/hog_rounding.h"
#include "shell/say_again.h"
#include "shell/voice.h"

using engine::Log;
using engine::Random;
using engine::SceneObject;
using engine::Vec3;

namespace HiddenObjectGame {

namespace {
// Icons are created under this prefix plus their index and later looked up by the same name, so
// both sides must build it through iconName.
constexpr const char* kIconName = "HiddenIcon";

std::string iconName(int k) {
    return kIconName + std::to_string(k);
}
}  // namespace

HOGGameController::HOGGameController() {
    onMessage("CreateLevel", &HOGGameController::CreateLevel);
    onMessage("UpdateTimer", &HOGGameController::UpdateTimer);
    onMessage("ShowHint", &HOGGameController::ShowHint);
    // The coroutine is started through a wrapper, since a find has to hand its Routine to
    // startRoutine to run past its wait.
    onMessage("UpdateFoundObjects", &HOGGameController::startUpdateFoundObjects);
    onMessage("Win", &HOGGameController::Win);
    onMessage("GameOver", &HOGGameController::GameOver);
    onMessage("NextRound", &HOGGameController::NextRound);
    onMessage("ClearObjects", &HOGGameController::ClearObjects);
    onMessage("LayRoundAgain", &HOGGameController::LayRoundAgain);
    onMessage("StartTimer", &HOGGameController::StartTimer);
    onMessage("PauseTimer", &HOGGameController::PauseTimer);
    onMessage("ChangeTimer", &HOGGameController::ChangeTimer);
    onMessage("Error", &HOGGameController::Error);
}

std::string HOGGameController::findWord(int idioma) {
    switch (idioma) {
        case 1:
            return "FIND";
        case 2:
            return "ENCUENTRA";
        case 3:
            return "ENCONTRE";
        default:
            return {};
    }
}

// 9.5 shows as "10" and 4.2 as "04"; 0.4 shows as "00" although the round goes on until timeLeft
// itself reaches 0.
std::string HOGGameController::formatSeconds(float seconds) {
    const long long whole = std::llround(seconds);  // halves away from zero
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", whole);
    return buf;
}

engine::AudioSource* HOGGameController::audio() const {
    return object().getComponent<engine::AudioSource>();
}

// Null without a top bar, so callers test the result before using it.
SceneObject* HOGGameController::bar(const char* path) const {
    return topBar ? topBar->find(path) : nullptr;
}

// Writes the text to the object and to its "Shadow" child, so the two never show different words.
// A missing object or text component is skipped.
void HOGGameController::setTexts(const char* path, const std::string& text) const {
    SceneObject* o = bar(path);
    if (!o) return;
    if (auto* t = o->getComponent<engine::WorldText>()) t->text = text;
    if (SceneObject* shadow = o->find("Shadow"))
        if (auto* t = shadow->getComponent<engine::WorldText>()) t->text = text;
}

std::string HOGGameController::hiddenName() const {
    if (hiddenObjectIndex < 0 || hiddenObjectIndex >= static_cast<int>(objectList.size()) ||
        !objectList[static_cast<size_t>(hiddenObjectIndex)])
        return {};
    return objectList[static_cast<size_t>(hiddenObjectIndex)]->name();
}

// Sets pace and density by difficulty; any other value keeps the timeLeft and objectGap already in
// the fields. The board is laid here, but isPaused starts true, so the clock stands until
// StartTimer.
void HOGGameController::start() {
    if (dificultad == 1) {
        timeLeft = 15;
        objectGap = 1.3f;
    } else if (dificultad == 2) {
        timeLeft = 12;
        objectGap = 0.8f;
    } else if (dificultad == 3) {
        timeLeft = 10;
        objectGap = 0.6f;
    }
    // For a language without a word the text already in the scene stays.
    if (const std::string word = findWord(idioma); !word.empty())
        setTexts("Base/FindObjectText", word);
    // The clock shows the round's own time from the start, behind the start screen too.
    setTexts("Base/TimerText", formatSeconds(timeLeft));
    measureArea();
    if (!showIconsOnTop)
        if (SceneObject* glass = bar("Base/GlassIcon")) glass->setActive(false);
    CreateLevel();
}

// Scales a random value to an index: with four templates 0.6 gives 2.4, so 2. The clamp keeps a
// value of 1 from yielding index 4. The list must not be empty, or the upper bound would lie below
// the lower one; canLay ensures that before a round is laid.
int HOGGameController::pickTemplate() const {
    const int n = static_cast<int>(objectList.size());
    const int i = static_cast<int>(std::floor(Random::value() * static_cast<float>(n)));
    return std::clamp(i, 0, n - 1);
}

void HOGGameController::placeRoundObject(SceneObject& o) {
    engine::Transform& t = o.transform();
    // The picture shrinks with the grid: at a gap of 0.8 a template of scale 1 is laid at 0.8.
    t.localScale = t.localScale * objectGap;
    Vec3 euler = t.eulerAngles();
    euler.z = static_cast<float>(Random::range(0, 360));
    t.setEulerAngles(euler);
    // Being a child of edgeTop is what makes an object part of the round: ClearObjects, ShowHint
    // and LayRoundAgain find the board's pieces only through that list.
    o.setParent(edgeTop, true);
    // A small random delay for each object, so the board does not pop in all at once.
    world().sendMessage(&o, "DelayAnimation", Random::range(0.0f, 0.1f));
}

// A pair with a missing edge leaves its old measure untouched, which lets start call this before
// canLay has checked the edges.
void HOGGameController::measureArea() {
    if (edgeLeft && edgeRight)
        areaWidth =
            engine::distance(edgeLeft->transform().position(), edgeRight->transform().position());
    if (edgeTop && edgeBottom)
        areaHeight =
            engine::distance(edgeTop->transform().position(), edgeBottom->transform().position());
}

// Guards everything that lays objects: layFillers and layCopy use the edges and the templates
// without testing them again.
bool HOGGameController::canLay() const {
    if (!edgeTop || !edgeBottom || !edgeLeft || !edgeRight) {
        Log::warning("You must assign the Top/Bottom/Left/Right edges in the inspector");
        return false;
    }
    // One template leaves nothing to hide it among, and a missing one nothing to copy.
    if (objectList.size() < 2 ||
        std::any_of(objectList.begin(), objectList.end(), [](SceneObject* o) { return !o; })) {
        Log::error("HOGGameController: the object list needs at least two templates");
        return false;
    }
    return true;
}

void HOGGameController::layFillers() {
    // A gap of zero would never leave the row loops.
    const bool fillers = objectGap > 0;
    if (!fillers) Log::error("HOGGameController: objectGap must be above 0; no fillers laid");
    // Splits what the whole columns leave over between both sides. For a width of 10 and a gap of
    // 1.3, seven gaps take 9.1, the rest is 0.9 and the margin 0.45, so columns run from 0.45 to
    // 9.55. Rows get no such margin and start on the bottom edge.
    gapMargin = fillers ? (areaWidth - objectGap * std::floor(areaWidth / objectGap)) * 0.5f : 0;
    if (!fillers) return;
    const Vec3 left = edgeLeft->transform().position();
    const Vec3 bottom = edgeBottom->transform().position();
    engine::World& w = world();
    for (areaHeightCurrent = 0; areaHeightCurrent <= areaHeight; areaHeightCurrent += objectGap) {
        for (areaWidthCurrent = gapMargin; areaWidthCurrent <= areaWidth;
             areaWidthCurrent += objectGap) {
            int pick = pickTemplate();
            // A filler must never show the hidden picture, or the player would see copies that do
            // not count. The pick moves to a neighbour: hidden 2 becomes 1, hidden 0 becomes 1.
            // This needs at least two templates.
            if (pick == hiddenObjectIndex) pick = pick > 0 ? pick - 1 : 1;
            const Vec3 at{left.x + areaWidthCurrent, bottom.y + areaHeightCurrent,
                          static_cast<float>(Random::range(-3, 3))};
            newObject = w.instantiate(*objectList[static_cast<size_t>(pick)], nullptr, at);
            // Drops the template's own tilt first, as placeRoundObject replaces only the z angle
            // and keeps the other two.
            newObject->transform().localEulerAngles = {};
            placeRoundObject(*newObject);
        }
    }
}

void HOGGameController::layCopy() {
    const Vec3 left = edgeLeft->transform().position();
    const Vec3 right = edgeRight->transform().position();
    const Vec3 bottom = edgeBottom->transform().position();
    const Vec3 top = edgeTop->transform().position();
    engine::World& w = world();
    const Vec3 at{Random::range(left.x, right.x), Random::range(bottom.y, top.y), -3};
    newObject = w.instantiate(*objectList[static_cast<size_t>(hiddenObjectIndex)], nullptr, at);
    newObject->transform().localEulerAngles = {};
    placeRoundObject(*newObject);
    // A press area, not a body: copies that fly off together never knock each other.
    auto* press = newObject->addComponent<engine::CircleCollider>(objectClickRadius);
    press->isTrigger = true;
    // Only copies get this message and a press area; fillers get neither.
    w.sendMessage(newObject, "Hidden", true);
    // Done after parenting: one more step along negative z puts the copy in front of the fillers,
    // whose depth is drawn between -3 and 3.
    Vec3 p = newObject->transform().position();
    p.z -= 1;
    newObject->transform().setPosition(p);
}

// The order matters: the picture is chosen before layFillers, which has to avoid it, and before
// layCopy, which instantiates it. If canLay refuses, the counters and the old board stay as they
// were.
void HOGGameController::CreateLevel() {
    if (!canLay()) return;
    // Measured again each round: after the screen changed shape the edges were fitted anew
    // between rounds, and the grid must fill the area they give now.
    measureArea();
    foundObjects = 0;
    hintTimeCount = 0;
    iconsLeaving_ = 0;

    // Rounding a float draw favours the middle: with the range 1 to 3, draws from about 1.5 to 2.5
    // all give 2, so two copies come up about twice as often as one or three.
    numberOfHiddenObjects =
        static_cast<int>(roundHalfEven(Random::range(hiddenObjectsRange.x, hiddenObjectsRange.y)));
    hiddenObjectIndex = pickTemplate();
    layFillers();

    SceneObject& hidden = *objectList[static_cast<size_t>(hiddenObjectIndex)];
    SceneObject* glass = bar("Base/GlassIcon");
    engine::World& w = world();
    for (index = 0; index < numberOfHiddenObjects; ++index) {
        layCopy();
        if (showIconsOnTop && topBar) {
            SceneObject* icon = w.instantiate(hidden, topBar);
            if (glass) icon->transform().setPosition(glass->transform().position());
            icon->transform().localScale = {0.5f, 0.5f, 0.5f};
            Vec3 q = icon->transform().position();
            // Icons line up to the right of the glass marker: with a gap of 1.2, icon 2 sits 2.4
            // further along x.
            icon->transform().setPosition(
                {q.x + iconsGap * static_cast<float>(index), q.y, q.z + 0.5f});
            w.sendMessage(icon, "SetIconRotation");
            w.sendMessage(icon, "ObjectIntro");
            icon->setName(iconName(index));
        }
    }
}

void HOGGameController::LayRoundAgain() {
    // Only a round still being played: a won or timed-out one is falling off the board.
    if (_STOP_GAME || foundObjects >= numberOfHiddenObjects || !canLay()) return;
    // The copies still to find, counted before the board is cleared; found ones have left it.
    const std::string copyName = hiddenName() + "(Clone)";
    int left = 0;
    // Collected first, because unparenting the objects below changes the child list this loop
    // walks.
    std::vector<SceneObject*> laid;
    for (const auto& child : edgeTop->children()) {
        if (child->destroyPending()) continue;
        laid.push_back(child.get());
        // Counted on the board, not as numberOfHiddenObjects minus foundObjects: with icons on
        // top, foundObjects rises only 0.1 seconds after the find.
        left += child->name() == copyName;
    }
    if (laid.empty()) return;  // between rounds: the next round is laid for the shape anyway
    for (SceneObject* o : laid) {
        // Off the board at once, so the new grid is all a hint or a count finds.
        o->setParent(nullptr, true);
        world().destroy(o);
    }
    measureArea();
    layFillers();
    for (int k = 0; k < left; ++k) layCopy();
}

// Time and hints advance only while unpaused and with a top bar. The hint counter restarts after
// each hint, each find and each new round, so hints come after a stretch without success.
void HOGGameController::update() {
    if (!topBar || isPaused) return;
    const float dt = engine::Time::deltaTime();
    timeLeft -= dt;
    UpdateTimer();
    if (hintTimeCount < hintTime) {
        hintTimeCount += dt;
    } else {
        hintTimeCount = 0;
        ShowHint();
    }
}

// Shows the time and ends the round once it is used up. The _STOP_GAME test lets a time-out run
// only once, so a round costs one GameOver and schedules one next round.
void HOGGameController::UpdateTimer() {
    if (_STOP_GAME) return;
    setTexts("Base/TimerText", formatSeconds(timeLeft));
    SceneObject* clock = bar("Base/TimerClock");
    // In the last five seconds the clock's colour cycling runs. Otherwise the sprite is set
    // straight to colour 0 before pausing, so it does not have to blend back.
    if (timeLeft > 0 && timeLeft <= 5) {
        world().sendMessage(clock, "Pause", false);
    } else if (clock) {
        auto* colors = clock->getComponent<HOGAnimateColors>();
        auto* sprite = clock->getComponent<engine::SpriteRenderer>();
        if (colors && sprite && !colors->colorList.empty()) sprite->setColor(colors->colorList[0]);
        world().sendMessage(clock, "Pause", true);
    }
    if (timeLeft > 0) return;

    Log::info(" Timeout ");
    // Set before the rest, so a find still waiting on its icon sees the round as over and does not
    // count itself again.
    _STOP_GAME = true;
    ClearObjects();
    timeLeft = 0;
    isPaused = true;
    setTexts("Base/TimerText", formatSeconds(0));
    if (engine::AudioSource* a = audio()) a->playOneShot(audioTimeup);
    voice::encourage(world());
    if (showIconsOnTop) {
        // Takes the remaining icons from the highest index down: with three copies and one found,
        // it removes icon 1, then icon 0. foundObjects ends equal to numberOfHiddenObjects.
        while (foundObjects < numberOfHiddenObjects) {
            if (SceneObject* icon = bar(iconName(numberOfHiddenObjects - foundObjects - 1).c_str()))
                world().destroy(icon);
            ++foundObjects;
        }
    }
    isPaused = true;
    GameOver();
}

// Hints at one copy only, the first in child order that is not being destroyed. Without a sound
// source the hint still shows.
void HOGGameController::ShowHint() {
    if (audioHint) {
        if (engine::AudioSource* a = audio())
            a->playOneShot(audioHint);
        else
            Log::warning(
                "You must add an AudioSource component to this object in order to play sounds");
    }
    if (!edgeTop) return;
    const std::string copyName = hiddenName() + "(Clone)";
    for (const auto& child : edgeTop->children()) {
        if (child->name() == copyName && !child->destroyPending()) {
            world().sendMessage(child.get(), "ObjectHint");
            return;
        }
    }
}

void HOGGameController::startUpdateFoundObjects() {
    startRoutine(UpdateFoundObjects());
}

engine::Routine HOGGameController::UpdateFoundObjects() {
    if (_STOP_GAME) co_return;
    if (showIconsOnTop) {
        // Icons go from the last to the first. With three copies and none found, the first find
        // takes icon 2; a second within 0.1 seconds sees iconsLeaving_ at 1 and takes icon 1. Once
        // the first is counted, foundObjects has risen as iconsLeaving_ fell, so the sum still
        // fits.
        const std::string name = iconName(numberOfHiddenObjects - foundObjects - 1 - iconsLeaving_);
        SceneObject* icon = bar(name.c_str());
        // With no icon to remove, the find is counted at once, without the wait.
        if (icon && !icon->destroyPending()) {
            ++iconsLeaving_;
            world().sendMessage(icon, "ObjectIcon");
            co_await wait(0.1);
            // Given back before the early return below, so a time-out cannot leave the count
            // raised.
            --iconsLeaving_;
            // Looked up again: a time-out in the meantime may have taken it already.
            if (SceneObject* still = bar(name.c_str()); still && !still->destroyPending())
                world().destroy(still);
            // That time-out counted this copy with the rest; the round is over.
            if (_STOP_GAME) co_return;
        }
    }
    ++foundObjects;
    hintTimeCount = 0;
    engine::AudioSource* a = audio();
    // The last find plays the win sound in place of the find sound.
    if (foundObjects >= numberOfHiddenObjects) {
        if (a) a->playOneShot(audioWin);
        Win();
    } else if (a) {
        a->playOneShot(audioFind);
    }
}

void HOGGameController::Win() {
    Log::info("Win");
    isPaused = true;
    ClearObjects();
    if (progress_brain) {
        // On easy, four wins without a time-out fill an empty meter; the harder levels need five.
        const float step = dificultad == 1                        ? 0.25f
                           : (dificultad == 2 || dificultad == 3) ? 0.2f
                                                                  : 0;
        progress_brain->setFillAmount(progress_brain->fillAmount() + step);
    }
    // Without a meter there is no final win: rounds follow one another for as long as they are
    // won.
    if (!progress_brain || progress_brain->fillAmount() < 1) {
        invoke("NextRound", nextRoundDelay);
    } else {
        // No next round is scheduled here, so the flag stays set and UpdateTimer, ChangeTimer and
        // further finds do nothing while the win layer is on its way.
        _STOP_GAME = true;
        startRoutine(openWinLayer(3.0f));
    }
}

// A time-out never ends the game; it takes 0.15 off the meter and schedules another round.
void HOGGameController::GameOver() {
    Log::info("-> gameOver");
    if (progress_brain) progress_brain->setFillAmount(progress_brain->fillAmount() - 0.15f);
    invoke("NextRound", nextRoundDelay);
}

// _STOP_GAME is cleared and the time refilled before UpdateTimer, which would otherwise return
// early or see a new time-out at 0. The clock is released last, when the board is laid.
void HOGGameController::NextRound() {
    _STOP_GAME = false;
    if (dificultad == 1)
        timeLeft = 15;
    else if (dificultad == 2 || dificultad == 3)
        timeLeft = 12;
    UpdateTimer();
    CreateLevel();
    isPaused = false;
}

// Throws the pieces off the board, adding a physics body where one is missing. They stay children
// of edgeTop until destroyed.
void HOGGameController::ClearObjects() {
    if (!edgeTop) return;
    std::vector<SceneObject*> objects;
    for (const auto& child : edgeTop->children())
        if (!child->destroyPending()) objects.push_back(child.get());
    for (SceneObject* o : objects) {
        auto* body = o->getComponent<engine::PhysicsBody>();
        if (!body) body = o->addComponent<engine::PhysicsBody>();
        body->setVelocity({Random::range(objectFallSpeedX.x, objectFallSpeedX.y),
                           Random::range(objectFallSpeedY.x, objectFallSpeedY.y)});
        body->setAngularVelocity(Random::range(objectRotateSpeed.x, objectRotateSpeed.y));
        // nextRoundDelay should stay above these 3 seconds, as its default of 4 does, or a new
        // board is laid among the falling pieces.
        world().destroy(o, 3.0);
    }
}

void HOGGameController::ChangeTimer(float changeValue) {
    // Between rounds and before the first start the clock is frozen: a change then would only
    // end a round that is already over (a second next round on top of the first).
    if (isPaused || _STOP_GAME) return;
    timeLeft += changeValue;
    // Checked at once, not on the next frame: a loss of 1 with 0.8 left gives -0.2 and ends the
    // round here.
    UpdateTimer();
}

// The time loss goes through ChangeTimer and is dropped while the clock is frozen; the shake is
// sent either way.
void HOGGameController::Error() {
    ChangeTimer(-timeLoss);
    world().sendMessage(&object(), "StartShake");
}

// The layer is tested after the wait, when it is about to be used.
engine::Routine HOGGameController::openWinLayer(float time) {
    co_await wait(time);
    if (WinLayer) WinLayer->setActive(true);
}

void HOGGameController::describeFields(engine::Description& out) const {
    out.add("_STOP_GAME", _STOP_GAME);
    out.add("isPaused", isPaused);
    out.add("timeLeft", timeLeft);
    out.add("objectGap", objectGap);
    out.add("areaWidth", areaWidth);
    out.add("areaHeight", areaHeight);
    out.add("gapMargin", gapMargin);
    out.add("hiddenObjectIndex", hiddenObjectIndex);
    out.add("hiddenObject", hiddenName());
    out.add("numberOfHiddenObjects", numberOfHiddenObjects);
    out.add("foundObjects", foundObjects);
    out.add("hintTimeCount", hintTimeCount);
    out.add("progress", progress_brain ? progress_brain->fillAmount() : 0.0f);
}

}  // namespace HiddenObjectGame
