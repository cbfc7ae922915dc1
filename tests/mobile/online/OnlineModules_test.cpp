// The game's online modules in a headless frame loop: the network services
// register them in their table's order, the network and login modules follow
// a scripted connection type, the mobile SDK module's automatic sign-in
// hands the sessions it finds to the social modules, the game-centre module
// signs in, loads its achievements, posts and shows its screen through the
// SDK's binding over the scripted game service, and the notification module
// registers with the SDK and schedules local notifications.

#include "../support/OnlineModulesFixture.h"
#include "../support/OnlineServicesHarness.h"
#include "common/Init.h"
#include "common/SDKAnalytics.h"
#include "common/SDKNotification.h"
#include "common/ios/FlurryBindings.h"
#include "common/social/GameCenterBinding.h"
#include "common/social/SocialConnection.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/IEventListener.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/online/ModuleManager.h"
#include "engine/singleton/Singletons.h"
#include "online/onlineServer/Facebook/FacebookModule.h"
#include "online/onlineServer/Friends/FriendsModule.h"
#include "online/onlineServer/GameCenterModule.h"
#include "online/onlineServer/Module.h"
#include "online/onlineServer/ModuleRegistration.h"
#include "online/onlineServer/NetworkModule.h"
#include "online/onlineServer/Notification/NotificationModule.h"
#include "online/onlineServer/Tracking/TrackingModule.h"
#include "online/onlineServer/Twitter/TwitterModule.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/gamecenter/GameCenter.h"
#include "platform/shell/ShellRunLoop.h"
#include "platform/system/LocalNotifications.h"
#include "platform/system/NotificationCenter.h"
#include "platform/system/PlatformServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ZOR
{
namespace
{
using online::Module;

using OnlineTest::onlineWaitFor;
using OnlineTest::s_onlineTestKey;
using OnlineTest::ScopedVariable;
using OnlineTest::ScriptedSdk;

// The broadcasts the modules make, one line each.
class OnlineEventLog : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventDisablePadCursor::GetClassCRCStatic()))
            lines.push_back(static_cast<EventDisablePadCursor*>(event)->getDisable() ? "cursor off" : "cursor on");
        else if (event->IsClassCRC(EventSocial::GetClassCRCStatic()))
        {
            auto* social = static_cast<EventSocial*>(event);
            lines.push_back("social " + std::to_string(social->getPlatform()) + " " +
                            std::to_string(social->getAction()) + " " + std::to_string(social->getAgeMin()));
        }
    }
    std::vector<std::string> lines;
};

// What the game-centre module tells its listeners, one line per outcome.
class GameCentreLog : public online::GameCenterModuleListener
{
public:
    void onGCPostAchievementDone(u32 id) override { lines.push_back("post " + std::to_string(id) + " done"); }
    void onGCPostAchievementError(u32 id, const online::Error& error, u64 achievementId) override
    {
        lines.push_back("post " + std::to_string(id) + " error " + describe(error) + " " +
                        std::to_string(achievementId));
    }
    void onGCAchievementShowNativeInterfaceDone(u32 id) override
    {
        lines.push_back("screen " + std::to_string(id) + " done");
    }
    void onGCAchievementShowNativeInterfaceError(u32 id, const online::Error& error) override
    {
        lines.push_back("screen " + std::to_string(id) + " error " + describe(error));
    }
    static std::string describe(const online::Error& error)
    {
        char text[48];
        std::snprintf(text, sizeof(text), "{%u,0x%x,%u}", error.category, error.code, error.reason);
        return text;
    }
    std::vector<std::string> lines;
};

GameCenter::Authentication gameCentreOutcome(bool signedIn, i32 errorCode)
{
    GameCenter::Authentication outcome;
    outcome.authenticated = signedIn;
    outcome.errorCode = errorCode;
    return outcome;
}

class OnlineModules : public OnlineTest::OnlineModulesFixture
{
protected:
    void registerEvents(EventManager& manager) override
    {
        manager.registerEvent(EventDisablePadCursor::GetClassCRCStatic(), &eventLog);
        manager.registerEvent(EventSocial::GetClassCRCStatic(), &eventLog);
    }

    online::GameCenterModule& gameCentre()
    {
        return *static_cast<online::GameCenterModule*>(module(&online::OLS_ModuleManager_LKF::gameCenterModuleIndex));
    }
    // Frames until the condition holds (the game service answers on workers).
    bool framesUntil(const std::function<bool()>& done)
    {
        return onlineWaitFor(
            [&]
            {
                services.update();
                return done();
            });
    }

    OnlineEventLog eventLog;
};

using M = online::OLS_ModuleManager_LKF;

