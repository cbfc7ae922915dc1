// The audio classes of the gameplay layer: their registration order, the
// environment component's weights, the multi-position sound played from
// the actors its links name, and sound events addressed to a player by name.

#include "../../adapters/audio/AudioFixture.h"
#include "../../engine/components/ComponentTestSupport.h"
#include "GameplayHooksScope.h"
#include "NullAudioMiddleware.h"

#include "adapters/Adapter_WWISE/Adapter_WWISE.h"
#include "core/object/ObjectPath.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/actors/components/MusicComponent.h"
#include "engine/actors/components/UIMenuSoundComponent.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/AudioAdapterHooks.h"
#include "engine/scene/Scene.h"
#include "engine/sound/SoundComponent.h"
#include "engine/sound/WwiseEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Sound/SoundFactoriesRegistration.h"
#include "gameplay/Components/Sound/WwiseEnvironmentComponent.h"
#include "gameplay/Components/Sound/WwiseMultiPositionComponent.h"
#include "gameplay/EngineHooksInstall.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/Player.h"

#include <set>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
std::vector<u32> classIds(const ObjectFactory& factory)
{
    std::vector<u32> ids;
    for (u32 i = 0; i < factory.getClassList().size(); ++i)
        ids.push_back(factory.getClassList()[i].m_classCRC);
    return ids;
}

class RecordingAudio : public NullAudioMiddleware
{
public:
    bool isRunning() const override { return true; }
    u32 getIDFromGUID(const StringID& guid) const override
    {
        if (guid == StringID("bus.cave"))
            return 0xCA7E;
        return guid == StringID("guid.choir") ? 0xC401 : 0;
    }
    SoundPlayingID play(const AudioPlayRequest& request) override
    {
        ++m_plays;
        m_lastObject = request.object;
        const SoundPlayingID id = SoundPlayingID(100 + m_plays);
        m_playing.insert(id);
        return id;
    }
    void stop(SoundPlayingID id) override
    {
        ++m_stops;
        m_playing.erase(id);
    }
    bool isPlaying(SoundPlayingID id) const override { return m_playing.count(id) != 0; }
    void setActorPosition(ObjectRef object, const vector<Vec3d>& positions, AudioMultiPositionMode mode) override
    {
        m_positionsOf = object;
        m_positions.assign(positions.begin(), positions.end());
        m_mode = mode;
        ++m_positionCalls;
    }
    void registerEnvironment(WwiseEnvironmentComponent& environment) override { m_environments.insert(&environment); }
    void unregisterEnvironment(WwiseEnvironmentComponent& environment) override { m_environments.erase(&environment); }

    u32 m_plays = 0;
    u32 m_stops = 0;
    ObjectRef m_lastObject;
    std::set<SoundPlayingID> m_playing;
    ObjectRef m_positionsOf;
    std::vector<Vec3d> m_positions;
    AudioMultiPositionMode m_mode = AudioMultiPositionMode_SingleSource;
    u32 m_positionCalls = 0;
    std::set<WwiseEnvironmentComponent*> m_environments;
};

