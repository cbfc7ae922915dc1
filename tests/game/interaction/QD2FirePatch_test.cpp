// Reused fire patches along a curve: the ribbon layout, requests applied at
// the next update, the front running to "lit" and the tail putting it out,
// the punch stims with their rehit delay in engine frames, putting out by
// collision, and the settings and curves that must neither hang nor crash.

#include "FirePatchTestParts.h"
#include "FirePatchWorld.h"

#include "QD2/gameplay_4/Misc/QD2_FirePatchAIComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "core/random/Seeder.h"
#include "engine/display/Camera.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/BezierCurveComponent.h"

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using Fire = QD2_FirePatchAIComponent;

// The punches an actor receives, copied.
struct PunchRecorder : IEventListener
{
    struct Punch
    {
        ObjectRef sender;
        i32 punchType;
        u32 level;
        u32 faction;
        u32 contacts;
        Vec3d hitPos;
        u32 frame;
    };
    void onEvent(Event* event) override
    {
        if (const auto* punch = IRTTIObject::SafeDynamicCast<PunchStim>(event, PunchStim::GetClassCRCStatic()))
            punches.push_back({punch->getSender(), punch->getPunchType(), punch->getHitLevel(), punch->getFaction(),
                               punch->getContacts().size(), punch->getHitPos(), Singletons::get().m_frameNumber});
    }
    std::vector<Punch> punches;
};

class QD2FirePatchTest : public CombatWorldTest::FirePatchWorld<Fire, QD2_FirePatchAIComponent_Template>
{
protected:
    void SetUp() override
    {
        setUpWorld(99);
        registerItemEvents<PunchStim>();
    }
    // A fire along a straight curve from the actor to (length, 0); no curve
    // component at all when withCurve is false, one without points when
    // length is 0.
    Fire* fire(f32 length, bool withCurve = true, f32 y = 0.0f)
    {
        Actor* actor = placed("fire", Vec3d(0.0f, y, 0.0f));
        if (withCurve)
        {
            BezierCurveComponent* path = add<BezierCurveComponent>(actor);
            if (length > 0.0f)
                FirePatchTestParts::layStraightCurve(*path, length);
            path->onActorLoaded(Pickable::HotReloadType_None);
        }
        return loaded(addFire(actor));
    }
    PunchRecorder& target(const char* name, f32 x, f32 y = 0.0f)
    {
        Actor* actor = placed(name, Vec3d(x, y, 0.0f));
        phantom(actor, 4);
        auto& recorder = m_punches.emplace_back(std::make_unique<PunchRecorder>());
        actor->registerEvent(PunchStim::GetClassCRCStatic(), recorder.get());
        return *recorder;
    }

    std::vector<std::unique_ptr<PunchRecorder>> m_punches;
};

TEST_F(QD2FirePatchTest, SubPatchesRunAlongTheCurveAndTheLastEndsAtItsEnd)
{
    m_tpl->m_patchLength = 2.0f;
    m_tpl->m_patchStep = 1.5f;
    m_tpl->m_minOffset = 0.25f;
    m_tpl->m_maxOffset = 0.5f;
    m_tpl->m_minScale = 0.5f;
    m_tpl->m_maxScale = 1.5f;
    m_tpl->m_minFramePeriod = 2;
    m_tpl->m_maxFramePeriod = 4;
    m_tpl->m_smoke = true;
    const Fire* f = fire(10.0f);
    ASSERT_NEAR(f->getLength(), 10.0f, 1e-4f);
    const vector<Fire::SubPatch>& line = f->getFireSubPatches();
    ASSERT_GE(line.size(), 6u);
    ASSERT_EQ(f->getSmokeSubPatches().size(), line.size());
    EXPECT_EQ(line[0].m_start, 0.0f);
    EXPECT_EQ(line[0].m_offset, 0.25f) << "the first has the smallest offset";
    EXPECT_EQ(line[0].m_length, 2.0f) << "and scale 1";
    for (u32 i = 0; i < line.size(); ++i)
    {
        SCOPED_TRACE(i);
        const Fire::SubPatch& s = line[i];
        EXPECT_EQ(s.m_mirrored, i % 2 == 0);
        EXPECT_GE(s.m_framePeriod, 2u);
        EXPECT_LE(s.m_framePeriod, 4u);
        EXPECT_EQ(s.m_state, static_cast<u32>(Fire::SubPatch_Off));
        EXPECT_FLOAT_EQ(s.m_height * 2.0f, s.m_length) << "height and length scale alike";
        EXPECT_EQ(f->getSmokeSubPatches()[i].m_start, s.m_start);
        if (i + 1 < line.size())
        {
            EXPECT_NEAR(s.m_start, 1.5f * static_cast<f32>(i), 1e-4f);
            EXPECT_LT(s.m_start + s.m_length, 10.0f);
        }
    }
    // The last is pulled back against the curve's end with scale 1.
    EXPECT_EQ(line.back().m_length, 2.0f);
    EXPECT_NEAR(line.back().m_start + line.back().m_length, 10.0f, 1e-4f);
    EXPECT_NEAR(f->getFront(), -2.0f, 1e-6f) << "with smoke the front starts smokeLead early";
}

