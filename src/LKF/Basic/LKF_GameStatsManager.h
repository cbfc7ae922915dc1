#pragma once

#include "core/container/vector.h"
#include "engine/stats/GameStatsManager.h"

// The game's statistics, made by create (memory category 18) in m_singleton;
// constructing it also makes it the engine's statistics singleton. It owns
// the game's reward handlers.

namespace ZOR
{
class IEventListener;

class LKF_GameStatsManager : public GameStatsManager
{
public:
    static LKF_GameStatsManager* m_singleton;

    // Replaces m_singleton by a new manager (null when it cannot be made).
    static void create();

    LKF_GameStatsManager() = default;
    // Destroys the event handlers; forgets m_singleton when it is this
    // manager.
    ~LKF_GameStatsManager() override;

    // The base's start-up, the game's three statistic actions, then the
    // reward handlers.
    void init() override;
    // Once per frame, after the world update: the end-of-frame clean-up.
    void update() { postUpdate(); }
    // Takes ownership of the listener.
    void addEventHandler(IEventListener* listener);
    u32 getEventHandlerCount() const { return m_eventHandlers.size(); }

    // The game's statistic actions (the second counts collectibles found).
    static constexpr u32 k_actionIds[3] = {0x934F9C16u, 0x4719A6EEu, 0xB803CB89u};

private:
    vector<IEventListener*, MemoryId::mId_Vector> m_eventHandlers; // owned
};
} // namespace ZOR
