#include "engine/sound/SoundComponent.h"

#include "core/math/Vec3d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/UI/FeedbackFXManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/World.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/WWiseSoundBank.h"
#include "engine/sound/WwiseEvents.h"

#include <cmath>

namespace ZOR
{
namespace
{
template <typename T>
T* eventAs(Event* event)
{
    return event && event->IsClassCRC(T::GetClassCRCStatic()) ? static_cast<T*>(event) : nullptr;
}

Adapter_AudioMiddleware* audioAdapter()
{
    return Singletons::m_this ? Singletons::m_this->m_audioAdapter : nullptr;
}

FeedbackFXManager* feedbackManager()
{
    return Singletons::m_this ? Singletons::m_this->m_feedbackFXManager : nullptr;
}

// The events the component listens to on its actor, in registration order.
const u32 s_listenedEvents[] = {
    EventTrigger::GetClassCRCStatic(),
    EventDie::GetClassCRCStatic(),
    EventSetFloatInput::GetClassCRCStatic(),
    EventSetUintInput::GetClassCRCStatic(),
    EventSetWwiseState::GetClassCRCStatic(),
    EventSetWwiseSwitch::GetClassCRCStatic(),
    EventPlayWwiseEvent::GetClassCRCStatic(),
    SendMetronomedEvent::GetClassCRCStatic(),
    EventSetWwiseAuxBusEffect::GetClassCRCStatic(),
    EventResetWwiseAuxBusEffect::GetClassCRCStatic(),
    EventLoadWwiseBank::GetClassCRCStatic(),
    EventUnloadWwiseBank::GetClassCRCStatic(),
};
} // namespace

// --- SoundComponent ---------------------------------------------------------------

void SoundComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("extraSounds", m_extraSounds, flags);
}

SoundComponent::~SoundComponent()
{
    releaseAllInstances();
    for (u32 i = 0; i < m_descriptors.size(); ++i)
        delete m_descriptors[i];
}

const SoundComponent_Template* SoundComponent::soundTemplate() const
{
    return getTemplateAs<SoundComponent_Template>();
}

ObjectRef SoundComponent::actorRef() const
{
    return m_actor ? m_actor->getRef() : ObjectRef();
}

void SoundComponent::onActorLoaded(Pickable::HotReloadType)
{
    const SoundComponent_Template* tpl = soundTemplate();
    m_distanceInputs.clear();
    m_inputValues.clear();
    m_inputTargets.clear();
    const u32 inputCount = tpl ? tpl->m_soundInputs.size() : 0;
    if (inputCount > 0)
    {
        m_inputValues.resize(inputCount);
        m_inputTargets.resize(inputCount);
        for (u32 i = 0; i < inputCount; ++i)
        {
            const WwiseInputDesc& desc = tpl->m_soundInputs[i];
            Input& value = m_inputValues[i];
            value.setId(desc.m_name);
            m_inputTargets[i].id = desc.m_middlewareId;
            m_inputTargets[i].kind = desc.m_kind;
            switch (desc.m_kind)
            {
            case AudioRtpcType_GlobalRtpc:
            case AudioRtpcType_ObjectRtpc:
                value.setType(InputType_Float);
                value.setValue(0.0f);
                break;
            case AudioRtpcType_ObjectSwitch:
            case AudioRtpcType_GlobalState:
                value.setType(InputType_U32);
                value.setValue(0u);
                break;
            case AudioRtpcType_Distance:
                m_distanceInputs.push_back(i);
                value.setType(InputType_Float);
                value.setValue(0.0f);
                break;
            default:
                // A kind never set (or unknown) disables the input.
                m_inputTargets[i].id = 0;
                m_inputTargets[i].kind = AudioRtpcType_ObjectRtpc;
                break;
            }
        }
    }

    // The descriptors are rebuilt: template sounds first, then the ones
    // placed on this instance, so an instance sound wins a shared name.
    for (u32 i = 0; i < m_descriptors.size(); ++i)
        delete m_descriptors[i];
    m_descriptors.clear();
    m_descriptorIndex.clear();
    const u32 templateSounds = tpl ? tpl->m_soundList.size() : 0;
    for (u32 i = 0; i < templateSounds; ++i)
    {
        SoundDescriptor* descriptor = new SoundDescriptor();
        descriptor->init(&tpl->m_soundList[i], this, true);
        m_descriptorIndex[tpl->m_soundList[i].getName()] = m_descriptors.size();
        m_descriptors.push_back(descriptor);
    }
    for (u32 i = 0; i < m_extraSounds.size(); ++i)
    {
        m_extraSounds[i].onTemplateLoaded();
        SoundDescriptor* descriptor = new SoundDescriptor();
        descriptor->init(&m_extraSounds[i], this, true);
        m_descriptorIndex[m_extraSounds[i].getName()] = m_descriptors.size();
        m_descriptors.push_back(descriptor);
    }

    if (m_actor)
    {
        for (u32 classId : s_listenedEvents)
            m_actor->registerEvent(classId, this);
        // An actor with banks of its own is updated wherever the camera is.
        if (tpl && !tpl->m_soundBanks.empty())
            World::setPickableAlwaysActive(m_actor, true);
    }
    m_dead = false;
}

