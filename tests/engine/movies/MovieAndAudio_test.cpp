#include "../components/ComponentTestSupport.h"
#include "engine/hooks/TRCGameManagerHooks.h"

#include "MemoryFileManager.h"
#include "ReusedBlock.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/AdaptersInterfaces/videoHandle.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "engine/actors/components/MoviePlayerComponent.h"
#include "engine/display/Texture.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/IEventListener.h"
#include "engine/events/SequenceEvents.h"
#include "engine/hooks/EngineDriverHooks.h"
#include "engine/resources/ResourceManager.h"
#include "engine/video/MoviePlayer.h"
#include "engine/video/VideoResource.h"

#include "EngineHookEntry.h"
#include "EngineHooksScope.h"
#include "engine/hooks/ActorComponentHooks.h"
#include <cstddef>
#include <new>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// Two distinct textures. Materials count references on them; the extra
// client taken here keeps them out of the resource manager's pending list, so
// that no fixture's manager ever frees them.
Texture* pinnedTexture(const char* name)
{
    Texture* texture = new Texture(Path(name));
    texture->newClient();
    return texture;
}
ResourceID initialTexture()
{
    static Texture* const s_texture = pinnedTexture("movie_initial.tga");
    return ResourceID(s_texture);
}
ResourceID movieTexture()
{
    static Texture* const s_texture = pinnedTexture("movie_decoded.tga");
    return ResourceID(s_texture);
}

// ---- Audio requests.

EventPlayMovie* makeStopMovieEvent()
{
    EventPlayMovie* event = new EventPlayMovie();
    event->setPlay(false);
    return event;
}

TEST(AudioRequest, PlayRequestDefaults)
{
    const AudioPlayRequest request(5);
    EXPECT_EQ(request.soundId, 5u);
    EXPECT_EQ(u32(request.metronome), 4u);
    EXPECT_EQ(request.playAt, 0u);
    EXPECT_FALSE(request.syncId.isValid());
    EXPECT_FALSE(request.receiver.isValid());
    EXPECT_FALSE(request.object.isValid());
    EXPECT_FALSE(request.playOption);
    EXPECT_FALSE(request.trackPlayPosition);
    EXPECT_EQ(request.onPlayEvent, nullptr);

    const AudioPlayRequest full(7, ObjectRef(0x123u), true, MetronomeType_1, 3, StringID(0x42u), true);
    EXPECT_EQ(full.object.getValue(), 0x123u);
    EXPECT_TRUE(full.playOption);
    EXPECT_EQ(full.metronome, MetronomeType_1);
    EXPECT_EQ(full.playAt, 3u);
    EXPECT_EQ(full.syncId.getId(), 0x42u);
    EXPECT_TRUE(full.trackPlayPosition);
}

TEST(AudioRequest, CopiesOwnIndependentEvents)
{
    EventPlayMovie* prototype = makeStopMovieEvent();
    AudioPlayRequest* first = new AudioPlayRequest(9);
    first->setOnPlayEvent(prototype);
    delete prototype;
    ASSERT_NE(first->onPlayEvent, nullptr);

    AudioPlayRequest second(*first);
    ASSERT_NE(second.onPlayEvent, nullptr);
    EXPECT_NE(second.onPlayEvent, first->onPlayEvent);
    // Deleting the source leaves the copy's event intact (the sanitizer
    // catches a shared one).
    delete first;
    ASSERT_TRUE(second.onPlayEvent->IsClassCRC(EventPlayMovie::GetClassCRCStatic()));
    EXPECT_FALSE(static_cast<EventPlayMovie*>(second.onPlayEvent)->getPlay());

    // Assigning a request without event deletes the held one.
    const AudioPlayRequest empty(1);
    second = empty;
    EXPECT_EQ(second.onPlayEvent, nullptr);
    EXPECT_EQ(second.soundId, 1u);

    // Giving a request its own event again, and self-assignment, keep one valid copy.
    AudioSendEventRequest self;
    EventPlayMovie play;
    self.setOnPlayEvent(&play);
    self.setOnPlayEvent(self.onPlayEvent);
    ASSERT_NE(self.onPlayEvent, nullptr);
    self = self;
    ASSERT_NE(self.onPlayEvent, nullptr);
    EXPECT_TRUE(static_cast<EventPlayMovie*>(self.onPlayEvent)->getPlay());
    self.setOnPlayEvent(nullptr);
    EXPECT_EQ(self.onPlayEvent, nullptr);
}

// ---- Cross-promotion tracking tags.

class EventRecorder : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventCrossPromotion::GetClassCRCStatic()))
        {
            const EventCrossPromotion* promo = static_cast<const EventCrossPromotion*>(event);
            m_promotions.push_back({promo->getOrigin(), promo->getUserAction(), promo->getPromotionName().cStr()});
        }
    }
    struct Promotion
    {
        i32 origin;
        i32 action;
        std::string name;
    };
    std::vector<Promotion> m_promotions;
};

