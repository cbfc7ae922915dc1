#include "LKF/Mobile/LKF_iCloudOptionPage.h"

#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"
#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Mobile/LKF_OptionMobilePage.h"
#include "adapters/Adapter_Savegame_iOS/Adapter_Savegame_iOS.h"
#include "core/archive/ArchiveMemory.h"
#include "core/archive/CRC.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/LocalisationId.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/TRCMessage_Base.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"

#include <cstdio>

namespace ZOR
{
namespace LKF_iCloudPage
{
Adapter_Savegame_iOS* saves()
{
    return Singletons::m_this != nullptr ? dynamic_cast<Adapter_Savegame_iOS*>(Singletons::m_this->m_savegameAdapter)
                                         : nullptr;
}

String8 slotFileName()
{
    String8 name;
    if (const LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->getFileGameName(name, 0);
    return name;
}

u32 mainController()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    return manager != nullptr ? manager->getMainPlayerControllerId() : 0xFFFFFFFFu;
}

bool saveEnabled()
{
    const XMLConfig* config = Singletons::m_this != nullptr ? Singletons::m_this->m_config : nullptr;
    return config == nullptr || config->saveEnabled;
}

bool systemMessagesEnabled()
{
    const XMLConfig* config = Singletons::m_this != nullptr ? Singletons::m_this->m_config : nullptr;
    return config == nullptr || config->systemMessagesEnabled;
}

LKF_GS_MainMenu_Mobile* mainMenuScreen()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    return dynamic_cast<LKF_GS_MainMenu_Mobile*>(manager != nullptr ? manager->currentGameScreen() : nullptr);
}

// A text box of the menu, when it has one.
void setBoxText(UIMenuInterface* box, u32 id, const String8& text)
{
    if (auto* item = dynamic_cast<UIComponent*>(box != nullptr ? box->getChildComponent(StringID(id), true) : nullptr))
        item->setText(text);
}

void setBoxLoc(UIMenuInterface* box, u32 id, u32 textId)
{
    if (auto* item = dynamic_cast<UIComponent*>(box != nullptr ? box->getChildComponent(StringID(id), true) : nullptr))
        item->setLoc(LocalisationId(textId));
}
} // namespace LKF_iCloudPage

String8 LKF_iCloudOptionPage::completionText(u32 visitedMaps)
{
    if (visitedMaps >= MapCount)
        return String8("100 %");
    const f32 percent = static_cast<f32>(visitedMaps) * 100.0f / static_cast<f32>(MapCount);
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f %%", static_cast<double>(percent));
    return String8(text);
}

void LKF_iCloudOptionPage_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic_Template");
    UIMenuBasic_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic_Template");
}

void LKF_iCloudOptionPage::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic");
    UIMenuBasic::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic");
}

LKF_iCloudOptionPage::LKF_iCloudOptionPage()
{
    refreshCloudFlags();
}

LKF_iCloudOptionPage::~LKF_iCloudOptionPage()
{
    listen(false);
    delete m_cloudUniverse;
    m_cloudUniverse = nullptr;
}

void LKF_iCloudOptionPage::refreshCloudFlags()
{
    const Adapter_Savegame_iOS* adapter = LKF_iCloudPage::saves();
    m_isCloudAvailable = adapter != nullptr && adapter->isCloudAvailable();
    m_bisFileiCloudExist = adapter != nullptr && adapter->IsFileiCloudExist(LKF_iCloudPage::slotFileName());
}

void LKF_iCloudOptionPage::listen(bool on)
{
    if (on == m_listening)
        return;
    m_listening = on;
    ZInputManager* input = Singletons::m_this != nullptr ? Singletons::m_this->m_inputManager : nullptr;
    EventManager* events = GameManagerServices::eventManager();
    if (on)
    {
        if (input != nullptr)
            input->AddListener(this, ZInputManager::Category_Menu);
        if (events != nullptr)
            events->registerEvent(EventSetForeground::GetClassCRCStatic(), this);
        return;
    }
    if (input != nullptr)
        input->RemoveListener(this);
    if (events != nullptr)
        events->unregisterEvent(EventSetForeground::GetClassCRCStatic(), this);
    if (m_isMessageListenerSet)
    {
        if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
            messages->removeListener(&LKF_iCloudOptionPage_OnCloseTRC, this);
        m_isMessageListenerSet = false;
    }
}

