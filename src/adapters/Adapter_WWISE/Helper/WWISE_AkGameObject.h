#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"

#include <map>

// Sound game objects: one per engine object that plays sounds, keyed by its
// ObjectRef (the handle widened to 64 bits; the invalid reference is the
// global game object, id 1). A game object follows its owner's position and
// angle and is unregistered when it goes away.

namespace ZOR
{
namespace Wwise
{
class AkGameObject
{
public:
    static constexpr u64 GlobalID = 1;
    static u64 s_getAkGameObjectID(const ObjectRef& ref) { return ref.isValid() ? u64(ref.getValue()) : GlobalID; }

    AkGameObject(u64 id, const ObjectRef& owner);
    // Unregisters the game object from the sound engine.
    ~AkGameObject();
    AkGameObject(const AkGameObject&) = delete;
    AkGameObject& operator=(const AkGameObject&) = delete;

    // Sends the owner's position when it moved or turned by more than
    // 0.0001; alive is false when the owner is gone or being destroyed.
    void updatePosition(bool* alive, bool* moved);
    // Positions set explicitly (modes 0 to 2 are sent); the automatic
    // update leaves the object alone from then on.
    void setPosition(const vector<Vec3d>& positions, AudioMultiPositionMode mode);

    u64 getID() const { return m_id; }
    const ObjectRef& getOwner() const { return m_owner; }
    bool hasMultiplePositions() const { return m_multiplePositions; }
    const f32* getLastPosition() const { return m_lastPosition; }

private:
    u64 m_id;
    f32 m_lastPosition[3] = {0.0f, 0.0f, 0.0f};
    f32 m_lastAngle = -1.0f;
    ObjectRef m_owner;
    bool m_multiplePositions = false;
};

class AkGameObjectFactory
{
public:
    static AkGameObjectFactory* ms_singleton;
    static void s_createSingleton();
    static void s_destroySingleton();

    ~AkGameObjectFactory();
    // The id, creating and registering the game object first when needed.
    u64 create(const ObjectRef& owner);
    void destroy(u64 id);
    AkGameObject* getAkGameObject(u64 id) const;
    u32 getCount() const { return u32(m_objects.size()); }

private:
    std::map<u64, AkGameObject*> m_objects;
};
} // namespace Wwise
} // namespace ZOR
