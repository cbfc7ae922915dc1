#include "core/object/ObjectFactory.h"
#include "engine/sound/MetronomeManager.h"
#include "engine/sound/MetronomeManager_Template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace ZOR;

namespace
{
constexpr MetronomeType kGame = MetronomeType_Default;
constexpr MetronomeType kMusic = MetronomeType_1;

void expectPosition(const Metronome& m, u32 barCount, u32 barInPart, f32 timeInBar, f32 progress)
{
    EXPECT_EQ(m.m_barCount, barCount);
    EXPECT_EQ(m.m_barInPart, barInPart);
    EXPECT_NEAR(m.m_timeInBar, timeInBar, 1e-5f);
    EXPECT_NEAR(m.m_barProgress, progress, 1e-5f);
}
} // namespace

TEST(Metronome, ConstructionGivesOnlyTheGameMetronomeASignature)
{
    MetronomeManager manager;
    const Metronome& game = manager.getMetronome(kGame);
    EXPECT_EQ(game.m_beatsPerBar, 4u);
    EXPECT_FLOAT_EQ(game.m_beatFraction, 0.25f);
    EXPECT_FLOAT_EQ(game.m_barDuration, 2.0f);
    EXPECT_FLOAT_EQ(game.m_beatDuration, 0.5f);
    EXPECT_EQ(game.m_barsPerPart, 4u);
    for (MetronomeType type : {kGame, kMusic, MetronomeType_2})
        EXPECT_TRUE(manager.isPaused(type));
    EXPECT_FLOAT_EQ(manager.getMetronome(kMusic).m_barDuration, 0.0f);
    EXPECT_EQ(manager.getMetronome(MetronomeType_2).m_beatsPerBar, 0u);
}

TEST(Metronome, TimeSignatureTable)
{
    struct Case
    {
        u32 tempo, beats, note;
        f32 bar, beat, fraction;
    };
    const Case cases[] = {
        {120, 4, 4, 2.0f, 0.5f, 0.25f}, // four quarter notes at 120
        {60, 3, 4, 3.0f, 1.0f, 1.0f / 3.0f},
        {90, 6, 8, 2.0f, 1.0f / 3.0f, 1.0f / 6.0f}, // eighth notes last half a quarter
        {120, 0, 4, 0.0f, 1.0f, 1.0f},              // no beats: the fractions fall back to 1
        {0, 4, 4, 0.0f, 0.0f, 0.25f},               // no tempo: a bar without length
        {120, 4, 0, 0.0f, 0.0f, 0.25f},             // no note value: the same
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tempo << " " << c.beats << "/" << c.note);
        MetronomeManager manager;
        manager.setTimeSignature(c.tempo, c.beats, c.note, kMusic);
        const Metronome& m = manager.getMetronome(kMusic);
        EXPECT_NEAR(m.m_barDuration, c.bar, 1e-5f);
        EXPECT_NEAR(m.m_beatDuration, c.beat, 1e-5f);
        EXPECT_NEAR(m.m_beatFraction, c.fraction, 1e-6f);
        EXPECT_EQ(m.m_barsPerPart, 4u);
        EXPECT_TRUE(std::isfinite(m.m_barDuration) && std::isfinite(m.m_beatDuration));
    }
}

TEST(Metronome, FrameTimeCountsOneBarPerUpdateAndWrapsParts)
{
    {
        MetronomeManager manager;
        manager.start(kGame);
        manager.updateFromDT(2.5f, kGame);
        expectPosition(manager.getMetronome(kGame), 1, 1, 0.5f, 0.25f);
        EXPECT_FLOAT_EQ(manager.getMetronome(kGame).m_totalTime, 2.5f);
    }
    {
        // Two and a half bars in one step still count a single bar.
        MetronomeManager manager;
        manager.start(kGame);
        manager.updateFromDT(5.0f, kGame);
        expectPosition(manager.getMetronome(kGame), 1, 1, 1.0f, 0.5f);
    }
    {
        // Exactly one bar is not "exceeded": counted at the next step.
        MetronomeManager manager;
        manager.start(kGame);
        manager.updateFromDT(2.0f, kGame);
        expectPosition(manager.getMetronome(kGame), 0, 0, 2.0f, 1.0f);
        manager.updateFromDT(0.5f, kGame);
        expectPosition(manager.getMetronome(kGame), 1, 1, 0.5f, 0.25f);
    }
    {
        MetronomeManager manager;
        manager.start(kGame);
        const u32 expectedBarInPart[] = {1, 2, 3, 0, 1};
        for (u32 bar = 0; bar < 5; ++bar)
        {
            manager.updateFromDT(2.25f, kGame);
            manager.updateFromDT(-0.25f, kGame); // back to the bar's start
            EXPECT_EQ(manager.getMetronome(kGame).m_barCount, bar + 1);
            EXPECT_EQ(manager.getMetronome(kGame).m_barInPart, expectedBarInPart[bar]);
        }
    }
}

