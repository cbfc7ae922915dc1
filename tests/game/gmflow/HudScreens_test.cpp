// The overlay screens (encyclopaedia, diaries, clues): their managers open
// and close through their events, and the game manager gives their HUD
// rectangles the first claim on a touch and turns the encyclopaedia action
// into a touch of its screen.

#include "../gamemanager/GameManagerTestSupport.h"
#include "ClockSystem.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;
using namespace ZOR::GameManagerTest;

namespace
{
class UrlSystem : public ClockSystem
{
public:
    void openURL(const String8& url) const override { opened.push_back(url.cStr()); }
    mutable std::vector<std::string> opened;
};

class HudScreens : public ::testing::Test
{
protected:
    HudScreens()
    {
        LKF_WikiManager::s_instance = &m_wiki;
        LKF_ClueManager::s_instance = &m_clues;
        LKF_CharDiaManager::s_instance = &m_diary;
        m_wiki.init();
        m_clues.init();
        m_diary.init();
    }
    ~HudScreens() override
    {
        LKF_WikiManager::s_instance = nullptr;
        LKF_ClueManager::s_instance = nullptr;
        LKF_CharDiaManager::s_instance = nullptr;
    }
    LKF_GameManager& game() { return *m_game.manager; }
    void broadcast(Event& event) { m_game.events.broadcastEvent(&event); }
    TouchDataList touchAt(u32 state, f32 x, f32 y)
    {
        TouchData data;
        data.state = state;
        data.screenPos = Vec2d(x, y);
        TouchDataList list;
        list.push_back(data);
        return list;
    }

    Game m_game;
    UrlSystem m_system;
    // Destroyed before the game's event manager.
    LKF_WikiManager m_wiki;
    LKF_ClueManager m_clues;
    LKF_CharDiaManager m_diary;
};

TEST_F(HudScreens, TheEncyclopaediaIconTakesTheTouch)
{
    // Without an icon the bounds are both (0, 0).
    Vec2d a(1.0f, 1.0f), b(1.0f, 1.0f);
    EXPECT_FALSE(m_wiki.getIconBounds(a, b));
    EXPECT_EQ(a, Vec2d(0.0f, 0.0f));
    EXPECT_EQ(b, Vec2d(0.0f, 0.0f));
    // The box is 50 each side of wherever the icon stands, placed or not.
    ThreadInfo::registerThreadEngineIndex(0);
    std::unique_ptr<IdServer> ids = IdServer::getptr() == nullptr ? std::make_unique<IdServer>() : nullptr;
    auto icon = std::make_unique<Actor>();
    icon->set2DPos(Vec2d(100.0f, 200.0f));
    m_wiki.setIconActor(ActorRef(icon->getRef()));
    ASSERT_TRUE(m_wiki.getIconBounds(a, b));
    EXPECT_EQ(a, Vec2d(50.0f, 250.0f));
    EXPECT_EQ(b, Vec2d(150.0f, 150.0f));
    icon->set2DPos(Vec2d(425.0f, 75.0f));

    // The icon is consumed even while it may not open the screen.
    m_wiki.setMenuSettled(true);
    game().Receive(touchAt(TouchData::State_Began, 425.0f, 75.0f));
    EXPECT_TRUE(game().isTouchConsumed());
    EXPECT_FALSE(m_wiki.isOpen());
    m_wiki.setIconActor(ActorRef());
    icon.reset();
    ids.reset();
    ThreadInfo::unregisterThreadEngineIndex();
}

TEST_F(HudScreens, TheEncyclopaediaActionAndBackCloseTheOpenScreen)
{
    const StringID wikiAction(0x74761F53u);
    game().Receive(0u, 1.0f, wikiAction); // may not open, not open: nothing
    EXPECT_FALSE(m_wiki.isOpen());
    const StringID closers[] = {wikiAction, StringID("menu_back")};
    for (const StringID& action : closers)
    {
        m_wiki.setOpen(true);
        m_wiki.setMenuSettled(true);
        game().Receive(0u, 1.0f, action);
        EXPECT_FALSE(m_wiki.isOpen());
    }
}

// Without the encyclopaedia world (never built, or unloaded) a closing slide
// still runs out and the close is finalised, rather than waiting for a
// world that will not come.
TEST_F(HudScreens, AClosingSlideEndsWithoutTheEncyclopaediaWorld)
{
    m_wiki.setOpen(true);
    m_wiki.setMenuSettled(true);
    m_wiki.CloseWiki(true);
    ASSERT_TRUE(m_wiki.isClosing());
    for (u32 i = 0; i < 600 && m_wiki.isClosing(); ++i)
        m_wiki.Update(1.0f / 30.0f);
    EXPECT_TRUE(m_wiki.isClosingFinished());
    EXPECT_TRUE(m_wiki.isAnimIdle());
}
} // namespace
