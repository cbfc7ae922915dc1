// The float-input family: the box, circle and sound-box interpolators that
// publish how far the main player is inside their zone, the converter that
// turns an input into alpha, and the speed provider.

#include "../../engine/components/ComponentTestSupport.h"
#include "NullAudioMiddleware.h"
#include "PlainGFXAdapter.h"

#include "GameplayHooksScope.h"
#include "core/object/ObjectPath.h"
#include "engine/actors/ColorAlphaReceivers.h"
#include "engine/display/Camera.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/View.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/LinkComponentHooks.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/Components/Effects/BoxInterpolatorComponent.h"
#include "gameplay/Components/Effects/CircleInterpolatorComponent.h"
#include "gameplay/Components/Effects/InputConverterComponent.h"
#include "gameplay/Components/Effects/SoundBoxInterpolatorComponent.h"
#include "gameplay/Components/Effects/SpeedInputProviderComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace floatinputtest
{
using Inputs = std::vector<std::pair<StringID, f32>>;

// The float inputs an actor receives, as (input, value).
struct InputLog : IEventListener
{
    void onEvent(Event* event) override
    {
        const auto* input = static_cast<EventSetFloatInput*>(event);
        received.emplace_back(input->getInputId(), input->getValue());
    }
    std::vector<f32> values() const
    {
        std::vector<f32> out;
        for (const auto& entry : received)
            out.push_back(entry.second);
        return out;
    }
    Inputs received;
};

// The alphas of the shows an actor receives.
struct ShowLog : IEventListener
{
    void onEvent(Event* event) override { alphas.push_back(static_cast<EventShow*>(event)->getAlpha()); }
    std::vector<f32> alphas;
};

class Game : public GameManager
{
public:
    Game() { s_instance = this; }
    const GameManagerConfig_Template* loadConfig(const Path&) override { return &m_config; }
    GameManagerConfig_Template m_config;
};

// Sounds that play until the test ends them or they are stopped.
class HumAudio : public NullAudioMiddleware
{
public:
    bool isRunning() const override { return true; }
    u32 getIDFromGUID(const StringID& guid) const override { return guid == StringID("guid.hum") ? 0x4E11 : 0; }
    SoundPlayingID play(const AudioPlayRequest&) override
    {
        ++m_plays;
        const SoundPlayingID id = SoundPlayingID(200 + m_plays);
        m_playing.insert(id);
        return id;
    }
    void stop(SoundPlayingID id) override
    {
        ++m_stops;
        m_playing.erase(id);
    }
    bool isPlaying(SoundPlayingID id) const override { return m_playing.count(id) != 0; }

    u32 m_plays = 0;
    u32 m_stops = 0;
    std::set<SoundPlayingID> m_playing;
};

class FloatInputTest : public ComponentWorld
{
protected:
    ZOR::Test::GameplayHooksScope m_engineHooks;

    FloatInputTest()
    {
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<GraphicComponent>(GraphicComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<GraphicComponent_Template>(GraphicComponent_Template::GetClassCRCStatic());
        // Graphic components listen for shows; the game interface registers
        // the event with the engine's held gameplay events.
        m_events.RegisterObject<EventShow>(EventShow::GetClassCRCStatic());
        registerComponentPair<BoxInterpolatorComponent, BoxInterpolatorComponent_Template>(m_components,
                                                                                           m_componentTemplates);
        registerComponentPair<SoundBoxInterpolatorComponent, SoundBoxInterpolatorComponent_Template>(
            m_components, m_componentTemplates);
        registerComponentPair<CircleInterpolatorComponent, CircleInterpolatorComponent_Template>(m_components,
                                                                                                 m_componentTemplates);
        registerComponentPair<InputConverterComponent, InputConverterComponent_Template>(m_components,
                                                                                         m_componentTemplates);
        registerComponentPair<SpeedInputProviderComponent, SpeedInputProviderComponent_Template>(m_components,
                                                                                                 m_componentTemplates);
        setLinkComponentHooks(makeLinkComponentHooks());
        m_previousAudio = Singletons::m_this->m_audioAdapter;
        Singletons::m_this->m_audioAdapter = &m_audio;
        cookTemplate("world/dot.tpl", {});
        cookTemplate("world/shape.tpl", {new GraphicComponent_Template()});
    }
    ~FloatInputTest() override
    {
        Singletons::m_this->m_audioAdapter = m_previousAudio;
        m_game.reset();
    }

    // A game whose main player stands at pos.
    TestActor* player(const Vec2d& pos)
    {
        if (!m_game)
            m_game = std::make_unique<Game>();
        TestActor* actor = loadActor("world/dot.tpl", {}, false);
        actor->set2DPos(pos);
        m_game->setMainActivePlayer(ActorRef(actor->getRef()));
        return actor;
    }

    TestActor* named(const char* tpl, const char* name)
    {
        TestActor* actor = loadActor(tpl, {}, false);
        actor->setUserFriendly(String8(name));
        m_scene.registerPickable(actor);
        return actor;
    }

    // An actor of the component template (and its instance component, may
    // be null), linked to the named children, with the sound "hum" when
    // asked; its float inputs land in log.
    TestActor* owner(ActorComponent_Template* tpl, ActorComponent* instance,
                     std::initializer_list<const char*> children, InputLog& log, bool withSound = false)
    {
        std::vector<ActorComponent_Template*> templates = {new LinkComponent_Template()};
        if (withSound)
        {
            SoundComponent_Template* sounds = new SoundComponent_Template();
            SoundDescriptor_Template hum;
            hum.m_name = StringID("hum");
            hum.m_soundGUID = StringID("guid.hum");
            sounds->m_soundList.push_back(hum);
            templates.push_back(sounds);
        }
        templates.push_back(tpl);
        const std::string path = freshTemplatePath("owner");
        cookTemplate(path.c_str(), templates);
        LinkComponent* link = new LinkComponent();
        for (const char* child : children)
            link->addChild(ObjectPath(String8(child)));
        std::vector<ActorComponent*> components = {link};
        if (instance != nullptr)
            components.push_back(instance);
        TestActor* actor = loadActor(path.c_str(), components);
        actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), &log);
        return actor;
    }

    HumAudio m_audio;
    Adapter_AudioMiddleware* m_previousAudio = nullptr;
    std::unique_ptr<Game> m_game;
};

