#pragma once

// The playthrough's fixture: the game's own screens driven frame by frame
// through the game manager's screen list, from the boot to the gameplay
// screen at the map's first checkpoint, over the game's own cooked data
// (CookedGame.h): its configuration, the main menu's and the first map's
// scene files (the map's checkpoints "start", then "bridge", which saves the
// game when reached, register themselves as it loads), the played character
// spawned from the configuration's player identity at the checkpoint and the
// dog from its alias. Each frame runs the world update, which streams the
// objects' resources in and updates them (the character, the dog, the
// checkpoints' detectors). The menu pages, the saves' adapter and the
// system messages are the main menu tests' (MainMenuTestSupport.h).

#include "../../game/mainmenu/MainMenuTestSupport.h"
#include "CookedGame.h"

#include "LKF/Basic/GameScreens/LKF_GSBoot.h"
#include "LKF/Basic/GameScreens/LKF_GSGameplay.h"
#include "LKF/Basic/GameScreens/LKF_GSLoading.h"
#include "LKF/Basic/LKF_GameInterface.h"
#include "engine/actors/Actor.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/singleton/XMLConfig.h"
#include "gameplay/Components/Dialog/DialogActorComponent.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Managers/Player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

// A step of the script that must hold for the rest to make sense.
#define PLAY_ASSERT(condition)                                                                                         \
    do                                                                                                                 \
    {                                                                                                                  \
        const bool held = (condition);                                                                                 \
        EXPECT_TRUE(held) << #condition;                                                                               \
        if (!held)                                                                                                     \
            return false;                                                                                              \
    } while (false)

