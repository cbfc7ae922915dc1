#pragma once

#include "core/math/Vec3d.h"
#include "gameplay/Components/Misc/ViewportUIComponent.h"

// The game's viewport component: the engine's viewport UI (an extra view of
// the world that an actor shows in a rectangle of the screen) with a choice
// of preset rectangles, a view drawn inside "main" unless the data names
// another, every switch on or off broadcast as EventViewport, and
// LKF_EventActivateViewport to switch it. The camera manager moves the main
// camera by its view offset while the viewport is switched on (see
// LKF_CameraControllerManager).

namespace ZOR
{
class LKF_ViewportComponent : public ViewportUIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ViewportComponent, ViewportUIComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Preset rectangles: three across the top (0 to 2), three across the
    // bottom (3 to 5), the whole screen (6); 7 keeps the data's rectangle.
    enum Layout : i32
    {
        Layout_TopLeft = 0,
        Layout_TopCenter = 1,
        Layout_TopRight = 2,
        Layout_BottomLeft = 3,
        Layout_BottomCenter = 4,
        Layout_BottomRight = 5,
        Layout_FullScreen = 6,
        Layout_Custom = 7,
    };

    void validate(bool& ok) override { ok = true; }
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;

    // Broadcasts EventViewport when the state changes, then switches.
    void setActive(bool active);
    // Writes the preset rectangle of the layout (nothing for Layout_Custom).
    void initViewport();

    const Vec3d& getViewOffset() const { return m_viewOffset; }
    void setViewOffset(const Vec3d& offset) { m_viewOffset = offset; }

    i32 m_layout = Layout_TopLeft;
    Vec3d m_viewOffset{0.0f, 0.0f, 0.0f};
    bool m_waitForReady = false;
};

class LKF_ViewportComponent_Template : public ViewportUIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ViewportComponent_Template, ViewportUIComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ViewportComponent)
};
} // namespace ZOR
