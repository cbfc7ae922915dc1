#pragma once

#include "LKF/Basic/LKF_InputListener.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/Tools/Curve2D.h"

// The scrolling arcade sequence played inside a level: the actor carrying
// this component is the player element, steered by the pad, which takes
// hits from the elements touching it and crashes after m_maxHits of them.
// Gameplay and decor elements come from per-element pools, are spawned by
// level events and on the music metronome's beats, and travel along
// perspective paths between their start point and the vanishing point (or
// sideways across the screen); the road's scroll speed follows the tempo.

namespace ZOR
{
class AnimLightComponent;
class LKF_EventHit;
class LKF_EventGameAndWatchEventToSpawn;
class PhantomDetectorComponent;

// One spawnable element: how it is flipped when it starts and what it is.
struct GAWSpawnElement
{
    enum FlipType : i32
    {
        Flip_Never = 0,
        Flip_Random = 1,
        Flip_RightOfVanish = 2,
        Flip_LeftOfVanish = 3,
    };
    i32 m_flipType = Flip_Never;
    // An actor (act) or template (tpl) path comes from a pool; any other
    // file is spawned as a sub-scene.
    Path m_path;

    void Serialize(CSerializerObject* serializer, u32 flags);
};

// A decor spawn pattern: decor element indices chosen per beat.
struct GAWPattern
{
    enum Kind : i32
    {
        Kind_Sequential = 0,
        Kind_Accented = 1,
        Kind_Random = 2,
    };
    GAWPattern();

    i32 m_kind = Kind_Accented;
    vector<u16, MemoryId::mId_Vector> m_values;
    bool m_sameOnBothSides = true;

    // One value drawn from the shared generator: skipFirst leaves value 0
    // out (two values: value 1 without a draw); otherwise one value is
    // given without a draw. 0 for a pattern without the values asked for.
    u16 getRandomElement(bool skipFirst) const;
    void Serialize(CSerializerObject* serializer, u32 flags);
};

class GameAndWatchComponent : public ActorComponent, public ITouchListener, public LKF_InputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GameAndWatchComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum MoveMode : i32
    {
        Move_None = 0,
        Move_Steer = 1,
        Move_Free = 2,
        Move_Still = 3,
    };
    enum SpawnType : i32
    {
        Spawn_Gameplay = 0,
        Spawn_Decor = 1,
    };
    // Most elements alive at once.
    static constexpr u32 MaxSpawnedElements = 128;
    static constexpr u16 NoFireElement = 0xFFFF;
    // Seconds after the crash before the restore from death is asked for.
    static constexpr f32 CrashRestoreDelay = 0.25f;
    // Seconds a touch must last before its point becomes the target.
    static constexpr f32 TouchSettleTime = 0.05f;
    // Swipes shorter than this (screen units) never fire.
    static constexpr f32 MinFireSwipe = 50.0f;

    struct GAWSpawner
    {
        bool m_sceneSpawn = false;
        bool m_registered = false;
        ActorSpawner m_spawner;
    };

    struct GAWSpawnedData
    {
        ActorRef m_actor;
        SpawnType m_type = Spawn_Gameplay;
        u16 m_index = 0;
        Vec3d m_startPos = Vec3d(0.0f, 0.0f, 0.0f);
        bool m_started = false;
        f32 m_time = 0.0f;
        // Sign: direction along the path (0 or above: toward the vanishing
        // point); size: speed factor.
        f32 m_direction = 1.0f;
        // Seconds to hold at m_holdAt; -1 holds until released.
        f32 m_holdTime = 0.0f;
        f32 m_holdCountdown = 0.0f;
        // Path progress to hold at; 0 or below: never.
        f32 m_holdAt = -1.0f;
        StringID m_nameId;
    };

    GameAndWatchComponent() = default;
    ~GameAndWatchComponent() override;
    GameAndWatchComponent(const GameAndWatchComponent&) = delete;
    GameAndWatchComponent& operator=(const GameAndWatchComponent&) = delete;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void Update(f32 dt) override;
    void onEvent(Event* event) override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;