TEST_F(OnlineModules, ServicesRegisterTheModulesInTableOrderAndTheSignInFindsSessions)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", s_onlineTestKey);
    // The social network's session is handed over in the mobile SDK tests,
    // whose fake graph server serves its achievement list.
    ScriptedSdk::facebookSession = false;
    ScriptedSdk::gameCenterSession = true;
    // The game service's session the SDK found, with the game's achievements.
    GameCenter::setAchievementDescriptions({{"101", "Sword", "", "", false, {}}});
    GameCenter_CallAutoConnection();
    ASSERT_TRUE(GameCenter::fireAuthentication(gameCentreOutcome(true, 0)));
    GameCenter_ReleaseAutoConnection();
    start();

    // Table order, each parent before its children.
    EXPECT_EQ(manager().networkModuleIndex, 0);
    EXPECT_EQ(manager().loginModuleIndex, 1);
    EXPECT_EQ(manager().mobileSDKModuleIndex, 2);
    EXPECT_EQ(manager().trackingModuleIndex, 3);
    EXPECT_EQ(manager().facebookModuleIndex, 4);
    EXPECT_EQ(manager().gameCenterModuleIndex, 5);
    EXPECT_EQ(manager().twitterModuleIndex, 6);
    EXPECT_NE(dynamic_cast<online::TwitterModule*>(module(&M::twitterModuleIndex)), nullptr);
    EXPECT_TRUE(module(&M::twitterModuleIndex)->getDependencies().empty());
    EXPECT_EQ(manager().notificationModuleIndex, 7);
    EXPECT_NE(dynamic_cast<online::NotificationModule*>(module(&M::notificationModuleIndex)), nullptr);
    EXPECT_EQ(module(&M::notificationModuleIndex)->getDependencies()[0].module, module(&M::mobileSDKModuleIndex));
    EXPECT_NE(dynamic_cast<online::NetworkModule*>(module(&M::networkModuleIndex)), nullptr);
    EXPECT_NE(dynamic_cast<online::LoginModule_iOS*>(module(&M::loginModuleIndex)), nullptr);
    EXPECT_NE(dynamic_cast<online::MobileSDKModule*>(module(&M::mobileSDKModuleIndex)), nullptr);
    EXPECT_EQ(module(&M::loginModuleIndex)->getDependencies()[0].module, module(&M::networkModuleIndex));
    EXPECT_EQ(module(&M::gameCenterModuleIndex)->getDependencies()[0].module, module(&M::mobileSDKModuleIndex));
    EXPECT_TRUE(module(&M::gameCenterModuleIndex)->isSequential());
    // The friends modules come last, the SDK one below the social-network
    // module and registered as the generic front's source.
    EXPECT_GT(manager().friendsModuleIndex, manager().gameCenterModuleIndex);
    EXPECT_EQ(manager().friendsMSDKModuleIndex, manager().friendsModuleIndex + 1);
    EXPECT_TRUE(module(&M::friendsModuleIndex)->getDependencies().empty());
    EXPECT_EQ(module(&M::friendsMSDKModuleIndex)->getDependencies()[0].module, module(&M::facebookModuleIndex));
    EXPECT_TRUE(module(&M::friendsMSDKModuleIndex)->isSequential());
    EXPECT_EQ(static_cast<online::FriendsModule*>(module(&M::friendsModuleIndex))->getDelegates().size(), 1u);

    // The SDK starts with this machine's key and the module is Connecting at once.
    EXPECT_EQ(ScriptedSdk::calls, std::vector<std::string>{std::string("init ") + s_onlineTestKey});
    EXPECT_EQ(state(&M::mobileSDKModuleIndex), Module::State_Connecting);
    EXPECT_EQ(state(&M::networkModuleIndex), Module::State_Connected);

    struct Frame
    {
        Module::State login, sdk, facebook, gameCenter;
    };
    const Frame frames[] = {
        // The sign-in starts; the login module asks for its connection once
        // it sees its parent Connected, and connects in the next frame.
        {Module::State_Disconnected, Module::State_Connecting, Module::State_Disconnected, Module::State_Disconnected},
        {Module::State_Connected, Module::State_Connecting, Module::State_Disconnected, Module::State_Disconnected},
        {Module::State_Connected, Module::State_Connecting, Module::State_Disconnected, Module::State_Disconnected},
        // It ends: the game-centre session found, that module connects from
        // there, loading its achievement list first.
        {Module::State_Connected, Module::State_Connected, Module::State_Disconnected, Module::State_Connecting},
    };
    for (u32 i = 0; i < sizeof(frames) / sizeof(frames[0]); ++i)
    {
        SCOPED_TRACE(i);
        services.update();
        EXPECT_EQ(state(&M::loginModuleIndex), frames[i].login);
        EXPECT_EQ(state(&M::mobileSDKModuleIndex), frames[i].sdk);
        EXPECT_EQ(state(&M::facebookModuleIndex), frames[i].facebook);
        EXPECT_EQ(state(&M::gameCenterModuleIndex), frames[i].gameCenter);
    }
    EXPECT_EQ(ScriptedSdk::calls,
              (std::vector<std::string>{std::string("init ") + s_onlineTestKey, "autoconnect", "release"}));
    EXPECT_TRUE(gameCentre().isSignedIn());
    // No sign-in request of its own: the list loads, then it connects.
    ASSERT_TRUE(framesUntil([&] { return gameCentre().isConnected(); }));
    EXPECT_FALSE(static_cast<online::FacebookModule*>(module(&M::facebookModuleIndex))->hasSession());
    EXPECT_EQ(state(&M::facebookModuleIndex), Module::State_Disconnected);
    EXPECT_EQ(gameCentre().getAchievementCount(), 1u);
    EXPECT_EQ(eventLog.lines, std::vector<std::string>{"social 2 1 -1"});

    // Shutdown releases the modules and the SDK with them.
    services.terminate();
    EXPECT_EQ(ScriptedSdk::calls.back(), "uninit");
}

