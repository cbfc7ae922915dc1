#include "engine/actors/components/AnimMeshVertexComponent.h"

#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimMeshVertexResource.h"
#include "engine/events/TriggerEvents.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/singleton/Singletons.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 FloatMax = 3.4028235e38f;
// Serializer flags under which the bounds are not part of the component.
constexpr u32 NoBoundsFlags = 0x800u | 0x1000u;

AABB emptyBox()
{
    return AABB(Vec2d(FloatMax, FloatMax), Vec2d(-FloatMax, -FloatMax));
}

// The integer part of a non-negative frame position (0 for anything else,
// the largest u32 above it).
u32 wholeFrames(f32 value)
{
    return Math::checkedFloatToInt<u32>(value);
}

// The four corners of box, placed by placement, grow result; started tells
// whether result holds a box yet.
void growByPlacedBox(AABB& result, bool& started, const AABB& box, const Transform3d& placement)
{
    const Vec2d corners[4] = {box.m_min, Vec2d(box.m_max.x, box.m_min.y), box.m_max, Vec2d(box.m_min.x, box.m_max.y)};
    for (const Vec2d& corner : corners)
    {
        const Vec2d p = placement.transformPos(corner);
        if (!started)
        {
            result = AABB(p);
            started = true;
        }
        else
        {
            result.grow(p);
        }
    }
}
} // namespace

void SingleAnimData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("flip", m_flip);
    serializer->Serialize("angle", m_angle);
    serializer->Serialize("animName", m_animName);
    serializer->Serialize("startFrame", m_startFrame);
    serializer->Serialize("position", m_position);
    serializer->Serialize("scale", m_scale);
    serializer->Serialize("color", m_color);
    serializer->Serialize("reservedValue", m_reservedValue);
}

// ---- template

void AnimMeshVertexComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializer->Serialize("animate", m_animate);
    serializer->Serialize("draw2D", m_draw2D);
    serializer->Serialize("amvPath", m_amvPath);
    m_material.serializeWithLegacyTexture(serializer, flags);
    serializer->Serialize("instanceBounds", m_instanceBounds);
    serializer->Serialize("reservedFlag", m_reservedFlag);
    serializer->Serialize("useActorScale", m_useActorScale);
    serializer->Serialize("rateRampDuration", m_rateRampDuration);
}

void AnimMeshVertexComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    ResourceContainer* container = getTemplateResources();
    if (container != nullptr && !m_amvPath.isEmpty() && !m_amvResource.isValid())
        m_amvResource = container->addResourceFromFile(Resource::ResourceType_AnimMeshVertex, m_amvPath);
    loadTemplateMaterial(m_material, m_materialLoaded);
}

void AnimMeshVertexComponent_Template::onTemplateDelete(bool keep)
{
    unloadTemplateMaterial(m_material, m_materialLoaded);
    ResourceContainer* container = getTemplateResources();
    if (container != nullptr && m_amvResource.isValid())
        container->removeResource(m_amvResource);
    m_amvResource = ResourceID::Invalid;
    GraphicComponent_Template::onTemplateDelete(keep);
}

// ---- component

void AnimMeshVertexComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    serializer->Serialize("instances", m_instances, flags);
    serializer->Serialize("partitionDepthGap", m_partitionDepthGap);
    if ((flags & NoBoundsFlags) == 0)
        m_localBounds.Serialize(serializer, flags);
}

u32 AnimMeshVertexComponent::getUpdateCounter()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_frameNumber : 0;
}

const AnimMeshVertexComponent_Template* AnimMeshVertexComponent::getAMVTemplate() const
{
    return getTemplateAs<AnimMeshVertexComponent_Template>();
}

bool AnimMeshVertexComponent::needsDraw() const
{
    const AnimMeshVertexComponent_Template* tpl = getAMVTemplate();
    return tpl != nullptr && !tpl->m_draw2D;
}

bool AnimMeshVertexComponent::needsDraw2D() const
{
    const AnimMeshVertexComponent_Template* tpl = getAMVTemplate();
    return tpl != nullptr && tpl->m_draw2D;
}

bool AnimMeshVertexComponent::instanceBoundsEnabled() const
{
    const AnimMeshVertexComponent_Template* tpl = getAMVTemplate();
    return m_autoBounds && tpl != nullptr && tpl->m_instanceBounds;
}

