// Collision polylines that follow an animated actor: when they exist and
// where their points are, their bodies, parameters and records of the actors
// that stand on or hang from them, and the detach messages those get. Then
// the polylines that gameplay code builds from its own points, and those an
// actor carries as point lists in its own space.

#include "../trigger/TriggerTestSupport.h"
#include "SkeletalRig.h"

#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/events/AnimationEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"
#include "gameplay/Components/Environment/AxisPolylineComponent.h"
#include "gameplay/Components/Environment/PointsCollisionComponent.h"
#include "gameplay/Components/Environment/PolylineComponent.h"
#include "gameplay/Components/Environment/ProceduralPolyline.h"
#include "gameplay/Components/Environment/RotatingPolylineComponent.h"
#include "gameplay/Components/Environment/SolidPolylineComponent.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/PlayAnimOnTouchPolylineComponent.h"
#include "gameplay/RegionsManager.h"
#include "gameplay/StimsManager.h"

#include <cmath>
#include <limits>

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
// An actor that keeps the detach messages it receives: polyline id, edge.
class Rider : public Recorder
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventDetach::GetClassCRCStatic()))
        {
            const auto* detach = static_cast<const EventDetach*>(event);
            m_detaches.push_back({detach->getPolyline().getValue(), detach->getEdgeIndex()});
        }
        Recorder::onEvent(event);
    }
    std::vector<std::pair<u32, u32>> m_detaches;
};

// The physics world outlives the fixture's actors (a base made first).
struct PhysicsHolder
{
    PhysWorld m_world;
    RegionsManager m_regions;
};

class PolylineComponentTest : public PhysicsHolder, public TriggerWorld
{
protected:
    PolylineComponentTest()
    {
        registerPlatformComponents(m_components, m_componentTemplates);
        registerEventClass<EventHangUpdate>(m_events);
        registerEventClass<EventStickOnPolylineChangeEdge>(m_events);
        registerEventClass<EventForceTransfer>(m_events);
        registerEventClass<EventQueryBlocksHits>(m_events);
        registerEventClass<EventDetach>(m_events);
        if (m_componentTemplates.getClassInfo(RenderSimpleAnimComponent_Template::GetClassCRCStatic()) == nullptr)
            registerComponentPair<RenderSimpleAnimComponent, RenderSimpleAnimComponent_Template>(m_components,
                                                                                                 m_componentTemplates);
        if (m_components.getClassInfo(AnimLightComponent::GetClassCRCStatic()) == nullptr)
            m_components.RegisterObject<AnimLightComponent>(AnimLightComponent::GetClassCRCStatic());
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        m_previousRegions = Singletons::m_this->m_regionsManager;
        Singletons::m_this->m_regionsManager = &m_regions;
        m_previousStep = Singletons::m_this->m_logicDT;
        // Three points on bones a, b, c: (1, 0), (3, 0), (3, 2) from the
        // actor (track y points down). "show" shows the deck, "hide" not.
        m_rig = std::make_unique<test::SkeletalRig>(
            std::vector<const char*>{"root", "a", "b", "c"}, false,
            std::vector<test::RigPolyline>{{"deck", {{"a", 0.0f}, {"b", 0.0f}, {"c", 0.0f}}}});
        test::RigTrackDesc show;
        show.name = "show";
        show.bones = {{{0, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 3, 0, 0}}, {{0, 3, -2, 0}}};
        show.lastFrame = 10;
        show.polylines = {"deck"};
        m_rig->addTrack(show);
        test::RigTrackDesc hide = show;
        hide.name = "hide";
        hide.polylines = {};
        m_rig->addTrack(hide);
    }
    ~PolylineComponentTest() override
    {
        Singletons::m_this->m_regionsManager = m_previousRegions;
        Singletons::m_this->m_logicDT = m_previousStep;
    }

    // An animated platform at (10, 20) with the parameter entries, active
    // and refreshed once.
    PolylineComponent* platform(std::vector<PolylineParameters> entries = {}, bool announcedFrames = false)
    {
        auto* tpl = new PolylineComponent_Template();
        for (const PolylineParameters& entry : entries)
            tpl->m_polylineParameters.push_back(entry);
        return platformOf<PolylineComponent>(tpl, announcedFrames);
    }

    // The same with a platform component of class C and its template.
    // With a simple-animation renderer, the renderer rebuilds the pose and
    // announces the frame (see frame).
    template <typename C>
    C* platformOf(PolylineComponent_Template* tpl, bool announcedFrames, bool renderer = false)
    {
        auto* component = new C();
        auto* animTemplate = new AnimLightComponent_Template();
        animTemplate->m_sendAnimUpdated = announcedFrames;
        std::vector<ActorComponent_Template*> templates{animTemplate, tpl};
        std::vector<ActorComponent*> components{new AnimLightComponent(), component};
        if (renderer)
        {
            templates.push_back(new RenderSimpleAnimComponent_Template());
            components.push_back(new RenderSimpleAnimComponent());
        }
        m_platform = owner("platform", templates, components);
        m_platform->setPos(Vec3d(10.0f, 20.0f, 0.0f));
        m_anim = m_platform->GetComponent<AnimLightComponent>();
        m_rig->attach(*m_anim);
        m_anim->setFlag(AnimLightComponent::Flag_ForceSync, true);
        m_platform->onBecomeActive();
        m_anim->Update(0.0f);
        component->onResourceReady();
        component->Update(0.0f);
        return component;
    }

    // One world update of a platform with a renderer: the animation samples
    // its pose, the platform turns its bones, the renderer rebuilds the pose
    // and the polylines follow.
    void frame(PolylineComponent* component, f32 dt)
    {
        m_anim->Update(dt);
        component->Update(dt);
        m_platform->GetComponent<RenderSimpleAnimComponent>()->Update(dt);
    }

    void play(const char* anim, PolylineComponent* component)
    {
        m_anim->setAnim(StringID(anim));
        m_anim->Update(0.1f);
        component->Update(0.1f);
    }

    Rider* rider(const char* name)
    {
        Rider* a = loadActor<Rider>("world/plain.tpl", {}, false);
        m_scene.registerPickable(a);
        name_(a, name);
        return a;
    }

    void stick(Actor* who, const PolyLine* line, u32 edge, bool on, f32 weight = 1.0f, Vec2d speed = Vec2d(0.0f, 0.0f))
    {
        EventStickOnPolyline event;
        event.setPos(who->get2DPos());
        event.setSpeed(speed);
        event.setSender(who->getRef());
        event.setPolyline(line != nullptr ? line->getRef() : ObjectRef());
        event.setEdgeIndex(edge);
        event.setWeight(weight);
        event.setIsSticked(on);
        m_platform->onEvent(&event);
    }

    void hang(Actor* who, const PolyLine* line, u32 edge, f32 ratio, bool on, f32 weight = 1.0f)
    {
        EventHanging event;
        event.setSender(who->getRef());
        event.setPolyline(line != nullptr ? line->getRef() : ObjectRef());
        event.setEdgeIndex(edge);
        event.setEdgeRatio(ratio);
        event.setWeight(weight);
        event.setSpeed(Vec2d(5.0f, 0.0f));
        event.setIsHanging(on);
        m_platform->onEvent(&event);
    }

    static PolylineParameters entry(std::vector<const char*> polylines, std::vector<const char*> points = {})
    {
        PolylineParameters e;
        for (const char* id : polylines)
            e.m_polylineIds.push_back(StringID(id));
        for (const char* id : points)
            e.m_pointIds.push_back(StringID(id));
        return e;
    }

    std::unique_ptr<test::SkeletalRig> m_rig;
    Recorder* m_platform = nullptr;
    AnimLightComponent* m_anim = nullptr;
    RegionsManager* m_previousRegions = nullptr;
    f32 m_previousStep = 0.0f;
};

const StringID k_deck("deck");

