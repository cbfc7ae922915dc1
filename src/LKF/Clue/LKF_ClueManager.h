#pragma once

#include "LKF/Components/LKF_HudBounds.h"
#include "LKF/Components/LKF_HudScreenManager.h"
#include "core/container/vector.h"

// The clue screen's manager: whether the screen is open, the timed clues of
// the current clue area (their indices in the game's configuration) and the
// screen rectangle of its HUD icon, which its screen sets while it shows.
// Its first openings (as many as the configuration's explanation count,
// counted in the persistent universe) each show the explanation message.
// One instance, made by create (memory category 10) in s_instance; the
// game interface deletes it at shutdown. It listens to LKF_EventClueTouch
// from init until it is destroyed.

namespace ZOR
{
class LKF_ClueManager : public LKF_HudScreenManager
{
public:
    static LKF_ClueManager* s_instance;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void create();

    LKF_ClueManager() = default;
    // Forgets s_instance when it is this manager.
    ~LKF_ClueManager() override;

    // The explanation message of the first openings.
    static constexpr i32 ExplainMessage = 1006;

    // Closed, no timed clue, the explanation count from the configuration,
    // listening.
    void init();
    // Finishes a closing.
    void Update(f32 dt);
    // Closed at once and no timed clue.
    void reset();
    // The screen's actors are gone: the icon's rectangle is forgotten.
    void onUnloadRessources() { m_iconBounds.clear(); }
    // LKF_EventClueTouch: closes an open screen (at once when asked),
    // otherwise opens it when it may open in game or when forced.
    void onEvent(Event* event) override;

    LKF_HudBounds& iconBounds() { return m_iconBounds; }
    bool getIconBounds(Vec2d& cornerA, Vec2d& cornerB) const { return m_iconBounds.get(cornerA, cornerB); }

    // The timed clues of the current area.
    vector<u32, MemoryId::mId_Vector>& getTimedClues() { return m_timedClues; }
    void clearTimedClues() { m_timedClues.clear(); }

private:
    // An opening: counted, with the explanation, while below the count.
    void onOpened() const;

    LKF_HudBounds m_iconBounds;
    vector<u32, MemoryId::mId_Vector> m_timedClues;
    u32 m_explainCount = 0;
};
} // namespace ZOR
