#pragma once

#include "core/container/vector.h"
#include "core/math/BezierCurve.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/display/Primitives/Quad3DPrim.h"

// The model of a rope: a chain of point bodies hung from an owner actor, cut
// into sections (one soft platform each), laid along a Bezier curve for
// drawing. Characters stand on it, hang from it and swing on it; it pulls on
// the actor bound at its end, detects when it is taut, can be straightened
// towards its end, and is cut by swipes. It steps its own model at a fixed
// 1/60 s. Owned by the rope component, which feeds it time, events and
// touches and draws it.

namespace ZOR
{
class AABB;
class Actor;
class BezierCurveRenderer;
class Event;
class EventDRCInteract;
class EventReleaseRope;
class IRopeListener;
class PhysBody;
class Pickable;
class SoftPlatform;
class Transform3d;
class View;
struct TouchData;

class Rope
{
public:
    // The fixed step, a float slightly below 1/60 s.
    static constexpr f32 FixedStep = 0.01666666f;
    // A remainder below this after a whole step is folded into that step.
    static constexpr f32 FoldedRemainder = 0.001f;
    // Body counts from data are bounded: a longer rope is built with this
    // many segments.
    static constexpr u32 MaxSegments = 1024u;
    static constexpr u32 NoIndex = 0xFFFFFFFFu;

    enum Flags : u32
    {
        Flag_SendEndTension = 1u << 0,
        Flag_EndFixed = 1u << 1,
        Flag_ReverseCurve = 1u << 2,
        Flag_FadeAll = 1u << 3,
        Flag_WasCut = 1u << 4,
        Flag_StraightenTowardsEnd = 1u << 5,
        Flag_StartSwingDisabled = 1u << 6,
        Flag_SwingPlatform = 1u << 7,
        Flag_RigidDisabled = 1u << 8,
        Flag_Taut = 1u << 9,
        Flag_Straightening = 1u << 10,
        Flag_RigidPull = 1u << 11,
        Flag_FadeEndPiece = 1u << 12,
        Flag_FadeStartPiece = 1u << 13,
        Flag_DisableOwnerWhenFaded = 1u << 14,
    };

    // The init data's own switches.
    enum InitFlags : u32
    {
        InitFlag_UsePhantom = 1u << 0,
        InitFlag_LimitAngle = 1u << 1,
        InitFlag_Elastic = 1u << 2,
        InitFlag_ReverseCurve = 1u << 3,
        InitFlag_SwingPlatform = 1u << 4,
        InitFlag_RigidDisabled = 1u << 5,
        InitFlag_RigidPull = 1u << 6,
    };

    // What one end of a section is held by.
    class RopeBind
    {
    public:
        enum Type : u32
        {
            Type_ActorPos = 0,
            Type_AnimBone = 1,
            Type_ProceduralBone = 2,
        };

        void init(const ActorRef& actor, Type type, const StringID& boneName, bool isStatic, u32 bodyIndex);
        void clear();
        // The bound point; false when the actor, its component or the bone is missing.
        bool getPos(Vec3d& out) const;

        ActorRef m_actor;
        StringID m_boneName;
        u32 m_type = Type_ActorPos;
        bool m_isStatic = false;
        u32 m_bodyIndex = NoIndex;
    };

    class RopeSection : public BezierCurve
    {
    public:
        // Sum of the distances between consecutive bodies.
        f32 getLength() const;
        // Either bind gives a position.
        bool isAttached() const;
        // Body 0 of a reversed section, else its last body; null without bodies.
        PhysBody* getEndBody() const;
        u32 getBodyCount() const;

        SoftPlatform* m_platform = nullptr;
        f32 m_fadeTimer = 0.3f;
        f32 m_alpha = 1.0f;
        f32 m_restLength = 0.0f;
        RopeBind m_startBind;
        RopeBind m_endBind;
        f32 m_uvOffset = 0.0f;
        bool m_holdsEnd = true;
        bool m_holdsStart = true;
        bool m_reversed = false;
    };

    struct MemorizedSection
    {
        u32 m_sectionIndex = 0;
        u32 m_bodyIndex = 0;
        Vec2d m_point = Vec2d(0.0f, 0.0f);
    };

    struct RopeInitData
    {
        Actor* m_owner = nullptr;
        Vec2d m_direction = Vec2d(0.0f, -1.0f);
        f32 m_movingPolylineForceMultiplier = 0.0f;
        f32 m_weightMultiplier = 1.0f;
        f32 m_landingMultiplier = 1.0f;
        f32 m_hitMultiplier = 1.0f;
        f32 m_impulseMultiplier = 1.0f;
        StringID m_gameMaterial;
        StringID m_freeGameMaterial;
        StringID m_startPieceGameMaterial;
        StringID m_endPieceGameMaterial;
        f32 m_defaultLength = 10.0f;
        u32 m_constraintPrecision = 0;
        f32 m_lengthMultiplier = 1.0f;
        f32 m_segmentLength = 1.0f;
        f32 m_minAngle = 0.0f;
        f32 m_maxAngle = 6.2831855f;
        f32 m_minLengthOffset = 0.0f;
        f32 m_maxLengthOffset = 1.0f;
        f32 m_stiffness = 0.0f;
        f32 m_damping = 0.0f;
        f32 m_gravityMultiplier = 1.0f;
        f32 m_windMultiplier = 1.0f;
        u32 m_curveSampling = 1;
        f32 m_uvLength = 1.0f;
        f32 m_tensionForceFactor = 0.0f;
        f32 m_fadeDuration = 0.3f;
        f32 m_stretchThreshold = 0.8f;
        f32 m_cutMargin = 0.0f;
        RopeBind m_startBind;
        RopeBind m_endBind;
        f32 m_maxSwingAngle = 1.5707964f;
        f32 m_stiffPull = 4.0f;
        f32 m_swingForce = 2.5f;
        f32 m_stiffDamping = 0.9f;
        f32 m_freeDamping = 0.95f;
        f32 m_landingDragFactor = 10.0f;
        f32 m_dragDuration = 0.5f;
        bool m_stiffOnSmallSizeGrab = true;
        bool m_stiffOnNormalSizeGrab = true;
        bool m_stackHangers = true;
        u32 m_initFlags = InitFlag_UsePhantom | InitFlag_RigidPull;
    };

