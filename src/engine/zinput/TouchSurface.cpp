#include "engine/zinput/TouchSurface.h"

#include "core/log/Log.h"
#include "core/math/Vec3d.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/View.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
Vec3d TouchData::getWorldPos(const Vec2d& screenPos, f32 z)
{
    Vec3d world(screenPos.x, screenPos.y, z);
    if (View* view = View::m_mainView)
        view->compute2DTo3D(screenPos, z, world);
    return world;
}

TouchSurface::TouchSurface(u32 touchWidth, u32 touchHeight)
    : m_touchResolution(static_cast<f32>(touchWidth), static_cast<f32>(touchHeight))
{
}

TouchSurface::~TouchSurface() = default;

u32 TouchSurface::currentFrame()
{
    return Singletons::m_this ? Singletons::m_this->m_frameNumber : 0u;
}

Vec2d TouchSurface::applyScreenMatrix(const Vec2d& p)
{
    const GFXAdapter* gfx = GFXAdapter::getptr();
    if (!gfx)
        return p;
    const f32(*m)[4] = gfx->m_screenMatrix;
    // (x, y, 0, 1) through the matrix rows: r3 + r0 * x + r1 * y.
    return Vec2d(m[3][0] + m[0][0] * p.x + m[1][0] * p.y, m[3][1] + m[0][1] * p.x + m[1][1] * p.y);
}

void TouchSurface::update()
{
    if (m_cookedMode)
        return;
    for (u32 i = 0; i < m_touches.size(); ++i)
    {
        TouchDataInternal& touch = m_touches[i];
        if (touch.lastFrame == NoFrame)
        {
            // No sample since the previous update: the touch ages.
            if (touch.state == TouchData::State_Ended)
            {
                touch.state = TouchData::State_None;
            }
            else if (touch.state == TouchData::State_Began || touch.state == TouchData::State_Moved)
            {
                touch.state = TouchData::State_Ended;
                m_hasNewData = true;
            }
        }
        touch.lastFrame = NoFrame;
    }
}

void TouchSurface::postUpdate() {}

Vec2d TouchSurface::getTouchResolution() const
{
    return m_touchResolution;
}

void TouchSurface::setTouchCoordinates(u32 touchId, const Vec2d& rawPos, bool down)
{
    if (m_cookedMode)
    {
        m_cookedMode = false;
        m_touches.clear();
    }
    TouchDataInternal* touch = nullptr;
    for (u32 i = 0; i < m_touches.size() && !touch; ++i)
    {
        if (m_touches[i].touchId == touchId)
            touch = &m_touches[i];
    }
    for (u32 i = 0; i < m_touches.size() && !touch; ++i)
    {
        if (m_touches[i].state == TouchData::State_None)
        {
            touch = &m_touches[i];
            touch->touchId = touchId;
        }
    }
    if (!touch)
    {
        TouchDataInternal fresh;
        fresh.touchId = touchId;
        fresh.controllerId = m_controllerId;
        if (!m_touches.push_back(fresh))
        {
            ZOR_LOG_ERROR("[TouchSurface] no memory for touch %u", touchId);
            return;
        }
        touch = &m_touches.back();
    }

    touch->lastFrame = currentFrame();
    if (down)
    {
        touch->sampleCounter = 0;
    }
    else
    {
        ++touch->sampleCounter;
        const u32 needed =
            m_releaseSamplesOverride != -1 ? static_cast<u32>(m_releaseSamplesOverride) : m_releaseSamples;
        if (touch->sampleCounter < needed)
            return;
    }

    touch->rawPrevPos = touch->rawPos;
    touch->rawPos = rawPos;
    touch->rawDelta = touch->rawPos - touch->rawPrevPos;
    updateScreenCoordinatesFromRaw(*touch);

    switch (touch->state)
    {
    case TouchData::State_None:
        if (down)
            touch->state = TouchData::State_Began;
        break;
    case TouchData::State_Began:
    case TouchData::State_Moved:
        touch->state = down ? TouchData::State_Moved : TouchData::State_Ended;
        break;
    case TouchData::State_Ended:
        touch->state = down ? TouchData::State_Began : TouchData::State_None;
        break;
    default:
        break;
    }
    m_hasNewData = true;
    noteTouchEvent(*touch);
}

void TouchSurface::pushCookedTouchCoordinates(TouchData& touch)
{
    const u32 frame = currentFrame();
    if (m_lastCookedFrame != static_cast<i32>(frame))
    {
        m_touches.clear();
        m_lastCookedFrame = static_cast<i32>(frame);
    }
    updateScreenCoordinatesFromRaw(touch);
    TouchDataInternal record;
    static_cast<TouchData&>(record) = touch;
    record.sampleCounter = 0;
    record.lastFrame = frame;
    if (!m_touches.push_back(record))
    {
        ZOR_LOG_ERROR("[TouchSurface] no memory for touch %u", touch.touchId);
        return;
    }
    m_hasNewData = true;
    m_cookedMode = true;
}

void TouchSurface::pushTouchCoordinates(u32 touchIndex, const Vec2d& lookupPos, const Vec2d& pos, bool down)
{
    (void)touchIndex, (void)lookupPos, (void)pos, (void)down;
}

void TouchSurface::updateScreenCoordinatesFromRaw(TouchData& touch)
{
    Vec2d viewport = m_touchResolution;
    if (const View* view = View::m_mainView)
        viewport = Vec2d(static_cast<f32>(view->getViewportWidth()), static_cast<f32>(view->getViewportHeight()));
    const Vec2d resolution = getTouchResolution();
    const f32 sx = resolution.x != 0.0f ? viewport.x / resolution.x : 0.0f;
    const f32 sy = resolution.y != 0.0f ? viewport.y / resolution.y : 0.0f;
    touch.screenPos = applyScreenMatrix(Vec2d(touch.rawPos.x * sx, touch.rawPos.y * sy));
    touch.screenPrevPos = applyScreenMatrix(Vec2d(touch.rawPrevPos.x * sx, touch.rawPrevPos.y * sy));
    touch.screenDelta = touch.screenPos - touch.screenPrevPos;
    touch.resolution = resolution;
}
} // namespace ZOR