// A sign-in that finds no session still connects the SDK module; the social
// modules stay Disconnected. Without a key the SDK is handed none.
TEST_F(OnlineModules, NoSessionAndNoKey)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", "");
    start();
    EXPECT_EQ(ScriptedSdk::calls, std::vector<std::string>{"init "});
    for (int frame = 0; frame < 5; ++frame)
        services.update();
    EXPECT_EQ(state(&M::mobileSDKModuleIndex), Module::State_Connected);
    EXPECT_EQ(state(&M::facebookModuleIndex), Module::State_Disconnected);
    EXPECT_EQ(state(&M::gameCenterModuleIndex), Module::State_Disconnected);
}

// The network module follows the scripted connection type frame by frame,
// the login module one step behind it when the network returns.
TEST_F(OnlineModules, NetworkAndLoginFollowTheConnectionType)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", s_onlineTestKey);
    system.connectionType = 0;
    start();
    EXPECT_EQ(state(&M::networkModuleIndex), Module::State_Disconnected);

    struct Frame
    {
        int connectionType;
        Module::State network, login;
    };
    const Frame frames[] = {
        // No network at start: the first automatic connection shows Connected
        // for one frame, then the module falls back.
        {0, Module::State_Disconnected, Module::State_Disconnected},
        {0, Module::State_Connected, Module::State_Disconnected},
        {0, Module::State_Disconnected, Module::State_Disconnected},
        {0, Module::State_Disconnected, Module::State_Disconnected},
        // The network returns: the login module, which asked for its
        // connection while the network was up, connects in the same frame.
        {1, Module::State_Connected, Module::State_Connected},
        // Lost while both are Connected: both down in the same frame.
        {0, Module::State_Disconnected, Module::State_Disconnected},
        // Back: the network module in one frame, the login module next.
        {1, Module::State_Connected, Module::State_Disconnected},
        {1, Module::State_Connected, Module::State_Connected},
    };
    for (u32 i = 0; i < sizeof(frames) / sizeof(frames[0]); ++i)
    {
        SCOPED_TRACE(i);
        system.connectionType = frames[i].connectionType;
        services.update();
        EXPECT_EQ(state(&M::networkModuleIndex), frames[i].network);
        EXPECT_EQ(state(&M::loginModuleIndex), frames[i].login);
    }
}

// Resume reconnects a Disconnected game-centre module when the SDK still
// holds its session; a Connected one is left alone.
TEST_F(OnlineModules, ResumeReconnectsTheGameCentre)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", s_onlineTestKey);
    ScriptedSdk::statusPolls = 0;
    start();
    services.update();
    services.update();
    ASSERT_TRUE(module(&M::mobileSDKModuleIndex)->isConnected());
    Module* gameCenter = module(&M::gameCenterModuleIndex);
    ASSERT_TRUE(gameCenter->isDisconnected());

    ScriptedSdk::gameCenterSession = true;
    GameCenter::setAchievementDescriptions({{"101", "Sword", "", "", false, {}}});
    online::MobileSDKModule::pause();
    online::MobileSDKModule::resume();
    EXPECT_EQ(gameCenter->getState(), Module::State_Connecting);
    EXPECT_TRUE(gameCenter->getConnectFlag());
    services.update();
    ASSERT_TRUE(GameCenter::fireAuthentication(gameCentreOutcome(true, 0)));
    ASSERT_TRUE(framesUntil([&] { return gameCenter->isConnected(); }));
    online::MobileSDKModule::resume();
    EXPECT_TRUE(gameCenter->isConnected());
    EXPECT_EQ(ScriptedSdk::calls.back(), "resume");
}

