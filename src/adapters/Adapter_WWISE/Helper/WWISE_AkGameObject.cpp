#include "adapters/Adapter_WWISE/Helper/WWISE_AkGameObject.h"

#include "core/math/Vec3d.h"
#include "engine/picking/Pickable.h"
#include "platform/soundengine/SoundEngine.h"

#include <cmath>

namespace ZOR
{
namespace Wwise
{
namespace
{
Pickable* resolve(const ObjectRef& ref)
{
    BaseObject* object = ref.getObject();
    return IRTTIObject::SafeDynamicCast<Pickable>(object, Pickable::GetClassCRCStatic());
}

bool differs(f32 a, f32 b)
{
    return std::fabs(a - b) > 0.0001f;
}
} // namespace

AkGameObjectFactory* AkGameObjectFactory::ms_singleton = nullptr;

AkGameObject::AkGameObject(u64 id, const ObjectRef& owner) : m_id(id), m_owner(owner) {}

AkGameObject::~AkGameObject()
{
    SoundEngine::UnregisterGameObj(m_id);
}

void AkGameObject::updatePosition(bool* alive, bool* moved)
{
    bool isAlive = true;
    bool hasMoved = false;
    if (m_owner.isValid())
    {
        Pickable* owner = resolve(m_owner);
        if (!owner || owner->hasStatus(Pickable::Status_DestructionRequested))
            isAlive = false;
        else if (!m_multiplePositions)
        {
            const Vec3d position = owner->getPos();
            const f32 angle = owner->getAngle();
            if (differs(position.x, m_lastPosition[0]) || differs(position.y, m_lastPosition[1]) ||
                differs(position.z, m_lastPosition[2]) || differs(angle, m_lastAngle))
            {
                m_lastPosition[0] = position.x;
                m_lastPosition[1] = position.y;
                m_lastPosition[2] = position.z;
                m_lastAngle = angle;
                SoundEngine::SoundPosition sound;
                sound.position[0] = position.x;
                sound.position[1] = position.y;
                sound.position[2] = position.z;
                sound.orientation[0] = std::cos(angle);
                sound.orientation[1] = std::sin(angle);
                SoundEngine::SetPosition(m_id, sound);
                hasMoved = true;
            }
        }
    }
    else if (m_lastAngle < 0.0f)
    {
        // The global game object is placed once, at the origin.
        m_lastAngle = 0.0f;
        hasMoved = true;
        SoundEngine::SoundPosition sound;
        sound.orientation[0] = 1.0f;
        SoundEngine::SetPosition(m_id, sound);
    }
    if (alive)
        *alive = isAlive;
    if (moved)
        *moved = hasMoved;
}

void AkGameObject::setPosition(const vector<Vec3d>& positions, AudioMultiPositionMode mode)
{
    Pickable* owner = resolve(m_owner);
    const f32 angle = owner ? owner->getAngle() : 0.0f;
    std::vector<SoundEngine::SoundPosition> sounds(positions.size());
    for (u32 i = 0; i < positions.size(); ++i)
    {
        sounds[i].position[0] = positions[i].x;
        sounds[i].position[1] = positions[i].y;
        sounds[i].position[2] = positions[i].z;
        sounds[i].orientation[0] = std::cos(angle);
        sounds[i].orientation[1] = std::sin(angle);
    }
    if (u32(mode) <= 2)
        SoundEngine::SetMultiplePositions(m_id, sounds.data(), u32(sounds.size()), u32(mode));
    m_multiplePositions = true;
}

void AkGameObjectFactory::s_createSingleton()
{
    if (!ms_singleton)
        ms_singleton = new AkGameObjectFactory();
}

void AkGameObjectFactory::s_destroySingleton()
{
    delete ms_singleton;
    ms_singleton = nullptr;
}

AkGameObjectFactory::~AkGameObjectFactory()
{
    for (auto& entry : m_objects)
        delete entry.second;
}

u64 AkGameObjectFactory::create(const ObjectRef& owner)
{
    const u64 id = AkGameObject::s_getAkGameObjectID(owner);
    if (m_objects.count(id))
        return id;
    AkGameObject* object = new AkGameObject(id, owner);
    SoundEngine::RegisterGameObj(id, id == AkGameObject::GlobalID ? "GLOBAL_GAME_OBJECT_NAME" : " ", 1);
    object->updatePosition(nullptr, nullptr);
    m_objects[id] = object;
    return id;
}

void AkGameObjectFactory::destroy(u64 id)
{
    auto it = m_objects.find(id);
    if (it == m_objects.end())
        return;
    delete it->second;
    m_objects.erase(it);
}

AkGameObject* AkGameObjectFactory::getAkGameObject(u64 id) const
{
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second;
}
} // namespace Wwise
} // namespace ZOR
