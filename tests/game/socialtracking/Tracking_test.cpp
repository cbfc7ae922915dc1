// The game's analytics tags: a scripted session checked against the exact
// list of tags the tracking module receives, and the rules around it (what
// waits for the game's start, what is lost before it, what never sends).

#include "../gamemanager/GameManagerTestSupport.h"

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_Tracking.h"
#include "LKF/Mobile/LKF_iRate_Manager.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCMessage_Boxes.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/online/Module.h"
#include "engine/online/ModuleManager.h"
#include "engine/online/TrackingTags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::GameManagerTest;

namespace
{
// Every tag it is given, as "name|key=value;...|priority".
class RecordingTrackingModule : public online::Module, public online::TrackingTagSink
{
public:
    void sendTrackingTag(const online::TrackingTagRequest& tag) override
    {
        std::string text;
        switch (tag.kind)
        {
        case online::TrackingTagRequest::Kind_GameStart:
            text = "game.start";
            break;
        case online::TrackingTagRequest::Kind_GameLocalization:
            text = "game.localization(" + std::to_string(tag.gameLanguage) + "," +
                   (tag.subtitlesEnabled ? "on" : "off") + "," + std::to_string(tag.subtitlesLanguage) + ")";
            break;
        case online::TrackingTagRequest::Kind_GameProgression:
            text =
                std::string("game.progression(") + tag.progressionType.cStr() + "," + tag.progressionValue.cStr() + ")";
            break;
        case online::TrackingTagRequest::Kind_AchievementUnlock:
            text = "achievement.unlock(" + std::to_string(tag.achievementId) + ")";
            break;
        default:
            text = tag.name.cStr();
            break;
        }
        text += "|";
        for (u32 i = 0; i < tag.arguments.size(); ++i)
            text += std::string(i ? ";" : "") + tag.arguments[i].key.cStr() + "=" + tag.arguments[i].value.cStr();
        text += "|" + std::to_string(tag.priority);
        s_tags.push_back(text);
    }
    static inline std::vector<std::string> s_tags;
};

void registerRecordingTracking(online::OLS_ModuleManager_LKF& manager)
{
    manager.trackingModuleIndex = manager.addModule(new RecordingTrackingModule());
}

class TrackingSystem : public SystemAdapter
{
public:
    f64 getTime() override { return now; }
    String8 userName() const override { return String8("player"); }
    String8 dateTime() const override { return String8("now"); }
    int getCurrentNetworkConnectionType() override { return connection; }
    int getCurrentRadioAccessTechnology() override { return radio; }
    String8 getSystemCountryISO() const override { return String8("FR"); }
    String8 getOSVersion() override { return String8("OS 9.1"); }
    f64 now = 100.0;
    int connection = 1;
    int radio = 0;
};

class TrackingTags : public ::testing::Test
{
protected:
    TrackingTags()
    {
        RecordingTrackingModule::s_tags.clear();
        m_savedServices = Singletons::m_this->m_networkServices;
        ZOR::Test::setEngineHookEntry(&OnlineModuleHooks::registerBaseModules, nullptr);
        ZOR::Test::setEngineHookEntry(&OnlineModuleHooks::registerGameModules, &registerRecordingTracking);
        universe().m_globalPlayTime = 100;
        universe().m_sessionNumber = 3;
        tracking.init();
    }
    ~TrackingTags() override
    {
        tracking.Exit();
        services.terminate();
        Singletons::m_this->m_networkServices = m_savedServices;
        RecordingTrackingModule::s_tags.clear();
    }

    // The network services with the recording tracking module.
    void connectTracking()
    {
        services.initialize(0, 0, false, 0, online::ConfigurationType_Default, false);
        Singletons::m_this->m_networkServices = &services;
    }
    void send(Event& event) { game.events.broadcastEvent(&event); }
    LKF_PersistentGameData_Universe& universe() { return game.universe(); }
    std::vector<std::string> takeTags()
    {
        std::vector<std::string> tags;
        tags.swap(RecordingTrackingModule::s_tags);
        return tags;
    }
    static EventSocial social(i32 platform, i32 action, i32 gender)
    {
        EventSocial event;
        event.setPlatform(platform);
        event.setAction(action);
        event.setGender(gender);
        event.setAgeMin(18);
        event.setAgeMax(24);
        return event;
    }

