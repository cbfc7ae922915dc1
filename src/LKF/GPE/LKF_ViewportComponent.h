#pragma once

#include "core/math/Vec3d.h"
#include "gameplay/Components/Misc/ViewportUIComponent.h"

// The game's viewport component: the engine's viewport UI (an extra view of
// the world that an actor shows in a rectangle of the screen). The camera manager moves the main
// camera by its view offset while the viewport is switched on (see
// LKF_CameraControllerManager).

namespace ZOR
{
class LKF_ViewportComponent : public ViewportUIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ViewportComponent, ViewportUIComponent)

public:
    const Vec3d& getViewOffset() const { return m_viewOffset; }
    void setViewOffset(const Vec3d& offset) { m_viewOffset = offset; }

private:
    Vec3d m_viewOffset{0.0f, 0.0f, 0.0f};
};
} // namespace ZOR
