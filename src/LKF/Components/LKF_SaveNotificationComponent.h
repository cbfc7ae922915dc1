#pragma once

#include "gameplay/Components/Misc/SaveNotificationComponent.h"

// The game's save notification: the engine's notification, shown while the
// save game adapter saves, with the game's caption whatever the reason.

namespace ZOR
{
class LKF_SaveNotificationComponent : public SaveNotificationComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_SaveNotificationComponent, SaveNotificationComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // The localisation id of the caption.
    static constexpr u32 CaptionLocId = 2065;

    LKF_SaveNotificationComponent() = default;
    ~LKF_SaveNotificationComponent() override = default;

    // The localised text of the caption id in the current language.
    void getCaptionFromReason(u32 reason, String8& caption) override;
};

class LKF_SaveNotificationComponent_Template : public SaveNotificationComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_SaveNotificationComponent_Template, SaveNotificationComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_SaveNotificationComponent)
};
} // namespace ZOR
