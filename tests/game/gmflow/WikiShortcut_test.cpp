// The collectible shortcut strip and the encyclopaedia's pick-up flight: the
// strip's row, sprites, colours, highlight, medal and taps; a picked
// collectible's flight through its states into the in-game shortcut, which
// slides in and out; the mission map's shortcut filled from the catalogue
// and the save.

#include "../gamemanager/GameManagerTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "LKF/Wiki/LKF_WikiNavigation.h"
#include "LKF/Wiki/LKF_WikiShortcutCollectible.h"
#include "NullAudioMiddleware.h"
#include "PlainGFXAdapter.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/display/Camera.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/View.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace ZOR;
using namespace ZOR::GameManagerTest;

namespace
{
const char* const kE1s5 = "world/_lkf/episode_1/e1s5/e1s5.isc";
// The current map e1s5 stands for its second part, whose entries these are.
const char* const kE1s5b = "world/_lkf/episode_1/e1s5/e1s5_b/e1s5_b.isc";

struct GameAccess : LKF_GameManager
{
    static void setCurrentMap(LKF_GameManager& game, const Path& map) { game.*(&GameAccess::m_currentMapPath) = map; }
    static void openMissionMap(LKF_GameManager& game, const Path& map)
    {
        game.*(&GameAccess::m_menuState) = MenuState_MapOpen;
        game.*(&GameAccess::m_selectedMap) = map;
    }
};

WikiItem collectible(u32 id, const char* map)
{
    WikiItem item;
    item.m_ids[0] = id;
    item.m_mapPath = Path(map);
    item.m_status = WikiItem::Locked;
    item.m_isCollectible = true;
    return item;
}

// A game on a screen of the given size, with object ids and actors made by
// hand: a strip with ten element actors (each with a texture), a medal and
// a button.
class ShortcutWorld : public ::testing::Test
{
protected:
    ShortcutWorld()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        if (IdServer::getptr() == nullptr)
            m_ids = std::make_unique<IdServer>();
        m_previousGfx = Singletons::m_this->m_gfxAdapter;
        Singletons::m_this->m_gfxAdapter = &m_gfx;
        screen(1920, 1080);
        for (u32 pair : {201u, 7u, 202u, 8u, 203u, 9u, 204u})
            m_template.m_sprites.push_back(pair); // 204 has no sprite
    }
    ~ShortcutWorld() override
    {
        m_actors.clear();
        Singletons::m_this->m_gfxAdapter = m_previousGfx;
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }
    void screen(u32 w, u32 h) { m_gfx.setResolution(w, h, true); }
    Actor* makeActor(bool withTexture)
    {
        m_actors.push_back(std::make_unique<Actor>());
        Actor* actor = m_actors.back().get();
        actor->setStatusBits(Pickable::Status_Loaded, true);
        if (withTexture)
        {
            auto* texture = new TextureGraphicComponent();
            actor->addComponent(texture);
            texture->setActor(actor);
        }
        return actor;
    }
    // A strip whose elements are ready (one update run).
    LKF_WikiShortcutCollectible* makeStrip(bool forMenu)
    {
        Actor* actor = makeActor(false);
        auto* strip = new LKF_WikiShortcutCollectible();
        strip->setTemplate(&m_template);
        strip->setActor(actor);
        strip->m_forMenu = forMenu ? 1u : 0u;
        strip->m_spriteOffset = 100;
        actor->addComponent(strip);
        strip->onActorLoaded(Pickable::HotReloadType_None);
        strip->onFinalizeLoad(); // no element path: ten empty records
        EXPECT_EQ(strip->getElementCount(), LKF_WikiShortcutCollectible::ElementCount);
        for (u32 i = 0; i < strip->getElementCount(); ++i)
            strip->getElement(i).m_actor = ActorRef(makeActor(true)->getRef());
        strip->setMedalActor(ActorRef(makeActor(true)->getRef()));
        strip->setButtonActor(ActorRef(makeActor(false)->getRef()));
        strip->Update(0.0f);
        EXPECT_TRUE(strip->areElementsReady());
        return strip;
    }
    static Actor* elementActor(const LKF_WikiShortcutCollectible& strip, u32 i)
    {
        return strip.getElement(i).m_actor.getActor();
    }
    static const GFXPrimitiveParam& paramOf(const LKF_WikiShortcutCollectible& strip, u32 i)
    {
        return strip.getElement(i).m_texture->getGFXPrimitiveParam();
    }
    static vector<WikiItem> list(std::initializer_list<u32> ids)
    {
        vector<WikiItem> made;
        for (u32 id : ids)
            made.push_back(collectible(id, kE1s5b));
        return made;
    }

    Game m_game;
    std::unique_ptr<IdServer> m_ids;
    ZOR::Test::PlainGFXAdapter m_gfx;
    GFXAdapter* m_previousGfx = nullptr;
    LKF_WikiShortcutCollectible_Template m_template;
    std::vector<std::unique_ptr<Actor>> m_actors;
};

// ---- the strip

template <typename T>
std::vector<u8> stripBytes(T& object)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    object.Serialize(&serializer, ESerialize_Data_Save);
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}

template <typename T>
bool readStrip(const std::vector<u8>& bytes, T& object)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    object.Serialize(&serializer, ESerialize_Data_Load);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}

