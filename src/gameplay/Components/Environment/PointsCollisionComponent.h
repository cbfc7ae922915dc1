#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Solid edges drawn as point lists in the actor's own space (a crate, a cart,
// a moving wall). Each list of two points or more becomes a collision
// polyline with a static body that follows the actor's position, angle,
// scale and flip at every update, from load to destruction. The component
// keeps one list of the actors standing on or hanging from its polylines and
// tells them to detach when its collision is switched off or the actor is
// destroyed.

namespace ZOR
{
class GameMaterial_Template;
class PolyLine;

// One point list of the template.
struct PolylineData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(PolylineData)

    // In the actor's space, before scale, rotation and flip.
    vector<Vec2d> m_localPoints;
    Path m_gameMaterial;
    StringID m_regionId;
    bool m_loop = false;
    // The body's shape sweeps from the previous points to the new ones.
    bool m_isMoving = false;

    // Requested when the template is loaded; null for an empty path.
    const GameMaterial_Template* m_gameMaterialTemplate = nullptr;
};

class PointsCollisionComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PointsCollisionComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 MaxDetach = 32;

    struct PolyUsers
    {
        ObjectRef m_polyline;
        u32 m_edgeIndex = 0xFFFFFFFFu;
        ActorRef m_actor;
    };

    PointsCollisionComponent() = default;
    ~PointsCollisionComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Places every point again from the actor's state.
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onActorClearComponents() override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    // Disabling takes the polylines out of the world and tells the users to
    // detach (and forgets them); enabling puts them back when the actor is
    // active.
    void setDisabled(bool disabled);
    bool isDisabled() const { return m_disabled; }
    // Every polyline gets a new body with that filter; a replaced body never
    // stays in the world.
    void setCollisionFilter(u32 filter);

    // Where a local point goes with the actor's position, angle, scale and
    // flip.
    static Vec2d placePoint(const Vec2d& local, const Vec2d& pos, f32 angle, const Vec2d& scale, bool flipped);

    // One slot per template entry; null for an entry of fewer than two
    // points.
    const SafeArray<PolyLine*, 8>& getPolylines() const { return m_polylines; }
    const vector<PolylineData>& getPolylineDatas() const { return m_polylineDatas; }
    const vector<PolyUsers>& getUsers() const { return m_users; }
    bool isRegistered() const { return m_registered; }

private:
    void addPolyline(const PolylineData& entry);
    // The entry of the slot: the i-th non-empty slot has the i-th entry.
    const PolylineData* getDataOfSlot(u32 slot) const;
    void placePoints(PolyLine& polyline, const PolylineData& entry, bool add);
    void registerPolylineData(PolyLine& polyline, const PolylineData& entry);
    void registerPolylineDatas();
    void unregisterPolylineDatas();
    void detachAndClearUsers();
    void onRemoveUser(const ObjectRef& actor);
    void addUser(const ObjectRef& polyline, u32 edgeIndex, const ObjectRef& actor);
    PolyLine* findPolyline(const ObjectRef& ref) const;
    bool isActorActive() const;

    vector<PolylineData> m_polylineDatas;
    bool m_disabled = false;
    SafeArray<PolyLine*, 8> m_polylines;
    vector<PolyUsers> m_users;
    bool m_registered = false;
    bool m_teleported = false;
};

class PointsCollisionComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PointsCollisionComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PointsCollisionComponent)

public:
    PointsCollisionComponent_Template() = default;
    ~PointsCollisionComponent_Template() override;

    // Requests the game material of every entry that names one; a path that
    // gives none is logged and makes hasLoadFailed true.
    void onTemplateLoaded(bool hotReload) override;
    void onTemplateDelete(bool hotReload) override;
    bool hasLoadFailed() const { return m_loadFailed; }

    vector<PolylineData> m_polylineDatas;

private:
    void releaseMaterials();
    bool m_loadFailed = false;
};
} // namespace ZOR