// What reached the SDK's analytics, one line per tag: name, then key=value.
std::vector<std::string> s_trackedTags;
void recordTrackedTag(const char* name, const PointerArray_msdk_key_value* keyValues, signed char timed)
{
    std::string line = name;
    for (unsigned int i = 0; i < keyValues->count; ++i)
        line += std::string(" ") + keyValues->elements[i]->key + "=" + keyValues->elements[i]->value;
    if (timed)
        line += " timed";
    s_trackedTags.push_back(line);
}

// Tags go to the SDK at once whatever the module's state, the caller's
// arguments first, then the tag's own.
TEST_F(OnlineModules, TagsReachTheAnalytics)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", s_onlineTestKey);
    start();
    auto* tracking = dynamic_cast<online::TrackingModule*>(module(&M::trackingModuleIndex));
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(tracking->getDependencies()[0].module, module(&M::mobileSDKModuleIndex));
    EXPECT_TRUE(tracking->hasOwnThread());

    s_trackedTags.clear();
    const auto saved = online::TrackingTagBase_MSDK::s_track;
    online::TrackingTagBase_MSDK::s_track = &recordTrackedTag;
    using online::TrackingTagArg;
    using online::TrackingTagArgValue;
    const auto normal = online::TrackingPriority::Normal;
    const TrackingTagArg level(String8("Level"), TrackingTagArgValue(-5));
    const TrackingTagArg count(String8("Count"), TrackingTagArgValue(0xFFFFFFFFu));
    const TrackingTagArg mode(String8("Mode"), TrackingTagArgValue(static_cast<const char*>(nullptr)));

    tracking->sendTag(online::TrackingTagGameStart(), normal);
    online::TrackingAchievementUnlockTag unlock;
    unlock.achievementId = 12;
    tracking->sendTag(unlock, level, normal);
    tracking->sendTag(online::TrackingGameProgressionTag(String8("chapter"), String8("2")), level, count, normal);
    tracking->sendTag(String8("custom.Content.Shared"), level, count, mode, level, count, normal);
    tracking->sendTag(String8(""), online::TrackingTagArgs(), normal);
    online::TrackingGameLocalizationTag localisation;
    localisation.subtitlesEnabled = false;
    tracking->sendTag(localisation, normal);
    online::TrackingTagBase_MSDK::s_track = saved;

    ASSERT_EQ(s_trackedTags.size(), 6u);
    EXPECT_EQ(s_trackedTags[0], "game.start");
    EXPECT_EQ(s_trackedTags[1], "achievement.unlock Level=-5 AchievementId=12");
    EXPECT_EQ(s_trackedTags[2],
              "game.progression Level=-5 Count=4294967295 ProgressionType=chapter ProgressionValue=2");
    EXPECT_EQ(s_trackedTags[3], "custom.Content.Shared Level=-5 Count=4294967295 Mode= Level=-5 Count=4294967295");
    EXPECT_EQ(s_trackedTags[4], "");
    EXPECT_NE(s_trackedTags[5].find(" AreSubtitlesEnabled=false SubtitlesLanguage="), std::string::npos)
        << s_trackedTags[5];
    EXPECT_EQ(s_trackedTags[5].rfind("game.localization PlatformLocale=", 0), 0u) << s_trackedTags[5];

    // Through the SDK's analytics to the device's analytics client, whose
    // calls run on the main thread.
    ShellRunLoop::setMainThread();
    Analytics_Clear();
    Analytics_RegisterInterface(MSDK_FLURRY, MobileSDKAPI::FlurryBindings::Flurry_CreateInstance());
    AnalyticsClient::reset();
    unlock.achievementId = 7;
    tracking->sendTag(unlock, normal);
    ShellRunLoop::main().runHandOvers();
    const std::vector<AnalyticsClient::Call> calls = AnalyticsClient::recorded();
    Analytics_Clear();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "achievement.unlock");
    EXPECT_EQ(calls[0].parameters, (std::map<std::string, std::string>{{"AchievementId", "7"}}));
}

// The tracking module steps on a thread of its own: it connects once the
// mobile SDK module has, while the frames only notify, and release stops it.
TEST_F(OnlineModules, TheTrackingModuleStepsOnItsOwnThread)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", s_onlineTestKey);
    start();
    Module* tracking = module(&M::trackingModuleIndex);
    ASSERT_TRUE(tracking->hasOwnThread());
    EXPECT_FALSE(tracking->isConnected());
    ASSERT_TRUE(framesUntil([&] { return state(&M::mobileSDKModuleIndex) == Module::State_Connected; }));
    // Frames no longer step it: its own thread connects it (waking every
    // 250 ms at the latest).
    ASSERT_TRUE(framesUntil([&] { return tracking->isConnected(); }));
    tracking->release();
    EXPECT_FALSE(tracking->hasOwnThread());
    EXPECT_EQ(tracking->getState(), Module::State_NotInitialized);
}

