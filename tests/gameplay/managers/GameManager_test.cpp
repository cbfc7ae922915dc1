#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/SaveNotificationComponent.h"
#include "gameplay/Components/UI/TutorialTextComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/PlayerIDInfo.h"

#include "NullAudioMiddleware.h"
#include "PlainGFXAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ZOR;

namespace
{
class RtpcRecorder : public NullAudioMiddleware
{
public:
    void setRtpc(u32 id, f32 value, ObjectRef) override { m_sent.push_back({id, value}); }
    void signal(AudioSignal signal) override { m_signals.push_back(signal); }
    std::vector<std::pair<u32, f32>> m_sent;
    std::vector<AudioSignal> m_signals;
};

// Records the order of the update's steps.
class StepsGameManager : public GameManager
{
public:
    StepsGameManager() { s_instance = this; }
    const GameManagerConfig_Template* loadConfig(const Path&) override { return &m_config; }
    void checkpointSave() override
    {
        m_steps.push_back("save");
        GameManager::checkpointSave();
    }
    void checkpointLoad() override
    {
        m_steps.push_back("load");
        GameManager::checkpointLoad();
    }
    void onCheckpointSceneOperationDone() override { m_steps.push_back("done"); }
    void updatePauseMode() override { m_steps.push_back("pause"); }
    void updateGameModeControllers() override { m_steps.push_back("modes"); }
    void updateGameScreen(f32) override { m_steps.push_back("screen"); }

    GameManagerConfig_Template m_config;
    std::vector<std::string> m_steps;
};
} // namespace

class GameManagerTest : public ::testing::Test
{
protected:
    GameManagerTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        Singletons::get().m_eventManager = &m_events;
        Singletons::get().m_audioAdapter = &m_audio;
    }
    ~GameManagerTest() override
    {
        Singletons::get().m_audioAdapter = nullptr;
        Singletons::get().m_eventManager = nullptr;
        m_idServer.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    EventManager m_events;
    RtpcRecorder m_audio;
    std::unique_ptr<IdServer> m_idServer;
};

// The manager hears EventLoadMap and EventTimeFactor from init to
// destroyInternal: the latest map request wins, and a factor of 0.00001 or
// less never reaches the speed factor.
TEST_F(GameManagerTest, MapRequestsAndTimeFactorsArriveThroughTheEventManager)
{
    StepsGameManager manager;
    manager.loadTemplate();
    EventLoadMap load;
    load.setMap(Path("world/a.isc"));
    m_events.broadcastEvent(&load);
    EXPECT_FALSE(manager.isMapLoadRequested()); // not listening before init

    manager.init();
    m_events.broadcastEvent(&load);
    load.setMap(Path("world/b.isc"));
    m_events.broadcastEvent(&load);
    EXPECT_TRUE(manager.isMapLoadRequested());
    EXPECT_EQ(manager.getMapToLoad(), Path("world/b.isc"));
    manager.invalidateMapLoadRequest();
    EXPECT_FALSE(manager.isMapLoadRequested());
    EXPECT_TRUE(manager.getMapToLoad().isEmpty());
    // An empty path is still a request.
    EventLoadMap empty;
    m_events.broadcastEvent(&empty);
    EXPECT_TRUE(manager.isMapLoadRequested());

    EventTimeFactor factor;
    for (const f32 value : {0.0f, 0.00001f, -1.0f})
    {
        factor.setWorldSpeedFactor(value);
        m_events.broadcastEvent(&factor);
        EXPECT_EQ(manager.getSpeedFactor(), 1.0f) << value;
    }
    factor.setWorldSpeedFactor(0.5f);
    m_events.broadcastEvent(&factor);
    EXPECT_EQ(manager.getSpeedFactor(), 0.5f);

    manager.destroyInternal();
    manager.invalidateMapLoadRequest();
    m_events.broadcastEvent(&load);
    EXPECT_FALSE(manager.isMapLoadRequested());
}

