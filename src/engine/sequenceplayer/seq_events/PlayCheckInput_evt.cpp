#include "engine/sequenceplayer/seq_events/PlayCheckInput_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace PlayCheckInputEvents
{
ZInputManager* inputManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_inputManager : nullptr;
}
} // namespace PlayCheckInputEvents

namespace
{
// The game manager's main controller; 0 without the entry or without a game
// manager (the table says whether one exists).
u32 mainControllerIndex()
{
    const TRCGameManagerHooks& game = trcGameManagerHooks();
    const auto controller = ZOR_HOOK(game, getMainIndexPlayerControllerId);
    if (controller == nullptr || (game.exists != nullptr && !game.exists()))
        return 0;
    return controller();
}
} // namespace

void PlayCheckInput_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    SequenceEvent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    serializer->Serialize("labelName", m_labelName);
    serializer->Serialize("inputAction", m_inputAction);
    serializer->Serialize("waitForInput", m_waitForInput);
}

PlayCheckInput_evt::PlayCheckInput_evt(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
    : SequenceEvent(player, eventTemplate)
{
}

PlayCheckInput_evt::~PlayCheckInput_evt()
{
    if (ZInputManager* input = PlayCheckInputEvents::inputManager())
        input->RemoveListener(this);
}

SequenceEvent* PlayCheckInput_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayCheckInput_evt(player, eventTemplate);
}

void PlayCheckInput_evt::onBecomeActive()
{
    SequenceEvent::onBecomeActive();
    if (ZInputManager* input = PlayCheckInputEvents::inputManager())
        input->AddListener(this, ZInputManager::Category_Gameplay);
}

void PlayCheckInput_evt::Receive(u32 controller, f32, const StringID& action)
{
    const auto* t = static_cast<const PlayCheckInput_evtTemplate*>(m_template);
    const u32 main = mainControllerIndex();
    if (action == t->m_inputAction && m_player != nullptr &&
        m_player->getState() != SequencePlayerComponent::State_Paused && controller == main)
        m_received = true;
}

void PlayCheckInput_evt::forceCurrentFrame(int frame)
{
    const auto* t = static_cast<const PlayCheckInput_evtTemplate*>(m_template);
    if (m_received)
    {
        m_received = false;
        i32 target = -1;
        if (m_player != nullptr && m_player->getLabelFrame(t->m_labelName, target) && target != -1)
        {
            m_player->setPendingGoto(target);
            onBecomeInactive();
        }
        return;
    }
    if (!t->m_waitForInput || m_player == nullptr)
        return;
    const i32 start = t->getStartFrame();
    const i32 last = sequenceFrameSum(start, t->m_duration, -1);
    if (frame == (last > 0 ? last : 0))
        m_player->setCurrentFrame(start > 0 ? start : 0, false, false, false, false);
}

void PlayCheckInput_evt::onBecomeInactive()
{
    SequenceEvent::onBecomeInactive();
    if (ZInputManager* input = PlayCheckInputEvents::inputManager())
        input->RemoveListener(this);
    if (m_player != nullptr && m_player->getState() == SequencePlayerComponent::State_Playing)
        forceCurrentFrame(0);
}
} // namespace ZOR
