#pragma once

#include "core/container/FixedArray.h"
#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Collision polylines that follow an actor's skeletal animation. For every
// animation polyline the current frame shows, the component keeps one
// PolyLine (with, as its parameters ask, a static body, a phantom and a
// region) whose points follow the animation at each refresh. It records the
// actors that stand on (users) or hang from (hanging actors) its polylines and
// answers the queries other objects put to it. Platforms that move their own
// bones derive from it and receive every event through the virtual process
// and on operations below, calling the base operation first.

namespace ZOR
{
class AnimLightComponent;
class AnimPolyline;
class EventAnimUpdated;
class EventDisableCollision;
class EventForceTransfer;
class EventHangUpdate;
class EventHanging;
class EventQueryBlocksHits;
class EventStickOnPolyline;
class EventStickOnPolylineChangeEdge;
class GameMaterial_Template;
class HitStim;
class ObjectRef;
class PhysPhantom;
class PolylineComponent_Template;
class PolyLine;
class RenderSimpleAnimComponent;

// One entry of a polyline component's parameter list: which animation
// polylines (or named points) take it and what their collision polylines get.
struct PolylineParameters
{
    ZOR_DECLARE_SERIALIZE_STRUCT(PolylineParameters)

    // Stored in their places; nothing reads them.
    f32 m_spareFloat0 = 0.0f;
    // Weight of users and hanging actors, when platforms turn it into force.
    f32 m_weightMultiplier = 1.0f;
    // Landing impulse of a new user or hanging actor on platforms.
    f32 m_landingMultiplier = 1.0f;
    f32 m_spareFloat1 = 5.0f;
    f32 m_spareFloat2 = 1.0f;
    f32 m_spareFloat3 = 1.0f;
    Path m_gameMaterial;
    bool m_hasCollision = true;
    bool m_hasPhantom = false;
    // The body's shape sweeps from the previous points to the new ones.
    bool m_isMoving = false;
    StringID m_regionId;
    bool m_ignoreHits = false;
    vector<StringID> m_polylineIds;
    vector<StringID> m_pointIds;

    // Requested when the template is loaded; null for an empty path.
    const GameMaterial_Template* m_gameMaterialTemplate = nullptr;
};

class PolylineComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PolylineComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 InvalidIndex = 0xFFFFFFFFu;
    // Detach events are gathered in a fixed array of this many actors.
    static constexpr u32 MaxDetach = 32;
    static constexpr u32 MaxUserList = 16;

    // One point of a polyline: its name and bone when the animation polyline
    // names it.
    struct PolylinePoint
    {
        StringID m_nameId;
        StringID m_boneId;
        u32 m_boneIndex = InvalidIndex;
        u32 m_parametersIndex = InvalidIndex;
    };

    // The collision polyline kept for one animation polyline.
    struct ProceduralPolyline
    {
        StringID m_animRef;
        PolyLine* m_polyline = nullptr;
        PhysPhantom* m_phantom = nullptr;
        SafeArray<PolylinePoint, 8> m_points;
        u32 m_parametersIndex = InvalidIndex;
        StringID m_regionId;
        // Found in the current frame by the last refresh.
        bool m_updated = false;
        // Body, phantom and region are in the world.
        bool m_inWorld = false;
    };

    struct PolyUsers
    {
        StringID m_animRef;
        u32 m_edgeIndex = InvalidIndex;
        ActorRef m_actor;
        f32 m_weight = 0.0f;
    };

    struct HangingActor
    {
        ActorRef m_actor;
        StringID m_animRef;
        // World position of the hanging point.
        Vec2d m_position = Vec2d(0.0f, 0.0f);
        u32 m_edgeIndex = InvalidIndex;
        f32 m_edgeRatio = 0.0f;
        f32 m_weight = 0.0f;
        Vec2d m_speed = Vec2d(0.0f, 0.0f);
    };

    using ProcPolylines = SafeArray<ProceduralPolyline*, 8>;
    using UserList = FixedArray<ActorRef, MaxUserList>;

    PolylineComponent() = default;
    ~PolylineComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Refreshes the polylines unless the animation refreshes them through
    // EventAnimUpdated (a simple-animation renderer, or a synchronous
    // animation that sends the event).
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    // The polylines enter the world at the next refresh.
    void onBecomeActive() override;
    void onBecomeInactive() override;
    // Every user and hanging actor is told to detach; the records stay.
    void onFlipChanged() override;
    void onActorClearComponents() override;
    void onEvent(Event* event) override;
    void onResourceReady() override;
    void validate(bool& ok) override { ok = true; }

    // ---- queries and commands
    // Disabling deletes every polyline and forgets users and hanging
    // actors; enabling lets the next refresh make them again.
    void setDisabled(bool disabled);
    bool isDisabled() const { return m_disabled; }
    PolyLine* getPolylineFromAnimRef(const StringID& animRef) const;
    // True when one of the component's polylines has that object id.
    bool containsPolyline(const ObjectRef& ref) const;
    // Users plus hanging actors on the polyline of that animation polyline.
    u32 getUserCount(const StringID& animRef) const;
    // Appends users, then hanging actors, while the list holds fewer than 16.
    void getUserList(UserList& out) const;