// Each audio parameter goes out once per update with the smallest value
// asked for; the list starts empty again.
TEST_F(GameManagerTest, AudioParametersAreSentOncePerUpdateAtTheirSmallest)
{
    StepsGameManager manager;
    const StringID volume("volume"), pitch("pitch");
    manager.AddRTPC({1, volume, 0.7f});
    manager.AddRTPC({1, volume, 0.3f});
    manager.AddRTPC({2, volume, 0.9f}); // another owner: its own entry
    manager.AddRTPC({1, pitch, 0.3f});
    manager.AddRTPC({1, pitch, 0.7f});
    manager.update(0.02f);
    const std::vector<std::pair<u32, f32>> expected = {
        {volume.getId(), 0.3f}, {volume.getId(), 0.9f}, {pitch.getId(), 0.3f}};
    EXPECT_EQ(m_audio.m_sent, expected);
    EXPECT_TRUE(manager.getRTPCList().empty());
    manager.update(0.02f);
    EXPECT_EQ(m_audio.m_sent.size(), 3u);
    EXPECT_FLOAT_EQ(manager.getTotalTime(), 0.04f);
}

// The queued operation runs first, then the done hook, then the rest of the
// update; a queued load sends its audio signal even with nothing saved.
TEST_F(GameManagerTest, UpdateRunsTheQueuedOperationThenTheDoneHook)
{
    StepsGameManager manager;
    manager.setNextCheckpointOperation(GameManager::CheckpointOperation_Save);
    manager.setCheckpointOperationDone();
    manager.update(0.016f);
    EXPECT_EQ(manager.m_steps, (std::vector<std::string>{"save", "done", "pause", "modes", "screen"}));
    EXPECT_NE(manager.getCheckpointArchive(), nullptr);
    EXPECT_EQ(manager.getNextCheckpointOperation(), 0u);

    manager.m_steps.clear();
    manager.setNextCheckpointOperation(GameManager::CheckpointOperation_Load);
    manager.update(0.016f);
    EXPECT_EQ(manager.m_steps, (std::vector<std::string>{"load", "pause", "modes", "screen"}));
    EXPECT_EQ(m_audio.m_signals, std::vector<AudioSignal>{6});
}

TEST_F(GameManagerTest, NamesAndScreenShape)
{
    StepsGameManager manager;
    String8 name;
    manager.getFileGameName(name, 2);
    EXPECT_STREQ(name.cStr(), "DefaultSavegameName_2");
    manager.getFileGameNameWithoutSlot(name);
    EXPECT_STREQ(name.cStr(), "DefaultSavegameName");
    manager.getSaveDisplayedGameName(name, true);
    EXPECT_STREQ(name.cStr(), "Empty");
    manager.getSaveDisplayedGameName(name, false);
    EXPECT_STREQ(name.cStr(), "DefaultName Save");

    EXPECT_FALSE(manager.is_16_9_Version()); // no graphics adapter
    ZOR::Test::PlainGFXAdapter gfx;
    Singletons::get().m_gfxAdapter = &gfx;
    gfx.setResolution(1280, 720, true);
    EXPECT_TRUE(manager.is_16_9_Version());
    gfx.setResolution(1024, 768, true);
    EXPECT_FALSE(manager.is_16_9_Version());
    Singletons::get().m_gfxAdapter = nullptr;

    manager.setLoadingScreenActive(true);
    EXPECT_TRUE(m_audio.m_signals.empty());
    manager.setLoadingScreenActive(false);
    EXPECT_EQ(m_audio.m_signals, std::vector<AudioSignal>{0});
}

// The save icon shows only on an idle component unless forced; the
// tutorial text shows on its actor and wakes it.
TEST_F(GameManagerTest, SaveNotificationAndTutorialText)
{
    class Messages : public TRCManagerAdapter
    {
    public:
        void term() override {}
    };
    StepsGameManager manager;
    Actor icon;
    SaveNotificationComponent* notification = new (MemoryId::mId_Component) SaveNotificationComponent();
    notification->setActor(&icon);
    icon.addComponent(notification);
    manager.setSaveNotificationActor(icon.getRef());

    manager.displaySaveNotification(true, false); // no system-message adapter: nothing
    EXPECT_TRUE(notification->isIdle());
    Messages messages;
    manager.displaySaveNotification(true, false);
    EXPECT_TRUE(notification->isShown());
    EXPECT_EQ(notification->getDisplayTimer(), 0.0f);
    manager.displaySaveNotification(false, false); // busy and not forced: kept
    EXPECT_TRUE(notification->isShown());
    manager.displaySaveNotification(false, true);
    EXPECT_FALSE(notification->isShown());
    EXPECT_EQ(notification->getDisplayTimer(), -1.0f);

    Actor board;
    TutorialTextComponent* text = new (MemoryId::mId_Component) TutorialTextComponent();
    text->setActor(&board);
    board.addComponent(text);
    board.setIsRunning(false);
    board.setEnabled(false);
    manager.showTutorialText(LocalisationId(42u), 3); // no actor set: nothing
    EXPECT_FALSE(text->isTextPending());
    manager.setTutorialTextActor(board.getRef());
    // The text waits for the text's next update; the actor is woken.
    manager.showTutorialText(LocalisationId(42u), 3);
    EXPECT_TRUE(text->isTextPending());
    EXPECT_EQ(text->getPendingTextId(), LocalisationId(42u));
    EXPECT_TRUE(board.isRunning());
    EXPECT_TRUE(board.isEnabled());
    // Hiding withdraws the pending text and asks to hide.
    manager.hideTutorialText();
    EXPECT_FALSE(text->isTextPending());
    EXPECT_FALSE(text->getPendingTextId().isValid());
    EXPECT_TRUE(text->isHideRequested());
}