    // Pad and keyboard actions.
    void Receive(u32 player, f32 value, const StringID& action) override;
    // The frame's touches: a touch steers toward its point after
    // TouchSettleTime, an upward swipe asks for a shot.
    void Receive(const TouchDataList& touches) override;

    void UpdateMove(f32 dt);
    // Letters the detector touches are asked to be picked up (interaction
    // query of kind 4 from this actor).
    void Detect();
    Vec3d getVanishPoint() const;
    // The first linked child actor carrying the tag, else null.
    Actor* getLinkedActorByTag(const StringID& tag) const;

    // ---- spawning, patterns and scrolling
    bool spawn(const Vec3d& pos, SpawnType type, u16 index, const String8& name, f32 direction, f32 holdTime,
               f32 holdAt);
    Path getGameplayElementPath(u16 index) const;
    Path getDecorElementPath(u16 index) const;
    i32 getFlipType(SpawnType type, u16 index) const;
    GAWSpawnedData* getSpawnedElement(const StringID& id, bool fromBack);
    Actor* getSpawnedActor(const StringID& id, bool fromBack);
    void UpdateScroll(f32 dt);
    // Scrolls the linked friezes and meshes at the scroll speed: a frieze's
    // scrolling UV animations keep their direction and take the speed; a
    // mesh's materials scroll in v at the speed over their pair's second
    // value (not at all when that value is 0).
    void UpdateTextureScroll(f32 dt);
    void UpdateMetronome();
    void MetronomeSpawn();
    void UpdateFire();

    // The scroll speed the tempo of a beat duration asks for: the minimum
    // at 80 beats per minute or slower, the maximum at 180 or faster. A
    // beat duration of 0 or below has no tempo and gives the minimum.
    static f32 targetScrollSpeed(f32 beatDuration, f32 minSpeed, f32 maxSpeed);
    // The beat number at elapsed time t: 0 without a beat duration.
    static u32 beatAt(f32 elapsedTime, f32 beatDuration);
    // The rate of path progress per second for a direction (0 when the
    // scroll speed or the progress factor is 0).
    f32 progressRate(f32 direction) const;

    const vector<GAWSpawnedData, MemoryId::mId_Vector>& getSpawnedElements() const { return m_spawnedElements; }

    // ---- serialized
    i32 m_moveMode = Move_None;
    f32 m_padSteerFactor = 0.7f;
    f32 m_moveSpeed = 3.0f;
    f32 m_farLeanDistance = 3.5f;
    f32 m_maxSideOffset = 4.5f;
    u32 m_maxHits = 3;
    f32 m_hitCooldown = 0.5f;
    vector<GAWSpawnElement, MemoryId::mId_Vector> m_gameplayElements;
    vector<GAWSpawnElement, MemoryId::mId_Vector> m_decorElements;
    vector<GAWPattern, MemoryId::mId_Vector> m_patterns;
    i32 m_scrollMode = 0;
    f32 m_progressFactor = 10.0f;
    f32 m_spawnRate = 0.5f;
    f32 m_minScrollSpeed = 0.5f;
    f32 m_maxScrollSpeed = 1.0f;
    Vec2d m_roadUVScale = Vec2d(1.0f, 1.0f);
    Vec2d m_otherUVScale = Vec2d(1.0f, 1.0f);
    f32 m_sideOffsetFactor = 0.4f;
    f32 m_depthRate = 2.0f;
    f32 m_endScale = 0.1f;
    f32 m_startScale = 1.0f;
    f32 m_convergeHalfWidth = 0.0f;
    u16 m_fireElement = NoFireElement;
    Vec2d m_fireOffset = Vec2d(0.0f, 0.0f);
    f32 m_fireSpeed = 1.0f;
    f32 m_fireCooldown = 1.0f;
    Path m_weaponPath;
    StringID m_weaponBone;
    StringID m_weaponFireAnim;
    f32 m_vanishYOffset = 0.0f;
    f32 m_swipeRatio = 0.8f;
    f32 m_swipeMaxStep = 5.0f;
    // Persistent: counted hits over the whole sequence.
    u32 m_hitsTaken = 0;