TEST_F(PolylineComponentTest, TheShownPolylineGetsAStaticBodyAndGoesWithItsFrame)
{
    PolylineComponent* component = platform();
    PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    u32 count = 0;
    const Vec2d* shown = m_anim->getCurrentPolylinePointBuffer(k_deck, &count, nullptr);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(deck->getPosCount(), 3u);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(deck->getPosAt(i), shown[i]) << i;
    EXPECT_NEAR(deck->getPosAt(1).x - deck->getPosAt(0).x, 2.0f, 1e-4f);
    // An empty parameter list: a static body with filter 2, in the world
    // once the actor is active, and edges without a game material.
    const auto* body = static_cast<const PhysBody*>(deck->getPhysBody());
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isInWorld());
    EXPECT_TRUE(body->m_isStatic);
    EXPECT_EQ(body->m_collisionFilter, 2u);
    EXPECT_EQ(body->m_owner.getValue(), deck->getRef().getValue());
    EXPECT_FALSE(deck->getEdgeAt(0).m_gameMaterial.isValid());
    EXPECT_TRUE(component->containsPolyline(deck->getRef()));
    EXPECT_FALSE(component->containsPolyline(m_platform->getRef()));

    // The actor moves: the points follow at the next refresh.
    m_platform->setPos(Vec3d(12.0f, 20.0f, 0.0f));
    m_anim->Update(0.1f);
    component->Update(0.1f);
    EXPECT_NEAR(deck->getPosAt(0).x, shown[0].x, 1e-4f);
    EXPECT_NEAR(deck->getPosAt(0).x, 13.0f, 1e-4f);

    // Inactive: out of the world; active again: back at the next refresh.
    m_platform->onBecomeInactive();
    EXPECT_FALSE(body->isInWorld());
    m_platform->onBecomeActive();
    EXPECT_FALSE(body->isInWorld()) << "not before a refresh";
    component->Update(0.1f);
    EXPECT_TRUE(body->isInWorld());
}

TEST_F(PolylineComponentTest, AnAnimationThatAnnouncesItsFramesRefreshesThePolylinesThroughItsEvent)
{
    PolylineComponent* component = platform({}, true);
    EXPECT_EQ(component->getPolylineFromAnimRef(k_deck), nullptr) << "the update leaves the refresh to the event";
    m_anim->Update(0.0f);
    PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    EXPECT_NEAR(deck->getPosAt(0).x, 11.0f, 1e-4f);
    m_platform->setPos(Vec3d(12.0f, 20.0f, 0.0f));
    component->Update(0.1f);
    EXPECT_NEAR(deck->getPosAt(0).x, 11.0f, 1e-4f);
    m_anim->Update(0.1f);
    EXPECT_NEAR(deck->getPosAt(0).x, 13.0f, 1e-4f) << "refreshed in the same frame";
}

TEST_F(PolylineComponentTest, AFrameWithoutThePolylineDeletesItAndTellsItsActorsToDetach)
{
    PolylineComponent* component = platform();
    PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    Rider* standing = rider("standing");
    Rider* hanging = rider("hanging");
    Rider* elsewhere = rider("elsewhere");
    stick(standing, deck, 0, true);
    stick(standing, deck, 1, true); // a second report keeps a second record
    hang(hanging, deck, 1, 0.5f, true);
    stick(elsewhere, nullptr, 0, true); // not one of ours: ignored
    EXPECT_EQ(component->getUserCount(k_deck), 3u);
    PolylineComponent::UserList list;
    component->getUserList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].getValue(), hanging->getRef().getValue()) << "users first, then hanging actors";

    const u32 bodiesBefore = m_world.getBodyPoolCount();
    play("hide", component);
    EXPECT_EQ(component->getPolylineFromAnimRef(k_deck), nullptr);
    EXPECT_TRUE(component->getProcPolylines().empty());
    EXPECT_EQ(standing->m_detaches.size(), 2u);
    EXPECT_EQ(hanging->m_detaches, (std::vector<std::pair<u32, u32>>{{0u, 0xFFFFFFFFu}}));
    EXPECT_TRUE(elsewhere->m_detaches.empty());
    EXPECT_EQ(m_world.getBodyPoolCount(), bodiesBefore);
    // The records stay until the actors report leaving, whatever polyline
    // the report names.
    EXPECT_EQ(component->getUserCount(k_deck), 3u);
    stick(standing, nullptr, 0, false);
    hang(hanging, nullptr, 0, 0.0f, false);
    EXPECT_EQ(component->getUserCount(k_deck), 1u);

    // Shown again: a new polyline, in the world at once.
    play("show", component);
    PolyLine* again = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getPhysBody()->isInWorld());
}

TEST_F(PolylineComponentTest, ParameterEntriesAreChosenByPointThenPolylineThenTheLastCatchAll)
{
    PolylineParameters first = entry({}, {});
    first.m_weightMultiplier = 2.0f;
    PolylineParameters last = entry({}, {});
    last.m_weightMultiplier = 3.0f;
    PolylineComponent* component =
        platform({first, entry({"other"}, {"tip"}), entry({"deck"}, {}), last, entry({"deck"}, {"tip"})});
    struct Case
    {
        const char* polyline;
        const char* point;
        u32 expected;
    };
    const Case cases[] = {
        {"deck", nullptr, 2}, // named by the third entry
        {"deck", "tip", 1},   // the first entry naming the point wins over a later polyline match
        {"other", nullptr, 1}, {"unknown", nullptr, 3}, // the later catch-all
        {"unknown", "tip", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(component->getPolylineParametersIndex(StringID(c.polyline), c.point ? StringID(c.point) : StringID()),
                  c.expected)
            << c.polyline << " " << (c.point ? c.point : "-");
    EXPECT_EQ(component->getPolylineParameters(3)->m_weightMultiplier, 3.0f);
    EXPECT_EQ(component->getPolylineParameters(PolylineComponent::InvalidIndex), nullptr);
}

TEST_F(PolylineComponentTest, EntriesThatTakeNothingOrAskForNothingGiveNoPolyline)
{
    // No entry names the deck and there is no catch-all.
    PolylineComponent* component = platform({entry({"other"})});
    EXPECT_EQ(component->getPolylineFromAnimRef(k_deck), nullptr);
    component->Update(0.1f);
    EXPECT_EQ(component->getPolylineFromAnimRef(k_deck), nullptr);

    // No body, no phantom, no region.
    PolylineParameters nothing = entry({"deck"});
    nothing.m_hasCollision = false;
    component = platform({nothing});
    EXPECT_EQ(component->getPolylineFromAnimRef(k_deck), nullptr);

    // A phantom and a region only.
    PolylineParameters zone = nothing;
    zone.m_hasPhantom = true;
    zone.m_regionId = StringID("water");
    component = platform({zone});
    const PolylineComponent::ProceduralPolyline* record = component->getProcPolylineFromAnimRef(k_deck);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_polyline->getPhysBody(), nullptr);
    ASSERT_NE(record->m_phantom, nullptr);
    EXPECT_TRUE(record->m_phantom->isInWorld());
    EXPECT_EQ(record->m_phantom->m_collisionFilter, 2u);
    const RegionsManager::Region* region = m_regions.findRegion(record->m_polyline->getRef());
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->m_regionId, StringID("water"));
    m_platform->onBecomeInactive();
    EXPECT_EQ(m_regions.findRegion(record->m_polyline->getRef()), nullptr);
    EXPECT_FALSE(record->m_phantom->isInWorld());
}

TEST_F(PolylineComponentTest, NamedPointsTakeTheirBoneAndEntryAndBadIndicesAreIgnored)
{
    AnimPolyline& deck = m_rig->skeleton().m_polylineBank->m_polylines[0];
    deck.m_pointIndex.set(StringID("tip").getId(), 2);
    deck.m_pointIndex.set(StringID("beyond").getId(), 3);
    deck.m_pointIndex.set(StringID("negative").getId(), -1);
    PolylineComponent* component = platform({entry({}, {"tip"}), entry({"deck"})});
    const PolylineComponent::ProceduralPolyline* record = component->getProcPolylineFromAnimRef(k_deck);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->m_points.size(), 3u);
    EXPECT_EQ(record->m_parametersIndex, 1u);
    for (u32 i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(record->m_points[i].m_nameId.isValid()) << i;
        EXPECT_EQ(record->m_points[i].m_parametersIndex, 1u) << i;
    }
    EXPECT_EQ(record->m_points[2].m_nameId, StringID("tip"));
    EXPECT_EQ(record->m_points[2].m_boneId, StringID("c"));
    EXPECT_EQ(record->m_points[2].m_boneIndex, 3u);
    EXPECT_EQ(record->m_points[2].m_parametersIndex, 0u);
    EXPECT_EQ(component->getPolylineParametersFromPolyPoint(*record, 2), &component->getParameters()[0]);
    EXPECT_EQ(component->getPolylineParametersFromPolyPoint(*record, 7), &component->getParameters()[1]);
}

