#include "gameplay/Components/FX/FXControllerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/UI/FeedbackFXManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/FxBankComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/display/FxDescriptor.h"
#include "engine/display/GraphicComponent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"

#include <cfloat>
#include <utility>

namespace ZOR
{
namespace
{
// Room for the usual number of live instances.
constexpr u32 k_fxControllerReservedInstances = 3;
// Depth step between the bank effects a controller template names.
constexpr f32 k_fxControllerDepthStep = 0.001f;

FeedbackFXManager* fxControllerFeedbackManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_feedbackFXManager : nullptr;
}

const FXControllerComponent_Template* fxControllerTemplateOf(const Actor& actor)
{
    const FXControllerComponent* controller = actor.GetComponent<FXControllerComponent>();
    return controller != nullptr ? controller->getTemplateAs<FXControllerComponent_Template>() : nullptr;
}

// The fields of a new or freed instance, keeping the storage of its lists.
void fxControllerResetInstance(FXControllerComponent::FXInstance& instance)
{
    instance.m_control = nullptr;
    instance.m_soundIds.clear();
    instance.m_fxHandles.clear();
    instance.m_fluidSlots.clear();
    instance.m_playMode = FXPlayMode_Actor;
    instance.m_handle = FXControllerComponent::InvalidHandle;
}

i32 fxControllerPlayMode(const FXControl& control)
{
    if (control.m_boneIndex != 0xFFFFFFFFu)
        return FXPlayMode_Bone;
    return control.m_useActorBase ? FXPlayMode_ActorBase : FXPlayMode_Actor;
}
} // namespace

// ---------------------------------------------------------------- template

void FXControllerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("feedbackTags", m_feedbackTags, flags);
    serializer->Serialize("controls", m_controls, flags);
    serializer->Serialize("triggerFx", m_triggerFx);
    serializer->Serialize("defaultFx", m_defaultFx);
}

void FXControllerComponent_Template::onTemplateLoaded(bool)
{
    m_controlNames.clear();
    m_controlIndices.clear();
    FxBankComponent_Template* bank = nullptr;
    if (m_actorTemplate != nullptr)
    {
        for (const ActorComponent_Template* component : m_actorTemplate->getComponentTemplates())
        {
            if (component != nullptr && component->IsClassCRC(FxBankComponent_Template::GetClassCRCStatic()))
            {
                // The bank's shared descriptors take the depth spread below.
                bank = const_cast<FxBankComponent_Template*>(static_cast<const FxBankComponent_Template*>(component));
                break;
            }
        }
    }
    // Every load moves the depths it meets from where they stand: a second
    // controller of the same actor template adds its spread to the first
    // one's.
    u32 spread = 0;
    for (u32 i = 0; i < m_controls.size();)
    {
        FXControl& control = m_controls[i];
        if (!control.m_name.isValid() || m_controlNames.find(control.m_name) != vector<StringID>::InvalidIndex)
        {
            m_controls.erase(m_controls.begin() + i);
            continue;
        }
        m_controlNames.push_back(control.m_name);
        m_controlIndices.push_back(i);
        control.init();
        if (bank != nullptr)
        {
            for (const StringID& fxName : control.m_fxNames)
            {
                for (FxDescriptor_Template& descriptor : bank->m_fxList)
                {
                    if (descriptor.m_name != fxName)
                        continue;
                    ParticleGeneratorParameters& params = descriptor.m_particleGenerator.getParameters();
                    params.m_depthOffset =
                        params.m_depthOffset - params.m_offset.z + k_fxControllerDepthStep * static_cast<f32>(spread);
                    ++spread;
                }
            }
        }
        ++i;
    }
}

void FXControllerComponent_Template::onTemplateDelete(bool)
{
    m_controlNames.clear();
    m_controlIndices.clear();
}

const FXControl* FXControllerComponent_Template::findControl(StringID name) const
{
    const u32 i = m_controlNames.find(name);
    if (i == vector<StringID>::InvalidIndex || m_controlIndices[i] >= m_controls.size())
        return nullptr;
    return &m_controls[m_controlIndices[i]];
}

// ---------------------------------------------------------------- component

