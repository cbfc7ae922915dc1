#pragma once

#include "core/string/StringID.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"

// Small helpers the sub-states share: the generic event they send to the
// objects they work on, and the input questions they ask.

namespace ZOR::SubStateSupport
{
// EventGeneric with that id, from sender (may be null) to target (nothing
// when target is null).
inline void sendGeneric(Actor* target, const StringID& id, const Actor* sender)
{
    if (target == nullptr)
        return;
    EventGeneric event;
    if (sender != nullptr)
        event.setSender(sender->getRef());
    event.setId(id);
    target->onEvent(&event);
}

// A game pad is connected (the character is then pad-driven).
bool isPadConnected();
// The main player's controller is a touch screen (controller type 10).
bool isMainControllerTouch();
} // namespace ZOR::SubStateSupport
