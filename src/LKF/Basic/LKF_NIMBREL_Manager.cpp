#include "LKF/Basic/LKF_NIMBREL_Manager.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/UIMenu.h"

namespace ZOR
{
LKF_NIMBREL_Manager* LKF_NIMBREL_Manager::s_instance = nullptr;

void LKF_NIMBREL_Manager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_NIMBREL_Manager();
}

void LKF_NIMBREL_Manager::destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

LKF_NIMBREL_Manager::~LKF_NIMBREL_Manager()
{
    setListening(false);
    if (s_instance == this)
        s_instance = nullptr;
}

void LKF_NIMBREL_Manager::Init()
{
    void (*const starts[OperationCount])() = {&nimbrel_requestActions, &nimbrel_requestRewards,
                                              &nimbrel_requestCurrency};
    for (u32 i = 0; i < OperationCount; ++i)
    {
        m_operations[i] = Operation();
        m_operations[i].start = starts[i];
    }
}

void LKF_NIMBREL_Manager::Update(f32 dt)
{
    for (Operation& operation : m_operations)
    {
        // A running operation reports through its callbacks; the request
        // functions of this build start none.
        if (!operation.running && operation.start != nullptr && !operation.blocked &&
            (operation.forced || operation.timer >= operation.retryDelays[0]))
        {
            operation.forced = false;
            operation.timer = 0.0f;
            operation.start();
        }
        if (operation.timer != Stopped)
            operation.timer += dt;
    }
    nimbrel_updateMenuBegin();
}

void LKF_NIMBREL_Manager::nimbrel_updateMenuBegin()
{
    const GameManager* game = GameManager::s_instance;
    const bool onMainMenu =
        game != nullptr && game->getCurrentGameScreenClassId().getId() == LKF_GameManager::GS_MainMenuClassId;
    if (m_listening && !onMainMenu)
        setListening(false);
    if (m_requestState == RequestState_Reset)
        m_requestState = RequestState_Idle;
    else if (m_requestState == RequestState_Listen && !m_listening)
        setListening(true);

    if (m_accountMenu == nullptr || !m_accountMenu->getIsDisplay() ||
        m_accountMenu->getFriendlyID() != StringID(AccountMenuId))
        return;
    const UIItemInterface* validated = m_accountMenu->getValidateItem();
    if (validated == nullptr || validated->getFriendlyID() != StringID(AccountCloseItemId))
        return;
    UIMenuManager* menus = Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr;
    if (menus != nullptr)
        menus->hideUIMenu(m_accountMenu);
    if (m_ownerMenu == nullptr)
        return;
    if (menus != nullptr)
        menus->showUIMenu(m_ownerMenu);
    m_ownerMenu->resetValidateState();
    m_ownerMenu->setIsLocked(false, UIItemInterface::UIState_LockedByGame);
    if (auto* basic = dynamic_cast<UIMenuBasic*>(m_ownerMenu))
        basic->select(nullptr);
}

void LKF_NIMBREL_Manager::Nimbrel_OnCloseTRC(const StringID&, TRCMessage_Base* message)
{
    TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
    if (message != nullptr && message->getErrorContext() == ConnectionMessage)
    {
        if (messages != nullptr)
            messages->addGameplayMessage(FollowUpMessage, false, nullptr);
        return;
    }
    m_pending = false;
}

void LKF_NIMBREL_Manager::onCloseTRC(const StringID& button, TRCMessage_Base* message, void* user)
{
    static_cast<LKF_NIMBREL_Manager*>(user)->Nimbrel_OnCloseTRC(button, message);
}

void LKF_NIMBREL_Manager::setListening(bool listening)
{
    if (listening == m_listening)
        return;
    TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
    if (messages == nullptr)
    {
        m_listening = false;
        return;
    }
    if (listening)
        messages->addListener(&LKF_NIMBREL_Manager::onCloseTRC, this);
    else
        messages->removeListener(&LKF_NIMBREL_Manager::onCloseTRC, this);
    m_listening = listening;
}
} // namespace ZOR