TEST(Metronome, PauseKeepsCountersAndStartRestartsTotalTimeOnly)
{
    MetronomeManager manager;
    manager.start(kGame);
    manager.updateFromDT(2.5f, kGame);
    manager.pause(kGame);
    manager.updateFromDT(10.0f, kGame);
    expectPosition(manager.getMetronome(kGame), 1, 1, 0.5f, 0.25f);
    manager.resume(kGame);
    EXPECT_FALSE(manager.isPaused(kGame));
    manager.updateFromDT(0.5f, kGame);
    expectPosition(manager.getMetronome(kGame), 1, 1, 1.0f, 0.5f);
    manager.start(kGame);
    EXPECT_FLOAT_EQ(manager.getMetronome(kGame).m_totalTime, 0.0f);
    EXPECT_EQ(manager.getMetronome(kGame).m_barCount, 1u);

    manager.updateFromDT(0.25f, kGame);
    manager.reset(kGame);
    const Metronome& m = manager.getMetronome(kGame);
    EXPECT_TRUE(manager.isPaused(kGame));
    EXPECT_FLOAT_EQ(m.m_totalTime, 0.0f);
    EXPECT_EQ(m.m_beatsPerBar, 0u);
    EXPECT_FLOAT_EQ(m.m_barDuration, 0.0f);
    EXPECT_FLOAT_EQ(m.m_beatFraction, 0.0f);
    expectPosition(m, 0, 0, 0.0f, 0.0f);
}