    // ---- for derived classes
    ProceduralPolyline* getProcPolylineFromAnimRef(const StringID& animRef) const;
    ProceduralPolyline* getProcPolylineFromObjRef(const ObjectRef& ref) const;
    // The parameters of a point (its own entry when the index names a point,
    // else the polyline's); null when the entry resolves to none.
    const PolylineParameters* getPolylineParametersFromPolyPoint(const ProceduralPolyline& polyline,
                                                                 u32 pointIndex) const;
    // The entry for a polyline (point id invalid) or a named point: the first
    // entry whose pointIds holds the point or whose polylineIds holds the
    // polyline, else the last catch-all entry (both lists empty), else none.
    u32 getPolylineParametersIndex(const StringID& polylineId, const StringID& pointId) const;
    // The entry of an index: the static defaults for none when the list is
    // empty, null for none otherwise.
    const PolylineParameters* getPolylineParameters(u32 index) const;
    ProceduralPolyline* createPolylineFromAnim(const AnimPolyline& animPolyline);
    void createPolylinePhantom(ProceduralPolyline& polyline);
    // Joins the polyline's first (atStart) or last point to a neighbour
    // polyline whose end lies there.
    void createPolylineConnections(PolyLine* polyline, bool atStart);
    void updateAnimPolyline(f32 dt, ProceduralPolyline& polyline, const AnimPolyline& animPolyline, bool reverse);
    void updatePolylines(f32 dt);
    // Tells the polyline's users and hanging actors to detach, takes it out
    // of the world and frees it. Their records stay.
    void deletePolyline(ProceduralPolyline* polyline);
    void unregisterPolylineDatas();

    const ProcPolylines& getProcPolylines() const { return m_procPolylines; }
    const vector<PolyUsers>& getUsers() const { return m_users; }
    const vector<HangingActor>& getHangingActors() const { return m_hangingActors; }
    const vector<PolylineParameters>& getParameters() const { return m_polylineParameters; }
    AnimLightComponent* getAnimComponent() const { return m_animComponent; }
    bool isModelRead() const { return m_modelRead; }
    bool isInWorld() const { return m_inWorld; }

    // ---- the platforms' interface
    virtual void readModel();
    virtual void processNewUser(EventStickOnPolyline* event);
    virtual void processNewHanging(EventHanging* event);
    virtual void processHangingUpdate(EventHangUpdate* event);
    virtual void processUserEdgeChange(EventStickOnPolylineChangeEdge* event);
    virtual void processHitStim(HitStim*) {}
    virtual void processAnimUpdated(EventAnimUpdated* event);
    virtual void processPhysBodyForceEvent(EventForceTransfer*) {}
    virtual void processQueryBlockHits(EventQueryBlocksHits* event);
    virtual void processDisableCollision(EventDisableCollision* event);
    virtual void onNewHangActor(EventHanging* event, ProceduralPolyline* polyline);
    virtual void onRemoveHangActor(EventHanging* event);
    virtual void onNewUser(EventStickOnPolyline* event, ProceduralPolyline* polyline);
    virtual void onRemoveUser(EventStickOnPolyline* event);

    // The point at ratio along an edge of a polyline; false (out unchanged)
    // when the index names no edge of it.
    static bool getEdgePoint(const PolyLine& polyline, u32 edgeIndex, f32 ratio, Vec2d& out);

protected:
    const PolylineComponent_Template* getPolylineTemplate() const;
    // Body, phantom, shape, PolyLine and record freed; no events, no world
    // removal beyond what the pools do.
    static void freePolyline(ProceduralPolyline* polyline);
    void insertInWorld(ProceduralPolyline& polyline);

    bool m_disabled = false;
    ProcPolylines m_procPolylines;
    AnimLightComponent* m_animComponent = nullptr;
    RenderSimpleAnimComponent* m_renderSimpleAnim = nullptr;
    vector<HangingActor> m_hangingActors;
    vector<PolyUsers> m_users;
    bool m_modelRead = false;
    bool m_inWorld = false;
    bool m_teleported = false;
    vector<PolylineParameters> m_polylineParameters;
};

class PolylineComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PolylineComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PolylineComponent)

public:
    PolylineComponent_Template() = default;
    ~PolylineComponent_Template() override;

    // Requests the game material of every entry that names one; a path that
    // gives none is logged and makes hasLoadFailed true.
    void onTemplateLoaded(bool hotReload) override;
    void onTemplateDelete(bool hotReload) override;
    bool hasLoadFailed() const { return m_loadFailed; }

    // What a component with an empty parameter list gives every polyline.
    static const PolylineParameters s_defaultPolylineParams;

    vector<PolylineParameters> m_polylineParameters;
    // The actor goes into update group 0 when it is loaded.
    bool m_updateFirst = true;

private:
    void releaseMaterials();
    bool m_loadFailed = false;
};
} // namespace ZOR