FXControllerComponent::FXControllerComponent()
{
    m_keys.reserve(k_fxControllerReservedInstances);
    m_instances.reserve(k_fxControllerReservedInstances);
}

FXControllerComponent::~FXControllerComponent()
{
    m_pendingAnimChanges.clear();
    m_onceNames.clear();
    m_stopList.clear();
    m_keys.clear();
    m_instances.clear();
    m_instanceCount = 0;
}

void FXControllerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("savedFlag1", m_savedFlag1);
        serializer->Serialize("savedFlag2", m_savedFlag2);
    }
}

u32 FXControllerComponent::findInstance(u32 handle) const
{
    if (handle == InvalidHandle)
        return InvalidHandle;
    for (u32 i = 0; i < m_instanceCount; ++i)
    {
        if (m_keys[i] == handle)
            return i;
    }
    return InvalidHandle;
}

u32 FXControllerComponent::acquireFXInstance()
{
    // -1 means no effect: the count steps over it rather than hand it out.
    if (m_nextHandle == InvalidHandle)
        m_nextHandle = 0;
    const u32 handle = m_nextHandle++;
    if (m_instanceCount == m_instances.size())
    {
        if (!m_instances.push_back(FXInstance()) || !m_keys.push_back(0))
        {
            m_instances.resize(m_instanceCount);
            return InvalidHandle;
        }
    }
    const u32 index = m_instanceCount++;
    m_keys[index] = handle;
    FXInstance& instance = m_instances[index];
    fxControllerResetInstance(instance);
    instance.m_handle = handle;
    return index;
}

void FXControllerComponent::releaseFXInstanceFromIndex(u32 index)
{
    if (index >= m_instanceCount)
        return;
    const u32 last = m_instanceCount - 1;
    if (index != last)
    {
        // The freed slot's lists move to the end with it, storage and all.
        std::swap(m_instances[index], m_instances[last]);
        m_keys[index] = m_keys[last];
    }
    fxControllerResetInstance(m_instances[last]);
    m_instanceCount = last;
}

void FXControllerComponent::removeFromStopListFromIndex(u32 index)
{
    if (index >= m_instanceCount || m_instances[index].m_control == nullptr)
        return;
    const StringID name = m_instances[index].m_control->m_name;
    const u32 handle = m_instances[index].m_handle;
    for (u32 i = 0; i < m_stopList.size();)
    {
        if (m_stopList[i].m_name == name && m_stopList[i].m_handle == handle)
            m_stopList.erase(m_stopList.begin() + i);
        else
            ++i;
    }
}

void FXControllerComponent::removeOnceName(StringID name)
{
    const u32 i = m_onceNames.find(name);
    if (i != vector<StringID>::InvalidIndex)
        m_onceNames.erase(m_onceNames.begin() + i);
}

u32 FXControllerComponent::refusePlay(u32 index)
{
    releaseFXInstanceFromIndex(index);
    return InvalidHandle;
}

bool FXControllerComponent::animationPlaying() const
{
    return m_animComponent == nullptr ||
           (m_animComponent->getNumAnimsPlaying() != 0 && m_animComponent->getCurSubAnim(0) != nullptr);
}

const FXControl* FXControllerComponent::getFXControlFromName(const StringID& name) const
{
    const auto* tpl = getTemplateAs<FXControllerComponent_Template>();
    if (tpl == nullptr)
        return nullptr;
    for (const FXControl& control : tpl->m_controls)
    {
        if (control.m_name == name)
            return &control;
    }
    return nullptr;
}

u32 FXControllerComponent::playFX(StringID name)
{
    return playFXInternal(name, StringID(StringID::InvalidId));
}

u32 FXControllerComponent::playFX(StringID name, const Vec3d& pos, bool actorDepth)
{
    const u32 handle = playFXInternal(name, StringID(StringID::InvalidId));
    if (handle != InvalidHandle)
        setFXPosFromHandle(handle, pos, actorDepth);
    return handle;
}

