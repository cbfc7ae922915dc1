#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/events/IEventListener.h"

// Plays named pad rumbles through the input adapter. A single manager, made
// by create() and initialised at start-up; the game interface deletes it at
// shutdown. Nothing fills its table in this library: the game gives it the
// rumbles it describes (setRumbles), and a name with no rumble plays
// nothing.

namespace ZOR
{
class CSerializerObject;

struct PadRumble
{
    StringID name;
    // The strength of both motors.
    f32 intensity = 0.0f;
    // As the input adapter takes it.
    f32 duration = 0.0f;

    // In one group: name, intensity, duration.
    void Serialize(CSerializerObject* serializer, u32 flags);
};

class PadRumbleManager : public IEventListener
{
public:
    PadRumbleManager() = default;
    ~PadRumbleManager() override = default;

    PadRumbleManager(const PadRumbleManager&) = delete;
    PadRumbleManager& operator=(const PadRumbleManager&) = delete;

    // Allocates the manager (null when no memory) into s_instance.
    static void create();

    void init() { m_initialized = true; }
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
