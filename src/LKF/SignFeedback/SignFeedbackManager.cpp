#include "LKF/SignFeedback/SignFeedbackManager.h"

#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "core/memory/Memory.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
SignFeedbackManager* SignFeedbackManager::s_instance = nullptr;

namespace
{
EventManager* eventManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}
} // namespace

void SignFeedbackManager::create()
{
    s_instance = new (MemoryId::mId_System) SignFeedbackManager();
}

void SignFeedbackManager::destroy()
{
    if (s_instance != nullptr)
        s_instance->destroyInternal();
    delete s_instance;
    s_instance = nullptr;
}

SignFeedbackManager::~SignFeedbackManager()
{
    destroyInternal();
    if (s_instance == this)
        s_instance = nullptr;
}

void SignFeedbackManager::init()
{
    if (m_listening)
        return;
    if (EventManager* events = eventManager())
    {
        events->registerEvent(LKF_EventPlaySignFeedback::GetClassCRCStatic(), this);
        m_listening = true;
    }
}

void SignFeedbackManager::unloadGameResources()
{
    clearSigns();
}

void SignFeedbackManager::clearSigns()
{
    m_requestSender = ObjectRef::InvalidRef;
    m_requestSignIndex = 0xFFFFFFFFu;
}

void SignFeedbackManager::destroyInternal()
{
    unloadGameResources();
    if (!m_listening)
        return;
    if (EventManager* events = eventManager())
        events->unregisterEvent(LKF_EventPlaySignFeedback::GetClassCRCStatic(), this);
    m_listening = false;
}

void SignFeedbackManager::onEvent(Event* event)
{
    if (event == nullptr || !event->IsClassCRC(LKF_EventPlaySignFeedback::GetClassCRCStatic()))
        return;
    const auto* request = static_cast<const LKF_EventPlaySignFeedback*>(event);
    m_requestSender = request->getSender();
    m_requestSignIndex = request->getSignIndex();
}
} // namespace ZOR
