#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PolyLine.h"

// A collision polyline that gameplay code builds from points it computes
// itself (a geyser's platform, a branch, a stack of blocks). It bundles the
// PolyLine with its shape, a static body, an optional phantom, one game
// material for every edge and the actors that stand on or hang from it. Its
// owner component holds it by value: init once with its actor, then
// setPoints, activate and deactivate as it likes, update once per frame, and
// forward EventStickOnPolyline and EventHanging to onEvent.

namespace ZOR
{
class Actor;
class Event;
class EventHanging;
class EventStickOnPolyline;
class IEventListener;
class PhysPhantom;

class ProceduralPolyline
{
public:
    ProceduralPolyline() = default;
    // Body and phantom go back to the world's pools; the users are
    // forgotten.
    virtual ~ProceduralPolyline();
    ProceduralPolyline(const ProceduralPolyline&) = delete;
    ProceduralPolyline& operator=(const ProceduralPolyline&) = delete;

    // Registers the listener on the owner for the stick and hang events and
    // makes the body (filter 2) and, when asked, the phantom. Nothing without
    // an owner.
    void init(Actor* owner, IEventListener* listener, bool withPhantom);
    // Every edge takes the material at once, and every later edge too.
    void setGameMaterial(const StringID& id);
    // The polyline becomes these points, each edge with the game material;
    // the derived data waits for the next update.
    void setPoints(const SafeArray<Vec2d, 8>& points);
    // Body (and phantom) into the world at the owner's depth.
    void activate();
    // Out of the world; every user that still exists is told to detach from
    // this polyline (the list stays until they report leaving).
    void deactivate();
    // While active: the polyline takes the owner's depth and recomputes
    // what its points changed; the phantom follows.
    void update();
    void onEvent(Event* event);
    void processStickToPolyline(EventStickOnPolyline* event);
    void processHangOnPolyline(EventHanging* event);

    PolyLine& getPolyline() { return m_polyline; }
    const PolyLine& getPolyline() const { return m_polyline; }
    PhysPhantom* getPhantom() const { return m_phantom; }
    bool isActive() const { return m_active; }
    bool isPhantomInWorld() const { return m_phantomInWorld; }
    const StringID& getGameMaterial() const { return m_gameMaterial; }
    const vector<ObjectRef>& getUsers() const { return m_users; }

private:
    // Adds (on) or removes the sender when the event names this polyline.
    void updateUsers(const ObjectRef& polyline, const ObjectRef& sender, bool on);

    PolyLine m_polyline;
    PhysShapePolyline m_shape;
    PhysPhantom* m_phantom = nullptr;
    bool m_active = false;
    bool m_phantomInWorld = false;
    StringID m_gameMaterial;
    vector<ObjectRef> m_users;
};
} // namespace ZOR
