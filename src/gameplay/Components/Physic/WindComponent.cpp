#include "gameplay/Components/Physic/WindComponent.h"

#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/events/EventShow.h"
#include "engine/physics/PhysForceModifier.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
WindComponent::~WindComponent()
{
    clear();
}

void WindComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PhysForceModifierComponent");
    PhysForceModifierComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysForceModifierComponent");
}

void WindComponent::registerModifiers()
{
    PhysWorld* world = PhysWorld::getptr();
    const PhysForceModifierComponent_Template* tpl = getForceTemplate();
    if (world == nullptr || m_actor == nullptr || tpl == nullptr)
        return;
    const u32 kind = static_cast<const WindComponent_Template*>(tpl)->m_windKind;
    for (const PhysForceModifier* modifier : m_modifiers)
        world->addWindForce(m_actor->getRef(), modifier, m_actor->getDepth(), kind);
}

void WindComponent::unregisterModifiers()
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || m_actor == nullptr)
        return;
    for (const PhysForceModifier* modifier : m_modifiers)
        world->removeWindForce(m_actor->getRef(), modifier);
}

void WindComponent::onFinalizeLoad()
{
    const PhysForceModifierComponent_Template* base = getForceTemplate();
    if (base == nullptr)
        return;
    const WindComponent_Template* tpl = static_cast<const WindComponent_Template*>(base);
    m_allowedStates.clear();
    m_allowedStates.push_back(WindState_On);
    if (tpl->m_allowReversed)
        m_allowedStates.push_back(WindState_Reversed);
    if (tpl->m_allowOff)
        m_allowedStates.push_back(WindState_Off);
    if (!tpl->m_startOn)
        m_windState = WindState_Off;
    for (PhysForceModifier* modifier : m_modifiers)
        modifier->copyTemplateDataToInstance(Vec2d(0.0f, 0.0f));
    UpdateWind(m_windState);
}

void WindComponent::UpdateWind(u32 state)
{
    const LinkComponent* links = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    const PhysForceModifierComponent_Template* tpl = getForceTemplate();
    if (links == nullptr || tpl == nullptr)
        return;
    for (const LinkComponent::ChildEntry& link : links->getChildren())
    {
        Pickable* child = links->getChildObject(link.m_path);
        if (child == nullptr || !child->IsClassCRC(Frise::GetClassCRCStatic()))
            continue;
        Frise* frieze = static_cast<Frise*>(child);
        const FriseConfig* config = frieze->getConfig();
        if (config == nullptr || config->m_textures.empty() || tpl->getModifiers().empty())
            continue;
        // The strength and the scrolling live in the templates: every zone
        // built from the zone template, and every frieze of the
        // configuration, shows the same wind.
        PhysForceModifier_Template* zone = const_cast<PhysForceModifier_Template*>(tpl->getModifiers()[0]);
        const Vec2d force = zone->m_forceVector;
        if (state == WindState_Off)
            zone->m_strength = 0.0f;
        else if (state == WindState_Reversed)
            zone->m_strength = -1.0f;
        else
        {
            zone->m_strength = 1.0f;
            const f32 variation = zone->m_strengthVariation;
            const f32 length = force.norm();
            // A zone without force has nothing to vary.
            if (variation > 0.0f && length > 0.0f)
            {
                const f32 x = Seeder::getSharedSeeder().getFloat();
                zone->m_strength = (length + 2.0f * variation * x - variation) / length;
            }
        }
        const Vec2d wind = force * zone->m_strength;
        FriseTextureConfig& layer = const_cast<FriseConfig*>(config)->m_textures[0];
        layer.m_scrollUV = Vec2d(-wind.x / 100.0f, 0.0f);
        layer.m_scrollUV2 = Vec2d(-wind.x / 100.0f, 0.0f);
        frieze->forceRecomputeData(false);
        EventShow show;
        show.setAlpha(wind.norm() > 0.01f ? 1.0f : 0.0f);
        show.setFadeDuration(1.0f);
        frieze->onEvent(&show);
    }
}

void WindComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PhysForceModifierComponent_Template");
    PhysForceModifierComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysForceModifierComponent_Template");
    serializeModifiers(serializer, flags);
    serializer->Serialize("allowReversed", m_allowReversed);
    serializer->Serialize("allowOff", m_allowOff);
    serializer->Serialize("startOn", m_startOn);
    serializer->Serialize("windKind", m_windKind);
}
} // namespace ZOR