// The game's tag requests reach the module as the tag class of their kind.
TEST_F(OnlineModules, GameTagRequestsAreSentAsTheirTagClass)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", s_onlineTestKey);
    start();
    auto* sink = dynamic_cast<online::TrackingTagSink*>(module(&M::trackingModuleIndex));
    ASSERT_NE(sink, nullptr);
    s_trackedTags.clear();
    const auto saved = online::TrackingTagBase_MSDK::s_track;
    online::TrackingTagBase_MSDK::s_track = &recordTrackedTag;

    online::TrackingTagRequest custom;
    custom.name = String8("28_CONTROLLER");
    custom.priority = 2;
    custom.add("Pad_ID", nullptr);
    sink->sendTrackingTag(custom);
    online::TrackingTagRequest progression;
    progression.kind = online::TrackingTagRequest::Kind_GameProgression;
    progression.progressionType = String8("Sequence");
    progression.progressionValue = String8("23");
    progression.addUnsigned("TotalPlaytime", 7);
    sink->sendTrackingTag(progression);
    online::TrackingTagRequest unlock;
    unlock.kind = online::TrackingTagRequest::Kind_AchievementUnlock;
    unlock.achievementId = 4;
    unlock.addSigned("Delta", -1);
    sink->sendTrackingTag(unlock);
    online::TrackingTagRequest start;
    start.kind = online::TrackingTagRequest::Kind_GameStart;
    sink->sendTrackingTag(start);
    online::TrackingTagBase_MSDK::s_track = saved;

    EXPECT_EQ(s_trackedTags, (std::vector<std::string>{
                                 "28_CONTROLLER Pad_ID=",
                                 "game.progression TotalPlaytime=7 ProgressionType=Sequence ProgressionValue=23",
                                 "achievement.unlock Delta=-1 AchievementId=4",
                                 "game.start",
                             }));
}

// The sharing and social events of the short-message module, one line each.
class TwitterEvents : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        if (const auto* share = IRTTIObject::SafeDynamicCast<EventShare>(event, EventShare::GetClassCRCStatic()))
            lines.push_back("share " + std::to_string(share->getPlatform()) + " " + std::to_string(share->getType()) +
                            " content " + std::to_string(share->getContent()) + " result " +
                            std::to_string(share->getResult()) + " id " + std::to_string(share->getSharingId()));
        else if (const auto* social =
                     IRTTIObject::SafeDynamicCast<EventSocial>(event, EventSocial::GetClassCRCStatic()))
            lines.push_back("social " + std::to_string(social->getPlatform()) + " " +
                            std::to_string(social->getAction()) + " gender " + std::to_string(social->getGender()) +
                            " ages " + std::to_string(social->getAgeMin()) + ".." +
                            std::to_string(social->getAgeMax()));
    }
    std::vector<std::string> lines;
};

class TwitterAnswers : public online::TwitterModuleListener
{
public:
    TwitterAnswers() : TwitterModuleListener(true) {}
    void onTWPostMessageDone(u32 id) override { answers.push_back("done " + std::to_string(id)); }
    void onTWPostMessageError(u32 id, const online::Error& error) override
    {
        answers.push_back("error " + std::to_string(id) + " " + std::to_string(error.category) + "/" +
                          std::to_string(error.code) + "/" + std::to_string(error.reason));
    }
    std::vector<std::string> answers;
};

class TwitterModuleTest : public OnlineModules
{
protected:
    void SetUp() override
    {
        OnlineModules::SetUp();
        m_savedEvents = Singletons::m_this->m_eventManager;
        Singletons::m_this->m_eventManager = &m_eventManager;
        m_eventManager.setListening({EventShare::GetClassCRCStatic(), EventSocial::GetClassCRCStatic()}, &events, true);
    }
    // Its own event manager goes first: what it saved is the base's, which
    // the base then replaces by the one from before the test.
    void TearDown() override
    {
        Singletons::m_this->m_eventManager = m_savedEvents;
        OnlineModules::TearDown();
    }
    online::TwitterModule& twitter() { return *static_cast<online::TwitterModule*>(module(&M::twitterModuleIndex)); }

    EventManager m_eventManager;
    EventManager* m_savedEvents = nullptr;
    TwitterEvents events;
};