class AudioComponentsTest : public ComponentWorld
{
protected:
    AudioComponentsTest()
    {
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<WwiseEnvironmentComponent>(WwiseEnvironmentComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<WwiseEnvironmentComponent_Template>(
            WwiseEnvironmentComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<WwiseMultiPositionComponent>(WwiseMultiPositionComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<WwiseMultiPositionComponent_Template>(
            WwiseMultiPositionComponent_Template::GetClassCRCStatic());
        m_previousAudio = Singletons::m_this->m_audioAdapter;
        Singletons::m_this->m_audioAdapter = &m_audio;
        cookTemplate("world/dot.tpl", {});
    }
    ~AudioComponentsTest() override { Singletons::m_this->m_audioAdapter = m_previousAudio; }

    TestActor* dot(const char* name, const Vec2d& pos)
    {
        TestActor* actor = loadActor("world/dot.tpl", {}, false);
        actor->setUserFriendly(String8(name));
        actor->set2DPos(pos);
        m_scene.registerPickable(actor);
        return actor;
    }

    // A choir actor: a sound component with the "choir" sound, a link
    // component naming the children, the multi-position component.
    TestActor* choir(std::initializer_list<const char*> children, bool withLinks = true)
    {
        SoundComponent_Template* sounds = new SoundComponent_Template();
        SoundDescriptor_Template choir;
        choir.m_name = StringID("choir");
        choir.m_soundGUID = StringID("guid.choir");
        sounds->m_soundList.push_back(choir);
        WwiseMultiPositionComponent_Template* multi = new WwiseMultiPositionComponent_Template();
        multi->m_soundName = StringID("choir");
        multi->m_positionMode = AudioMultiPositionMode_MultiDirections;
        const std::string path = freshTemplatePath("choir");
        std::vector<ActorComponent_Template*> templates = {sounds, multi};
        if (withLinks)
            templates.insert(templates.begin(), new LinkComponent_Template());
        cookTemplate(path.c_str(), templates);
        std::vector<ActorComponent*> instance;
        if (withLinks)
        {
            LinkComponent* link = new LinkComponent();
            for (const char* child : children)
                link->addChild(ObjectPath(String8(child)));
            instance.push_back(link);
        }
        return loadActor(path.c_str(), instance);
    }

    RecordingAudio m_audio;
    Adapter_AudioMiddleware* m_previousAudio = nullptr;
};
} // namespace

TEST(AudioRegistration, ClassesAreRegisteredInTheirOrder)
{
    ObjectFactory events("events");
    ObjectFactory components("components");
    ObjectFactory templates("templates");
    AudioSerializedData::registerEvents(events);
    AudioSerializedData::registerComponents(components);
    AudioSerializedData::registerTemplateComponents(templates);
    const std::vector<u32> eventOrder = {
        classIdOf("EventLoadWwiseBank"),        classIdOf("EventUnloadWwiseBank"),
        classIdOf("EventSetWwiseState"),        classIdOf("EventSetWwiseSwitch"),
        classIdOf("EventPlayWwiseEvent"),       classIdOf("SendMetronomedEvent"),
        classIdOf("EventSetWwiseAuxBusEffect"), classIdOf("EventResetWwiseAuxBusEffect"),
        classIdOf("EventMusicCustomCue"),       classIdOf("EventHeadphonesPlugged"),
        classIdOf("EventHeadphonesUnplugged")};
    EXPECT_EQ(classIds(events), eventOrder);
    const std::vector<u32> componentOrder = {classIdOf("SoundComponent"), classIdOf("UIMenuSoundComponent"),
                                             classIdOf("MusicComponent"), classIdOf("WwiseEnvironmentComponent"),
                                             classIdOf("WwiseMultiPositionComponent")};
    EXPECT_EQ(classIds(components), componentOrder);
    const std::vector<u32> templateOrder = {classIdOf("SoundComponent_Template"), classIdOf("MusicComponent_Template"),
                                            classIdOf("UIMenuSoundComponent_Template"),
                                            classIdOf("WwiseEnvironmentComponent_Template"),
                                            classIdOf("WwiseMultiPositionComponent_Template")};
    EXPECT_EQ(classIds(templates), templateOrder);

    // Data naming the play event makes an object that is also a metronomed
    // event and an event.
    IRTTIObject* play = events.CreateObject<IRTTIObject>(classIdOf("EventPlayWwiseEvent"));
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->IsClassCRC(SendMetronomedEvent::GetClassCRCStatic()));
    EXPECT_TRUE(play->IsClassCRC(Event::GetClassCRCStatic()));
    delete play;
    // A sound component template makes a sound component.
    IRTTIObject* tpl = templates.CreateObject<IRTTIObject>(classIdOf("SoundComponent_Template"));
    ASSERT_NE(tpl, nullptr);
    ActorComponent* made = static_cast<ActorComponent_Template*>(tpl)->createComponent();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObjectClassCRC(), SoundComponent::GetClassCRCStatic());
    delete made;
    delete tpl;
}

