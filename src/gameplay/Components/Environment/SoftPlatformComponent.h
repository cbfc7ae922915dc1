#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Angle.h"
#include "core/math/Vec2d.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/physics/PhysConstraint.h"

// Turns an animated actor into a soft platform: the bodies of a SoftPlatform
// sit on bones of the actor's skeletal animation, and from then on the
// bodies drive the skeleton. Every frame the bones are rebuilt from the body
// positions (stretched and turned to run from body to body), static bodies
// follow their animated bones and the constraints' rest lengths follow the
// animation; a teleport snaps the bodies back onto the animation. Needs an
// AnimLightComponent on the actor and does nothing until its mesh is loaded.

namespace ZOR
{
class AnimLightComponent;
class EventAnimUpdated;
class GameMaterial_Template;
class SoftPlatform;

class SoftPlatformComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(SoftPlatformComponent, ActorComponent, 0xC60F0FAFu)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoIndex = 0xFFFFFFFFu;

    struct BodyData
    {
        // The template's bone name as written, star included.
        StringID m_boneId;
        u32 m_boneIndex = NoIndex;
        bool m_useBoneEnd = false;
    };

    // One per skeleton bone, parents before children.
    struct SoftBoneInfo
    {
        // The body at this bone's start.
        u32 m_bodyIndex = NoIndex;
        u32 m_boneIndex = NoIndex;
        // Entry of the parent bone.
        u32 m_parentInfo = NoIndex;
        // Model space.
        Vec2d m_pos = Vec2d(0.0f, 0.0f);
        Vec2d m_scale = Vec2d(1.0f, 1.0f);
        f32 m_angle = 0.0f;
    };

    SoftPlatformComponent();
    ~SoftPlatformComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override;
    void onResourceReady() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void Update(f32 dt) override;
    void onEvent(Event* event) override;
    void onStartDestroy(bool hotReload) override;
    void onActorClearComponents() override;

    // Builds the soft platform on the bones, once the mesh exists.
    virtual void readModel();
    virtual void createSoftPlatform();
    virtual void processAnimUpdated(EventAnimUpdated* event);

    // The body whose bone name is name as written (a final "*" for a body
    // at its bone's end); NoIndex when none.
    u32 findBodyIndex(const String8& name) const;

    SoftPlatform* getSoftPlatform() const { return m_softPlatform; }
    const vector<BodyData>& getBodyBones() const { return m_bodyBones; }
    const vector<SoftBoneInfo>& getBoneInfos() const { return m_boneInfos; }
    bool isModelRead() const { return m_modelRead; }

private:
    const class SoftPlatformComponent_Template* getSoftTemplate() const;
    void destroySoftPlatform();
    // Position of body k's bone (its end with useBoneEnd); false when the
    // bone is missing or the animation cannot answer.
    bool getBodyBonePos(u32 body, Vec2d& out) const;
    void orderBonesRecursive(u32 bone, vector<u8>& visited);
    void syncPhysWithAnim();
    void updateConstraints();
    void updateTransforms();
    void updateBodyBone(u32 entry);
    void updatePhysBodyRotations();
    // World point to the actor's model space.
    Vec2d transformWorldToModel(const Vec2d& p) const;

    AnimLightComponent* m_animComponent = nullptr;
    SoftPlatform* m_softPlatform = nullptr;
    vector<BodyData> m_bodyBones;
    vector<SoftBoneInfo> m_boneInfos;
    bool m_modelRead = false;
    bool m_teleported = false;
    // The actor's model frame, refreshed by updateTransforms.
    Vec2d m_frameX = Vec2d(1.0f, 0.0f);
    Vec2d m_frameY = Vec2d(0.0f, 1.0f);
    Vec2d m_frameOrigin = Vec2d(0.0f, 0.0f);
};

class SoftPlatformComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(SoftPlatformComponent_Template, ActorComponent_Template, 0x44047C07u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(SoftPlatformComponent)

public:
    struct BodyData
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(BodyData)

        String8 m_boneName;
        bool m_isStatic = false;
        f32 m_gravityMultiplier = 1.0f;
        f32 m_windMultiplier = 1.0f;
        bool m_useBoneAngle = false;
        Angle m_angleOffset;
    };

    struct ConstraintData
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(ConstraintData)

        String8 m_bodyAName;
        String8 m_bodyBName;
        Angle m_minAngle;
        Angle m_maxAngle;
        f32 m_minLengthOffset = 0.0f;
        f32 m_maxLengthOffset = 0.0f;
        f32 m_stiffness = 1.0f;
        f32 m_damping = 0.0f;
        bool m_limitAngle = false;
        bool m_elastic = false;
    };

    SoftPlatformComponent_Template() = default;
    ~SoftPlatformComponent_Template() override = default;

    // Requests the game material; the load fails when it is set and not
    // found.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;
    bool hasLoadFailed() const { return m_loadFailed; }
    const GameMaterial_Template* getGameMaterialTemplate() const { return m_gameMaterialTemplate; }

    vector<BodyData> m_bodies;
    vector<ConstraintData> m_constraints;
    f32 m_weightMultiplier = 1.0f;
    f32 m_landingMultiplier = 1.0f;
    f32 m_hitMultiplier = 1.0f;
    f32 m_impulseMultiplier = 1.0f;
    f32 m_movingPolylineForceMultiplier = 0.0f;
    Path m_gameMaterial;
    bool m_usePhantom = false;
    ConstraintSolverIterationPrecision m_constraintPrecision = ConstraintSolverIterationPrecision_Low;

private:
    const GameMaterial_Template* m_gameMaterialTemplate = nullptr;
    bool m_loadFailed = false;
};
} // namespace ZOR
