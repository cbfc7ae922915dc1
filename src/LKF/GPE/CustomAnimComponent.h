#pragma once

#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Three animations chosen by the actor's own horizontal motion (standing,
// moving towards -x, moving towards +x), with a play rate that may follow the
// speed; a hit reaction; and LKF_CustomAnimEvt to play any animation.

namespace ZOR
{
class AnimLightComponent;
class CSerializerObject;
class FXControllerComponent;

class LKF_CustomAnimComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_CustomAnimComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // The effect played on a hit or on request.
    static constexpr u32 HitFx = 0x31D0D596u;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onBecomeActive() override;
    void onStartDestroy(bool hotReload) override;
    void Update(f32 dt) override;
    void onEvent(Event* event) override;

    // Starts the animation unless it is the one playing (default blending);
    // nothing until the animation component is loaded.
    void PlayAnim(const StringID& anim);

    bool m_motionAnims = true;
    StringID m_animIdle;
    StringID m_animLeft;
    StringID m_animRight;
    f32 m_minSpeed = 0.01f;
    bool m_scaleRate = true;
    f32 m_referenceSpeed = 1.0f;
    StringID m_animHit;

private:
    void serializeAnim(CSerializerObject* serializer, const char* label, StringID& id, u32 flags);
    StringID playingAnim() const;
    void setPlayRate(f32 rate);

    Vec2d m_lastPosition = Vec2d(0.0f, 0.0f);
    AnimLightComponent* m_anim = nullptr;
    FXControllerComponent* m_fx = nullptr;
};

class LKF_CustomAnimComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_CustomAnimComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_CustomAnimComponent)
};
} // namespace ZOR
