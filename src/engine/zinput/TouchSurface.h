#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/zinput/TouchData.h"

// A touch surface: a source of touches with its own coordinate resolution.
// It keeps one record per live touch, converts raw coordinates to screen
// coordinates and marks when it has something new for the touch-surface
// manager to dispatch.
//
// Two ways feed a surface:
// - the cooked path (pushCookedTouchCoordinates): whole touch records pushed
//   during a frame; the surface holds exactly the records pushed during the
//   current frame, in push order;
// - the raw path (setTouchCoordinates): per-sample positions of a polled
//   touch source, with release debouncing (a touch ends only after
//   releaseSamples consecutive up samples).

namespace ZOR
{
class TouchSurface
{
public:
    static constexpr u32 NoFrame = 0xFFFFFFFFu;
    static constexpr u32 DefaultReleaseSamples = 5;

    struct TouchDataInternal : TouchData
    {
        u32 sampleCounter = 0; // consecutive up samples of the raw path
        u32 lastFrame = NoFrame;
    };

    TouchSurface(u32 touchWidth, u32 touchHeight);
    virtual ~TouchSurface();

    TouchSurface(const TouchSurface&) = delete;
    TouchSurface& operator=(const TouchSurface&) = delete;

    // Start of the frame's touch step: ages the raw records (nothing in
    // cooked mode).
    virtual void update();
    virtual void postUpdate();
    virtual Vec2d getTouchResolution() const;
    // Raw path: one sample of a touch.
    virtual void setTouchCoordinates(u32 touchId, const Vec2d& rawPos, bool down);
    // Cooked path: appends the record (raw fields filled) with its screen
    // coordinates computed.
    virtual void pushCookedTouchCoordinates(TouchData& touch);
    // The platform's entry; a plain surface ignores it.
    virtual void pushTouchCoordinates(u32 touchIndex, const Vec2d& lookupPos, const Vec2d& pos, bool down);
    // Screen fields from the raw ones: the main view's viewport size (in
    // pixels) times raw over the touch resolution, then the graphics
    // adapter's screen matrix.
    virtual void updateScreenCoordinatesFromRaw(TouchData& touch);

    u32 getControllerId() const { return m_controllerId; }
    void setControllerId(u32 id) { m_controllerId = id; }
    void setReleaseSamplesOverride(i32 samples) { m_releaseSamplesOverride = samples; }
    bool hasNewData() const { return m_hasNewData; }
    void clearNewData() { m_hasNewData = false; }
    bool isCookedMode() const { return m_cookedMode; }
    u32 getTouchCount() const { return m_touches.size(); }
    const TouchDataInternal& getTouch(u32 i) const { return m_touches[i]; }

    // Touch events the surface was given since it was made, and the last one
    // (for the host's report).
    u64 getTotalTouchCount() const { return m_totalTouches; }
    const TouchData& getLastTouch() const { return m_lastTouch; }

protected:
    // The current frame number of the application framework.
    static u32 currentFrame();
    // Maps a point through the graphics adapter's 2D screen matrix (identity
    // while there is no graphics adapter).
    static Vec2d applyScreenMatrix(const Vec2d& p);
    void noteTouchEvent(const TouchData& touch)
    {
        ++m_totalTouches;
        m_lastTouch = touch;
    }

    u32 m_controllerId = 0xFFFFFFFFu;
    Vec2d m_touchResolution;
    i32 m_releaseSamplesOverride = -1;
    u32 m_releaseSamples = DefaultReleaseSamples;
    vector<TouchDataInternal, MemoryId::mId_Vector> m_touches;
    bool m_hasNewData = false;
    bool m_cookedMode = false;
    i32 m_lastCookedFrame = -1;
    u64 m_totalTouches = 0;
    TouchData m_lastTouch;
};
} // namespace ZOR
