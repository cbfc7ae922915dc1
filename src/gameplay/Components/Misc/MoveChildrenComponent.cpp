#include "gameplay/Components/Misc/MoveChildrenComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"

#include <cmath>

namespace ZOR
{
namespace
{
Pickable* moveChildrenPickableOf(const ObjectRef& ref)
{
    BaseObject* object = ref.isValid() ? ref.getObject() : nullptr;
    return object != nullptr && object->IsClassCRC(Pickable::GetClassCRCStatic()) ? static_cast<Pickable*>(object)
                                                                                  : nullptr;
}
} // namespace

void MoveChildrenComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("enabledOnInstance", m_enabledOnInstance);
}

void MoveChildrenComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("enabled", m_enabled);
}

bool MoveChildrenComponent::isActive() const
{
    if (m_enabledOnInstance)
        return true;
    return m_template != nullptr && getTemplateAs<MoveChildrenComponent_Template>()->isEnabled();
}

void MoveChildrenComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr || !isActive())
        return;
    if (AnimLightComponent* anim = m_actor->GetComponent<AnimLightComponent>())
        anim->setFlag(AnimLightComponent::Flag_Synchronous, true);
}

ChildInfo* MoveChildrenComponent::find(const ObjectRef& child)
{
    for (ChildInfo& info : m_children)
        if (info.child.getValue() == child.getValue())
            return &info;
    return nullptr;
}

void MoveChildrenComponent::addChild(const ObjectRef& child, const StringID& anchor)
{
    if (ChildInfo* known = find(child))
    {
        known->anchor = anchor;
        return;
    }
    Pickable* object = moveChildrenPickableOf(child);
    if (object == nullptr)
        return;
    ChildInfo info;
    info.child = child;
    info.anchor = anchor;
    m_children.push_back(info);
    AIUtils::bindChild(m_actor, object);
}

void MoveChildrenComponent::removeChild(const ObjectRef& child)
{
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        if (m_children[i].child.getValue() == child.getValue())
        {
            m_children.erase(m_children.begin() + i);
            break;
        }
    }
    if (Pickable* object = moveChildrenPickableOf(child))
        AIUtils::unbindChild(m_actor, object);
}

void MoveChildrenComponent::setChildTransform(const ObjectRef& child, const Transform3d& localTransform,
                                              ChildInfo::FlipOperation flipOperation)
{
    if (ChildInfo* known = find(child))
    {
        known->localTransform = localTransform;
        known->flipOperation = flipOperation;
    }
}

Vec2d MoveChildrenComponent::scaleOf(const Transform3d& world)
{
    const Vec2d& x = world.m_rot.m_xAxis;
    const Vec2d& y = world.m_rot.m_yAxis;
    const f32 xLength = x.norm();
    const f32 yLength = y.norm();
    if (xLength < MinAxisLength || yLength < MinAxisLength)
        return Vec2d(0.0f, 0.0f);
    const Vec2d sum = x + y;
    return Vec2d(x.dot(sum) / xLength, y.dot(sum) / yLength);
}

void MoveChildrenComponent::Update(f32)
{
    if (m_actor == nullptr)
        return;
    // A child's reaction to being moved may add or remove children:
    // indices, checked each time.
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        const ChildInfo info = m_children[i];
        Pickable* child = moveChildrenPickableOf(info.child);
        if (child == nullptr)
            continue;
        EventQueryPosition query;
        query.setUseActorPosition(true);
        query.setAnswered(false);
        query.setPosition(Vec3d::Zero());
        query.setAngle(0.0f);
        query.setScale(Vec2d(1.0f, 1.0f));
        query.setBoneId(info.anchor);
        m_actor->onEvent(&query);

        const f32 angle = query.getAngle();
        Transform3d parent;
        parent.setFrom(query.getPosition(), Vec2d(std::cos(angle), std::sin(angle)), m_actor->getScale(),
                       m_actor->isFlipped());
        const Transform3d world = parent * info.localTransform;
        child->setPos(world.m_pos);
        child->setAngle(world.getAngle());
        child->setScale(scaleOf(world));
        if (info.flipOperation == ChildInfo::CopyParent)
            child->setIsFlipped(m_actor->isFlipped());
        else if (info.flipOperation == ChildInfo::InvertParent)
            child->setIsFlipped(!m_actor->isFlipped());
    }
}
} // namespace ZOR
