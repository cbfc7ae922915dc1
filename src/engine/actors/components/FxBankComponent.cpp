#include "engine/actors/components/FxBankComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/UI/FeedbackFXManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/ParticleComponentShared.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/ActorComponentHooks.h"
#include "engine/singleton/Singletons.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
// The generator mode whose particles their owner moves.
constexpr u32 ManualGeneratorMode = 2;
// Serializer condition of the instance data that scenes carry.
constexpr u32 SceneDataCondition = 0x200;

FeedbackFXManager* feedbackManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_feedbackFXManager : nullptr;
}

f32 systemTime()
{
    if (Singletons::m_this == nullptr || Singletons::m_this->m_systemAdapter == nullptr)
        return 0.0f;
    return static_cast<f32>(Singletons::m_this->m_systemAdapter->getTime());
}

const FxDescriptor_Template* descriptionOf(const FxBankComponent::FxInstance& instance)
{
    return instance.descriptor != nullptr ? instance.descriptor->getTemplate() : nullptr;
}

// The component's primitive parameters, keeping the generator's own colour
// factor and fog switch. The fog switch is the one the generator derived
// from its template's "ignore static fog" setting (static fog unless set);
// it is neither taken from the component nor forced on at drawing, either
// of which could give static fog to an effect whose template ignores it.
void copyPrimitiveParam(ZOR_ParticleGenerator& generator, const GFXPrimitiveParam& param)
{
    const Color ownColor = generator.m_primitiveParam.m_colorFactor;
    const bool ownFog = generator.m_primitiveParam.m_useStaticFog;
    generator.m_primitiveParam = param;
    generator.m_primitiveParam.m_colorFactor = ownColor;
    generator.m_primitiveParam.m_useStaticFog = ownFog;
}
} // namespace

// ---------------------------------------------------------------- instances

void FxBankComponent::FxInstance::clear()
{
    if (generator != nullptr)
    {
        if (poolIndex >= 0)
            ZOR_ParticleGenerator::freeGenerator(generator, poolIndex);
        else
            delete generator;
    }
    const u32 keptHandle = handle;
    *this = FxInstance();
    handle = keptHandle;
}

FxBankComponent::~FxBankComponent()
{
    clear();
}

void FxBankComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    // The bank has no instance fields of its own.
    serializer->meetsConditionFlags(flags, SceneDataCondition);
    serializer->endMeetsConditionFlags();
}

const FxBankComponent_Template* FxBankComponent::getBankTemplate() const
{
    return getTemplateAs<FxBankComponent_Template>();
}

void FxBankComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    const FxBankComponent_Template* tpl = getBankTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    m_animLight = m_actor->GetComponent<AnimLightComponent>();
    m_phys = m_actor->GetComponent<PhysComponent>();
    m_inputs.clear();
    for (const InputDesc& desc : tpl->m_inputList)
    {
        Input input;
        input.setType(desc.getType());
        input.setId(desc.getId());
        input.setValue(0u);
        m_inputs.push_back(input);
    }
    m_descriptors.clear();
    m_fxIndexByName.clear();
    m_descriptors.resize(tpl->m_fxList.size());
    m_draw2D = false;
    for (u32 i = 0; i < tpl->m_fxList.size(); ++i)
    {
        const FxDescriptor_Template& description = tpl->m_fxList[i];
        m_descriptors[i].onActorLoaded(&description);
        if (m_fxIndexByName.find(description.getName()) == m_fxIndexByName.end())
            m_fxIndexByName[description.getName()] = i;
        m_draw2D = m_draw2D || description.getDraw2D();
    }
    m_actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSetUintInput::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventDie::GetClassCRCStatic(), this);
}

// ---------------------------------------------------------------- handles

u32 FxBankComponent::acquireFXHandle(u32 index)
{
    u32 slot = m_handles.size();
    if (!m_handles.empty() && 2 * m_instances.size() < m_handles.size())
    {
        for (u32 i = 0; i < m_handles.size(); ++i)
        {
            if (m_handles[i].instanceIndex == FreeSlot)
            {
                slot = i;
                break;
            }
        }
    }
    if (slot == m_handles.size())
        m_handles.push_back(HandleEntry());
    HandleEntry& entry = m_handles[slot];
    entry.instanceIndex = static_cast<u16>(index);
    entry.generation = m_handleGeneration;
    m_handleGeneration = static_cast<u16>(m_handleGeneration + 1);
    return (static_cast<u32>(entry.generation) << 16) | slot;
}

