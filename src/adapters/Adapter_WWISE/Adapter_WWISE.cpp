#include "adapters/Adapter_WWISE/Adapter_WWISE.h"

#include "adapters/Adapter_WWISE/Helper/WWISE_AkGameObject.h"
#include "core/log/Log.h"
#include "core/string/StringID.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/hooks/AudioAdapterHooks.h"
#include "engine/sound/SoundConfig.h"
#include "platform/soundengine/SoundEngine.h"

namespace ZOR
{
namespace
{
constexpr u32 kCurveLinear = 4;
constexpr AudioTypeID kUnknownAudioType = 12;
constexpr u32 kMaxPlayingPerObject = 64;
constexpr u32 kMaxAuxSends = 4;

u64 gameObjectOf(const ObjectRef& ref)
{
    if (!ref.isValid())
        return SoundEngine::GameObject_Invalid;
    if (Wwise::AkGameObjectFactory::ms_singleton)
        return Wwise::AkGameObjectFactory::ms_singleton->create(ref);
    return Wwise::AkGameObject::s_getAkGameObjectID(ref);
}
} // namespace

// ---- Configuration ----

u32 Adapter_WWISE::getIDFromGUID(const StringID& guid) const
{
    auto it = m_guids.find(guid.getId());
    return it == m_guids.end() ? 0 : it->second.id;
}

AudioTypeID Adapter_WWISE::getAudioTypeFromGUID(const StringID& guid) const
{
    auto it = m_guids.find(guid.getId());
    return it == m_guids.end() ? kUnknownAudioType : it->second.type;
}

void Adapter_WWISE::addConfigItem(const StringID& guid, u32 id, AudioTypeID type)
{
    m_guids[guid.getId()] = GuidEntry{id, type};
}

void Adapter_WWISE::setEngineEvent(u32 slot, u32 eventId)
{
    if (slot < EngineEventCount)
        m_engineEvents[slot] = eventId;
}

void Adapter_WWISE::addDefaultBusEffect(u32 bus, AudioBusSlotID slot, u32 effect)
{
    m_defaultBusEffects.push_back(ActiveBusEffect{bus, slot, effect});
}

void Adapter_WWISE::clearConfig()
{
    m_guids.clear();
    for (u32& event : m_engineEvents)
        event = 0;
    m_defaultBusEffects.clear();
    m_listenerZOffset = 0.0f;
    m_configOwner = nullptr;
}

void Adapter_WWISE::applyConfig(const SoundConfig_Template* config)
{
    clearConfig();
    if (!config)
        return;
    for (u32 i = 0; i < config->m_items.size(); ++i)
    {
        const WwiseItem& item = config->m_items[i];
        addConfigItem(item.m_guid, item.m_middlewareId, item.m_type);
    }
    for (u32 i = 0; i < config->m_engineEvents.size(); ++i)
    {
        const WwiseEngineEvent& event = config->m_engineEvents[i];
        setEngineEvent(event.m_slot, getIDFromGUID(event.m_guid));
    }
    for (u32 i = 0; i < config->m_defaultAuxBusEffects.size(); ++i)
    {
        const EventSetWwiseAuxBusEffect& effect = config->m_defaultAuxBusEffects[i];
        addDefaultBusEffect(getIDFromGUID(effect.m_busGUID), effect.m_slot, getIDFromGUID(effect.m_effectGUID));
    }
    setListenerZOffset(config->m_listenerZOffset);
    setConfigTemplate(config);
    config->loadConfigBank(this);
}

// ---- Mute, devices, parameters ----

void Adapter_WWISE::mute(bool muted)
{
    m_muted = muted;
    SoundEngine::SetVolumeThreshold(muted ? 0.0f : -96.3f);
}

void Adapter_WWISE::muteDevice(AudioDeviceID device)
{
    (void)device;
}

void Adapter_WWISE::unmuteDevice(AudioDeviceID device)
{
    (void)device;
}

void Adapter_WWISE::setRtpc(u32 rtpc, f32 value, ObjectRef object)
{
    if (m_running)
        SoundEngine::SetRTPCValue(rtpc, value, gameObjectOf(object), 0, kCurveLinear, false);
}

void Adapter_WWISE::setRtpc(u32 group, u32 value, ObjectRef object)
{
    if (!m_running)
        return;
    if (object.isValid())
        SoundEngine::SetSwitch(group, value, gameObjectOf(object));
    else
        SoundEngine::SetState(group, value);
}

bool Adapter_WWISE::getRtpc(u32 rtpc, f32& value, ObjectRef object)
{
    if (!m_running)
        return false;
    SoundEngine::Query::RTPCScope scope =
        object.isValid() ? SoundEngine::Query::RTPCScope_GameObject : SoundEngine::Query::RTPCScope_Global;
    const u64 gameObject =
        object.isValid() ? Wwise::AkGameObject::s_getAkGameObjectID(object) : SoundEngine::GameObject_Invalid;
    return SoundEngine::Query::GetRTPCValue(rtpc, gameObject, value, scope) == SoundEngine::Result_Success;
}

bool Adapter_WWISE::getState(u32 group, u32& state)
{
    if (!m_running)
        return false;
    u32 value = 0;
    if (SoundEngine::Query::GetState(group, value) != SoundEngine::Result_Success)
        return false;
    state = value;
    return true;
}

void Adapter_WWISE::setState(u32 group, u32 state)
{
    if (m_running)
        SoundEngine::SetState(group, state);
}

// ---- Bus effects ----

void Adapter_WWISE::setBusEffect(u32 bus, AudioBusSlotID slot, u32 effect)
{
    SoundEngine::SetBusEffect(bus, slot, effect);
    if (!m_running)
        return;
    for (ActiveBusEffect& active : m_activeBusEffects)
    {
        if (active.bus == bus && active.slot == slot)
        {
            active.effect = effect;
            return;
        }
    }
    m_activeBusEffects.push_back(ActiveBusEffect{bus, slot, effect});
}

void Adapter_WWISE::resetBusEffect(u32 bus, AudioBusSlotID slot)
{
    if (!m_running)
        return;
    SoundEngine::SetBusEffect(bus, slot, 0);
    for (u32 i = 0; i < m_activeBusEffects.size(); ++i)
    {
        if (m_activeBusEffects[i].bus == bus && m_activeBusEffects[i].slot == slot)
        {
            m_activeBusEffects.erase(m_activeBusEffects.begin() + i);
            return;
        }
    }
}

void Adapter_WWISE::resetAllBusEffects()
{
    if (!m_running)
        return;
    for (const ActiveBusEffect& active : m_activeBusEffects)
        SoundEngine::SetBusEffect(active.bus, active.slot, 0);
    m_activeBusEffects.clear();
}

void Adapter_WWISE::applyDefaultBusEffects()
{
    if (!m_running)
        return;
    for (u32 i = 0; i < m_defaultBusEffects.size(); ++i)
    {
        const ActiveBusEffect effect = m_defaultBusEffects[i];
        setBusEffect(effect.bus, effect.slot, effect.effect);
    }
}

void Adapter_WWISE::reInitBusEffect(u32 bus, AudioBusSlotID slot)
{
    (void)slot;
    if (!m_running)
        return;
    for (u32 i = 0; i < m_defaultBusEffects.size(); ++i)
    {
        const ActiveBusEffect effect = m_defaultBusEffects[i];
        if (effect.bus == bus)
            setBusEffect(effect.bus, effect.slot, effect.effect);
    }
}

// ---- Game objects, environments and listener ----

void Adapter_WWISE::unregisterObjectRef(ObjectRef ref)
{
    ++m_unregistered;
    if (m_running && Wwise::AkGameObjectFactory::ms_singleton)
        Wwise::AkGameObjectFactory::ms_singleton->destroy(Wwise::AkGameObject::s_getAkGameObjectID(ref));
}

void Adapter_WWISE::setActorPosition(ObjectRef object, const vector<Vec3d>& positions, AudioMultiPositionMode mode)
{
    Wwise::AkGameObjectFactory* factory = Wwise::AkGameObjectFactory::ms_singleton;
    if (!factory)
        return;
    if (Wwise::AkGameObject* gameObject = factory->getAkGameObject(factory->create(object)))
        gameObject->setPosition(positions, mode);
}

void Adapter_WWISE::registerEnvironment(WwiseEnvironmentComponent& environment)
{
    ScopeLock<Mutex> guard(m_environmentLock);
    for (u32 i = 0; i < m_environments.size(); ++i)
    {
        if (m_environments[i] == &environment)
            return;
    }
    m_environments.push_back(&environment);
}

void Adapter_WWISE::unregisterEnvironment(WwiseEnvironmentComponent& environment)
{
    ScopeLock<Mutex> guard(m_environmentLock);
    for (u32 i = 0; i < m_environments.size(); ++i)
    {
        if (m_environments[i] == &environment)
        {
            m_environments.erase(m_environments.begin() + i);
            return;
        }
    }
}

void Adapter_WWISE::updatePositions()
{
    Wwise::AkGameObjectFactory* factory = Wwise::AkGameObjectFactory::ms_singleton;
    std::vector<u64> active;
    if (!factory || SoundEngine::Query::GetActiveGameObjects(active) != SoundEngine::Result_Success)
        return;
    for (const u64 id : active)
    {
        Wwise::AkGameObject* object = factory->getAkGameObject(id);
        if (!object)
            continue;
        bool alive = true, moved = false;
        object->updatePosition(&alive, &moved);
        if (!alive)
        {
            SoundEngine::PlayingID playing[kMaxPlayingPerObject];
            u32 count = kMaxPlayingPerObject;
            SoundEngine::Query::GetPlayingIDsFromGameObject(id, count, playing);
            for (u32 i = 0; i < count; ++i)
            {
                auto it = m_playRequests.find(playing[i]);
                if (it != m_playRequests.end() && it->second.playOption)
                    stop(SoundPlayingID(playing[i]));
            }
            factory->destroy(id);
            continue;
        }
        if (moved)
            updateAuxSends(id, object->getLastPosition());
    }
}

void Adapter_WWISE::updateAuxSends(u64 gameObject, const f32* position)
{
    ScopeLock<Mutex> guard(m_environmentLock);
    // Without environments the object keeps the sends it has.
    if (m_environments.empty())
        return;
    const auto environmentValue = ZOR_HOOK(audioAdapterHooks(), environmentValue);
    if (!environmentValue)
        return;
    const Vec3d at(position[0], position[1], position[2]);
    SoundEngine::AuxSend sends[kMaxAuxSends];
    u32 count = 0;
    for (u32 i = 0; i < m_environments.size() && count < kMaxAuxSends; ++i)
    {
        u32 bus = 0;
        const f32 value = environmentValue(*m_environments[i], at, bus);
        if (value > 0.0f)
        {
            sends[count].auxBusID = bus;
            sends[count].controlValue = value;
            ++count;
        }
    }
    // Also with no send: that clears the object's earlier ones.
    SoundEngine::SetGameObjectAuxSendValues(gameObject, sends, count);
}

void Adapter_WWISE::updateListener()
{
    if (m_listener.followCamera && !View::m_views.empty() && View::m_views[0] && View::m_views[0]->getCamera())
    {
        const Vec3d& camera = View::m_views[0]->getCamera()->getPosition();
        m_listener.position = Vec3d(camera.x, camera.y, camera.z + m_listenerZOffset);
    }
    if (m_listener.defaultOrientation)
    {
        m_listener.front = Vec3d(0.0f, 0.0f, 1.0f);
        m_listener.top = Vec3d(0.0f, 1.0f, 0.0f);
    }
    SoundEngine::ListenerPosition position;
    position.front[0] = m_listener.front.x;
    position.front[1] = m_listener.front.y;
    position.front[2] = m_listener.front.z;
    position.top[0] = m_listener.top.x;
    position.top[1] = m_listener.top.y;
    position.top[2] = m_listener.top.z;
    position.position[0] = m_listener.position.x;
    position.position[1] = m_listener.position.y;
    position.position[2] = m_listener.position.z;
    SoundEngine::SetListenerPosition(position, 0);
}

void Adapter_WWISE::setListenerPosition(const Vec3d& position, int listener)
{
    if (listener != 0)
        return;
    m_listener.position = position;
    m_listener.followCamera = false;
}

void Adapter_WWISE::setListenerOrientation(const Vec3d& front, const Vec3d& top, int listener)
{
    if (listener != 0)
        return;
    m_listener.front = front;
    m_listener.top = top;
    m_listener.defaultOrientation = false;
}

bool Adapter_WWISE::getListenerPosition(Vec3d* position, int listener) const
{
    if (listener != 0 || !position)
        return false;
    *position = m_listener.position;
    return true;
}

bool Adapter_WWISE::getListenerOrientation(Vec3d* front, Vec3d* top, int listener) const
{
    if (listener != 0 || !front || !top)
        return false;
    *front = m_listener.front;
    *top = m_listener.top;
    return true;
}
} // namespace ZOR