// The module connects by itself and announces the sign-in when the device
// can post; posts end with the compose sheet's answer, reported to the
// listeners and as sharing events; a post taken while the module is not
// connected fails in that frame.
TEST_F(TwitterModuleTest, PostsEndWithTheComposeSheetsAnswer)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", s_onlineTestKey);
    system.twitterAvailable = true;
    start();
    TwitterAnswers listener;
    ASSERT_TRUE(listener.isRegistered());
    online::TwitterMessage message;
    message.text = "Found it";
    message.shareContent = 3;
    message.shareId = 8;
    volatile u32 stored = 0;
    const u32 early = twitter().callTWPostMessage(message, &stored);
    EXPECT_EQ(stored, early);
    services.update();
    EXPECT_EQ(listener.answers, std::vector<std::string>{"error " + std::to_string(early) + " 1/2147483650/1"});
    EXPECT_EQ(events.lines, std::vector<std::string>{"share 1 3 content 3 result 3 id 8"});
    services.update();
    ASSERT_TRUE(twitter().isConnected());
    EXPECT_EQ(events.lines.back(), "social 1 1 gender 0 ages -1..-1");
    EXPECT_TRUE(system.sheets.empty());
    listener.answers.clear();
    events.lines.clear();

    struct Case
    {
        const char* name;
        int sheetState;
        std::string answer; // after the request id
        int shareResult;
    };
    const Case cases[] = {
        {"cancelled", 3, " 13/19/9", 2},
        {"failed", 2, " 13/19/1", 3},
        {"posted", 1, "", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        message.url = "https://lkf.invalid/x";
        const u32 id = twitter().callTWPostMessage(message, nullptr);
        services.update();
        ASSERT_EQ(system.sheets.back(), "Found it|https://lkf.invalid/x|");
        // The sheet stays open over frames until the player answers.
        system.twitterState = 0;
        services.update();
        services.update();
        EXPECT_TRUE(listener.answers.empty());
        system.twitterState = c.sheetState;
        services.update(); // the post ends; it is notified in the next frame
        EXPECT_TRUE(listener.answers.empty());
        services.update();
        ASSERT_EQ(listener.answers.size(), 1u);
        EXPECT_EQ(listener.answers[0], (c.answer.empty() ? "done " : "error ") + std::to_string(id) + c.answer);
        EXPECT_EQ(events.lines,
                  std::vector<std::string>{"share 1 3 content 3 result " + std::to_string(c.shareResult) + " id 8"});
        listener.answers.clear();
        events.lines.clear();
    }

    // Without the service the post fails as it starts, shows no sheet.
    system.twitterAvailable = false;
    const size_t shown = system.sheets.size();
    const u32 unavailable = twitter().callTWPostMessage(message, nullptr);
    services.update();
    services.update();
    EXPECT_EQ(listener.answers, std::vector<std::string>{"error " + std::to_string(unavailable) + " 13/19/7"});
    EXPECT_EQ(events.lines, std::vector<std::string>{"share 1 3 content 3 result 3 id 8"});
    EXPECT_EQ(system.sheets.size(), shown);
}

// No login announcement when the device cannot post as the module connects.
TEST_F(TwitterModuleTest, NoLoginEventWithoutTheService)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", s_onlineTestKey);
    start();
    services.update();
    services.update();
    ASSERT_TRUE(twitter().isConnected());
    system.twitterAvailable = true;
    services.update();
    EXPECT_TRUE(events.lines.empty());
}