// Requests are captured one at a time in id order; a release while its
// capture runs waits for the data.
TEST_F(GameManagerTest, ScreenShotRequestsAndTheirRelease)
{
    StepsGameManager manager;
    ZOR::Test::PlainGFXAdapter gfx;
    Singletons::get().m_gfxAdapter = &gfx;
    EXPECT_TRUE(manager.requestScreenShot(7, 64, 32, 2, 0));
    EXPECT_TRUE(manager.requestScreenShot(3, 16, 16, 0, 0));
    EXPECT_TRUE(manager.requestScreenShot(3, 16, 16, 0, 0)); // a second reference
    EXPECT_TRUE(manager.isScreenShotInProgress(7));
    EXPECT_FALSE(manager.isScreenShotInProgress(99));
    EXPECT_EQ(manager.findScreenshotToProcess(), 3u);

    manager.updateScreenShotManager(0.0f);
    EXPECT_EQ(manager.getCurrentScreenShotId(), 3u);
    EXPECT_TRUE(manager.getScreenShot(3)->requested);
    EXPECT_TRUE(gfx.isAsyncScreenshotRequested());
    EXPECT_EQ(gfx.getAsyncScreenshotConfig().m_width, 16u);
    EXPECT_EQ(manager.findScreenshotToProcess(), 7u);

    // The request being captured is only marked; the other loses references.
    EXPECT_TRUE(manager.releaseScreenShotData(3));
    EXPECT_NE(manager.getScreenShot(3), nullptr);
    EXPECT_TRUE(manager.getScreenShot(3)->releaseRequested);
    EXPECT_TRUE(manager.releaseScreenShotData(7));
    EXPECT_EQ(manager.getScreenShot(7), nullptr);
    EXPECT_FALSE(manager.releaseScreenShotData(7));
    // No data yet: nothing changes.
    manager.updateScreenShotManager(0.0f);
    EXPECT_EQ(manager.getCurrentScreenShotId(), 3u);
    Singletons::get().m_gfxAdapter = nullptr;
}

// A release asked while its capture runs is carried out once the data has
// come, as any release: one reference goes, so a request held twice keeps its
// data for the other holder.
TEST_F(GameManagerTest, ReleaseDuringTheCaptureDropsOneReferenceOnceTheDataHasCome)
{
    class CapturingGFXAdapter : public ZOR::Test::PlainGFXAdapter
    {
    public:
        void captureAt(u32 frame) { m_asyncScreenshotFrame = frame; }
    } gfx;
    StepsGameManager manager;
    Singletons::get().m_gfxAdapter = &gfx;
    const auto savedFrame = Singletons::get().m_frameNumber;
    Singletons::get().m_frameNumber = 10;
    EXPECT_TRUE(manager.requestScreenShot(3, 2, 2, 0, 0));
    EXPECT_TRUE(manager.requestScreenShot(3, 2, 2, 0, 0)); // a second holder
    manager.updateScreenShotManager(0.0f);
    ASSERT_TRUE(manager.getScreenShot(3)->requested);
    EXPECT_TRUE(manager.releaseScreenShotData(3)); // the first holder, during the capture

    gfx.captureAt(8); // two frames ago: the data is there
    manager.updateScreenShotManager(0.0f);
    const GameManager::ScreenShotRequest* shot = manager.getScreenShot(3);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->dataReceived);
    EXPECT_FALSE(shot->inProgress);
    EXPECT_FALSE(shot->releaseRequested);
    EXPECT_NE(shot->pixels, nullptr);
    EXPECT_EQ(shot->size, 16u); // 2 x 2 pixels of 4 bytes
    EXPECT_EQ(manager.getCurrentScreenShotId(), 0xFFFFFFFFu);

    EXPECT_TRUE(manager.releaseScreenShotData(3)); // the second holder
    EXPECT_EQ(manager.getScreenShot(3), nullptr);
    Singletons::get().m_frameNumber = savedFrame;
    Singletons::get().m_gfxAdapter = nullptr;
}