SoundPlayingID SoundComponent::playSound(StringID name, u32, const SoundDescriptor_Template* tpl)
{
    Adapter_AudioMiddleware* audio = audioAdapter();
    if (!audio || !audio->isRunning())
        return SoundPlayingID_Invalid;
    if (m_actor && m_actor->hasStatus(Pickable::Status_DestructionRequested))
        return SoundPlayingID_Invalid;

    const SoundDescriptor* descriptor = nullptr;
    if (tpl)
    {
        auto found = m_feedbackDescriptors.find(name);
        if (found == m_feedbackDescriptors.end())
        {
            FeedbackFXManager* feedback = feedbackManager();
            SoundDescriptor* borrowed = feedback ? feedback->getNewSoundDescriptor(m_actor, tpl, this) : nullptr;
            if (!borrowed)
                return SoundPlayingID_Invalid;
            m_feedbackDescriptors[name] = borrowed;
            descriptor = borrowed;
        }
        else
        {
            descriptor = found->second;
        }
    }
    else
    {
        auto found = m_descriptorIndex.find(name);
        if (found == m_descriptorIndex.end() || found->second >= m_descriptors.size())
            return SoundPlayingID_Invalid;
        descriptor = m_descriptors[found->second];
    }

    const SoundDescriptor_Template* sound = descriptor->getTemplate();
    if (!sound || sound->getEventId() == 0)
        return SoundPlayingID_Invalid;
    // Cooked data may hold any metronome type: outside the three metronomes
    // the sound follows none.
    const MetronomeType metronome =
        sound->m_metronomeType < MetronomeType_Count ? MetronomeType(sound->m_metronomeType) : MetronomeType_None;
    AudioPlayRequest request(sound->getEventId(), actorRef(), !sound->m_playAfterDestroy, metronome, sound->m_syncPoint,
                             sound->m_cueId, false);
    const SoundPlayingID id = audio->play(request);
    if (id != SoundPlayingID_Invalid)
        m_playingIds.push_back(id);
    return id;
}

void SoundComponent::stopSound(SoundPlayingID& id, bool)
{
    if (id == SoundPlayingID_Invalid)
        return;
    if (Adapter_AudioMiddleware* audio = audioAdapter())
        audio->stop(id);
    id = SoundPlayingID_Invalid;
}

void SoundComponent::stopAll(bool)
{
    Adapter_AudioMiddleware* audio = audioAdapter();
    for (u32 i = 0; i < m_playingIds.size(); ++i)
    {
        if (audio && m_playingIds[i] != SoundPlayingID_Invalid)
            audio->stop(m_playingIds[i]);
    }
    m_playingIds.clear();
}

bool SoundComponent::isPlaying(SoundPlayingID id) const
{
    const Adapter_AudioMiddleware* audio = audioAdapter();
    return audio && id != SoundPlayingID_Invalid && audio->isPlaying(id);
}

bool SoundComponent::isPlaying() const
{
    for (u32 i = 0; i < m_playingIds.size(); ++i)
    {
        if (isPlaying(m_playingIds[i]))
            return true;
    }
    return false;
}

bool SoundComponent::playInstanceAfterDestroy(SoundPlayingID& id)
{
    Adapter_AudioMiddleware* audio = audioAdapter();
    if (id == SoundPlayingID_Invalid || !audio)
        return false;
    // Only a sound started to outlive its owner is left playing by a caller
    // stopping its sounds; every other one must still be stopped.
    return audio->playInstanceAfterDestroy(id);
}