u32 FxBankComponent::getActiveInstanceFromHandle(u32 handle) const
{
    const u32 slot = handle & 0xFFFFu;
    if (slot >= m_handles.size())
        return InvalidHandle;
    const HandleEntry& entry = m_handles[slot];
    if (entry.generation != (handle >> 16) || entry.instanceIndex >= m_instances.size())
        return InvalidHandle;
    return entry.instanceIndex;
}

void FxBankComponent::releaseFXHandle(u32& handle)
{
    const u32 slot = handle & 0xFFFFu;
    if (slot < m_handles.size() && m_handles[slot].generation == (handle >> 16))
    {
        m_handles[slot].instanceIndex = FreeSlot;
        while (!m_handles.empty() && m_handles[m_handles.size() - 1].instanceIndex == FreeSlot)
            m_handles.pop_back();
    }
    handle = InvalidHandle;
}

FxBankComponent::FxInstance* FxBankComponent::liveInstance(u32 handle)
{
    const u32 index = getActiveInstanceFromHandle(handle);
    if (index == InvalidHandle)
        return nullptr;
    FxInstance& instance = m_instances[index];
    return instance.generator != nullptr && instance.state != State_Idle ? &instance : nullptr;
}

const FxBankComponent::FxInstance* FxBankComponent::liveInstance(u32 handle) const
{
    return const_cast<FxBankComponent*>(this)->liveInstance(handle);
}

// ---------------------------------------------------------------- playing

u32 FxBankComponent::playFx(StringID name, const playFxParams& params)
{
    const FxBankComponent_Template* tpl = getBankTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return InvalidHandle;
    FxDescriptor* descriptor = nullptr;
    if (params.feedbackTemplate != nullptr)
    {
        auto found = m_feedbackDescriptors.find(name);
        if (found != m_feedbackDescriptors.end())
            descriptor = found->second;
        else
        {
            FeedbackFXManager* manager = feedbackManager();
            descriptor = manager != nullptr ? manager->getNewFxDescriptor(m_actor, params.feedbackTemplate) : nullptr;
            if (descriptor == nullptr)
                return InvalidHandle;
            m_feedbackDescriptors[name] = descriptor;
        }
    }
    else
    {
        auto found = m_fxIndexByName.find(name);
        if (found == m_fxIndexByName.end() || found->second >= m_descriptors.size())
            return InvalidHandle;
        descriptor = &m_descriptors[found->second];
    }
    const FxDescriptor_Template* description = descriptor->getTemplate();
    if (description == nullptr)
        return InvalidHandle;
    // "Greater than": one more than the limit may run.
    if (m_instances.size() > tpl->m_maxActiveFx)
        return InvalidHandle;
    i32 poolIndex = -1;
    ZOR_ParticleGenerator* generator = ZOR_ParticleGenerator::getGenerator(poolIndex);
    if (generator == nullptr)
        return InvalidHandle;
    generator->init(&description->getGenerator());
    generator->setMaterial(description->getMaterial());

    FxInstance instance;
    instance.playMode = params.boneIndex != -1 ? FXPlayMode_Bone
                        : params.useActorBase  ? FXPlayMode_ActorBase
                                               : FXPlayMode_Actor;
    instance.poolIndex = poolIndex;
    instance.skipResources = params.skipResources;
    if (!params.skipResources)
    {
        description->getMaterial().getTextureSet().fillResContainer(m_actor->getResourceContainer());
        instance.registeredMaterial = &description->getMaterial();
    }
    instance.descriptor = descriptor;
    instance.generator = generator;
    instance.state = State_Playing;
    instance.useActorBase = params.useActorBase;
    instance.speedFromPhysics = params.speedFromPhysics;
    instance.applyAngle = params.applyAngle;
    instance.useComponentAlpha = params.useComponentAlpha;

    generator->getParameters().m_phaseTimeScale = params.timeScale >= 0.0f ? params.timeScale : 1.0f;
    copyPrimitiveParam(*generator, m_primitiveParam);
    if (params.useColorOverride && params.colorOverride != nullptr)
    {
        generator->m_globalColor = *params.colorOverride;
        instance.followComponentColor = false;
    }
    else
    {
        generator->m_globalColor = m_primitiveParam.m_colorFactor;
        instance.followComponentColor = true;
    }
    instance.boneIndex = params.boneIndex;
    instance.angleMode = params.angleMode;
    instance.startDelay = description->getRandomValue();
    instance.name = name;

    m_instances.push_back(instance);
    const u32 index = m_instances.size() - 1;
    FxInstance& added = m_instances[index];
    added.handle = acquireFXHandle(index);
    setPosAndAngle(added);
    return added.handle;
}