u32 FXControllerComponent::playFXInternal(StringID name, StringID anim)
{
    const auto* tpl = getTemplateAs<FXControllerComponent_Template>();
    if (!name.isValid() || tpl == nullptr)
        return InvalidHandle;
    const FXControl* control = tpl->findControl(name);
    if (control == nullptr)
        return InvalidHandle;
    const u32 index = acquireFXInstance();
    if (index == InvalidHandle)
        return InvalidHandle;
    m_instances[index].m_control = control;
    const u32 handle = m_instances[index].m_handle;

    const bool withAnim = anim.isValid();
    const bool oncePerAnim = withAnim && control->m_oncePerAnim;
    const bool stopOnAnimChange = withAnim && control->m_stopOnAnimChange;
    if ((oncePerAnim || stopOnAnimChange) && !animationPlaying())
        return refusePlay(index);

    bool stopEntryAdded = false;
    if (oncePerAnim || control->m_singleInstance)
    {
        if (m_onceNames.find(name) == vector<StringID>::InvalidIndex)
        {
            m_onceNames.push_back(name);
            if (stopOnAnimChange)
            {
                m_stopList.push_back(Fx{name, anim, handle});
                stopEntryAdded = true;
            }
        }
        else if (!control->m_singleInstance)
        {
            return refusePlay(index);
        }
        else
        {
            // The new instance counts as the first one met.
            bool firstMet = false;
            for (u32 i = 0; i < m_instanceCount; ++i)
            {
                const FXControl* other = m_instances[i].m_control;
                if (other == nullptr || other->m_name != name)
                    continue;
                if (firstMet)
                    return refusePlay(index);
                firstMet = true;
            }
        }
    }
    else if (stopOnAnimChange)
    {
        m_stopList.push_back(Fx{name, anim, handle});
        stopEntryAdded = true;
    }

    FXInstance& instance = m_instances[index];
    instance.m_playMode = fxControllerPlayMode(*control);
    bool started = false;
    if ((control->m_contentFlags & FXControl::Content_Sound) != 0 && m_soundComponent != nullptr)
    {
        for (const StringID& sound : control->m_soundNames)
        {
            SoundPlayingID id = SoundPlayingID_Invalid;
            if (sound.isValid())
                id = m_soundComponent->playSound(sound, control->m_boneIndex, nullptr);
            instance.m_soundIds.push_back(id);
            started = started || id != SoundPlayingID_Invalid;
        }
    }
    if ((control->m_contentFlags & FXControl::Content_Fx) != 0 && m_fxBankComponent != nullptr)
    {
        FxBankComponent::playFxParams params;
        params.boneIndex = static_cast<i32>(control->m_boneIndex);
        params.useColorOverride = false;
        params.angleMode = static_cast<i32>(control->m_boneAngleMode);
        params.useActorBase = control->m_useActorBase;
        params.speedFromPhysics = control->m_speedLinked;
        params.applyAngle = control->m_alwaysSetAngle;
        params.useComponentAlpha = control->m_followAlpha;
        params.timeScale = 1.0f;
        params.feedbackTemplate = nullptr;
        params.skipResources = true;
        params.colorOverride = nullptr;
        for (const StringID& fx : control->m_fxNames)
        {
            if (!fx.isValid())
                continue;
            const u32 fxHandle = m_fxBankComponent->playFx(fx, params);
            instance.m_fxHandles.push_back(fxHandle);
            started = started || fxHandle != FxBankComponent::InvalidHandle;
        }
    }
    if ((control->m_contentFlags & FXControl::Content_Fluid) != 0 && m_fluidBankComponent != nullptr)
    {
        for (const StringID& fluid : control->m_fluidNames)
        {
            if (fluid.isValid())
                instance.m_fluidSlots.push_back(0xFFFFFFFFu);
        }
    }
    if (!started)
    {
        // A name recorded in the once list stays there.
        if (stopEntryAdded)
            m_stopList.pop_back();
        return refusePlay(index);
    }
    m_anyPlaying = true;
    return handle;
}

void FXControllerComponent::stopFXFromIndex(u32 index, bool stopFlag, bool immediate)
{
    if (index >= m_instanceCount || m_instances[index].m_control == nullptr)
        return;
    FXInstance& instance = m_instances[index];
    if (m_soundComponent != nullptr && !instance.m_control->m_keepSoundsOnStop)
    {
        for (SoundPlayingID& id : instance.m_soundIds)
        {
            if (id != SoundPlayingID_Invalid && !m_soundComponent->playInstanceAfterDestroy(id))
                m_soundComponent->stopSound(id, stopFlag);
        }
    }
    if (m_fxBankComponent != nullptr)
    {
        for (const u32 h : instance.m_fxHandles)
        {
            if (immediate)
                m_fxBankComponent->stopFxImmediate(h);
            else
                m_fxBankComponent->stopFx(h, stopFlag);
        }
    }
}

