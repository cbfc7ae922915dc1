#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/string/String8.h"
#include "engine/actors/ActorComponent.h"

// Shows the saving notification (an icon actor, usually with a caption in its
// text box) while the savegame adapter saves or while the boot warning
// message shows an error, keeps it up for a minimum time and fades it out.
// The display time is -1 while hidden, else the seconds since the last show.

namespace ZOR
{
class SaveNotificationComponent_Template;

class SaveNotificationComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SaveNotificationComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr f32 IdleTimer = -1.0f;
    static constexpr f32 FadeTime = 1.5f;

    SaveNotificationComponent() = default;
    ~SaveNotificationComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;

    // The caption of a save reason; the base shows none.
    virtual void getCaptionFromReason(u32 reason, String8& caption);

    // Fades in when hidden (with the caption of the current save); restarts
    // the display time in every case.
    void show();
    // Fades out when shown.
    void hide();
    bool isShown() const { return m_displayTimer != IdleTimer; }
    bool isIdle() const { return m_displayTimer == IdleTimer; }
    f32 getDisplayTimer() const { return m_displayTimer; }

    // Serialized: the save reasons that show the notification (empty: all).
    vector<u32> m_saveReasons;

private:
    const SaveNotificationComponent_Template* getNotificationTemplate() const;
    void sendShow(f32 alpha, f32 time);

    f32 m_displayTimer = IdleTimer;
    bool m_registered = false;
};

class SaveNotificationComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SaveNotificationComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(SaveNotificationComponent)

public:
    SaveNotificationComponent_Template() = default;
    ~SaveNotificationComponent_Template() override = default;

    f32 m_minDisplayTime = 2.0f;
    // Kept for the data; the notification does not read it.
    Vec2d m_screenAnchor = Vec2d(0.5f, 0.5f);
};
} // namespace ZOR