TEST_F(AudioComponentsTest, EnvironmentWeightsByMode)
{
    WwiseEnvironmentComponent environment;
    environment.m_auxBusGUID = StringID("bus.cave");
    // The radii come from the outer box: |min| = 2 inner, |max| = 4 outer.
    environment.m_outerBox = AABB(Vec2d(0.0f, -2.0f), Vec2d(0.0f, 4.0f));
    environment.onActorLoaded(Pickable::HotReloadType_None);
    EXPECT_EQ(environment.getAuxBusId(), 0xCA7Eu);
    EXPECT_EQ(m_audio.m_environments.count(&environment), 1u);
    struct Case
    {
        f32 x, y;
        f32 weight;
    };
    const Case radial[] = {{3.0f, 0.0f, 7.0f / 12.0f}, {1.0f, 0.0f, 1.0f}, {0.0f, 4.0f, 0.0f}, {9.0f, 9.0f, 0.0f}};
    for (const Case& c : radial)
        EXPECT_FLOAT_EQ(environment.CalculateEnvValue(Vec3d(c.x, c.y, 50.0f)), c.weight) << c.x << "," << c.y;

    // The default boxes: a hard edge at the length of (1, 1).
    WwiseEnvironmentComponent hard;
    hard.onActorLoaded(Pickable::HotReloadType_None);
    EXPECT_EQ(m_audio.m_environments.count(&hard), 0u); // no bus: not registered
    EXPECT_FLOAT_EQ(hard.CalculateEnvValue(Vec3d(1.0f, 0.9f, 0.0f)), 1.0f);
    EXPECT_FLOAT_EQ(hard.CalculateEnvValue(Vec3d(1.0f, 1.1f, 0.0f)), 0.0f);

    // Box mode: 1 inside the inner box, falling to 0 at the outer box.
    hard.m_mode = WwiseEnvironmentComponent::Mode_Box;
    const Case box[] = {{0.25f, 0.0f, 1.0f}, {0.75f, 0.0f, 0.5f}, {0.0f, -0.875f, 0.25f}, {1.5f, 0.0f, 0.0f}};
    for (const Case& c : box)
        EXPECT_FLOAT_EQ(hard.CalculateEnvValue(Vec3d(c.x, c.y, 0.0f)), c.weight) << c.x << "," << c.y;
    // Any other mode: 0.
    hard.m_mode = 2;
    EXPECT_EQ(hard.CalculateEnvValue(Vec3d(0.0f, 0.0f, 0.0f)), 0.0f);

    environment.onStartDestroy(false);
    EXPECT_TRUE(m_audio.m_environments.empty());
}

namespace
{
// The float inputs an actor receives, as (input, value).
struct FloatInputLog : IEventListener
{
    void onEvent(Event* event) override
    {
        const auto* input = static_cast<EventSetFloatInput*>(event);
        received.emplace_back(input->getInputId(), input->getValue());
    }
    std::vector<std::pair<StringID, f32>> received;
};
} // namespace

TEST_F(AudioComponentsTest, ABoxEnvironmentPublishesItsValueToItsActor)
{
    WwiseEnvironmentComponent_Template* tpl = new WwiseEnvironmentComponent_Template();
    tpl->m_inputName = StringID("reverb.mix");
    const std::string path = freshTemplatePath("cave");
    cookTemplate(path.c_str(), {tpl});
    WwiseEnvironmentComponent* environment = new WwiseEnvironmentComponent();
    environment->m_auxBusGUID = StringID("bus.cave");
    environment->m_mode = WwiseEnvironmentComponent::Mode_Box;
    TestActor* actor = loadActor(path.c_str(), {environment});
    environment = actor->GetComponent<WwiseEnvironmentComponent>();
    ASSERT_NE(environment, nullptr);
    FloatInputLog log;
    actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), &log);

    // The adapter weighs registered environments through the installed hook.
    ZOR::Test::GameplayHooksScope hooks;
    gameplay::installEngineHooks();
    const auto weigh = audioAdapterHooks().environmentValue;
    ASSERT_NE(weigh, nullptr);
    u32 bus = 0;
    // Inside the inner box: 1, published once; between the boxes: published
    // at every computation; outside: 0, published once.
    const f32 xs[] = {0.25f, 0.3f, 0.75f, 0.75f, 1.5f, 2.0f};
    for (const f32 x : xs)
        weigh(*environment, Vec3d(x, 0.0f, 0.0f), bus);
    EXPECT_EQ(bus, 0xCA7Eu);
    const std::vector<std::pair<StringID, f32>> expected = {{StringID("reverb.mix"), 1.0f},
                                                            {StringID("reverb.mix"), 0.5f},
                                                            {StringID("reverb.mix"), 0.5f},
                                                            {StringID("reverb.mix"), 0.0f}};
    EXPECT_EQ(log.received, expected);
    // Radial mode publishes nothing.
    environment->m_mode = WwiseEnvironmentComponent::Mode_Radial;
    weigh(*environment, Vec3d(0.0f, 0.0f, 0.0f), bus);
    EXPECT_EQ(log.received.size(), expected.size());
    actor->unregisterEvent(EventSetFloatInput::GetClassCRCStatic(), &log);
}