class WithEventManager
{
public:
    WithEventManager()
    {
        m_previous = Singletons::m_this->m_eventManager;
        Singletons::m_this->m_eventManager = &m_manager;
    }
    ~WithEventManager() { Singletons::m_this->m_eventManager = m_previous; }
    EventManager m_manager;
    EventManager* m_previous = nullptr;
};

TEST(CrossPromotionTracking, TagsBroadcastTheirPromotionEvent)
{
    String8::createThreadsData();
    {
        struct Case
        {
            u32 kind;
            bool broadcast;
            i32 origin;
            i32 action;
            const char* name; // expected promotion name
            bool cleared;
        };
        const Case cases[] = {
            {2, false, 0, 0, "", true},  {3, true, 1, 2, "promo", false}, {5, true, 2, 2, "promo", true},
            {6, true, 2, 1, "", true},   {8, true, 2, 2, "promo", true},  {4, false, 0, 0, "", false},
            {7, false, 0, 0, "", false},
        };
        for (const Case& c : cases)
        {
            WithEventManager events;
            EventRecorder recorder;
            events.m_manager.registerEvent(EventCrossPromotion::GetClassCRCStatic(), &recorder);
            CrossPromotionAdapter promo;
            promo.setPendingPromotion(String8("promo"));
            promo.sendTrackingTag(online::CrossPromotionEnum(1));
            promo.sendTrackingTag(online::CrossPromotionEnum(c.kind));
            SCOPED_TRACE(c.kind);
            ASSERT_EQ(recorder.m_promotions.size(), c.broadcast ? 1u : 0u);
            if (c.broadcast)
            {
                EXPECT_EQ(recorder.m_promotions[0].origin, c.origin);
                EXPECT_EQ(recorder.m_promotions[0].action, c.action);
                EXPECT_EQ(recorder.m_promotions[0].name, c.name);
            }
            EXPECT_EQ(promo.getPendingPromotion().isEmpty(), c.cleared);
            EXPECT_EQ(promo.isWaitingForNewsClose(), !c.cleared);
        }
        // Without a pending promotion, closing the news broadcasts (1, 1).
        WithEventManager events;
        EventRecorder recorder;
        events.m_manager.registerEvent(EventCrossPromotion::GetClassCRCStatic(), &recorder);
        CrossPromotionAdapter promo;
        promo.sendTrackingTag(online::CrossPromotionEnum(2));
        ASSERT_EQ(recorder.m_promotions.size(), 1u);
        EXPECT_EQ(recorder.m_promotions[0].origin, 1);
        EXPECT_EQ(recorder.m_promotions[0].action, 1);
    }
    String8::deleteThreadsData();
}

// ---- The platform's movie player, as the engine driver offers it to the
// video handle: tests say when the movie ends.

// A platform that reports the movie's time (the iOS handle does not): the
// handles it opens last 10 s and are at the time the test sets.
class TimedHandle : public videoHandle
{
public:
    static inline f32 s_time = 0.0f;
    TimedHandle() { m_duration = 10.0f; }
    bool getCurrentTime(f32& time) const override
    {
        time = s_time;
        return true;
    }
};

class TimedVideo : public VideoAdapter
{
public:
    TimedVideo() { _instance = this; }

protected:
    videoHandle* createHandle(bool) override { return new TimedHandle(); }
};

struct FakePlatformMovies
{
    static inline std::vector<std::string> played;
    static inline u32 stops = 0;
    static inline bool playing = false;

    static void play(const char* name)
    {
        played.push_back(name);
        playing = true;
    }
    static void stop()
    {
        ++stops;
        playing = false;
    }
    static bool isPlaying() { return playing; }

    explicit FakePlatformMovies(VideoAdapter* adapter = nullptr)
    {
        played.clear();
        stops = 0;
        playing = false;
        ZOR::Test::setEngineHookEntry(&EngineDriverHooks::playMovie, &play);
        ZOR::Test::setEngineHookEntry(&EngineDriverHooks::stopMovie, &stop);
        ZOR::Test::setEngineHookEntry(&EngineDriverHooks::isMoviePlaying, &isPlaying);
        m_video = adapter ? adapter : VideoAdapter::create();
    }
    ~FakePlatformMovies()
    {
        m_video->destroy();
        delete m_video;
    }
    // The movie functions go with the stand-in.
    ZOR::Test::EngineHooksScope m_hooks;
    VideoAdapter* m_video = nullptr;
};

class ListenerLog : public IMoviePlayerListener
{
public:
    void onMovieStarted() override { m_log += "started;"; }
    void onMovieStopped() override { m_log += "stopped;"; }
    void onMoviePaused() override { m_log += "paused;"; }
    void onFadeInEnded() override { m_log += "faded;"; }
    std::string m_log;
};