    Rope() = default;
    ~Rope();
    Rope(const Rope&) = delete;
    Rope& operator=(const Rope&) = delete;

    void init(const RopeInitData& data);
    void update(f32 dt);
    void onEvent(Event* event);
    void processDRCInteract(EventDRCInteract* event, f32 force);
    void processReleaseEndActor(EventReleaseRope* event, bool disableOwnerWhenFaded);
    void cutTheRope(RopeSection& section, u32 bodyIndex, ObjectRef cutter, const Vec2d& point);
    bool getEndPos(Vec3d& out) const;
    f32 getEndAlpha() const;
    void registerPhysics();
    void unregisterPhysics();
    void batchPrimitives(BezierCurveRenderer& renderer, const vector<View*>& views, bool flip);
    void updateAABB(AABB& box, f32 margin, bool withEndPrimitive) const;
    void onTeleport(const Transform3d& from, const Transform3d& to);
    void clear();
    void startDestroy();
    // The swipe test alone: fills the memorized sections.
    void checkCollideInteract(const TouchData& touch);
    // Tension force on the end (forEnd) or start actor.
    Vec2d calculateTension(const RopeSection& section, bool forEnd) const;

    bool hasFlag(u32 flag) const { return (m_flags & flag) != 0; }
    void setFlag(u32 flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    u32 getSectionCount() const { return m_sections.size(); }
    RopeSection& getSection(u32 i) { return m_sections[i]; }
    const RopeSection& getSection(u32 i) const { return m_sections[i]; }
    const vector<MemorizedSection, MemoryId::mId_Vector>& getMemorizedSections() const { return m_memorizedSections; }
    u32 getStepCount() const { return m_stepCount; }
    f32 getTimeAccumulator() const { return m_timeAccumulator; }
    f32 getLength() const { return m_length; }
    f32 getTension() const { return m_tension; }
    f32 getPreviousTension() const { return m_previousTension; }
    Actor* getOwner() const { return m_owner; }
    void setListener(IRopeListener* listener) { m_listener = listener; }
    Quad3DPrim& getEndPrimitive() { return m_endPrimitive; }
    f32 getStraightenRamp() const { return m_straightenRamp; }

    ActorRef m_linkedEndActor;

private:
    void updateFixedDT(f32 dt);
    void updateRigid(RopeSection& section);
    void setForceGravityTowardsPoint(const Vec3d& target, RopeSection& section, f32 dt);
    void removeForceGravityTowardsPoint(RopeSection& section);
    void updateBezier(SoftPlatform* platform, BezierCurve& curve, bool reversed) const;
    void setCurveRenderPoint(BezierCurve& curve, u32 i, const Vec3d& pos, const Vec3d& inCtrl,
                             const Vec3d& outCtrl) const;
    void restoreSwingParameters(RopeSection& section);
    void setupEndRope(u32 sectionIndex, u32 n);
    void processUserTransfer(RopeSection& section, RopeSection& piece, u32 n);
    void letPieceGo(RopeSection& section);
    void makeBodyStatic(PhysBody* body, bool isStatic, bool registered);
    void setPolylineMaterial(RopeSection& section, const StringID& material);
    void chooseMaterial(RopeSection& section);
    void destroySection(RopeSection& section);
    Vec3d ownerPos() const;

    vector<MemorizedSection, MemoryId::mId_Vector> m_memorizedSections;
    vector<RopeSection, MemoryId::mId_Vector> m_sections;
    u32 m_curveSampling = 0;
    Actor* m_owner = nullptr;
    StringID m_gameMaterial;
    StringID m_freeGameMaterial;
    StringID m_startPieceGameMaterial;
    StringID m_endPieceGameMaterial;
    f32 m_timeAccumulator = 0.0f;
    u32 m_stepCount = 0;
    f32 m_tensionForceFactor = 0.0f;
    f32 m_length = 0.0f;
    f32 m_uvLength = 1.0f;
    f32 m_fadeDuration = 0.3f;
    f32 m_cutMargin = 0.0f;
    Quad3DPrim m_endPrimitive;
    IRopeListener* m_listener = nullptr;
    f32 m_previousTension = 0.0f;
    f32 m_tension = 0.0f;
    f32 m_savedWeightMultiplier = 0.0f;
    f32 m_savedImpulseMultiplier = 0.0f;
    f32 m_minAngle = 0.0f;
    f32 m_maxAngle = 0.0f;
    bool m_limitAngle = false;
    f32 m_stiffness = 0.0f;
    f32 m_damping = 0.0f;
    f32 m_gravityMultiplier = 1.0f;
    f32 m_stretchThreshold = 0.8f;
    u32 m_flags = Flag_RigidDisabled | Flag_RigidPull;
    f32 m_straightenRamp = 1.0f;
};

// Told of every cut, with the section the cut made.
class IRopeListener
{
public:
    virtual ~IRopeListener() = default;
    virtual void onRopeCut(Rope* rope, Rope::RopeSection& section, const Vec2d& point, const Vec2d& direction,
                           ObjectRef cutter, u32 sectionIndex) = 0;
};
} // namespace ZOR