    // ---- run time
    bool m_inputEnabled = true;
    Vec2d m_target = Vec2d(0.0f, 0.0f);
    bool m_moving = false;
    Vec2d m_step = Vec2d(0.0f, 0.0f);
    bool m_fireRequested = false;
    f32 m_touchTime = 0.0f;
    bool m_pendingTarget = false;
    Vec2d m_pendingTargetPos = Vec2d(0.0f, 0.0f);
    struct TouchSlot
    {
        i32 m_id = -1;
        Vec2d m_swipe = Vec2d(0.0f, 0.0f);
    };
    TouchSlot m_touchSlots[2];
    f32 m_depthDistance = 0.0f;
    f32 m_depthRateOverride = -1.0f;
    u32 m_hitCount = 0;
    f32 m_sinceHit = 0.0f;
    bool m_dead = false;
    bool m_bumped = false;
    // Animation requested by the previous steering update.
    StringID m_lastAnim;
    Vec3d m_referencePos = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_referenceScale = 0.0f;
    ActorRef m_vanishingPoint;
    f32 m_vanishX = 0.0f;
    Vec3d m_decorPointA = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_decorPointB = Vec3d(0.0f, 0.0f, 0.0f);
    i32 m_shadowCount = 0;
    // Colour factor of the player element: white, or toward the template's
    // shadow colour while a "Shadow" is on.
    Color m_tint = Color(1.0f, 1.0f, 1.0f, 1.0f);
    ActorRef m_weaponActor;
    bool m_weaponBound = false;

    vector<GAWSpawner*, MemoryId::mId_Vector> m_gameplaySpawners; // owned
    vector<GAWSpawner*, MemoryId::mId_Vector> m_decorSpawners;    // owned
    vector<GAWSpawnedData, MemoryId::mId_Vector> m_spawnedElements;
    u32 m_currentPattern = 0;
    u32 m_beat = 0;
    u32 m_lastSpawnBeat = 0;
    f32 m_scrollSpeed = 0.0f;
    static constexpr f32 m_scrollSmoothing = 0.02f;
    f32 m_fireTimer = 0.0f;

private:
    // The main active player's actor, or none.
    static ActorRef mainPlayer();
    AnimLightComponent* animation() const;
    // The sound listener sits at the current view's camera, at the player
    // element's depth.
    void placeSoundListener() const;
    // The texture-scroll pair of every material of a linked mesh actor.
    static void setTextureScrollPair(Actor& actor, const Vec2d& pair);
    void onHit(const LKF_EventHit& hit);
    void updateTint(f32 dt);
    void onElementEvent(const LKF_EventGameAndWatchEventToSpawn& event);
    void steer(f32 direction);
    void clampTarget();
    void registerEvents(bool on);
    void listenToInput(bool on);
    void buildPools();
    void clearPools();
    void startElement(GAWSpawnedData& entry, const Vec3d& vanish);
    // False when the entry's element is done (its actor destroyed).
    bool moveElement(GAWSpawnedData& entry, const Vec3d& vanish, f32 dt);
    GAWSpawner* spawnerOf(SpawnType type, u16 index) const;
    Actor* spawnActorOf(GAWSpawner& spawner, const Path& path, const Vec3d& at, const String8& name);

    bool m_eventsRegistered = false;
    bool m_listening = false;
};

class GameAndWatchComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GameAndWatchComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(GameAndWatchComponent)

public:
    // Path fraction to the blend toward the vanishing point.
    Curve2D m_scrollCurve;
    // Extra height of throwable elements by path fraction.
    Curve2D m_throwHeightCurve;
    f32 m_throwHeightScale = 1.0f;
    Color m_shadowColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    // Stored with the template; the component does not read them.
    f32 m_unusedFloat = 0.1f;
    u32 m_unusedCount = 4;
};
} // namespace ZOR