TEST_F(QD2FirePatchTest, TheSeederDrawsOffsetThenScalePerSubPatchThenThePeriod)
{
    m_tpl->m_patchStep = 1.0f;
    m_tpl->m_minOffset = 0.1f;
    m_tpl->m_maxOffset = 0.9f;
    m_tpl->m_minScale = 0.5f;
    m_tpl->m_maxScale = 0.9f;
    m_tpl->m_minFramePeriod = 3;
    m_tpl->m_maxFramePeriod = 7;
    Seeder::getSharedSeeder().setSeed(4321);
    const Fire* f = fire(6.0f);
    const vector<Fire::SubPatch>& line = f->getFireSubPatches();
    ASSERT_GE(line.size(), 4u);

    // The same draws replayed: the first sub-patch draws its period only.
    Seeder replay;
    replay.setSeed(4321);
    for (u32 i = 0; i < line.size(); ++i)
    {
        SCOPED_TRACE(i);
        f32 offset = 0.1f;
        f32 scale = 1.0f;
        if (i > 0)
        {
            offset = 0.1f + replay.getFloat() * 0.8f;
            scale = 0.5f + replay.getFloat() * 0.4f;
            // Against its start before the last one is pulled back.
            if (static_cast<f32>(i) + scale >= f->getLength())
                scale = 1.0f;
        }
        const u32 period = 3 + replay.getU32() % 5;
        EXPECT_FLOAT_EQ(line[i].m_offset, offset);
        EXPECT_FLOAT_EQ(line[i].m_length, scale);
        EXPECT_EQ(line[i].m_framePeriod, period);
    }
}

TEST_F(QD2FirePatchTest, AFlameStartsLoopsAndDiesThroughItsFrames)
{
    m_tpl->m_minFramePeriod = m_tpl->m_maxFramePeriod = 1;
    m_tpl->m_fireStartFirstFrame = 0;
    m_tpl->m_fireStartEndFrame = 3;
    m_tpl->m_fireLoopFirstFrame = 3;
    m_tpl->m_fireLoopEndFrame = 6;
    m_tpl->m_fireOutEndFrame = 8;
    Fire* f = fire(10.0f);
    send(f, "open");
    // The first sub-patch (start 0) lights in the first update and counts
    // from its frame 0 through the ignition into the loop.
    const u32 lit[] = {1, 2, 3, 4, 5, 3, 4};
    const u32 litStates[] = {Fire::SubPatch_Starting, Fire::SubPatch_Starting, Fire::SubPatch_Burning,
                             Fire::SubPatch_Burning,  Fire::SubPatch_Burning,  Fire::SubPatch_Burning,
                             Fire::SubPatch_Burning};
    for (u32 i = 0; i < 7; ++i)
    {
        frames(f, 1, 0.01f);
        EXPECT_EQ(f->getFireSubPatches()[0].m_frame, lit[i]) << i;
        EXPECT_EQ(f->getFireSubPatches()[0].m_state, litStates[i]) << i;
    }
    // Put out: the tail passes it and it dies on from the loop's frame.
    send(f, "close");
    const u32 dying[] = {5, 6, 7, 0};
    for (u32 i = 0; i < 4; ++i)
    {
        frames(f, 1, 0.01f);
        EXPECT_EQ(f->getFireSubPatches()[0].m_frame, dying[i]) << i;
        EXPECT_EQ(f->getFireSubPatches()[0].m_state,
                  static_cast<u32>(i < 3 ? Fire::SubPatch_Dying : Fire::SubPatch_Off))
            << i;
    }
}

