#include "gameplay/Components/Trigger/TriggerOnButtonPressedComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"

namespace ZOR
{
namespace
{
constexpr u32 k_buttonCount = 32;
} // namespace

void TriggerOnButtonPressedComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TriggerComponent_Template");
    TriggerComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TriggerComponent_Template");
    serializer->Serialize("buttons", m_buttons, flags);
}

void TriggerOnButtonPressedComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    TriggerComponent::onActorLoaded(hotReload);
    m_buttons.resize(0);
    if (const auto* tpl = getTemplateAs<TriggerOnButtonPressedComponent_Template>())
        for (u32 button : tpl->m_buttons)
            m_buttons.push_back(button);
}

void TriggerOnButtonPressedComponent::checkSendEvent(ActorList& actors)
{
    GameManager* manager = GameManager::s_instance;
    const InputAdapter* input = Singletons::m_this != nullptr ? Singletons::m_this->m_inputAdapter : nullptr;
    if (manager == nullptr)
        return;
    const PlayerIterator players(PlayerIterator::Flag_Local | PlayerIterator::Flag_Active);
    u32 index = 0, end = 0, offset = 0;
    players.init(index, end, offset, 0);
    for (players.browse(index, end, offset); index < end; ++index, players.browse(index, end, offset))
    {
        const Player* player = manager->getPlayer(players.slotOf(index, end, offset));
        Actor* actor = player != nullptr ? player->getActor() : nullptr;
        if (actor == nullptr || !containsActor(actors, ActorRef(actor->getRef())))
            continue;
        InputAdapter::PressStatus states[k_buttonCount] = {};
        if (input != nullptr)
            input->getGamePadButtons(0, player->getControllerId(), states, k_buttonCount);
        bool held = true;
        for (u32 button : m_buttons)
            held = held && button < k_buttonCount &&
                   (states[button] == InputAdapter::Pressed || states[button] == InputAdapter::JustPressed);
        if (held && !isFiringBlocked())
        {
            m_previousActors.resize(0);
            TriggerComponent::checkSendEvent(actors);
        }
    }
}
} // namespace ZOR