TEST_F(PolylineComponentTest, HangingRecordsCheckTheirEdgeAndTakeTheirSpeedFromTheLogicStep)
{
    PolylineComponent* component = platform();
    PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    Rider* a = rider("a");
    Rider* b = rider("b");
    const std::vector<std::string> before = m_errors;
    // Edge 1 runs from (13, 20) up to (13, 22).
    hang(a, deck, 1, 0.25f, true, 2.0f);
    // An edge the polyline does not have: a record without position or
    // weight, and no crash.
    hang(b, deck, 2, 0.5f, true, 3.0f);
    hang(b, deck, 0xFFFFFFFFu, 0.5f, true, 3.0f);
    const auto& records = component->getHangingActors();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_NEAR(records[0].m_position.x, 13.0f, 1e-4f);
    EXPECT_NEAR(records[0].m_position.y, 20.5f, 1e-4f);
    EXPECT_EQ(records[0].m_weight, 2.0f);
    EXPECT_EQ(records[0].m_speed, Vec2d(5.0f, 0.0f));
    EXPECT_EQ(records[1].m_weight, 0.0f);
    EXPECT_EQ(records[2].m_weight, 0.0f);

    auto update = [&](Actor* who, u32 edge, f32 ratio)
    {
        EventHangUpdate event;
        event.setSender(who->getRef());
        event.setPolyline(deck->getRef());
        event.setEdgeIndex(edge);
        event.setEdgeRatio(ratio);
        event.setWeight(2.0f);
        m_platform->onEvent(&event);
    };
    Singletons::m_this->m_logicDT = 0.5f;
    update(a, 1, 0.75f);
    EXPECT_NEAR(records[0].m_position.y, 21.5f, 1e-4f);
    EXPECT_NEAR(records[0].m_speed.y, 2.0f, 1e-4f);
    update(a, 5, 0.5f); // not an edge of the polyline: nothing changes
    EXPECT_EQ(records[0].m_edgeIndex, 1u);
    EXPECT_NEAR(records[0].m_position.y, 21.5f, 1e-4f);
    Singletons::m_this->m_logicDT = 0.0f;
    update(a, 1, 0.25f); // no logic step: the speed is kept
    EXPECT_NEAR(records[0].m_position.y, 20.5f, 1e-4f);
    EXPECT_NEAR(records[0].m_speed.y, 2.0f, 1e-4f);
    Singletons::m_this->m_logicDT = 0.5f;
    update(b, 0, 0.5f); // b's first record had no position: no speed from it
    EXPECT_EQ(records[1].m_speed, Vec2d(0.0f, 0.0f));
    EXPECT_NEAR(records[1].m_position.x, 12.0f, 1e-4f);
    EXPECT_EQ(m_errors.size(), before.size());
}

TEST_F(PolylineComponentTest, UsersChangeEdgeOrAreForgottenAndTheListStopsAtSixteen)
{
    PolylineComponent* component = platform();
    PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    std::vector<Rider*> riders;
    for (u32 i = 0; i < 20; ++i)
    {
        riders.push_back(rider(("r" + std::to_string(i)).c_str()));
        if (i < 12)
            stick(riders.back(), deck, 0, true);
        else
            hang(riders.back(), deck, 0, 0.5f, true);
    }
    PolylineComponent::UserList list;
    component->getUserList(list);
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(list[11].getValue(), riders[11]->getRef().getValue());
    EXPECT_EQ(list[15].getValue(), riders[15]->getRef().getValue());

    EventStickOnPolylineChangeEdge change;
    change.setSender(riders[0]->getRef());
    change.setPolyline(deck->getRef());
    change.setEdgeIndex(1);
    m_platform->onEvent(&change);
    EXPECT_EQ(component->getUsers()[0].m_edgeIndex, 1u);
    change.setPolyline(m_platform->getRef()); // onto another object: forgotten
    m_platform->onEvent(&change);
    EXPECT_EQ(component->getUsers().size(), 11u);
    EXPECT_EQ(component->getUsers()[0].m_actor.getValue(), riders[1]->getRef().getValue());

    // Only 32 actors are told at a time; here all 19 are.
    play("hide", component);
    u32 told = 0;
    for (Rider* r : riders)
        told += static_cast<u32>(r->m_detaches.size());
    EXPECT_EQ(told, 19u);
}

TEST_F(PolylineComponentTest, DisablingDeletesAndForgetsAndEnablingRebuildsAtTheNextRefresh)
{
    PolylineComponent* component = platform();
    PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    Rider* standing = rider("standing");
    stick(standing, deck, 0, true);
    EventDisableCollision off;
    off.setDisable(true);
    m_platform->onEvent(&off);
    EXPECT_TRUE(component->isDisabled());
    EXPECT_TRUE(component->getProcPolylines().empty());
    EXPECT_TRUE(component->getUsers().empty());
    EXPECT_EQ(standing->m_detaches.size(), 1u);
    m_platform->onEvent(&off); // twice: nothing more
    EXPECT_EQ(standing->m_detaches.size(), 1u);
    EventAnimUpdated updated;
    m_platform->onEvent(&updated);
    component->Update(0.1f);
    EXPECT_TRUE(component->getProcPolylines().empty());

    EventDisableCollision on;
    on.setDisable(false);
    m_platform->onEvent(&on);
    EXPECT_TRUE(component->getProcPolylines().empty()) << "made again by the next refresh";
    m_platform->onEvent(&updated);
    EXPECT_NE(component->getPolylineFromAnimRef(k_deck), nullptr);
}

TEST_F(PolylineComponentTest, FlipReversesThePointsAndDetachesNamingThePolyline)
{
    PolylineComponent* component = platform();
    PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    Rider* standing = rider("standing");
    stick(standing, deck, 1, true);
    m_platform->setIsFlipped(true);
    component->onFlipChanged();
    ASSERT_FALSE(standing->m_detaches.empty());
    EXPECT_EQ(standing->m_detaches.back(), (std::pair<u32, u32>{deck->getRef().getValue(), 1u}));
    EXPECT_EQ(component->getUsers().size(), 1u) << "the record stays";

    m_anim->Update(0.1f);
    component->Update(0.1f);
    u32 count = 0;
    const Vec2d* shown = m_anim->getCurrentPolylinePointBuffer(k_deck, &count, nullptr);
    ASSERT_EQ(count, 3u);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(deck->getPosAt(i), shown[2 - i]) << i;
    // A flipped sub-animation cancels the actor's flip.
    m_anim->setFlag(AnimLightComponent::Flag_SubAnimMirror, true);
    component->updatePolylines(0.1f);
    shown = m_anim->getCurrentPolylinePointBuffer(k_deck, &count, nullptr);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(deck->getPosAt(i), shown[i]) << i;
}

TEST_F(PolylineComponentTest, AMovingShapeSweepsFromThePreviousPointsExceptAcrossATeleport)
{
    PolylineParameters moving;
    moving.m_isMoving = true;
    PolylineComponent* component = platform({moving});
    PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    ASSERT_TRUE(deck->getPhysShape()->IsClassCRC(PhysShapeMovingPolyline::GetClassCRCStatic()));
    const auto* shape = static_cast<const PhysShapeMovingPolyline*>(deck->getPhysShape());

    m_platform->setPos(Vec3d(15.0f, 20.0f, 0.0f));
    m_anim->Update(0.1f);
    component->Update(0.1f);
    EXPECT_TRUE(shape->isMoved());
    EXPECT_NEAR(shape->getPreviousState().getPosAt(0).x, 11.0f, 1e-4f);
    EXPECT_NEAR(deck->getPosAt(0).x, 16.0f, 1e-4f);

    EventTeleport teleport;
    m_platform->onEvent(&teleport);
    m_platform->setPos(Vec3d(40.0f, 20.0f, 0.0f));
    m_anim->Update(0.1f);
    component->Update(0.1f);
    EXPECT_FALSE(shape->isMoved());
    EXPECT_NEAR(shape->getPreviousState().getPosAt(0).x, 41.0f, 1e-4f);
}

