#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/types.h"

// One touch as touch listeners see it, and the interface that receives the
// batches of them that the touch-surface manager dispatches once per frame.

namespace ZOR
{
class Vec3d;

struct TouchData
{
    enum State : u32
    {
        State_None = 0,
        State_Began = 1,
        State_Moved = 2,
        State_Ended = 3,
    };

    u32 touchId = 0;      // stable from began to ended
    u32 controllerId = 0; // the input adapter's controller index of the surface
    u32 state = State_None;
    Vec2d screenPos;
    Vec2d screenPrevPos;
    Vec2d screenDelta;
    Vec2d rawPos;
    Vec2d rawPrevPos;
    Vec2d rawDelta;
    Vec2d resolution; // the surface's touch resolution used for the conversion

    // The world point under a screen position at depth z, through the main
    // view's 2D-to-3D conversion; the screen point itself at z while there
    // is no main view.
    static Vec3d getWorldPos(const Vec2d& screenPos, f32 z);
};

using TouchDataList = vector<TouchData, MemoryId::mId_Vector>;

class ITouchListener
{
public:
    virtual ~ITouchListener() = default;
    // One frame's batch; every listener of an environment sees the same one.
    virtual void Receive(const TouchDataList& touches) = 0;

    // Set when the listener is added; dispatch skips a listener without it.
    bool enabled = false;
};
} // namespace ZOR