namespace ZOR::PlaythroughTest
{
using MainMenuTest::Menu;
using MM = LKF_GS_MainMenu_Mobile;

inline constexpr f32 kPlaythroughFrame = 1.0f / 30.0f;
// The data's first map, its level's tag and its checkpoints' places.
inline constexpr const char* FirstMap = "world/game/maps/first_map.isc";
inline constexpr const char* FirstMapTag = "first_map";
inline constexpr f32 StartX = 10.0f;
inline constexpr f32 StartY = 1.0f;
inline constexpr f32 BridgeX = 14.0f;
inline constexpr f32 BridgeY = 1.0f;
// The save point's object path, as the level's record keeps it.
inline constexpr const char* BridgeCheckpointText = "world/game/maps/first_map.isc|bridge";

inline SaveTest::Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return SaveTest::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Playthrough : public ::testing::Test
{
protected:
    Playthrough()
    {
        // Every class the data names, and the game's screens.
        m_screens.initFactories();
        Singletons::m_this->setGameInterface(&m_screens);
        m_engineConfig.logosEnabled = false;
        Singletons::m_this->m_config = &m_engineConfig;
        // The game's configuration as the data holds it; a test may add what
        // the data does not name before the boot.
        m_dataReady = m_data.isMounted() && m_data.readConfiguration(menu.config);
        LKF_GS_MainMenu_Mobile::setFirstActivation(true);
        // The main view and its camera, as the engine's start-up makes them.
        m_mainView = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        m_mainView->createCamera();
        m_mainView->setMainView();
        m_mainView->setCurrentView();
    }
    ~Playthrough() override
    {
        menu.manager->unloadGameResources(); // the players' world
        menu.manager->destroyInternal();
        // The screens give their worlds back.
        menu.world.manager.reset();
        menu.manager = nullptr;
        menu.engine.worldManager->destroy();
        Singletons::m_this->m_config = nullptr;
        Singletons::m_this->setGameInterface(nullptr);
        View::deleteView(m_mainView);
    }
    MainMenuTest::MenuGameManager& game() { return *menu.manager; }

    // One frame, in the application's order: the frame counters, the world
    // manager's finished loads, the game, the world update, the end of the
    // frame, then the resource loading thread's turn. The display (which
    // starts a checkpoint's scene operation) and the wait for it at the end
    // of the frame are left to the tests that need them.
    void frame()
    {
        WorldManager& worlds = *menu.engine.worldManager;
        Singletons::m_this->advanceFrameCounters();
        worlds.startFrame();
        worlds.flushPendingLoad();
        game().update(kPlaythroughFrame);
        worlds.update(kPlaythroughFrame);
        worlds.endFrame();
        m_data.loadResources();
    }
    // Frames until the condition holds (at most that many).
    template <typename Condition>
    bool runUntil(Condition condition, u32 frames = 60)
    {
        for (u32 i = 0; i < frames; ++i)
        {
            if (condition())
                return true;
            frame();
        }
        return condition();
    }
    // The live screen of that class, or null.
    LKF_GameScreen* live(u32 classId) const
    {
        for (LKF_GameScreen* screen : menu.manager->getGameScreens())
        {
            if (screen != nullptr && screen->GetObjectClassCRC() == classId && !screen->isToDelete())
                return screen;
        }
        return nullptr;
    }
    u32 currentScreenId() const
    {
        const GameScreen* screen = menu.manager->getCurrentGameScreen();
        return screen != nullptr ? screen->GetObjectClassCRC() : 0u;
    }

    // The actor of that name in the current map's root scene, or null.
    Actor* mapActor(const char* name)
    {
        World* map = game().getCurrentWorld();
        const Scene* root = map != nullptr ? map->getRootScene() : nullptr;
        if (root == nullptr)
            return nullptr;
        for (Actor* actor : root->getActors())
        {
            if (actor != nullptr && actor->getUserFriendly() == name)
                return actor;
        }
        return nullptr;
    }
    // The played character: the main player's actor.
    Actor* character() { return game().getMainActivePlayer().getActor(); }
    // The character steps onto the "bridge" save point: the world update's
    // detector sees him there on the next frame.
    void standOnBridge()
    {
        Actor* player = character();
        ASSERT_NE(player, nullptr);
        player->setPos(Vec3d(BridgeX, BridgeY, player->getPos().z));
    }
    // The character steps onto the bridge and it is reached at once: the
    // event its trigger sends when the detector sees him, sent here so that
    // the reach comes at a known point.
    void reachBridge()
    {
        standOnBridge();
        Actor* bridge = mapActor("bridge");
        Actor* player = character();
        ASSERT_TRUE(bridge != nullptr && player != nullptr);
        EventTrigger entered;
        entered.setSender(bridge->getRef());
        entered.setActivator(player->getRef());
        entered.setActivated(true);
        bridge->onEvent(&entered);
    }

    bool playToFirstCheckpoint();

    Menu menu;
    CookedGame m_data{menu.world.home};
    LKF_GameInterface m_screens;
    XMLConfig m_engineConfig;
    View* m_mainView = nullptr;
    bool m_dataReady = false;
};

// Boot, main menu, new game, loading, and the gameplay screen active at the
// map's first checkpoint; false (with the failures reported) when a step
// does not come.
inline bool Playthrough::playToFirstCheckpoint()
{
    PLAY_ASSERT(m_dataReady);
    game().init();
    frame();
    EXPECT_EQ(live(LKF_GameManager::GS_InitClassId) != nullptr, true);

    // Boot to the title page of the main menu.
    PLAY_ASSERT(runUntil(
        [&] {
            return live(LKF_GameManager::GS_MainMenuClassId) != nullptr &&
                   live(LKF_GameManager::GS_InitClassId) == nullptr;
        }));
    auto* mainMenu = static_cast<MM*>(live(LKF_GameManager::GS_MainMenuClassId));
    PLAY_ASSERT(runUntil([&] { return mainMenu->getState() == MM::State_PressAnyButton; }, 400));
    EXPECT_EQ(currentScreenId(), LKF_GameManager::GS_MainMenuClassId);

    // A touch: the headphones notice of the first start, then, without a
    // save, the main page; "Play" writes the new game.
    mainMenu->Receive(0, 1.0f, StringID(MM::MenuValidAction));
    PLAY_ASSERT(runUntil([&] { return mainMenu->getState() == MM::State_MainPage; }, 600));
    EXPECT_FALSE(menu.slotHasContent());
    UIMenuInterface* page = menu.menus.getUIMenu(StringID(MM::LKF_Mobile_GameManager_MainPage_ID));
    page->validate(page->addItem(StringID(MM::PlayItemId)));
    frame();
    EXPECT_TRUE(menu.slotHasContent());
    // The warning shown at the first start holds the new game until closed.
    PLAY_ASSERT(runUntil([&] { return menu.messages.existsMessage(MM::Message_WarningBoot) != nullptr; }, 5));
    menu.answer(MM::Message_WarningBoot, MM::ValidatingAnswer);

    // The loading screen takes over and prepares the gameplay screen, which
    // loads the configuration's new-game map: its checkpoints register
    // themselves as the map's scene file is read.
    PLAY_ASSERT(runUntil([&] { return live(LKF_GameManager::GS_LoadingClassId) != nullptr; }));
    PLAY_ASSERT(runUntil([&] { return currentScreenId() == LKF_GameManager::GS_GameplayClassId; }, 200));
    auto* gameplay = static_cast<LKF_GS_Gameplay*>(live(LKF_GameManager::GS_GameplayClassId));
    PLAY_ASSERT(gameplay != nullptr && gameplay->getWorld() != nullptr);
    EXPECT_TRUE(gameplay->isActive());
    EXPECT_EQ(gameplay->getWorld()->getPath(), Path(FirstMap));
    EXPECT_EQ(live(LKF_GameManager::GS_MainMenuClassId), nullptr);
    const Actor* start = mapActor("start");
    PLAY_ASSERT(start != nullptr && mapActor("bridge") != nullptr);
    EXPECT_EQ(game().getFirstCheckpoint(gameplay->getWorld()->getRef()), start);
    EXPECT_EQ(game().getCurrentCheckpoint(), start);
    // The character of the configuration's player identity, spawned at the
    // checkpoint.
    PLAY_ASSERT(character() != nullptr);
    EXPECT_EQ(character()->getTemplatePath(), Path("world/game/actors/player.tpl"));
    EXPECT_FLOAT_EQ(character()->getPos().x, StartX);
    // The dog was spawned from its alias and is ready, and the character put
    // it beside itself.
    const Actor* dog = game().getDog();
    PLAY_ASSERT(dog != nullptr);
    EXPECT_EQ(dog->getTemplatePath(), Path("world/game/actors/dog.tpl"));
    EXPECT_TRUE(game().checkDoggy());
    EXPECT_FLOAT_EQ(dog->getPos().x, StartX + LKF_GameManager::DogCheckpointOffsetX);
    // Both come from their actor files, which turn their dialogues on.
    for (const Actor* speaker : {static_cast<const Actor*>(character()), dog})
    {
        const DialogActorComponent* speaking = speaker->GetComponent<DialogActorComponent>();
        EXPECT_TRUE(speaking != nullptr && speaking->m_dialogEnabled) << speaker->getTemplatePath().getBasename();
    }
    return true;
}
} // namespace ZOR::PlaythroughTest
