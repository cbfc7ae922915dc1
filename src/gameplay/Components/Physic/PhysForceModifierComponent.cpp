#include "gameplay/Components/Physic/PhysForceModifierComponent.h"

#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysForceModifier.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameInterface.h"

namespace ZOR
{
PhysForceModifierComponent_Template::~PhysForceModifierComponent_Template()
{
    for (PhysForceModifier_Template* modifier : m_modifiers)
        delete modifier;
    m_modifiers.clear();
}

void PhysForceModifierComponent_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void PhysForceModifierComponent_Template::serializeModifiers(CSerializerObject* serializer, u32 flags)
{
    GameInterface* game = Singletons::m_this != nullptr ? Singletons::m_this->m_gameInterface : nullptr;
    ObjectFactory* factory =
        game != nullptr ? game->getFactory(GameInterface::Factory_PhysForceModifierTemplate) : nullptr;
    if (factory == nullptr && serializer->isReading())
        ZOR_LOG_WARNING("force zones: no force-modifier template factory to read the zones with");
    serializer->Serialize("PhysForceModifiers", m_modifiers, factory, flags);
}

PhysForceModifierComponent::~PhysForceModifierComponent()
{
    // Unregistering is the derived component's (its own destructor clears
    // first): here its override is gone, so a registration still held is
    // only reported.
    if (m_registered)
        ZOR_LOG_ERROR("force zones: component destroyed with its zones still registered");
    deleteModifiers();
}

void PhysForceModifierComponent::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
}

const PhysForceModifierComponent_Template* PhysForceModifierComponent::getForceTemplate() const
{
    return getTemplateAs<PhysForceModifierComponent_Template>();
}

void PhysForceModifierComponent::onActorLoaded(Pickable::HotReloadType)
{
    // A reload replaces the zones: the world must not keep the old ones.
    const bool wasRegistered = m_registered;
    clear();
    const PhysForceModifierComponent_Template* source = getForceTemplate();
    if (source == nullptr)
        return;
    m_modifiers.reserve(source->getModifiers().size());
    for (const PhysForceModifier_Template* modifierTemplate : source->getModifiers())
    {
        PhysForceModifier* instance = modifierTemplate->createInstance();
        instance->setTemplate(modifierTemplate);
        instance->setGradient(modifierTemplate->m_gradient < 1.0f ? modifierTemplate->m_gradient : 0.0f);
        m_modifiers.push_back(instance);
    }
    updateAABB();
    if (wasRegistered)
        onBecomeActive();
}

void PhysForceModifierComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    const Vec2d pos = m_actor->get2DPos();
    AABB box(pos);
    for (const PhysForceModifier* modifier : m_modifiers)
        modifier->growAABB(pos, m_actor->getAngle(), m_actor->getScale(), m_actor->isFlipped(), box);
    m_actor->growAABB(box);
}

void PhysForceModifierComponent::Update(f32)
{
    updateAABB();
}

void PhysForceModifierComponent::onBecomeActive()
{
    if (m_modifiers.empty() || m_registered)
        return;
    registerModifiers();
    m_registered = true;
}

void PhysForceModifierComponent::onBecomeInactive()
{
    if (!m_registered)
        return;
    unregisterModifiers();
    m_registered = false;
}

void PhysForceModifierComponent::clear()
{
    if (m_registered)
    {
        unregisterModifiers();
        m_registered = false;
    }
    deleteModifiers();
}

void PhysForceModifierComponent::deleteModifiers()
{
    for (PhysForceModifier* modifier : m_modifiers)
        delete modifier;
    m_modifiers.clear();
}
} // namespace ZOR