BoxInterpolatorComponent* boxWith(const AABB& inner, const AABB& outer)
{
    BoxInterpolatorComponent* box = new BoxInterpolatorComponent();
    box->m_innerBox = inner;
    box->m_outerBox = outer;
    return box;
}

BoxInterpolatorComponent_Template* boxTemplate(const char* input)
{
    BoxInterpolatorComponent_Template* tpl = new BoxInterpolatorComponent_Template();
    tpl->m_inputName = StringID(input);
    return tpl;
}
} // namespace floatinputtest

using namespace floatinputtest;

// The player's position is taken into the actor's turned and scaled space
// (components over the squared axis lengths); 1 and 0 go out once when
// reached, every value between at each update, to the actor and its links.
TEST_F(FloatInputTest, TheBoxPublishesItsValueInTheActorsSpace)
{
    InputLog own;
    InputLog linked;
    TestActor* lamp = named("world/dot.tpl", "lamp");
    lamp->registerEvent(EventSetFloatInput::GetClassCRCStatic(), &linked);
    TestActor* actor =
        owner(boxTemplate("mix"),
              boxWith(AABB(Vec2d(-0.5f, -0.5f), Vec2d(0.5f, 0.5f)), AABB(Vec2d(-1.0f, -1.0f), Vec2d(1.0f, 1.0f))),
              {"lamp"}, own);
    // Turned a quarter turn, twice as long along its own x: its x axis is
    // (0, 2), its y axis (-1, 0).
    actor->set2DPos(Vec2d(10.0f, 0.0f));
    actor->setAngle(1.5707964f);
    actor->setScale(Vec2d(2.0f, 1.0f));
    BoxInterpolatorComponent* box = actor->GetComponent<BoxInterpolatorComponent>();
    ASSERT_NE(box, nullptr);
    TestActor* hero = player(Vec2d(30.0f, 30.0f));
    struct Step
    {
        const char* name;
        Vec2d at;
        f32 value;
    };
    const Step steps[] = {
        {"outside, already 0: nothing", {30.0f, 30.0f}, 0.0f},
        {"inside the inner box", {10.0f, 0.0f}, 1.0f},
        {"still inside: nothing", {10.0f, 0.5f}, 1.0f},
        {"half way across the margin along x", {10.0f, 1.5f}, 0.5f},
        {"unchanged between the boxes, sent again", {10.0f, 1.5f}, 0.5f},
        {"left the outer box", {10.0f, 3.0f}, 0.0f},
        {"still outside: nothing", {10.0f, 4.0f}, 0.0f},
        {"a quarter into the margin along y", {9.375f, 0.0f}, 0.75f},
    };
    for (const Step& step : steps)
    {
        hero->set2DPos(step.at);
        box->Update(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(box->getInterpolationValue(), step.value) << step.name;
    }
    EXPECT_EQ(own.values(), (std::vector<f32>{1.0f, 0.5f, 0.5f, 0.0f, 0.75f}));
    EXPECT_EQ(linked.received, own.received);
    EXPECT_EQ(own.received.front().first, StringID("mix"));
    // The actor's box follows the outer box, turned and scaled.
    EXPECT_FLOAT_EQ(actor->getAABB().getMin().x, 9.0f);
    EXPECT_FLOAT_EQ(actor->getAABB().getMax().y, 2.0f);
}

// The corners take the smallest side, the edges of both boxes count as
// inside, a margin narrower than 0.1 is a hard edge, and a degenerate scale
// tests the local origin.
TEST_F(FloatInputTest, TheBoxMarginsCornersAndDegenerateScale)
{
    struct Case
    {
        const char* name;
        AABB outer;
        Vec2d scale;
        Vec2d at;
        f32 value;
        bool sent;
    };
    const AABB wide(Vec2d(-2.0f, -2.0f), Vec2d(2.0f, 2.0f));
    const AABB thin(Vec2d(-2.0f, -2.0f), Vec2d(1.05f, 2.0f));
    const Case cases[] = {
        {"corner: the smaller of the two sides", wide, {1.0f, 1.0f}, {1.5f, 1.75f}, 0.25f, true},
        {"left margin", wide, {1.0f, 1.0f}, {-1.5f, 0.0f}, 0.5f, true},
        {"on the inner edge", wide, {1.0f, 1.0f}, {1.0f, 0.0f}, 1.0f, true},
        {"on the outer edge: 0, still sent", wide, {1.0f, 1.0f}, {2.0f, 0.0f}, 0.0f, true},
        {"a thin right margin is a hard edge", thin, {1.0f, 1.0f}, {1.04f, 0.0f}, 1.0f, true},
        {"past the thin margin", thin, {1.0f, 1.0f}, {1.06f, 0.0f}, 0.0f, false},
        {"no scale: the local origin, inside", wide, {0.0f, 1.0f}, {50.0f, 50.0f}, 1.0f, true},
    };
    TestActor* hero = player(Vec2d(0.0f, 0.0f));
    for (const Case& c : cases)
    {
        InputLog log;
        TestActor* actor =
            owner(boxTemplate("mix"), boxWith(AABB(Vec2d(-1.0f, -1.0f), Vec2d(1.0f, 1.0f)), c.outer), {}, log);
        actor->setScale(c.scale);
        hero->set2DPos(c.at);
        BoxInterpolatorComponent* box = actor->GetComponent<BoxInterpolatorComponent>();
        box->Update(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(box->getInterpolationValue(), c.value) << c.name;
        EXPECT_EQ(log.received.size(), c.sent ? 1u : 0u) << c.name;
    }
}

// Without a main player the box drops to 0 once and then says nothing; the
// circle measures from its own actor and so publishes 1.
TEST_F(FloatInputTest, WithoutAPlayerTheBoxFallsSilentAndTheCircleIsFull)
{
    InputLog boxLog;
    TestActor* boxActor = owner(boxTemplate("mix"), nullptr, {}, boxLog);
    BoxInterpolatorComponent* box = boxActor->GetComponent<BoxInterpolatorComponent>();
    player(Vec2d(0.0f, 0.0f));
    box->Update(0.1f);
    ASSERT_EQ(boxLog.values(), std::vector<f32>{1.0f});
    m_game.reset();
    box->Update(0.1f);
    box->Update(0.1f);
    EXPECT_EQ(boxLog.values(), (std::vector<f32>{1.0f, 0.0f}));

    InputLog circleLog;
    TestActor* circleActor = owner(new CircleInterpolatorComponent_Template(), nullptr, {}, circleLog);
    circleActor->set2DPos(Vec2d(40.0f, 0.0f));
    circleActor->GetComponent<CircleInterpolatorComponent>()->Update(0.1f);
    EXPECT_EQ(circleLog.values(), std::vector<f32>{1.0f});
}

// The circle falls linearly from the inner to the outer radius and is
// published at every update; equal radii are a hard edge.
TEST_F(FloatInputTest, TheCircleRampsBetweenItsRadii)
{
    struct Case
    {
        const char* name;
        f32 inner, outer, distance, value;
    };
    const Case cases[] = {
        {"inside", 1.0f, 3.0f, 0.5f, 1.0f},
        {"half way", 1.0f, 3.0f, 2.0f, 0.5f},
        {"at the outer radius", 1.0f, 3.0f, 3.0f, 0.0f},
        {"beyond", 1.0f, 3.0f, 7.0f, 0.0f},
        {"equal radii: on the edge", 2.0f, 2.0f, 2.0f, 1.0f},
        {"equal radii: past the edge", 2.0f, 2.0f, 2.01f, 0.0f},
    };
    TestActor* hero = player(Vec2d(0.0f, 0.0f));
    for (const Case& c : cases)
    {
        CircleInterpolatorComponent_Template* tpl = new CircleInterpolatorComponent_Template();
        tpl->m_inputName = StringID("near");
        tpl->m_innerRadius = c.inner;
        tpl->m_outerRadius = c.outer;
        InputLog log;
        TestActor* actor = owner(tpl, nullptr, {}, log);
        actor->set2DPos(Vec2d(5.0f, 5.0f));
        hero->set2DPos(Vec2d(5.0f, 5.0f - c.distance));
        CircleInterpolatorComponent* circle = actor->GetComponent<CircleInterpolatorComponent>();
        circle->Update(0.1f);
        circle->Update(0.1f);
        EXPECT_EQ(log.values(), (std::vector<f32>{c.value, c.value})) << c.name;
        EXPECT_FALSE(std::isnan(circle->getInputValue())) << c.name;
        // The actor's box holds the larger circle.
        EXPECT_LE(actor->getAABB().getMin().x, 5.0f - std::max(c.inner, c.outer)) << c.name;
    }
}

// The sound starts when the value becomes positive and stops when it is 0
// again; one that ended by itself is not started again; leaving activity
// stops it only when the template says so.
TEST_F(FloatInputTest, TheSoundBoxPlaysWhileItsValueIsPositive)
{
    SoundBoxInterpolatorComponent_Template* tpl = new SoundBoxInterpolatorComponent_Template();
    tpl->m_inputName = StringID("mix");
    tpl->m_sound = StringID("hum");
    InputLog log;
    TestActor* actor = owner(tpl, nullptr, {}, log, true);
    SoundBoxInterpolatorComponent* box = actor->GetComponent<SoundBoxInterpolatorComponent>();
    ASSERT_NE(box, nullptr);
    TestActor* hero = player(Vec2d(5.0f, 0.0f));
    box->Update(0.1f);
    EXPECT_EQ(m_audio.m_plays, 0u);
    hero->set2DPos(Vec2d(0.75f, 0.0f));
    box->Update(0.1f);
    box->Update(0.1f);
    EXPECT_EQ(m_audio.m_plays, 1u);
    ASSERT_NE(box->getPlayingId(), SoundPlayingID_Invalid);
    hero->set2DPos(Vec2d(5.0f, 0.0f));
    box->Update(0.1f);
    EXPECT_EQ(m_audio.m_stops, 1u);
    EXPECT_EQ(box->getPlayingId(), SoundPlayingID_Invalid);

    // Back in; the sound ends by itself: it is not started again, neither
    // while the player stays nor on a later entry.
    hero->set2DPos(Vec2d(0.0f, 0.0f));
    box->Update(0.1f);
    EXPECT_EQ(m_audio.m_plays, 2u);
    m_audio.m_playing.clear();
    box->Update(0.1f);
    hero->set2DPos(Vec2d(5.0f, 0.0f));
    box->Update(0.1f);
    hero->set2DPos(Vec2d(0.0f, 0.0f));
    box->Update(0.1f);
    EXPECT_EQ(m_audio.m_plays, 2u);
    EXPECT_EQ(m_audio.m_stops, 1u);

    // Becoming inactive keeps a sound unless the template asks otherwise;
    // unloading the resources always stops it.
    SoundBoxInterpolatorComponent_Template* stopping = new SoundBoxInterpolatorComponent_Template();
    stopping->m_sound = StringID("hum");
    stopping->m_stopOnInactive = true;
    InputLog other;
    TestActor* second = owner(stopping, nullptr, {}, other, true);
    SoundBoxInterpolatorComponent* secondBox = second->GetComponent<SoundBoxInterpolatorComponent>();
    secondBox->Update(0.1f);
    ASSERT_EQ(m_audio.m_plays, 3u);
    box->onBecomeInactive();
    secondBox->onBecomeInactive();
    EXPECT_EQ(m_audio.m_stops, 2u);
    EXPECT_EQ(secondBox->getPlayingId(), SoundPlayingID_Invalid);
}

// The converter fades its actor and every linked object, whatever its kind,
// for the input it listens to; other inputs change nothing.
TEST_F(FloatInputTest, TheConverterFadesItsActorAndWhatItLinksTo)
{
    TestActor* lamp = named("world/shape.tpl", "lamp");
    Frise* frieze = new Frise();
    frieze->setUserFriendly(String8("ground"));
    m_scene.registerPickable(frieze); // the scene owns it
    // The frieze passes the shows it gets on to its listening actors.
    TestActor* watcher = named("world/dot.tpl", "watcher");
    ShowLog shows;
    watcher->registerEvent(EventShow::GetClassCRCStatic(), &shows);
    frieze->addEventListener(ActorRef(watcher->getRef()));
    cookTemplate("world/faded.tpl", {new LinkComponent_Template(), new GraphicComponent_Template(),
                                     new InputConverterComponent_Template()});
    LinkComponent* link = new LinkComponent();
    link->addChild(ObjectPath(String8("lamp")));
    link->addChild(ObjectPath(String8("ground")));
    InputConverterComponent* converter = new InputConverterComponent();
    converter->m_inputName = StringID("mix");
    TestActor* actor = loadActor("world/faded.tpl", {link, converter});
    setFloat(actor, "other", 0.2f);
    EXPECT_EQ(actor->GetComponent<GraphicComponent>()->getAlpha(), 1.0f);
    setFloat(actor, "mix", 0.25f);
    EXPECT_EQ(actor->GetComponent<GraphicComponent>()->getAlpha(), 0.25f);
    EXPECT_EQ(lamp->GetComponent<GraphicComponent>()->getAlpha(), 0.25f);
    EXPECT_EQ(shows.alphas, std::vector<f32>{0.25f});

    // An invalid name listens to inputs published under the invalid id.
    InputConverterComponent* unnamed = actor->GetComponent<InputConverterComponent>();
    unnamed->m_inputName = StringID(StringID::InvalidId);
    EventSetFloatInput blank;
    blank.setInputId(StringID(StringID::InvalidId));
    blank.setValue(0.5f);
    actor->onEvent(&blank);
    EXPECT_EQ(lamp->GetComponent<GraphicComponent>()->getAlpha(), 0.5f);
    watcher->unregisterEvent(EventShow::GetClassCRCStatic(), &shows);
}

// The speed over the last frame and the velocity's components go out in
// that order, invalid inputs skipped; activation resets the reference, and
// a step of no time sends nothing.
TEST_F(FloatInputTest, TheSpeedProviderPublishesTheLastFramesVelocity)
{
    SpeedInputProviderComponent_Template* tpl = new SpeedInputProviderComponent_Template();
    tpl->m_speedInput = StringID("speed");
    tpl->m_speedXInput = StringID("vx");
    tpl->m_speedZInput = StringID("vz");
    InputLog own;
    InputLog linked;
    TestActor* wheel = named("world/dot.tpl", "wheel");
    wheel->registerEvent(EventSetFloatInput::GetClassCRCStatic(), &linked);
    TestActor* actor = owner(tpl, nullptr, {"wheel"}, own);
    SpeedInputProviderComponent* speed = actor->GetComponent<SpeedInputProviderComponent>();
    speed->onBecomeActive();
    actor->setPos(Vec3d(0.3f, 0.0f, 0.4f));
    speed->Update(0.5f);
    const Inputs expected = {{StringID("speed"), 1.0f}, {StringID("vx"), 0.6f}, {StringID("vz"), 0.8f}};
    ASSERT_EQ(own.received.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(own.received[i].first, expected[i].first) << i;
        EXPECT_FLOAT_EQ(own.received[i].second, expected[i].second) << i;
    }
    EXPECT_EQ(linked.received, own.received);

    own.received.clear();
    actor->setPos(Vec3d(0.6f, 0.0f, 0.8f));
    speed->Update(0.0f);
    EXPECT_TRUE(own.received.empty());
    // The step of no time still takes the position as the reference.
    speed->Update(0.5f);
    ASSERT_FALSE(own.received.empty());
    EXPECT_EQ(own.received[0].second, 0.0f);
    own.received.clear();
    // A jump while inactive is not measured.
    actor->setPos(Vec3d(50.0f, 0.0f, 0.4f));
    speed->onBecomeActive();
    speed->Update(0.5f);
    ASSERT_FALSE(own.received.empty());
    EXPECT_EQ(own.received[0].second, 0.0f);

    // Steps that are not zero are measured as they come: a negative one
    // turns the velocity round, an infinite one gives no speed.
    struct Step
    {
        f32 dt;
        f32 speed, vx, vz;
    };
    for (const Step& step : {Step{-0.5f, -1.0f, -0.6f, -0.8f}, Step{INFINITY, 0.0f, 0.0f, 0.0f}})
    {
        actor->setPos(Vec3d(0.0f, 0.0f, 0.0f));
        speed->onBecomeActive();
        own.received.clear();
        actor->setPos(Vec3d(0.3f, 0.0f, 0.4f));
        speed->Update(step.dt);
        const Inputs measured = {{StringID("speed"), step.speed}, {StringID("vx"), step.vx}, {StringID("vz"), step.vz}};
        ASSERT_EQ(own.received.size(), measured.size()) << step.dt;
        for (size_t i = 0; i < measured.size(); ++i)
            EXPECT_FLOAT_EQ(own.received[i].second, measured[i].second) << step.dt << " " << i;
    }
}

// The boxes and the converter's settings are placed-object data: they go
// with the scene's passes, not with checkpoints, and the boxes not in the
// passes that leave bounds out.
TEST_F(FloatInputTest, PlacedDataGoesWithTheScenePassesOnly)
{
    BoxInterpolatorComponent box;
    box.m_innerBox = AABB(Vec2d(-3.0f, -2.0f), Vec2d(3.0f, 2.0f));
    box.m_outerBox = AABB(Vec2d(-6.0f, -4.0f), Vec2d(6.0f, 5.0f));
    InputConverterComponent converter;
    converter.m_inputName = StringID("mix");
    struct Case
    {
        const char* name;
        u32 flags;
        bool boxes;
        bool converted;
    };
    const Case cases[] = {
        {"scene data", ESerialize_Data_Load, true, true},
        {"checkpoint", ESerialize_Checkpoint_Load, false, false},
        {"scene data leaving bounds out", ESerialize_Data_Load | 0x800u, false, true},
    };
    for (const Case& c : cases)
    {
        BoxInterpolatorComponent readBox;
        ASSERT_TRUE(readFields(readBox, writeFields(box, c.flags), c.flags)) << c.name;
        EXPECT_EQ(readBox.m_outerBox == box.m_outerBox, c.boxes) << c.name;
        EXPECT_EQ(readBox.m_innerBox == box.m_innerBox, c.boxes) << c.name;
        InputConverterComponent readConverter;
        ASSERT_TRUE(readFields(readConverter, writeFields(converter, c.flags), c.flags)) << c.name;
        EXPECT_EQ(readConverter.m_inputName == converter.m_inputName, c.converted) << c.name;
    }
}

// Told not to use the player, an interpolator tests the world point at the
// centre of the main view.
TEST_F(FloatInputTest, WithoutThePlayerTheCentreOfTheScreenIsTested)
{
    ZOR::Test::PlainGFXAdapter gfx;
    struct Views
    {
        ~Views() { View::deleteAll(); }
    } views;
    gfx.setResolution(1024, 768, false);
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    view->createCamera();
    view->setMainView();
    view->setCurrentView();
    view->apply();
    view->getCamera()->setPosition(Vec3d(7.0f, 3.0f, 10.0f));
    player(Vec2d(7.0f, 4.5f));

    CircleInterpolatorComponent_Template* tpl = new CircleInterpolatorComponent_Template();
    tpl->m_usePlayerPosition = false;
    InputLog log;
    TestActor* actor = owner(tpl, nullptr, {}, log);
    actor->set2DPos(Vec2d(7.0f, 4.5f));
    actor->GetComponent<CircleInterpolatorComponent>()->Update(0.1f);
    ASSERT_EQ(log.received.size(), 1u);
    EXPECT_NEAR(log.received[0].second, 0.5f, 1e-3f);
}