void FxBankComponent::stopInstance(FxInstance& instance, bool onlyEndless)
{
    if (instance.generator == nullptr || instance.state == State_Idle)
        return;
    const FxDescriptor_Template* description = descriptionOf(instance);
    if (onlyEndless && (description == nullptr || description->getGenerator().getParameters().m_maxEmitted !=
                                                      ParticleGeneratorParameters::NoEmitLimit))
        return;
    instance.state = State_Stopping;
    instance.generator->stopGeneration();
}

void FxBankComponent::stopFx(u32 handle, bool onlyEndless)
{
    if (FxInstance* instance = liveInstance(handle))
        stopInstance(*instance, onlyEndless);
}

void FxBankComponent::stopFxImmediate(u32 handle)
{
    if (FxInstance* instance = liveInstance(handle))
    {
        instance->state = State_Stopping;
        instance->generator->stop();
    }
}

ZOR_ParticleGenerator* FxBankComponent::getParticleGenerator(u32 handle) const
{
    const FxInstance* instance = liveInstance(handle);
    return instance != nullptr ? instance->generator : nullptr;
}

void FxBankComponent::setFXPos(u32 handle, const Vec3d& pos, FXPlayMode mode)
{
    if (FxInstance* instance = liveInstance(handle))
    {
        instance->position = pos;
        instance->playMode = mode;
    }
}

void FxBankComponent::setFXAngle(u32 handle, f32 angle)
{
    if (FxInstance* instance = liveInstance(handle))
        instance->extraAngle = angle;
}

void FxBankComponent::attachToBone(u32 handle, u32 bone)
{
    if (FxInstance* instance = liveInstance(handle))
    {
        instance->boneIndex = static_cast<i32>(bone);
        instance->playMode = FXPlayMode_Bone;
    }
}

bool FxBankComponent::isPlaying(u32 handle) const
{
    const u32 index = getActiveInstanceFromHandle(handle);
    return index != InvalidHandle && isInstancePlaying(m_instances[index]);
}

bool FxBankComponent::isInstancePlaying(const FxInstance& instance) const
{
    const ZOR_ParticleGenerator* generator = instance.generator;
    if (generator == nullptr)
        return false;
    if (generator->getAliveCount() != 0)
        return true;
    if (generator->isEmitting() &&
        (generator->getEmittedCount() == 0 || generator->getEmittedCount() < generator->getParameters().m_maxEmitted))
        return true;
    return instance.startDelay != 0.0f;
}

// ---------------------------------------------------------------- per frame