TEST_F(QD2FirePatchTest, TheFireIsLitAfterLengthOverSpeedAndGoesOutBehindTheTail)
{
    // Length 10 at 10 per second, updates of 0.24 s: 2.4 per update.
    m_tpl->m_burnOutLength = 1.0f;
    Fire* f = fire(10.0f);
    const f32 length = f->getLength();
    send(f, "open");
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Out)) << "requests wait for the update";
    frames(f, 4, 0.24f);
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Spreading));
    EXPECT_NEAR(f->getFront(), 9.6f, 1e-4f);
    frames(f, 1, 0.24f);
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Lit));
    EXPECT_EQ(f->getFront(), length);
    for (const Fire::SubPatch& s : f->getFireSubPatches())
        EXPECT_NE(s.m_state, static_cast<u32>(Fire::SubPatch_Off)) << s.m_start;

    // A light request while lit does nothing; the last request before an
    // update wins.
    send(f, "close");
    send(f, "open");
    frames(f, 1, 0.24f);
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Lit));
    send(f, "close");
    frames(f, 1, 0.24f);
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Extinguishing));
    EXPECT_NEAR(f->getTail(), 2.4f, 1e-4f);
    // Out once the tail is past the front by burnOutLength (at 12 > 11).
    frames(f, 3, 0.24f);
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Extinguishing));
    frames(f, 1, 0.24f);
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Out));
    EXPECT_EQ(f->getTail(), f->getFront());

    // Relit while extinguishing: the front starts again from the curve's start.
    send(f, "open");
    frames(f, 1, 0.24f);
    send(f, "close");
    frames(f, 1, 0.24f);
    ASSERT_EQ(f->getState(), static_cast<u32>(Fire::State_Extinguishing));
    send(f, "open");
    frames(f, 1, 0.24f);
    EXPECT_EQ(f->getState(), static_cast<u32>(Fire::State_Spreading));
    EXPECT_NEAR(f->getFront(), 2.4f, 1e-4f);
    EXPECT_EQ(f->getTail(), 0.0f);
}

TEST_F(QD2FirePatchTest, TheSnuffIdPutsOutOnlyAFireUnderFortyPercent)
{
    struct Case
    {
        u32 updates;
        u32 state;
    };
    // Fronts of 2.4 and then 4.8 on a curve of 10.
    for (const Case& c : {Case{1, Fire::State_Out}, Case{2, Fire::State_Spreading}})
    {
        SCOPED_TRACE(c.updates);
        Fire* f = fire(10.0f);
        send(f, "open");
        frames(f, c.updates, 0.24f);
        send(f, StringID(Fire::k_snuffEventId));
        EXPECT_EQ(f->getState(), c.state) << "applied in the handler";
        if (c.state == Fire::State_Out)
        {
            EXPECT_EQ(f->getFront(), f->getLength());
            EXPECT_EQ(f->getTail(), f->getLength());
            for (const Fire::SubPatch& s : f->getFireSubPatches())
                EXPECT_EQ(s.m_state, static_cast<u32>(Fire::SubPatch_Off));
        }
    }
}

