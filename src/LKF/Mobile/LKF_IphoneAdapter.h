#pragma once

#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// On phones, puts the interactive objects of its actor in their phone display
// mode (1, or 2 when the template asks for it) each time it becomes active;
// other devices are left as they are.

namespace ZOR
{
class LKF_IphoneAdapter : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_IphoneAdapter, ActorComponent)

public:
    // The device size class of phones.
    static constexpr u32 PhoneSizeClass = 1;

    LKF_IphoneAdapter() = default;
    ~LKF_IphoneAdapter() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void Update(f32) override {}
    void onFinalizeLoad() override {}
    void onStartDestroy(bool) override {}
    void onCheckpointLoaded() override {}
    void onBecomeInactive() override {}
    void onBecomeActive() override;
    void validate(bool& ok) override { ok = true; }
};

class LKF_IphoneAdapter_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_IphoneAdapter_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_IphoneAdapter)

public:
    // Cooked with the template; the adapter reads only m_usePhoneModeTwo.
    Vec3d m_reservedVector = Vec3d(0.0f, 0.0f, 0.0f);
    StringID m_reservedId;
    bool m_reservedFlag = true;
    bool m_usePhoneModeTwo = false;
};
} // namespace ZOR
