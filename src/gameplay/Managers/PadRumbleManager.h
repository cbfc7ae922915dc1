#pragma once

#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/events/IEventListener.h"

// Plays named pad rumbles through the input adapter. A single manager, made
// by create() and initialised at start-up; the game interface deletes it at
// shutdown. Its table is the rumble table template the alias "padrumble"
// names, read by init (none: an empty table), or what the game gives it
// (setRumbles); a name with no rumble plays nothing.

namespace ZOR
{
class ObjectFactory;

struct PadRumble
{
    ZOR_DECLARE_SERIALIZE_STRUCT(PadRumble)

public:
    StringID name;
    // The strength of both motors.
    f32 intensity = 0.0f;
    // As the input adapter takes it.
    f32 duration = 0.0f;
};

// A rumble table: cooked after the template base, the rumbles in order.
class PadRumbleManager_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PadRumbleManager_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr const char* Alias = "padrumble";

    PadRumbleManager_Template() = default;
    ~PadRumbleManager_Template() override = default;

    vector<PadRumble> rumbles;
};

// Registers the rumble table class in a factory of its own (made on the
// first call, kept for the program's life) for the cooking tool and the
// template database, and answers it. The game interface registers the class
// in its configuration templates' factory as well.
ObjectFactory* registerPadRumbleTemplateClass();

class PadRumbleManager : public IEventListener
{
public:
    PadRumbleManager() = default;
    ~PadRumbleManager() override = default;

    PadRumbleManager(const PadRumbleManager&) = delete;
    PadRumbleManager& operator=(const PadRumbleManager&) = delete;

    // Allocates the manager (null when no memory) into s_instance.
    static void create();

    // Takes the rumbles of the table the alias "padrumble" names, when the
    // alias table has it (a table that does not load leaves the rumbles
    // empty, with a log line).
    void init();
    bool isInitialized() const { return m_initialized; }
    // Listens to no event.
    void onEvent(Event* event) override { (void)event; }

    // Plays the first rumble of that name on the pad (nothing without an
    // input adapter, for a pad past the adapter's pad count, or for a name
    // with no rumble).
    void startRumble(const StringID& name, u32 pad);
    // Stops the pad's rumble when there is an input adapter.
    void stopRumble(u32 pad);

    void setRumbles(const vector<PadRumble>& rumbles) { m_rumbles = rumbles; }
    const vector<PadRumble>& getRumbles() const { return m_rumbles; }

    static PadRumbleManager* s_instance;

private:
    vector<PadRumble> m_rumbles;
    bool m_initialized = false;
};
} // namespace ZOR