void FXControllerComponent::stopFXFromHandle(u32 handle, bool stopFlag, bool immediate, bool)
{
    stopFXFromIndex(findInstance(handle), stopFlag, immediate);
}

void FXControllerComponent::stopFXFromName(StringID name, bool immediate)
{
    for (u32 i = 0; i < m_instanceCount; ++i)
    {
        const FXControl* control = m_instances[i].m_control;
        if (control == nullptr || control->m_name != name)
            continue;
        removeFromStopListFromIndex(i);
        stopFXFromIndex(i, false, immediate);
    }
}

void FXControllerComponent::stopAllFX(bool, bool stopFlag, bool immediate)
{
    for (u32 i = 0; i < m_instanceCount; ++i)
        stopFXFromIndex(i, stopFlag, immediate);
    while (!m_stopList.empty())
    {
        const Fx entry = m_stopList[0];
        stopFXFromHandle(entry.m_handle, stopFlag, immediate);
        removeOnceName(entry.m_name);
        m_stopList.erase(m_stopList.begin());
    }
}

void FXControllerComponent::setFXPosFromIndex(u32 index, const Vec3d& pos, bool actorDepth)
{
    if (index >= m_instanceCount || m_instances[index].m_control == nullptr)
        return;
    FXInstance& instance = m_instances[index];
    instance.m_playMode = actorDepth ? FXPlayMode_Position : FXPlayMode_PositionAndDepth;
    if (m_fxBankComponent == nullptr)
        return;
    for (const u32 h : instance.m_fxHandles)
        m_fxBankComponent->setFXPos(h, pos, static_cast<FXPlayMode>(instance.m_playMode));
}

void FXControllerComponent::setFXPosFromHandle(u32 handle, const Vec3d& pos, bool actorDepth)
{
    setFXPosFromIndex(findInstance(handle), pos, actorDepth);
}

void FXControllerComponent::setFXAngleFromIndex(u32 index, f32 angle)
{
    if (index >= m_instanceCount || m_instances[index].m_control == nullptr || m_fxBankComponent == nullptr)
        return;
    for (const u32 h : m_instances[index].m_fxHandles)
        m_fxBankComponent->setFXAngle(h, angle);
}

void FXControllerComponent::setFXAngleFromHandle(u32 handle, f32 angle)
{
    setFXAngleFromIndex(findInstance(handle), angle);
}

void FXControllerComponent::attachToBoneFromIndex(u32 index, u32 boneIndex)
{
    if (index >= m_instanceCount || m_instances[index].m_control == nullptr || boneIndex == 0xFFFFFFFFu)
        return;
    FXInstance& instance = m_instances[index];
    instance.m_playMode = FXPlayMode_Bone;
    if (m_fxBankComponent == nullptr)
        return;
    for (const u32 h : instance.m_fxHandles)
        m_fxBankComponent->attachToBone(h, boneIndex);
}

void FXControllerComponent::attachToBoneFromHandle(u32 handle, u32 boneIndex)
{
    attachToBoneFromIndex(findInstance(handle), boneIndex);
}

bool FXControllerComponent::isSoundPlayingFromIndex(u32 index) const
{
    if (index >= m_instanceCount || m_instances[index].m_control == nullptr || m_soundComponent == nullptr)
        return false;
    for (const SoundPlayingID id : m_instances[index].m_soundIds)
    {
        if (id != SoundPlayingID_Invalid && m_soundComponent->isPlaying(id))
            return true;
    }
    return false;
}

bool FXControllerComponent::isParticlePlayingFromIndex(u32 index) const
{
    if (index >= m_instanceCount || m_instances[index].m_control == nullptr || m_fxBankComponent == nullptr)
        return false;
    for (const u32 h : m_instances[index].m_fxHandles)
    {
        if (h != FxBankComponent::InvalidHandle && m_fxBankComponent->isPlaying(h))
            return true;
    }
    return false;
}

