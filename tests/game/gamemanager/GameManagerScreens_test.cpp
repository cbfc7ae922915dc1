// The screens the game manager makes through the game-screen factory, with
// the parameters each is made for.

#include "GameManagerTestSupport.h"

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"
#include "gameplay/GameInterface.h"

#include <gtest/gtest.h>

namespace ZOR::GameManagerTest
{
namespace
{
class MadeScreen : public LKF_GameScreen
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MadeScreen, LKF_GameScreen)
};

class GameManagerScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ObjectFactory* screens = gameInterface.getFactory(GameInterface::Factory_GameScreen);
        for (u32 id : {LKF_GameManager::GS_InitClassId, LKF_GameManager::GS_MainMenuClassId,
                       LKF_GameManager::GS_LoadingClassId, LKF_GameManager::GS_GameplayClassId})
            screens->RegisterObject<MadeScreen>(id);
        Singletons::m_this->setGameInterface(&gameInterface);
        game.config.m_mainMenuMapPath = Path("world/menu/mainmenu_mobile.isc");
    }
    void TearDown() override { Singletons::m_this->setGameInterface(nullptr); }

    template <typename P>
    static const P* parametersOf(const LKF_GameScreen* screen)
    {
        return screen != nullptr ? IRTTIObject::SafeDynamicCast<const P>(screen->getInitializationParameters(),
                                                                         P::GetClassCRCStatic())
                                 : nullptr;
    }

    GameInterface gameInterface;
    Game game;
};

TEST_F(GameManagerScreens, StartUpMakesAndActivatesTheBootScreen)
{
    game.manager->init();
    ASSERT_EQ(game.manager->getNewGameScreens().size(), 1u);
    EXPECT_TRUE(game.manager->getNewGameScreens()[0]->isActivateRequested());
    game.manager->updateGameScreen(0.016f);
    EXPECT_EQ(game.manager->getGameScreens().size(), 1u);
    game.manager->destroyInternal();
}

TEST_F(GameManagerScreens, EachScreenCarriesWhatItIsMadeFor)
{
    const LKF_GSInitializationParameters* menu =
        parametersOf<LKF_GSInitializationParameters>(game.manager->createMainMenuScreen());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_mapPath, Path("world/menu/mainmenu_mobile.isc"));
    EXPECT_EQ(menu->m_mapArgument, 0xFFFFFFFFu);

    const auto* loading = parametersOf<LKF_GSLoading_InitializationParameters>(
        game.manager->createLoadingScreen(Path("world/a/map_a.isc"), true));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->m_nextMapPath, Path("world/a/map_a.isc"));
    EXPECT_TRUE(loading->m_flag);

    ASSERT_TRUE(game.manager->loadMap(Path("world/b/map_b.isc")));
    const auto* requested =
        parametersOf<LKF_GSLoading_InitializationParameters>(game.manager->createLoadingGameScreen());
    ASSERT_NE(requested, nullptr);
    EXPECT_EQ(requested->m_nextMapPath, Path("world/b/map_b.isc"));
    EXPECT_FALSE(requested->m_flag);

    LKF_GameScreen* gameplay = game.manager->addGameScreen(Path());
    ASSERT_NE(gameplay, nullptr);
    EXPECT_EQ(gameplay->getInitializationParameters(), nullptr);
    // Made this frame: they wait for the next screen update.
    EXPECT_EQ(game.manager->getNewGameScreens().size(), 4u);
    EXPECT_TRUE(game.manager->getGameScreens().empty());
}

TEST_F(GameManagerScreens, AScreenTheFactoryCannotMakeIsSkipped)
{
    gameInterface.getFactory(GameInterface::Factory_GameScreen)
        ->RegisterObject<LKF_GSInitializationParameters>(LKF_GameManager::GS_LoadingClassId);
    EXPECT_EQ(game.manager->createLoadingScreen(Path("world/a/map_a.isc"), false), nullptr);
    EXPECT_TRUE(game.manager->getNewGameScreens().empty());
}

TEST(GameScreenParameters, ClonesCopyEveryField)
{
    LKF_GSLoading_InitializationParameters parameters;
    parameters.m_mapPath = Path("world/a/map_a.isc");
    parameters.m_mapArgument = 4;
    parameters.m_nextMapPath = Path("world/b/map_b.isc");
    parameters.m_flag = true;
    std::unique_ptr<LKF_GSLoading_InitializationParameters> copy(parameters.clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_mapPath, parameters.m_mapPath);
    EXPECT_EQ(copy->m_mapArgument, 4u);
    EXPECT_EQ(copy->m_nextMapPath, parameters.m_nextMapPath);
    EXPECT_TRUE(copy->m_flag);
}
} // namespace
} // namespace ZOR::GameManagerTest