AnimMeshVertex* AnimMeshVertexComponent::getAnimMeshVertex() const
{
    const AnimMeshVertexComponent_Template* tpl = getAMVTemplate();
    if (tpl == nullptr || !tpl->m_amvResource.isValid())
        return nullptr;
    Resource* resource = tpl->m_amvResource.getResource();
    if (resource->getType() != Resource::ResourceType_AnimMeshVertex)
        return nullptr;
    return static_cast<AnimMeshVertexResource*>(resource)->getMeshVertex();
}

void AnimMeshVertexComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    if (m_localBounds.isValid())
        m_actor->growAABB(getAABB());
}

void AnimMeshVertexComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        return;
    const EventTrigger* trigger = static_cast<const EventTrigger*>(event);
    if (trigger->getActivated())
    {
        // The instances go on from where they are while the rate climbs
        // from 0.
        m_rampDown = false;
        m_rateRamp = 0.0f;
        m_frameBase = static_cast<f32>(getUpdateCounter());
    }
    else
    {
        const AnimMeshVertexComponent_Template* tpl = getAMVTemplate();
        m_rampDown = true;
        m_rateRamp = tpl != nullptr ? tpl->m_rateRampDuration : 0.0f;
    }
}

void AnimMeshVertexComponent::setAMVAnim(u32 index, u32 anim)
{
    if (index < m_runtime.size())
        m_runtime[index].setAnim(anim);
}

void AnimMeshVertexComponent::setAMVAnimByName(u32 index, const StringID& name)
{
    if (index >= m_runtime.size())
        return;
    StringID chosen = name;
    if (!chosen.isValid() && index < m_instances.size())
        chosen = m_instances[index].m_animName;
    m_runtime[index].setAnimByName(getAnimMeshVertex(), chosen);
}

void AnimMeshVertexComponent::setSlotValue(u32 slot, u32 value)
{
    if (slot >= getSlotCount())
        return;
    if (m_slotValues.size() < getSlotCount())
        m_slotValues.resize(getSlotCount(), 0u);
    m_slotValues[slot] = value;
}

void AnimMeshVertexComponent::computeRuntimeData(bool force, bool resetFrames)
{
    const AnimMeshVertex* data = getAnimMeshVertex();
    if (data == nullptr || m_instances.empty() || (!force && !m_runtime.empty()))
        return;
    if (!m_runtime.resize(m_instances.size()))
        return;
    if (resetFrames)
        m_frameBase = static_cast<f32>(getUpdateCounter()) * m_playRate;
    const u32 base = wholeFrames(m_frameBase);
    for (u32 i = 0; i < m_instances.size(); ++i)
    {
        const SingleAnimData& authored = m_instances[i];
        // A record rebuilt from its authored instance (no redirect table).
        SingleAnimDataRuntime& record = m_runtime[i];
        record = SingleAnimDataRuntime();
        record.setAnimByName(data, authored.m_animName);
        record.m_color = authored.m_color;
        const f32 angle = authored.m_angle.ToRadians();
        record.m_transform.setFrom(authored.m_position, Vec2d(std::cos(angle), std::sin(angle)), authored.m_scale,
                                   authored.m_flip);
        if (resetFrames && record.m_anim < data->getAnimCount())
        {
            // An animation without frames keeps frame 0.
            const u32 count = data->m_animFrames[record.m_anim].size();
            if (count != 0)
                record.m_frame = static_cast<u32>((static_cast<u64>(base) + authored.m_startFrame) % count);
        }
    }
    std::stable_sort(m_runtime.begin(), m_runtime.end(),
                     [](const SingleAnimDataRuntime& a, const SingleAnimDataRuntime& b)
                     { return a.m_transform.m_pos.z < b.m_transform.m_pos.z; });
    computePartition(false);
    if (force)
    {
        updateAABB(true);
        updateAABB(false);
    }
}

void AnimMeshVertexComponent::computePartition(bool external)
{
    m_partitions.clear();
    if (external)
    {
        m_autoBounds = false;
        return;
    }
    if (!instanceBoundsEnabled() || m_partitionDepthGap > NoPartitionGap)
        return;
    for (u32 i = 0; i < m_runtime.size(); ++i)
    {
        const f32 depth = m_runtime[i].m_transform.m_pos.z;
        if (!m_partitions.empty() && !(depth - m_partitions.back().m_depth > m_partitionDepthGap))
        {
            ++m_partitions.back().m_count;
            continue;
        }
        AMVPartition partition;
        partition.m_first = i;
        partition.m_count = 1;
        partition.m_depth = depth;
        if (!m_partitions.push_back(partition))
        {
            // Without room the instances are drawn as one run.
            m_partitions.clear();
            return;
        }
    }
}