    Game game;
    TrackingSystem system;
    // The registrar goes with the fixture.
    ZOR::Test::GameplayHooksScope m_hooks;
    NetworkServices services;
    LKF_Tracking tracking;
    NetworkServices* m_savedServices = nullptr;
};

TEST_F(TrackingTags, AScriptedSessionSendsTheExactTagList)
{
    connectTracking();
    game.addMap("played", "world/played.isc", 1, EpisodeID_2, 0);
    game.level("played");
    game.manager->setCurrentMapPath(Path("world/played.isc"));
    // Before the game starts: the session start and stop wait, the social
    // sign-ins are queued, the share is lost.
    EventStartSession sessionStart;
    EventStopSession sessionStop;
    send(sessionStart);
    send(sessionStop);
    EventSocial first = social(SocialPlatform_Facebook, SocialAction_Login, 1);
    EventSocial second = social(SocialPlatform_GameCenter, SocialAction_Login, 0);
    EventSocial third = social(SocialPlatform_Facebook, SocialAction_InvitationSent, 2);
    send(first);
    send(second);
    send(third);
    EventShare earlyShare;
    earlyShare.setPlatform(SocialPlatform_Twitter);
    send(earlyShare);
    EXPECT_TRUE(takeTags().empty());
    EXPECT_TRUE(tracking.isSessionStartPending());
    EXPECT_TRUE(tracking.isSessionStopPending());
    EXPECT_EQ(tracking.getPendingSocialEventCount(), 3u);

    tracking.gameStart();
    tracking.gameStart(); // once per run
    const std::string language = SystemAdapter::getLanguageISOCode(GameManagerServices::currentLanguage());
    const std::vector<std::string> started = takeTags();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], "game.start|TotalPlaytime=100;NbAvailableSeasons=1|2");
    EXPECT_EQ(started[1].substr(0, 18), "game.localization(");

    // The next event handled sends what waited: start before stop, then the
    // social events newest first.
    LKF_EventStartSequence sequence;
    sequence.setEpisode(2);
    sequence.setSequence(3);
    sequence.setMapOrder(1);
    sequence.setCheckpointCount(9);
    send(sequence);
    const std::string session = "Session_nb=3";
    EXPECT_EQ(takeTags(),
              (std::vector<std::string>{
                  "01_START_SESSION|Session_nb=3;Global_Playtime=100;User_Country=FR;Operating_System=OS 9.1;"
                  "Game_Language=" +
                      language + ";Connection_Type=WiFi;Push_Impact=No;Build_Num=0_0|2",
                  "02_END_SESSION|Last_Map=Menu;Session_nb=3;Global_Playtime=100;Session_Duration=0;"
                  "Game_Completed=No|2",
                  "04_SOCIAL|User_Authentication=Facebook;User_Action=SendInvitation;Gender=Female;Age_Min=18;"
                  "Age_Max=24;Page_Previous=Menu;Session_nb=3|2",
                  "04_SOCIAL|User_Authentication=GameCenter;User_Action=Login;Gender=Unknown;Age_Min=18;"
                  "Age_Max=24;Page_Previous=Menu;Session_nb=3|2",
                  "04_SOCIAL|User_Authentication=Facebook;User_Action=Login;Gender=Male;Age_Min=18;Age_Max=24;"
                  "Page_Previous=Menu;Session_nb=3|2",
              }));
    EXPECT_FALSE(tracking.isSessionStartPending());
    EXPECT_EQ(tracking.getPendingSocialEventCount(), 0u);

    // Play: each flush rounds on its own (10.4 then 2.4 give 12, not 13).
    system.now += 10.4;
    LKF_EventPauseSequence pause;
    LKF_EventResumeSequence resume;
    send(pause);
    EXPECT_EQ(universe().m_globalPlayTime, 110u);
    system.now += 50.0; // paused
    send(resume);
    tracking.sendCheckpointStop(TrackingCheckpointStop_Reached, 4);
    tracking.enterClueZone(77);
    system.now += 2.4;
    tracking.clueAvalaible();
    tracking.clueUsed(5, 1.5f);
    EventShare share;
    share.setType(SocialAction_Post);
    share.setPlatform(SocialPlatform_Facebook);
    share.setContent(EventShare::Content_Collectible);
    share.setSharingId(12);
    share.setResult(EventShare::Result_Success);
    send(share);
    LKF_EventCollectibleFound collectible;
    collectible.setCollectibleId(42);
    send(collectible);
    tracking.exitClueZone(ClueZone_Completed);
    tracking.sendCheckpointStop(TrackingCheckpointStop_Reached, 7); // the record sends nothing
    LKF_EventProgression progression;
    progression.setKind(LKF_EventProgression::episodeCompleted);
    progression.setEpisode(2);
    progression.setSequence(3);
    progression.setFirstCompletion(true);
    send(progression);
    EventRatingPopUp rating;
    rating.setAnswer(8);
    send(rating);
    send(sessionStop);

    EXPECT_EQ(takeTags(),
              (std::vector<std::string>{
                  "custom.clue.used|ClueId=5;LastCheckPointId=4;SequenceId=23;SubSequenceId=1;Playtime=12;"
                  "TriggerZoneTimer=1;TriggerZoneId=77;TotalPlaytime=112|2",
                  "custom.Content.Shared|SharingType=Post;SharingPlatform=Facebook;SharingContent=Collectible;"
                  "SharingId=12;Result=Success|2",
                  "custom.item.collected|ItemId=42;TotalPlaytime=112|2",
                  "custom.TriggerZone.stop|TriggerZoneId=77;TriggerZonePlaytime=2;Reason=Complete;"
                  "NbCluesAvailable=1;NbCluesUsed=1|2",
                  "game.progression(Sequence,23)|TotalPlaytime=112;FirstCompletion=true|2",
                  "game.progression(Chapter,2)|TotalPlaytime=112;FirstCompletion=true|2",
                  "33_RATING_POPUP|SequenceId=Menu;Outcome=Unknown|2",
                  "02_END_SESSION|Last_Map=Menu;Session_nb=3;Global_Playtime=112;Session_Duration=12;"
                  "Game_Completed=No|2",
              }));
    EXPECT_EQ(tracking.getCheckpointRecordCount(), 2u);
    EXPECT_EQ(tracking.getClueZoneId(), 0xFFFFFFFFu);
}