void LKF_iCloudOptionPage::onSceneActive()
{
    UIMenuBasic::onSceneActive();
    listen(true);
    m_state = State_Inactive;
    m_menuType = (m_menuType & ~static_cast<u32>(MenuType_IgnoreTouch)) | MenuType_Unmaskable | MenuType_CanBack |
                 MenuType_DimBackground;
    if (!m_isMessageListenerSet)
    {
        if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
        {
            messages->addListener(&LKF_iCloudOptionPage_OnCloseTRC, this);
            m_isMessageListenerSet = true;
        }
    }
    Adapter_Savegame_iOS* adapter = LKF_iCloudPage::saves();
    const String8 fileName = LKF_iCloudPage::slotFileName();
    m_bisFileiCloudExist = adapter != nullptr && adapter->IsFileiCloudExist(fileName);
    if (m_bisFileiCloudExist)
    {
        m_bisFileiCloudExist = adapter->startiCloudLoadLocal(LKF_iCloudPage::mainController(), 0, fileName,
                                                             m_cloudSaveData) == Adapter_Savegame::Result_Done;
        ZOR_LOG_INFO("[LKF_iCloudOptionPage] cloud save present: %d", m_bisFileiCloudExist ? 1 : 0);
    }
    startMainOptionPage();
    if (m_cloudUniverse == nullptr)
        m_cloudUniverse = new (MemoryId::mId_System) LKF_PersistentGameData_Universe();
}

void LKF_iCloudOptionPage::onSceneInactive()
{
    m_state = State_Inactive;
    listen(false);
    UIMenuBasic::onSceneInactive();
}

void LKF_iCloudOptionPage::onEvent(Event* event)
{
    UIMenuBasic::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventSetForeground::GetClassCRCStatic()))
        refreshCloudFlags();
}

void LKF_iCloudOptionPage::startMainOptionPage()
{
    m_state = State_Main;
    if (m_confirmBox != nullptr)
    {
        m_confirmBox->resetValidateState();
        m_confirmBox = nullptr;
        if (UIMenuManager* menus = menuManager())
            menus->hideUIMenu(StringID(ConfirmBoxMenuId));
    }
    displayMainElement(true);
    forcePadCursorToLastSelectedItem();
}

void LKF_iCloudOptionPage::displayMainElement(bool show)
{
    forEachChild(
        [show](UIComponent& child)
        {
            child.setIsDisplay(show);
            return true;
        });
}

void LKF_iCloudOptionPage::showMessage(i32 context)
{
    displayMainElement(false);
    if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
        messages->addMessage(context);
}

void LKF_iCloudOptionPage::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    switch (m_state)
    {
    case State_Main:
        updateMainOptionPage();
        break;
    case State_LoadConfirmation:
        updateLoadfromiCloud();
        break;
    case State_SaveConfirmation:
        updateSavetoiCloud();
        break;
    default:
        break;
    }
}

void LKF_iCloudOptionPage::updateMainOptionPage()
{
    const UIItem* button = getValidateItem(true);
    if (button == nullptr)
    {
        if (getBackItem(false) != nullptr)
        {
            m_state = State_Closing;
            if (m_owner != nullptr)
                m_owner->stopiCloudOptionPage();
            resetValidateState();
        }
        return;
    }
    switch (button->getFriendlyID().getId())
    {
    case SaveButtonId:
        if (m_isCloudAvailable)
            startSavetoiCloud();
        else
            showMessage(Message_CloudUnavailable);
        break;
    case LoadButtonId:
        if (!m_isCloudAvailable)
            showMessage(Message_CloudUnavailable);
        else if (m_bisFileiCloudExist)
            startLoadfromiCloud();
        else
            showMessage(Message_NoCloudSave);
        break;
    case ResetButtonId:
        startResetSave();
        break;
    case CloseButtonId:
        m_state = State_Closing;
        if (m_owner != nullptr)
            m_owner->stopiCloudOptionPage();
        break;
    default:
        break;
    }
    resetValidateState();
}

