#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/BezierPatch.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/physics/PhysForceModifier.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/Components/Environment/ProceduralPolyline.h"

// A column of water or wind that opens and closes. While open it rises to
// its target length through two smoothing filters (shares of the remaining
// gap per update) with an optional sine wobble; actors may ride its top and
// jump off its upper part. Hits can open it (after an anticipation delay),
// taps close it for a while, and an open column can close by itself. Each
// update it punches what it touches (stim mode), plays its effects and
// grows the actor's box around its strip.

namespace ZOR
{
class AnimLightComponent;
class Event;
class FXControllerComponent;
class GameMaterial_Template;
class HitStim;
class PolyLine;
class PolylineComponent;
class QD2_EventQueryCanJumpFromCurrent;

class QD2_GeyserPlatformAIComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_GeyserPlatformAIComponent, GraphicComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        Closed = 0,
        Open = 1,
        OpenToClosed = 2,
    };
    static constexpr u32 NoFx = 0xFFFFFFFFu;
    static constexpr u32 NoBone = 0xFFFFFFFFu;
    // The value of an instance length that lets the template's apply.
    static constexpr f32 UnsetLength = 3.4028235e38f;
    // The punch type of the column's stims.
    static constexpr i32 ColumnPunchType = 4;

    struct User
    {
        ActorRef actor;
        u32 fxHandle = NoFx;
        u32 lastFrame = 0;
    };

    QD2_GeyserPlatformAIComponent() = default;
    // Deletes the region polylines.
    ~QD2_GeyserPlatformAIComponent() override;
    QD2_GeyserPlatformAIComponent(const QD2_GeyserPlatformAIComponent&) = delete;
    QD2_GeyserPlatformAIComponent& operator=(const QD2_GeyserPlatformAIComponent&) = delete;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onResourceReady() override;
    // The platform's game material joins the actor's resources.
    void onFinalizeLoad() override;
    // A registered geyser moves to its new depth in the AI manager.
    void onDepthChanged(f32 oldDepth, f32 newDepth) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    void onStartDestroy(bool hotReload) override;
    void onActorClearComponents() override;
    void onUnloadResources() override;
    void onResourceLoaded() override;
    // Draws the strip.
    void batchPrimitives(const vector<View*>& views) override;

    // Segments of a strip of that length: length x inverseStep truncated,
    // kept in 1..128; the container's own count without a step.
    static u32 stripSegmentCount(f32 length, f32 inverseStep);
    // Where the fade-in ends and the fade-out starts along a strip of that
    // length (their middle when they cross).
    static void stripFadeFractions(f32 fadeInLength, f32 fadeOutLength, f32 length, f32& fadeInEnd, f32& fadeOutStart);
    // The strip as one fading patch, or false when there is nothing to draw.
    bool buildStrip(BezierPatchFadeParams& fade, u32& segments) const;

    // Registers (or unregisters) the wind area with the physics world, the
    // region polylines with the regions manager and the actor with the AI
    // manager; nothing when already in that state.
    void registerObjects(bool active);

    void open();
    void close();
    void openToClosed();
    void anticipateOpen();
    // (1, 1) with ignoreActorScale, else the actor's scale.
    Vec2d getScale() const;
    // The column's base and angle in the world (with the angle offset when
    // asked): the origin and the x axis of the frame.
    void getWorldFrame(bool withAngleOffset, Vec2d& origin, Vec2d& xAxis) const;
    // The column's base relative to the actor.
    void getPosAndAngleLocal(Vec2d& pos, f32& angle) const;
    // The wind area's frame relative to the actor: its origin and angle, at
    // the transform bone when the animation gives it. The actor's own frame
    // is mirrored only with useActorFlip; without it a flipped actor mirrors
    // the column instead.
    void getLocalTransform2d(bool useActorFlip, Vec2d& origin, f32& angle) const;
    // Records or refreshes a user of the platform.
    void registerUser(const ActorRef& actor);
    // Runs at the end of loading cooked data: length and initial state.
    void postLoadProperties();

    // The length filter of one update.
    void updateLength(f32 dt);
    // The area length: the scaled current length while not closed, else 0.
    f32 getAreaLength() const;
    // The half-width factor every width of the column is multiplied by.
    f32 getHalfWidthFactor() const;
    // Wind mode: no flag turns the force off.
    bool isWindMode() const;

    State getState() const { return m_state; }
    f32 getCurrentLength() const { return m_currentLength; }
    f32 getSmoothedLength() const { return m_smoothedLength; }
    f32 getTargetFilter() const { return m_targetFilter; }
    f32 getLengthRatio() const { return m_lengthRatio; }
    f32 getLength() const { return m_length; }
    f32 getWidthScale() const { return m_widthScale; }
    f32 getFalloffFraction() const { return m_falloffFraction; }
    const vector<User>& getUsers() const { return m_users; }
    const Vec2d& getPatchStart() const { return m_patchStart; }
    const Vec2d& getPatchEnd() const { return m_patchEnd; }
    const PhysShapePolygon& getStimShape() const { return m_stimShape; }
    const Vec2d* getAreaPoints() const { return m_areaPoints; }
    const PhysForceModifierPolygon& getForceModifier() const { return m_forceModifier; }
    // One entry per template region (null for an entry without id or
    // material).
    const vector<PolyLine*>& getRegionPolylines() const { return m_regionPolylines; }
    bool isRegistered() const { return m_registered; }
    const ProceduralPolyline& getPlatform() const { return m_platform; }

    // Instance fields.
    i32 m_startOpenOverride = -1;
    f32 m_length = UnsetLength;
    f32 m_angleOffset = UnsetLength;
    f32 m_widthFactor = 1.0f;

