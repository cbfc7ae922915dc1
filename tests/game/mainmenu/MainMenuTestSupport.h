#pragma once

// The main menu over the save tests' small game: the iOS savegame adapter in
// a temporary documents folder (its owner and found version scripted), the
// game's system-message manager, a menu manager with the menu's pages, a
// game manager with a new-game map, and the screen driven frame by frame.

#include "../../support/EngineObjects.h"
#include "../save/SaveTestSupport.h"

#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Basic/LKF_TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/TRCMessage_Base.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZOR::MainMenuTest
{
// Saves whose owner and stored version the test decides.
class ScriptedSaves : public Adapter_Savegame_iOS
{
public:
    bool IsNotOwnerOfTheSave() const override { return notOwner; }
    void setFoundVersion(u32 version) { m_foundSaveVersion = version; }
    bool notOwner = false;
};

class MenuGameManager : public SaveTest::TaggedGameManager
{
public:
    using LKF_GameManager::buildEpisodes;
    using LKF_GameManager::deleteAllScreens;
    using LKF_GameManager::getCurrentWorld;
    void useConfig(const LKF_GameManagerConfig_Template* config)
    {
        LKF_GameManager::m_config = config;
        GameManager::m_config = config;
    }
};

inline constexpr const char* NewGameMap = "world/map_new.isc";

class Menu
{
public:
    Menu()
    {
        // Camera manager 1 predicts the prefetch frustum; the world manager
        // reports it ready (nothing to stream here).
        CameraControllerManager::create<CameraControllerManager>(1);
        world.manager.reset();
        auto owned = std::make_unique<MenuGameManager>();
        manager = owned.get();
        world.manager = std::move(owned);
        config.m_newGameMapPath = Path(NewGameMap);
        manager->useConfig(&config);

        saves.setInitialized(true);
        Singletons::m_this->m_savegameAdapter = &saves;
        manager->onSaveGameInit();
        Singletons::m_this->m_menuManager = &menus;
        for (u32 id :
             {LKF_GS_MainMenu_Mobile::LKF_Mobile_GameManager_FistScreen_ID,
              LKF_GS_MainMenu_Mobile::LKF_Mobile_GameManager_MainPage_ID,
              LKF_GS_MainMenu_Mobile::LKF_Mobile_GameManager_HeadPhones_ID,
              LKF_GS_MainMenu_Mobile::LKF_Mobile_UI_MENU_OPTION_ID,
              LKF_GS_MainMenu_Mobile::LKF_Mobile_UI_MENU_ARTWORKMENU_ID, LKF_GS_MainMenu_Mobile::CreditsMenuId})
            menus.addUIMenu(StringID(id));
        messages.init();
        LKF_GS_MainMenu_Mobile::setFirstActivation(false);
    }
    ~Menu()
    {
        screen.reset();
        messages.clearMessages();
        Singletons::m_this->m_menuManager = nullptr;
        Singletons::m_this->m_savegameAdapter = &world.saves;
        CameraControllerManager::destroy();
    }

    // Writes the universe as this game's save in slot 0.
    void writeSave()
    {
        manager->setMainIndexPlayer(0, 0);
        manager->setSaveAllowed(true);
        ASSERT_TRUE(manager->saveGameState(LKF_GameManager::SaveTag_Progress, 0));
        manager->clearGameState();
        manager->setSaveAllowed(false);
    }

    // A new screen taken to its title page.
    void toTitlePage()
    {
        screen = std::make_unique<LKF_GS_MainMenu_Mobile>();
        screen->prepare();
        for (u32 i = 0; i < 3 && !screen->isReady(); ++i)
            screen->update(0.0f);
        ASSERT_TRUE(screen->isReady());
        screen->activate();
        screen->update(0.0f);
        screen->update(LKF_GS_MainMenu_Mobile::PressAnyButtonDelay + 0.1f);
        ASSERT_EQ(screen->getState(), LKF_GS_MainMenu_Mobile::State_PressAnyButton);
    }

    // A pad press on the title page (controller 0), then frames until the
    // save check has settled.
    void pressAnyButton()
    {
        screen->Receive(0, 1.0f, StringID(LKF_GS_MainMenu_Mobile::MenuValidAction));
        for (u32 i = 0; i < 4; ++i)
            screen->update(0.0f);
    }

    void boot()
    {
        toTitlePage();
        pressAnyButton();
    }

    // The player's answer to the live message of that context (3 validates).
    void answer(i32 context, i32 result)
    {
        TRCMessage_Base* message = messages.existsMessage(context);
        ASSERT_NE(message, nullptr) << "no message " << context;
        message->m_result = result;
        message->callOnCloseCallback(StringID::Invalid);
        message->kill();
        messages.update(0.0f);
    }

    // Validates an item of the main page.
    void choose(u32 itemId)
    {
        UIMenuInterface* page = menus.getUIMenu(StringID(LKF_GS_MainMenu_Mobile::LKF_Mobile_GameManager_MainPage_ID));
        ASSERT_EQ(screen->getCurrentMenu(), page);
        page->validate(page->addItem(StringID(itemId)));
        screen->update(0.0f);
    }

    bool slotHasContent() const
    {
        std::error_code error;
        const auto size = std::filesystem::file_size(world.slotFile(0), error);
        return !error && size > 280;
    }

    EngineObjects engine;
    SaveTest::World world;
    ScriptedSaves saves;
    UIMenuManager menus;
    LKF_GameManagerConfig_Template config;
    LKF_TRCManagerAdapter messages;
    MenuGameManager* manager = nullptr;
    std::unique_ptr<LKF_GS_MainMenu_Mobile> screen;
};
} // namespace ZOR::MainMenuTest