TEST_F(PolylineComponentTest, HitsAreBlockedAsTheTouchedPolylinesParametersSay)
{
    PolylineParameters ignoring;
    ignoring.m_ignoreHits = true;
    PolylineComponent* component = platform({ignoring});
    PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    PhysContactsContainer contacts;
    SCollidableContact elsewhere;
    elsewhere.m_ownerRef = m_platform->getRef();
    elsewhere.m_edgeIndex = 0;
    contacts.push_back(elsewhere);
    EventQueryBlocksHits query;
    query.setBlocksHits(true);
    query.setContacts(&contacts);
    m_platform->onEvent(&query);
    EXPECT_TRUE(query.getBlocksHits()) << "no contact on our polylines: untouched";
    SCollidableContact noEdge;
    noEdge.m_ownerRef = deck->getRef();
    contacts.push_back(noEdge);
    m_platform->onEvent(&query);
    EXPECT_TRUE(query.getBlocksHits()) << "a contact without an edge is skipped";
    SCollidableContact onDeck = noEdge;
    onDeck.m_edgeIndex = 1;
    contacts.push_back(onDeck);
    m_platform->onEvent(&query);
    EXPECT_FALSE(query.getBlocksHits());

    component = platform();
    deck = component->getPolylineFromAnimRef(k_deck);
    contacts.clear();
    onDeck.m_ownerRef = deck->getRef();
    contacts.push_back(onDeck);
    query.setBlocksHits(false);
    m_platform->onEvent(&query);
    EXPECT_TRUE(query.getBlocksHits()) << "no game material: blocked";
}

TEST_F(PolylineComponentTest, ATemplateWhoseGameMaterialIsMissingFailsItsLoad)
{
    PolylineComponent_Template polylines;
    polylines.m_polylineParameters.push_back(entry({"deck"}));
    polylines.onTemplateLoaded(false);
    EXPECT_FALSE(polylines.hasLoadFailed()) << "no path, nothing to request";
    PolylineParameters missing = entry({"ramp"});
    missing.m_gameMaterial = Path("materials/missing.gmt");
    polylines.m_polylineParameters.push_back(missing);
    const size_t errors = m_errors.size();
    polylines.onTemplateLoaded(false);
    EXPECT_TRUE(polylines.hasLoadFailed());
    EXPECT_EQ(polylines.m_polylineParameters[1].m_gameMaterialTemplate, nullptr);
    EXPECT_EQ(m_errors.size(), errors + 1);

    PointsCollisionComponent_Template points;
    PolylineData data;
    data.m_gameMaterial = Path("materials/missing.gmt");
    points.m_polylineDatas.push_back(data);
    points.onTemplateLoaded(false);
    EXPECT_TRUE(points.hasLoadFailed());
}

// ---- platforms that tilt or turn about a bone

// A plank: bone "plank" starts at the actor, (10, 20), and carries the deck
// from 2 units behind to 2 units ahead of it, (8, 20) to (12, 20).
class TurningPlatformTest : public PolylineComponentTest
{
protected:
    TurningPlatformTest()
    {
        m_rig = std::make_unique<test::SkeletalRig>(
            std::vector<const char*>{"root", "plank"}, true,
            std::vector<test::RigPolyline>{{"deck", {{"plank", -2.0f}, {"plank", 2.0f}}}});
        test::RigTrackDesc show;
        show.name = "show";
        show.bones = {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}};
        show.lastFrame = 10;
        show.polylines = {"deck"};
        m_rig->addTrack(show);
    }

    AxisPolylineComponent* axis(f32 maxAngle = 0.785f)
    {
        auto* tpl = new AxisPolylineComponent_Template();
        AxisPolylineComponent_Template::AxisPoly poly;
        poly.m_boneId = StringID("plank");
        poly.m_maxAngle = Angle(maxAngle);
        poly.m_polylineIds.push_back(k_deck);
        tpl->m_axes.push_back(poly);
        auto* component = platformOf<AxisPolylineComponent>(tpl, false, true);
        frame(component, 0.0f);
        return component;
    }

    Rider* riderAt(const char* name, const Vec2d& pos)
    {
        Rider* r = rider(name);
        r->setPos(Vec3d(pos.x, pos.y, 0.0f));
        return r;
    }

    // The deck's right end after n updates of 1/60 s.
    Vec2d run(PolylineComponent* component, u32 n)
    {
        for (u32 i = 0; i < n; ++i)
            frame(component, 1.0f / 60.0f);
        return component->getPolylineFromAnimRef(k_deck)->getPosAt(1);
    }
};

TEST_F(TurningPlatformTest, AWeightPullsItsSideDownByTheLeverAndTheAxisSettlesAtItsTargetThenReturns)
{
    AxisPolylineComponent* component = axis();
    const PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    EXPECT_NEAR(deck->getPosAt(0).x, 8.0f, 1e-3f);
    EXPECT_NEAR(deck->getPosAt(1).x, 12.0f, 1e-3f);
    ASSERT_EQ(component->getAxisStates()[0].m_boneIndex, 1u);

    // The torque is the lever times the weight, its sign the side of the
    // pivot; a weight on the pivot adds none.
    struct Case
    {
        Vec2d at;
        f32 torque;
    };
    const Case cases[] = {{Vec2d(12.0f, 20.0f), -4.0f}, {Vec2d(8.0f, 20.0f), 4.0f}, {Vec2d(10.0f, 20.0f), 0.0f}};
    for (const Case& c : cases)
    {
        Rider* r = riderAt("weight", c.at);
        stick(r, deck, 0, true, 2.0f);
        frame(component, 0.0f);
        EXPECT_NEAR(component->getAxisStates()[0].m_torque, c.torque, 1e-3f) << c.at.x;
        stick(r, nullptr, 0, false);
    }

    // Weight 2 at 2 to the right: the target is -4 * 0.05 = -0.2.
    Rider* heavy = riderAt("heavy", Vec2d(12.0f, 20.0f));
    stick(heavy, deck, 0, true, 2.0f);
    const Vec2d end = run(component, 600);
    EXPECT_NEAR(component->getAxisStates()[0].m_angle, -0.2f, 1e-3f);
    EXPECT_NEAR(end.y, 20.0f - 2.0f * std::sin(0.2f), 1e-2f) << "the deck follows the tilted bone";
    stick(heavy, nullptr, 0, false);
    run(component, 600);
    EXPECT_NEAR(component->getAxisStates()[0].m_angle, 0.0f, 1e-3f);
    EXPECT_NEAR(deck->getPosAt(1).y, 20.0f, 1e-2f);
}

// However heavy the load, its end goes down: a target beyond half a turn
// (weight 40 at a lever of 2: 80 x 0.05 = 4) is not reached the other way
// round, which would raise the loaded end.
TEST_F(TurningPlatformTest, AHeavyLoadTiltsItsOwnEndDownToTheLimit)
{
    struct Case
    {
        f32 x;
        f32 weight;
        f32 angle;
    };
    const Case cases[] = {
        {12.0f, 2.0f, -0.2f},     {12.0f, 20.0f, -0.785f}, {12.0f, 40.0f, -0.785f},
        {12.0f, 100.0f, -0.785f}, {8.0f, 40.0f, 0.785f},   {8.0f, 70.0f, 0.785f},
    };
    AxisPolylineComponent* component = axis();
    const PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "weight " << c.weight << " at x " << c.x);
        Rider* load = riderAt("load", Vec2d(c.x, 20.0f));
        stick(load, deck, 0, true, c.weight);
        const Vec2d end = run(component, 600);
        EXPECT_NEAR(component->getAxisStates()[0].m_angle, c.angle, 1e-3f);
        EXPECT_NEAR(end.y, 20.0f + 2.0f * std::sin(c.angle), 1e-2f);
        stick(load, nullptr, 0, false);
        run(component, 600);
    }
}

TEST_F(TurningPlatformTest, TheAxisAngleNeverLeavesItsLimitHoweverHeavyTheLoadOrHardTheLanding)
{
    AxisPolylineComponent* component = axis(0.3f);
    const PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    // A landing that turns the axis by a whole turn in one update (impulse
    // -0.01 x 2261897, spring -0.5, over 1/60 s twice: -2pi) leaves it at
    // the same tilt within the limit, not a turn away.
    stick(riderAt("kicker", Vec2d(12.0f, 20.0f)), deck, 0, true, 1.0f, Vec2d(0.0f, -2261897.0f));
    frame(component, 1.0f / 60.0f);
    EXPECT_LE(std::fabs(component->getAxisStates()[0].m_angle), 0.05f);
    Rider* heavy = riderAt("heavy", Vec2d(12.0f, 20.0f));
    stick(heavy, deck, 0, true, 50.0f, Vec2d(0.0f, -4000.0f));
    f32 lowest = 0.0f;
    for (u32 i = 0; i < 300; ++i)
    {
        frame(component, 1.0f / 60.0f);
        const f32 angle = component->getAxisStates()[0].m_angle;
        ASSERT_LE(std::fabs(angle), 0.3f + 1e-5f) << i;
        lowest = std::min(lowest, angle);
    }
    EXPECT_NEAR(lowest, -0.3f, 1e-5f) << "pressed onto the limit";
}