private:
    const class QD2_GeyserPlatformAIComponent_Template* tpl() const;
    bool hasUsers() const;
    void onHit(HitStim* stim);
    void onJumpQuery(QD2_EventQueryCanJumpFromCurrent* query);
    void updateUsers();
    void updateWindArea();
    void updateStims();
    void updateRegions();
    void updatePlatform();
    void createRegionPolylines();
    void deleteRegionPolylines();
    bool usesForceModifier() const;
    void updatePatchAxis();
    void updateFx();
    void updateTimers(f32 dt);
    void growBounds();
    void playAnim(const StringID& anim);
    f32 angleOffset() const;

    State m_state = Closed;
    f32 m_time = 0.0f;
    f32 m_targetFilter = 0.0f;
    f32 m_smoothedLength = 0.0f;
    f32 m_lengthRatio = 0.0f;
    f32 m_currentLength = 0.0f;
    f32 m_previousLength = 0.0f;
    f32 m_widthScale = 1.0f;
    f32 m_anticipationTimer = 0.0f;
    f32 m_openTime = 0.0f;
    f32 m_reopenTimer = 0.0f;
    vector<User> m_users;
    u32 m_fxHandle = NoFx;
    bool m_fxDirty = true;
    bool m_registered = false;
    AnimLightComponent* m_anim = nullptr;
    FXControllerComponent* m_fxController = nullptr;
    u32 m_transformBoneIndex = NoBone;
    u32 m_platformBoneIndex = NoBone;
    PhysShapePolygon m_stimShape;
    PhysForceModifierPolygon m_forceModifier;
    vector<PolyLine*> m_regionPolylines;
    // The wind area in the actor's frame, and its falloff fraction.
    Vec2d m_areaPoints[4] = {};
    Vec2d m_areaDirection = Vec2d(1.0f, 0.0f);
    Vec2d m_areaCentre = Vec2d(0.0f, 0.0f);
    f32 m_areaStart = 0.0f;
    f32 m_areaEnd = 0.0f;
    f32 m_falloffFraction = 0.0f;
    Vec2d m_patchStart = Vec2d(0.0f, 0.0f);
    Vec2d m_patchEnd = Vec2d(0.0f, 0.0f);
    Vec2d m_patchNormal = Vec2d(0.0f, 1.0f);
    BezierPatchContainer m_patch;
    ProceduralPolyline m_platform;
    PolylineComponent* m_polylineComponent = nullptr;
};

class QD2_GeyserPlatformAIComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_GeyserPlatformAIComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_GeyserPlatformAIComponent)

