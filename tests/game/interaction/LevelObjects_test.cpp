// Usable objects of the level built on the usable-item base: dialogs, racks,
// letters and disguises.

#include "ItemWorld.h"

#include "FxPlayRecorder.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/GPE/Dialog.h"
#include "LKF/GPE/DisguiseElement.h"
#include "LKF/GPE/DisguiseScreen.h"
#include "LKF/GPE/Letter.h"
#include "LKF/GPE/Rack.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/View.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Managers/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>

using namespace ZOR;

namespace
{
class LevelObjectsTest : public ItemWorldTest::ItemWorld
{
protected:
    // A dialog whose balloons are linked children tagged DIALOG<n>, one per
    // number given; each balloon's recorder hears EventGeneric.
    LKF_Dialog* makeDialog(std::initializer_list<u32> numbers)
    {
        auto* dialog = addItem<LKF_Dialog>(0.0f, 0.0f, 0);
        for (u32 n : numbers)
        {
            m_balloons.emplace_back();
            char name[16];
            std::snprintf(name, sizeof(name), "balloon%u_%u", ++m_names, n);
            addLinkedChild(dialog->getActor(), name, m_balloons.back(), {EventGeneric::GetClassCRCStatic()},
                           LKF_Dialog::bubbleTag(n));
        }
        return dialog;
    }
    // The number of "ON" a balloon heard.
    size_t onsHeardBy(size_t balloon) const
    {
        const auto& ids = m_balloons[balloon].ids;
        return size_t(std::count(ids.begin(), ids.end(), StringID("ON")));
    }
    void sendGeneric(ActorComponent* to, u32 id)
    {
        EventGeneric event;
        event.setId(StringID(id));
        event.setSender(m_stranger->getRef());
        to->onEvent(&event);
    }
    void SetUp() override
    {
        ItemWorld::SetUp();
        m_stranger = addActor(20.0f, 0.0f);
    }