// The pivot on a chain whose bones sit off their parents' starts and turn:
// the axis bone's start and angle in the skeleton's space (y down), read
// from the pose, equal the walk down the chain's records as this engine
// keeps them: each start is its parent's start plus its local position
// (scaled by the parent, turned by the parent's angle), the local angles
// add up. The walk that would add each parent's length (local positions
// taken from the parent's end) lands elsewhere: (8.0, 2.05) here.
TEST_F(TurningPlatformTest, ThePivotOfATurnedChainIsTheAxisBonesStartAndAngle)
{
    m_rig = std::make_unique<test::SkeletalRig>(
        std::vector<const char*>{"root", "arm", "wrist", "plank"}, true,
        std::vector<test::RigPolyline>{{"deck", {{"plank", -2.0f}, {"plank", 2.0f}}}});
    test::RigTrackDesc show;
    show.name = "show";
    show.bones = {{{0, 0, 0, 0}}, {{0, 2, 1, 2048}}, {{0, 1, -1, -3072}}, {{0, 3, 2, 1500}}};
    show.lastFrame = 10;
    show.polylines = {"deck"};
    m_rig->addTrack(show);
    AxisPolylineComponent* component = axis();
    const auto& state = component->getAxisStates()[0];
    ASSERT_EQ(state.m_boneIndex, 3u);

    AnimMeshScene* scene = m_anim->getMeshScene();
    const AnimBoneDyn* bones = scene->m_info.m_frames[scene->m_info.m_current].m_bones.data();
    Vec2d start(0.0f, 0.0f);
    f32 a = bones[0].m_angleLocal;
    for (u32 b = 1; b < 4; ++b)
    {
        const f32 lx = bones[b].m_posLocal.x * bones[b - 1].m_scale.x;
        const f32 ly = bones[b].m_posLocal.y * bones[b - 1].m_scale.y;
        start += Vec2d(std::cos(a) * lx + std::sin(a) * ly, std::cos(a) * ly - std::sin(a) * lx);
        a += bones[b].m_angleLocal;
    }
    EXPECT_NEAR(start.x, 5.0933704f, 1e-4f);
    EXPECT_NEAR(start.y, 2.2402780f, 1e-4f);
    EXPECT_NEAR(state.m_pivot.x, start.x, 1e-4f);
    EXPECT_NEAR(state.m_pivot.y, start.y, 1e-4f);
    EXPECT_NEAR(state.m_pivotAngle, a, 1e-5f);
    EXPECT_NEAR(state.m_pivotAngle, 0.0912718f, 1e-5f);
}

TEST_F(TurningPlatformTest, LandingsAndTransferredForcesKickTheAxisAndBadEdgesAddNothing)
{
    AxisPolylineComponent* component = axis();
    PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    const auto& state = component->getAxisStates()[0];
    // Weight 1 at speed 10, 2 to the right of the pivot, gravity across the
    // lever: 2 * 10 * 0.005 * sin(-pi/2).
    stick(riderAt("lander", Vec2d(12.0f, 20.0f)), deck, 0, true, 1.0f, Vec2d(0.0f, -10.0f));
    EXPECT_NEAR(state.m_impulse, -0.1f, 1e-4f);
    // Hanging at three quarters of the deck, (11, 20), speed 5, weight 2.
    Rider* hanger = rider("hanger");
    hang(hanger, deck, 0, 0.75f, true, 2.0f);
    EXPECT_NEAR(state.m_impulse, -0.1f - 1.0f * 5.0f * 2.0f * 0.005f, 1e-4f);
    // Edges the deck does not have (the default edge among them): no kick
    // and, while hanging there, no weight.
    const f32 before = state.m_impulse;
    hang(rider("nowhere"), deck, 1, 0.5f, true, 2.0f);
    hang(rider("unset"), deck, 0xFFFFFFFFu, 0.5f, true, 2.0f);
    EXPECT_EQ(state.m_impulse, before);
    EXPECT_EQ(component->getHangingActors()[1].m_weight, 0.0f);

    // A force on a named point acts at every point of that name.
    auto* record = component->getProcPolylineFromAnimRef(k_deck);
    record->m_points[0].m_nameId = StringID("grip");
    record->m_points[1].m_nameId = StringID("grip");
    frame(component, 0.0f); // the impulses are used up
    EventForceTransfer force(k_deck, StringID("grip"), Vec2d(0.0f, 0.0f), Vec2d(0.0f, -100.0f));
    m_platform->onEvent(&force);
    EXPECT_NEAR(state.m_impulse, 0.0f, 1e-4f) << "opposite ends cancel";
    record->m_points[0].m_nameId = StringID();
    m_platform->onEvent(&force);
    EXPECT_NEAR(state.m_impulse, -2.0f * 100.0f * 0.005f, 1e-4f);
}

TEST_F(TurningPlatformTest, ARotatingPartTurnsUnderWeightsAndKicksAndFrictionStopsItWithoutReversing)
{
    auto* tpl = new RotatingPolylineComponent_Template();
    RotatingPolylineComponent_Template::RotatingPoly part;
    part.m_friction = 0.0f;
    part.m_boneId = StringID("plank");
    part.m_polylineIds.push_back(k_deck); // listed twice: every weight counts twice
    part.m_polylineIds.push_back(k_deck);
    tpl->m_rotatingPolys.push_back(part);
    auto* component = platformOf<RotatingPolylineComponent>(tpl, false, true);
    frame(component, 0.0f);
    const PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    const auto& state = component->getRotatingStates()[0];

    // A force on a point name used by two points acts at the first only:
    // (8, 20), 2 left of the pivot, gravity across the lever.
    auto* record = component->getProcPolylineFromAnimRef(k_deck);
    record->m_points[0].m_nameId = StringID("grip");
    record->m_points[1].m_nameId = StringID("grip");
    EventForceTransfer force(k_deck, StringID("grip"), Vec2d(0.0f, 0.0f), Vec2d(100.0f, 0.0f));
    m_platform->onEvent(&force);
    EXPECT_NEAR(state.m_acceleration, 2.0f * 100.0f * 0.025f, 1e-4f);
    frame(component, 0.0f); // used up
    EXPECT_EQ(state.m_angularSpeed, 0.0f);

    // A weight on the vertical through the pivot turns nothing.
    Rider* centre = riderAt("centre", Vec2d(10.0f, 22.0f));
    stick(centre, deck, 0, true, 5.0f);
    frame(component, 0.1f);
    EXPECT_NEAR(state.m_angularSpeed, 0.0f, 1e-5f);
    stick(centre, nullptr, 0, false);

    // Landings: weight 1 at speed 10, 2 right of the pivot: 2 * 10 * 0.025
    // * sin(-pi/2). An edge the deck does not have gives nothing.
    Rider* lander = riderAt("lander", Vec2d(12.0f, 21.0f));
    stick(lander, deck, 0, true, 1.0f, Vec2d(0.0f, -10.0f));
    EXPECT_NEAR(state.m_acceleration, -0.5f, 1e-4f);
    stick(riderAt("off", Vec2d(12.0f, 20.0f)), deck, 3, true, 1.0f, Vec2d(0.0f, -10.0f));
    stick(riderAt("unset", Vec2d(12.0f, 20.0f)), deck, 0xFFFFFFFFu, true, 1.0f, Vec2d(0.0f, -10.0f));
    hang(rider("hanging off"), deck, 1, 0.5f, true);
    EXPECT_NEAR(state.m_acceleration, -0.5f, 1e-4f);

    // Weights act along gravity (40) at the user's point projected on its
    // edge; the lander's weight turns the part by 2 * 40 * 0.025 twice, the
    // records on missing edges add nothing.
    frame(component, 0.1f);
    EXPECT_NEAR(state.m_angularSpeed, (-0.5f - 4.0f) * 0.1f, 1e-4f);
    EXPECT_NEAR(state.m_angle, (-0.5f - 4.0f) * 0.01f, 1e-4f);
    frame(component, 0.0f);
    EXPECT_NEAR(deck->getPosAt(1).y, 20.0f + 2.0f * std::sin(-0.045f), 1e-3f) << "the deck turned with the bone";
}