// Records what the open movie asks of the graphics adapter.
class DisplayAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "display"; }
    void setVertexShaderConstantF(u32, const f32*, u32) override {}
    void setPixelShaderConstantF(u32, const f32*, u32) override {}
    void drawViewFrame(View&) override {}
    bool setScreenProtection(bool on) override
    {
        m_protection = on;
        ++m_protectionCalls;
        return true;
    }
    void seForceWriteAplha(bool on) override { m_forceAlpha = on; }
    bool m_protection = true;
    u32 m_protectionCalls = 0;
    bool m_forceAlpha = false;
};

class MoviePlayerTest : public ::testing::Test
{
protected:
    MoviePlayerTest() { String8::createThreadsData(); }
    ~MoviePlayerTest() override { String8::deleteThreadsData(); }
};

TEST_F(MoviePlayerTest, ListenerHearsStartPauseAndTheEndInOrder)
{
    FakePlatformMovies platform;
    ListenerLog listener;
    MoviePlayer player(&listener);
    player.setLoop(true);
    player.setOption1(false);
    player.setOption2(true);
    ResourceID resource;
    videoHandle* handle = player.play(Path("video/intro_logo.mp4"), 0, 0, false, resource);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle, player.getHandle());
    ASSERT_EQ(FakePlatformMovies::played.size(), 1u);
    EXPECT_EQ(FakePlatformMovies::played[0], "intro_logo");
    EXPECT_TRUE(handle->getLoop());
    EXPECT_FALSE(handle->getOption1());
    EXPECT_TRUE(handle->getOption2());

    player.pause();
    EXPECT_TRUE(handle->isPaused());
    EXPECT_EQ(listener.m_log, "started;paused;");

    // Still playing: the frame's render keeps the handle.
    platform.m_video->render();
    player.update(1.0f / 30.0f);
    EXPECT_TRUE(player.hasMovie());

    // The platform's movie ended: render stops the handle, the player's next
    // update closes it and tells the listener.
    FakePlatformMovies::playing = false;
    platform.m_video->render();
    player.update(1.0f / 30.0f);
    EXPECT_FALSE(player.hasMovie());
    EXPECT_EQ(listener.m_log, "started;paused;stopped;");
    EXPECT_EQ(platform.m_video->getHandleCount(), 0u);
    EXPECT_EQ(FakePlatformMovies::stops, 0u);
    // Nothing more to stop, close or pause.
    player.stop();
    player.pause();
    player.update(1.0f);
    EXPECT_EQ(listener.m_log, "started;paused;stopped;");
}

TEST_F(MoviePlayerTest, StopFailureAndEmptyPath)
{
    FakePlatformMovies platform;
    ListenerLog listener;
    MoviePlayer player(&listener);
    ResourceID resource;

    EXPECT_EQ(player.play(Path(""), 0, 0, false, resource), nullptr);
    EXPECT_FALSE(player.hasTriedToPlay());
    EXPECT_EQ(listener.m_log, "");

    // Only mp4 movies play: the failure is told at once and counts as a try.
    EXPECT_EQ(player.play(Path("video/intro.bik"), 0, 0, false, resource), nullptr);
    EXPECT_TRUE(player.hasTriedToPlay());
    EXPECT_EQ(listener.m_log, "stopped;");

    listener.m_log.clear();
    videoHandle* handle = player.play(Path("video/intro.mp4"), 0, 0, false, resource);
    // An empty path keeps the open movie and answers it.
    EXPECT_EQ(player.play(Path(""), 0, 0, false, resource), handle);
    player.stop();
    EXPECT_EQ(listener.m_log, "started;stopped;");
    EXPECT_EQ(FakePlatformMovies::stops, 1u);
    EXPECT_FALSE(player.hasMovie());
    EXPECT_EQ(platform.m_video->getHandleCount(), 0u);

    // A movie played while another is open closes that one first (its
    // handle would otherwise stay open and out of reach).
    listener.m_log.clear();
    player.play(Path("video/intro.mp4"), 0, 0, false, resource);
    videoHandle* second = player.play(Path("video/outro.mp4"), 0, 0, false, resource);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(player.getHandle(), second);
    EXPECT_EQ(platform.m_video->getHandleCount(), 1u);
    EXPECT_EQ(listener.m_log, "started;stopped;started;");
    player.stop();
    EXPECT_EQ(platform.m_video->getHandleCount(), 0u);
}

TEST_F(MoviePlayerTest, OnThePlatformPlayerNoFadeRuns)
{
    FakePlatformMovies platform;
    ListenerLog listener;
    MoviePlayer player(&listener);
    player.setFadeInTime(1.0f);
    player.setFadeOutTime(1.0f);
    ResourceID resource;
    videoHandle* handle = player.play(Path("video/intro.mp4"), 0, 0, false, resource);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(player.isFading());
    f32 time = 5.0f;
    EXPECT_FALSE(handle->getCurrentTime(time));
    EXPECT_EQ(time, 0.0f);
    for (int i = 0; i < 90; ++i)
        player.update(1.0f / 30.0f);
    EXPECT_EQ(handle->getOpacity(), 1.0f);
    EXPECT_EQ(listener.m_log, "started;");
}

