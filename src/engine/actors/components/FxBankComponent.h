#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/math/Color.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/components/IUpdateFxInputCriteria.h"
#include "engine/blendTree/InputCriterias.h"
#include "engine/display/FxDescriptor.h"
#include "engine/display/GraphicComponent.h"

// FxBankComponent: the named particle effects of an actor. Gameplay asks the
// bank to play an effect by name; the bank takes a generator from the global
// generator pool, starts it with the effect's description and returns a
// handle (generation in the upper 16 bits, handle-table slot in the lower
// 16), with which the caller stops, moves, turns or attaches the effect to a
// bone. A handle whose effect has ended reaches nothing, even once its slot
// is reused. Every frame the bank places each running generator on the
// actor, its base, a bone or a given point, feeds it the bank's inputs,
// updates it, grows the actor's box and ends the effects whose particles are
// all gone.

namespace ZOR
{
class Actor_Template;
class AnimLightComponent;
class FxBankComponent_Template;
class PhysComponent;
class ZOR_ParticleGenerator;

// Where an effect is placed.
enum FXPlayMode : i32
{
    FXPlayMode_Actor = 0,
    FXPlayMode_ActorBase = 1,
    FXPlayMode_Bone = 2,
    FXPlayMode_Position = 3,         // the given position at the actor's depth
    FXPlayMode_PositionAndDepth = 4, // the given position with its own depth
};

class FxBankComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(FxBankComponent, GraphicComponent, 0x966B519Du)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 InvalidHandle = 0xFFFFFFFFu;
    static constexpr u16 FreeSlot = 0xFFFFu;
    // Inputs the bank writes itself.
    static constexpr u32 InputSystemTime = 0x2F5AD237u;
    static constexpr u32 InputGeneratorTime = 0x84838B9Eu;
    static constexpr u32 InputBoneAlpha = 0x22918533u;

    // How a bone turns the effect.
    enum AngleMode : i32
    {
        AngleMode_Actor = 0,         // the actor's angle plus the angle offset
        AngleMode_Bone = 1,          // the bone's angle
        AngleMode_BoneUntilLive = 2, // the bone's, then kept once particles live
    };
    enum InstanceState : u32
    {
        State_Idle = 0,
        State_Playing = 1,
        State_Stopping = 2,
    };

    struct playFxParams
    {
        i32 boneIndex = -1;
        bool useColorOverride = false;
        i32 angleMode = AngleMode_Actor;
        bool useActorBase = false;
        bool speedFromPhysics = false;
        bool applyAngle = false;
        bool useComponentAlpha = true;
        // Negative: 1.
        f32 timeScale = -1.0f;
        // Set: a feedback effect (the manager's description), else one of
        // the bank's own.
        const FxDescriptor_Template* feedbackTemplate = nullptr;
        bool skipResources = true;
        const Color* colorOverride = nullptr;
    };

    struct HandleEntry
    {
        u16 generation = 0;
        u16 instanceIndex = FreeSlot;
    };

    struct FxInstance
    {
        // Gives a pooled generator back (an owned one is deleted) and resets
        // every field but the handle.
        void clear();

        ZOR_ParticleGenerator* generator = nullptr;
        FxDescriptor* descriptor = nullptr;
        u32 state = State_Idle;
        bool useActorBase = false;
        bool speedFromPhysics = true;
        bool applyAngle = false;
        bool useComponentAlpha = true;
        bool followComponentColor = false;
        f32 extraAngle = 0.0f;
        i32 boneIndex = -1;
        i32 angleMode = AngleMode_Actor;
        Vec3d position = Vec3d(0.0f, 0.0f, 0.0f);
        f32 startDelay = 0.0f;
        StringID name = StringID(StringID::InvalidId);
        i32 playMode = FXPlayMode_Actor;
        // -1: the instance owns the generator.
        i32 poolIndex = -1;
        bool skipResources = true;
        const GFX_MATERIAL* registeredMaterial = nullptr;
        f32 alphaFactor = 1.0f;
        u32 handle = InvalidHandle;
    };

