#pragma once

#include "core/math/Vec2d.h"
#include "core/thread/Mutex.h"
#include "core/types.h"
#include "engine/AdaptersInterfaces/TouchScreenAdapter.h"
#include "engine/zinput/TouchData.h"

// The device's touch screen. The platform shell reports every touch event of
// its view as view coordinates and a down flag, without a touch identity: the
// adapter works out which touch an event belongs to by proximity (slots of
// live touches, matched within widening radii), gives each touch a stable id,
// turns the events into touch records queued under a lock, and once per frame
// pushes the queued records into itself as a cooked surface, grouped by slot.
//
// At most MaxSlots touches are tracked; slots of ended touches are freed at
// every update. An event that would need one more slot is ignored (logged):
// the table never grows.

namespace ZOR
{
class TouchScreenAdapter_iOS : public TouchScreenAdapter
{
public:
    static constexpr u32 MaxSlots = 64;
    // A coordinate that no real touch can be near.
    static constexpr f32 FarAway = -42.0f;

    TouchScreenAdapter_iOS();
    ~TouchScreenAdapter_iOS() override = default;

    // Pushes the queued records, then frees the slots of ended touches.
    void update() override;
    // The touch-screen size of the system adapter's device data (points).
    Vec2d getTouchResolution() const override;
    void setTouchCoordinates(u32 touchId, const Vec2d& rawPos, bool down) override;
    // Queues one event; touchIndex is ignored (the shell passes 0).
    void pushTouchCoordinates(u32 touchIndex, const Vec2d& lookupPos, const Vec2d& pos, bool down) override;
    // The graphics adapter's screen size in pixels (the touch resolution
    // while no graphics adapter gives one).
    u32 getScreenWidth() const override;
    u32 getScreenHeight() const override;

    u32 getSlotCount() const { return static_cast<u32>(m_slotCount); }
    u32 getSlotTouchId(u32 slot) const { return m_touchIds[slot]; }
    bool isSlotDown(u32 slot) const { return m_down[slot]; }
    u32 getQueuedCount() const { return m_queue.size(); }

    // The slot of an event, or -1 for a new touch.
    i32 findControllerId(const Vec2d& lookupPos, bool down) const;

private:
    struct Queued
    {
        u32 slot = 0;
        bool down = false;
        TouchData touch;
    };
    struct LastQueued
    {
        bool down = false;
        TouchData touch;
    };

    void repack();

    Mutex m_lock;
    i32 m_slotCount = 0;
    bool m_down[MaxSlots] = {};
    Vec2d m_lastPos[MaxSlots];
    Vec2d m_prevPos[MaxSlots];
    Vec2d m_lastEventPos[MaxSlots];
    u32 m_touchIds[MaxSlots] = {};
    u32 m_nextTouchId = 0;
    bool m_needsRepack = false;
    LastQueued m_lastQueued[MaxSlots];
    // The records waiting for the next update, in event order; delivered
    // slot by slot. The storage is kept between frames.
    vector<Queued, MemoryId::mId_Vector> m_queue;
};
} // namespace ZOR