TEST_F(MoviePlayerTest, FadesFollowTheReportedTime)
{
    FakePlatformMovies platform(new TimedVideo());
    ListenerLog listener;
    MoviePlayer player(&listener);
    player.setFadeInTime(0.5f);
    player.setFadeOutTime(2.0f);
    TimedHandle::s_time = 0.0f;
    ResourceID resource;
    videoHandle* handle = player.play(Path("video/intro.mp4"), 0, 0, false, resource);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(player.getDuration(), 10.0f);

    struct Step
    {
        f32 time; // the movie's time at this update
        f32 dt;
        f32 opacity; // the handle's opacity after it
        const char* log;
    };
    const Step steps[] = {
        {0.0f, 0.25f, 0.5f, "started;"},
        {0.25f, 0.25f, 1.0f, "started;faded;"},
        {5.0f, 0.25f, 1.0f, "started;faded;"},
        // 1.5 s left: the fade-out begins 0.5 s into its 2 s.
        {8.5f, 0.25f, 1.0f, "started;faded;stopped;"},
        {8.75f, 0.5f, 0.5f, "started;faded;stopped;"},
        {9.75f, 1.0f, 0.0f, "started;faded;stopped;faded;"},
        // The ended fade-out does not begin again.
        {9.9f, 0.1f, 0.0f, "started;faded;stopped;faded;"},
        {10.0f, 0.1f, 0.0f, "started;faded;stopped;faded;"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.time);
        TimedHandle::s_time = step.time;
        player.update(step.dt);
        EXPECT_FLOAT_EQ(handle->getOpacity(), step.opacity);
        EXPECT_EQ(listener.m_log, step.log);
    }
    player.stop();
    EXPECT_EQ(listener.m_log, "started;faded;stopped;faded;stopped;");
}

// A release allocator hands a freed block to the next allocation of its size
// (the sanitizer build never does): the handles of this adapter all live in
// one block that is reused the same way.
class ReusedBlockHandle : public videoHandle, public Test::ReusedBlock<ReusedBlockHandle>
{
};

class ReusedBlockVideo : public VideoAdapter
{
public:
    ReusedBlockVideo() { _instance = this; }

protected:
    videoHandle* createHandle(bool) override { return new ReusedBlockHandle(); }
};

// The adapter closes the player's handle behind its back, then (in the second
// case) opens another movie whose handle lands where the first one was: the
// player reaches neither.
TEST_F(MoviePlayerTest, AHandleClosedOrReplacedElsewhereIsNotReached)
{
    for (const bool replaced : {false, true})
    {
        SCOPED_TRACE(replaced ? "replaced" : "closed");
        FakePlatformMovies platform(new ReusedBlockVideo());
        ListenerLog listener;
        MoviePlayer player(&listener);
        ResourceID resource;
        videoHandle* handle = player.play(Path("video/intro.mp4"), 0, 0, false, resource);
        ASSERT_NE(handle, nullptr);
        platform.m_video->close(handle);
        videoHandle* other = nullptr;
        if (replaced)
        {
            other = platform.m_video->open(Path("video/other.mp4"), 0, 0, false, resource);
            ASSERT_EQ(other, handle) << "the block was not reused";
        }

        EXPECT_FALSE(player.hasMovie());
        EXPECT_EQ(player.getHandle(), nullptr);
        player.pause();
        player.stop();
        player.update(0.1f); // the movie is over for the player as well
        EXPECT_FALSE(player.hasMovie());
        EXPECT_EQ(listener.m_log, "started;stopped;");
        if (other)
        {
            EXPECT_FALSE(other->isPaused());
            EXPECT_FALSE(other->isStopped());
            EXPECT_EQ(platform.m_video->getHandleCount(), 1u);
        }
    }
}

TEST_F(MoviePlayerTest, AnOpenMovieHoldsTheScreenStateUntilItEnds)
{
    enum class End
    {
        Stop,
        PlatformEnd,
        AdapterClose,
    };
    struct Case
    {
        End end;
        bool keepProtection;
    };
    const Case cases[] = {{End::Stop, false}, {End::PlatformEnd, false}, {End::AdapterClose, false}, {End::Stop, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.end) * 2 + int(c.keepProtection));
        FakePlatformMovies platform;
        DisplayAdapter gfx;
        ResourceID resource;
        MoviePlayer player;
        // Other files leave the display alone.
        EXPECT_EQ(player.play(Path("video/intro.webm"), 0, 0, false, resource), nullptr);
        EXPECT_EQ(gfx.m_protectionCalls, 0u);
        EXPECT_FALSE(gfx.m_forceAlpha);

        videoHandle* handle = nullptr;
        if (c.keepProtection || c.end == End::AdapterClose)
        {
            // A handle that keeps the protection, opened by hand.
            handle = platform.m_video->open(Path("video/logo.mp4"), 0, 0, false, resource);
            ASSERT_NE(handle, nullptr);
            handle->close(false);
            handle->setKeepScreenProtection(c.keepProtection);
            gfx.m_protectionCalls = 0;
            ASSERT_TRUE(handle->open(Path("video/logo.mp4"), 0, 0, false));
        }
        else
        {
            handle = player.play(Path("video/intro.mp4"), 0, 0, false, resource);
            ASSERT_NE(handle, nullptr);
        }
        EXPECT_EQ(gfx.m_protection, c.keepProtection);
        EXPECT_TRUE(gfx.m_forceAlpha);

        switch (c.end)
        {
        case End::Stop:
            if (c.keepProtection)
                handle->stop(), platform.m_video->close(handle);
            else
                player.stop();
            break;
        case End::PlatformEnd:
            FakePlatformMovies::playing = false;
            platform.m_video->render();
            EXPECT_TRUE(handle->isStopped());
            EXPECT_FALSE(handle->isOpen());
            player.update(0.0f);
            EXPECT_FALSE(player.hasMovie());
            break;
        case End::AdapterClose:
            platform.m_video->close(handle);
            break;
        }
        EXPECT_TRUE(gfx.m_protection);
        EXPECT_FALSE(gfx.m_forceAlpha);
        EXPECT_EQ(gfx.m_protectionCalls, c.keepProtection ? 0u : 2u);
    }
}

