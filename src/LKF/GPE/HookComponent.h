#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// The hook at the end of the game's rope. Free usable items of the allowed
// types that enter its detector are caught: they are held at the hook's
// point and follow the rope's end with their movement off until the player
// grabs them. A hit on the hook pushes the rope away from the attacker, and
// the player walking into it gives the rope a soft push.

namespace ZOR
{
class PhantomDetectorComponent;

class LKF_HookComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_HookComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // One item type the hook catches.
    struct CanBeHookedItem
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(CanBeHookedItem)
        i32 m_type = -1;
    };

    LKF_HookComponent() = default;
    ~LKF_HookComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onStartDestroy(bool hotReload) override;
    void Update(f32 dt) override;
    void onEvent(Event* event) override;
    virtual bool isThereItemInPlace() const { return !m_hookedActors.empty(); }

    // The rope's end moved: the hook and every held item follow it.
    void UpdateHookedActors(const Vec3d& position, f32 angle);
    // Lets every held item that still exists go, its movement back on.
    void clearHookedActor();

    const vector<ActorRef>& getHookedActors() const { return m_hookedActors; }
    const ActorRef& getRope() const { return m_rope; }

    vector<CanBeHookedItem> m_hookableTypes;
    Vec2d m_hookOffset = Vec2d(0.0f, 0.0f);
    StringID m_hitSound;
    StringID m_hookSound;

private:
    bool isHookable(u32 type) const;
    void playSound(const StringID& sound) const;
    void unregisterGlobal();

    PhantomDetectorComponent* m_detector = nullptr;
    ActorRef m_rope;
    vector<ActorRef> m_hookedActors;
    bool m_globalRegistered = false;
};

class LKF_HookComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_HookComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_HookComponent)

public:
    LKF_HookComponent_Template() = default;
};
} // namespace ZOR
