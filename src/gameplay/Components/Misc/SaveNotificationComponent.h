#pragma once

#include "engine/actors/ActorComponent.h"

// Shows the save icon while the game writes. The display timer is -1 while
// idle; showing starts it at 0 and hiding puts it back to idle.

namespace ZOR
{
class SaveNotificationComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SaveNotificationComponent, ActorComponent)

public:
    static constexpr f32 IdleTimer = -1.0f;

    SaveNotificationComponent() = default;
    ~SaveNotificationComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void show();
    void hide();
    bool isShown() const { return m_shown; }
    bool isIdle() const { return m_displayTimer == IdleTimer; }
    f32 getDisplayTimer() const { return m_displayTimer; }

private:
    f32 m_displayTimer = IdleTimer;
    bool m_shown = false;
};
} // namespace ZOR
