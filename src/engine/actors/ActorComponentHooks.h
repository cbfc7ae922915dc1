#pragma once

#include "core/types.h"

// Operations the engine performs on components whose classes live in the
// gameplay and game layers (the link component, the text boxes). The engine
// finds such a component by class id and calls the function its layer
// installed at start-up; the engine never includes those layers.

namespace ZOR
{
class ActorComponent;
class ActorComponent_Template;
class Color;
class Event;
class ObjectPath;

// The link component (gameplay layer, installed by its registration).
struct LinkComponentHooks
{
    static constexpr u32 LinkComponentClassId = 0x44376F1Bu;

    // The template's event-forwarding flag.
    bool (*templateForwardsEvents)(const ActorComponent_Template* linkTemplate) = nullptr;
    // Sends the event to the component's children (sender excluded).
    void (*sendEventToChildren)(ActorComponent* link, Event* event, bool) = nullptr;
    // The component's children: how many, and the path (relative to the
    // owning actor) of one of them; null past the last one.
    u32 (*getChildCount)(const ActorComponent* link) = nullptr;
    const ObjectPath* (*getChildPath)(const ActorComponent* link, u32 index) = nullptr;
};

// Installs the link component's operations (null removes them); the table
// is copied.
void setLinkComponentHooks(const LinkComponentHooks* hooks);
// The installed operations, null when none.
const LinkComponentHooks* getLinkComponentHooks();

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