TEST_F(AudioComponentsTest, MultiPositionSendsTheLinkedActorsThatExist)
{
    dot("left", Vec2d(-3.0f, 0.0f));
    dot("right", Vec2d(3.0f, 1.0f));
    TestActor* actor = choir({"left", "gone", "right"});
    WwiseMultiPositionComponent* multi = actor->GetComponent<WwiseMultiPositionComponent>();
    ASSERT_NE(multi, nullptr);
    multi->Update(0.016f);
    EXPECT_EQ(m_audio.m_plays, 1u);
    EXPECT_EQ(m_audio.m_lastObject, actor->getRef());
    EXPECT_EQ(m_audio.m_positionsOf, actor->getRef());
    ASSERT_EQ(m_audio.m_positions.size(), 2u);
    EXPECT_EQ(m_audio.m_positions[0].x, -3.0f);
    EXPECT_EQ(m_audio.m_positions[1].y, 1.0f);
    EXPECT_EQ(m_audio.m_mode, AudioMultiPositionMode_MultiDirections);
    // Playing: not restarted; the positions go every frame.
    multi->Update(0.016f);
    EXPECT_EQ(m_audio.m_plays, 1u);
    EXPECT_EQ(m_audio.m_positionCalls, 2u);
    EXPECT_TRUE(multi->keepAlive());
}

TEST_F(AudioComponentsTest, MultiPositionDeathAndTriggers)
{
    TestActor* actor = choir({});
    WwiseMultiPositionComponent* multi = actor->GetComponent<WwiseMultiPositionComponent>();
    multi->Update(0.016f);
    EXPECT_EQ(m_audio.m_positionCalls, 1u); // also with no position
    // A deactivating trigger stops it until the next update.
    EventTrigger off;
    off.setActivated(false);
    actor->onEvent(&off);
    EXPECT_EQ(multi->getPlayingId(), SoundPlayingID_Invalid);
    multi->Update(0.016f);
    EXPECT_EQ(m_audio.m_plays, 2u);
    // Death with its flag: stopped, then started again.
    EventDie blocking;
    blocking.setBlockNew(true);
    actor->onEvent(&blocking);
    EXPECT_EQ(multi->getPlayingId(), SoundPlayingID_Invalid);
    EXPECT_TRUE(m_audio.m_playing.empty());
    multi->Update(0.016f);
    EXPECT_EQ(m_audio.m_plays, 3u);
    // Without its flag: it stays off.
    EventDie die;
    actor->onEvent(&die);
    multi->Update(0.016f);
    EventTrigger on;
    on.setActivated(true);
    actor->onEvent(&on);
    EXPECT_EQ(m_audio.m_plays, 3u);
    EXPECT_TRUE(multi->isDead());
}

TEST_F(AudioComponentsTest, WithoutLinksTheSoundPlaysFromTheActorAndNoPositionsGo)
{
    TestActor* actor = choir({}, false);
    WwiseMultiPositionComponent* multi = actor->GetComponent<WwiseMultiPositionComponent>();
    multi->Update(0.016f);
    EXPECT_EQ(m_audio.m_plays, 1u);
    EXPECT_EQ(m_audio.m_positionCalls, 0u);
}

namespace
{
struct TriggerLog : IEventListener
{
    void onEvent(Event* event) override { senders.push_back(event->getSender()); }
    std::vector<ObjectRef> senders;
};

class FourPlayerGame : public GameManager
{
public:
    FourPlayerGame()
    {
        s_instance = this;
        m_config.maxLocalPlayers = 4;
        m_config.maxPlayers = 4;
    }
    const GameManagerConfig_Template* loadConfig(const Path&) override { return &m_config; }
    GameManagerConfig_Template m_config;
};

// The real audio adapter and sound engine, with the game's player lookup
// installed as the game does at start-up.
class AudioPlayerTargets : public ZOR::Test::AudioFixture
{
protected:
    AudioPlayerTargets() : m_factory("events")
    {
        m_previousFactory = getEventFactory();
        registerEngineEventClasses(m_factory);
        setEventFactory(&m_factory);
        gameplay::installEngineHooks();
    }
    ~AudioPlayerTargets() override
    {
        m_audio.reset();
        setEventFactory(m_previousFactory);
    }