Transform3d AnimMeshVertexComponent::computeActorPlacement() const
{
    Transform3d placement = Transform3d::Identity();
    if (m_actor == nullptr || !m_useActorTransform)
        return placement;
    const AnimMeshVertexComponent_Template* tpl = getAMVTemplate();
    const bool useScale = tpl == nullptr || tpl->m_useActorScale;
    const f32 angle = m_actor->getAngle();
    placement.setFrom(m_actor->getPos(), Vec2d(std::cos(angle), std::sin(angle)),
                      useScale ? m_actor->getScale() : Vec2d(1.0f, 1.0f), m_actor->isFlipped());
    return placement;
}

void AnimMeshVertexComponent::updateAABB(bool local)
{
    if (!local && m_localBounds.isValid())
    {
        if (m_actor != nullptr)
            m_actor->growAABB(getAABB());
        return;
    }
    const AnimMeshVertex* data = getAnimMeshVertex();
    if (m_runtime.empty() || data == nullptr)
        return;
    const Transform3d frame = local ? Transform3d::Identity() : computeActorPlacement();
    AABB result = emptyBox();
    bool started = false;
    for (const SingleAnimDataRuntime& record : m_runtime)
    {
        // An animation without a box adds nothing.
        if (record.m_anim >= data->m_animBounds.size())
            continue;
        const AABB& box = data->m_animBounds[record.m_anim];
        if (!box.isValid())
            continue;
        Transform3d placement;
        placement.mul(frame, record.m_transform);
        growByPlacedBox(result, started, box, placement);
    }
    if (local)
        m_localBounds = result;
    else if (started && m_actor != nullptr)
        m_actor->growAABB(result);
}

AABB AnimMeshVertexComponent::getAABB() const
{
    if (m_actor == nullptr)
        return m_localBounds;
    const Vec2d scale = m_actor->getScale();
    const f32 x0 = m_localBounds.m_min.x * scale.x;
    const f32 x1 = m_localBounds.m_max.x * scale.x;
    const f32 y0 = m_localBounds.m_min.y * scale.y;
    const f32 y1 = m_localBounds.m_max.y * scale.y;
    AABB box(Vec2d(std::min(x0, x1), std::min(y0, y1)), Vec2d(std::max(x0, x1), std::max(y0, y1)));
    if (m_actor->isFlipped())
        box = AABB(Vec2d(-box.m_max.x, box.m_min.y), Vec2d(-box.m_min.x, box.m_max.y));
    box.Rotate(m_actor->getAngle());
    box.Translate(m_actor->get2DPos());
    return box;
}

void AnimMeshVertexComponent::addFramesToAllAMV(u32 n)
{
    const AnimMeshVertex* data = getAnimMeshVertex();
    if (data == nullptr)
        return;
    for (SingleAnimDataRuntime& record : m_runtime)
    {
        if (record.m_anim >= data->getAnimCount())
            continue;
        const u32 count = data->m_animFrames[record.m_anim].size();
        if (count != 0)
            record.m_frame = static_cast<u32>((static_cast<u64>(record.m_frame) + n) % count);
    }
}

void AnimMeshVertexComponent::computePlayRate(f32 dt)
{
    const AnimMeshVertexComponent_Template* tpl = getAMVTemplate();
    const f32 duration = tpl != nullptr ? tpl->m_rateRampDuration : 0.0f;
    if (!(duration > 0.0f))
        return;
    const f32 up = std::min(std::max(m_rateRamp + dt, 0.0f), duration);
    const f32 down = std::min(std::max(m_rateRamp - dt, 0.0f), duration);
    m_rateRamp = m_rampDown ? down : up;
    m_playRate = m_rateRamp / duration;
}

void AnimMeshVertexComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    const AnimMeshVertexComponent_Template* tpl = getAMVTemplate();
    if (tpl != nullptr && tpl->m_animate)
    {
        computePlayRate(dt);
        const f32 elapsed = (static_cast<f32>(getUpdateCounter()) - m_frameBase) * m_playRate;
        if (elapsed >= 1.0f)
        {
            addFramesToAllAMV(wholeFrames(elapsed));
            m_frameBase += elapsed;
        }
    }
    if (instanceBoundsEnabled() || m_alwaysUpdateBounds)
        updateAABB(false);
}