// A checkpoint flushes the play time and keeps a record only on a map whose
// level the save holds; the time of a map it does not hold waits for the
// next flush. Without a tracking module there is no bookkeeping at all.
TEST_F(TrackingTags, ACheckpointFlushesOnlyOnAMapWhoseLevelIsSaved)
{
    game.addMap("saved", "world/saved.isc", 1, EpisodeID_1, 0);
    game.addMap("unsaved", "world/unsaved.isc", 2, EpisodeID_1, 0);
    game.level("saved");
    game.manager->setCurrentMapPath(Path("world/unsaved.isc"));
    LKF_EventStartSequence sequence;
    sequence.setCheckpointCount(6);
    send(sequence);
    tracking.sendCheckpointStop(TrackingCheckpointStop_Reached, 1);
    EXPECT_EQ(tracking.getCurrentCheckpointId(), 0xFFFFFFFFu); // no tracking module

    connectTracking();
    tracking.sendCheckpointStop(TrackingCheckpointStop_Reached, 1);
    system.now += 10.4;
    tracking.sendCheckpointStop(TrackingCheckpointStop_Reached, 2);
    EXPECT_EQ(tracking.getCurrentCheckpointId(), 2u);
    EXPECT_EQ(tracking.getLastCheckpointId(), 1u);
    EXPECT_EQ(universe().m_globalPlayTime, 100u);
    EXPECT_EQ(tracking.getCheckpointRecordCount(), 0u);

    game.manager->setCurrentMapPath(Path("world/saved.isc"));
    system.now += 2.4;
    tracking.sendCheckpointStop(TrackingCheckpointStop_Reached, 3);
    EXPECT_EQ(universe().m_globalPlayTime, 113u); // 12.8 s, none lost
    EXPECT_EQ(tracking.getCheckpointRecordCount(), 1u);
    EXPECT_TRUE(takeTags().empty());
}

// Without a tracking module nothing is sent, the clue zone keeps no record
// and the game does not count as started; the session events still wait.
TEST_F(TrackingTags, WithoutATrackingModuleNothingIsSentAndTheSessionWaits)
{
    EventStartSession sessionStart;
    send(sessionStart);
    tracking.gameStart();
    EXPECT_FALSE(tracking.isGameStarted());
    EXPECT_TRUE(tracking.isSessionStartPending());
    LKF_EventCollectibleFound collectible;
    send(collectible);
    // The zone's record stays untouched; only the available clues count.
    tracking.enterClueZone(3);
    tracking.restoreClueZoneTimer(4.5f);
    tracking.clueAvalaible();
    tracking.clueUsed();
    tracking.clueUsed(1, 0.0f);
    EXPECT_EQ(tracking.getClueZoneId(), 0xFFFFFFFFu);
    EXPECT_EQ(tracking.getClueZoneSeconds(), 0.0f);
    EXPECT_EQ(tracking.getCluesAvailable(), 1u);
    EXPECT_EQ(tracking.getCluesUsed(), 0u);
    tracking.exitClueZone(ClueZone_Completed);
    EXPECT_TRUE(takeTags().empty());

    connectTracking();
    tracking.gameStart();
    EXPECT_TRUE(tracking.isGameStarted());
    LKF_EventPlayerDeath death;
    send(death);
    const std::vector<std::string> tags = takeTags();
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[2].substr(0, 17), "01_START_SESSION|");
}