void LKF_iCloudOptionPage::showConfirmBox(u32 title, u32 cancel, u32 confirm)
{
    UIMenuManager* menus = menuManager();
    m_confirmBox = menus != nullptr ? menus->showUIMenu(StringID(ConfirmBoxMenuId)) : nullptr;
    LKF_iCloudPage::setBoxLoc(m_confirmBox, BoxTitleId, title);
    LKF_iCloudPage::setBoxLoc(m_confirmBox, BoxCancelId, cancel);
    LKF_iCloudPage::setBoxLoc(m_confirmBox, BoxConfirmId, confirm);
}

void LKF_iCloudOptionPage::startSavetoiCloud()
{
    if (m_state == State_SaveConfirmation)
        return;
    displayMainElement(false);
    if (!m_bisFileiCloudExist)
    {
        launchSaveToiCloud();
        return;
    }
    m_state = State_SaveConfirmation;
    showConfirmBox(2137, 2149, 2137);
    launchLoadSaveiCloud();
}

void LKF_iCloudOptionPage::startLoadfromiCloud()
{
    if (m_state == State_LoadConfirmation)
        return;
    displayMainElement(false);
    m_state = State_LoadConfirmation;
    showConfirmBox(2136, 2143, 2136);
    launchLoadSaveiCloud();
}

void LKF_iCloudOptionPage::launchLoadSaveiCloud()
{
    if (!iosLoadInformationFromiCloudSave())
    {
        showMessage(Message_Unreadable);
        return;
    }
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    const LKF_PersistentGameData_Universe* local = GameManagerServices::gameUniverse();
    const u32 cloudMaps = manager != nullptr ? manager->getNbLevelsVisited(m_cloudUniverse) : 0;
    const u32 localMaps = manager != nullptr && local != nullptr ? manager->getNbLevelsVisited(local) : 0;
    LKF_iCloudPage::setBoxText(m_confirmBox, BoxCloudCompletionId, completionText(cloudMaps));
    LKF_iCloudPage::setBoxText(m_confirmBox, BoxLocalCompletionId, completionText(localMaps));
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(m_cloudUniverse->getAllItemEarned()));
    LKF_iCloudPage::setBoxText(m_confirmBox, BoxCloudItemsId, String8(text));
    std::snprintf(text, sizeof(text), "%d", local != nullptr ? static_cast<int>(local->getAllItemEarned()) : 0);
    LKF_iCloudPage::setBoxText(m_confirmBox, BoxLocalItemsId, String8(text));
}

bool LKF_iCloudOptionPage::iosLoadInformationFromiCloudSave()
{
    Adapter_Savegame_iOS* adapter = LKF_iCloudPage::saves();
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (adapter == nullptr || manager == nullptr)
        return false;
    if (adapter->startiCloudLoadLocal(LKF_iCloudPage::mainController(), 0, LKF_iCloudPage::slotFileName(),
                                      m_cloudSaveData) != Adapter_Savegame::Result_Done ||
        m_cloudSaveData.size() == 0)
        return false;
    // The header of the save just read says what the data must be.
    const Adapter_Savegame_iOS::SaveHeader& header = adapter->getCurrentHeader();
    if (header.versionWord != manager->computeSaveCodeCRC())
    {
        ZOR_LOG_ERROR("[LKF_iCloudOptionPage] cloud save of version 0x%X, not 0x%X: not read", header.versionWord,
                      manager->computeSaveCodeCRC());
        return false;
    }
    const u32 crc = CRC::compute32(m_cloudSaveData.data(), static_cast<i32>(m_cloudSaveData.size()));
    if (crc != header.dataCrc)
    {
        ZOR_LOG_ERROR("[LKF_iCloudOptionPage] cloud save CRC 0x%08X, its header says 0x%08X: not read", crc,
                      header.dataCrc);
        return false;
    }
    auto* fresh = new (MemoryId::mId_System) LKF_PersistentGameData_Universe();
    if (fresh == nullptr)
        return false;
    ArchiveMemory archive(m_cloudSaveData.data(), static_cast<i32>(m_cloudSaveData.size()));
    CSerializerObjectBinary serializer(&archive, false);
    if (!serializer.OpenGroup("CONTENT"))
    {
        ZOR_LOG_ERROR("[LKF_iCloudOptionPage] the cloud save has no content: not read");
        delete fresh;
        return false;
    }
    fresh->Serialize(&serializer, ESerialize_Data_Load);
    serializer.CloseGroup();
    if (serializer.hasFailed())
    {
        ZOR_LOG_ERROR("[LKF_iCloudOptionPage] the cloud save's content is damaged: not read");
        delete fresh;
        return false;
    }
    delete m_cloudUniverse;
    m_cloudUniverse = fresh;
    return true;
}