// The template's sprite pairs follow the base's fields as a count and
// big-endian values; the strip's fields read back; cut streams fail.
TEST(WikiShortcutData, TheSpritePairsAndTheStripsFieldsReadBackAndCutStreamsFail)
{
    LKF_WikiShortcutCollectible_Template empty;
    const std::vector<u8> base = stripBytes(empty);
    ASSERT_GE(base.size(), 4u);
    LKF_WikiShortcutCollectible_Template pairs;
    for (u32 value : {201u, 7u, 0x01020304u})
        pairs.m_sprites.push_back(value);
    std::vector<u8> expected(base.begin(), base.end() - 4);
    for (u8 byte : {0, 0, 0, 3, 0, 0, 0, 201, 0, 0, 0, 7, 1, 2, 3, 4})
        expected.push_back(byte);
    EXPECT_EQ(stripBytes(pairs), expected);
    LKF_WikiShortcutCollectible_Template read;
    ASSERT_TRUE(readStrip(expected, read));
    EXPECT_EQ(read.m_sprites.size(), 3u);
    EXPECT_FALSE(readStrip(std::vector<u8>(expected.begin(), expected.end() - 2), read));

    LKF_WikiShortcutCollectible strip;
    strip.m_elementActorPath = Path("hud/element.act");
    strip.m_spriteOffset = 12;
    strip.m_elementMargin = Vec2d(0.1f, 0.2f);
    strip.m_elementMargin3x2 = Vec2d(0.3f, 0.4f);
    strip.m_forMenu = 1;
    strip.m_buttonActorPath = Path("hud/button.act");
    strip.m_buttonOffset = Vec2d(5.0f, 6.0f);
    strip.m_buttonScaleFactor = 0.5f;
    strip.m_medalActorPath = Path("hud/medal.act");
    strip.m_medalOffset = Vec2d(7.0f, 8.0f);
    strip.m_medalFadeIn = true;
    const std::vector<u8> bytes = stripBytes(strip);
    LKF_WikiShortcutCollectible copy;
    ASSERT_TRUE(readStrip(bytes, copy));
    EXPECT_EQ(stripBytes(copy), bytes);
    EXPECT_TRUE(copy.m_medalActorPath == Path("hud/medal.act"));
    EXPECT_FLOAT_EQ(copy.m_buttonScaleFactor, 0.5f);
    for (size_t cut : {size_t(4), bytes.size() / 2, bytes.size() - 1})
    {
        LKF_WikiShortcutCollectible truncated;
        EXPECT_FALSE(readStrip(std::vector<u8>(bytes.begin(), bytes.begin() + cut), truncated)) << cut;
    }
}