    // Balloons of earlier dialogs keep their recorders.
    std::deque<Recorder> m_balloons;
    u32 m_names = 0;
    Actor* m_stranger = nullptr;
};

const u32 DialogOn = 0x7FDD3CE2u;

TEST_F(LevelObjectsTest, ADialogCountsItsBalloonsUpToTheFirstGapAndChainsThem)
{
    LKF_Dialog* dialog = makeDialog({1, 2, 4});
    dialog->setChainBubbles(true);
    dialog->setEnabledAtStart(true);
    dialog->onFinalizeLoad();
    dialog->onBecomeActive();
    EXPECT_EQ(dialog->getBubbleCount(), 2u);

    sendGeneric(dialog, DialogOn);
    ASSERT_EQ(onsHeardBy(0), 1u);
    ASSERT_FALSE(m_balloons[0].ids.empty());
    EXPECT_EQ(m_balloons[0].ids.front(), StringID("OFF")) << "every balloon is closed first";
    sendGeneric(dialog, LKF_Dialog::Id_BubbleTalks);
    EXPECT_EQ(dialog->getStatus(), LKF_InteractiveGenComponent::Status_Taken);
    EXPECT_FALSE(dialog->isEnabled());
    sendGeneric(dialog, LKF_Dialog::Id_BubbleClosed);
    EXPECT_EQ(onsHeardBy(1), 1u) << "the next balloon opens by itself";
    sendGeneric(dialog, LKF_Dialog::Id_BubbleTalks);
    sendGeneric(dialog, LKF_Dialog::Id_BubbleClosed);
    EXPECT_EQ(onsHeardBy(2), 0u) << "DIALOG4 lies past the gap";
    EXPECT_EQ(dialog->getStatus(), LKF_InteractiveGenComponent::Status_Free);
    EXPECT_FALSE(dialog->isTalking());
    EXPECT_EQ(dialog->getNextBubbleIndex(), 1u) << "repeatable: back to the first balloon";
    EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(LevelObjectsTest, AnUnchainedDialogOpensOneBalloonPerOn)
{
    struct Case
    {
        bool repeatable;
        size_t secondOpened; // balloon opened by the second "ON"
        bool enabledAtEnd;
    };
    for (const Case& c : {Case{true, 0, true}, Case{false, 1, false}})
    {
        const size_t first = m_balloons.size();
        LKF_Dialog* dialog = makeDialog({1, 2});
        dialog->setRepeatable(c.repeatable);
        dialog->setEnabledAtStart(true);
        dialog->onFinalizeLoad();
        dialog->onBecomeActive();
        for (int round = 0; round < 2; ++round)
        {
            sendGeneric(dialog, DialogOn);
            sendGeneric(dialog, LKF_Dialog::Id_BubbleTalks);
            EXPECT_FALSE(dialog->isEnabled());
            sendGeneric(dialog, LKF_Dialog::Id_BubbleClosed);
        }
        EXPECT_EQ(onsHeardBy(first + c.secondOpened), c.secondOpened == 0 ? 2u : 1u) << c.repeatable;
        EXPECT_EQ(dialog->isEnabled(), c.enabledAtEnd) << c.repeatable;
    }
}

TEST_F(LevelObjectsTest, ADialogIgnoresItsOwnEventsAndAnOnWhileInUse)
{
    LKF_Dialog* dialog = makeDialog({1, 2});
    EXPECT_EQ(dialog->getItemType(), 0u);
    EXPECT_EQ(dialog->getFeedbackKind(), 2u);
    dialog->onFinalizeLoad();
    dialog->onBecomeActive();
    EXPECT_FALSE(dialog->isEnabled()) << "a dialog starts disabled";
    EventGeneric own;
    own.setId(StringID(DialogOn));
    own.setSender(dialog->getActor()->getRef());
    dialog->onEvent(&own);
    EXPECT_EQ(onsHeardBy(0), 0u);

    sendGeneric(dialog, DialogOn);
    sendGeneric(dialog, LKF_Dialog::Id_BubbleTalks);
    sendGeneric(dialog, DialogOn);
    EXPECT_EQ(dialog->getNextBubbleIndex(), 2u) << "in use: the base handles the ON";
}

TEST_F(LevelObjectsTest, ADialogsMoodVoicesFallBackToTheTemplate)
{
    LKF_Dialog_Template tpl;
    tpl.setMoodSound(1, StringID("VOICE_T1"));
    tpl.setMoodSound(2, StringID("VOICE_T2"));
    auto* dialog = add<LKF_Dialog>(addActor(0.0f, 0.0f), &tpl);
    dialog->setMoodSound(2, StringID("VOICE_OWN"));
    EXPECT_EQ(dialog->getSoundName(1), StringID("VOICE_T1"));
    EXPECT_EQ(dialog->getSoundName(2), StringID("VOICE_OWN"));
    EXPECT_FALSE(dialog->getSoundName(3).isValid());
    EXPECT_FALSE(dialog->getSoundName(0).isValid());
    EXPECT_FALSE(dialog->getSoundName(5).isValid());
    EXPECT_EQ(dialog->getSoundWwiseGuid(1), 0xFFFFFFFFu) << "no effect controller";
}

TEST_F(LevelObjectsTest, ADialogsMoodVoiceIsTheSoundEngineIdOfItsEffect)
{
    // The effect's sound name and the sound's engine id differ, so handing on
    // the name instead of the id shows.
    FxPlayRecorder audio;
    LKF_Dialog_Template tpl;
    tpl.setMoodSound(1, StringID("VOICE_T1"));
    // The templates outlive the actor, which the fixture destroys later.
    static FXControllerComponent_Template* const fxTemplate = []
    {
        auto* made = new FXControllerComponent_Template();
        FxPlayRecorder::addControls(*made, {StringID("VOICE_T1")});
        return made;
    }();
    static SoundComponent_Template* const sounds = []
    {
        auto* made = new SoundComponent_Template();
        SoundDescriptor_Template voice;
        voice.m_name = StringID("VOICE_T1");
        voice.m_soundGUID = StringID("guid.voice.one");
        made->m_soundList.push_back(voice);
        made->onTemplateLoaded(false);
        return made;
    }();
    Actor* actor = addActor(0.0f, 0.0f);
    auto* fx = add<FXControllerComponent>(actor, fxTemplate);
    auto* sound = add<SoundComponent>(actor, sounds);
    auto* dialog = add<LKF_Dialog>(actor, &tpl);
    sound->onActorLoaded(Pickable::HotReloadType_None);
    fx->onActorLoaded(Pickable::HotReloadType_None);
    EXPECT_EQ(dialog->getSoundWwiseGuid(1), StringID("guid.voice.one").getId());
    EXPECT_EQ(dialog->getSoundWwiseGuid(2), 0xFFFFFFFFu) << "no voice for mood 2";
    fx->onStartDestroy(false);
}

TEST_F(LevelObjectsTest, ARacksLinkedObjectsFadeInBetweenTheTwoFractions)
{
    struct Case
    {
        f32 t, duration, start, end, alpha;
    };
    const Case cases[] = {
        {0.75f, 2.0f, 0.15f, 0.6f, 0.5f}, // halfway between 0.3 s and 1.2 s
        {0.2f, 2.0f, 0.15f, 0.6f, 0.0f},  // before the start
        {1.5f, 2.0f, 0.15f, 0.6f, 1.0f},  // after the end
        {0.5f, 2.0f, 0.4f, 0.4f, 0.0f},   // equal bounds, before them
        {0.9f, 2.0f, 0.4f, 0.4f, 1.0f},   // equal bounds, past them
        {0.0f, 0.0f, 0.15f, 0.6f, 1.0f},  // an opening of no length
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LKF_Rack::fadeAlpha(c.t, c.duration, c.start, c.end), c.alpha)
            << c.t << " of " << c.duration << " in [" << c.start << ", " << c.end << "]";
}

TEST_F(LevelObjectsTest, ARackOpensOnceUnlockedGivingItsRewardAndShowingItsObjects)
{
    auto* rack = addItem<LKF_Rack>(0.0f, 0.0f, 55);
    Recorder quiet;
    Actor* shelf = addLinkedChild(rack->getActor(), "shelf", quiet, {}, StringID("tag"));
    auto* picture = add<TextureGraphicComponent>(shelf);
    auto* phys = add<PhysComponent>(shelf);
    rack->setPadlocked(true);
    rack->onFinalizeLoad();
    rack->onBecomeActive();
    EXPECT_FALSE(shelf->isRunning()) << "the reward waits";
    ASSERT_TRUE(rack->isStillLocked());
    EXPECT_FALSE(rack->Lock_TryToUnlockWith(55));
    EXPECT_TRUE(rack->isStillLocked());
    EXPECT_TRUE(rack->Lock_TryToUnlockWith(LKF_Rack::KeyItemType));
    EXPECT_FALSE(rack->isStillLocked());
    EXPECT_EQ(LKF_Rack::getStateAnim(rack->isPadlocked(), 1), StringID(0x306CBB93u)) << "opens as a padlocked rack";

    rack->setState(LKF_Rack::RackState_Opening);
    EXPECT_TRUE(shelf->isRunning()) << "the reward is given";
    EXPECT_FLOAT_EQ(picture->getAlpha(), 0.0f);
    EXPECT_TRUE(phys->getDisabled());
    rack->Update(0.1f); // no opening animation: open at once
    EXPECT_EQ(rack->getRackState(), LKF_Rack::RackState_Open);
    EXPECT_FLOAT_EQ(picture->getAlpha(), 1.0f);

    picture->setAlpha(0.25f);
    rack->onBecomeInactive();
    rack->onBecomeActive();
    EXPECT_EQ(rack->getRackState(), LKF_Rack::RackState_Open);
    EXPECT_FLOAT_EQ(picture->getAlpha(), 1.0f) << "re-activated open: the objects show";
    EXPECT_FALSE(LKF_Rack::getStateAnim(false, 3).isValid());
}

// The bytes of a component written with these flags, and whether a stream
// reads back whole.
std::vector<u8> levelObjectBytes(ActorComponent& component, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    component.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}
bool levelObjectRead(const std::vector<u8>& bytes, ActorComponent& component, u32 flags)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    component.Serialize(&serializer, flags);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}

TEST_F(LevelObjectsTest, ACostumePieceWakesTheObjectsOfItsBodyPart)
{
    const struct
    {
        i32 type;
        int part; // 0 head, 1 body, 2 legs, -1 none
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 1}, {6, -1}, {7, -1}, {8, 2}, {0, -1}, {9, -1}};
    const char* const parts[] = {"HEAD", "BODY", "LEGS"};
    for (const auto& c : cases)
    {
        auto* element = addItem<LKF_DisguiseElement>(0.0f, 0.0f, 57);
        Recorder wakes[3];
        for (int part = 0; part < 3; ++part)
        {
            char name[24];
            std::snprintf(name, sizeof(name), "piece%u_%s", ++m_names, parts[part]);
            addLinkedChild(element->getActor(), name, wakes[part], {EventActivate::GetClassCRCStatic()},
                           StringID(parts[part]));
        }
        element->setElementType(static_cast<DisguiseElement::e_Type>(c.type));
        element->sendEventToChildren();
        for (int part = 0; part < 3; ++part)
            EXPECT_EQ(wakes[part].classes.size(), part == c.part ? 1u : 0u) << "type " << c.type << ", " << parts[part];
        for (Recorder& wake : wakes)
            wake.classes.clear();
    }