TEST_F(QD2FirePatchTest, AnActorInTheFireIsPunchedAtFirstContactThenAfterTheRehitDelayAtEveryUpdate)
{
    m_tpl->m_faction = 3;
    Fire* f = fire(10.0f);
    PunchRecorder& victim = target("victim", 5.0f);
    send(f, "open");
    // The front reaches the victim's quad, 4 to 6, within half a second.
    u32 frame = 0;
    for (u32 i = 0; i < 60 && victim.punches.empty(); ++i)
        frames(f, 1);
    ASSERT_EQ(victim.punches.size(), 1u);
    frame = victim.punches[0].frame;
    const PunchRecorder::Punch& first = victim.punches[0];
    EXPECT_EQ(first.sender, f->getActor()->getRef());
    EXPECT_EQ(first.punchType, static_cast<i32>(PunchType_HurtingBounce));
    EXPECT_EQ(first.level, 1u);
    EXPECT_EQ(first.faction, 3u);
    EXPECT_GE(first.contacts, 1u);
    EXPECT_EQ(first.hitPos.z, 0.0f);
    EXPECT_NEAR(first.hitPos.x, 5.0f, 0.6f);

    // Nothing until 60 engine frames after the first hit, then every update
    // (the entry is not renewed).
    while (Singletons::get().m_frameNumber < frame + 59)
        frames(f, 1);
    EXPECT_EQ(victim.punches.size(), 1u);
    frames(f, 3);
    ASSERT_EQ(victim.punches.size(), 4u);
    EXPECT_EQ(victim.punches[1].frame, frame + 60);
    EXPECT_EQ(victim.punches[2].frame, frame + 61);
    EXPECT_EQ(victim.punches[3].frame, frame + 62);
    ASSERT_EQ(f->getHitMemory().size(), 1u);
    EXPECT_EQ(f->getHitMemory()[0].m_frame, frame);

    // Someone away from the strip is never hit; with sendStims off nobody is.
    PunchRecorder& away = target("away", 5.0f, 2.0f);
    frames(f, 5);
    EXPECT_TRUE(away.punches.empty());
    m_tpl->m_sendStims = false;
    const size_t before = victim.punches.size();
    frames(f, 5);
    EXPECT_EQ(victim.punches.size(), before);
}

TEST_F(QD2FirePatchTest, CollisionAcrossTheStripPutsAnExtinguishableFireOut)
{
    struct Case
    {
        bool ownLine;
        bool extinguishable;
        u32 state;
    };
    const Case cases[] = {
        {false, true, Fire::State_Extinguishing}, {true, true, Fire::State_Lit}, {false, false, Fire::State_Lit}};
    // Each fire with its own line, 10 units above the previous one.
    f32 y = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "own " << c.ownLine << " extinguishable " << c.extinguishable);
        freshTemplate();
        m_tpl->m_extinguishable = c.extinguishable;
        Fire* f = fire(10.0f, true, y);
        send(f, "open");
        frames(f, 5, 0.25f);
        ASSERT_EQ(f->getState(), static_cast<u32>(Fire::State_Lit));
        ground({Vec2d(7.0f, y - 2.0f), Vec2d(7.0f, y + 2.0f)}, c.ownLine ? f->getActor() : nullptr);
        frames(f, 1, 0.0f);
        EXPECT_EQ(f->getState(), c.state);
        y += 10.0f;
    }
}

TEST_F(QD2FirePatchTest, SettingsAndCurvesThatWouldHangOrCrashLeaveAnInertOrBoundedFire)
{
    // A patch step of 0: no sub-patches, the front still runs.
    m_tpl->m_patchStep = 0.0f;
    Fire* noStep = fire(10.0f);
    EXPECT_TRUE(noStep->getFireSubPatches().empty());
    send(noStep, "open");
    frames(noStep, 5, 0.25f);
    EXPECT_EQ(noStep->getState(), static_cast<u32>(Fire::State_Lit));

    // A stim step of 0: the strip has its two ends only.
    freshTemplate();
    m_tpl->m_stimStep = 0.0f;
    Fire* noStimStep = fire(10.0f);
    send(noStimStep, "open");
    frames(noStimStep, 5, 0.25f);
    EXPECT_EQ(noStimStep->getStimPoints().size(), 4u);

    // Frame periods of 0: a tick only when the counter is 0, which the
    // updates never see; no division by zero.
    freshTemplate();
    m_tpl->m_minFramePeriod = m_tpl->m_maxFramePeriod = 0;
    m_tpl->m_fireStartEndFrame = 3;
    Fire* noPeriod = fire(10.0f);
    send(noPeriod, "open");
    frames(noPeriod, 8, 0.25f);
    for (const Fire::SubPatch& s : noPeriod->getFireSubPatches())
        EXPECT_EQ(s.m_frame, 0u);

    // No curve component: inert, logged.
    freshTemplate();
    Fire* noCurve = fire(0.0f, false);
    EXPECT_FALSE(noCurve->hasCurve());
    send(noCurve, "open");
    frames(noCurve, 5, 0.25f);
    EXPECT_EQ(noCurve->getState(), static_cast<u32>(Fire::State_Out));

    // A curve component without points: the front never looks the curve up,
    // even with dt = 0.
    Fire* empty = fire(0.0f);
    EXPECT_TRUE(empty->hasCurve());
    send(empty, "open");
    frames(empty, 1, 0.0f);
    EXPECT_EQ(empty->getState(), static_cast<u32>(Fire::State_Spreading));
    frames(empty, 1, 0.25f);
    EXPECT_EQ(empty->getState(), static_cast<u32>(Fire::State_Lit));
    EXPECT_TRUE(empty->getStimPoints().empty());
}