    Actor* placed(const char* name)
    {
        Actor* actor = new Actor();
        actor->setUserFriendly(String8(name));
        actor->setScene(&m_scene);
        m_scene.registerPickable(actor);
        return actor;
    }

    // Installed by the constructor, put back after the destructor.
    ZOR::Test::GameplayHooksScope m_hooks;
    ObjectFactory m_factory;
    ObjectFactory* m_previousFactory = nullptr;
    Scene m_scene;
};

// A play event whose target path finds nothing from its sender goes to the
// first active player (by slot) whose actor carries the path's name; the
// sound plays on the sender either way.
TEST_F(AudioPlayerTargets, APlayEventNamingAPlayerReachesThatPlayersActor)
{
    Adapter_WWISE& audio = start();
    audio.addConfigItem(StringID("sound.step"), 31, 0);
    const SoundPlayingID music =
        audio.play(AudioPlayRequest(50, ObjectRef(), false, MetronomeType_1, 0, StringID(), false));
    ASSERT_NE(music, SoundPlayingID_Invalid);
    Actor* lever = placed("lever");
    const u64 leverObject = Wwise::AkGameObject::s_getAkGameObjectID(lever->getRef());

    struct Seat
    {
        const char* name;
        bool active;
    };
    const Seat seats[] = {{"scout", true}, {"resting", false}, {"hero", true}, {"hero", true}};
    Actor actors[4];
    TriggerLog logs[4];
    auto game = std::make_unique<FourPlayerGame>();
    game->loadTemplate();
    game->init();
    const StringID screen("GS_Gameplay");
    for (u32 i = 0; i < 4; ++i)
    {
        actors[i].setUserFriendly(String8(seats[i].name));
        actors[i].registerEvent(EventTrigger::GetClassCRCStatic(), &logs[i]);
        Player* player = game->getPlayer(i);
        ASSERT_NE(player, nullptr);
        player->registerActor(actors[i].getRef(), 0, screen, false, true, false, 0xFFFFFFFFu);
        player->setCurrentActor(actors[i].getRef());
        player->setActive(seats[i].active, screen);
    }
    ASSERT_EQ(game->getActivePlayer(2), &actors[2]);
    ASSERT_EQ(game->getActivePlayer(1), nullptr);
    ASSERT_EQ(GameManager::s_instance, game.get());
    EXPECT_EQ(game->getActivePlayerByName(StringID("hero")), &actors[2]);
    EXPECT_EQ(game->getActivePlayerByName(StringID("resting")), nullptr);

    EventTrigger open;
    EventPlayWwiseEvent play;
    play.m_soundGUID = StringID("sound.step");
    play.m_metronomeType = 1;
    play.m_syncPoint = 0;
    play.setOnPlayEvent(&open);
    play.setSender(lever->getRef());
    auto sendTo = [&](const char* target)
    {
        play.m_target = ObjectPath(String8(target));
        SoundEngine::Stage::clearJournal();
        audio.onEvent(&play);
        const std::vector<std::string> posts = lines("PostEvent 31");
        ASSERT_EQ(posts.size(), 1u) << target;
        EXPECT_NE(posts[0].find(" obj=" + std::to_string(leverObject) + " "), std::string::npos) << posts[0];
    };
    auto received = [&]()
    {
        std::vector<size_t> counts;
        for (const TriggerLog& log : logs)
            counts.push_back(log.senders.size());
        return counts;
    };

    sendTo("hero");
    EXPECT_EQ(received(), (std::vector<size_t>{0, 0, 1, 0}));
    ASSERT_EQ(logs[2].senders.size(), 1u);
    EXPECT_EQ(logs[2].senders[0], lever->getRef());
    sendTo("scout");
    EXPECT_EQ(received(), (std::vector<size_t>{1, 0, 1, 0}));
    // An inactive player's actor is no target; nor is any player once the
    // game manager is gone.
    sendTo("resting");
    EXPECT_EQ(received(), (std::vector<size_t>{1, 0, 1, 0}));
    game.reset();
    sendTo("hero");
    EXPECT_EQ(received(), (std::vector<size_t>{1, 0, 1, 0}));
    for (u32 i = 0; i < 4; ++i)
        actors[i].unregisterEvent(EventTrigger::GetClassCRCStatic(), &logs[i]);
}
} // namespace