    // The type and the animation travel with the data.
    auto* element = addItem<LKF_DisguiseElement>(0.0f, 0.0f, 57);
    element->setElementType(DisguiseElement::MilitaryLegs);
    element->setDisguiseAnim(StringID("PUT_ON_LEGS"));
    auto* copy = addItem<LKF_DisguiseElement>(0.0f, 0.0f, 57);
    ASSERT_TRUE(levelObjectRead(levelObjectBytes(*element, ESerialize_Data_Save), *copy, ESerialize_Data_Load));
    EXPECT_EQ(copy->getElementType(), DisguiseElement::MilitaryLegs);
    EXPECT_EQ(copy->getDisguiseAnim(), StringID("PUT_ON_LEGS"));
}

TEST_F(LevelObjectsTest, AScreenKeepsTheCostumeLeftOnItThroughACheckpoint)
{
    auto* screen = addItem<LKF_DisguiseScreen>(0.0f, 0.0f, 58);
    screen->setCostume(3);
    screen->onFinalizeLoad();
    EXPECT_EQ(screen->getCostumeTag(), StringID("MILITARY"));
    screen->setDisguiseType(4);
    EXPECT_EQ(screen->getCostumeTag(), StringID("OFFICERFR"));
    const std::vector<u8> saved = levelObjectBytes(*screen, ESerialize_Checkpoint_Save);

    auto* restored = addItem<LKF_DisguiseScreen>(0.0f, 0.0f, 58);
    restored->setCostume(3);
    restored->onFinalizeLoad();
    ASSERT_TRUE(levelObjectRead(saved, *restored, ESerialize_Checkpoint_Load));
    restored->onCheckpointLoaded();
    EXPECT_EQ(restored->getCurrentCostume(), 4);
    EXPECT_EQ(restored->getCostumeTag(), StringID("OFFICERFR"));
    EXPECT_EQ(restored->getCostume(), 3) << "the data field is not part of the checkpoint";

    const u32 factions[] = {0, 3, 1, 2, 1, 3, 1, 3, 0};
    for (i32 type = 0; type <= 8; ++type)
        EXPECT_EQ(LKF_DisguiseScreen::getFaction(type), factions[type]) << type;
    EXPECT_FALSE(LKF_DisguiseScreen::getCostumeTagOf(8).isValid());
}

