#include "QD2/gameplay_3/BezierTree/QD2_BezierTreeComponent.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
void QD2_BezierTreeComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    m_tree.serializeFields(serializer, flags);
}

void QD2_BezierTreeComponent_Template::onTemplateLoaded(bool keep)
{
    ActorComponent_Template::onTemplateLoaded(keep);
    ResourceContainer* resources = m_actorTemplate != nullptr ? m_actorTemplate->getResourceContainer() : nullptr;
    for (QD2_BezierBranchComponent_Template* tpl : m_tree.m_componentTemplates)
    {
        if (tpl != nullptr)
            tpl->setTemplateResources(resources);
    }
    m_loaded = m_tree.onTemplateLoaded(keep);
    if (!m_loaded)
        ZOR_LOG_WARNING("[QD2_BezierTreeComponent_Template] a branch component template failed to load");
}

void QD2_BezierTreeComponent_Template::onTemplateDelete(bool keep)
{
    m_tree.onTemplateDelete(keep);
    ActorComponent_Template::onTemplateDelete(keep);
}

void QD2_BezierTreeComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    // The tree's shape is cooked data only.
    if ((flags & ESerializeGroup_Data) != 0)
        m_root.Serialize(serializer, flags);
}

const QD2_BezierTreeComponent_Template* QD2_BezierTreeComponent::getTreeTemplate() const
{
    return getTemplateAs<QD2_BezierTreeComponent_Template>();
}

Transform3d QD2_BezierTreeComponent::getActorTransform(const Actor& actor)
{
    const f32 angle = actor.getAngle();
    Transform3d transform;
    transform.setFrom(actor.getPos(), Vec2d(std::cos(angle), std::sin(angle)), Vec2d::One(), actor.isFlipped());
    return transform;
}

void QD2_BezierTreeComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    const QD2_BezierTreeComponent_Template* tpl = getTreeTemplate();
    if (tpl == nullptr)
    {
        ZOR_LOG_ERROR("[QD2_BezierTreeComponent] no tree template: the tree stays empty");
        return;
    }
    m_root.setActor(m_actor);
    m_root.setIsRoot(true);
    m_root.setTransform(getActorTransform(*m_actor));
    m_root.setTemplate(&tpl->m_tree);
    m_root.onLoaded();
    if (m_root.isLoaded())
        m_actor->growAABB(m_root.getInitialAABB());
}

void QD2_BezierTreeComponent::Update(f32 dt)
{
    if (m_actor == nullptr || !m_root.isLoaded())
        return;
    m_root.setTransform(getActorTransform(*m_actor));
    m_root.update(dt);
    m_actor->growAABB(m_root.getAABB());
}

void QD2_BezierTreeComponent::onSceneActive()
{
    m_root.onSceneActive();
}

void QD2_BezierTreeComponent::onSceneInactive()
{
    m_root.onSceneInactive();
}

void QD2_BezierTreeComponent::onFinalizeLoad()
{
    m_root.onFinalizeLoad();
}

void QD2_BezierTreeComponent::onStartDestroy(bool)
{
    m_root.onStartDestroy();
}

void QD2_BezierTreeComponent::onBecomeActive()
{
    m_root.onBecomeActive();
}

void QD2_BezierTreeComponent::onBecomeInactive()
{
    m_root.onBecomeInactive();
}

void QD2_BezierTreeComponent::onActorClearComponents()
{
    m_root.onDestroy();
}

void QD2_BezierTreeComponent::onResourceLoaded()
{
    m_root.onResourceLoaded();
}

void QD2_BezierTreeComponent::onResourceReady()
{
    m_root.onResourceReady();
}
} // namespace ZOR