void FxBankComponent::setPosAndAngle(FxInstance& instance)
{
    const FxDescriptor_Template* description = descriptionOf(instance);
    if (description == nullptr || instance.generator == nullptr || m_actor == nullptr)
        return;
    ZOR_ParticleGenerator& generator = *instance.generator;
    ParticleGeneratorInstanceParameters& params = generator.getParameters();
    const f32 offset = description->m_angleOffset.ToRadians();
    f32 a = m_actor->getAngle() + offset;
    Vec3d p = m_actor->getPos();
    switch (instance.playMode)
    {
    case FXPlayMode_Position:
    case FXPlayMode_PositionAndDepth:
        p = instance.position;
        break;
    case FXPlayMode_ActorBase:
        p = m_actor->getBase();
        break;
    case FXPlayMode_Bone:
        if (instance.boneIndex >= 0 && m_animLight != nullptr)
        {
            const u32 bone = static_cast<u32>(instance.boneIndex);
            Vec3d bonePos = m_actor->getPos();
            if (m_animLight->getBonePos(bone, bonePos, false))
            {
                p = bonePos;
                if (instance.angleMode == AngleMode_Actor)
                {
                }
                else if (instance.angleMode == AngleMode_BoneUntilLive && generator.getAliveCount() != 0)
                    a = generator.m_rotation;
                else
                {
                    f32 b = 0.0f;
                    m_animLight->getBoneAngle(bone, b, true);
                    const bool flipOffset =
                        m_actor->isFlipped() && description->getGenerator().getParameters().m_flipBoneAngle;
                    a = flipOffset ? b + offset : b - offset;
                    generator.m_rotation = a;
                }
                f32 alpha = 1.0f;
                if (m_animLight->getBoneAlpha(bone, alpha))
                    setInput(StringID(InputBoneAlpha), alpha);
            }
        }
        break;
    default:
        break;
    }
    if (instance.playMode != FXPlayMode_PositionAndDepth)
        p.z = m_actor->getDepth();
    if (instance.speedFromPhysics && m_phys != nullptr)
        params.m_speedMin = description->getGenerator().getParameters().m_speedMin * m_phys->getSpeed().norm();

    const bool liveParticles = generator.getAliveCount() != 0;
    bool applyAngle = instance.applyAngle;
    if (instance.extraAngle != 0.0f)
    {
        a += instance.extraAngle;
        applyAngle = true;
    }
    if (applyAngle && (params.m_transformMode == 0 || (params.m_transformMode == 2 && !liveParticles)))
        params.m_initialAngle = a;
    const f32 cosA = std::cos(a);
    const f32 sinA = std::sin(a);
    const Vec3d d = a == 0.0f ? Vec3d(1.0f, 0.0f, 0.0f) : Vec3d(cosA, sinA, 0.0f);
    const Vec2d scale = m_actor->getScale();
    const bool worldTransform = params.m_transformMode == 0 || (params.m_transformMode == 2 && liveParticles);
    if (worldTransform)
    {
        if (params.m_transformMode == 0)
            params.setVelocity(d);
        if (params.m_spawnScaleMode == 1)
            generator.m_spawnScale = scale;
    }
    else
    {
        generator.m_rotation = a;
        generator.m_scale = Vec2d(generator.m_templateScale.x * scale.x, generator.m_templateScale.y * scale.y);
        params.setVelocity(Vec3d(1.0f, 0.0f, 0.0f));
        if (params.m_spawnScaleMode == 0 &&
            (std::fabs(scale.x - 1.0f) > 0.00001f || std::fabs(scale.y - 1.0f) > 0.00001f))
            generator.m_spawnScale = Vec2d(1.0f / scale.x, 1.0f / scale.y);
    }
    generator.setFlip(m_actor->isFlipped());
    params.m_draw2D = m_draw2D;
    const Vec3d o = params.m_offset;
    if (params.m_transformMode != 0)
        params.m_position =
            Vec3d(p.x + (o.x * cosA - o.y * sinA) * scale.x, p.y + (o.x * sinA + o.y * cosA) * scale.y, p.z + o.z);
    else
        params.m_position = Vec3d(p.x + o.x, p.y + o.y, p.z + o.z);
}

void FxBankComponent::setInputs(FxInstance& instance, f32 dt)
{
    const FxDescriptor_Template* description = descriptionOf(instance);
    if (description == nullptr || instance.generator == nullptr)
        return;
    ZOR_ParticleGenerator& generator = *instance.generator;
    ParticleGeneratorInstanceParameters& params = generator.getParameters();
    FxInputValues values;
    values.m_emitInterval = params.m_emitInterval;
    values.m_maxEmitted = params.m_maxEmitted;
    values.m_liveLimit = generator.m_liveLimit;
    values.m_speedMin = params.m_speedMin;
    values.m_speedVariation = params.m_speedVariation;
    values.m_angularSpeed = params.m_angularSpeed;
    values.m_angularSpeedVariation = params.m_angularSpeedVariation;
    values.m_alphaFactor = instance.alphaFactor;
    description->applyInputs(values, dt, m_inputs);
    params.m_emitInterval = values.m_emitInterval;
    params.m_maxEmitted = values.m_maxEmitted;
    generator.m_liveLimit = values.m_liveLimit;
    params.m_speedMin = values.m_speedMin;
    params.m_speedVariation = values.m_speedVariation;
    params.m_angularSpeed = values.m_angularSpeed;
    params.m_angularSpeedVariation = values.m_angularSpeedVariation;
    instance.alphaFactor = values.m_alphaFactor;
    if (description->getInput(FxDescriptor_Template::Input_Alpha).isValid())
        generator.m_alpha = values.m_alphaFactor;
}

void FxBankComponent::growActorAABB(const FxInstance& instance)
{
    if (m_actor == nullptr || instance.generator == nullptr)
        return;
    const ZOR_ParticleGenerator& generator = *instance.generator;
    const Vec3d& at = generator.getParameters().m_position;
    growActorAABBByGenerator(*m_actor, generator, Vec2d(at.x, at.y));
}