void LKF_iCloudOptionPage::updateConfirmBox(void (LKF_iCloudOptionPage::*onConfirm)())
{
    const UIItemInterface* button = m_confirmBox != nullptr ? m_confirmBox->getValidateItem() : nullptr;
    if (button == nullptr)
        return;
    const u32 id = button->getFriendlyID().getId();
    if (id == BoxConfirmId)
    {
        m_confirmBox->resetValidateState();
        (this->*onConfirm)();
    }
    else if (id == BoxCancelId)
    {
        m_confirmBox->resetValidateState();
        startMainOptionPage();
    }
}

void LKF_iCloudOptionPage::updateSavetoiCloud()
{
    updateConfirmBox(&LKF_iCloudOptionPage::launchSaveToiCloud);
}

void LKF_iCloudOptionPage::updateLoadfromiCloud()
{
    updateConfirmBox(&LKF_iCloudOptionPage::iosReplaceSaveiCloud);
}

void LKF_iCloudOptionPage::launchSaveToiCloud()
{
    const bool saved = iosSaveFileiniCloud();
    if (saved)
        m_bisFileiCloudExist = true;
    showMessage(saved ? Message_Saved : Message_SaveFailed);
}

bool LKF_iCloudOptionPage::writeUniverse(bool cloud)
{
    Adapter_Savegame_iOS* adapter = LKF_iCloudPage::saves();
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    LKF_GameDataManager* data = LKF_GameDataManager::get();
    const u32 controller = LKF_iCloudPage::mainController();
    if (adapter == nullptr || manager == nullptr || data == nullptr || !adapter->canUseSaveSystem() ||
        controller == 0xFFFFFFFFu || !manager->isSaveAllowed())
        return false;
    if (!cloud)
        return manager->saveGameState(0xFFFFFFFFu, 0);
    ArchiveMemory archive;
    archive.reserve(static_cast<i32>(manager->getSavegameMaxSize()));
    if (!data->saveUniverseFromArchive(&archive) || archive.hasFailed())
        return false;
    const u32 size = static_cast<u32>(archive.getLength());
    adapter->setCurrentVersionWord(manager->computeSaveCodeCRC());
    adapter->setCurrentDataCrc(CRC::compute32(archive.getData(), archive.getLength()));
    String8 displayed;
    manager->getSaveDisplayedGameName(displayed, false);
    const u32 code = adapter->startiCloudSave(controller, 0, LKF_iCloudPage::slotFileName(), displayed,
                                              archive.getData(), size, false, 0xFFFFFFFFu);
    return code == Adapter_Savegame::Result_Done || code == Adapter_Savegame::Result_DoneAsync;
}

bool LKF_iCloudOptionPage::iosSaveFileiniCloud()
{
    return writeUniverse(true);
}