// A zone left without completing it (state 2) closes it silently; a clue
// used outside a zone reports no zone; a progression of type 0 sends no
// progression tag but ends the sub-sequence.
TEST_F(TrackingTags, ZonesProgressionAndValueTables)
{
    connectTracking();
    tracking.enterClueZone(5);
    tracking.exitClueZone(ClueZone_Left);
    tracking.clueUsed(2, 0.0f);
    std::vector<std::string> tags = takeTags();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_NE(tags[0].find("TriggerZoneId=4294967295"), std::string::npos);
    EXPECT_EQ(tags[0].find("LastCheckPointId"), std::string::npos);

    LKF_EventStartSequence sequence;
    sequence.setCheckpointCount(6);
    send(sequence);
    tracking.sendCheckpointStop(TrackingCheckpointStop_Reached, 1);
    LKF_EventProgression progression;
    progression.setKind(LKF_EventProgression::nextMap);
    send(progression);
    EXPECT_TRUE(takeTags().empty());
    EXPECT_EQ(tracking.getCurrentCheckpointId(), 6u);
    EXPECT_EQ(tracking.getLastCheckpointId(), 1u);

    struct Radio
    {
        int connection;
        int radio;
        const char* name;
    };
    const Radio radios[] = {{1, 3, "WiFi"}, {0, 3, "None"}, {2, 1, "GPRS"},     {2, 2, "Edge"},
                            {2, 4, "4G"},   {2, 11, "4G"},  {2, 12, "Unknown"}, {3, 0, "None"}};
    for (const Radio& r : radios)
    {
        system.connection = r.connection;
        system.radio = r.radio;
        EXPECT_STREQ(tracking.getConnectionTypeName(), r.name) << r.connection << "/" << r.radio;
    }
}

// The rating question's answers are broadcast with their outcome codes,
// which reach the analytics as "33_RATING_POPUP"; the first no only asks
// why, a never stops the questions for the run.
TEST_F(TrackingTags, RatingOutcomesAreBroadcastAndTagged)
{
    connectTracking();
    tracking.gameStart();
    takeTags();
    LKF_iRate_Manager rating;
    rating.init();
    struct Close
    {
        ErrorContext context;
        i32 answer;
        i32 stateAfter;
        const char* outcome; // null: no tag
    };
    const Close closes[] = {
        {817, TRCMessage_Base::Result_Left, 2, nullptr},      // no: tell us why
        {818, TRCMessage_Base::Result_Middle, 0, "No_Later"}, // later
        {817, TRCMessage_Base::Result_Right, 0, "Yes"},       {818, TRCMessage_Base::Result_Right, 0, "No_Forum"},
        {611, TRCMessage_Base::Result_Right, 0, nullptr}, // another message
        {818, TRCMessage_Base::Result_Left, 0, "No_Never"},
    };
    for (const Close& close : closes)
    {
        SCOPED_TRACE(close.context * 10 + close.answer);
        TRCMessage_TwoButton message(StringID("rating"), close.context, -1);
        message.m_result = close.answer;
        LKF_iRate_Manager::LKFiRate_OnCloseTRC(StringID(), &message, &rating);
        EXPECT_EQ(rating.getQuestionState(), close.stateAfter);
        const std::vector<std::string> tags = takeTags();
        if (close.outcome == nullptr)
            EXPECT_TRUE(tags.empty());
        else
            EXPECT_EQ(tags, (std::vector<std::string>{std::string("33_RATING_POPUP|SequenceId=Menu;Outcome=") +
                                                      close.outcome + "|2"}));
    }
    EXPECT_TRUE(rating.isPausePending()); // the yes launched the platform's prompt
    EXPECT_TRUE(rating.isNeverAsk());
    // The game pauses at the next update.
    EXPECT_FALSE(game.manager->isPaused());
    rating.Update(0.0f);
    EXPECT_FALSE(rating.isPausePending());
    EXPECT_TRUE(game.manager->isPaused());

    // The platform prompt's own answers.
    const std::pair<i32, const char*> callbacks[] = {
        {EventAppRatingCallbacks::Callback_Rate, "YES_AttempToRateApp"},
        {EventAppRatingCallbacks::Callback_RemindLater, "YES_ReminderToRateApp"},
        {EventAppRatingCallbacks::Callback_Declined, "YES_DeclineToRateApp"},
        {EventAppRatingCallbacks::Callback_Shown, nullptr}};
    for (const auto& [value, outcome] : callbacks)
    {
        EventAppRatingCallbacks callback;
        callback.setCallback(value);
        send(callback);
        const std::vector<std::string> tags = takeTags();
        if (outcome == nullptr)
            EXPECT_TRUE(tags.empty());
        else
            EXPECT_EQ(tags, (std::vector<std::string>{std::string("33_RATING_POPUP|SequenceId=Menu;Outcome=") +
                                                      outcome + "|2"}));
    }

    // No continue map: a memorable moment asks nothing.
    LKF_iRate_Manager fresh;
    universe().m_mapToContinue = Path();
    fresh.startQuestionLikeGame();
    EXPECT_EQ(fresh.getQuestionState(), 0);
}
} // namespace
