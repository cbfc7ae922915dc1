#include "LKF/Basic/LKF_TRCManagerAdapter.h"

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCMessage_Boxes.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIMenu.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"

namespace ZOR
{
namespace
{
UIMenuInterface* loadedMenu(const StringID& menu)
{
    const UIMenuManager* menus = Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr;
    return menus != nullptr ? menus->getUIMenu(menu) : nullptr;
}

f64 systemTime()
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system != nullptr ? system->getTime() : 0.0;
}
} // namespace

// --- TRCMessage_FakeConnecting -----------------------------------------------------

bool TRCMessage_FakeConnecting::start()
{
    if (!TRCMessage_Base::start())
        return false;
    m_startTime = systemTime();
    return true;
}

void TRCMessage_FakeConnecting::update(f32 dt)
{
    TRCMessage_Base::update(dt);
    if (!m_isActive)
        return;
    if (!m_baseTextTaken)
    {
        m_baseText = TRCMessage_Connecting::textWithoutDots(m_message);
        m_baseTextTaken = true;
    }
    const f64 now = systemTime();
    updateMessageText(TRCMessage_Connecting::animatedText(m_baseText, now > m_startTime ? now - m_startTime : 0.0));
}

// --- LKF_TRCManagerAdapter ---------------------------------------------------------

TRCManagerAdapter* LKF_TRCManagerAdapter::create()
{
    // It takes the registry's system-message slot: made as the platform's
    // manager it replaces (alignment 4).
    return Singletons::newAdapter<LKF_TRCManagerAdapter>(4);
}

TRCMessage_Base* LKF_TRCManagerAdapter::buildGameplayMessage(ErrorContext context, const online::Error* error)
{
    (void)error;
    const StringID menu(GenericMenu);
    const u32 controller = getMainIndexPlayerControllerId();
    switch (context)
    {
    case Context_LoadFailed:
    case Context_EnumerationFailed:
    case Context_QuitConfirm:
    case Context_QuitConfirmNoSave:
    case Context_EraseConfirm:
    {
        auto* message = new (MemoryId::mId_System) TRCMessage_TwoButton(menu, context, -1);
        message->buildFromLocalisationDetail(context == Context_EraseConfirm ? 613 : context, controller);
        // Only the quit confirmations may be left by back.
        message->setCanBack(context == Context_QuitConfirm || context == Context_QuitConfirmNoSave);
        return message;
    }
    case Context_Info:
    {
        auto* message = new (MemoryId::mId_System) TRCMessage_OneButton(menu, context, -1);
        message->buildFromLocalisationDetail(context, controller);
        return message;
    }
    case Context_FakeConnecting:
    {
        auto* message = new (MemoryId::mId_System) TRCMessage_FakeConnecting(menu, context, -1);
        const TRCLocalisation_Detail* detail = getTRCLocalisationDetail(Context_NoMaskFlash);
        message->forceTexts(String8(), detail != nullptr ? detail->m_message.getText() : String8());
        message->m_answeringController = static_cast<i32>(controller);
        return message;
    }
    default:
        return nullptr;
    }
}

UIComponent* LKF_TRCManagerAdapter::getUIComponent(const StringID& menu, const StringID& field)
{
    UIMenuInterface* loaded = loadedMenu(menu);
    return loaded != nullptr ? dynamic_cast<UIComponent*>(loaded->getChildComponent(field, true)) : nullptr;
}

void LKF_TRCManagerAdapter::buildPlayerField(const StringID& menu, u32, bool)
{
    // The game's messages show no player: the icon keeps its own material.
    const UIComponent* field = getUIComponent(menu, StringID(PlayerIconField));
    const Actor* actor = field != nullptr ? field->GetActor() : nullptr;
    if (TextureGraphicComponent* icon = actor != nullptr ? actor->GetComponent<TextureGraphicComponent>() : nullptr)
        icon->setSwapMaterial(nullptr);
}

void LKF_TRCManagerAdapter::buildMessageField(const StringID& menu, const String8& text, bool)
{
    if (UIComponent* field = getUIComponent(menu, StringID(MessageTextField)))
        field->setText(text);
}

void LKF_TRCManagerAdapter::buildTitleField(const StringID& menu, const String8& text, bool)
{
    if (UIComponent* field = getUIComponent(menu, StringID(TitleField)))
    {
        field->setText(text);
        field->setIsDisplay(!text.isEmpty());
    }
}

void LKF_TRCManagerAdapter::buildButtonField(const StringID& menu, const String8& text, ButtonType button)
{
    if (UIComponent* field = getUIComponent(menu, getButtonIDFromButtonType(button)))
    {
        field->setText(text);
        field->setIsDisplay(true);
    }
}