TEST_F(MoviePlayerTest, HandleFollowsTheGamePauseLevel)
{
    static u32 s_level = 0;
    const ZOR::Test::EngineHooksScope engineHooks;
    TRCGameManagerHooks hooks;
    hooks.getCurrentPauseLevel = []() { return s_level; };
    setTRCGameManagerHooks(hooks);
    {
        FakePlatformMovies platform;
        ResourceID resource;
        videoHandle* handle = platform.m_video->open(Path("video/intro.mp4"), 0, 0, false, resource);
        ASSERT_NE(handle, nullptr);
        struct Step
        {
            u32 level;
            bool pauseFirst; // the player pauses the movie before this update
            bool paused;
            bool byGame;
        };
        const Step steps[] = {
            {2, false, true, true},  {3, false, true, true},  {1, false, false, false},
            {0, true, true, false},  {2, false, true, false}, // paused already: the game did not pause it
            {1, false, true, false},                          // and does not unpause it
        };
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.level);
            s_level = step.level;
            if (step.pauseFirst)
                handle->pause();
            platform.m_video->update(0.1f);
            EXPECT_EQ(handle->isPaused(), step.paused);
            EXPECT_EQ(handle->isPausedByGame(), step.byGame);
        }
        // A stopped handle no longer follows.
        handle->setPaused(false);
        handle->stop();
        s_level = 2;
        platform.m_video->update(0.1f);
        EXPECT_FALSE(handle->isPaused());
    }
}

TEST_F(MoviePlayerTest, TheAttachedMovieResourceNamesTheFileAndIsGivenBack)
{
    ResourceManager resources;
    FakePlatformMovies platform;
    ResourceID movie = resources.newResourceFromFile(Resource::ResourceType_Video, Path("video/cinematic.mp4"));
    ResourceID other = resources.newResourceFromFile(Resource::ResourceType_Video, Path("video/cinematic.bik"));
    ASSERT_TRUE(movie.isValid());
    ASSERT_TRUE(other.isValid());
    ListenerLog listener;
    MoviePlayer player(&listener);

    // The resource's file is played, not the path; the handle holds the
    // resource while it is open.
    videoHandle* handle = player.play(Path("video/menu.mp4"), 0, 0, false, movie);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(FakePlatformMovies::played.size(), 1u);
    EXPECT_EQ(FakePlatformMovies::played[0], "cinematic");
    EXPECT_EQ(handle->getVideoResource(), movie.getResource());
    EXPECT_EQ(movie.getResource()->getClientCount(), 2);
    EXPECT_EQ(movie.getResource()->getLoadCount(), 1);
    player.stop();
    EXPECT_EQ(movie.getResource()->getClientCount(), 1);
    EXPECT_EQ(movie.getResource()->getLoadCount(), 0);

    // A resource that cannot be played is given back at once.
    EXPECT_EQ(player.play(Path("video/menu.mp4"), 0, 0, false, other), nullptr);
    EXPECT_EQ(other.getResource()->getClientCount(), 1);
    EXPECT_EQ(other.getResource()->getLoadCount(), 0);
    EXPECT_EQ(FakePlatformMovies::played.size(), 1u);

    // The platform's end gives it back as well; the caller's reference stays.
    ASSERT_NE(player.play(Path("video/menu.mp4"), 0, 0, false, movie), nullptr);
    FakePlatformMovies::playing = false;
    platform.m_video->render();
    EXPECT_EQ(movie.getResource()->getClientCount(), 1);
    player.update(0.1f);
    EXPECT_EQ(movie.getResource()->getClientCount(), 1);
    EXPECT_EQ(listener.m_log, "started;stopped;stopped;started;stopped;");
    resources.releaseResource(movie);
    resources.releaseResource(other);
    resources.synchronize();
}

// ---- Movie files read whole.

