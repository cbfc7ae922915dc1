#include "../../core/file/FileTestSupport.h"

#include "AppHooksScope.h"
#include "adapters/Adapter_WWISE/AudioInterrupt.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/AdaptersInterfaces/videoHandle.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/localisation/SmartLocId.h"
#include "engine/singleton/Singletons.h"
#include "engine/video/MoviePlayer.h"
#include "platform/files/MainBundle.h"
#include "platform/media/AudioSession.h"
#include "platform/media/PlatformMoviePlayer.h"
#include "platform/shell/ShellRunLoop.h"
#include "platform/shell/ShellScript.h"
#include "platform/soundengine/SoundEngine.h"
#include "platform/system/PlatformSystem.h"

#include <cstring>
#include <string>

using namespace ZOR;

namespace
{
// A started engine driver with a package holding two movies and a teaser.
class MoviePlayback : public ::testing::Test
{
    // The driver's tables go with the case.
    ZOR::Test::AppHooksScope m_hooks;

protected:
    MoviePlayback() : m_data("movies_data")
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        writeFileText(m_data / "video/intro.mp4", "not a real movie");
        writeFileText(m_data / "video/comingnext_chapter2.mp4", "teaser");
        MainBundle::setResourceFolder(m_data.path().c_str());
        MXL_IOSEngine::resetState();
        MXL_IOSEngine::installPlatformHooks();
        MXL_IOSEngine::setMainView(&m_mainView);
        MXL_IOSEngine::m_MXLInitComplete = 1;
        PlatformMoviePlayer::setPlaybackDuration(0.5);
        AudioSession::reset();
    }
    ~MoviePlayback() override
    {
        MXL_IOSEngine::resetState();
        AudioSession::reset();
        PlatformMoviePlayer::setPlaybackDuration(2.0);
        MainBundle::setResourceFolder(nullptr);
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    static void refreshes(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            ShellRunLoop::main().runRefresh();
    }

    TempFolder m_data;
    ShellView m_mainView;
};

TEST_F(MoviePlayback, ANameGivenBeforeTheEngineStartedIsCutAt1023Bytes)
{
    MXL_IOSEngine::m_MXLInitComplete = 0;
    const std::string longName(2000, 'm');
    MXL_IOSEngine::playMovie(longName.c_str());
    EXPECT_EQ(MXL_IOSEngine::m_moviePlayerRequested, 1u);
    EXPECT_EQ(std::strlen(MXL_IOSEngine::m_nextMovie), 1023u);
    EXPECT_FALSE(MXL_IOSEngine::isMoviePlaying());
    MXL_IOSEngine::playMovie("intro");
    EXPECT_STREQ(MXL_IOSEngine::m_nextMovie, "intro");
}

TEST_F(MoviePlayback, AMoviePlaysForItsDurationThenFinishes)
{
    const u32 created = PlatformMoviePlayer::getCreatedCount();
    MXL_IOSEngine::m_touchScreenWidth = 1136;
    MXL_IOSEngine::m_touchScreenHeight = 640;
    MXL_IOSEngine::playMovie("intro");
    ASSERT_TRUE(MXL_IOSEngine::isMoviePlaying());
    const PlatformMoviePlayer& player = *MXL_IOSEngine::m_moviePlayer;
    EXPECT_EQ(player.repeatMode(), PlatformMoviePlayer::RepeatMode_None);
    EXPECT_EQ(player.scalingMode(), 2);
    EXPECT_FALSE(player.controlsVisible());
    EXPECT_FALSE(player.isFullscreen());
    EXPECT_EQ(player.view().superview, &m_mainView);
    EXPECT_EQ(player.view().frame[2], 1136.0f);
    EXPECT_EQ(player.view().center[1], 320.0f);
    EXPECT_EQ(player.view().backgroundColor[3], 1.0f);
    EXPECT_NE(std::string(player.filePath()).find("video/intro.mp4"), std::string::npos);

    // A second request while one plays, and a missing movie, make no player.
    MXL_IOSEngine::playMovie("intro");
    EXPECT_EQ(PlatformMoviePlayer::getCreatedCount(), created + 1);

    refreshes(29);
    EXPECT_TRUE(MXL_IOSEngine::isMoviePlaying());
    refreshes(1);
    EXPECT_FALSE(MXL_IOSEngine::isMoviePlaying());

    MXL_IOSEngine::playMovie("missing");
    EXPECT_FALSE(MXL_IOSEngine::isMoviePlaying());
    EXPECT_EQ(PlatformMoviePlayer::getCreatedCount(), created + 1);
}

TEST_F(MoviePlayback, TeasersLoopInAReducedWindow)
{
    struct Case
    {
        u32 deviceWidth;
        u32 deviceHeight;
        f32 factor;
    };
    const Case cases[] = {{960, 640, 0.4f}, {1136, 640, 0.55f}, {1024, 768, 0.55f}, {2048, 1536, 0.55f}};
    for (const Case& c : cases)
        EXPECT_EQ(MXL_IOSEngine::teaserScaleFactor(c.deviceWidth, c.deviceHeight), c.factor) << c.deviceWidth;

    MXL_IOSEngine::m_deviceWidth = 960;
    MXL_IOSEngine::m_deviceHeight = 640;
    MXL_IOSEngine::m_touchScreenWidth = 480;
    MXL_IOSEngine::m_touchScreenHeight = 320;
    MXL_IOSEngine::playMovie("comingnext_chapter2");
    ASSERT_TRUE(MXL_IOSEngine::isMoviePlaying());
    const PlatformMoviePlayer::View& view = MXL_IOSEngine::m_moviePlayer->view();
    EXPECT_FLOAT_EQ(view.frame[2], 0.4f * (640.0f * 1.778f / 960.0f) * 480.0f);
    EXPECT_FLOAT_EQ(view.frame[3], 0.4f * 320.0f);
    EXPECT_EQ(view.center[0], 240.0f);
    EXPECT_FLOAT_EQ(view.center[1], 320.0f * 0.9f * 0.5f);
    EXPECT_EQ(MXL_IOSEngine::m_moviePlayer->repeatMode(), PlatformMoviePlayer::RepeatMode_One);
    refreshes(120);
    EXPECT_TRUE(MXL_IOSEngine::isMoviePlaying());
    MXL_IOSEngine::stopMovie();
    EXPECT_FALSE(MXL_IOSEngine::isMoviePlaying());
    MXL_IOSEngine::stopMovie();
}

TEST_F(MoviePlayback, APausedMovieThatHasNotEndedPlaysOn)
{
    MXL_IOSEngine::playMovie("intro");
    ASSERT_TRUE(MXL_IOSEngine::isMoviePlaying());
    MXL_IOSEngine::m_moviePlayer->pause();
    EXPECT_EQ(MXL_IOSEngine::m_moviePlayer->playbackState(), PlatformMoviePlayer::PlaybackState_Playing);
}

TEST_F(MoviePlayback, TheVideoHandleClosesWhenThePlatformMovieEnds)
{
    VideoAdapter* video = VideoAdapter::create();
    ResourceID resource;
    videoHandle* handle = video->open(Path("video/intro.mp4"), 0, 0, false, resource);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(MXL_IOSEngine::isMoviePlaying());
    video->render();
    EXPECT_TRUE(video->isPlaying(handle));
    refreshes(30);
    video->render();
    EXPECT_FALSE(video->isPlaying(handle));
    EXPECT_FALSE(video->isPlaying());

    // A stop through the handle stops the platform's movie at once.
    videoHandle* second = video->open(Path("video/intro.mp4"), 0, 0, false, resource);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(MXL_IOSEngine::isMoviePlaying());
    second->stop();
    EXPECT_FALSE(MXL_IOSEngine::isMoviePlaying());
    video->destroy();
    delete video;
}

class MovieLog : public IMoviePlayerListener
{
public:
    void onMovieStarted() override { m_log += "started;"; }
    void onMovieStopped() override { m_log += "stopped;"; }
    void onMoviePaused() override { m_log += "paused;"; }
    void onFadeInEnded() override { m_log += "faded;"; }
    std::string m_log;
};

TEST_F(MoviePlayback, TheMoviePlayerHearsTheEndOfTheHostMovie)
{
    struct Case
    {
        const char* path;
        u32 refreshesBeforeEnd; // display refreshes while the movie still plays
    };
    // A 0.5 s movie lasts 30 refreshes; a missing file plays nothing.
    const Case cases[] = {{"video/intro.mp4", 29}, {"video/missing.mp4", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        VideoAdapter* video = VideoAdapter::create();
        MovieLog listener;
        {
            MoviePlayer player(&listener);
            player.setFadeInTime(0.25f);
            ResourceID resource;
            ASSERT_NE(player.play(Path(c.path), 0, 0, false, resource), nullptr);
            for (u32 i = 0; i < c.refreshesBeforeEnd; ++i)
            {
                refreshes(1);
                video->update(1.0f / 60.0f);
                video->render();
                player.update(1.0f / 60.0f);
            }
            EXPECT_TRUE(player.hasMovie());
            refreshes(1);
            video->render();
            player.update(1.0f / 60.0f);
            EXPECT_FALSE(player.hasMovie());
            // The platform reports no time: the fade-in never ends.
            EXPECT_EQ(listener.m_log, "started;stopped;");
            EXPECT_EQ(video->getHandleCount(), 0u);
        }
        video->destroy();
        delete video;
    }
}

class SoundAlert : public MoviePlayback
{
protected:
    SoundAlert()
    {
        m_localisation.localisation.texts[static_cast<u32>(m_localisation.getTextLanguage())][2428u].text =
            String8("Sound");
        m_localisation.localisation.texts[static_cast<u32>(m_localisation.getTextLanguage())][2429u].text =
            String8("Sound was interrupted.");
        m_localisation.localisation.texts[static_cast<u32>(m_localisation.getTextLanguage())][2430u].text =
            String8("OK");
        m_previous = Singletons::m_this->m_localisationManager;
        Singletons::m_this->m_localisationManager = &m_localisation;
        m_delegate.init();
        MXL_IOSEngine::m_soundAlertDelegate = &m_delegate;
        Wwise::listenToAudioSessionInterruption();
        SoundEngine::WakeupFromSuspend();
    }
    ~SoundAlert() override { Singletons::m_this->m_localisationManager = m_previous; }

    LocalisationManager m_localisation;
    LocalisationManager* m_previous = nullptr;
    AudioInterrupt m_delegate;
};

TEST_F(SoundAlert, AnInterruptionShowsTheAlertAndItsEndResumesTheAudio)
{
    AudioSession::postInterruption(true);
    EXPECT_TRUE(SoundEngine::IsSuspended());
    ASSERT_NE(MXL_IOSEngine::m_soundAlertView, nullptr);
    EXPECT_STREQ(MXL_IOSEngine::m_soundAlertView->title, "Sound");
    EXPECT_STREQ(MXL_IOSEngine::m_soundAlertView->message, "Sound was interrupted.");
    EXPECT_STREQ(MXL_IOSEngine::m_soundAlertView->cancelButton, "OK");
    EXPECT_EQ(MXL_IOSEngine::m_soundAlertView->delegate, &m_delegate);
    EXPECT_TRUE(m_delegate.isInterrupted());

    // The end dismisses the alert and resumes the audio without a tap.
    AudioSession::postInterruption(false);
    EXPECT_EQ(MXL_IOSEngine::m_soundAlertView, nullptr);
    EXPECT_FALSE(m_delegate.isInterrupted());
    EXPECT_FALSE(SoundEngine::IsSuspended());

    // Initialising the delegate starts it uninterrupted.
    m_delegate.setIsInterrupted(true);
    m_delegate.init();
    EXPECT_FALSE(m_delegate.isInterrupted());
}

TEST_F(SoundAlert, TheAlertButtonResumesTheAudioOnce)
{
    AudioSession::postInterruption(true);
    ASSERT_NE(MXL_IOSEngine::m_soundAlertView, nullptr);
    m_delegate.alertViewClickedButtonAtIndex(0);
    EXPECT_EQ(MXL_IOSEngine::m_soundAlertView, nullptr);
    EXPECT_FALSE(m_delegate.isInterrupted());
    EXPECT_FALSE(SoundEngine::IsSuspended());
    // The interruption's end then finds no alert; a second resume only logs.
    AudioSession::postInterruption(false);
    EXPECT_EQ(MXL_IOSEngine::m_soundAlertView, nullptr);
    m_delegate.resumeAudio();
    EXPECT_FALSE(m_delegate.isInterrupted());
}

TEST(MovieScript, InterruptionAndMovieLengthCommands)
{
    ShellScript script;
    ASSERT_TRUE(script.parse("interruption began\nmoviesecs 1.5\ninterruption ended\n"));
    ASSERT_EQ(script.count(), 3u);
    EXPECT_EQ(script.command(0).kind, ShellScriptCommand::Kind::Interruption);
    EXPECT_EQ(script.command(0).value, 1);
    EXPECT_EQ(script.command(1).kind, ShellScriptCommand::Kind::MovieSeconds);
    EXPECT_EQ(script.command(1).seconds, 1.5f);
    EXPECT_EQ(script.command(2).value, 0);
    const char* bad[] = {"interruption",   "interruption maybe",    "moviesecs", "moviesecs 0", "moviesecs -2",
                         "moviesecs 5000", "interruption began now"};
    for (const char* text : bad)
        EXPECT_FALSE(script.parse(text)) << text;
}
} // namespace