TEST_F(GameManagerTest, PresenceFollowsConnectionsAndActivePlayers)
{
    class Presence : public NetworkServices
    {
    public:
        void setPresenceInfo_State(u32 state, u32 controller) override { m_calls.push_back({state, controller}); }
        std::vector<std::pair<u32, u32>> m_calls;
    } presence;
    class OnePad : public InputAdapter
    {
    public:
        OnePad() : InputAdapter(false)
        {
            m_pad.padCount = 1;
            addController(&m_pad);
            addController(&m_unplugged);
        }
        Controller m_pad;
        Controller m_unplugged;
    } pads;
    StepsGameManager manager;
    manager.m_config.touchScreenPlayerIDName = String8("touch");
    PlayerIDInfo* tablet = new PlayerIDInfo();
    tablet->idName = String8("tablet");
    tablet->channelName = String8("touch");
    manager.m_config.playerIDInfos.push_back(tablet);
    manager.loadTemplate();
    manager.init();
    manager.setDefaultPresenceState(9);

    // Without network services nothing is sent, but the state is kept.
    manager.setRichPresenceForAllControllers(4);
    EXPECT_EQ(manager.getRichPresenceState(), 4u);
    Singletons::get().m_networkServices = &presence;
    manager.setRichPresenceForAllControllers(5); // connected pads only
    EXPECT_EQ(presence.m_calls, (std::vector<std::pair<u32, u32>>{{9, 0}}));
    presence.m_calls.clear();

    manager.connectPlayer(1, 1, false, false);
    manager.connectPlayer(0, 0, false, false); // the touch-screen player: no presence
    EXPECT_EQ(presence.m_calls, (std::vector<std::pair<u32, u32>>{{9, 1}}));
    presence.m_calls.clear();
    manager.updateRichPresenceForActivePlayers(6, false);
    manager.updateRichPresenceForActivePlayers(6, false); // unchanged: nothing
    manager.updateRichPresenceForActivePlayers(0xFFFFFFFFu, false);
    const std::vector<std::pair<u32, u32>> expected = {{6, 0}, {6, 1}, {6, 0}, {6, 1}};
    EXPECT_EQ(presence.m_calls, expected);
    EXPECT_EQ(manager.getRichPresenceState(), 6u);
    presence.m_calls.clear();
    manager.disconnectPlayer(0);
    EXPECT_TRUE(presence.m_calls.empty());
    Singletons::get().m_networkServices = nullptr;
}

TEST_F(GameManagerTest, EmptyingTheLevelStateDropsTheCheckpointArchives)
{
    ActorsManager actors;
    ActorsManager* previous = Singletons::get().m_actorsManager;
    Singletons::get().m_actorsManager = &actors;
    Actor lever;
    lever.setStatusBits(Pickable::Status_LevelData, true);
    actors.registerSerializeDataActor(&lever);
    lever.saveCheckpointData();
    ASSERT_NE(actors.getSerializeDataActor(&lever)->m_checkpointData, nullptr);
    EXPECT_GT(actors.getSerializeDataActor(&lever)->m_checkpointData->getLength(), 0);

    StepsGameManager manager;
    Actor board;
    manager.setTutorialTextActor(board.getRef());
    manager.emptyCurrentLevelGameState();
    EXPECT_EQ(actors.getSerializeDataActor(&lever)->m_checkpointData->getLength(), 0);
    EXPECT_FALSE(board.isRunning());
    actors.unregisterSerializeDataActor(&lever);
    Singletons::get().m_actorsManager = previous;
}