bool FXControllerComponent::isPlayingFromIndex(u32 index)
{
    // Fluid slots never count: no fluid effect is ever started for them, so
    // an instance holding some would otherwise play (and keep its actor
    // alive) for ever.
    if (isSoundPlayingFromIndex(index) || isParticlePlayingFromIndex(index))
    {
        m_anyPlaying = true;
        return true;
    }
    return false;
}

bool FXControllerComponent::isPlayingFromHandle(u32 handle)
{
    return isPlayingFromIndex(findInstance(handle));
}

bool FXControllerComponent::isPlayingFromName(StringID name)
{
    for (u32 i = 0; i < m_instanceCount; ++i)
    {
        const FXControl* control = m_instances[i].m_control;
        if (control != nullptr && control->m_name == name && isPlayingFromIndex(i))
            return true;
    }
    return false;
}

void FXControllerComponent::getParticleGeneratorsFromHandle(u32 handle, vector<ZOR_ParticleGenerator*>& out) const
{
    const u32 index = findInstance(handle);
    if (index == InvalidHandle || m_fxBankComponent == nullptr)
        return;
    for (const u32 h : m_instances[index].m_fxHandles)
    {
        if (h == FxBankComponent::InvalidHandle)
            continue;
        if (ZOR_ParticleGenerator* generator = m_fxBankComponent->getParticleGenerator(h))
            out.push_back(generator);
    }
}

u32 FXControllerComponent::getWwiseGUID(StringID name) const
{
    const auto* tpl = getTemplateAs<FXControllerComponent_Template>();
    const FXControl* control = tpl != nullptr ? tpl->findControl(name) : nullptr;
    if (control == nullptr || (control->m_contentFlags & FXControl::Content_Sound) == 0 ||
        m_soundComponent == nullptr || control->m_soundNames.empty())
        return 0xFFFFFFFFu;
    for (const StringID& sound : control->m_soundNames)
    {
        if (sound.isValid())
            return m_soundComponent->getWwiseGUID(sound).getId();
    }
    return 0xFFFFFFFFu;
}

// ---------------------------------------------------------------- update

void FXControllerComponent::Update(f32)
{
    for (u32 a = 0; a < m_pendingAnimChanges.size(); ++a)
    {
        const StringID anim = m_pendingAnimChanges[a];
        for (u32 i = 0; i < m_stopList.size();)
        {
            if (m_stopList[i].m_anim != anim)
            {
                ++i;
                continue;
            }
            const Fx entry = m_stopList[i];
            stopFXFromHandle(entry.m_handle, false, false);
            removeOnceName(entry.m_name);
            m_stopList.erase(m_stopList.begin() + i);
        }
    }
    m_pendingAnimChanges.clear();

    m_anyPlaying = false;
    for (u32 i = 0; i < m_instanceCount;)
    {
        if (m_instances[i].m_control == nullptr || isPlayingFromIndex(i))
        {
            ++i;
            continue;
        }
        const u32 handle = m_instances[i].m_handle;
        if (handle == m_triggerHandle)
        {
            m_triggerHandle = InvalidHandle;
            m_triggerActive = false;
        }
        else if (handle == m_defaultHandle)
        {
            m_defaultHandle = InvalidHandle;
        }
        removeFromStopListFromIndex(i);
        stopFXFromIndex(i, false, false);
        // The last instance moves into slot i, which is examined again.
        releaseFXInstanceFromIndex(i);
    }

    const auto* tpl = getTemplateAs<FXControllerComponent_Template>();
    if (m_triggerActive && tpl != nullptr && tpl->m_triggerFx.isValid() && m_triggerHandle == InvalidHandle && !m_dead)
        m_triggerHandle = playFX(tpl->m_triggerFx);
}

void FXControllerComponent::startDefaultFx()
{
    if (!m_defaultFxEnabled)
        return;
    const auto* tpl = getTemplateAs<FXControllerComponent_Template>();
    if (m_defaultHandle == InvalidHandle && tpl != nullptr && tpl->m_defaultFx.isValid() && !m_dead)
        m_defaultHandle = playFX(tpl->m_defaultFx);
    else
        m_defaultHandle = InvalidHandle;
}