void LKF_TRCManagerAdapter::setDefaultButton(const StringID& menu, ButtonType button)
{
    if (auto* basic = dynamic_cast<UIMenuBasic*>(loadedMenu(menu)))
        basic->setDefaultItemId(getButtonIDFromButtonType(button));
}

void LKF_TRCManagerAdapter::setButtonIsEnable(const StringID& menu, bool enable, ButtonType button)
{
    if (UIComponent* field = getUIComponent(menu, getButtonIDFromButtonType(button)))
        field->setIsLocked(enable, static_cast<UIItemInterface::UIState>(ButtonLockReason));
}

void LKF_TRCManagerAdapter::setButtonIsVisible(const StringID& menu, bool visible, ButtonType button)
{
    if (UIComponent* field = getUIComponent(menu, getButtonIDFromButtonType(button)))
        field->setIsDisplay(visible);
}

bool LKF_TRCManagerAdapter::isButtonTypeValidated(UIItemInterface* item, ButtonType button)
{
    return item != nullptr && item->getFriendlyID() == getButtonIDFromButtonType(button);
}

void LKF_TRCManagerAdapter::resetValidateState(const StringID& menu)
{
    if (UIMenuInterface* loaded = loadedMenu(menu))
        loaded->resetValidateState();
}

void LKF_TRCManagerAdapter::setIsLockedMenu(const StringID& menu, bool locked)
{
    if (UIMenuInterface* loaded = loadedMenu(menu))
        loaded->setIsLocked(locked);
}

StringID LKF_TRCManagerAdapter::getButtonIDFromButtonType(ButtonType button)
{
    const u32 type = static_cast<u32>(button);
    return type < 3 ? StringID(ButtonIds[type]) : StringID::Invalid;
}

bool LKF_TRCManagerAdapter::isGamePaused() const
{
    return GameManager::s_instance != nullptr && GameManager::s_instance->getCurrentPauseLevel() > 0;
}

bool LKF_TRCManagerAdapter::isGameCanBePaused()
{
    const GameManager* game = GameManager::s_instance;
    const GameScreen* screen = game != nullptr ? game->getCurrentGameScreen() : nullptr;
    return screen != nullptr && screen->canPause();
}

bool LKF_TRCManagerAdapter::isPlayableScreen()
{
    static constexpr u32 NotPlayable[] = {0xD41D9F19u, 0xED694019u, 0x7E5FA873u}; // boot, loading, main menu
    const GameManager* game = GameManager::s_instance;
    if (game == nullptr)
        return true;
    const u32 screen = game->getCurrentGameScreenClassId().getId();
    for (u32 id : NotPlayable)
    {
        if (screen == id)
            return false;
    }
    return true;
}

void LKF_TRCManagerAdapter::onBacktoPressStartInMainMenu()
{
    // The characters' player stays the main one, without a controller until
    // a button is pressed again.
    if (auto* game = dynamic_cast<LKF_GameManager*>(GameManager::s_instance))
        game->changeController(0xFFFFFFFFu);
}

bool LKF_TRCManagerAdapter::startLoad(u32 slot) const
{
    const XMLConfig* config = Singletons::m_this != nullptr ? Singletons::m_this->m_config : nullptr;
    if (config != nullptr && !config->saveEnabled)
        return true;
    Adapter_Savegame* saves = Singletons::m_this != nullptr ? Singletons::m_this->m_savegameAdapter : nullptr;
    const GameManager* game = GameManager::s_instance;
    if (saves == nullptr || game == nullptr)
        return false;
    // The slot's own file name: saves are written under it.
    String8 fileName;
    game->getFileGameName(fileName, slot);
    return saves->startLoad(game->getMainPlayerControllerId(), slot, fileName) == 0;
}

void LKF_TRCManagerAdapter::newGameInMainMenu() const
{
    GameManager* game = GameManager::s_instance;
    if (game == nullptr)
        return;
    // A new game keeps the player's options.
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    const LKF_PersistentGameData_Universe* before = data != nullptr ? data->getGameUniverse() : nullptr;
    const MenuOptionSave options = before != nullptr ? before->m_options : MenuOptionSave();
    game->clearGameState();
    if (LKF_PersistentGameData_Universe* after = data != nullptr ? data->getGameUniverse() : nullptr)
        after->m_options = options;
    // A new game is a loaded game state: rewards may save theirs.
    game->setGameStateLoaded(true);
    game->saveGameState(LKF_GameManager::SaveTag_Progress, 0);
}
} // namespace ZOR
