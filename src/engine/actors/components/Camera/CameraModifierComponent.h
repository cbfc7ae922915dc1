#pragma once

#include "core/math/AABB.h"
#include "engine/actors/ActorComponent.h"
#include "engine/actors/components/Camera/CamModifier.h"
#include "engine/curves/BaseCurveParams.h"

// A camera modifier zone: marks a rectangle of the level (the actor's box)
// whose camera parameters the in-game camera takes while its subjects are
// inside. A zone has a priority, optional blending bands along two sides,
// constraint edges that limit the camera view, and constraint extensions that
// push an edge outwards for a while when a subject stands beyond it.

namespace ZOR
{
class CameraModifierComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CameraModifierComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Side : u32
    {
        Side_Left = 0,
        Side_Right = 1,
        Side_Top = 2,
        Side_Bottom = 3,
        SideCount = 4,
    };
    enum ExtendState : u32
    {
        State_Idle = 0,
        State_Extending = 1,
        State_Retracting = 2,
        State_Holding = 3,
    };

    // A retraction interrupted by a new request, going on in the background.
    struct ExtendedParamsDecrease
    {
        f32 m_progress = 0.0f;
        f32 m_speed = 0.0f; // progress per second
    };
    struct ExtendedParams
    {
        f32 m_progress = 0.0f;
        f32 m_speed = 0.0f; // progress per second
        u32 m_state = State_Idle;
        ExtendedParamsDecrease m_decrease;
    };
    struct Border
    {
        f32 m_threshold = 0.0f;
        f32 m_invWidth = 0.0f; // 0: no band
    };

    CameraModifierComponent();

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onSceneActive() override;
    void onSceneInactive() override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onDepthChanged(f32, f32) override { init(); }
    void onScaleChanged(const Vec2d&, const Vec2d&) override { init(); }
    void onFlipChanged() override { init(); }
    void onEvent(Event* event) override;

    void init();
    void registerCameraModifier();
    void unregisterCameraModifier();
    void enable();
    void disable();
    void addLookAtOffset(const Vec3d& offset) { m_modifier.m_lookAtOffset += offset; }

    AABB getModifierAABB() const;
    AABB getModifierAABBCur() const;
    AABB getModifierAABBDest() const;
    AABB getModifierAABBMax() const;
    // The weight of this zone at the point, in [0, 1]; when asked, the strip
    // one unit wide just outside the band's side goes to neighbourBox.
    f32 getBorderBlending(const Vec2d& point, AABB& neighbourBox, bool wantNeighbour) const;

    void setConstraintExtended(u32 side, f32 amount);
    void setConstraintExtendedToDest(u32 side);
    void setConstraintExtendedLeft(f32 amount) { setConstraintExtended(Side_Left, amount); }
    void setConstraintExtendedRight(f32 amount) { setConstraintExtended(Side_Right, amount); }
    void setConstraintExtendedTop(f32 amount) { setConstraintExtended(Side_Top, amount); }
    void setConstraintExtendedBottom(f32 amount) { setConstraintExtended(Side_Bottom, amount); }
    // Complete a side's extension at once: progress 1, push at its destination.
    void setConstraintExtendedLeftToDest() { setConstraintExtendedToDest(Side_Left); }
    void setConstraintExtendedRightToDest() { setConstraintExtendedToDest(Side_Right); }
    void setConstraintExtendedTopToDest() { setConstraintExtendedToDest(Side_Top); }
    void setConstraintExtendedBottomToDest() { setConstraintExtendedToDest(Side_Bottom); }
    void resetExtension();
    void updateConstraintExtended(f32 dt);

    // The priority, everywhere flag, parameters and template of the zone.
    const CamModifier& getModifier() const { return m_modifier; }
    CamModifier& getModifier() { return m_modifier; }
    const CamModifierUpdate& getModifierUpdate() const { return m_modifierUpdate; }
    const CamModifier_Template* getModifierTemplate() const;
    bool isEverywhere() const { return m_everywhere; }
    void setEverywhere(bool everywhere) { m_everywhere = everywhere; }
    u32 getCameraManagerMask() const { return m_cameraManagerMask; }
    void setCameraManagerMask(u32 mask) { m_cameraManagerMask = mask; }
    const AABB& getLocalBox() const { return m_localBox; }
    void setLocalBox(const AABB& box) { m_localBox = box; }
    bool isEnabled() const { return m_enabled; }
    bool isRegistered() const { return m_registered; }
    const Vec2d& getZoneNeutralOverride() const { return m_zoneNeutralOverride; }
    // Current and destination push per side, indexed by Side.
    f32 getExtensionCur(u32 side) const { return m_extensionCur[side]; }
    f32 getExtensionDest(u32 side) const { return m_extensionDest[side]; }
    f32 getExtensionOffset(u32 side) const;
    const ExtendedParams& getExtendedParams(u32 side) const { return m_extendedParams[side]; }
    const Border& getBorder(u32 side) const { return m_borders[side]; }

protected:
    void updateAABB();
    void initBorderBlendings();
    void limitBlendingZone(bool vertical);
    void initConstraintsExtended();
    void initLockedAxes();
    void updateExtendedParams(u32 side, f32 dt);
    ConstraintExtended& getConstraintExtended(u32 side);
    const ConstraintExtended& getConstraintExtended(u32 side) const;

    u32 m_cameraManagerMask = 3;
    bool m_everywhere = false;
    CamModifier m_modifier;
    AABB m_localBox{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};

    bool m_enabled = true;
    bool m_registered = false;
    CamModifierUpdate m_modifierUpdate;
    ExtendedParams m_extendedParams[SideCount];
    Vec3d m_lastPosition{0.0f, 0.0f, 0.0f};
    f32 m_extensionCur[SideCount] = {0.0f, 0.0f, 0.0f, 0.0f};
    f32 m_extensionDest[SideCount] = {0.0f, 0.0f, 0.0f, 0.0f};
    LogisticParams m_extensionCurve;
    Border m_borders[SideCount];
    Vec2d m_zoneNeutralOverride{0.0f, 0.0f};
};

class CameraModifierComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CameraModifierComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(CameraModifierComponent)

public:
    CamModifier_Template m_modifierTemplate;
    Vec2d m_defaultScale{32.4f, 18.225f};
};
} // namespace ZOR
