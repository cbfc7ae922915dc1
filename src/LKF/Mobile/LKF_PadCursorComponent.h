#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// The game-pad cursor of the menus. With a game pad connected its actor sits
// centred over the menu item that the menu manager's pad cursor points at,
// with the item's own draw offset (16:9 or other) or, without an offset, the
// item's cursor angle. It shows only on the main-menu screen or in pause,
// while the menu manager allows a pad cursor; with touch only it stays
// hidden. LKF_EventActivateGamePad tells it of pad connections.

namespace ZOR
{
class UIComponent;

class LKF_PadCursorComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_PadCursorComponent, ActorComponent)

public:
    LKF_PadCursorComponent() = default;
    ~LKF_PadCursorComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    // Hidden (transparent at once); the pad state asked again.
    void onBecomeActive() override;
    void onEvent(Event* event) override;

    // Opaque at once.
    void show();

    bool isShown() const { return m_isShown; }
    bool isPadConnected() const { return m_isPadConnected; }
    UIComponent* getTarget() const { return m_target; }

private:
    // Whether the menus and the screen let the cursor show this frame.
    static bool cursorAllowed();
    void hide();

    bool m_isShown = false;
    bool m_isPadConnected = false;
    UIComponent* m_target = nullptr;
};

class LKF_PadCursorComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_PadCursorComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_PadCursorComponent)

public:
    // Cooked with the template; the cursor takes its offsets from the items.
    Vec2d m_cursorOffset = Vec2d(0.0f, 0.0f);
};
} // namespace ZOR