// The game centre connects only when asked: a sign-in the player cancels
// takes it back down and is remembered until the next attempt; a signed-in
// player's achievement list loads before it is Connected. The pad cursor is
// switched off around each sign-in request.
TEST_F(OnlineModules, GameCentreSignInStatuses)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", s_onlineTestKey);
    ScriptedSdk::statusPolls = 0;
    GameCenter::setAchievementDescriptions({{"101", "Sword", "", "", false, {}}, {"102", "Shield", "", "", false, {}}});
    start();
    for (int frame = 0; frame < 5; ++frame)
        services.update();
    ASSERT_TRUE(module(&M::mobileSDKModuleIndex)->isConnected());
    EXPECT_TRUE(gameCentre().isDisconnected()); // never by itself
    EXPECT_EQ(gameCentre().getAchievement(101), nullptr);

    gameCentre().connect(true);
    services.update();
    EXPECT_EQ(gameCentre().getState(), Module::State_Connecting);
    EXPECT_TRUE(gameCentre().isConnectRequested());
    EXPECT_EQ(eventLog.lines, std::vector<std::string>{"cursor off"});
    ASSERT_TRUE(GameCenter::fireAuthentication(gameCentreOutcome(false, 2)));
    ASSERT_TRUE(framesUntil([&] { return gameCentre().isDisconnected(); }));
    EXPECT_TRUE(gameCentre().isUserCancel());
    EXPECT_FALSE(gameCentre().isSignedIn());
    EXPECT_EQ(eventLog.lines, (std::vector<std::string>{"cursor off", "cursor on"}));

    // The next attempt forgets the cancel. After a cancel the binding only
    // signs in through a sign-in view the service hands over: it arrives while
    // nobody waits and is kept; the attempt shows it, and the player signs in
    // while it is shown.
    GameCenter::Authentication signInView;
    signInView.view = 7;
    ASSERT_TRUE(GameCenter::fireAuthentication(signInView));
    gameCentre().connect(true);
    services.update();
    EXPECT_FALSE(gameCentre().isUserCancel());
    ASSERT_TRUE(framesUntil([&] { return GameCenter::getPresentedView() == 7; }));
    ASSERT_TRUE(GameCenter::fireAuthentication(gameCentreOutcome(true, 0)));
    ASSERT_TRUE(framesUntil([&] { return gameCentre().isConnected(); }));
    EXPECT_TRUE(gameCentre().isSignedIn());
    EXPECT_TRUE(gameCentre().isAchievementsLoaded());
    ASSERT_EQ(gameCentre().getAchievementCount(), 2u);
    ASSERT_NE(gameCentre().getAchievement(102), nullptr);
    EXPECT_STREQ(gameCentre().getAchievement(102)->getRecord().title, "Shield");
    EXPECT_EQ(gameCentre().getAchievement(103), nullptr);
    EXPECT_EQ(eventLog.lines,
              (std::vector<std::string>{"cursor off", "cursor on", "cursor off", "cursor on", "social 2 1 -1"}));

    // Disconnected and asked again: signed in and loaded already, it is
    // Connected at its first step, with no new request.
    gameCentre().disconnect();
    services.update();
    ASSERT_TRUE(gameCentre().isDisconnected());
    gameCentre().connect(false);
    services.update();
    EXPECT_TRUE(gameCentre().isConnected());
    EXPECT_EQ(eventLog.lines.size(), 6u);
}

// Posts and the achievements screen through the connected game centre: ids
// are handed out before queuing, a post marks the cached record complete, a
// post of an achievement that is not cached fails at once without a request,
// the screen request ends when the player closes the screen, and a request
// made while the module is not connected is refused at start.
TEST_F(OnlineModules, GameCentrePostsAndScreen)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", s_onlineTestKey);
    ScriptedSdk::statusPolls = 0;
    GameCenter::setAchievementDescriptions({{"101", "Sword", "", "", false, {}}, {"102", "Shield", "", "", false, {}}});
    start();
    services.update();
    services.update();
    online::GameCenterModule& gc = gameCentre();
    GameCentreLog log;
    ASSERT_TRUE(gc.addListener(&log));

    // Not connected: refused at start, notified in the frame it is taken.
    u32 volatile slot = 0;
    EXPECT_EQ(gc.callGCPostAchievement(101, &slot), 1u);
    EXPECT_EQ(slot, 1u);
    services.update();
    EXPECT_EQ(log.lines, std::vector<std::string>{"post 1 error {1,0x80000002,1} 101"});
    log.lines.clear();

    gc.connect(true);
    services.update();
    ASSERT_TRUE(GameCenter::fireAuthentication(gameCentreOutcome(true, 0)));
    ASSERT_TRUE(framesUntil([&] { return gc.isConnected(); }));

    gc.AchievementShowCompletionBanner('\0'); // any argument switches it on
    EXPECT_TRUE(MobileSDKAPI::GameCenterBindings::completionBanner.load());
    EXPECT_EQ(gc.callGCPostAchievement(101, nullptr), 2u);
    EXPECT_EQ(gc.callGCPostAchievement(999, nullptr), 3u);
    EXPECT_EQ(gc.callGCPostAchievement(101, nullptr), 4u); // the same one again: sent again
    ASSERT_TRUE(framesUntil([&] { return log.lines.size() == 3; }));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"post 2 done", "post 3 error {10,0x0,1} 999", "post 4 done"}));
    EXPECT_EQ(gc.getAchievement(101)->getRecord().percentComplete, 100);
    EXPECT_EQ(gc.getAchievement(102)->getRecord().percentComplete, 0);
    const std::vector<GameCenter::Report> reports = GameCenter::getReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].identifier, "101");
    EXPECT_EQ(reports[0].percentComplete, 100.0);
    EXPECT_EQ(reports[1].identifier, "101");

    // The service refuses: the SDK's result comes back as the code.
    GameCenter::setReportError(5);
    gc.callGCPostAchievement(102, nullptr);
    ASSERT_TRUE(framesUntil([&] { return log.lines.size() == 4; }));
    EXPECT_EQ(log.lines[3], "post 5 error {10,0xa,1} 102"); // unknown error

    // The screen stays up until the player closes it; the SDK answers a
    // closed screen with its "closed by the user" result, which the request
    // reports as its error.
    EXPECT_EQ(gc.callGCAchievementShowNativeInterface(&slot), 6u);
    EXPECT_EQ(slot, 6u);
    ASSERT_TRUE(framesUntil([] { return GameCenter::isServiceScreenShown(); }));
    for (int frame = 0; frame < 3; ++frame)
        services.update();
    EXPECT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(GameCenter::getServiceScreenViewState(), 1);
    ASSERT_TRUE(GameCenter::closeServiceScreen());
    ASSERT_TRUE(framesUntil([&] { return log.lines.size() == 5; }));
    EXPECT_EQ(log.lines[4], "screen 6 error {10,0x2,1}");
    gc.removeListener(&log);
}

