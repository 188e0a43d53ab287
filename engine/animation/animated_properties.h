// How animations reach the properties of an object: positions, colours and alpha.
#pragma once

#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace engine::animated {

// The animated position: the anchored position of a UI object, else the local position.
Vec2 position(const SceneObject& o);
void setPosition(SceneObject& o, Vec2 p);
// The colour of the object's UI graphic or sprite (white when it has neither).
Color colour(const SceneObject& o);
void setColour(SceneObject& o, Color c);
// One channel (0 red, 1 green, 2 blue) of every graphic of the object, each keeping its others.
void setColourChannel(SceneObject& o, int channel, float v);
// The alpha of the object's transparency group, else of its colour.
float alpha(const SceneObject& o);
void setAlpha(SceneObject& o, float a);

}  // namespace engine::animated
