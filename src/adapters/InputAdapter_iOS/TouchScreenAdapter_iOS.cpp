#include "adapters/InputAdapter_iOS/TouchScreenAdapter_iOS.h"

#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/DeviceInfo.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
constexpr f32 FirstRadius = 25.0f;
constexpr f32 RadiusStep = 5.0f;
constexpr f32 RadiusLimit = 150.0f;

const DeviceInfo& currentDeviceInfo()
{
    const SystemAdapter* system = SystemAdapter::getptr();
    return system ? system->getDeviceInfo() : gDeviceInfo;
}

bool within(const Vec2d& a, const Vec2d& b, f32 radius)
{
    return (a - b).sqrnorm() < radius * radius;
}
} // namespace

TouchScreenAdapter_iOS::TouchScreenAdapter_iOS()
{
    for (u32 i = 0; i < MaxSlots; ++i)
    {
        m_lastPos[i].x = FarAway;
        m_prevPos[i].x = FarAway;
        m_lastEventPos[i].x = FarAway;
    }
}

Vec2d TouchScreenAdapter_iOS::getTouchResolution() const
{
    const DeviceInfo& info = currentDeviceInfo();
    return Vec2d(static_cast<f32>(info.touchScreenWidth), static_cast<f32>(info.touchScreenHeight));
}

u32 TouchScreenAdapter_iOS::getScreenWidth() const
{
    const GFXAdapter* gfx = GFXAdapter::getptr();
    if (gfx && gfx->getScreenWidth() != 0)
        return gfx->getScreenWidth();
    return currentDeviceInfo().touchScreenWidth;
}

u32 TouchScreenAdapter_iOS::getScreenHeight() const
{
    const GFXAdapter* gfx = GFXAdapter::getptr();
    if (gfx && gfx->getScreenHeight() != 0)
        return gfx->getScreenHeight();
    return currentDeviceInfo().touchScreenHeight;
}

void TouchScreenAdapter_iOS::setTouchCoordinates(u32 touchId, const Vec2d& rawPos, bool down)
{
    // The raw path marks its samples with the current frame itself.
    TouchSurface::setTouchCoordinates(touchId, rawPos, down);
}

i32 TouchScreenAdapter_iOS::findControllerId(const Vec2d& lookupPos, bool down) const
{
    const i32 n = m_slotCount;
    if (n == 0 && down)
        return -1;
    i32 fallback = -1;
    for (i32 i = 0; i < n; ++i)
    {
        if (m_down[i])
            fallback = i;
    }
    for (f32 radius = FirstRadius; radius < RadiusLimit; radius += RadiusStep)
    {
        for (i32 i = 0; i < n; ++i)
        {
            if (within(m_lastEventPos[i], lookupPos, radius))
                return i;
        }
        // A down event is a move only of a touch that was right there.
        if (down)
            return -1;
        for (i32 i = 0; i < n; ++i)
        {
            if (within(m_prevPos[i], lookupPos, radius))
                return i;
        }
    }
    return fallback;
}

void TouchScreenAdapter_iOS::pushTouchCoordinates(u32 touchIndex, const Vec2d& lookupPos, const Vec2d& pos, bool down)
{
    (void)touchIndex;
    ScopeLock<Mutex> guard(m_lock);

    i32 found = findControllerId(lookupPos, down);
    if (found < 0)
    {
        if (m_slotCount >= static_cast<i32>(MaxSlots))
        {
            ZOR_LOG_WARNING("[TouchScreenAdapter_iOS] all %u touch slots are taken: a touch at (%.0f, %.0f) is ignored",
                            MaxSlots, pos.x, pos.y);
            return;
        }
        found = m_slotCount++;
        m_down[found] = false;
        m_touchIds[found] = m_nextTouchId++;
    }
    const u32 slot = static_cast<u32>(found);

    Vec2d current;
    Vec2d previous;
    u32 state;
    if (!down || m_down[slot])
    {
        current = pos;
        previous = m_lastPos[slot];
        if (down)
        {
            state = TouchData::State_Moved;
        }
        else
        {
            state = TouchData::State_Ended;
            m_down[slot] = false;
            m_needsRepack = true;
            m_lastEventPos[slot].x = FarAway;
            m_prevPos[slot].x = FarAway;
        }
    }
    else
    {
        state = TouchData::State_Began;
        m_down[slot] = true;
        current = pos;
        previous = pos;
    }

    m_prevPos[slot] = m_lastEventPos[slot];
    if (down)
    {
        if (state == TouchData::State_Began)
            m_prevPos[slot] = pos;
        m_lastEventPos[slot] = pos;
    }
    m_lastPos[slot] = current;

    Queued record;
    record.slot = slot;
    record.down = m_down[slot];
    record.touch.touchId = m_touchIds[slot];
    record.touch.controllerId = m_controllerId;
    record.touch.state = state;
    record.touch.rawPos = current;
    record.touch.rawPrevPos = previous;
    record.touch.rawDelta = current - previous;
    record.touch.resolution = Vec2d(0.0f, 0.0f);
    noteTouchEvent(record.touch);

    LastQueued& last = m_lastQueued[slot];
    if (last.down == record.down && last.touch.touchId == record.touch.touchId && last.touch.state == state)
        return;
    last.down = record.down;
    last.touch = record.touch;
    if (!m_queue.push_back(record))
        ZOR_LOG_ERROR("[TouchScreenAdapter_iOS] no memory to queue touch %u", record.touch.touchId);
}

void TouchScreenAdapter_iOS::update()
{
    ScopeLock<Mutex> guard(m_lock);
    // Slot by slot, each slot's records in event order.
    for (u32 slot = 0; slot < MaxSlots; ++slot)
    {
        for (u32 i = 0; i < m_queue.size(); ++i)
        {
            if (m_queue[i].slot == slot)
                pushCookedTouchCoordinates(m_queue[i].touch);
        }
        m_lastQueued[slot].touch.state = TouchData::State_None;
    }
    m_queue.clear();
    TouchSurface::update();
    if (m_needsRepack)
        repack();
}

void TouchScreenAdapter_iOS::repack()
{
    u32 kept = 0;
    for (u32 i = 0; i < static_cast<u32>(m_slotCount); ++i)
    {
        if (!m_down[i])
            continue;
        if (kept != i)
        {
            m_down[kept] = true;
            m_lastPos[kept] = m_lastPos[i];
            m_prevPos[kept] = m_prevPos[i];
            m_lastEventPos[kept] = m_lastEventPos[i];
            m_touchIds[kept] = m_touchIds[i];
        }
        ++kept;
    }
    for (u32 i = kept; i < MaxSlots; ++i)
    {
        m_down[i] = false;
        m_lastPos[i].x = FarAway;
        m_prevPos[i].x = FarAway;
        m_lastEventPos[i].x = FarAway;
    }
    m_slotCount = static_cast<i32>(kept);
    m_needsRepack = false;
}
} // namespace ZOR
