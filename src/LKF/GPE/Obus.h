#pragma once

#include "core/file/Path.h"
#include "core/math/BezierCurve.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/display/ShadowMesh.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/Tools/Curve2D.h"

// An artillery shell. Before it lands it lays a shadow on the ground under
// it that grows and darkens (and darkens the player character while it
// covers him), may tell the object under it that it is shadowed, and
// frightens every listener when the warning ends. It then flies along a
// curve to a target or as a physics body (launched, or dropped straight
// down) and explodes on its first real contact, on stopping or on bouncing:
// camera shake and pad rumble, hits on what its blast detector holds and
// what it touched, an explosion effect chosen by what it hit, a while of
// digging, and its own destruction once its effects are over.

namespace ZOR
{
class Actor;
class AnimLightComponent;
class PolyLine;
class StickToPolylinePhysComponent;

class LKF_Obus : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Obus, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 Fx_Active = 0x15F2A813u;
    static constexpr u32 Fx_ExplodeGround = 0x31D0D596u;
    static constexpr u32 Fx_ExplodeDigRegion = 0x3B63AAEBu;
    static constexpr u32 Fx_ExplodeActor = 0xBB005EBFu;
    static constexpr u32 Anim_Explode = 0x1F247F4Cu;
    // Depth distance within which the shadow reaches the player.
    static constexpr f32 ShadowDepthRange = 0.5f;
    static constexpr f32 ShadowRayLength = 20.0f;

    // The shadow strip: its ground points, size and vertices.
    struct Shadow
    {
        ShadowMesh mesh;
        f32 factor = 1.0f;
        f32 size = 1.0f;
        bool visible = false;
        u32 first = 1;
        u32 last = 3;
    };

    LKF_Obus();
    ~LKF_Obus() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override { m_elapsed = 0.0f; }
    void onEvent(Event* event) override;

    virtual f32 getVelocity() const { return m_launchSpeed; }
    virtual void launch(f32 angle, f32 speed);
    void launch(const Actor* target);

    // Who launched the shell and who used the launcher: contacts with them
    // never count and neither is hit.
    void setLaunchers(const ActorRef& launcher, const ActorRef& launcherUser)
    {
        m_launcher = launcher;
        m_launcherUser = launcherUser;
    }
    const ActorRef& getLauncher() const { return m_launcher; }
    const ActorRef& getLauncherUser() const { return m_launcherUser; }

    // Lays the shadow for the current warning progress; false (and hidden)
    // when no flat enough ground lies within reach below.
    bool updateShadow();
    void checkForShadowOnItem();
    void checkForShadowOnPlayer();
    // Whether the shell explodes this step (speed, turn or contacts); the
    // update explodes it when this answers true.
    bool checkExplode();
    void explode();

    // The shadow record, made when the load finishes (null before and after
    // the shell's life).
    const Shadow* getShadow() const { return m_shadow; }
    bool isMoving() const { return m_moving; }
    bool isDying() const { return m_dying; }
    bool isWarningSent() const { return m_warningSent; }
    f32 getElapsed() const { return m_elapsed; }
    void setElapsed(f32 elapsed) { m_elapsed = elapsed; }
    f32 getShadowFactor() const { return m_shadowFactor; }
    f32 getLifetime() const { return m_lifetime; }
    f32 getDigTimer() const { return m_digTimer; }
    const ActorRef& getShadowedItem() const { return m_shadowedItem; }
    const ActorRef& getExplosionActor() const { return m_explosionActor; }
    bool isExplosionResourceReady() const;
    u32 getLastExplosionFx() const { return m_lastExplosionFx; }

    // Instance data.
    f32 m_warningDelay = 0.0f;
    f32 m_warningDuration = 2.0f;
    f32 m_shadowMinSize = 0.5f;
    f32 m_shadowMaxSize = 2.0f;
    f32 m_fallSpeed = 5.0f;
    f32 m_launchSpeed = 0.0f;
    f32 m_launchAngle = 90.0f;
    bool m_activeAtStart = true;
    f32 m_destroyDelay = 5.0f;
    f32 m_digDelay = 0.2f;
    Path m_explosionActorPath;
    bool m_spawnOnExplode = false;
    bool m_followCurve = false;
    f32 m_startTangentLength = 5.0f;
    f32 m_endTangentLength = 5.0f;
    f32 m_endAngle = 0.0f;
    f32 m_turnSpeed = 5.0f;
    f32 m_targetHeight = 0.0f;
    f32 m_shadowStartRatio = 0.5f;
    Vec2d m_startTangent = Vec2d(0.0f, 1.0f);
    Vec2d m_endTangent = Vec2d(0.0f, 1.0f);
    u32 m_camShake = 0;
    u32 m_padRumble = 0;
    u32 m_collisionFilter = 2;
    StringID m_idleAnim = StringID("STAND");
    bool m_shadowOnItems = false;

private:
    const class LKF_Obus_Template* getObusTemplate() const;
    void createShadowBuffers();
    void destroyShadow();
    void destroyShadowBuffers();
    void buildVertices();
    void move(f32 dt);
    void physicsStep();
    Vec3d curvePos(f32 distance) const;
    void buildCurve(const Vec3d& start, const Vec3d& startIn, const Vec3d& startOut, const Vec3d& end,
                    const Vec3d& endIn, const Vec3d& endOut);
    bool isLauncher(const ObjectRef& actor) const;
    void sendHit(Actor* target) const;
    void sendShadow(const ActorRef& item, bool on) const;

    bool m_moving = false;
    bool m_warningSent = false;
    f32 m_elapsed = 0.0f;
    f32 m_shadowFactor = 1.0f;
    f32 m_lifetime = -1.0f;
    bool m_dying = false;
    f32 m_destroyCountdown = 0.0f;
    f32 m_digTimer = 0.0f;
    bool m_pendingLaunch = false;
    Vec2d m_lastVelocity = Vec2d(0.0f, 0.0f);
    ActorRef m_launcher;
    ActorRef m_launcherUser;
    ActorRef m_explosionActor;
    // The explosion actor, loaded with the shell's resources through the
    // spawn pool of its path.
    ActorSpawner m_explosionSpawner;
    ActorRef m_shadowedItem;
    StickToPolylinePhysComponent* m_movement = nullptr;
    AnimLightComponent* m_anim = nullptr;
    BezierCurve m_curve;
    f32 m_curveDistance = 0.0f;
    Shadow* m_shadow = nullptr; // owned
    u32 m_lastExplosionFx = 0;
};

class LKF_Obus_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Obus_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Obus)

public:
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    f32 m_digRadius = 2.0f;
    GFXMaterialSerializable m_shadowMaterial;
    Curve2D m_shadowSizeCurve;
    Curve2D m_shadowFactorCurve;
    bool m_noStick = false;
    f32 m_maxTurnAngle = 1.0f;
};
} // namespace ZOR