void SoundComponent::releaseAllInstances()
{
    const SoundComponent_Template* tpl = soundTemplate();
    Adapter_AudioMiddleware* audio = audioAdapter();
    if (!(tpl && tpl->m_keepSoundsPlaying) && audio)
    {
        for (u32 i = 0; i < m_playingIds.size(); ++i)
        {
            // A sound started to outlive its owner keeps playing.
            SoundPlayingID id = m_playingIds[i];
            if (id != SoundPlayingID_Invalid && !audio->playInstanceAfterDestroy(id))
                audio->stop(id);
        }
    }
    m_playingIds.clear();
}

u32 SoundComponent::findInputIndex(StringID name) const
{
    for (u32 i = 0; i < m_inputValues.size(); ++i)
    {
        if (m_inputValues[i].getId() == name)
            return i;
    }
    return 0xFFFFFFFFu;
}

StringID SoundComponent::getWwiseGUID(StringID soundName) const
{
    auto found = m_descriptorIndex.find(soundName);
    if (found == m_descriptorIndex.end() || found->second >= m_descriptors.size())
        return StringID(StringID::InvalidId);
    const SoundDescriptor_Template* sound = m_descriptors[found->second]->getTemplate();
    return sound ? sound->m_soundGUID : StringID(StringID::InvalidId);
}

void SoundComponent::startAutoPlay(bool checkDead)
{
    const SoundComponent_Template* tpl = soundTemplate();
    if (!tpl || !tpl->m_autoPlaySound.isValid() || m_autoPlayId != SoundPlayingID_Invalid)
        return;
    if (checkDead && m_dead)
        return;
    m_autoPlayId = playSound(tpl->m_autoPlaySound);
}

void SoundComponent::flushInputs()
{
    m_inputsDirty = false;
    if (m_inputValues.size() != m_inputTargets.size() || m_inputValues.empty())
        return;
    Adapter_AudioMiddleware* audio = audioAdapter();
    if (!audio)
        return;
    const ObjectRef self = actorRef();
    for (u32 i = 0; i < m_inputTargets.size(); ++i)
    {
        const InputTarget& target = m_inputTargets[i];
        if (target.id == 0)
            continue;
        const Input& value = m_inputValues[i];
        const f32 asFloat = value.getType() == InputType_Float ? value.getValueF32() : 0.0f;
        const u32 asU32 = value.getType() == InputType_U32 ? value.getValueU32() : 0u;
        switch (target.kind)
        {
        case AudioRtpcType_GlobalRtpc:
            audio->setRtpc(target.id, asFloat, ObjectRef());
            break;
        case AudioRtpcType_ObjectRtpc:
            audio->setRtpc(target.id, asFloat, self);
            break;
        case AudioRtpcType_ObjectSwitch:
            audio->setRtpc(target.id, asU32, self);
            break;
        case AudioRtpcType_GlobalState:
            audio->setRtpc(target.id, asU32, ObjectRef());
            break;
        default:
            break; // the distance is not sent
        }
    }
}

void SoundComponent::Update(f32)
{
    if (m_inputUpdater)
        m_inputUpdater->updateSoundInput();

    if (!m_distanceInputs.empty())
    {
        Vec3d listener(0.0f, 0.0f, 0.0f);
        if (Adapter_AudioMiddleware* audio = audioAdapter())
            audio->getListenerPosition(&listener, 0);
        const Vec3d position = m_actor ? m_actor->getPos() : Vec3d(0.0f, 0.0f, 0.0f);
        const f32 dx = position.x - listener.x;
        const f32 dy = position.y - listener.y;
        const f32 dz = position.z - listener.z;
        const f32 distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        for (u32 i = 0; i < m_distanceInputs.size(); ++i)
        {
            if (m_distanceInputs[i] < m_inputValues.size())
                m_inputValues[m_distanceInputs[i]].setValue(distance);
        }
        m_inputsDirty = true;
    }

    if (m_inputsDirty)
        flushInputs();

    startAutoPlay(false);

    const Adapter_AudioMiddleware* audio = audioAdapter();
    u32 kept = 0;
    for (u32 i = 0; i < m_playingIds.size(); ++i)
    {
        if (audio && audio->isPlaying(m_playingIds[i]))
            m_playingIds[kept++] = m_playingIds[i];
    }
    m_playingIds.resize(kept);
}

void SoundComponent::releaseFeedbackDescriptors()
{
    if (FeedbackFXManager* feedback = feedbackManager())
        feedback->releaseSoundDescriptors(m_actor, nullptr);
    m_feedbackDescriptors.clear();
}

void SoundComponent::onBecomeActive()
{
    startAutoPlay(true);
}