TEST(RotatingPolylineSteps, FrictionStopsAtZeroAndTheAngleWrapsFromAnyDistance)
{
    RotatingPolylineComponent_Template tpl;
    RotatingPolylineComponent_Template::RotatingPoly part;
    tpl.m_rotatingPolys.push_back(part);
    part.m_friction = 0.0f;
    tpl.m_rotatingPolys.push_back(part);
    RotatingPolylineComponent component;
    component.setTemplate(&tpl);
    const Vec2d gravity(0.0f, -40.0f);
    // Speed 2, friction 1, 1/30 s: 1/30 lost per update, stopped after 60.
    RotatingPolylineComponent::RotatingPoly spinning;
    spinning.m_angularSpeed = 2.0f;
    component.updateRotatingPoly(1.0f / 30.0f, 0, gravity, spinning);
    EXPECT_NEAR(spinning.m_angularSpeed, 2.0f - 1.0f / 30.0f, 1e-5f);
    for (u32 i = 1; i < 70; ++i)
        component.updateRotatingPoly(1.0f / 30.0f, 0, gravity, spinning);
    EXPECT_EQ(spinning.m_angularSpeed, 0.0f);
    RotatingPolylineComponent::RotatingPoly backwards;
    backwards.m_angularSpeed = -0.01f;
    component.updateRotatingPoly(1.0f / 30.0f, 0, gravity, backwards);
    EXPECT_EQ(backwards.m_angularSpeed, 0.0f) << "never reversing";
    // 3.1 turned by 0.1 becomes 3.2 - 2 pi; and the other way round.
    RotatingPolylineComponent::RotatingPoly wrapping;
    wrapping.m_angle = 3.1f;
    wrapping.m_angularSpeed = 3.0f;
    component.updateRotatingPoly(1.0f / 30.0f, 1, gravity, wrapping);
    EXPECT_NEAR(wrapping.m_angle, 3.2f - 2.0f * 3.1415927f, 1e-5f);
    wrapping.m_angularSpeed = -3.0f;
    component.updateRotatingPoly(1.0f / 30.0f, 1, gravity, wrapping);
    EXPECT_NEAR(wrapping.m_angle, 3.1f, 1e-5f);
    // Far past where a turn changes the angle: the remainder of its turns,
    // or, for an infinite speed, the part stops where it was.
    RotatingPolylineComponent::RotatingPoly flung;
    flung.m_angle = 1.0f;
    flung.m_angularSpeed = 1.0e10f;
    component.updateRotatingPoly(1.0f / 30.0f, 1, gravity, flung);
    const f32 far = 1.0f + 1.0e10f * (1.0f / 30.0f);
    f32 expected = std::fmod(far, 2.0f * 3.1415927f);
    if (expected > 3.1415927f)
        expected -= 2.0f * 3.1415927f;
    EXPECT_FLOAT_EQ(flung.m_angle, expected);
    EXPECT_EQ(flung.m_angularSpeed, 1.0e10f);
    flung.m_angle = -2.0f;
    flung.m_angularSpeed = -std::numeric_limits<f32>::infinity();
    component.updateRotatingPoly(1.0f / 30.0f, 1, gravity, flung);
    EXPECT_EQ(flung.m_angle, -2.0f);
    EXPECT_EQ(flung.m_angularSpeed, 0.0f);
}

// ---- bones that push

class SolidPolylineTest : public PolylineComponentTest
{
protected:
    SolidPolylineTest()
    {
        m_previousStims = Singletons::m_this->m_stimsManager;
        Singletons::m_this->m_stimsManager = &m_stims;
    }
    ~SolidPolylineTest() override { Singletons::m_this->m_stimsManager = m_previousStims; }

    // A platform whose bone "a" (from (11, 20) to (12, 20)) is watched with
    // the given minimum distance, refreshed by its animation's event.
    SolidPolylineComponent* solid(f32 minDistance, const char* bone = "a")
    {
        auto* tpl = new SolidPolylineComponent_Template();
        SolidPolylineComponent_Template::SolidEdgeData edge;
        edge.m_boneId = StringID(bone);
        edge.m_minDistance = minDistance;
        tpl->m_solidEdges.push_back(edge);
        return platformOf<SolidPolylineComponent>(tpl, true);
    }

    // Moves the actor by delta and runs one animation update; the stims it
    // sent (their direction) are taken from the manager.
    std::vector<Vec2d> move(const Vec2d& delta)
    {
        m_platform->setPos(m_platform->getPos() + Vec3d(delta.x, delta.y, 0.0f));
        const u32 before = m_stims.getPendingCount();
        m_anim->Update(0.1f);
        std::vector<Vec2d> sent;
        for (u32 i = before; i < m_stims.getPendingCount(); ++i)
        {
            const EventStim* stim = m_stims.getPending()[i];
            EXPECT_TRUE(stim->IsClassCRC(SolidStim::GetClassCRCStatic()));
            EXPECT_EQ(stim->getSender().getValue(), m_platform->getRef().getValue());
            sent.push_back(static_cast<const SolidStim*>(stim)->getMoveDir());
        }
        return sent;
    }

    StimsManager m_stims;
    StimsManager* m_previousStims = nullptr;
};

TEST_F(SolidPolylineTest, ABoneThatMovesToItsLeftPushesWithTheQuadrilateralItSwept)
{
    SolidPolylineComponent* component = solid(0.1f);
    ASSERT_EQ(component->getEdgeStates().size(), 1u);
    EXPECT_EQ(component->getEdgeStates()[0].m_boneIndex, 1u);
    EXPECT_NEAR(component->getEdgeStates()[0].m_previousStart.x, 11.0f, 1e-4f);
    EXPECT_TRUE(move(Vec2d(0.0f, -0.5f)).empty()) << "to the bone's right";
    EXPECT_TRUE(move(Vec2d(0.05f, 0.05f)).empty()) << "to its left, not far enough";
    const std::vector<Vec2d> sent = move(Vec2d(0.0f, 0.5f));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(sent[0].y, 1.0f, 1e-4f);
    // The swept quadrilateral: previous start and end, then the new end and
    // start.
    const auto* shape = static_cast<const PhysShapePolygon*>(m_stims.getPending().back()->getShape());
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->getVertexCount(), 4u);
    const Vec2d corners[] = {Vec2d(11.05f, 19.55f), Vec2d(12.05f, 19.55f), Vec2d(12.05f, 20.05f),
                             Vec2d(11.05f, 20.05f)};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_TRUE(shape->getVertex()[i].isEqual(corners[i], 1e-4f)) << i;
    EXPECT_EQ(m_stims.getPending().back()->getDepth(), m_platform->getDepth());
    EXPECT_NEAR(component->getEdgeStates()[0].m_previousStart.y, 20.05f, 1e-4f);
}

TEST_F(SolidPolylineTest, TheSignOfTheMinimumDistanceDecidesWhatAStillOrBackwardBoneSends)
{
    struct Case
    {
        f32 minDistance;
        Vec2d delta;
        u32 sent;
    };
    const Case cases[] = {
        {0.0f, Vec2d(0.0f, 0.0f), 0},   // still: nothing
        {-0.2f, Vec2d(0.0f, 0.0f), 1},  // a negative minimum sends at every update
        {-0.2f, Vec2d(0.0f, -0.1f), 1}, // to the right by less than its size
        {-0.2f, Vec2d(0.0f, -0.5f), 0}, // to the right by more
    };
    for (const Case& c : cases)
    {
        solid(c.minDistance);
        const std::vector<Vec2d> sent = move(c.delta);
        EXPECT_EQ(sent.size(), c.sent) << c.minDistance << " " << c.delta.y;
        if (c.sent == 1 && c.delta.y == 0.0f)
        {
            EXPECT_EQ(sent[0], Vec2d(0.0f, 0.0f)) << "no movement, no direction";
        }
    }
    // A bone the skeleton does not have never sends.
    SolidPolylineComponent* missing = solid(-1.0f, "nowhere");
    EXPECT_EQ(missing->getEdgeStates()[0].m_boneIndex, PolylineComponent::InvalidIndex);
    EXPECT_TRUE(move(Vec2d(0.0f, 0.5f)).empty());
}