void AnimMeshVertexComponent::onResourceLoaded()
{
    AnimManager* manager = AnimManager::getptr();
    const AnimMeshVertexComponent_Template* tpl = getAMVTemplate();
    if (manager != nullptr && tpl != nullptr)
    {
        // A load without an unload in between keeps one reference.
        if (m_amvId != InvalidAmvId)
            manager->releaseAnimMeshVertexId(m_amvId);
        m_amvId = manager->getAnimMeshVertexIdFromMaterial(tpl->m_material);
    }
    m_frameBase = static_cast<f32>(getUpdateCounter()) * m_playRate;
    computeRuntimeData(false, true);
    fillAMVBaseData(vector<View*>());
    if (instanceBoundsEnabled())
        updateAABB(true);
    else
        m_localBounds = emptyBox();
}

void AnimMeshVertexComponent::onUnloadResources()
{
    if (AnimManager* manager = AnimManager::getptr())
        manager->releaseAnimMeshVertexId(m_amvId);
    m_amvId = InvalidAmvId;
}

void AnimMeshVertexComponent::fillAMVBaseData(const vector<View*>& views)
{
    m_renderData.m_param = m_primitiveParam;
    m_renderData.m_amvId = m_amvId;
    m_renderData.m_z = (m_actor != nullptr ? m_actor->getDepth() : 0.0f) + getDepthOffset();
    m_renderData.computeMaskFromViews(views);
    m_renderData.m_aabb = emptyBox();
    m_renderData.m_sortElements = true;
    m_renderData.m_param.m_colorFactor.m_a *= m_alpha;
    if (m_actor != nullptr)
        m_renderData.growAABB(m_actor->getAABB());
}

void AnimMeshVertexComponent::batchPrimitives(const vector<View*>& views)
{
    if (!m_drawEnabled)
        return;
    fillAMVBaseData(views);
    AnimManager* manager = AnimManager::getptr();
    const AnimMeshVertex* data = getAnimMeshVertex();
    if (manager == nullptr || data == nullptr || m_runtime.empty())
        return;
    const Transform3d placement = computeActorPlacement();
    const SingleAnimDataRuntime* records = m_runtime.data();
    if (m_partitions.empty())
    {
        manager->computeAnimMeshVertex(*data, records, records + m_runtime.size(), m_renderData, placement, false);
        return;
    }
    // Each partition is a batch of its own, sorted at its own depth.
    const f32 depth = m_renderData.m_z;
    const u32 size = m_runtime.size();
    for (const AMVPartition& partition : m_partitions)
    {
        if (partition.m_first >= size)
            break;
        const u32 end = partition.m_count < size - partition.m_first ? partition.m_first + partition.m_count : size;
        m_renderData.m_z = depth + partition.m_depth;
        manager->computeAnimMeshVertex(*data, records + partition.m_first, records + end, m_renderData, placement,
                                       false);
    }
}

void AnimMeshVertexComponent::batchPrimitives2D(const vector<View*>& views)
{
    if (!m_drawEnabled)
        return;
    fillAMVBaseData(views);
    AnimManager* manager = AnimManager::getptr();
    const AnimMeshVertex* data = getAnimMeshVertex();
    if (manager == nullptr || data == nullptr || m_runtime.empty())
        return;
    Transform3d placement = Transform3d::Identity();
    if (m_actor != nullptr && m_useActorTransform)
    {
        // The 2D lists have y pointing down.
        const AnimMeshVertexComponent_Template* tpl = getAMVTemplate();
        Vec2d scale = tpl == nullptr || tpl->m_useActorScale ? m_actor->getScale() : Vec2d(1.0f, 1.0f);
        scale.y = -scale.y;
        const f32 angle = m_actor->getAngle();
        placement.setFrom(m_actor->getPos(), Vec2d(std::cos(angle), std::sin(angle)), scale, m_actor->isFlipped());
        placement.m_pos.z = 0.0f;
    }
    const SingleAnimDataRuntime* records = m_runtime.data();
    manager->computeAnimMeshVertex(*data, records, records + m_runtime.size(), m_renderData, placement, true);
}
} // namespace ZOR