void FXControllerComponent::startTriggerFx()
{
    const auto* tpl = getTemplateAs<FXControllerComponent_Template>();
    if (m_triggerHandle == InvalidHandle && tpl != nullptr && tpl->m_triggerFx.isValid() && !m_dead)
        m_triggerHandle = playFX(tpl->m_triggerFx);
}

// ---------------------------------------------------------------- life cycle

void FXControllerComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_defaultHandle != InvalidHandle)
    {
        stopFXFromHandle(m_defaultHandle, false, false);
        m_defaultHandle = InvalidHandle;
    }
    if (m_actor == nullptr)
        return;
    for (const u32 classId :
         {AnimFXEvent::GetClassCRCStatic(), AnimGameplayEvent::GetClassCRCStatic(), EventTrigger::GetClassCRCStatic(),
          EventAnimChanged::GetClassCRCStatic(), EventDie::GetClassCRCStatic(), EventPlayFX::GetClassCRCStatic(),
          EventQueryIsPlayingFX::GetClassCRCStatic()})
        m_actor->registerEvent(classId, this);
    m_soundComponent = m_actor->GetComponent<SoundComponent>();
    m_fxBankComponent = m_actor->GetComponent<FxBankComponent>();
    // Fluid banks are found by the graphic component class: any drawn
    // component stands for one.
    m_fluidBankComponent = m_actor->GetComponent<GraphicComponent>();
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    m_dead = false;
}

void FXControllerComponent::onResourceReady()
{
    if (m_actor != nullptr && m_actor->hasStatus(Pickable::Status_Active))
        startDefaultFx();
    if (m_animComponent == nullptr)
        return;
    // Bone indices live in the shared template's controls.
    auto* tpl = const_cast<FXControllerComponent_Template*>(getTemplateAs<FXControllerComponent_Template>());
    if (tpl == nullptr)
        return;
    for (FXControl& control : tpl->m_controls)
    {
        if (control.m_boneName.isValid() && tpl->findControl(control.m_name) == &control)
            control.m_boneIndex = static_cast<u32>(m_animComponent->getBoneIndex(control.m_boneName));
    }
}

void FXControllerComponent::onBecomeActive()
{
    startDefaultFx();
    if (m_triggerActive)
        startTriggerFx();
}

void FXControllerComponent::onBecomeInactive()
{
    stopFXFromHandle(m_defaultHandle, false, false);
    stopFXFromHandle(m_triggerHandle, false, false);
    m_defaultHandle = InvalidHandle;
    m_triggerHandle = InvalidHandle;
    stopAllFX(true, false, false);
}

void FXControllerComponent::onUnloadResources()
{
    m_stopList.clear();
    m_onceNames.clear();
}

// ---------------------------------------------------------------- events and feedback

void FXControllerComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event != nullptr)
        processEvent(event);
}