void SoundComponent::onBecomeInactive()
{
    const SoundComponent_Template* tpl = soundTemplate();
    if (m_autoPlayId != SoundPlayingID_Invalid && !(tpl && tpl->m_keepSoundsPlaying))
        stopSound(m_autoPlayId);
    releaseFeedbackDescriptors();
}

void SoundComponent::setInputIfChanged(StringID name, f32 value)
{
    const u32 index = findInputIndex(name);
    if (index >= m_inputValues.size())
        return;
    Input& input = m_inputValues[index];
    const f32 current = input.getType() == InputType_Float ? input.getValueF32() : 0.0f;
    // Relative to the held value as it is: a held value of 0 or below takes
    // every new value (and so resends the inputs).
    if (std::fabs(current - value) >= current * 0.000001f)
    {
        input.setValue(value);
        m_inputsDirty = true;
    }
}

void SoundComponent::setInputIfChanged(StringID name, u32 value)
{
    const u32 index = findInputIndex(name);
    if (index >= m_inputValues.size())
        return;
    Input& input = m_inputValues[index];
    const u32 current = input.getType() == InputType_U32 ? input.getValueU32() : 0u;
    if (current != value)
    {
        input.setValue(value);
        m_inputsDirty = true;
    }
}

void SoundComponent::onStartDestroy(bool)
{
    releaseFeedbackDescriptors();
}

void SoundComponent::onEvent(Event* event)
{
    if (EventTrigger* trigger = eventAs<EventTrigger>(event))
    {
        if (trigger->getActivated())
            startAutoPlay(true);
        else
            stopSound(m_autoPlayId);
    }
    else if (EventDie* die = eventAs<EventDie>(event))
    {
        m_dead = !die->getBlockNew();
        stopAll();
    }
    else if (EventSetFloatInput* setFloat = eventAs<EventSetFloatInput>(event))
    {
        setInputIfChanged(setFloat->getInputId(), setFloat->getValue());
    }
    else if (EventSetUintInput* setUint = eventAs<EventSetUintInput>(event))
    {
        setInputIfChanged(setUint->getInputId(), setUint->getValue());
    }
    else if (EventSetWwiseSwitch* setSwitch = eventAs<EventSetWwiseSwitch>(event))
    {
        if (Adapter_AudioMiddleware* audio = audioAdapter())
        {
            const u32 group = audio->getIDFromGUID(setSwitch->m_groupGUID);
            const u32 value = audio->getIDFromGUID(setSwitch->m_switchGUID);
            audio->setRtpc(group, value, actorRef());
        }
    }
    else if (eventAs<EventSetWwiseState>(event) || eventAs<SendMetronomedEvent>(event) ||
             eventAs<EventSetWwiseAuxBusEffect>(event) || eventAs<EventResetWwiseAuxBusEffect>(event) ||
             eventAs<EventLoadWwiseBank>(event) || eventAs<EventUnloadWwiseBank>(event))
    {
        // The sound, bank or synchronised event belongs to this actor.
        event->setSender(actorRef());
        if (Adapter_AudioMiddleware* audio = audioAdapter())
            audio->onEvent(event);
    }
    ActorComponent::onEvent(event);
}

// --- SoundComponent_Template ------------------------------------------------------

void SoundComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("soundList", m_soundList, flags);
    serializer->Serialize("autoPlaySound", m_autoPlaySound);
    serializer->Serialize("inputDescs", m_inputDescs, flags);
    serializer->Serialize("soundBanks", m_soundBanks, flags);
    serializer->Serialize("soundInputs", m_soundInputs, flags);
    serializer->Serialize("keepSoundsPlaying", m_keepSoundsPlaying);
}

void SoundComponent_Template::onTemplateLoaded(bool)
{
    for (u32 i = 0; i < m_soundInputs.size(); ++i)
        m_soundInputs[i].resolve();
    for (u32 i = 0; i < m_soundList.size(); ++i)
        m_soundList[i].onTemplateLoaded();
    loadRessources();
}

void SoundComponent_Template::onTemplateDelete(bool)
{
    for (u32 i = 0; i < m_soundList.size(); ++i)
        m_soundList[i].onTemplateDelete();
}

void SoundComponent_Template::loadRessources()
{
    const Actor_Template* owner = getActorTemplate();
    ResourceContainer* container = owner ? owner->getResourceContainer() : nullptr;
    if (!container)
        return;
    for (u32 i = 0; i < m_soundBanks.size(); ++i)
        container->addResourceFromFile(Resource::ResourceType_SoundBank, m_soundBanks[i]);
}
} // namespace ZOR
