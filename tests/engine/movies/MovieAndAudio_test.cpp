#include "../components/ComponentTestSupport.h"

#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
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
#include "engine/resources/ResourceManager.h"
#include "engine/video/MoviePlayer.h"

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

    FakePlatformMovies()
    {
        played.clear();
        stops = 0;
        playing = false;
        videoHandle::PlatformMovieFunctions functions;
        functions.playMovie = &play;
        functions.stopMovie = &stop;
        functions.isMoviePlaying = &isPlaying;
        videoHandle::setPlatformMovieFunctions(&functions);
        m_video = VideoAdapter::create();
    }
    ~FakePlatformMovies()
    {
        m_video->destroy();
        delete m_video;
        videoHandle::setPlatformMovieFunctions(nullptr);
    }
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

class MoviePlayerTest : public ::testing::Test
{
protected:
    MoviePlayerTest() { String8::createThreadsData(); }
    ~MoviePlayerTest() override { String8::deleteThreadsData(); }
};

TEST_F(MoviePlayerTest, PlaysUntilThePlatformMovieEnds)
{
    FakePlatformMovies platform;
    ListenerLog listener;
    MoviePlayer player(&listener);
    player.setLoop(true);
    player.setOption2(true);
    ResourceID resource;
    player.play(Path("video/intro_logo.mp4"), 0, 0, false, resource);
    ASSERT_TRUE(player.hasMovie());
    EXPECT_TRUE(player.hasTriedToPlay());
    ASSERT_EQ(FakePlatformMovies::played.size(), 1u);
    EXPECT_EQ(FakePlatformMovies::played[0], "intro_logo");
    EXPECT_EQ(listener.m_log, "started;");
    EXPECT_TRUE(player.getHandle()->getLoop());
    EXPECT_TRUE(player.getHandle()->getOption2());
    EXPECT_TRUE(platform.m_video->isPlaying());

    // Still playing: the frame's render keeps the handle.
    platform.m_video->render();
    player.update(1.0f / 30.0f);
    EXPECT_TRUE(player.hasMovie());

    // The platform's movie ended: render closes the handle, the player's
    // next update drops it.
    FakePlatformMovies::playing = false;
    platform.m_video->render();
    EXPECT_FALSE(platform.m_video->isPlaying());
    player.update(1.0f / 30.0f);
    EXPECT_FALSE(player.hasMovie());
    EXPECT_EQ(platform.m_video->getHandleCount(), 0u);
    EXPECT_EQ(FakePlatformMovies::stops, 0u);
}

TEST_F(MoviePlayerTest, StopFailureAndEmptyPath)
{
    FakePlatformMovies platform;
    ListenerLog listener;
    MoviePlayer player(&listener);
    ResourceID resource;

    player.play(Path(""), 0, 0, false, resource);
    EXPECT_FALSE(player.hasTriedToPlay());
    EXPECT_EQ(listener.m_log, "");
    player.stop();
    EXPECT_EQ(listener.m_log, "");

    // Only mp4 movies play: the failure is told and counts as a try.
    player.play(Path("video/intro.bik"), 0, 0, false, resource);
    EXPECT_FALSE(player.hasMovie());
    EXPECT_TRUE(player.hasTriedToPlay());
    EXPECT_EQ(listener.m_log, "stopped;");

    listener.m_log.clear();
    player.play(Path("video/intro.mp4"), 0, 0, false, resource);
    player.stop();
    EXPECT_EQ(listener.m_log, "started;stopped;");
    EXPECT_EQ(FakePlatformMovies::stops, 1u);
    EXPECT_FALSE(player.hasMovie());
    EXPECT_EQ(platform.m_video->getHandleCount(), 0u);
}

TEST_F(MoviePlayerTest, FadeInRaisesAlphaOverItsTime)
{
    FakePlatformMovies platform;
    ListenerLog listener;
    MoviePlayer player(&listener);
    player.setFadeInTime(0.5f);
    ResourceID resource;
    player.play(Path("video/intro.mp4"), 0, 0, false, resource);
    EXPECT_EQ(player.getAlpha(), 0.0f);
    player.update(0.25f);
    EXPECT_FLOAT_EQ(player.getAlpha(), 0.5f);
    EXPECT_EQ(listener.m_log, "started;");
    player.update(0.25f);
    EXPECT_EQ(player.getAlpha(), 1.0f);
    EXPECT_EQ(listener.m_log, "started;faded;");
    player.update(0.25f);
    EXPECT_EQ(listener.m_log, "started;faded;");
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
    MoviePlayerComponentTest()
    {
        m_components.RegisterObject<TextureGraphicComponent>(TextureGraphicComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<TextureGraphicComponent_Template>(
            TextureGraphicComponent_Template::GetClassCRCStatic());
        g_loadingScreen = false;
        MoviePlayerComponent::setLoadingScreenQuery(&loadingScreenActive);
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
        MoviePlayerComponent::setLoadingScreenQuery(nullptr);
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