TEST_F(ShortcutWorld, TheStripShowsTheMapsCollectiblesWithTheirSpritesAndSavedColours)
{
    LKF_WikiShortcutCollectible* strip = makeStrip(false);
    for (u32 i = 0; i < strip->getElementCount(); ++i)
    {
        EXPECT_FALSE(elementActor(*strip, i)->isEnabled()) << "hidden until shown";
    }

    strip->initElementsSpawned(list({201, 202, 203, 204}), false, true);
    EXPECT_EQ(strip->m_shownCount, 4u);
    const u32 sprites[] = {7, 8, 9, 0};
    for (u32 i = 0; i < strip->getElementCount(); ++i)
    {
        EXPECT_EQ(elementActor(*strip, i)->isEnabled(), i < 4) << i;
        if (i < 4)
        {
            EXPECT_EQ(strip->getElement(i).m_spriteIndex, sprites[i]) << i;
            EXPECT_EQ(strip->getElement(i).m_texture->getCurrentSpriteIndex(), sprites[i]) << i;
        }
    }
    EXPECT_EQ(strip->getIndexSpriteFromWikiId(203, true), 109u);
    EXPECT_EQ(strip->getIndexSpriteFromWikiId(204, true), 100u);

    // Collectibles 1 and 3 are saved: their elements take the default
    // colour, the others black.
    const vector<WikiItem, MemoryId::mId_Vector> saved = []
    {
        vector<WikiItem, MemoryId::mId_Vector> made;
        made.push_back(collectible(204, kE1s5b));
        made.push_back(collectible(202, kE1s5b));
        return made;
    }();
    elementActor(*strip, 6)->setEnabled(true);
    strip->setColorShortcutElementFromSave(saved, true);
    EXPECT_TRUE(elementActor(*strip, 6)->isEnabled()) << "the menu strip leaves visibility";
    strip->setColorShortcutElementFromSave(saved, false);
    EXPECT_FALSE(elementActor(*strip, 6)->isEnabled());
    const Color black(0.0f, 0.0f, 0.0f, 1.0f);
    const Color found = GFXPrimitiveParam::ms_default.m_colorFactor;
    const Color expected[] = {black, found, black, found};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(paramOf(*strip, i).m_colorFactor, expected[i]) << i;

    // More items than elements: the first ten show.
    strip->initElementsSpawned(list({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), false, true);
    EXPECT_EQ(strip->m_shownCount, 10u);
    strip->SetElementsAtEmpty();
    EXPECT_EQ(strip->m_shownCount, 0u);
    EXPECT_FALSE(elementActor(*strip, 0)->isEnabled());
}

TEST_F(ShortcutWorld, TheRowStartsAtTheOffsetAndStepsByTheMarginOfTheScreenFormat)
{
    LKF_WikiShortcutCollectible* strip = makeStrip(false);
    strip->GetActor()->set2DPos(Vec2d(1500.0f, 300.0f));
    strip->m_elementOffset = Vec2d(-144.0f, 59.4f);
    strip->m_elementMargin = Vec2d(0.0f, 0.1f);
    strip->m_elementMargin3x2 = Vec2d(0.05f, 0.0f);
    strip->Update(0.1f);
    EXPECT_NEAR(elementActor(*strip, 2)->get2DPos().x, 1356.0f, 1e-3f);
    EXPECT_NEAR(elementActor(*strip, 2)->get2DPos().y, 575.4f, 1e-3f);
    EXPECT_NEAR(strip->getThumbnailOffsetStartPercent().x, -0.075f, 1e-6f);

    // A 3:2 screen of the wide format uses its own margin and medal offset.
    screen(960, 640);
    strip->GetActor()->set2DPos(Vec2d(0.0f, 0.0f));
    strip->m_elementOffset = Vec2d(0.0f, 0.0f);
    strip->SetAllCollectibleAreUnlock(true);
    strip->Update(0.1f);
    EXPECT_EQ(strip->getThumbnailMarging(), Vec2d(0.05f, 0.0f));
    EXPECT_NEAR(elementActor(*strip, 2)->get2DPos().x, 96.0f, 1e-3f);
    const Vec2d medal = strip->getMedalActor().getActor()->get2DPos();
    EXPECT_NEAR(medal.x, 5.0f * 960.0f / 1080.0f, 1e-3f);
    EXPECT_NEAR(medal.y, 125.0f * 640.0f / 1080.0f, 1e-3f);
}

// A lit element flashes from 2.0 s, rising for 0.2 s and falling for 0.12 s,
// and is back to the default at 2.4 s; an element not unlocked never does.
TEST_F(ShortcutWorld, AFoundCollectibleFlashesAfterItsDelay)
{
    LKF_WikiShortcutCollectible* strip = makeStrip(false);
    strip->initElementsSpawned(list({201, 202}), false, true);
    strip->unlockElement(202);
    strip->startHighlightedElement(202);
    strip->startHighlightedElement(201); // not unlocked
    EXPECT_EQ(paramOf(*strip, 1).m_colorFactor, GFXPrimitiveParam::ms_default.m_colorFactor);
    const f32 dt = 0.01f;
    f32 peak = 0.0f;
    f32 peakAt = 0.0f;
    f32 firstLitAt = -1.0f;
    f32 t = 0.0f;
    for (u32 step = 0; step < 300; ++step, t += dt)
    {
        strip->Update(dt);
        const f32 flash = paramOf(*strip, 1).m_frontLightBrightness;
        if (flash > 0.0f && firstLitAt < 0.0f)
            firstLitAt = t;
        if (flash > peak)
        {
            peak = flash;
            peakAt = t;
        }
        EXPECT_EQ(paramOf(*strip, 0).m_frontLightBrightness, 0.0f);
    }
    EXPECT_NEAR(firstLitAt, 2.0f, 0.02f);
    EXPECT_NEAR(peakAt, 2.2f, 0.02f);
    EXPECT_NEAR(peak, 1.2f, 0.07f);
    EXPECT_EQ(paramOf(*strip, 1).m_frontLightBrightness, GFXPrimitiveParam::ms_default.m_frontLightBrightness);
    EXPECT_FALSE(strip->getElement(1).m_highlighted);
}

TEST_F(ShortcutWorld, TheMedalFollowsAllFoundAndFadesInWhileTheStripGlows)
{
    struct Case
    {
        bool fadeIn;
        f32 alphaBeforeGlow;
    };
    for (const Case& c : {Case{true, 0.0f}, Case{false, 1.0f}})
    {
        SCOPED_TRACE(c.fadeIn);
        LKF_WikiShortcutCollectible* strip = makeStrip(false);
        strip->m_medalFadeIn = c.fadeIn;
        Actor* medal = strip->getMedalActor().getActor();
        auto* texture = medal->GetComponent<TextureGraphicComponent>();
        strip->Update(0.1f);
        EXPECT_FALSE(medal->isEnabled());
        strip->SetAllCollectibleAreUnlock(true);
        strip->Update(0.1f);
        strip->Update(0.1f);
        EXPECT_TRUE(medal->isEnabled());
        EXPECT_FLOAT_EQ(texture->getAlpha(), c.alphaBeforeGlow);
        strip->m_glow = true;
        strip->Update(0.1f);
        strip->Update(0.1f);
        EXPECT_FLOAT_EQ(texture->getAlpha(), c.fadeIn ? 0.4f : 1.0f);
        for (u32 i = 0; i < 10; ++i)
            strip->Update(0.1f);
        EXPECT_GT(texture->getAlpha(), 1.0f - 1e-6f);
        EXPECT_LT(texture->getAlpha(), 1.21f);
        strip->SetAllCollectibleAreUnlock(false);
        strip->Update(0.1f);
        EXPECT_FALSE(medal->isEnabled());
    }
}

// A released tap on the strip opens the encyclopaedia when it may open; the
// mission map's strip ignores taps while the map menu is hidden.
TEST_F(ShortcutWorld, ATapOnTheStripOpensTheEncyclopaediaWhenItMay)
{
    // At the mission map, without a player, on a map with entries.
    GameAccess::openMissionMap(*m_game.manager, Path(kE1s5b));
    struct Case
    {
        const char* name;
        bool forMenu;
        bool mayOpen;
        u32 state;
        Vec2d at;
        bool opens;
    };
    const Case cases[] = {
        {"released inside", false, true, TouchData::State_Ended, Vec2d(150.0f, 150.0f), true},
        {"pressed inside", false, true, TouchData::State_Began, Vec2d(150.0f, 150.0f), false},
        {"released outside", false, true, TouchData::State_Ended, Vec2d(250.0f, 150.0f), false},
        {"may not open", false, false, TouchData::State_Ended, Vec2d(150.0f, 150.0f), false},
        {"menu strip, map menu hidden", true, true, TouchData::State_Ended, Vec2d(150.0f, 150.0f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LKF_WikiManager wiki;
        LKF_WikiManager::s_instance = &wiki;
        wiki.addItem(collectible(301, kE1s5b));
        // A slide still running keeps the screen from opening.
        wiki.setMenuSettled(c.mayOpen);
        LKF_WikiShortcutCollectible* strip = makeStrip(c.forMenu);
        strip->GetActor()->setAABB(AABB(Vec2d(100.0f, 100.0f), Vec2d(200.0f, 200.0f)));
        TouchDataList touches;
        TouchData touch;
        touch.state = c.state;
        touch.screenPos = c.at;
        touches.push_back(touch);
        strip->Receive(touches);
        EXPECT_EQ(wiki.isOpen(), c.opens);
    }
}

// ---- the pick-up flight and the in-game shortcut

// The sounds played, by the id of their GUID.
class FlightSounds : public NullAudioMiddleware
{
public:
    FlightSounds()
    {
        m_previous = Singletons::m_this->m_audioAdapter;
        Singletons::m_this->m_audioAdapter = this;
    }
    ~FlightSounds() override { Singletons::m_this->m_audioAdapter = m_previous; }
    u32 getIDFromGUID(const StringID& guid) const override { return guid.getId(); }
    SoundPlayingID play(const AudioPlayRequest& request) override
    {
        played.push_back(request.soundId);
        return SoundPlayingID(played.size());
    }
    std::vector<u32> played;

private:
    Adapter_AudioMiddleware* m_previous = nullptr;
};

class PickUpFlight : public ShortcutWorld
{
protected:
    PickUpFlight()
    {
        LKF_GameManagerConfig_Template& config = m_game.config;
        config.m_collectible2DTimes[0] = 0.5f;            // hold
        config.m_collectible2DTimes[1] = 1.0f;            // present
        config.m_collectible2DTimes[2] = 1.0f;            // fly
        config.m_wikiScreenPoints[0] = Vec2d(0.8f, 0.2f); // open, 16:9
        config.m_wikiScreenPoints[1] = Vec2d(0.7f, 0.3f); // open, other formats
        config.m_wikiScreenPoints[2] = Vec2d(0.5f, 0.5f); // present
        config.m_wikiScreenPoints[3] = Vec2d(2.0f, 2.0f); // present scale
        config.m_wikiShortcutTime = 2000.0f;              // slide, pixels per second
        LKF_WikiManager::s_instance = &m_wiki;
        m_wiki.init();
        for (u32 id : {201u, 202u, 203u})
            m_wiki.addItem(collectible(id, kE1s5b));
        GameAccess::setCurrentMap(game(), Path(kE1s5));
        game().setCurrentGameScreenClassId(StringID(LKF_GameManager::GS_GameplayClassId));
        game().setMainActivePlayer(ActorRef(makeActor(false)->getRef()));

        m_flying = makeActor(true);
        m_flying->setScale(Vec2d(1.0f, 1.0f));
        m_wiki.setFlyingActor(ActorRef(m_flying->getRef()));
        m_strip = makeStrip(false);
        m_strip->m_elementMargin = Vec2d(0.0f, 0.1f);
        m_wiki.setShortcutActor(ActorRef(m_strip->GetActor()->getRef()));
        m_wiki.updatePositionOutScreen(Vec2d(1920.0f, 1080.0f));
        m_strip->GetActor()->set2DPos(m_wiki.getShortcutParkedPos());
        m_strip->GetActor()->setEnabled(false);
    }
    ~PickUpFlight() override { LKF_WikiManager::s_instance = nullptr; }
    LKF_GameManager& game() { return *m_game.manager; }
    // Frames of 0.1 s as the manager's update runs them (the flight steps
    // twice); the states the flight passes through, in order.
    std::vector<u32> run(u32 frames)
    {
        std::vector<u32> states;
        const auto note = [&]
        {
            if (states.empty() || states.back() != m_wiki.getFlightState())
                states.push_back(m_wiki.getFlightState());
        };
        for (u32 i = 0; i < frames; ++i)
        {
            m_wiki.UpdateCollectible2D(0.1f);
            note();
            m_wiki.UpdateCollectible2D(0.1f);
            note();
            m_wiki.ShortcutCollectible_Update(0.1f);
            m_wiki.ShortcutCollectibleForMenu_Update(0.1f);
        }
        return states;
    }

    FlightSounds m_sounds;
    LKF_WikiManager m_wiki;
    Actor* m_flying = nullptr;
    LKF_WikiShortcutCollectible* m_strip = nullptr;
};

TEST_F(PickUpFlight, APickedCollectibleFliesIntoTheShortcutWhichSlidesInAndOut)
{
    EXPECT_EQ(m_wiki.getShortcutParkedPos(), Vec2d(0.8f * 1920.0f + 480.0f, 0.2f * 1080.0f));
    m_wiki.setIconIsVisible(true);
    m_wiki.setCollectibleParameters(Path(), 1, Vec3d(100.0f, 200.0f, 0.0f), false);
    EXPECT_EQ(m_wiki.getFlightState(), LKF_WikiManager::Flight_Show);
    EXPECT_EQ(m_flying->get2DPos(), Vec2d(100.0f, 200.0f));

    // The first frame presents the picture and opens the shortcut on the
    // map's collectibles, element 1 pending.
    EXPECT_EQ(run(1), std::vector<u32>{LKF_WikiManager::Flight_Present});
    EXPECT_TRUE(m_flying->isEnabled());
    EXPECT_FALSE(m_wiki.getIconIsActif());
    EXPECT_TRUE(m_wiki.isShortcutOpening());
    EXPECT_EQ(m_wiki.getPendingHighlight(), 202u);
    EXPECT_EQ(m_strip->m_shownCount, 3u);
    EXPECT_TRUE(m_strip->GetActor()->isEnabled());
    // Three elements: the row starts at (-0.075 w, 0.10 h).
    EXPECT_NEAR(m_strip->m_elementOffset.x, -144.0f, 1e-3f);
    EXPECT_NEAR(m_strip->m_elementOffset.y, 0.10f * 1080.0f, 1e-3f);

    // Present, hold, fly: element 1 is lit during the flight, which ends
    // with the picture hidden.
    EXPECT_EQ(run(20), (std::vector<u32>{LKF_WikiManager::Flight_Present, LKF_WikiManager::Flight_Hold,
                                         LKF_WikiManager::Flight_Fly, LKF_WikiManager::Flight_End,
                                         LKF_WikiManager::Flight_Idle}));
    EXPECT_TRUE(m_strip->getElement(1).m_unlocked);
    EXPECT_FALSE(m_strip->getElement(0).m_unlocked);
    // Past a quarter of the fly time every update unlocks the pending id,
    // none once element 1 is lit: the elements that show no collectible
    // carry that id too.
    EXPECT_TRUE(m_strip->getElement(3).m_unlocked);
    EXPECT_TRUE(m_strip->m_glow);
    EXPECT_EQ(m_wiki.getPendingHighlight(), LKF_WikiManager::NoPendingHighlight);
    EXPECT_FALSE(m_flying->isEnabled());
    EXPECT_EQ(m_sounds.played, std::vector<u32>{StringID("86D031F6-D1DF-456F-A9A4-E5D796692ADA").getId()});

    // The shortcut has slid in to its open place...
    EXPECT_TRUE(m_wiki.isOpenedShortcutCollectible());
    EXPECT_NE(m_wiki.getFlags() & LKF_WikiManager::Flag_ShortcutIn, 0u);
    EXPECT_EQ(m_strip->GetActor()->get2DPos(), Vec2d(0.8f * 1920.0f, 0.2f * 1080.0f));
    // ...and slides out by itself 4 s after opening, then parks disabled.
    run(22);
    EXPECT_FALSE(m_wiki.isShortcutOpening());
    EXPECT_FALSE(m_wiki.isOpenedShortcutCollectible());
    run(6);
    EXPECT_FALSE(m_strip->GetActor()->isEnabled());
    EXPECT_EQ(m_strip->GetActor()->get2DPos(), m_wiki.getShortcutParkedPos());
    EXPECT_FALSE(m_strip->m_glow);
}

// A reset (a checkpoint loaded, the gameplay screen back) leaves an open
// shortcut to its own timer.
TEST_F(PickUpFlight, AResetLeavesAnOpenShortcutToItsTimer)
{
    m_wiki.setCollectibleParameters(Path(), 1, Vec3d(100.0f, 200.0f, 0.0f), false);
    run(1);
    ASSERT_TRUE(m_wiki.isShortcutOpening());
    m_wiki.ResetWiki();
    EXPECT_TRUE(m_wiki.isShortcutOpening());
    run(45);
    EXPECT_FALSE(m_wiki.isShortcutOpening()) << "4 s after it opened";
}

TEST_F(PickUpFlight, AnItemForThePlayerSkipsTheShortcutAndTheHold)
{
    m_wiki.setCollectibleParameters(Path(), 0, Vec3d(100.0f, 200.0f, 0.0f), true);
    EXPECT_EQ(run(30), (std::vector<u32>{LKF_WikiManager::Flight_Present, LKF_WikiManager::Flight_Fly,
                                         LKF_WikiManager::Flight_End, LKF_WikiManager::Flight_Idle}));
    EXPECT_FALSE(m_wiki.isShortcutOpening());
    EXPECT_FALSE(m_strip->GetActor()->isEnabled());
    EXPECT_FALSE(m_wiki.isFlightToPlayer());
    EXPECT_TRUE(m_sounds.played.empty());
}

// The item in the player's hand is found on screen through the main view,
// whichever view was made current last (an inset view drawn after it).
TEST_F(PickUpFlight, AnItemForThePlayerFliesToTheHeldItemSeenByTheMainView)
{
    Actor* player = makeActor(false);
    auto* tavish = new LKF_Tavish();
    tavish->setActor(player);
    player->addComponent(tavish);
    Actor* item = makeActor(false);
    item->setPos(Vec3d(1.0f, 2.0f, 0.0f));
    tavish->m_carriedItem = ActorRef(item->getRef());
    game().setMainActivePlayer(ActorRef(player->getRef()));

    View* main = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    View* inset = View::createView("inset", View::MASK_MAIN, false, 1, nullptr);
    for (View* view : {main, inset})
    {
        view->createCamera();
        view->computeViewport();
    }
    main->getCamera()->setPosition(Vec3d(0.0f, 0.0f, 10.0f));
    inset->getCamera()->setPosition(Vec3d(6.0f, -4.0f, 20.0f));
    Vec3d seenByMain;
    Vec3d seenByInset;
    main->compute3DTo2D(item->getPos(), seenByMain);
    inset->compute3DTo2D(item->getPos(), seenByInset);
    ASSERT_GT(std::abs(seenByMain.x - seenByInset.x) + std::abs(seenByMain.y - seenByInset.y), 50.0f);
    inset->setCurrentView();

    m_wiki.setCollectibleParameters(Path(), 0, Vec3d(100.0f, 200.0f, 0.0f), true);
    while (m_wiki.getFlightState() != LKF_WikiManager::Flight_End)
        m_wiki.UpdateCollectible2D(0.1f);
    // Each update closes the fraction t / 1 s of what is left: after the
    // last one (t = 0.9 s) 0.9 * 0.8 * ... * 0.1 = 3.6e-4 of the way remains.
    EXPECT_NEAR(m_flying->get2DPos().x, seenByMain.x, 1.0f);
    EXPECT_NEAR(m_flying->get2DPos().y, seenByMain.y, 1.0f);
    View::deleteAll();
}

// A pause hides the picture and holds the flight, its place and size; it
// resumes where it was, the picture shown again. Without a main player the
// flight ends.
TEST_F(PickUpFlight, APauseHoldsTheFlightAndLosingThePlayerEndsIt)
{
    m_wiki.setCollectibleParameters(Path(), 1, Vec3d(100.0f, 200.0f, 0.0f), false);
    run(3);
    const f32 time = m_wiki.getFlightTime();
    ASSERT_TRUE(game().pause(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu));
    run(5);
    EXPECT_EQ(m_wiki.getFlightState(), LKF_WikiManager::Flight_Present);
    EXPECT_FLOAT_EQ(m_wiki.getFlightTime(), time);
    EXPECT_FALSE(m_flying->isEnabled());
    EXPECT_FALSE(elementActor(*m_strip, 0)->isEnabled()) << "the shortcut's elements hide too";
    game().resume(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);
    run(1);
    EXPECT_TRUE(m_flying->isEnabled());
    EXPECT_GT(m_wiki.getFlightTime(), time);

    // Paused in the fly state the picture holds its place and size (moved
    // on by the frozen fraction at every update, it would shrink to nothing).
    for (u32 i = 0; i < 40 && m_wiki.getFlightState() != LKF_WikiManager::Flight_Fly; ++i)
        run(1);
    ASSERT_EQ(m_wiki.getFlightState(), LKF_WikiManager::Flight_Fly);
    run(1);
    const Vec2d pos = m_flying->get2DPos();
    const Vec2d scale = m_flying->getScale();
    ASSERT_GT(scale.x, 0.0f);
    ASSERT_TRUE(game().pause(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu));
    run(5);
    EXPECT_EQ(m_flying->get2DPos(), pos);
    EXPECT_EQ(m_flying->getScale(), scale);
    game().resume(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);

    game().setMainActivePlayer(ActorRef());
    EXPECT_EQ(run(1), std::vector<u32>{LKF_WikiManager::Flight_Idle});
    EXPECT_FALSE(m_flying->isEnabled());
}

// A picture actor that is gone (its world unloaded) is not touched: the
// flight still runs to its end.
TEST_F(PickUpFlight, AFlightWhosePictureIsGoneStillEnds)
{
    run(1);
    for (std::unique_ptr<Actor>& actor : m_actors)
        if (actor.get() == m_flying)
            actor.reset();
    m_flying = nullptr;
    m_wiki.setCollectibleParameters(Path("hud/letter.tga"), 2, Vec3d(1.0f, 2.0f, 0.0f), false);
    const std::vector<u32> states = run(30);
    EXPECT_EQ(states.back(), LKF_WikiManager::Flight_Idle);
}

TEST_F(PickUpFlight, LeavingTheGameplayScreenParksTheShortcutAtOnce)
{
    m_wiki.ShortcutCollectible_Open(0);
    run(1);
    ASSERT_TRUE(m_strip->GetActor()->isEnabled());
    game().setCurrentGameScreenClassId(StringID(LKF_GameManager::GS_MainMenuClassId));
    run(1);
    EXPECT_FALSE(m_strip->GetActor()->isEnabled());
    EXPECT_EQ(m_strip->GetActor()->get2DPos(), m_wiki.getShortcutParkedPos());
    EXPECT_FALSE(elementActor(*m_strip, 0)->isEnabled());
}

TEST_F(PickUpFlight, TheRowOffsetFollowsTheNumberOfElementsShown)
{
    const struct
    {
        u32 shown;
        f32 k;
    } cases[] = {{0, 0.13f}, {2, 0.13f},  {3, 0.10f},  {4, 0.072f}, {5, 0.055f},
                 {6, 0.03f}, {7, 0.019f}, {8, 0.028f}, {10, 0.028f}};
    for (const auto& c : cases)
    {
        m_strip->m_shownCount = c.shown;
        (void)m_wiki.getShortcutCollectibleInGameComponent();
        const Vec2d offset = m_wiki.ShortcutCollectible_getOffsetStart(false);
        EXPECT_NEAR(offset.x, -0.075f * 1920.0f, 1e-3f) << c.shown;
        EXPECT_NEAR(offset.y, c.k * 1080.0f, 1e-3f) << c.shown;
    }
    EXPECT_EQ(m_wiki.ShortcutCollectible_getOffsetStart(true), Vec2d(0.0f, 0.0f));
}

// ---- the mission map's shortcut

// The chosen map's collectibles come from the catalogue, coloured by the
// map's saved records; all found once as many are saved as it lists.
TEST_F(PickUpFlight, TheMissionMapShortcutShowsTheChosenMapsCollectiblesFromTheSave)
{
    m_game.addMap("e1s5_b", kE1s5b, 1, static_cast<EpisodeID>(1), 1);
    LKF_WikiShortcutCollectible* menu = makeStrip(true);
    Actor* menuActor = menu->GetActor();
    m_wiki.ShortcutCollectibleForMenu_SetActorRef(ActorRef(menuActor->getRef()));
    EXPECT_EQ(m_wiki.getShortcutCollectibleMenuComponent(), menu);
    m_wiki.ShortcutCollectibleForMenu_Activate(true);
    GameAccess::openMissionMap(game(), Path(kE1s5b));

    LKF_PersistentGameData_Level* level = m_game.level("e1s5_b");
    ASSERT_NE(level, nullptr);
    level->setCollectibleWikiEarned(collectible(203, kE1s5b));
    // The strip waits for the screen's navigation, which takes the count.
    m_wiki.ShortcutCollectibleForMenu_Refresh();
    EXPECT_EQ(menu->m_shownCount, 0u);
    LKF_WikiNavigation navigation;
    m_wiki.setNavigation(&navigation);
    m_wiki.ShortcutCollectibleForMenu_Refresh();
    EXPECT_EQ(navigation.getCollectibleCount(), 3u);
    EXPECT_EQ(menu->m_shownCount, 3u);
    EXPECT_EQ(paramOf(*menu, 0).m_colorFactor, Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(paramOf(*menu, 2).m_colorFactor, GFXPrimitiveParam::ms_default.m_colorFactor);
    EXPECT_FALSE(menu->getAllCollectibleAreUnlock());

    level->setCollectibleWikiEarned(collectible(201, kE1s5b));
    level->setCollectibleWikiEarned(collectible(202, kE1s5b));
    m_wiki.ShortcutCollectibleForMenu_Refresh();
    EXPECT_TRUE(menu->getAllCollectibleAreUnlock());

    // A map without collectibles empties the strip; turning it off hides it.
    GameAccess::openMissionMap(game(), Path("world/elsewhere.isc"));
    m_wiki.ShortcutCollectibleForMenu_Refresh();
    EXPECT_EQ(menu->m_shownCount, 0u);
    EXPECT_FALSE(menu->getAllCollectibleAreUnlock());
    m_wiki.ShortcutCollectibleForMenu_Activate(false);
    m_wiki.ShortcutCollectibleForMenu_Update(0.1f);
    EXPECT_FALSE(menuActor->isEnabled());
}

// ---- the whole encyclopaedia, frame by frame

// A child of the screen's menu, found by its friendly id.
class FlowItem : public UIItem
{
public:
    explicit FlowItem(u32 id) : UIItemInterface(StringID(id)) {}
    StringID getFriendlyID() const override { return getID(); }
};

// The screen's menu: its page's navigation and first text.
class FlowMenu : public UIMenuBasic
{
public:
    FlowMenu() : UIItemInterface(StringID(LKF_WikiManager::MenuId)) {}
    StringID getFriendlyID() const override { return getID(); }
    void setIsDisplay(bool display) override { shown = display; }
    bool getIsDisplay() const override { return shown; }
    UIComponent* getChildComponent(const StringID& id, bool) const override
    {
        for (UIComponent* child : children)
            if (child->getFriendlyID() == id)
                return child;
        return nullptr;
    }
    std::vector<UIComponent*> children;
    bool shown = false;
};

// A game in play on e1s5 with its encyclopaedia world, its screen's menu
// (a navigation with three thumbnails of each kind, a first text) and, in
// the catalogue, a historical entry besides the three collectibles.
class EncyclopaediaFlow : public PickUpFlight
{
protected:
    EncyclopaediaFlow()
    {
        m_previousMenus = Singletons::m_this->m_menuManager;
        Singletons::m_this->m_menuManager = &m_menus;
        m_worlds = std::make_unique<WorldManager>();
        m_game.config.m_hudIconSetting = 0.5f; // the slide
        m_game.addMap("e1s5_b", kE1s5b, 1, static_cast<EpisodeID>(1), 1);

        Actor* menuActor = makeActor(false);
        m_menu = new FlowMenu();
        menuActor->addComponent(m_menu);
        m_menu->setActor(menuActor);
        m_navigation = new LKF_WikiNavigation();
        addChild(LKF_WikiManager::Page_Navigation)->addComponent(m_navigation);
        for (u32 i = 0; i < 3; ++i)
        {
            m_navigation->getHistoricThumbnails().push_back({});
            m_navigation->getHistoricThumbnails().back().m_thumbnailActor = ActorRef(makeActor(true)->getRef());
            m_navigation->getCollectibleThumbnails().push_back({});
            m_navigation->getCollectibleThumbnails().back().m_thumbnailActor = ActorRef(makeActor(true)->getRef());
        }
        m_firstText = new UITextBox();
        addChild(LKF_WikiManager::Page_FirstText)->addComponent(m_firstText);
        m_menus.registerUIMenu(m_menu);

        WikiItem historic = collectible(101, kE1s5b);
        historic.m_isCollectible = false;
        historic.m_status = WikiItem::New;
        m_wiki.addItem(historic);
        Actor* player = makeActor(false);
        auto* tavish = new LKF_Tavish();
        tavish->setActor(player);
        player->addComponent(tavish);
        game().setMainActivePlayer(ActorRef(player->getRef()));
        m_wiki.init(); // now with the world manager
        // Its world loads as the loading thread would finish it.
        if (auto* world = static_cast<World*>(m_wiki.getWorldRef().getObject()))
            world->setFlag(World::Flag_Finalized, true);
    }
    ~EncyclopaediaFlow() override
    {
        m_menus.unregisterUIMenu(m_menu);
        m_worlds->destroy();
        m_worlds.reset();
        Singletons::m_this->m_menuManager = m_previousMenus;
    }
    Actor* addChild(u32 id)
    {
        Actor* actor = makeActor(false);
        auto* item = new FlowItem(id);
        actor->addComponent(item);
        item->setActor(actor);
        m_menu->children.push_back(item);
        return actor;
    }
    void touch()
    {
        LKF_EventWikiTouch event;
        m_game.events.broadcastEvent(&event);
    }
    // Frames of 0.1 s: the manager's update, then the navigation's read
    // clock as its own update runs it.
    void frames(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
        {
            m_wiki.Update(0.1f);
            m_navigation->updateSaveWikiOrCollectibleItem(0.1f);
        }
    }
    Actor* strip() const { return m_strip->GetActor(); }

    UIMenuManager m_menus;
    UIMenuManager* m_previousMenus = nullptr;
    std::unique_ptr<WorldManager> m_worlds;
    FlowMenu* m_menu = nullptr;
    LKF_WikiNavigation* m_navigation = nullptr;
    UITextBox* m_firstText = nullptr;
};

// A collectible picked up flies into the in-game shortcut; the screen then
// opens from play (pausing it, the shortcut put away), shows the map's
// first entry and marks it read; after the close the shortcut is back and
// slides out by itself.
TEST_F(EncyclopaediaFlow, PickUpThenScreenThenShortcutBack)
{
    m_wiki.setCollectibleParameters(Path(), 1, Vec3d(100.0f, 200.0f, 0.0f), false);
    frames(20);
    EXPECT_EQ(m_wiki.getFlightState(), LKF_WikiManager::Flight_Idle);
    EXPECT_TRUE(m_wiki.isOpenedShortcutCollectible());
    EXPECT_TRUE(m_strip->getElement(1).m_unlocked);

    touch();
    ASSERT_TRUE(m_wiki.isOpen());
    EXPECT_TRUE(m_menu->shown);
    EXPECT_TRUE(game().isPaused());
    EXPECT_TRUE(m_wiki.didPauseGame());
    EXPECT_EQ(m_wiki.getNavigation(), m_navigation) << "found on the page's navigation element";
    EXPECT_FALSE(strip()->isEnabled()) << "the shortcut is put away while the screen is open";
    EXPECT_EQ(m_wiki.getShownFirstTextId(), 101u);
    EXPECT_EQ(m_navigation->getHistoricThumbnails()[0].m_item.getOasisId(), 101u);

    // Slid in, the entry is looked at past the read delay: read and saved.
    frames(25);
    EXPECT_TRUE(m_wiki.isAnimIdle());
    EXPECT_EQ(m_wiki.getItem(101)->m_status, WikiItem::Read);
    EXPECT_FALSE(m_game.manager->saves.empty());

    touch();
    frames(6);
    EXPECT_TRUE(m_wiki.isClosed());
    EXPECT_FALSE(m_menu->shown);
    EXPECT_FALSE(game().isPaused());
    EXPECT_TRUE(strip()->isEnabled()) << "back after the close";
    EXPECT_TRUE(m_wiki.isShortcutOpening());

    // Its four seconds, counted only in play, run out: it slides out and
    // parks.
    frames(30);
    EXPECT_FALSE(m_wiki.isShortcutOpening());
    EXPECT_FALSE(strip()->isEnabled());
    EXPECT_EQ(strip()->get2DPos(), m_wiki.getShortcutParkedPos());
}
} // namespace