void LKF_iCloudOptionPage::iosReplaceSaveiCloud()
{
    if (LKF_iCloudPage::saveEnabled())
    {
        Adapter_Savegame_iOS* adapter = LKF_iCloudPage::saves();
        LKF_GameManager* manager = LKF_GameManager::getInstance();
        if (adapter == nullptr || manager == nullptr)
        {
            showMessage(Message_Unreadable);
            return;
        }
        // The cloud save is checked before it replaces anything; a copy that
        // fails or a save that does not load leaves the local progress.
        const String8 fileName = LKF_iCloudPage::slotFileName();
        const u32 controller = LKF_iCloudPage::mainController();
        if (!iosLoadInformationFromiCloudSave() ||
            adapter->startiCloudLoad(controller, 0, fileName) != Adapter_Savegame::Result_Done)
        {
            showMessage(Message_Unreadable);
            return;
        }
        if (!manager->loadGameState())
        {
            ZOR_LOG_ERROR("[LKF_iCloudOptionPage] the cloud save does not load: the local progress is kept");
            if (adapter->startLoad(controller, 0, fileName) == Adapter_Savegame::Result_Done &&
                !manager->loadGameState())
                ZOR_LOG_ERROR("[LKF_iCloudOptionPage] the local save does not load again either");
            showMessage(Message_Unreadable);
            return;
        }
        if (!writeUniverse(false))
        {
            if (!adapter->canUseSaveSystem() || controller == 0xFFFFFFFFu || !manager->isSaveAllowed())
                return;
        }
        if (LKF_GS_MainMenu_Mobile* screen = LKF_iCloudPage::mainMenuScreen())
            screen->setSavePresent(true);
        manager->setCurrentEpisode(EpisodeID_1);
    }
    showMessage(Message_Replaced);
}

void LKF_iCloudOptionPage::startResetSave()
{
    if (m_state == State_DeleteConfirmation)
        return;
    Adapter_Savegame* adapter = LKF_iCloudPage::saves();
    TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
    const bool canSave = adapter != nullptr && adapter->canUseSaveSystem();
    if ((canSave || (adapter != nullptr && adapter->IsNotOwnerOfTheSave())) && LKF_iCloudPage::saveEnabled() &&
        canSave && LKF_iCloudPage::systemMessagesEnabled() && messages != nullptr && messages->askForDelete())
    {
        displayMainElement(false);
        m_state = State_DeleteConfirmation;
        return;
    }
    showMessage(Message_NoCloudSave);
}

void LKF_iCloudOptionPage::LKF_iCloudOptionPage_OnCloseTRC(const StringID& event, TRCMessage_Base* message, void* page)
{
    (void)event;
    if (message != nullptr && page != nullptr)
        static_cast<LKF_iCloudOptionPage*>(page)->onCloseMessage(message->getErrorContext(), message->m_result);
}

void LKF_iCloudOptionPage::onCloseMessage(i32 context, i32 answer)
{
    switch (context)
    {
    case Message_WarningBoot:
        if (LKF_GS_MainMenu_Mobile* screen = LKF_iCloudPage::mainMenuScreen())
            screen->requestNewGame();
        m_waitingBootWarning = false;
        if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
            messages->clearWarningBootMessageShown();
        startMainOptionPage();
        break;
    case Message_Delete:
        if (answer == TRCMessage_Base::Result_Right)
        {
            TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
            m_waitingBootWarning =
                LKF_iCloudPage::systemMessagesEnabled() && messages != nullptr && messages->setWarningBootMessage();
            if (messages != nullptr)
                messages->newGameInMainMenu();
            if (m_waitingBootWarning)
                return;
        }
        startMainOptionPage();
        break;
    case Message_CloudUnavailable:
    case Message_Saved:
    case Message_Replaced:
    case Message_SaveFailed:
    case Message_Unreadable:
    case Message_NoCloudSave:
        startMainOptionPage();
        break;
    default:
        break;
    }
}

void LKF_iCloudOptionPage::Receive(u32 controller, f32 value, const StringID& action)
{
    (void)controller, (void)value;
    if (action.getId() != MenuBackAction)
        return;
    const TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
    if ((messages == nullptr || !messages->isDisplayingError()) &&
        (m_state == State_LoadConfirmation || m_state == State_SaveConfirmation))
        startMainOptionPage();
}
} // namespace ZOR