// What a costume actor is told to show: alpha and fade time of each EventShow.
struct CostumeShows : IEventListener
{
    void onEvent(Event* event) override
    {
        const auto* show = static_cast<const EventShow*>(event);
        shows.emplace_back(show->getAlpha(), show->getFadeDuration());
    }
    std::vector<std::pair<f32, f32>> shows;
};

TEST_F(LevelObjectsTest, DisablingAScreenHidesItsCostumeAtOnceAndEnablingFadesItIn)
{
    auto* screen = addItem<LKF_DisguiseScreen>(0.0f, 0.0f, 58);
    Recorder quiet;
    addLinkedChild(screen->getActor(), "screenLink", quiet, {});
    Actor* costume = addActor(0.0f, 0.0f);
    CostumeShows shows;
    costume->registerEvent(EventShow::GetClassCRCStatic(), &shows);
    screen->setCostume(5);
    screen->onFinalizeLoad();
    screen->setCostumeActor(ActorRef(costume->getRef()));

    LKF_EventDisguiseScreen off;
    off.setSender(m_stranger->getRef());
    off.setEnable(false);
    off.setUpdateCostume(true);
    screen->onEvent(&off);
    EXPECT_FALSE(screen->isEnabled());
    ASSERT_EQ(shows.shows.size(), 1u);
    EXPECT_EQ(shows.shows[0], std::make_pair(0.0f, 0.0f));

    LKF_EventEnable on;
    on.setSender(m_stranger->getRef());
    on.setEnable(true);
    screen->onEvent(&on);
    EXPECT_TRUE(screen->isEnabled());
    ASSERT_EQ(shows.shows.size(), 2u);
    EXPECT_EQ(shows.shows[1], std::make_pair(1.0f, 1.0f));

    off.setUpdateCostume(false);
    screen->onEvent(&off);
    EXPECT_EQ(shows.shows.size(), 2u) << "no costume update asked";
    costume->unregisterEvent(EventShow::GetClassCRCStatic(), &shows);
}