struct AlignedAllocations
{
    struct Call
    {
        u64 size, alignment;
        u32 category;
    };
    static inline std::vector<Call> calls;
    static void* record(u64 size, u64 alignment, MemoryId::ZOR_ALLOCATOR_IDS category, u32 extra)
    {
        calls.push_back({size, alignment, u32(category)});
        return s_previous(size, alignment, category, extra);
    }
    static inline Memory::AlignedMallocCategoryFunction s_previous = nullptr;
    AlignedAllocations()
    {
        calls.clear();
        s_previous = Memory::m_alignedMallocCategoryFunction;
        Memory::m_alignedMallocCategoryFunction = &record;
    }
    ~AlignedAllocations() { Memory::m_alignedMallocCategoryFunction = s_previous; }
};

TEST_F(MoviePlayerTest, VideoFilesAndSubtitlesAreReadIntoAlignedTextureMemory)
{
    InMemoryFileManager files;
    files.put(Path("movies/intro.bik"), "video-bytes");
    files.put(Path("movies/intro.srt"), "1\nhello");
    files.put(Path("movies/teaser.mp4"), "mp4");
    struct Case
    {
        const char* path;
        u32 videoSize; // 0: not loaded
        const char* subtitles;
    };
    const Case cases[] = {
        {"movies/intro.video", 11, "1\nhello"}, // "video" reads the bik and its srt
        {"movies/intro", 11, "1\nhello"},
        {"movies/teaser.mp4", 3, nullptr}, // other extensions read as they are
        {"movies/none.video", 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        VideoResource video{Path(c.path)};
        {
            AlignedAllocations allocations;
            EXPECT_EQ(video.tryLoadFile(), c.videoSize != 0);
            EXPECT_EQ(video.getVideoSize(), c.videoSize);
            ASSERT_EQ(allocations.calls.size(), c.videoSize == 0 ? 0u : (c.subtitles ? 2u : 1u));
            for (const AlignedAllocations::Call& call : allocations.calls)
            {
                EXPECT_EQ(call.alignment, 64u);
                EXPECT_EQ(call.category, 35u);
            }
            if (c.subtitles)
            {
                EXPECT_EQ(allocations.calls[1].size, std::strlen(c.subtitles) + 1); // with its terminator
            }
        }
        if (c.subtitles)
        {
            EXPECT_STREQ(video.getSubtitles(), c.subtitles);
        }
        else
        {
            EXPECT_EQ(video.getSubtitles(), nullptr);
        }
        video.flushPhysicalData();
        EXPECT_EQ(video.getVideoData(), nullptr);
        EXPECT_EQ(video.getVideoSize(), 0u);
    }
}

TEST_F(MoviePlayerTest, WithoutVideoAdapterNothingOpens)
{
    ListenerLog listener;
    MoviePlayer player(&listener);
    ResourceID resource;
    player.play(Path("video/intro.mp4"), 0, 0, false, resource);
    EXPECT_FALSE(player.hasMovie());
    EXPECT_EQ(listener.m_log, "stopped;");
}

// ---- The movie player component.

bool g_loadingScreen = false;
bool loadingScreenActive()
{
    return g_loadingScreen;
}

class MoviePlayerComponentTest : public ComponentWorld
{
protected:
    ZOR::Test::EngineHooksScope m_engineHooks;

    MoviePlayerComponentTest()
    {
        m_components.RegisterObject<TextureGraphicComponent>(TextureGraphicComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<TextureGraphicComponent_Template>(
            TextureGraphicComponent_Template::GetClassCRCStatic());
        g_loadingScreen = false;
        ZOR::Test::setEngineHookEntry(&ActorComponentHooks::isLoadingScreenActive, &loadingScreenActive);
        m_frame = Singletons::m_this->m_frameNumber;
    }
    ~MoviePlayerComponentTest() override
    {
        for (Actor* actor : m_actors)
        {
            actor->onStartDestroy(false);
            // Give the movie resources back while the resource manager lives.
            actor->getResourceContainer().clear();
        }
        m_resources.synchronize();
        Singletons::m_this->m_frameNumber = m_frame;
    }

    MoviePlayerComponent* make(MoviePlayerComponent_Template* tpl, bool withTexture = false, bool loaded = true)
    {
        std::vector<ActorComponent_Template*> entries;
        if (withTexture)
            entries.push_back(new TextureGraphicComponent_Template());
        entries.push_back(tpl);
        const std::string path = "world/movie" + std::to_string(m_actors.size()) + ".tpl";
        cookTemplate(path.c_str(), entries);
        TestActor* actor = loadActor(path.c_str());
        if (loaded)
        {
            actor->getResourceContainer().loadResources();
            loadQueuedResources();
        }
        MoviePlayerComponent* component = actor->GetComponent<MoviePlayerComponent>();
        if (TextureGraphicComponent* texture = actor->GetComponent<TextureGraphicComponent>())
        {
            // The texture component's own texture, then the load copies it.
            GFX_MATERIAL material;
            material.getTextureSet().setTextureResID(TEXSET_ID_DIFFUSE, initialTexture());
            texture->setMaterial(material);
            component->onActorLoaded(Pickable::HotReloadType_None);
        }
        component->onFinalizeLoad();
        return component;
    }

    static MoviePlayerComponent_Template* movieTemplate(const char* path = "video/teaser.mp4")
    {
        MoviePlayerComponent_Template* tpl = new MoviePlayerComponent_Template();
        tpl->m_moviePath = Path(path);
        return tpl;
    }

    void nextFrame() { ++Singletons::m_this->m_frameNumber; }

    // Runs the resource loading the requests of the frame queued (on this
    // thread) and hands the results back.
    void loadQueuedResources()
    {
        m_resources.synchronize();
        if (m_resources.getQueuedCount() != 0)
            m_resources.processPendingLoading();
        m_resources.synchronize();
    }

    ResourceManager m_resources;
    FakePlatformMovies m_platform;
    WithEventManager m_events;
    u32 m_frame = 0;
};

TEST_F(MoviePlayerComponentTest, TemplateFieldsRoundTripInOrder)
{
    MoviePlayerComponent_Template source;
    source.m_moviePath = Path("video/a.mp4");
    source.m_audioTrack = 1;
    source.m_videoTrack = -2;
    source.m_autoPlay = false;
    source.m_fadeInDuration = 0.5f;
    source.m_fadeOutDuration = 2.0f;
    source.m_loadInMemory = true;
    source.m_playToTexture = true;
    source.m_loop = true;
    source.m_playerOption1 = false;
    source.m_playerOption2 = true;
    const std::string bytes = writeFields(source, ESerialize_Data_Load);
    // version, the path (its own layout), then 2 x i32, bool, 2 x float, 5 x bool
    const std::string tail("\0\0\0\1"
                           "\xFF\xFF\xFF\xFE"
                           "\0\0\0\0"
                           "\x3F\0\0\0"
                           "\x40\0\0\0"
                           "\0\0\0\1"
                           "\0\0\0\1"
                           "\0\0\0\1"
                           "\0\0\0\0"
                           "\0\0\0\1",
                           40);
    ASSERT_GT(bytes.size(), tail.size() + 4);
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    MoviePlayerComponent_Template read;
    ASSERT_TRUE(readFields(read, bytes, ESerialize_Data_Load));
    EXPECT_EQ(read.m_moviePath, source.m_moviePath);
    EXPECT_EQ(read.m_videoTrack, -2);
    EXPECT_FALSE(read.m_autoPlay);
    EXPECT_EQ(read.m_fadeOutDuration, 2.0f);
    EXPECT_TRUE(read.m_playerOption2);
    EXPECT_FALSE(readFields(read, bytes.substr(0, bytes.size() - 3), ESerialize_Data_Load));
}

TEST_F(MoviePlayerComponentTest, AutoPlayStartsOnceAfterTheResourceLoaded)
{
    MoviePlayerComponent* movie = make(movieTemplate(), false, false);
    EXPECT_TRUE(movie->getMovieResource().isValid());
    movie->Update(0.033f);
    EXPECT_TRUE(FakePlatformMovies::played.empty()); // resource not loaded yet

    movie->GetActor()->getResourceContainer().loadResources();
    nextFrame();
    movie->Update(0.033f);
    EXPECT_TRUE(FakePlatformMovies::played.empty()); // requested, not loaded yet
    loadQueuedResources();
    nextFrame();
    movie->Update(0.033f);
    ASSERT_EQ(FakePlatformMovies::played.size(), 1u);
    EXPECT_EQ(FakePlatformMovies::played[0], "teaser");
    EXPECT_TRUE(movie->getMoviePlayer().hasMovie());

    // The movie ends; auto-play is used up.
    FakePlatformMovies::playing = false;
    m_platform.m_video->render();
    for (int i = 0; i < 3; ++i)
    {
        nextFrame();
        movie->Update(0.033f);
    }
    EXPECT_FALSE(movie->getMoviePlayer().hasMovie());
    EXPECT_EQ(FakePlatformMovies::played.size(), 1u);
}

TEST_F(MoviePlayerComponentTest, OneUpdatePerFrame)
{
    MoviePlayerComponent_Template* tpl = movieTemplate();
    tpl->m_autoPlay = false;
    tpl->m_loop = true;
    MoviePlayerComponent* movie = make(tpl);
    nextFrame();
    movie->Update(0.033f);
    ASSERT_EQ(FakePlatformMovies::played.size(), 1u);
    EXPECT_EQ(movie->getLastUpdateFrame(), Singletons::m_this->m_frameNumber);
    // A stop followed by a second update in the same frame: nothing restarts.
    EventPlayMovie stop;
    stop.setPlay(false);
    movie->GetActor()->onEvent(&stop);
    EXPECT_FALSE(movie->getMoviePlayer().hasMovie());
    movie->Update(0.033f);
    EXPECT_EQ(FakePlatformMovies::played.size(), 1u);
    // The loop restarts it at the next frame.
    nextFrame();
    movie->Update(0.033f);
    EXPECT_EQ(FakePlatformMovies::played.size(), 2u);
}

TEST_F(MoviePlayerComponentTest, LoadingScreenHoldsRequestsBack)
{
    MoviePlayerComponent_Template* tpl = movieTemplate();
    tpl->m_autoPlay = false;
    MoviePlayerComponent* movie = make(tpl);
    g_loadingScreen = true;
    EventPlayMovie play;
    movie->GetActor()->onEvent(&play);
    EXPECT_TRUE(movie->isPlayRequested());
    nextFrame();
    movie->Update(0.033f);
    EXPECT_TRUE(FakePlatformMovies::played.empty());
    // A stop does not cancel a request that has not started.
    EventPlayMovie stop;
    stop.setPlay(false);
    movie->GetActor()->onEvent(&stop);
    EXPECT_TRUE(movie->isPlayRequested());

    g_loadingScreen = false;
    nextFrame();
    movie->Update(0.033f);
    EXPECT_EQ(FakePlatformMovies::played.size(), 1u);
    EXPECT_FALSE(movie->isPlayRequested());
}

TEST_F(MoviePlayerComponentTest, BroadcastReachesRegisteredComponentsUntilTheyStartToBeDestroyed)
{
    MoviePlayerComponent_Template* first = movieTemplate("video/a.mp4");
    first->m_autoPlay = false;
    MoviePlayerComponent_Template* second = movieTemplate("video/b.mp4");
    second->m_autoPlay = false;
    MoviePlayerComponent* a = make(first);
    MoviePlayerComponent* b = make(second);

    EventPlayMovie play;
    m_events.m_manager.broadcastEvent(&play);
    EXPECT_TRUE(a->isPlayRequested());
    EXPECT_TRUE(b->isPlayRequested());

    b->onStartDestroy(false);
    a->Update(0.033f);
    b->Update(0.033f);
    a->stopMovie(false);
    b->stopMovie(false);
    nextFrame();
    m_events.m_manager.broadcastEvent(&play);
    EXPECT_TRUE(a->isPlayRequested());
    EXPECT_FALSE(b->isPlayRequested());
}

TEST_F(MoviePlayerComponentTest, TextureOutputFollowsTheMovie)
{
    struct Case
    {
        bool loop;
        ResourceID textureAfterEnd; // slot 0 of the texture component once the movie ended
    };
    const Case cases[] = {{false, initialTexture()}, {true, movieTexture()}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.loop);
        MoviePlayerComponent_Template* tpl = movieTemplate();
        tpl->m_playToTexture = true;
        tpl->m_loop = c.loop;
        MoviePlayerComponent* movie = make(tpl, true);
        TextureGraphicComponent* texture = movie->getTextureComponent();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(movie->getInitialMaterial().getTextureSet().getTextureResID(TEXSET_ID_DIFFUSE), initialTexture());

        nextFrame();
        movie->Update(0.033f);
        ASSERT_TRUE(movie->getMoviePlayer().hasMovie());
        EXPECT_TRUE(movie->getMoviePlayer().getHandle()->hasTextureTarget());
        // A decoded frame arrives in the movie's texture.
        movie->getMoviePlayer().getHandle()->setTexture(movieTexture());
        nextFrame();
        movie->Update(0.033f);
        EXPECT_EQ(texture->getMaterial().getTextureSet().getTextureResID(TEXSET_ID_DIFFUSE), movieTexture());

        movie->stopMovie(false);
        EXPECT_FALSE(movie->getMoviePlayer().hasMovie());
        FakePlatformMovies::playing = false;
        nextFrame();
        // The update that restarts a looped movie keeps the last texture; the
        // non-looped one gets its initial texture back.
        movie->Update(0.033f);
        EXPECT_EQ(texture->getMaterial().getTextureSet().getTextureResID(TEXSET_ID_DIFFUSE), c.textureAfterEnd);
        movie->stopMovie(false);
    }
}

TEST_F(MoviePlayerComponentTest, NoTextureComponentPlaysOnScreenAndEmptyPathPlaysNothing)
{
    MoviePlayerComponent_Template* tpl = movieTemplate();
    tpl->m_playToTexture = true;
    MoviePlayerComponent* movie = make(tpl);
    nextFrame();
    movie->Update(0.033f);
    ASSERT_TRUE(movie->getMoviePlayer().hasMovie());
    EXPECT_FALSE(movie->getMoviePlayer().getHandle()->hasTextureTarget());
    movie->stopMovie(false);

    MoviePlayerComponent* empty = make(movieTemplate(""));
    EXPECT_FALSE(empty->getMovieResource().isValid());
    nextFrame();
    empty->Update(0.033f);
    EXPECT_FALSE(empty->getMoviePlayer().hasMovie());
    EXPECT_FALSE(empty->getMoviePlayer().hasTriedToPlay());
}
} // namespace