void FxBankComponent::updateInstance(FxInstance& instance, f32 dt)
{
    ZOR_ParticleGenerator& generator = *instance.generator;
    if (instance.startDelay == 0.0f)
    {
        setInput(StringID(InputGeneratorTime), generator.getTime());
        setPosAndAngle(instance);
        setInputs(instance, dt);
        generator.update(dt, instance.state == State_Stopping);
        if (instance.followComponentColor)
        {
            generator.m_primitiveParam.m_colorFactor = m_primitiveParam.m_colorFactor;
            generator.m_globalColor = m_primitiveParam.m_colorFactor;
        }
    }
    growActorAABB(instance);
    instance.startDelay = std::max(instance.startDelay - dt, 0.0f);
}

void FxBankComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    if (m_inputUpdater != nullptr)
        m_inputUpdater->updateFxInput();
    setInput(StringID(InputSystemTime), systemTime());
    for (u32 i = 0; i < m_instances.size();)
    {
        FxInstance& instance = m_instances[i];
        const bool manual =
            instance.generator != nullptr && instance.generator->getParameters().m_generatorMode == ManualGeneratorMode;
        const bool stays = manual ? instance.state != State_Stopping : isInstancePlaying(instance);
        if (stays)
        {
            updateInstance(instance, dt);
            ++i;
        }
        else
        {
            clearInstance(instance);
            removeInstance(i);
        }
    }
}

bool FxBankComponent::keepAlive()
{
    for (const FxInstance& instance : m_instances)
        if (instance.generator != nullptr)
            return true;
    return false;
}

// ---------------------------------------------------------------- ending

void FxBankComponent::clearInstance(FxInstance& instance)
{
    if (instance.registeredMaterial != nullptr && !instance.skipResources && m_actor != nullptr)
        instance.registeredMaterial->getTextureSet().cleanResContainer(m_actor->getResourceContainer());
    releaseFXHandle(instance.handle);
    instance.clear();
}

void FxBankComponent::removeInstance(u32 index)
{
    const u32 last = m_instances.size() - 1;
    if (index != last)
    {
        m_instances[index] = m_instances[last];
        const u32 handle = m_instances[index].handle;
        const u32 slot = handle & 0xFFFFu;
        if (slot < m_handles.size() && m_handles[slot].generation == (handle >> 16))
            m_handles[slot].instanceIndex = static_cast<u16>(index);
    }
    m_instances.pop_back();
}

void FxBankComponent::clearAllInstances()
{
    for (FxInstance& instance : m_instances)
        clearInstance(instance);
    m_instances.clear();
}

void FxBankComponent::releaseFeedbackDescriptors()
{
    if (m_actor != nullptr)
        if (FeedbackFXManager* manager = feedbackManager())
            manager->releaseFxDescriptors(m_actor, nullptr);
    m_feedbackDescriptors.clear();
}

void FxBankComponent::onBecomeInactive()
{
    for (FxInstance& instance : m_instances)
    {
        if (instance.generator != nullptr)
        {
            instance.state = State_Stopping;
            instance.generator->stopGeneration();
        }
    }
    clearAllInstances();
    releaseFeedbackDescriptors();
}

void FxBankComponent::clear()
{
    for (FxDescriptor& descriptor : m_descriptors)
        descriptor.clear();
    m_descriptors.clear();
    m_fxIndexByName.clear();
    clearAllInstances();
    releaseFeedbackDescriptors();
}

// ---------------------------------------------------------------- drawing

bool FxBankComponent::isInsideAView(const ZOR_ParticleGenerator& generator, const vector<View*>& views) const
{
    const AABB& box = generator.getBoundingBox();
    const f32 depth = m_actor != nullptr ? m_actor->getDepth() : 0.0f;
    for (const View* view : views)
    {
        const Camera* camera = view != nullptr ? view->getCamera() : nullptr;
        if (camera == nullptr)
            continue;
        bool inside = true;
        for (u32 i = 0; i < Camera::FrustumPlaneCount && inside; ++i)
        {
            const Plane& plane = camera->getFrustumPlane(i);
            const f32 x = plane.m_normal.x >= 0.0f ? box.m_min.x : box.m_max.x;
            const f32 y = plane.m_normal.y >= 0.0f ? box.m_min.y : box.m_max.y;
            inside = plane.m_normal.x * x + plane.m_normal.y * y + plane.m_normal.z * depth <= plane.m_dist;
        }
        if (inside)
            return true;
    }
    return false;
}

