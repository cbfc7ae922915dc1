#include "gameplay/AI/BTs/BTActionOnInputSetFact.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"

#include "gameplay/AI/BTs/BehaviorTree.h"
#include <cmath>

namespace ZOR
{
// The drag a touch must exceed to count as a swipe, in touch-delta units.
f32 QTESwipeNormMin = 5.0f;

void BTActionOnInputSetFact_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializer->Serialize("fact", m_fact);
    serializer->SerializeEnum("playerMode", m_playerMode);
    if (m_playerMode == 1)
        serializer->Serialize("playerIndex", m_playerIndex);
    serializer->Serialize("input", m_input);
    serializer->Serialize("swipe", m_swipe);
}

BTNode* BTActionOnInputSetFact_Template::createBTNode() const
{
    return BTActionOnInputSetFact::CreateNewObjectStatic();
}

u32 BTActionOnInputSetFact_Template::getBTNodeClassName() const
{
    return BTActionOnInputSetFact::GetClassCRCStatic();
}

void BTActionOnInputSetFact::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
}

BTActionOnInputSetFact::BTActionOnInputSetFact()
{
    registered = true;
}

BTActionOnInputSetFact::~BTActionOnInputSetFact()
{
    if (m_active)
        removeListeners();
}

bool BTActionOnInputSetFact::validate(Actor*) const
{
    return ownTemplate() != nullptr && ownTemplate()->m_fact.isValid();
}

void BTActionOnInputSetFact::onActivate()
{
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().addListener(this, ObjectRef::InvalidRef, 0,
                                                       TouchSurfacesManager::Environment_Interface);
    if (ZInputManager* input = ZInputManager::getptr())
        input->AddListener(this, ZInputManager::Category_Gameplay);
    registered = true;
    m_active = true;
}

void BTActionOnInputSetFact::onDeactivate()
{
    removeListeners();
}

void BTActionOnInputSetFact::removeListeners()
{
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Interface);
    if (ZInputManager* input = ZInputManager::getptr())
        input->RemoveListener(this);
    registered = false;
    m_active = false;
}

bool BTActionOnInputSetFact::update(f32)
{
    const BTActionOnInputSetFact_Template* t = ownTemplate();
    if (m_pending && t != nullptr && m_tree != nullptr)
    {
        m_pending = false;
        m_tree->getBlackboard().setInternalFact<f32>(t->m_fact, m_inputValue);
    }
    return false;
}

void BTActionOnInputSetFact::Receive(u32 controller, f32 value, const StringID& action)
{
    const BTActionOnInputSetFact_Template* t = ownTemplate();
    const GameManager* game = GameManager::s_instance;
    if (t == nullptr || action != t->m_input || game == nullptr)
        return;
    auto controllerOf = [game](u32 index)
    {
        const Player* player = game->getPlayer(index);
        return player != nullptr ? player->getControllerId() : 0xFFFFFFFFu;
    };
    bool match = false;
    if (t->m_playerMode == 1)
        match = controllerOf(t->m_playerIndex) == controller;
    else if (t->m_playerMode == 0)
    {
        const u32 count = game->getNumActivePlayers();
        for (u32 i = 0; i < count && !match; ++i)
            match = controllerOf(i) == controller;
    }
    if (match)
    {
        m_pending = true;
        m_inputValue = value;
    }
}

u32 BTActionOnInputSetFact::classifySwipe(const Vec2d& drag)
{
    if (!(drag.norm() > QTESwipeNormMin))
        return SwipeNone;
    if (std::fabs(drag.x) > std::fabs(drag.y))
        return drag.x > 0.0f ? SwipeRight : SwipeLeft;
    return drag.y > 0.0f ? SwipeUp : SwipeDown;
}

void BTActionOnInputSetFact::Receive(const TouchDataList& touches)
{
    const BTActionOnInputSetFact_Template* t = ownTemplate();
    if (t == nullptr)
        return;
    if (!t->m_swipe)
    {
        if (m_active)
        {
            m_inputValue = 1.0f;
            m_pending = true;
        }
        return;
    }
    for (const TouchData& touch : touches)
    {
        switch (touch.state)
        {
        case TouchData::State_None:
            break;
        case TouchData::State_Began:
            m_drag = Vec2d(0.0f, 0.0f);
            break;
        case TouchData::State_Ended:
        {
            m_swipeDirection = StringID(classifySwipe(m_drag));
            const u32 wanted = t->m_input.getId();
            if (m_swipeDirection.getId() == wanted || (wanted == SwipeLeft && m_swipeDirection.getId() == SwipeDown))
            {
                m_inputValue = 1.0f;
                m_pending = true;
            }
            break;
        }
        default:
            m_drag = m_drag + touch.screenDelta;
            break;
        }
    }
}
} // namespace ZOR
