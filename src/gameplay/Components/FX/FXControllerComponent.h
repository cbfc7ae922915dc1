#pragma once

#include "core/container/vector.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "engine/UI/FXControl.h"
#include "engine/actors/ActorComponent.h"

// FXControllerComponent: the effect controller gameplay plays its effects
// and sounds through. What is here so far is what the effect banks read of
// its template: the feedback tags, the names of the feedback effects whose
// descriptions a bank on the same actor acquires from the feedback effect
// manager. The engine reads them through the hook installFxControllerHooks
// sets.

namespace ZOR
{
class GameMaterial_Template;

class FXControllerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FXControllerComponent, ActorComponent)

public:
    FXControllerComponent() = default;
    ~FXControllerComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // Effect instances started from the template's controls.
    static constexpr u32 InvalidHandle = 0xFFFFFFFFu;
    struct FXInstance
    {
        u32 m_handle = InvalidHandle;
        StringID m_control;
        Vec3d m_pos = Vec3d::Zero();
        bool m_hasPos = false;
    };

    // The template's control of that name, or null.
    const FXControl* getFXControlFromName(const StringID& name) const;
    // Starts an instance of the named control; its handle, or InvalidHandle
    // when the template has no such control.
    u32 playFX(StringID name);
    void setFXPosFromHandle(u32 handle, const Vec3d& pos, bool hasPos);
    // Stops every instance started from the named control.
    void stopFXFromName(StringID name, bool immediate);
    // Whether the instance of that handle still plays (started and not
    // stopped).
    bool isPlayingFromHandle(u32 handle) const;
    // Whether any instance plays (the answer to EventQueryIsPlayingFX).
    bool isPlaying() const { return !m_instances.empty(); }
    // Stops the instance with this handle; an unknown handle does nothing.
    void stopFXFromHandle(u32 handle, bool immediate, bool keepParticles, bool keepSounds);
    // Stops every instance.
    void stopAllFX(bool immediate, bool keepParticles, bool keepSounds);
    const vector<FXInstance>& getInstances() const { return m_instances; }

    // The game material under the actor (invalid: none) and, over a frieze,
    // that frieze's material record (not owned); written by the owner's
    // ground-material update, read by the effects that depend on the ground.
    const StringID& getMaterialId() const { return m_materialId; }
    void setMaterialId(const StringID& id) { m_materialId = id; }
    const GameMaterial_Template* getMaterialRecord() const { return m_materialRecord; }
    void setMaterialRecord(const GameMaterial_Template* record) { m_materialRecord = record; }

private:
    vector<FXInstance> m_instances;
    u32 m_nextHandle = 0;
    StringID m_materialId;
    const GameMaterial_Template* m_materialRecord = nullptr;
};

class FXControllerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FXControllerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(FXControllerComponent)

public:
    FXControllerComponent_Template() = default;
    ~FXControllerComponent_Template() override = default;

    const vector<StringID>& getFeedbackTags() const { return m_feedbackTags; }

    vector<StringID> m_feedbackTags;
    // The actor's playable effects, by name.
    vector<FXControl> m_controls;
};

// Lets the engine's effect banks read the feedback names of an actor
// template's effect controller.
void installFxControllerHooks();
} // namespace ZOR