TEST_F(SolidPolylineTest, ADisabledComponentKeepsItsOldPositionsAndComparesWithThemWhenEnabled)
{
    SolidPolylineComponent* component = solid(0.1f);
    component->setDisabled(true);
    EXPECT_TRUE(move(Vec2d(0.0f, 0.5f)).empty());
    EXPECT_NEAR(component->getEdgeStates()[0].m_previousStart.y, 20.0f, 1e-4f);
    component->setDisabled(false);
    const std::vector<Vec2d> sent = move(Vec2d(0.0f, 0.0f));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0].y, 1.0f, 1e-4f);
}

// ---- polylines built from points

// Forwards the stick and hang events of its actor to a procedural polyline.
class Forwarder : public IEventListener
{
public:
    void onEvent(Event* event) override { m_target->onEvent(event); }
    ProceduralPolyline* m_target = nullptr;
};

SafeArray<Vec2d, 8> points(std::initializer_list<Vec2d> list)
{
    SafeArray<Vec2d, 8> out;
    for (const Vec2d& p : list)
        out.push_back(p);
    return out;
}

TEST_F(PolylineComponentTest, ProceduralPolylineGivesEveryEdgeItsMaterialAndEntersTheWorldWhenActive)
{
    Recorder* owner = actor("branch");
    owner->setPos(Vec3d(0.0f, 0.0f, 3.0f));
    ProceduralPolyline branch;
    Forwarder forward;
    forward.m_target = &branch;
    branch.init(owner, &forward, true);
    PolyLine& line = branch.getPolyline();
    const auto* body = static_cast<const PhysBody*>(line.getPhysBody());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->m_collisionFilter, 2u);
    EXPECT_EQ(body->m_owner.getValue(), line.getRef().getValue());
    EXPECT_EQ(line.getOwnerActor().getValue(), owner->getRef().getValue());

    const StringID bark("bark"), moss("moss");
    branch.setGameMaterial(bark);
    branch.setPoints(points({Vec2d(0.0f, 0.0f), Vec2d(2.0f, 0.0f), Vec2d(4.0f, 1.0f)}));
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(line.getEdgeAt(i).m_gameMaterial, bark) << "new edges take the material " << i;
    branch.setGameMaterial(moss);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(line.getEdgeAt(i).m_gameMaterial, moss) << "existing edges change at once " << i;

    EXPECT_TRUE(line.isRecomputePending());
    branch.update(); // inactive: nothing
    EXPECT_TRUE(line.isRecomputePending());
    branch.activate();
    branch.activate();
    EXPECT_TRUE(body->isInWorld());
    ASSERT_NE(branch.getPhantom(), nullptr);
    EXPECT_TRUE(branch.getPhantom()->isInWorld());
    branch.update();
    EXPECT_FALSE(line.isRecomputePending());
    EXPECT_EQ(line.getAABB().getMax(), Vec2d(4.0f, 1.0f));
    EXPECT_EQ(line.getDepth(), 3.0f);
    // The phantom's box follows the points at each update, also when only
    // the points moved.
    EXPECT_EQ(branch.getPhantom()->m_aabb.getMin(), Vec2d(0.0f, 0.0f));
    EXPECT_EQ(branch.getPhantom()->m_aabb.getMax(), Vec2d(4.0f, 1.0f));
    branch.setPoints(points({Vec2d(10.0f, 5.0f), Vec2d(12.0f, 6.0f)}));
    branch.update();
    EXPECT_EQ(branch.getPhantom()->m_aabb.getMin(), Vec2d(10.0f, 5.0f));
    EXPECT_EQ(branch.getPhantom()->m_aabb.getMax(), Vec2d(12.0f, 6.0f));

    // Without a phantom, activation inserts the body only.
    ProceduralPolyline plain;
    plain.init(owner, nullptr, false);
    plain.activate();
    EXPECT_EQ(plain.getPhantom(), nullptr);
    EXPECT_TRUE(plain.getPolyline().getPhysBody()->isInWorld());
}

TEST_F(PolylineComponentTest, ProceduralPolylineListsEachUserOnceAndDetachesThemOnDeactivation)
{
    Recorder* owner = actor("stack");
    ProceduralPolyline stack;
    Forwarder forward;
    forward.m_target = &stack;
    stack.init(owner, &forward, false);
    stack.setPoints(points({Vec2d(0.0f, 0.0f), Vec2d(1.0f, 0.0f)}));
    m_platform = owner;
    Rider* a = rider("a");
    Rider* b = rider("b");
    Rider* c = rider("c");
    const PolyLine* line = &stack.getPolyline();
    stick(a, line, 0, true);
    stick(a, line, 0, true);
    hang(b, line, 0, 0.5f, true);
    stick(c, line, 0, true);
    stick(c, nullptr, 0, true); // another polyline: ignored
    ASSERT_EQ(stack.getUsers().size(), 3u);
    stick(a, line, 0, false); // the last entry takes its place
    ASSERT_EQ(stack.getUsers().size(), 2u);
    EXPECT_EQ(stack.getUsers()[0].getValue(), c->getRef().getValue());
    stick(a, line, 0, false); // not listed: nothing
    EXPECT_EQ(stack.getUsers().size(), 2u);

    stack.activate();
    stack.deactivate();
    stack.deactivate();
    EXPECT_FALSE(stack.getPolyline().getPhysBody()->isInWorld());
    const std::vector<std::pair<u32, u32>> once{{line->getRef().getValue(), 0xFFFFFFFFu}};
    EXPECT_EQ(b->m_detaches, once);
    EXPECT_EQ(c->m_detaches, once);
    EXPECT_TRUE(a->m_detaches.empty());
    EXPECT_EQ(stack.getUsers().size(), 2u) << "they report their leaving";
}

// ---- point lists in the actor's space

TEST(PointsCollisionPlacement, PointsAreScaledMirroredThenRotatedAroundTheActor)
{
    struct Case
    {
        Vec2d local;
        f32 angle;
        Vec2d scale;
        bool flipped;
        Vec2d expected;
    };
    const Vec2d pos(10.0f, 20.0f);
    const f32 quarter = 1.5707964f;
    const Case cases[] = {
        {Vec2d(1.0f, 0.0f), quarter, Vec2d(2.0f, 3.0f), false, Vec2d(10.0f, 22.0f)},
        {Vec2d(0.0f, 1.0f), quarter, Vec2d(2.0f, 3.0f), false, Vec2d(7.0f, 20.0f)},
        {Vec2d(2.0f, 1.0f), 0.0f, Vec2d(1.0f, 1.0f), true, Vec2d(8.0f, 21.0f)},
        {Vec2d(1.0f, 0.0f), quarter, Vec2d(2.0f, 3.0f), true, Vec2d(10.0f, 18.0f)}, // mirrored before turning
    };
    for (const Case& c : cases)
    {
        const Vec2d p = PointsCollisionComponent::placePoint(c.local, pos, c.angle, c.scale, c.flipped);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.local.x << "," << c.local.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.local.x << "," << c.local.y;
    }
}

class PointsCollisionTest : public PolylineComponentTest
{
protected:
    static PolylineData data(std::initializer_list<Vec2d> local, bool moving = false, const char* region = nullptr)
    {
        PolylineData d;
        for (const Vec2d& p : local)
            d.m_localPoints.push_back(p);
        d.m_isMoving = moving;
        if (region != nullptr)
            d.m_regionId = StringID(region);
        return d;
    }

    // A crate at (10, 20): a floor of three points, a list too short for a
    // polyline, and a moving wall registered as a region.
    PointsCollisionComponent* crate(bool flipped = false)
    {
        auto* tpl = new PointsCollisionComponent_Template();
        tpl->m_polylineDatas.push_back(data({Vec2d(0.0f, 0.0f), Vec2d(1.0f, 0.0f), Vec2d(2.0f, 1.0f)}));
        tpl->m_polylineDatas.push_back(data({Vec2d(5.0f, 5.0f)}));
        tpl->m_polylineDatas.push_back(data({Vec2d(0.0f, 0.0f), Vec2d(0.0f, 3.0f)}, true, "wall"));
        m_crate = owner("crate", {tpl}, {});
        m_platform = m_crate;
        m_crate->setPos(Vec3d(10.0f, 20.0f, 0.0f));
        m_crate->setIsFlipped(flipped);
        return m_crate->GetComponent<PointsCollisionComponent>();
    }

    Recorder* m_crate = nullptr;
};