void FXControllerComponent::processEvent(Event* event)
{
    if (event->IsClassCRC(EventQueryIsPlayingFX::GetClassCRCStatic()))
    {
        static_cast<EventQueryIsPlayingFX*>(event)->setIsPlaying(m_anyPlaying);
    }
    else if (event->IsClassCRC(GamePlayFXEvent::GetClassCRCStatic()))
    {
        const auto* play = static_cast<const GamePlayFXEvent*>(event);
        const u32 h = playMaterialFX(play->getFxId(), nullptr);
        if (h == InvalidHandle)
            return;
        if (play->getAngle() != FLT_MAX)
            setFXAngleFromHandle(h, play->getAngle());
        const Vec3d& pos = play->getPos();
        if (!(pos.x == FLT_MAX && pos.y == FLT_MAX && pos.z == FLT_MAX))
            setFXPosFromHandle(h, pos, false);
    }
    else if (event->IsClassCRC(AnimFXEvent::GetClassCRCStatic()))
    {
        const auto* marker = static_cast<const AnimFXEvent*>(event);
        if (!marker->m_name.isValid())
            return;
        if (marker->m_fxAction == 0)
        {
            stopFXFromName(marker->m_name, false);
        }
        else if (marker->m_fxAction == 1)
        {
            const u32 h = playMaterialFX(marker->m_name, marker->m_subAnimName, nullptr);
            const u32 bone = static_cast<u32>(marker->m_boneIndex);
            if (h != InvalidHandle && bone != 0xFFFFFFFFu)
                attachToBoneFromHandle(h, bone);
        }
    }
    else if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        if (static_cast<const EventTrigger*>(event)->getActivated())
        {
            m_triggerActive = true;
        }
        else
        {
            m_triggerActive = false;
            if (m_triggerHandle != InvalidHandle)
            {
                stopFXFromHandle(m_triggerHandle, false, false);
                m_triggerHandle = InvalidHandle;
            }
        }
    }
    else if (event->IsClassCRC(EventAnimChanged::GetClassCRCStatic()))
    {
        m_pendingAnimChanges.push_back(static_cast<const EventAnimChanged*>(event)->getAnim());
    }
    else if (event->IsClassCRC(EventDie::GetClassCRCStatic()))
    {
        // The event's flag asks to refuse new effects: a die that leaves it
        // clear keeps the default and trigger effects off.
        m_dead = !static_cast<const EventDie*>(event)->getBlockNew();
        for (u32 i = 0; i < m_instanceCount; ++i)
            stopFXFromIndex(i, true, false);
    }
    else if (event->IsClassCRC(EventPlayFX::GetClassCRCStatic()))
    {
        auto* play = static_cast<EventPlayFX*>(event);
        if (play->getPlay())
        {
            play->setFxActor(m_actor != nullptr ? m_actor->getRef() : ObjectRef::InvalidRef);
            play->setFxController(this);
            const u32 h = playFXInternal(play->getFxName(), StringID(StringID::InvalidId));
            play->setFxHandle(h);
            if (play->getUsePos())
                setFXPosFromHandle(h, play->getFxPos(), true);
        }
        else if (play->getFxHandle() == InvalidHandle)
        {
            stopFXFromName(play->getFxName(), play->getStopImmediate());
        }
        else
        {
            stopFXFromHandle(play->getFxHandle(), false, play->getStopImmediate(), false);
        }
    }
}

u32 FXControllerComponent::playMaterialFX(StringID name, const GameMaterial_Template* material)
{
    return playMaterialFX(name, StringID(StringID::InvalidId), material);
}

u32 FXControllerComponent::playMaterialFX(StringID name, StringID anim, const GameMaterial_Template* material)
{
    if (material == nullptr)
        material = GameMaterialManager::getGameMaterial(m_currentMaterial);
    if (material == nullptr)
        return playFXInternal(name, anim);
    const auto* tpl = getTemplateAs<FXControllerComponent_Template>();
    if (tpl != nullptr)
    {
        const u32 h = playFeedbackInternal(tpl->m_feedbackTags, name, material->getFxIds(), anim);
        if (h != InvalidHandle)
            return h;
    }
    return playFXInternal(name, anim);
}

u32 FXControllerComponent::playFeedback(const ObjectRef& actorA, const StringID& action, const ObjectRef& actorB,
                                        const StringID& anim)
{
    if (!actorA.isValid() || !actorB.isValid() || !action.isValid())
        return InvalidHandle;
    const Actor* a = ActorRef(actorA).getActor();
    const Actor* b = ActorRef(actorB).getActor();
    if (a == nullptr || b == nullptr)
        return InvalidHandle;
    const FXControllerComponent_Template* tplA = fxControllerTemplateOf(*a);
    const FXControllerComponent_Template* tplB = fxControllerTemplateOf(*b);
    if (tplA == nullptr || tplB == nullptr)
        return InvalidHandle;
    return playFeedbackInternal(tplA->m_feedbackTags, action, tplB->m_feedbackTags, anim);
}