// A letter with a picture, collected now; its template waits 4 s before the
// page.
struct LetterSetup
{
    LKF_Letter* letter;
    TextureGraphicComponent* picture;
};

class LetterTest : public LevelObjectsTest
{
protected:
    LetterSetup collect(bool voice, u32 wikiEntry)
    {
        auto* letter = add<LKF_Letter>(addActor(0.0f, 0.0f), &m_letterTemplate);
        auto* picture = add<TextureGraphicComponent>(letter->getActor());
        letter->setHasVoice(voice);
        letter->setWikiEntry(wikiEntry);
        letter->onFinalizeLoad();
        letter->onBecomeActive();
        letter->startDisplay();
        return {letter, picture};
    }
    // Updates in steps of 1/8 s until the state changes; the time it took.
    static f32 timeToLeave(LKF_Letter* letter)
    {
        const LKF_Letter::LetterState from = letter->getLetterState();
        f32 elapsed = 0.0f;
        while (letter->getLetterState() == from && elapsed < 20.0f)
        {
            letter->Update(Step);
            elapsed += Step;
        }
        return elapsed;
    }
    static constexpr f32 Step = 0.125f;
    LKF_Letter_Template m_letterTemplate;
};

TEST_F(LetterTest, ACollectedLetterOpensShowsAndHidesThenOpensItsPage)
{
    const struct
    {
        u32 wikiEntry;
        bool pageFollows;
    } cases[] = {{7, true}, {LKF_Letter::NoWikiEntry, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pageFollows ? "with a page" : "without a page");
        const LetterSetup setup = collect(false, c.wikiEntry);
        LKF_Letter* letter = setup.letter;
        Actor* actor = letter->getActor();
        EXPECT_EQ(letter->getLetterState(), LKF_Letter::Letter_Opening);
        EXPECT_FALSE(letter->isActive()) << "a collected letter is not offered again";
        EXPECT_EQ(actor->getScale(), Vec2d(0.0f, 0.0f));

        EXPECT_NEAR(timeToLeave(letter), 1.5f, 2 * Step);
        EXPECT_EQ(letter->getLetterState(), LKF_Letter::Letter_Displayed);
        letter->startDisplay();
        EXPECT_EQ(letter->getLetterState(), LKF_Letter::Letter_Displayed) << "collected once";
        EXPECT_NEAR(timeToLeave(letter), 2.0f, 2 * Step);
        EXPECT_EQ(letter->getLetterState(), LKF_Letter::Letter_Hiding) << "no voice to wait for";
        EXPECT_EQ(letter->getWikiTimer() >= 0.0f, c.pageFollows);
        EXPECT_NEAR(timeToLeave(letter), 1.0f, 2 * Step);
        EXPECT_EQ(letter->getLetterState(), LKF_Letter::Letter_Hidden);
        EXPECT_FLOAT_EQ(setup.picture->getAlpha(), 0.0f);
        EXPECT_FALSE(letter->isLetterVisible());
        EXPECT_EQ(actor->isRunning(), c.pageFollows) << "stops at the end unless a page is pending";
        if (c.pageFollows)
        {
            // The page opens 4 s after the hiding began.
            f32 elapsed = 1.0f;
            while (actor->isRunning() && elapsed < 20.0f)
            {
                letter->Update(Step);
                elapsed += Step;
            }
            EXPECT_NEAR(elapsed, 4.0f, 2 * Step);
            EXPECT_LT(letter->getWikiTimer(), 0.0f);
        }
    }
}

