#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "gameplay/Components/Trigger/TriggerComponent.h"

// A trigger that fires only while a player whose actor is inside holds
// every configured pad button: for each such player, the actors inside all
// count as new (so per-actor and plain variants never send exits).

namespace ZOR
{
class TriggerOnButtonPressedComponent : public TriggerComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerOnButtonPressedComponent, TriggerComponent)

public:
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void checkSendEvent(ActorList& actors) override;

private:
    SafeArray<u32, 8> m_buttons;
};

class TriggerOnButtonPressedComponent_Template : public TriggerComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerOnButtonPressedComponent_Template, TriggerComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TriggerOnButtonPressedComponent)

public:
    vector<u32, MemoryId::mId_Vector> m_buttons;
};
} // namespace ZOR