TEST_F(QD2FirePatchTest, AtlasFramesAreCheckedAgainstTheAtlas)
{
    FirePatchTestParts::TwoFrameTexture halves;
    m_tpl->m_fireMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &halves.m_texture);
    Fire::MaterialEntry entry;
    entry.m_material = &m_tpl->m_fireMaterial;
    struct Case
    {
        bool hasAtlas;
        u32 index;
        Vec2d uv0;
        Vec2d uv1;
    };
    // An entry the atlas does not hold, or no atlas, keeps the coordinates.
    const Vec2d before0(-1.0f, -1.0f);
    const Vec2d before1(-2.0f, -2.0f);
    const Case cases[] = {{true, 0, Vec2d(0.0f, 0.0f), Vec2d(0.5f, 1.0f)},
                          {true, 1, Vec2d(0.5f, 0.0f), Vec2d(1.0f, 1.0f)},
                          {true, 2, before0, before1},
                          {true, 0xFFFFFFFFu, before0, before1},
                          {false, 0, before0, before1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "atlas " << c.hasAtlas << " index " << c.index);
        entry.m_hasAtlas = c.hasAtlas;
        Vec2d uv0 = before0;
        Vec2d uv1 = before1;
        Fire::getUVDatabyIndex(entry, c.index, uv0, uv1);
        EXPECT_EQ(uv0, c.uv0);
        EXPECT_EQ(uv1, c.uv1);
    }
    m_tpl->m_fireMaterial.getTextureSet().clean();
}

// Culling judges a sub-patch's bounds at the actor's depth, wherever the
// depth offset draws the line: a camera that sees the actor's plane but not
// the drawing depth still draws it, one that sees neither draws nothing.
TEST_F(QD2FirePatchTest, SubPatchesAreCulledAtTheActorsDepth)
{
    m_tpl->m_cullSubPatches = true;
    m_tpl->m_depthOffset = 1.0f;
    Fire* f = fire(10.0f);
    send(f, "open");
    frames(f, 5, 0.24f);
    ASSERT_EQ(f->getState(), static_cast<u32>(Fire::State_Lit));

    View* view = View::createView("fireCull", View::MASK_MAIN, false, 0, nullptr);
    ASSERT_NE(view, nullptr);
    view->createCamera();
    View* previous = View::m_currentView;
    View::m_currentView = view;
    struct Case
    {
        f32 nearLimit; // boxes deeper than this are out of view
        bool drawn;
    };
    for (const Case& c : {Case{0.5f, true}, Case{-0.5f, false}})
    {
        FrustumDesc frustum; // planes of zero take in everything
        frustum.m_planes[FrustumDesc::Plane_Near] = Plane(Vec3d(0.0f, 0.0f, 1.0f), c.nearLimit);
        view->getCamera()->setViewFrustum(frustum);
        f->batchPrimitives(m_noViews);
        EXPECT_EQ(f->getFirePatches().getPatchCount() > 0, c.drawn) << c.nearLimit;
    }
    View::m_currentView = previous;
    View::deleteView(view);
    View::deletePendingViews();
}
} // namespace
} // namespace ZOR