void FxBankComponent::batchPrimitives(const vector<View*>& views)
{
    const FxBankComponent_Template* tpl = getBankTemplate();
    if (tpl == nullptr)
        return;
    for (FxInstance& instance : m_instances)
    {
        if (instance.generator == nullptr)
            continue;
        ZOR_ParticleGenerator& generator = *instance.generator;
        if (tpl->m_cullIdleOutsideViews && generator.getAliveCount() == 0 &&
            (views.empty() || !isInsideAView(generator, views)))
            continue;
        generator.getParameters().m_lit = m_lightingMode == 1;
        if (instance.useComponentAlpha)
            generator.m_alpha = m_alpha * instance.alphaFactor;
        generator.render(this, views);
    }
}

void FxBankComponent::batchPrimitives2D(const vector<View*>& views)
{
    for (FxInstance& instance : m_instances)
    {
        if (instance.generator == nullptr)
            continue;
        ZOR_ParticleGenerator& generator = *instance.generator;
        copyPrimitiveParam(generator, m_primitiveParam);
        if (instance.useComponentAlpha)
            generator.m_alpha = m_alpha * instance.alphaFactor;
        generator.m_globalColor = m_primitiveParam.m_colorFactor;
        generator.render(this, views);
    }
}

// ---------------------------------------------------------------- events and inputs

template <typename T>
void FxBankComponent::setInput(StringID id, T value)
{
    setInputInList(m_inputs, id, value);
}

void FxBankComponent::setInputValue(StringID id, f32 value)
{
    setInput(id, value);
}

f32 FxBankComponent::getInputValue(StringID id) const
{
    for (const Input& input : m_inputs)
        if (input.getId() == id)
            return input.getValueF32();
    return 0.0f;
}

void FxBankComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventDie::GetClassCRCStatic()))
    {
        for (FxInstance& instance : m_instances)
            stopInstance(instance, true);
    }
    else if (event->IsClassCRC(EventReset::GetClassCRCStatic()))
        clearAllInstances();
    else
        applySetInputEvent(m_inputs, event);
}

// ---------------------------------------------------------------- template

void FxBankComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializer->Serialize("fxList", m_fxList, flags);
    serializer->Serialize("inputList", m_inputList, flags);
    serializer->Serialize("cullIdleOutsideViews", m_cullIdleOutsideViews);
    serializer->Serialize("maxActiveFx", m_maxActiveFx);
}

void FxBankComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    m_maxActiveFx = std::min(m_maxActiveFx, MaxActiveFxLimit);
    ResourceContainer* resources = getTemplateResources();
    if (!m_materialsLoaded)
    {
        for (FxDescriptor_Template& description : m_fxList)
        {
            description.getMaterial().onLoaded(resources);
            description.m_particleGenerator.onLoaded(resources);
            m_fxMaterials[description.getName()] = &description.getMaterial();
        }
        m_materialsLoaded = true;
    }
    FeedbackFXManager* manager = feedbackManager();
    if (m_actorTemplate == nullptr || manager == nullptr || !m_feedbackNames.empty())
        return;
    const auto feedbackNames = ZOR_HOOK(actorComponentHooks(), fxControllerFeedbackNames);
    if (feedbackNames == nullptr)
        return;
    feedbackNames(*m_actorTemplate, m_feedbackNames);
    vector<FxDescriptor_Template*> additional;
    manager->acquireAdditionnalFXDescriptors(m_feedbackNames, additional);
    for (FxDescriptor_Template* description : additional)
    {
        if (description == nullptr || m_fxMaterials.find(description->getName()) != m_fxMaterials.end())
            continue;
        if (resources != nullptr)
            description->getMaterial().getTextureSet().fillResContainer(*resources);
        m_fxMaterials[description->getName()] = &description->getMaterial();
    }
}

void FxBankComponent_Template::onTemplateDelete(bool keep)
{
    ResourceContainer* resources = getTemplateResources();
    if (m_materialsLoaded)
    {
        for (FxDescriptor_Template& description : m_fxList)
            description.getMaterial().onUnLoaded(resources);
        m_materialsLoaded = false;
    }
    if (FeedbackFXManager* manager = feedbackManager())
        manager->releaseAdditionnalFXDescriptors(m_feedbackNames);
    m_feedbackNames.clear();
    m_fxMaterials.clear();
    GraphicComponent_Template::onTemplateDelete(keep);
}

const GFXMaterialSerializable* FxBankComponent_Template::getFxMaterial(StringID name) const
{
    auto found = m_fxMaterials.find(name);
    return found != m_fxMaterials.end() ? found->second : nullptr;
}
} // namespace ZOR
