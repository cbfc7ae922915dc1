#pragma once

#include "core/types.h"

// Colour and alpha receivers: component classes of the gameplay and game
// layers (the text boxes) that setColorAndAlpha reaches. The engine finds
// such a component by class id and calls the receiver its layer added at
// start-up; the engine never includes those layers.

namespace ZOR
{
class ActorComponent;
class Color;

// A component class above the engine that takes a colour and an alpha (text
// boxes): setColorAndAlpha reaches it through this receiver.
struct ColorAlphaReceiver
{
    u32 classId = 0;
    void (*setAlpha)(ActorComponent* component, f32 alpha) = nullptr;
    void (*setColor)(ActorComponent* component, const Color& color) = nullptr;
};

// Most receivers the table holds.
constexpr u32 MaxColorAlphaReceivers = 8;

// Adds a receiver (kept in order of addition; a second one for the same
// class id replaces the first). False when the table is full or the receiver
// has no class id.
bool addColorAlphaReceiver(const ColorAlphaReceiver& receiver);
// Removes the receiver of that class id, if any.
void removeColorAlphaReceiver(u32 classId);
u32 getColorAlphaReceiverCount();
const ColorAlphaReceiver& getColorAlphaReceiver(u32 index);
} // namespace ZOR