public:
    struct RegionData
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(RegionData)
    public:
        f32 m_widthMargin = 0.0f;
        f32 m_lengthMargin = 0.0f;
        StringID m_regionId = StringID(StringID::InvalidId);
        Path m_regionMaterial;
    };

    QD2_GeyserPlatformAIComponent_Template() = default;
    ~QD2_GeyserPlatformAIComponent_Template() override = default;

    // The widest width, the inverse tessellation step and the strip's
    // material.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    StringID m_transformBone = StringID(StringID::InvalidId);
    bool m_ignoreActorScale = false;
    f32 m_defaultLength = 10.0f;
    bool m_useTemplateLength = false;
    bool m_reservedFlag1 = true;
    bool m_reservedFlag2 = true;
    f32 m_openFilter1 = 0.03f;
    f32 m_openFilter2 = 0.03f;
    f32 m_closedFilter1 = 0.03f;
    f32 m_closedFilter2 = 0.03f;
    f32 m_oscillationAmplitude = 0.0f;
    f32 m_oscillationFrequency = 1.0f;
    f32 m_jumpRatio = 0.5f;
    bool m_receiveHits = false;
    f32 m_anticipationDelay = 0.0f;
    f32 m_autoCloseDelay = 0.0f;
    bool m_startOpen = true;
    bool m_toggleOnTrigger = true;
    bool m_closeOnTap = false;
    f32 m_reopenDelay = 0.5f;
    GFXMaterialSerializable m_patchMaterial;
    f32 m_patchStartOffset = 0.0f;
    f32 m_patchLengthOffset = 0.0f;
    f32 m_patchLengthFactor = 1.0f;
    f32 m_patchStartWidth = 1.0f;
    f32 m_patchEndWidth = 2.0f;
    f32 m_patchTileLength = 0.0f;
    f32 m_patchTileWidth = 0.0f;
    Vec2d m_patchUVScroll = Vec2d(0.0f, 0.0f);
    f32 m_patchFadeInLength = 2.0f;
    f32 m_patchFadeOutLength = 2.0f;
    f32 m_patchZOffset = 0.0f;
    f32 m_patchStep = 1.0f;
    PhysForceModifierPolygon_Template m_forceModifier;
    Vec2d m_forceDirection = Vec2d(1.0f, 0.0f);
    f32 m_forceLengthOffset = 0.0f;
    f32 m_forceLengthFactor = 1.0f;
    f32 m_baseWidth = 1.0f;
    f32 m_topWidth = 2.0f;
    f32 m_forceFadeLength = 0.0f;
    bool m_noForce = false;
    bool m_proceduralPlatform = false;
    Path m_platformMaterial;
    f32 m_platformWidth = 1.0f;
    StringID m_platformBone = StringID(StringID::InvalidId);
    StringID m_platformPolyline = StringID(StringID::InvalidId);
    f32 m_platformBoneFactor = 1.0f;
    f32 m_platformBoneOffset = 0.0f;
    f32 m_userDepression = 2.0f;
    StringID m_openFx = StringID(StringID::InvalidId);
    bool m_reservedFlag3 = false;
    u32 m_reservedMode = 1;
    vector<StringID> m_reservedIds;
    f32 m_reservedValue1 = 0.0f;
    f32 m_reservedValue2 = 1.0f;
    f32 m_reservedValue3 = 1.0f;
    f32 m_reservedValue4 = 0.0f;
    f32 m_reservedValue5 = 1.0f;
    StringID m_reservedId = StringID(StringID::InvalidId);
    StringID m_closedFx = StringID(StringID::InvalidId);
    f32 m_closedFxLength = 0.1f;
    StringID m_openAnim = StringID(StringID::InvalidId);
    StringID m_closeAnim = StringID(StringID::InvalidId);
    StringID m_openToClosedAnim = StringID(StringID::InvalidId);
    bool m_sendStims = false;
    bool m_windTunnel = false;
    u32 m_faction = 0xFFFFFFFFu;
    bool m_registerAI = true;
    u32 m_windTunnelId = 0xFFFFFFFFu;
    vector<RegionData> m_regions;
    bool m_geyserBehavior = false;
    f32 m_shrinkSpeed = 0.2f;

    // Derived at load.
    f32 m_maxWidth = 0.0f;
    f32 m_inverseStep = 0.0f;
    bool m_patchMaterialLoaded = false;
    // Held while the template lives (procedural platforms only).
    const GameMaterial_Template* m_platformGameMaterial = nullptr;
};
} // namespace ZOR
