#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionComponent.h"

#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionSteps.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/DRCInteractManager.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
void QD2_SoftCollisionComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    serializer->Serialize("particleCapacity", m_particleCapacity);
    if (serializer->OpenGroup("simulation"))
    {
        m_simulation.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

const QD2_SoftCollisionComponent_Template* QD2_SoftCollisionComponent::getSoftTemplate() const
{
    return getTemplateAs<QD2_SoftCollisionComponent_Template>();
}

void QD2_SoftCollisionComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    m_particleCapacity = boundDataCount(m_particleCapacity, QD2_SoftCollisionCellGrid::MaxParticles,
                                        m_actor->getUserFriendly().cStr(), "particleCapacity");
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    if (m_linkComponent != nullptr && !m_linkComponent->getChildren().empty())
    {
        Pickable* child = m_linkComponent->getChildObject(m_linkComponent->getChildren()[0].m_path);
        if (child != nullptr && child->IsClassCRC(Actor::GetClassCRCStatic()))
            m_simulation.setSpawnPoint(child->get2DPos());
    }
    const QD2_SoftCollisionComponent_Template* tpl = getSoftTemplate();
    m_simulation.initSimulation(m_actor, tpl != nullptr ? tpl->m_cellSize : 1.0f);
    if (tpl != nullptr)
        m_atlas.initialize(tpl->m_material, m_particleCapacity);
    m_actor->registerEvent(EventDRCInteract::GetClassCRCStatic(), this);
}

void QD2_SoftCollisionComponent::onSceneActive()
{
    // initData starts over: the arrays and particles of an earlier
    // activation are released first.
    const QD2_SoftCollisionComponent_Template* tpl = getSoftTemplate();
    if (tpl == nullptr)
        return;
    m_simulation.initData(m_particleCapacity, tpl->m_gravityStrength, tpl->m_density, tpl->m_radiusFactor,
                          tpl->m_radiusFactor, tpl->m_dataFlag);
}

void QD2_SoftCollisionComponent::onBecomeActive()
{
    if (m_registeredForTouch)
        return;
    m_registeredForTouch = true;
    if (DRCInteractManager::ms_instance != nullptr)
        DRCInteractManager::ms_instance->registerActor(m_actor, 0);
}

void QD2_SoftCollisionComponent::onBecomeInactive()
{
    if (!m_registeredForTouch)
        return;
    m_registeredForTouch = false;
    if (DRCInteractManager::ms_instance != nullptr)
        DRCInteractManager::ms_instance->unregisterActor(m_actor);
}

void QD2_SoftCollisionComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventDRCInteract::GetClassCRCStatic()))
        m_simulation.computeDRCData(static_cast<EventDRCInteract*>(event));
}

void QD2_SoftCollisionComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    GrowAABB();
    m_simulation.update(dt);
}

void QD2_SoftCollisionComponent::GrowAABB()
{
    QD2_SoftCollisionSteps::growHostBox(m_actor, m_simulation);
}

void QD2_SoftCollisionComponent::batchPrimitives(const vector<View*>& views)
{
    m_simulation.updateAtlas(m_atlas, m_actor->getDepth());
    m_atlas.setPrimitiveParam(getGFXPrimitiveParam());
    m_atlas.draw(views, m_actor->getDepth(), getDepthOffset(), true, m_actor->getRef());
}

void QD2_SoftCollisionComponent::onStartDestroy(bool hotReload)
{
    GraphicComponent::onStartDestroy(hotReload);
    m_atlas.clear();
}

void QD2_SoftCollisionComponent::onActorClearComponents()
{
    GraphicComponent::onActorClearComponents();
    m_simulation.clearData();
}

void QD2_SoftCollisionComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializer->Serialize("cellSize", m_cellSize);
    serializer->Serialize("gravityStrength", m_gravityStrength);
    serializer->Serialize("density", m_density);
    serializer->Serialize("radiusFactor", m_radiusFactor);
    serializer->Serialize("reservedFlag1", m_reservedFlag1);
    serializer->Serialize("reservedFlag2", m_reservedFlag2);
    serializer->Serialize("reservedFlag3", m_reservedFlag3);
    serializer->Serialize("dataFlag", m_dataFlag);
    if (serializer->OpenGroup("material"))
    {
        m_material.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void QD2_SoftCollisionComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    loadTemplateMaterial(m_material, m_materialLoaded);
}

void QD2_SoftCollisionComponent_Template::onTemplateDelete(bool keep)
{
    unloadTemplateMaterial(m_material, m_materialLoaded);
    GraphicComponent_Template::onTemplateDelete(keep);
}
} // namespace ZOR
