#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/components/Camera/BaseCameraComponent.h"
#include "engine/actors/components/Camera/CamModifier.h"
#include "engine/curves/BaseCurveParams.h"

// The camera that follows the camera subjects during play. It keeps one
// controller per subject (a dead zone dragged by the subject, a camera base
// following the zone, a target shifted ahead of the subject), picks the
// modifier zone holding the subjects and takes its parameters, averages the
// targets by weight, backs off when subjects spread apart, keeps the view
// inside the constraint zone, rolls, and blends and smooths the result.
//
// Time bases: subject and zone speeds are measured per update and scaled by
// 60; blend and smoothing coefficients act once per update; weight, blend and
// extension times are seconds through dt.

namespace ZOR
{
class Actor;
class CameraModifierComponent;

class InGameCameraComponent : public BaseCameraComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(InGameCameraComponent, BaseCameraComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 MaxControllers = 50;

    struct SubjectStance
    {
        enum Flags : u16
        {
            VerticalFree = 1u << 0,
            VerticalFreeEnded = 1u << 1,
            VerticalFreeStarted = 1u << 2,
            UseLookDirection = 1u << 3,
            FacingReversed = 1u << 4,
            FacingReversedBefore = 1u << 5,
            FacingReversedOnce = 1u << 6,
            FacingReversedOnceBefore = 1u << 7,
            HoldRequest = 1u << 8,
            HoldRequestBefore = 1u << 9,
            IsPlayer = 1u << 10,
            LockedPositionActive = 1u << 11,
            LockedPositionActiveBefore = 1u << 12,
            IsLead = 1u << 13,
        };

        bool has(u16 flag) const { return (m_flags & flag) != 0; }
        void set(u16 flag, bool on) { m_flags = on ? u16(m_flags | flag) : u16(m_flags & ~flag); }
        void initSubjectStance();

        ObjectRef m_subject;
        Vec2d m_facing{0.0f, 0.0f};
        Vec2d m_lookDirection{0.0f, 0.0f};
        Vec2d m_lockedPosition{0.0f, 0.0f};
        Vec2d m_previousLockedPosition{0.0f, 0.0f};
        Vec2d m_verticalPush{0.0f, 0.0f};
        u16 m_flags = 0;
    };

    struct BlendedParam
    {
        void blend(const BlendedParam& a, const BlendedParam& b, f32 t);
        void blendSmooth(const BlendedParam& target, BlendedParam& speed, f32 maxSpeed, f32 dt);
        // Every field 0, the field of view included: speeds at rest.
        static BlendedParam zero();

        Vec3d m_offset{0.0f, 0.0f, 0.0f};
        f32 m_focale = 0.7853982f;
        f32 m_depth = 0.0f;
        f32 m_screenRatioBlend = 0.0f;
        Vec2d m_screenRatioOffset{0.0f, 0.0f};
        Vec3d m_position{0.0f, 0.0f, 0.0f};
    };

    struct Controller
    {
        explicit Controller(InGameCameraComponent* owner = nullptr);

        void teleport(Vec3d p);
        void update();
        void setSubject(const Actor* actor);
        void setSubjectAABB(const Actor* actor);
        void setSubjectLockedPosition();
        void setSubjectSpeed(const Vec2d& centre);
        void setZone();
        void setZoneOffsetX();
        void setZoneOffsetY();
        void setZoneSpeed();
        void setControllerScreenRealLimit();
        void setCameraBase();
        void setCameraBasePosition();
        void setCameraBasePositionY();
        void setCameraBasePositionYDest();
        void increazeCameraMovingBaseSpeedAverageAbsOfTarget();
        void setCameraBaseBlendX();
        void setCameraBaseBlendY();
        bool isRayCastCollisionUp();
        bool isRayCastCollisionDown();
        void setCameraTargetDecentering();
        void setCameraTargetDecenteringX();
        void setCameraTargetDecenteringXBlendAndInertie();
        void setCameraTargetDecenteringDirectionX();
        f32 getCameraTargetDecenteringDestinationX();
        void resetCameraTargetDecentering();
        void setCameraTargetPos();
        void setScreenTarget();
        void setIgnoreZ(bool ignore);
        bool isRegistered() const { return m_registered != 0.0f; }
        void endHold();

        f32 m_startDepth = 0.0f;
        InGameCameraComponent* m_owner = nullptr;
        f32 m_weight = 0.0f;
        f32 m_weightProgress = 0.0f;
        f32 m_registered = 1.0f;
        f32 m_weightInSpeed = 0.0f;
        bool m_keepAlive = false;
        SubjectStance m_stance;
        AABB m_subjectBox{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
        Vec2d m_previousCenter{0.0f, 0.0f};
        Vec2d m_subjectSpeed{0.0f, 0.0f};
        Vec2d m_subjectCenter{0.0f, 0.0f};
        f32 m_depth = 0.0f;
        f32 m_lockedPositionBlend = 0.0f;
        bool m_justTeleported = false;
        bool m_isMain = false;
        bool m_wasMain = false;
        AABB m_zone{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
        Vec2d m_zoneOffset{0.0f, 0.0f};
        Vec2d m_zoneSpeedScaled{0.0f, 0.0f};
        Vec2d m_zoneSpeed{0.0f, 0.0f};
        Vec2d m_zoneCenter{0.0f, 0.0f};
        bool m_ignoreZ = false;
        f32 m_ignoreZDepth = 3.4028235e38f;
        AABB m_screenReal{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
        f32 m_screenLimitY = 0.0f;
        f32 m_screenLimitHeight = 0.0f;
        f32 m_riseSpeedLimit = 0.0f;
        f32 m_heightAboveBottom = 0.0f;
        f32 m_lowness = 0.0f;
        AABB m_screenTarget{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
        Vec3d m_cameraBase{0.0f, 0.0f, 0.0f};
        f32 m_baseYDest = 0.0f;
        Vec2d m_baseMove{0.0f, 0.0f};
        Vec2d m_baseSpeedAbs{0.0f, 0.0f};
        Vec2d m_baseSpeed{0.0f, 0.0f};
        Vec2d m_baseBlend{0.0f, 0.0f};
        bool m_holdY = false;
        f32 m_baseYFactor = 0.0f;
        Vec3d m_target{0.0f, 0.0f, 0.0f};
        Vec2d m_decentering{0.0f, 0.0f};
        Vec2d m_decenteringDest{0.0f, 0.0f};
        f32 m_decenteringSpeed = 0.0f;
        f32 m_decenteringApplySpeed = 0.0f;
        f32 m_decenteringDirection = 0.0f;
        f32 m_lastDirection = 0.0f;
        Vec2d m_speedAverageAbs{0.0f, 0.0f};
        Vec2d m_speedAverage{0.0f, 0.0f};
        f32 m_decenteringBlend = 0.0f;
        f32 m_decenteringInertia = 0.0f;
        f32 m_decenteringDestFactor = 0.0f;
        Vec2d m_rayDownOffset{0.0f, 0.0f};
        f32 m_rayDownLength = 0.0f;
        bool m_rayDownHit = false;
    };

    InGameCameraComponent();
    ~InGameCameraComponent() override;

    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;

    void getCameraData(CameraData& data) const override;
    void teleport(const Vec3d& p) override;
    void onManagerUpdate(f32 dt) override;
    CameraModifierComponent* getCameraModifier(bool constraint) const override;
    Actor* getMainSubject() const override;
    bool isInGameCamera() const override { return true; }

    // Hooks of the game's own in-game camera.
    virtual Actor* getMainActivePlayer() const { return nullptr; }
    virtual void setSubjectStance(SubjectStance*, const AABB&) {}
    virtual bool isPlayingPageSequence(ObjectRef) { return false; }
    virtual bool isPlayingShooter(ObjectRef) { return false; }

    // ---- read access for the game, tests and tools
    const vector<Controller, MemoryId::mId_Vector>& getControllers() const { return m_controllers; }
    Controller* getMainController() const { return m_mainController; }
    const CamModifierUpdate& getCurrentParams() const { return m_currentParams; }
    const CamModifierUpdate& getWorkParams() const { return m_workParams; }
    const BlendedParam& getSmoothed() const { return m_smoothed; }
    const BlendedParam& getBlendTarget() const { return m_blendTarget; }
    const Vec3d& getTargetAverage() const { return m_targetAverage; }
    const Vec3d& getCameraReal() const { return m_cameraReal; }
    const Vec3d& getConstraintOffset() const { return m_constraintOffset; }
    const AABB& getScreenReal() const { return m_screenReal; }
    const AABB& getSubjectsBox() const { return m_subjectsBox; }
    const Vec2d& getZoneNeutral() const { return m_zoneNeutral; }
    const Vec3d& getUp() const { return m_up; }
    f32 getRoll() const { return m_roll; }
    f32 getDepth() const { return m_depth; }
    f32 getDezoom() const { return m_dezoom; }
    f32 getReferenceDepth() const { return m_referenceDepth; }
    f32 getBorderBlending() const { return m_borderBlending; }
    bool isBorderBlendingActive() const { return m_borderBlendingActive; }
    f32 getBlendProgress() const { return m_blendProgress; }
    f32 getSmoothingFactor() const { return m_smoothingFactor; }
    f32 getConstraintMaxDepth() const { return m_constraintMaxDepth; }
    f32 getConstraintDepthExtra() const { return m_constraintDepthExtra; }
    u32 getActiveSubjectCount() const { return m_activeSubjectCount; }
    CameraModifierComponent* getConstraintModifier() const { return m_constraintModifier; }
    f32 getZoneSpeedFactor() const { return m_zoneSpeedFactor; }
    // The neutral zone size shared by all in-game cameras.
    static const Vec2d& getSharedZoneNeutral() { return s_zoneNeutral; }

    // ---- steps (public for the game's camera code)
    void setScreenAABB(AABB& box, const Vec2d& centre, f32 distance) const;
    void setScreenAABBLongBy2(Vec2d& half, f32 distance) const;
    void addControllers(bool teleportFirst);
    void removeControllers();
    void setControllersSubject();
    void updateSubjectGlobalDatas(const Controller& controller);
    void setControllersWeight(f32 dt);
    void setControllersPosition();
    bool setMainController(f32 dt);
    void setMainActiveController(f32 dt);
    void projectAABB(AABB& box, f32 depth, f32 planeDepth) const;
    void setModifiers();
    void updateModifiers();
    void setZoneNeutral();
    void blendingModifiers();
    void setModifierLookAtOffset(CamModifierUpdate& params);
    void setCameraTargetAverage();
    void updateVisibility();
    void setDezoomDest();
    Vec2d getVisibilityOffset() const;
    void setScreenTargetAverage();
    void setScreenReal();
    void setCameraReal();
    // Constraints.
    void setModifierConstraint();
    void setConstraintContinuity();
    void resetConstraints();
    void updateConstraints();
    void setConstraintAABB();
    void setConstraintMatchView();
    void setConstraintX();
    void setConstraintY();
    void setConstraintZ();
    void testConstraintExtendedAxeX();
    void testConstraintExtendedAxeY();
    // Blending.
    void getBlendedParamFrom(const CameraModifierComponent* zone, BlendedParam& p) const;
    void setBorderBlending();
    void finalBlending(f32 dt);

protected:
    const CamModifier_Template& getTemplateParams() const;
    bool isCutRequested() const;
    f32 getScreenRatio() const;
    f32 getReferenceRatio() const;
    void dropAllControllers();

    CamModifierUpdate m_currentParams;
    CamModifierUpdate m_workParams;
    f32 m_angle = 0.0f;
    f32 m_roll = 0.0f;
    f32 m_rollBlend = 0.1f;
    Vec3d m_up{0.0f, 1.0f, 0.0f};
    u32 m_mode = 0;
    u32 m_activeSubjectCount = 0;
    u32 m_previousActiveSubjectCount = 0;
    vector<Controller, MemoryId::mId_Vector> m_controllers;
    Controller* m_mainController = nullptr;
    f32 m_mainPlayerTimer = 0.0f;
    bool m_visibilityOffsetAllowed = true;
    bool m_leadSubjectFound = false;
    f32 m_referenceDepth = 0.0f;
    Vec2d m_zoneNeutral{0.2f, 0.3f};
    f32 m_weightInSpeed = 0.0f;
    f32 m_weightOutSpeed = 0.0f;
    AABB m_subjectsBox{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    f32 m_subjectsDepth = 0.0f;
    AABB m_screenTargetBox{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    Vec3d m_targetAverage{0.0f, 0.0f, 0.0f};
    Vec2d m_subjectsCenter{0.0f, 0.0f};
    f32 m_dezoom = 0.0f;
    AABB m_screenReal{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    Vec2d m_screenRealHalfSize{1.0f, 1.0f};
    f32 m_depth = 13.0f;
    Vec3d m_cameraReal{0.0f, 0.0f, 0.0f};
    BlendedParam m_blendTarget;
    BlendedParam m_blendStart;
    BlendedParam m_smoothSpeed = BlendedParam::zero();
    BlendedParam m_smoothed;
    BlendedParam m_borderSource;
    f32 m_blendProgress = 0.0f;
    f32 m_smoothingFactor = 0.0f;
    f32 m_smoothingFactorSpeed = 0.0f;
    bool m_borderBlendingActive = false;
    bool m_borderBlendingWasActive = false;
    bool m_constraintChanged = false;
    bool m_constraintLost = false;
    bool m_modifierChanged = false;
    CameraModifierComponent* m_cameraModifier = nullptr;
    f32 m_borderBlending = 1.0f;
    bool m_continuityX = false;
    bool m_continuityY = false;
    // minimum x, maximum x, maximum y, minimum y
    f32 m_continuityOffset[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    AABB m_constraintBox{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    AABB m_constraintViewBox{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    Vec3d m_constraintOffset{0.0f, 0.0f, 0.0f};
    f32 m_constraintMaxDepth = 3.4028235e38f;
    f32 m_constraintDepthExtra = 0.0f;
    bool m_matchViewX = false;
    bool m_matchViewY = false;
    CameraModifierComponent* m_constraintModifier = nullptr;
    LogisticParams m_weightCurve;
    f32 m_zoneSpeedFactor = 1.0f;
    AABB m_visibilityBox{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    AABB m_screenAtDepthBox{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    AABB m_screenAtMaxDepthBox{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    f32 m_constraintDepthExtraUsed = 0.0f;
    Vec2d m_visibilityLimit{0.0f, 0.0f};
    Vec2d m_visibilityMarginInUse{0.0f, 0.0f};

    static Vec2d s_zoneNeutral;
};

class InGameCameraComponent_Template : public BaseCameraComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(InGameCameraComponent_Template, BaseCameraComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(InGameCameraComponent)

public:
    CamModifier_Template m_modifierTemplate;
};

// Glides a value towards a target: the wished speed is a tenth of the
// distance (a share of it for vectors in three dimensions), capped at twice
// the maximum speed; the change of speed is capped by 2 sqrt(max) dt and the
// speed by the remaining distance. Speeds are per update.
void smoothMove(f32& value, f32& speed, const f32& target, f32 maxSpeed, f32 dt);
void smoothMove(Vec2d& value, Vec2d& speed, const Vec2d& target, f32 maxSpeed, f32 dt);
void smoothMove(Vec3d& value, Vec3d& speed, const Vec3d& target, f32 maxSpeed, f32 dt);
} // namespace ZOR