TEST_F(PointsCollisionTest, EveryListOfTwoPointsOrMoreFollowsTheActorAndEntersTheWorldWhenActive)
{
    PointsCollisionComponent* component = crate();
    ASSERT_NE(component, nullptr);
    const auto& slots = component->getPolylines();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[1], nullptr);
    ASSERT_NE(slots[0], nullptr);
    ASSERT_NE(slots[2], nullptr);
    // The second polyline is the second entry that made one: the wall.
    ASSERT_EQ(component->getPolylineDatas().size(), 2u);
    EXPECT_EQ(component->getPolylineDatas()[1].m_regionId, StringID("wall"));
    EXPECT_TRUE(slots[2]->getPhysShape()->IsClassCRC(PhysShapeMovingPolyline::GetClassCRCStatic()));
    const auto* floorBody = static_cast<const PhysBody*>(slots[0]->getPhysBody());
    ASSERT_NE(floorBody, nullptr);
    EXPECT_EQ(floorBody->m_collisionFilter, 2u);
    EXPECT_FALSE(floorBody->isInWorld()) << "not before the actor is active";

    m_crate->onBecomeActive();
    EXPECT_TRUE(floorBody->isInWorld());
    EXPECT_NE(m_regions.findRegion(slots[2]->getRef()), nullptr);
    EXPECT_EQ(m_regions.findRegion(slots[0]->getRef()), nullptr);

    // Loaded before the actor moved to (10, 20): the next update places it.
    component->Update(0.1f);
    EXPECT_EQ(slots[0]->getPosAt(2), Vec2d(12.0f, 21.0f));
    const auto* wall = static_cast<const PhysShapeMovingPolyline*>(slots[2]->getPhysShape());
    m_crate->setPos(Vec3d(11.0f, 20.0f, 0.0f));
    component->Update(0.1f);
    EXPECT_TRUE(wall->isMoved());
    EXPECT_EQ(wall->getPreviousState().getPosAt(0), Vec2d(10.0f, 20.0f));
    EXPECT_EQ(slots[2]->getPosAt(0), Vec2d(11.0f, 20.0f));
    EXPECT_TRUE(m_crate->getAABB().contains(slots[0]->getAABB()));

    // A teleport that does not notify the components still sweeps; one that
    // does leaves no sweep.
    EventTeleport quiet;
    m_crate->onEvent(&quiet);
    m_crate->setPos(Vec3d(30.0f, 20.0f, 0.0f));
    component->Update(0.1f);
    EXPECT_TRUE(wall->isMoved());
    EventTeleport notifying;
    notifying.setReset(true);
    m_crate->onEvent(&notifying);
    m_crate->setPos(Vec3d(50.0f, 20.0f, 0.0f));
    component->Update(0.1f);
    EXPECT_FALSE(wall->isMoved());
    EXPECT_EQ(wall->getPreviousState().getPosAt(0), Vec2d(50.0f, 20.0f));

    m_crate->onBecomeInactive();
    EXPECT_FALSE(floorBody->isInWorld());
    EXPECT_EQ(m_regions.findRegion(slots[2]->getRef()), nullptr);
}

TEST_F(PointsCollisionTest, AFlippedActorTakesItsPointsInReverseOrder)
{
    PointsCollisionComponent* component = crate(true);
    component->Update(0.1f);
    const PolyLine* floor = component->getPolylines()[0];
    ASSERT_EQ(floor->getPosCount(), 3u);
    EXPECT_EQ(floor->getPosAt(0), Vec2d(8.0f, 21.0f));
    EXPECT_EQ(floor->getPosAt(2), Vec2d(10.0f, 20.0f));
}

TEST_F(PointsCollisionTest, UsersAreKeptInOneListAndToldToDetachWhenTheCollisionGoes)
{
    PointsCollisionComponent* component = crate();
    m_crate->onBecomeActive();
    const PolyLine* floor = component->getPolylines()[0];
    const PolyLine* wall = component->getPolylines()[2];
    Rider* a = rider("a");
    Rider* b = rider("b");
    Rider* c = rider("c");
    stick(a, floor, 1, true);
    hang(b, wall, 0, 0.5f, true);
    stick(c, nullptr, 0, true); // another object's polyline: no record
    ASSERT_EQ(component->getUsers().size(), 2u);
    EventStickOnPolylineChangeEdge change;
    change.setSender(a->getRef());
    change.setPolyline(wall->getRef());
    change.setEdgeIndex(0);
    m_crate->onEvent(&change);
    EXPECT_EQ(component->getUsers()[0].m_polyline.getValue(), wall->getRef().getValue());
    stick(b, nullptr, 0, false); // leaving: the sender's record goes
    ASSERT_EQ(component->getUsers().size(), 1u);
    hang(b, wall, 0, 0.5f, true);

    EventDisableCollision off;
    m_crate->onEvent(&off);
    EXPECT_FALSE(component->isRegistered());
    EXPECT_FALSE(floor->getPhysBody()->isInWorld());
    EXPECT_TRUE(component->getUsers().empty());
    EXPECT_EQ(a->m_detaches.size(), 1u);
    EXPECT_EQ(b->m_detaches.size(), 1u);
    m_crate->onEvent(&off); // twice: nothing more
    EXPECT_EQ(a->m_detaches.size(), 1u);
    component->Update(0.1f); // skipped while disabled

    // Enabled on an inactive actor: nothing until it becomes active.
    m_crate->onBecomeInactive();
    component->setDisabled(false);
    EXPECT_FALSE(component->isRegistered());
    m_crate->onBecomeActive();
    EXPECT_TRUE(floor->getPhysBody()->isInWorld());
}

TEST_F(PointsCollisionTest, ANewCollisionFilterReplacesEveryBodyInTheWorld)
{
    PointsCollisionComponent* component = crate();
    m_crate->onBecomeActive();
    PolyLine* floor = component->getPolylines()[0];
    const PhysCollidable* old = floor->getPhysBody();
    component->setCollisionFilter(1026);
    const auto* body = static_cast<const PhysBody*>(floor->getPhysBody());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->m_collisionFilter, 1026u);
    EXPECT_TRUE(body->isInWorld());
    EXPECT_TRUE(body == old || !old->isInWorld()) << "the replaced body left the world";
    EXPECT_TRUE(body->m_isStatic);
    EXPECT_EQ(body->m_owner.getValue(), floor->getRef().getValue());
}
} // namespace

// The touch spring beside the platform: while someone stands on the deck the
// animation position rises to 1 and stays there; once they leave it falls
// back to 0. The elapsed time keeps running.
TEST_F(PolylineComponentTest, TheTouchSpringFollowsWhetherAnyoneStandsOnThePolylines)
{
    PolylineComponent* component = platform();
    PolyLine* deck = component->getPolylineFromAnimRef(k_deck);
    ASSERT_NE(deck, nullptr);
    PlayAnimOnTouchPolylineComponent_Template tpl;
    PlayAnimOnTouchPolylineComponent spring;
    spring.setTemplate(&tpl);
    spring.setActor(m_platform);
    spring.onActorLoaded(Pickable::HotReloadType_None);

    const f32 dt = 1.0f / 30.0f;
    for (int i = 0; i < 30; ++i)
        spring.Update(dt);
    EXPECT_FLOAT_EQ(spring.getAnimPos(), 0.0f) << "nobody on it: held at the released end";

    Rider* standing = rider("standing");
    stick(standing, deck, 0, true);
    // The speed is not clamped: it first has to turn from falling to rising.
    spring.Update(dt);
    EXPECT_FLOAT_EQ(spring.getAnimPos(), 0.0f);
    for (int i = 0; i < 29; ++i)
        spring.Update(dt);
    EXPECT_GT(spring.getAnimPos(), 0.0f);
    for (int i = 0; i < 60; ++i)
        spring.Update(dt);
    EXPECT_FLOAT_EQ(spring.getAnimPos(), 1.0f);
    spring.Update(dt);
    EXPECT_FLOAT_EQ(spring.getAnimPos(), 1.0f);

    stick(standing, nullptr, 0, false);
    for (int i = 0; i < 10; ++i)
        spring.Update(dt);
    EXPECT_LT(spring.getAnimPos(), 1.0f);
    for (int i = 0; i < 150; ++i)
        spring.Update(dt);
    EXPECT_FLOAT_EQ(spring.getAnimPos(), 0.0f);
    EXPECT_NEAR(spring.getTime(), 281.0f * dt, 1e-3f);
}