// The collection starts the encyclopaedia's pick-up flight of the letter's
// picture towards the shortcut element of its index.
TEST_F(LetterTest, TheCollectionHandsThePictureToTheEncyclopaediasDisplay)
{
    LKF_WikiManager::create();
    ASSERT_NE(LKF_WikiManager::s_instance, nullptr);
    LKF_WikiManager::s_instance->setCollectibleParameters(Path(), 9, Vec3d(1.0f, 2.0f, 3.0f), true);
    auto* letter = add<LKF_Letter>(addActor(0.0f, 0.0f), &m_letterTemplate);
    add<TextureGraphicComponent>(letter->getActor());
    letter->setCollectibleIndex(3);
    letter->onFinalizeLoad();
    letter->onBecomeActive();
    letter->startDisplay();
    EXPECT_EQ(LKF_WikiManager::s_instance->getFlightIndex(), 3u);
    EXPECT_FALSE(LKF_WikiManager::s_instance->isFlightToPlayer());
    EXPECT_EQ(LKF_WikiManager::s_instance->getFlightState(), LKF_WikiManager::Flight_Show);
    delete LKF_WikiManager::s_instance;
}

// The dog hint counts the time the letter lies in view with the player near
// its depth, starts again when it leaves the view, and re-arms 15 s below
// zero once it has run past its delay; a collected letter stops counting.
TEST_F(LetterTest, TheDogHintCountsTheTimeInViewNearThePlayer)
{
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    ASSERT_NE(view, nullptr);
    view->createCamera();
    View::m_currentView = view;
    const auto seeAll = [&](bool all)
    {
        FrustumDesc frustum;
        if (!all)
            frustum.m_planes[0] = Plane(Vec3d(1.0f, 0.0f, 0.0f), -1.0e6f);
        view->getCamera()->setViewFrustum(frustum);
    };
    GameManager game;
    GameManager::s_instance = &game;
    Actor* player = addActor(0.0f, 0.0f, 0.5f);
    game.setMainActivePlayer(ActorRef(player->getRef()));

    auto* letter = add<LKF_Letter>(addActor(2.0f, 0.0f), &m_letterTemplate);
    letter->setHint(true, 1.0f);
    letter->onFinalizeLoad();
    letter->onBecomeActive();
    seeAll(true);
    letter->Update(0.25f);
    letter->Update(0.25f);
    EXPECT_FLOAT_EQ(letter->getHintTimer(), 0.5f);
    player->setDepth(1.5f);
    letter->Update(0.25f);
    EXPECT_FLOAT_EQ(letter->getHintTimer(), 0.5f) << "the player is too deep";
    player->setDepth(0.5f);
    seeAll(false);
    letter->Update(0.25f);
    EXPECT_FLOAT_EQ(letter->getHintTimer(), 0.0f) << "out of view";
    seeAll(true);
    for (int i = 0; i < 5; ++i)
        letter->Update(0.25f);
    EXPECT_FLOAT_EQ(letter->getHintTimer(), -15.0f) << "past the delay";

    letter->startDisplay();
    const f32 before = letter->getHintTimer();
    letter->Update(0.25f);
    EXPECT_FLOAT_EQ(letter->getHintTimer(), before) << "collected";

    GameManager::s_instance = nullptr;
    View::deleteAll();
}

TEST_F(LetterTest, OpeningTheEntryCancelsThePageAndAVoicelessTalkEndsAtOnce)
{
    LKF_Letter* letter = collect(false, 7).letter;
    LKF_EventOnOpenInGameWiki other;
    other.setEntryId(8);
    letter->onEvent(&other);
    EXPECT_EQ(letter->getLetterState(), LKF_Letter::Letter_Opening) << "another entry";
    LKF_EventOnOpenInGameWiki opened;
    opened.setEntryId(7);
    letter->onEvent(&opened);
    EXPECT_EQ(letter->getLetterState(), LKF_Letter::Letter_Hiding);
    EXPECT_LT(letter->getWikiTimer(), 0.0f) << "the page is already open";

    // A letter waiting for its voice without a sound component talks for
    // no time.
    LKF_Letter* talking = collect(true, 7).letter;
    timeToLeave(talking);
    timeToLeave(talking);
    EXPECT_EQ(talking->getLetterState(), LKF_Letter::Letter_Talking);
    EXPECT_FLOAT_EQ(timeToLeave(talking), Step);
    EXPECT_EQ(talking->getLetterState(), LKF_Letter::Letter_Hiding);

    LKF_Letter fresh;
    EXPECT_FALSE(fresh.hasVoice());
    EXPECT_EQ(fresh.getCollectibleIndex(), 0u);
    EXPECT_FLOAT_EQ(fresh.getDisplayDelay(), LKF_Letter::DefaultDisplayDelay);
}
} // namespace
