// Maze (game 9): drag the ball with one finger through a maze whose walls are physics shapes,
// take the key that opens the door (easy and normal) and leave by the exit on the right.
#pragma once

#include <array>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "shell/touch_script.h"

namespace engine {
class AudioSource;
class BoxCollider;
class CircleCollider;
class Collider;
class SceneObject;
class TargetJoint;
}  // namespace engine

class Maze;

// The game controller. The scene sets the public fields: the generator template, the screen
// cell template (walls "N", "S", "E", "W", each a RawImageWidget and a BoxCollider; trail pieces
// "center", "up", "down", "left", "right"; a PaintPath and a trigger), the board (a GridLayout
// filled from its upper-right corner), the markers IN, OUT (with "left", the door, and "arrow")
// and KEY, and the ball (PhysicsBody, CircleCollider, TargetJoint), all siblings of the board
// under one parent whose centre is the board's. The controller's own object carries an
// AudioSource, a BoxCollider (the exit trigger) and a CircleCollider (the key trigger).
class Game9_Maze : public engine::Component {
  public:
    // The session's difficulty, set by the scene from the frame.
    int dificultad = 1;

    engine::SceneObject* WinLayer = nullptr;
    int width = 7;
    int height = 7;
    Maze* mazePrefab = nullptr;
    engine::SceneObject* field2d = nullptr;
    engine::SceneObject* board = nullptr;
    engine::SceneObject* IN = nullptr;
    engine::SceneObject* OUT = nullptr;
    engine::SceneObject* KEY = nullptr;
    engine::SceneObject* ball = nullptr;
    engine::AudioClip soundAcierto;
    engine::AudioClip soundComplete;
    // A soft answer to a finger that takes the ball.
    engine::AudioClip soundGrab;

    // The board is this many canvas units tall at every size.
    static constexpr float kBoardHeight = 570;
    // The exit door is never drawn smaller than this (canvas units), so on the hard board's
    // small cells it still reads as a door; it grows out to the right of the board.
    static constexpr float kMinExitSize = 60;
    struct Size {
        int width, height;
    };
    // Easy 7 x 6, normal 13 x 10, anything else 25 x 18.
    static Size sizeFor(int dificultad);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Flags for "N", "S", "E", "W" (1 wall, 0 open); `i` is the row (z), `j` the column (x).
    void CreateMazeField(const std::array<int, 4>& arrayPareds, int i, int j);
    void CreateInOut();
    // Puts the world-space triggers and the ball's target back over the board after the layout
    // moved or scaled it (a resize, a rotation, split screen). The scene's layout calls it.
    void followBoard();

    void OnTouchBegin(SendObject& args);
    void OnTouchMove(SendObject& args);
    void OnTouchEnd(SendObject& args);

    engine::Routine openWinLayer(float time);

    // Centre of screen column c (from the left) and row r (from the top), relative to the
    // board's centre, in canvas units.
    float X(int c) const;
    float Y(int r) const;

    // Read-only views for tests and the dump.
    bool stopGame() const { return _STOP_GAME; }
    bool winGame() const { return _WIN_GAME; }
    bool doorOpen() const { return DOOR_OPEN; }
    float cellSide() const { return sizeCell; }
    int finger() const { return fingerID; }
    int startRow() const { return startRow_; }
    int exitRow() const { return exitRow_; }
    int keyColumn() const { return keyColumn_; }
    int keyRow() const { return keyRow_; }
    engine::BoxCollider* exitTrigger() const { return exitTrigger_; }
    engine::CircleCollider* keyTrigger() const { return keyTrigger_; }
    // The screen cell of generator coordinates (x, z), named "z,x".
    engine::SceneObject* cell(int x, int z) const;

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "Game9_Maze"; }

  private:
    // Board-local point (canvas units from the board's centre) to world (screen pixels).
    engine::Vec2 boardToWorld(engine::Vec2 local) const;
    engine::Vec2 worldToBoard(engine::Vec2 world) const;
    // Puts the controller's two triggers (world-space shapes) over the board where it is now.
    void placeTriggers();
    void setTarget(engine::Vec2 world);
    void play(const engine::AudioClip& clip, float volume = 1) const;

    bool _STOP_GAME = true;
    bool _WIN_GAME = false;
    Maze* mazeInstance = nullptr;
    float sizeCell = 0;
    bool DOOR_OPEN = false;
    engine::TargetJoint* ballTarget = nullptr;
    int fingerID = -1;
    engine::AudioSource* audioSrc = nullptr;
    engine::BoxCollider* exitTrigger_ = nullptr;
    engine::CircleCollider* keyTrigger_ = nullptr;

    int startRow_ = 0, exitRow_ = 0, keyColumn_ = 0, keyRow_ = 0;
    // Where the ball is pulled to, kept on the board, so a resize carries the target along.
    engine::Vec2 targetLocal_{};
    // The board's centre and scale on screen when the triggers and target were last placed.
    engine::Vec3 placedCentre_{}, placedScale_{};
    std::string walls_;  // the flags of every screen cell, for the dump
    TouchSubscription begin_, move_, end_;
};

// Paints the ball's trail: each screen cell the ball enters lights its centre and the strips
// towards the cell it came from; going back over the trail rubs it out.
class PaintPath : public engine::Component {
  public:
    // The cell the ball was last in; every cell clears it as it starts.
    static std::string anteriorPos;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    const std::string& position() const { return actualPos; }
    std::string typeName() const override { return "PaintPath"; }

  private:
    std::string actualPos;
};