u32 FXControllerComponent::playFeedbackInternal(const vector<StringID>& actorTags, const StringID& action,
                                                const vector<StringID>& targetTags, const StringID& anim)
{
    const FeedbackFXManager* feedback = fxControllerFeedbackManager();
    if (feedback == nullptr)
        return InvalidHandle;
    const FXControl* control = feedback->getFeedback(actorTags, action, targetTags);
    if (control == nullptr)
        return InvalidHandle;

    // The effect's resources belong to the actor when the control names no
    // category or one of this actor's tags (the last tag excepted).
    bool resourcesReady = !control->m_ownerTag.isValid();
    const auto* tpl = getTemplateAs<FXControllerComponent_Template>();
    if (!resourcesReady && tpl != nullptr && tpl->m_feedbackTags.size() >= 2)
    {
        for (u32 i = 0; i + 1 < tpl->m_feedbackTags.size(); ++i)
        {
            if (tpl->m_feedbackTags[i] == control->m_ownerTag)
            {
                resourcesReady = true;
                break;
            }
        }
    }

    const u32 index = acquireFXInstance();
    if (index == InvalidHandle)
        return InvalidHandle;
    m_instances[index].m_control = control;
    const u32 handle = m_instances[index].m_handle;
    const StringID name = control->m_name;
    const bool withAnim = anim.isValid();
    const bool oncePerAnim = withAnim && control->m_oncePerAnim;
    const bool stopOnAnimChange = withAnim && control->m_stopOnAnimChange;
    if ((oncePerAnim || stopOnAnimChange) && !animationPlaying())
        return refusePlay(index);
    if (oncePerAnim)
    {
        if (m_onceNames.find(name) != vector<StringID>::InvalidIndex)
            return refusePlay(index);
        m_onceNames.push_back(name);
        if (stopOnAnimChange)
            m_stopList.push_back(Fx{name, anim, handle});
    }
    else if (stopOnAnimChange)
    {
        m_stopList.push_back(Fx{name, anim, handle});
    }

    FXInstance& instance = m_instances[index];
    instance.m_playMode = fxControllerPlayMode(*control);
    if ((control->m_contentFlags & FXControl::Content_Sound) != 0 && m_soundComponent != nullptr)
    {
        for (const StringID& sound : control->m_soundNames)
        {
            if (!sound.isValid())
                continue;
            const SoundDescriptor_Template* descriptor = feedback->getSDTemplate(sound);
            if (descriptor != nullptr)
                instance.m_soundIds.push_back(m_soundComponent->playSound(sound, control->m_boneIndex, descriptor));
        }
    }
    if ((control->m_contentFlags & FXControl::Content_Fx) != 0 && m_fxBankComponent != nullptr)
    {
        u32 bone = 0;
        if (m_animComponent != nullptr && control->m_boneName.isValid())
            bone = static_cast<u32>(m_animComponent->getBoneIndex(m_animComponent->getMappedBone(control->m_boneName)));
        FxBankComponent::playFxParams params;
        params.boneIndex = static_cast<i32>(bone);
        params.useColorOverride = control->m_useCustomPrimitiveParam;
        params.angleMode = static_cast<i32>(control->m_boneAngleMode);
        params.useActorBase = control->m_useActorBase;
        params.speedFromPhysics = control->m_speedLinked;
        params.applyAngle = control->m_alwaysSetAngle;
        params.useComponentAlpha = control->m_followAlpha;
        params.timeScale = 1.0f;
        params.skipResources = resourcesReady;
        params.colorOverride = m_customPrimitiveParams;
        for (const StringID& fx : control->m_fxNames)
        {
            if (!fx.isValid())
                continue;
            params.feedbackTemplate = feedback->getFXTemplate(fx);
            if (params.feedbackTemplate != nullptr)
                instance.m_fxHandles.push_back(m_fxBankComponent->playFx(fx, params));
        }
    }
    // Whatever started, the instance stands; the next update collects it
    // when nothing plays.
    m_anyPlaying = true;
    return handle;
}

// ---------------------------------------------------------------- hooks

void collectFxControllerFeedbackNames(const Actor_Template& actorTemplate, vector<StringID>& names)
{
    for (const ActorComponent_Template* component : actorTemplate.getComponentTemplates())
    {
        if (component != nullptr && component->IsClassCRC(FXControllerComponent_Template::GetClassCRCStatic()))
        {
            for (const StringID& name :
                 static_cast<const FXControllerComponent_Template*>(component)->getFeedbackTags())
                names.push_back(name);
            return;
        }
    }
}
} // namespace ZOR
