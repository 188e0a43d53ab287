// Headless runs driven by a script of timed inputs, and the session choices of the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/testing/script.h"

namespace engine {
class SceneRunner;
class World;
}  // namespace engine

struct AppOptions;

// Reads and parses the script file; nullopt with `error` ("FILE: line N: ...") when it cannot
// be read or a line is wrong.
std::optional<std::vector<engine::ScriptAction>> loadScriptFile(const AppOptions& options,
                                                                std::string& error);

// Runs frames until the run's end (--frames / --seconds, else 180 frames without a script),
// and at least until every action has run and its inputs have reached the game; each action
// runs at the first frame boundary at or after its time (seconds since the first scene
// started). Input actions with the same time go into the same frame. Returns false when an
// action failed (each failure is logged).
bool playHeadless(engine::SceneRunner& runner, const AppOptions& options,
                  const std::vector<engine::ScriptAction>& actions);

// --language and --difficulty: the session state and the stored values, as the menu sets them
// when the player chooses, so every scene of the run (the menu too) starts with them.
void applySessionChoices(engine::World& world, const AppOptions& options);
