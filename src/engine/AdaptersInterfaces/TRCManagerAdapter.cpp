#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"

#include "core/file/File.h"
#include "core/log/Log.h"
#include "core/object/ObjectRef.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/localisation/SmartLocId.h"
#include "engine/online/Module.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"

namespace ZOR
{

namespace
{
Singletons* registry()
{
    return Singletons::m_this;
}

// A missing configuration behaves as the default one (both switches on).
bool systemMessagesEnabled()
{
    const XMLConfig* config = registry() ? registry()->m_config : nullptr;
    return !config || config->systemMessagesEnabled;
}

bool saveEnabled()
{
    const XMLConfig* config = registry() ? registry()->m_config : nullptr;
    return !config || config->saveEnabled;
}

Adapter_Savegame* savegameAdapter()
{
    return registry() ? registry()->m_savegameAdapter : nullptr;
}

UIMenuManager* menuManager()
{
    return registry() ? registry()->m_menuManager : nullptr;
}

bool gameManagerExists()
{
    const auto exists = ZOR_HOOK(trcGameManagerHooks(), exists);
    return exists != nullptr && exists();
}
} // namespace

TRCManagerAdapter::TRCManagerAdapter()
{
    _instance = this;
    m_tasks.reserve(5);
}

TRCManagerAdapter::~TRCManagerAdapter()
{
    m_templateClientHandler.freeUsedTemplates();
    m_localisationTemplate = nullptr;
    for (u32 i = 0; i < m_waitingMessages.size(); ++i)
        destroyMessage(m_waitingMessages[i]);
    m_waitingMessages.clear();
    if (m_currentMessage)
    {
        TRCMessage_Base* current = m_currentMessage;
        m_currentMessage = nullptr;
        destroyMessage(current);
    }
    // Killed messages removed from the queue by no one are still owned here.
    for (u32 i = 0; i < m_messageSlots.size(); ++i)
        destroyMessage(m_messageSlots[i].m_message);
    m_messageCallDepth = 0;
    deleteRemovedMessages();
    for (u32 i = 0; i < m_tasks.size(); ++i)
        delete m_tasks[i];
    m_tasks.clear();
    if (m_fileCallbackInstalled && File::ms_onFileOperationResultCallback == &OnFileOperationResultCallback)
        File::setOnFileOperationResultCallback(nullptr);
}

// --- Live messages ----------------------------------------------------------

TRCMessage_Base* TRCManagerAdapter::getMessage(TRCMessageRef ref) const
{
    if (!ref.isValid() || ref.m_slot >= m_messageSlots.size())
        return nullptr;
    const MessageSlot& slot = m_messageSlots[ref.m_slot];
    return slot.m_generation == ref.m_generation ? slot.m_message : nullptr;
}

bool TRCManagerAdapter::registerLiveMessage(TRCMessage_Base* message)
{
    if (getMessage(message->m_ref) == message)
        return true;
    u32 index = 0;
    if (!m_freeMessageSlots.empty())
    {
        index = m_freeMessageSlots.back();
        m_freeMessageSlots.pop_back();
    }
    else if (m_messageSlots.push_back(MessageSlot()))
    {
        index = m_messageSlots.size() - 1;
    }
    else
    {
        ZOR_LOG_ERROR("system messages: no memory to record the message of context %d", message->m_errorContext);
        delete message;
        return false;
    }
    MessageSlot& slot = m_messageSlots[index];
    slot.m_message = message;
    message->m_ref = TRCMessageRef(index, slot.m_generation);
    ++m_liveMessageCount;
    return true;
}

void TRCManagerAdapter::destroyMessage(TRCMessage_Base* message)
{
    if (!message)
        return;
    if (getMessage(message->m_ref) == message)
    {
        const u32 index = message->m_ref.m_slot;
        MessageSlot& slot = m_messageSlots[index];
        slot.m_message = nullptr;
        // A new generation: references to this message no longer resolve.
        // A slot whose generation would come round again is never reused.
        if (++slot.m_generation != 0 && !m_freeMessageSlots.push_back(index))
            ZOR_LOG_WARNING("system messages: no memory to reuse a message slot");
        --m_liveMessageCount;
    }
    message->m_ref = TRCMessageRef();
    if (m_messageCallDepth > 0)
    {
        if (m_removedMessages.push_back(message))
            return;
        ZOR_LOG_ERROR("system messages: no memory to defer deleting the message of context %d: it is kept",
                      message->m_errorContext);
        return;
    }
    delete message;
}

void TRCManagerAdapter::deleteRemovedMessages()
{
    while (!m_removedMessages.empty())
    {
        TRCMessage_Base* message = m_removedMessages.back();
        m_removedMessages.pop_back();
        delete message;
    }
}

TRCManagerAdapter::MessageCallScope::MessageCallScope(TRCManagerAdapter& manager) : m_manager(manager)
{
    ++m_manager.m_messageCallDepth;
}

TRCManagerAdapter::MessageCallScope::~MessageCallScope()
{
    if (--m_manager.m_messageCallDepth == 0)
        m_manager.deleteRemovedMessages();
}

void TRCManagerAdapter::resetNextMessageValues()
{
    m_nextMessagePlayer = -1;
    m_nextMessageController = -1;
    m_nextMessageAttachment = nullptr;
}

// --- Adding and removing ------------------------------------------------------

TRCMessage_Base* TRCManagerAdapter::existsMessage(ErrorContext context) const
{
    auto matches = [this, context](const TRCMessage_Base* message)
    {
        return message && message->m_errorContext == context &&
               (!message->m_isPlayerSpecific || message->m_ownerPlayer == m_nextMessagePlayer);
    };
    if (matches(m_currentMessage))
        return m_currentMessage;
    for (u32 i = 0; i < m_waitingMessages.size(); ++i)
    {
        if (matches(m_waitingMessages[i]))
            return m_waitingMessages[i];
    }
    return nullptr;
}

TRCMessage_Base* TRCManagerAdapter::addMessage(ErrorContext context, bool persistent,
                                               TRCMessage_Base::StartCallback startCallback, void* startUserData,
                                               TRCMessage_Base::CloseCallback closeCallback, void* closeUserData)
{
    if (!m_enabled || !m_messagesAccepted || !systemMessagesEnabled())
        return nullptr;
    TRCMessage_Base* message = existsMessage(context);
    if (!message)
    {
        message = internal_buildAndAddMessage(context);
        if (message && registerLiveMessage(message))
        {
            message->m_isPersistent = persistent;
            if (m_nextMessageAttachment)
                message->attach(m_nextMessageAttachment);
            if (!m_waitingMessages.push_back(message))
            {
                ZOR_LOG_ERROR("system messages: no memory to queue the message of context %d", context);
                destroyMessage(message);
                resetNextMessageValues();
                return nullptr;
            }
            if (startCallback)
            {
                message->m_startCallback = startCallback;
                message->m_startUserData = startUserData;
            }
            if (closeCallback)
            {
                message->m_closeCallback = closeCallback;
                message->m_closeUserData = closeUserData;
            }
            message->m_ownerPlayer = m_nextMessagePlayer;
            internal_newMessageProcess();
        }
        else
        {
            message = nullptr;
        }
    }
    resetNextMessageValues();
    return message;
}

TRCMessageRef TRCManagerAdapter::addGameplayMessage(ErrorContext context, bool persistent, const online::Error* error)
{
    if (!m_enabled || !m_messagesAccepted)
        return TRCMessageRef();
    TRCMessageRef ref;
    if (!existsMessage(context))
    {
        TRCMessage_Base* message = buildGameplayMessage(context, error);
        if (message && registerLiveMessage(message))
        {
            message->m_isPersistent = persistent;
            message->m_isSystemMessage = false;
            if (m_waitingMessages.push_back(message))
            {
                ref = message->m_ref;
                internal_newMessageProcess();
            }
            else
            {
                ZOR_LOG_ERROR("system messages: no memory to queue the message of context %d", context);
                destroyMessage(message);
            }
        }
    }
    resetNextMessageValues();
    return ref;
}

void TRCManagerAdapter::removeGameplayMessage(TRCMessageRef ref, bool clearPersistent)
{
    if (!m_enabled)
        return;
    // A message dropped by clearMessages or removed after display is gone:
    // its reference resolves to nothing.
    TRCMessage_Base* message = getMessage(ref);
    if (!message)
        return;
    if (clearPersistent)
        message->m_isPersistent = false;
    if (message->m_isActive)
        message->kill();
}

void TRCManagerAdapter::addListener(ListenerCallback callback, void* userData)
{
    if (!m_enabled)
        return;
    TRCListener listener;
    listener.m_callback = callback;
    listener.m_userData = userData;
    if (!m_listeners.push_back(listener))
        ZOR_LOG_ERROR("system messages: no memory to add a listener");
}

bool TRCManagerAdapter::removeListener(ListenerCallback callback, void* userData)
{
    if (!m_enabled)
        return false;
    for (u32 i = 0; i < m_listeners.size(); ++i)
    {
        if (m_listeners[i].m_callback == callback && m_listeners[i].m_userData == userData)
        {
            m_listeners.erase(m_listeners.begin() + i);
            return true;
        }
    }
    return false;
}

void TRCManagerAdapter::killCurrentMessage()
{
    if (!m_currentMessage || m_currentMessage->m_isHidden || m_currentMessage->isCritical())
        return;
    const MessageCallScope scope(*this);
    m_currentMessage->killWithCallback();
    internal_update_messages(0.0f);
}

void TRCManagerAdapter::clearMessages()
{
    const MessageCallScope scope(*this);
    if (m_currentMessage)
    {
        if (m_currentMessage->m_isPersistent)
            m_currentMessage->killWithCallback();
        else
            internal_hideAndKillCurrentMessage();
    }
    for (u32 i = 0; i < m_waitingMessages.size(); ++i)
        destroyMessage(m_waitingMessages[i]);
    m_waitingMessages.clear();
}

i32 TRCManagerAdapter::getcurrentErrorCode() const
{
    return m_currentMessage ? m_currentMessage->m_errorCode : -1;
}

bool TRCManagerAdapter::isTRCAndSaveAvailable() const
{
    if (saveEnabled())
    {
        const Adapter_Savegame* savegame = savegameAdapter();
        if (!savegame || savegame->getBusy() != 0)
            return false;
    }
    if (!systemMessagesEnabled())
        return true;
    return !(m_currentMessage && m_currentMessage->m_errorCode != -1);
}

bool TRCManagerAdapter::isAsyncSaveError() const
{
    if (!saveEnabled())
        return false;
    const Adapter_Savegame* savegame = savegameAdapter();
    if (!savegame)
        return true;
    return savegame->getAsyncError() != 0;
}

bool TRCManagerAdapter::askForDelete()
{
    if (!systemMessagesEnabled())
        return false;
    addMessage(Context_DeleteConfirmation);
    return true;
}

bool TRCManagerAdapter::setWarningBootMessage()
{
    const Adapter_Savegame* savegame = savegameAdapter();
    if (!savegame || !savegame->IsSaveProcessEnable() || m_warningBootMessageShown)
        return false;
    TRCMessage_Base* message = addMessage(Context_WarningBoot);
    m_warningBootMessageShown = true;
    return message != nullptr;
}

bool TRCManagerAdapter::_isWarningBootMessageBeingDisplayed() const
{
    return m_currentMessage && m_currentMessage->m_errorContext == Context_WarningBoot && !m_currentMessage->m_isHidden;
}

void TRCManagerAdapter::killCurrentTRCOrSaveOperation()
{
    if (isDisplayingError())
        killCurrentMessage();
    if (Adapter_Savegame* savegame = savegameAdapter(); savegame && savegame->getBusy() != 0)
        savegame->cancelAllOperations();
}

void TRCManagerAdapter::killAllTRCOrSaveOperation()
{
    clearMessages();
    if (Adapter_Savegame* savegame = savegameAdapter(); savegame && savegame->getBusy() != 0)
        savegame->cancelAllOperations();
}

// --- Localisation -------------------------------------------------------------

const TRCLocalisation_Detail* TRCManagerAdapter::getTRCLocalisationDetail(ErrorContext context) const
{
    if (m_localisationTemplate)
    {
        if (const TRCLocalisation_Detail* detail = m_localisationTemplate->findDetail(static_cast<u32>(context)))
            return detail;
    }
    return &m_defaultLocalisationDetail;
}

bool TRCManagerAdapter::loadLUAFileForTRCLocalisation()
{
    if (m_localisationTemplate)
        return true;
    AliasManager* aliases = AliasManager::getptr();
    TemplateDatabase* database = registry() ? registry()->m_templateDatabase : nullptr;
    if (!aliases || !database)
    {
        ZOR_LOG_ERROR("system messages: no alias table or template database to load the localisation");
        return false;
    }
    const Path& path = aliases->getContainer().getPath(String8(LocalisationAlias));
    if (path.isEmpty())
    {
        ZOR_LOG_ERROR("system messages: the alias \"%s\" names no template", LocalisationAlias);
        return false;
    }
    m_localisationTemplate = database->requestTemplate<TRCLocalisation_Template>(path, ObjectRef::InvalidRef);
    if (!m_localisationTemplate)
    {
        ZOR_LOG_ERROR("system messages: the localisation template could not be loaded");
        return false;
    }
    m_templateClientHandler.addUsedTemplate(path);
    return true;
}

int TRCManagerAdapter::OnFileOperationResultCallback(FileOperation operation, int result)
{
    static constexpr ErrorContext contexts[FileOperation_Count] = {706, 704, 707, 703, 709, 708};
    const u32 index = static_cast<u32>(operation);
    if (index >= FileOperation_Count)
        return result;
    if (TRCManagerAdapter* manager = getptr())
        manager->checkIOError(contexts[index], result);
    return result;
}

bool TRCManagerAdapter::displayDiskSpaceWarning()
{
    SystemAdapter* system = SystemAdapter::getptr();
    if (!system)
        return false;
    const LocalisationManager* texts = registry() ? registry()->m_localisationManager : nullptr;
    String8 title = texts ? texts->getText(LocalisationId(LocId_DiskSpaceTitle)) : String8();
    String8 message = texts ? texts->getText(LocalisationId(LocId_DiskSpaceMessage)) : String8();
    system->displayWarningDialog(title, message);
    return true;
}

// --- Platform and game defaults -------------------------------------------------

void TRCManagerAdapter::onFirstTRCFrame()
{
    m_firstFrameDone = true;
    // Each failure is logged by the load; the messages then show without
    // their localised texts.
    static_cast<void>(loadLUAFileForTRCLocalisation());
}

void TRCManagerAdapter::update(f32 dt)
{
    if (!m_enabled)
        return;
    ++m_updateCount;
    {
        const MessageCallScope scope(*this);
        internal_update_messages(dt);
    }
    internal_update_tasks();
}

void TRCManagerAdapter::init()
{
    m_enabled = true;
    m_messagesAccepted = true;
    File::setOnFileOperationResultCallback(&OnFileOperationResultCallback);
    m_fileCallbackInstalled = true;
}

bool TRCManagerAdapter::isDisplayingError() const
{
    return m_enabled && m_currentMessage && !m_currentMessage->m_isHidden;
}

bool TRCManagerAdapter::isDisplayingSystemError() const
{
    return isDisplayingError() && m_currentMessage->isCritical();
}

void TRCManagerAdapter::setMainIndexPlayer(u32 player, u32 controller)
{
    if (!gameManagerExists())
        return;
    if (auto setMainIndexPlayer = ZOR_HOOK(trcGameManagerHooks(), setMainIndexPlayer))
        setMainIndexPlayer(player, controller);
}

u32 TRCManagerAdapter::getMainIndexPlayer() const
{
    if (gameManagerExists())
    {
        if (auto getMainIndexPlayer = ZOR_HOOK(trcGameManagerHooks(), getMainIndexPlayer))
            return getMainIndexPlayer();
    }
    return 0xFFFFFFFFu;
}

u32 TRCManagerAdapter::getMainIndexPlayerControllerId() const
{
    if (gameManagerExists())
    {
        if (auto getMainIndexPlayerControllerId = ZOR_HOOK(trcGameManagerHooks(), getMainIndexPlayerControllerId))
            return getMainIndexPlayerControllerId();
    }
    return 0xFFFFFFFFu;
}

bool TRCManagerAdapter::isPadConnectedInGame(u32 controller) const
{
    if (!gameManagerExists())
        return false;
    const auto hasLocalPlayerForController = ZOR_HOOK(trcGameManagerHooks(), hasLocalPlayerForController);
    return hasLocalPlayerForController != nullptr && hasLocalPlayerForController(controller);
}

void TRCManagerAdapter::pauseGame(GamePauseLevel level)
{
    if (!gameManagerExists())
        return;
    if (auto pause = ZOR_HOOK(trcGameManagerHooks(), pause))
        pause(level, false, 0xFFFFFFFFu);
}

void TRCManagerAdapter::unpauseGame(GamePauseLevel level)
{
    if (!gameManagerExists())
        return;
    if (auto resume = ZOR_HOOK(trcGameManagerHooks(), resume))
        resume(level, false, 0xFFFFFFFFu);
}

bool TRCManagerAdapter::isSavegameEnumerationUpdateOnEveryDevice(u32 player, u32 slot, bool flag)
{
    Adapter_Savegame* savegame = savegameAdapter();
    if (!saveEnabled() || !savegame)
        return false;
    savegame->preLoad(player, slot, flag);
    return savegame->startSavegameEnumerationUpdateOnEveryDevice(player) == 0;
}

bool TRCManagerAdapter::retryFullConnectionIfWeCan(online::Module* module)
{
    if (!module || !module->isEnable())
        return false;
    if (!module->isFullyConnected())
        module->connect(true);
    return true;
}

bool TRCManagerAdapter::noPadForMainMenu()
{
    const InputAdapter* input = InputAdapter::getptr();
    return input && input->getGamePadCount() == 0;
}

// --- Queue ----------------------------------------------------------------------

void TRCManagerAdapter::internal_newMessageProcess()
{
    if (m_waitingMessages.empty())
        return;
    TRCMessage_Base* last = m_waitingMessages.back();
    if (m_currentMessage)
    {
        if (last->m_priority <= m_currentMessage->m_priority)
            return;
        m_waitingMessages.pop_back();
        TRCMessage_Base* previous = m_currentMessage;
        m_currentMessage = last;
        if (!previous->m_isHidden)
        {
            if (UIMenuManager* menus = menuManager())
                menus->hideUIMenu(previous->m_menuId);
            previous->m_isHidden = true;
        }
        if (!m_waitingMessages.push_back(previous))
        {
            ZOR_LOG_ERROR("system messages: no memory to put back the message of context %d", previous->m_errorContext);
            destroyMessage(previous);
        }
        return;
    }
    m_waitingMessages.pop_back();
    m_currentMessage = last;
}

bool TRCManagerAdapter::internal_canDisplayMessage(bool force) const
{
    if (!m_currentMessage)
        return false;
    if (m_currentMessage->m_checkDisplayConditions == 0)
        return true;
    bool gameAllows = true;
    if (gameManagerExists())
    {
        if (auto canDisplayTRCMessages = ZOR_HOOK(trcGameManagerHooks(), canDisplayTRCMessages))
            gameAllows = canDisplayTRCMessages();
    }
    const bool pauseAllows = force || !isGamePaused() || !m_currentMessage->m_isSystemMessage;
    const bool anytime = m_currentMessage->m_errorContext > Context_AnytimeAbove || m_currentMessage->m_canShowAnytime;
    const VideoAdapter* video = VideoAdapter::getptr();
    const bool videoAllows = !(video && video->isPlaying() && !video->isPlayingFromTexture());
    bool platformAllows = true;
    if (m_currentMessage->m_errorContext == Context_PlatformAvailability)
    {
        platformAllows = internal_isPlatformAvailableForMessage();
        gameAllows = gameAllows || isGamePaused();
    }
    return videoAllows && (anytime || gameAllows) && pauseAllows && platformAllows;
}

void TRCManagerAdapter::internal_showCurrentMessage()
{
    TRCMessage_Base* message = m_currentMessage;
    const bool started = message->start();
    // A start callback may have removed the message or put another first.
    if (message != m_currentMessage)
        return;
    if (!started)
    {
        // A refusing start callback has killed it already; a menu already on
        // screen kills it only when asked, else it is tried again later.
        if (message->m_isActive && message->m_killIfCannotStart)
            message->kill();
        return;
    }
    if (isGameCanBePaused() && !isGamePaused() && message->m_isSystemMessage)
    {
        pauseGame(GamePauseLevel_SystemMessage);
        m_pauseLevelApplied = GamePauseLevel_SystemMessage;
    }
    if (message->isCritical())
    {
        if (!internal_openUISystemMessage(static_cast<TRCMessage_Critical*>(message)))
            message->kill();
        return;
    }
    UIMenuManager* menus = menuManager();
    UIMenuInterface* menu = menus ? menus->showUIMenu(message->m_menuId) : nullptr;
    if (!menu)
    {
        ZOR_LOG_WARNING("system messages: no menu to show the message of context %d", message->m_errorContext);
        message->kill();
        return;
    }
    menu->setCanBack(message->getCanBack());
    menu->setCanValidate(message->getCanValidate());
    menu->setIsLocked(false);
    message->buildMessage();
    menu->setListeningControllerId(message->m_answeringController);
}

void TRCManagerAdapter::internal_update_messages(f32 dt)
{
    if (!m_currentMessage)
    {
        internal_unPauseGameIfCantShow();
        return;
    }
    TRCMessage_Base* message = m_currentMessage;
    if (message->m_isHidden && internal_canDisplayMessage(message->m_forceDisplay))
    {
        internal_showCurrentMessage();
    }
    else
    {
        if (message->m_isActive)
        {
            // A message locks its menu when it takes an answer, so that no
            // second answer arrives in that frame; a box that stays open
            // takes answers again from the next update.
            if (!message->m_isHidden && !message->isCritical())
            {
                UIMenuManager* menus = menuManager();
                if (UIMenuInterface* menu = menus ? menus->getUIMenu(message->m_menuId) : nullptr)
                    menu->setIsLocked(false);
            }
            message->update(dt);
        }
        if (message != m_currentMessage)
        {
            // A close callback of the answer removed the message (or put
            // another first); the current one is handled at the next update.
            if (!m_currentMessage)
                internal_unPauseGameIfCantShow();
            return;
        }
        if (!message->m_isHidden && message->m_isSystemMessage && isGameCanBePaused() && !isGamePaused())
        {
            pauseGame(GamePauseLevel_SystemMessage);
            m_pauseLevelApplied = GamePauseLevel_SystemMessage;
        }
        if (message->m_isHidden || (!message->isCritical() && !message->m_isSystemMessage))
            internal_unPauseGameIfCantShow();
    }
    if (m_currentMessage && !m_currentMessage->m_isHidden && !m_currentMessage->m_isActive &&
        !m_currentMessage->m_isPersistent)
    {
        internal_hideAndKillCurrentMessage();
        internal_newMessageProcess();
        if (!m_currentMessage)
            internal_unPauseGameIfCantShow();
    }
}

void TRCManagerAdapter::internal_update_tasks()
{
    for (u32 i = 0; i < m_tasks.size(); ++i)
    {
        TRCTask* task = m_tasks[i];
        if (task && task->m_state[0] == 0 && task->m_state[1] != 0 && task->m_state[2] == 0)
            task->start();
    }
}

bool TRCManagerAdapter::addTask(TRCTask* task)
{
    if (!task)
        return false;
    if (m_tasks.push_back(task))
        return true;
    delete task;
    return false;
}

void TRCManagerAdapter::internal_hideAndKillCurrentMessage()
{
    TRCMessage_Base* message = m_currentMessage;
    if (!message)
        return;
    if (m_pauseLevelApplied != 0 && isGamePaused())
        m_unpauseRequested = true;
    if (!message->m_isHidden)
    {
        if (UIMenuManager* menus = menuManager())
        {
            if (!m_waitingMessages.empty() || message->m_errorContext == Context_NoMaskFlash)
                menus->m_maskRefreshDelay = MaskRefreshDelay;
            menus->hideUIMenu(message->m_menuId);
        }
    }
    m_lastRemovedContext = message->m_errorContext;
    m_currentMessage = nullptr;
    destroyMessage(message);
}

void TRCManagerAdapter::internal_unPauseGameIfCantShow()
{
    if (!m_unpauseRequested)
        return;
    if (m_pauseLevelApplied != 0 && isGamePaused())
    {
        unpauseGame(static_cast<GamePauseLevel>(m_pauseLevelApplied));
        m_pauseLevelApplied = 0;
    }
    m_unpauseRequested = false;
}
} // namespace ZOR