// A post whose achievement is not in the cached list ends at its start: no
// request reaches the SDK and nothing is left to poll.
TEST_F(OnlineModules, GameCentrePostOfAnUnknownAchievementFailsAtStart)
{
    online::GameCenterModule gc;
    online::GameCenterGCPostAchievement post(7, 999);
    post.setModule(&gc);
    post.start();
    EXPECT_TRUE(post.isFinished());
    EXPECT_EQ(post.getResult(), online::Operation::Result_Failed);
    EXPECT_EQ(post.getError().category, u32(online::Error::Category_MobileSDK));
    EXPECT_EQ(post.getError().reason, u32(online::Error::Reason_Failure));
    EXPECT_EQ(post.getSdkRequestId(), -1);
    EXPECT_TRUE(GameCenter::getReports().empty());
}

// An application the SDK already reports as registered is not asked to
// register again when the module tree starts.
TEST_F(OnlineModules, NotificationsDoNotRegisterAgainWhenRegistered)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", s_onlineTestKey);
    MobileSDKAPI::Init::s_UserPreferences.UpdateKey(MSDK_PUSH_NOTIFICATION_REGISTRATION_STATE, "0");
    Notification_Reset();
    NotificationCenter::reset();
    Notification_Init();
    ASSERT_TRUE(Notification_IsRegisteredForPush());
    start();
    ShellRunLoop::main().runHandOvers();
    EXPECT_EQ(NotificationCenter::getSettingsRequestCount(), 0u);
    services.terminate();
    MobileSDKAPI::Init::s_UserPreferences.DeleteKey(MSDK_PUSH_NOTIFICATION_REGISTRATION_STATE);
    Notification_Reset();
    NotificationCenter::reset();
}

// The notification module asks the SDK to register the application when it
// starts; local notifications reach the device as the SDK builds them, and
// copies share one SDK notification.
TEST_F(OnlineModules, NotificationsRegisterAndScheduleLocalNotifications)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", s_onlineTestKey);
    // Not registered yet, whatever registration an earlier test of the
    // program saw answered.
    MobileSDKAPI::Init::s_UserPreferences.DeleteKey(MSDK_PUSH_NOTIFICATION_REGISTRATION_STATE);
    Notification_Reset();
    NotificationCenter::reset();
    LocalNotifications::reset();
    DeviceLocale::set("US", "en-US", "9.0");
    Notification_Init();
    ScriptedSdk::statusPolls = 0;
    start();
    ShellRunLoop::main().runHandOvers(); // the device is asked on the main thread
    EXPECT_EQ(NotificationCenter::getSettingsRequestCount(), 1u);
    Module* notifications = module(&M::notificationModuleIndex);
    EXPECT_EQ(notifications->getState(), Module::State_Disconnected);
    for (int frame = 0; frame < 5; ++frame)
        services.update();
    EXPECT_TRUE(notifications->isConnected()); // follows the SDK module

    {
        online::LocalNotification fact;
        ASSERT_NE(fact.getNotification(), nullptr);
        fact.setTitle("QZ3");
        fact.setBody("A fact");
        fact.setTitle(nullptr); // ignored
        fact.setFireDate("2027-01-02 10:00:00");
        fact.setIsDisplayed(false); // leaves it as it was
        const msdk_LocalNotificationRecord* record = fact.getNotification()->record;
        EXPECT_STREQ(record->title, "QZ3");
        EXPECT_STREQ(record->body, "A fact");
        EXPECT_TRUE(record->displayed);
        online::LocalNotification copy = fact;
        EXPECT_EQ(copy.getNotification(), fact.getNotification());
        fact.schedule();
        copy.schedule();
    }
    const std::vector<UILocalNotification> scheduled = LocalNotifications::scheduledNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].alertBody, "A fact");
    EXPECT_EQ(scheduled[1].fireDate, "2027-01-02 10:00:00");

    online::LocalNotification::cancelAll();
    EXPECT_EQ(LocalNotifications::getPendingCount(), 0u);
    services.terminate();
    Notification_Reset();
    NotificationCenter::reset();
    LocalNotifications::reset();
}
} // namespace
} // namespace ZOR