    FxBankComponent() = default;
    ~FxBankComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return !m_draw2D; }
    bool needsDraw2D() const override { return m_draw2D; }
    bool keepAlive() override;
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void batchPrimitives2D(const vector<View*>& views) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;

    // Starts the effect; its handle, or InvalidHandle for a name the bank
    // does not have, an unavailable feedback descriptor, a full bank or an
    // exhausted generator pool (nothing is left behind then).
    u32 playFx(StringID name, const playFxParams& params);
    // Emission stops and the particles die out; with onlyEndless only an
    // effect without an emission limit is stopped.
    void stopFx(u32 handle, bool onlyEndless = false);
    void stopFxImmediate(u32 handle);
    // The generator of a playing or stopping effect, or null.
    ZOR_ParticleGenerator* getParticleGenerator(u32 handle) const;
    void setFXPos(u32 handle, const Vec3d& pos, FXPlayMode mode);
    void setFXAngle(u32 handle, f32 angle);
    void attachToBone(u32 handle, u32 bone);
    bool isPlaying(u32 handle) const;

    // Handle table.
    u32 getActiveInstanceFromHandle(u32 handle) const;
    u32 acquireFXHandle(u32 index);
    void releaseFXHandle(u32& handle);

    // Forgets every description and instance.
    void clear();

    const vector<FxInstance>& getInstances() const { return m_instances; }
    const vector<HandleEntry>& getHandles() const { return m_handles; }
    const InputList& getInputs() const { return m_inputs; }
    // The value of the input with the id (0 without one).
    f32 getInputValue(StringID id) const;
    // Writes the first input with the id; nothing without one.
    void setInputValue(StringID id, f32 value);
    // The input provider (not owned; null: none).
    void setInputUpdater(IUpdateFxInputCriteria* updater) { m_inputUpdater = updater; }
    IUpdateFxInputCriteria* getInputUpdater() const { return m_inputUpdater; }
    const FxBankComponent_Template* getBankTemplate() const;

private:
    bool isInstancePlaying(const FxInstance& instance) const;
    void setPosAndAngle(FxInstance& instance);
    void setInputs(FxInstance& instance, f32 dt);
    void updateInstance(FxInstance& instance, f32 dt);
    void growActorAABB(const FxInstance& instance);
    void stopInstance(FxInstance& instance, bool onlyEndless);
    void clearInstance(FxInstance& instance);
    // Removes the instance, moving the last one into its place.
    void removeInstance(u32 index);
    void clearAllInstances();
    void releaseFeedbackDescriptors();
    FxInstance* liveInstance(u32 handle);
    const FxInstance* liveInstance(u32 handle) const;
    template <typename T>
    void setInput(StringID id, T value);
    bool isInsideAView(const ZOR_ParticleGenerator& generator, const vector<View*>& views) const;

    u16 m_handleGeneration = 0;
    vector<FxInstance> m_instances;
    AnimLightComponent* m_animLight = nullptr;
    PhysComponent* m_phys = nullptr;
    vector<HandleEntry> m_handles;
    map<StringID, u32> m_fxIndexByName;
    vector<FxDescriptor> m_descriptors;
    bool m_draw2D = false;
    InputList m_inputs;
    IUpdateFxInputCriteria* m_inputUpdater = nullptr;
    map<StringID, FxDescriptor*> m_feedbackDescriptors;
};

class FxBankComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(FxBankComponent_Template, GraphicComponent_Template, 0x00C61D05u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(FxBankComponent)

public:
    static constexpr u32 MaxActiveFxLimit = 250;

    FxBankComponent_Template() = default;
    ~FxBankComponent_Template() override = default;

    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    // The material an effect name draws with (the last description of the
    // name, or an additional feedback description), or null.
    const GFXMaterialSerializable* getFxMaterial(StringID name) const;

    vector<FxDescriptor_Template> m_fxList;
    vector<InputDesc> m_inputList;
    bool m_cullIdleOutsideViews = false;
    // At most this many effects (plus one) run at once; 250 at most.
    u32 m_maxActiveFx = 20;

private:
    map<StringID, const GFXMaterialSerializable*> m_fxMaterials;
    // The feedback names acquired from the feedback effect manager.
    vector<StringID> m_feedbackNames;
    bool m_materialsLoaded = false;
};
} // namespace ZOR