// A bar of no length (or a negative one) must not be divided by: the frame
// time leaves the position at the bar's start and counts no bar, the music's
// position is taken as given without time passing, nothing turns NaN.
TEST(Metronome, BarsWithoutLengthNeverDivide)
{
    struct Case
    {
        const char* name;
        void (*setup)(MetronomeManager&);
    };
    const Case cases[] = {
        {"zero beats", [](MetronomeManager& m) { m.setTimeSignature(120, 0, 4, kMusic); }},
        {"zero tempo", [](MetronomeManager& m) { m.setTimeSignature(0, 4, 4, kMusic); }},
        {"zero note value", [](MetronomeManager& m) { m.setTimeSignature(120, 4, 0, kMusic); }},
        {"reset", [](MetronomeManager& m) { m.reset(kMusic); }},
        {"part of no length", [](MetronomeManager& m) { m.changePartParameters(4, 4, 0.0f, 0.0f, kMusic); }},
        {"negative part", [](MetronomeManager& m) { m.changePartParameters(4, 4, -2.0f, -0.5f, kMusic); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MetronomeManager manager;
        manager.setTimeSignature(120, 4, 4, kMusic);
        c.setup(manager);
        manager.start(kMusic);
        manager.updateFromDT(3.0f, kMusic);
        manager.updateFromDT(3.0f, kMusic);
        const Metronome& m = manager.getMetronome(kMusic);
        expectPosition(m, 0, 0, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(m.m_totalTime, 6.0f);

        manager.updateFromMusic(2, 7, 0.5f, kMusic);
        manager.updateFromMusic(3, 8, 0.25f, kMusic);
        expectPosition(m, 8, 3, 0.0f, 0.25f);
        EXPECT_FLOAT_EQ(m.m_totalTime, 6.0f);
        EXPECT_FLOAT_EQ(manager.getBarPercentage(0.25f, 1.0f, false, kMusic), 0.0f);
    }
}

TEST(Metronome, MusicPositionDrivesTheCounters)
{
    MetronomeManager manager;
    manager.setTimeSignature(120, 4, 4, kMusic);
    manager.updateFromMusic(1, 5, 0.5f, kMusic); // stopped: ignored
    expectPosition(manager.getMetronome(kMusic), 0, 0, 0.0f, 0.0f);

    manager.start(kMusic);
    manager.updateFromMusic(3, 9, 0.9f, kMusic);
    const Metronome& m = manager.getMetronome(kMusic);
    expectPosition(m, 9, 3, 1.8f, 0.9f);
    EXPECT_NEAR(m.m_totalTime, 1.8f, 1e-5f);

    // 0.9 to 0.1: the bar wrapped, 0.2 bar (0.4 s) passed.
    manager.updateFromMusic(0, 10, 0.1f, kMusic);
    EXPECT_NEAR(m.m_totalTime, 2.2f, 1e-5f);
    expectPosition(m, 10, 0, 0.2f, 0.1f);
}

TEST(Metronome, BarPercentage)
{
    MetronomeManager manager;
    manager.start(kGame);
    manager.updateFromDT(2.5f, kGame); // bar count 1, progress 0.25

    struct Case
    {
        f32 offset, rate;
        bool inBeats;
        f32 expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, false, 0.25f},                            // (0.25 + 1) mod 1
        {0.0f, 0.5f, false, 0.625f},                           // a two-bar cycle: 1.25 / 2
        {0.5f, 1.0f, false, 0.75f},  {1.0f, 1.0f, true, 0.5f}, // one beat of four
        {-0.5f, 1.0f, false, 0.75f},                           // a negative offset wraps forward
        {0.0f, 2.0f, false, 0.5f},                             // half-bar cycles
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.rate << " " << c.inBeats);
        const f32 p = manager.getBarPercentage(c.offset, c.rate, c.inBeats, kGame);
        EXPECT_NEAR(p, c.expected, 1e-5f);
        EXPECT_GE(p, 0.0f);
        EXPECT_LT(p, 1.0f);
    }

    // A stopped metronome answers through the game's.
    manager.setTimeSignature(60, 3, 4, kMusic);
    EXPECT_NEAR(manager.getBarPercentage(0.0f, 1.0f, false, kMusic), 0.25f, 1e-5f);
    manager.start(kMusic);
    EXPECT_NEAR(manager.getBarPercentage(0.0f, 1.0f, false, kMusic), 0.0f, 1e-5f);

    // A signature without beats answers 0 even with a bar length.
    manager.changePartParameters(4, 0, 2.0f, 1.0f, kGame);
    EXPECT_FLOAT_EQ(manager.getBarPercentage(0.3f, 1.0f, false, kGame), 0.0f);
}

TEST(Metronome, PartParametersReplaceTheSignature)
{
    MetronomeManager manager;
    manager.changePartParameters(2, 3, 1.5f, 0.5f, kGame);
    const Metronome& m = manager.getMetronome(kGame);
    EXPECT_EQ(m.m_barsPerPart, 2u);
    EXPECT_EQ(m.m_beatsPerBar, 3u);
    EXPECT_NEAR(m.m_beatFraction, 1.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m.m_barDuration, 1.5f);
    EXPECT_FLOAT_EQ(m.m_beatDuration, 0.5f);
    manager.changePartParameters(2, 0, 1.5f, 0.5f, kGame);
    EXPECT_FLOAT_EQ(m.m_beatFraction, 1.0f);

    // The new part length wraps bars in part at 2.
    manager.changePartParameters(2, 3, 1.5f, 0.5f, kGame);
    manager.start(kGame);
    manager.updateFromDT(1.75f, kGame);
    manager.updateFromDT(1.5f, kGame);
    EXPECT_EQ(m.m_barCount, 2u);
    EXPECT_EQ(m.m_barInPart, 0u);
}

// A type past the last metronome reaches none of them.
TEST(Metronome, TypeOutOfRangeChangesNothing)
{
    MetronomeManager manager;
    manager.start(MetronomeType_Count);
    manager.setTimeSignature(60, 3, 4, MetronomeType_Count);
    manager.changePartParameters(2, 3, 1.5f, 0.5f, MetronomeType_Count);
    manager.updateFromDT(1.0f, MetronomeType_Count);
    manager.resume(MetronomeType_Count);
    manager.reset(MetronomeType_Count);
    EXPECT_TRUE(manager.isPaused(MetronomeType_Count));
    for (MetronomeType type : {kGame, kMusic, MetronomeType_2})
    {
        SCOPED_TRACE(type);
        EXPECT_TRUE(manager.isPaused(type));
        EXPECT_FLOAT_EQ(manager.getMetronome(type).m_totalTime, 0.0f);
    }
    // Read back as the game's, which kept its signature.
    EXPECT_FLOAT_EQ(manager.getMetronome(MetronomeType_Count).m_barDuration, 2.0f);
    EXPECT_EQ(manager.getMetronome(kGame).m_barsPerPart, 4u);
}

// The template class belongs to the game interface's "classTemplate": the
// manager makes no factory of its own for it.
TEST(Metronome, ManagerRegistersNoTemplateFactoryOfItsOwn)
{
    const u32 classId = MetronomeManager_Template::GetClassCRCStatic();
    EXPECT_EQ(classId, classIdOf("MetronomeManager_Template"));
    auto makers = [classId]()
    {
        u32 count = 0;
        for (ObjectFactory* factory : ObjectFactory::s_factoryList)
        {
            EXPECT_STRNE(factory->getName().cStr(), "metronomeTemplates");
            if (factory->getClassInfo(classId) != nullptr)
                ++count;
        }
        return count;
    };
    const u32 before = makers();
    const u32 factories = ObjectFactory::s_factoryList.size();
    MetronomeManager manager;
    EXPECT_EQ(makers(), before);
    EXPECT_EQ(ObjectFactory::s_factoryList.size(), factories);
    // Registered where the game interface registers it, it reads its data.
    ObjectFactory classTemplate("metronome test");
    classTemplate.RegisterObject<MetronomeManager_Template>(classId);
    TemplateObj* made = classTemplate.CreateObject<TemplateObj>(classId);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetObjectClassName(), "MetronomeManager_Template");
    EXPECT_EQ(static_cast<MetronomeManager_Template*>(made)->m_setting, 0u);
    delete made;
}
