// The game manager's fades, pause levels, sequences, cinematic skip and
// option saves, on the game-manager tests' small game.

#include "../gamemanager/GameManagerTestSupport.h"
#include "EngineObjects.h"
#include "NullAudioMiddleware.h"
#include "PlainGFXAdapter.h"

#include "LKF/Basic/GameSequences/LKF_GameSequenceBase.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "QD2/gameplay_1/UI/QD2_UIFadeScreenComponent.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/sound/MetronomeManager.h"
#include "engine/subtitles/SubtitlesManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::GameManagerTest;

namespace
{
const StringID kDefault("Default");
const StringID kDeath("Death");
constexpr u32 AnyOwner = 0xFFFFFFFFu;

GamePauseLevel level(i32 value)
{
    return static_cast<GamePauseLevel>(value);
}

class RecordingAudio : public NullAudioMiddleware
{
public:
    using NullAudioMiddleware::pause;
    using NullAudioMiddleware::resume;
    void pause(AudioPauseID id) override { calls.push_back("pause " + std::to_string(id)); }
    void resume(AudioPauseID id) override { calls.push_back("resume " + std::to_string(id)); }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    std::vector<std::string> calls;
};

class FlowTest : public ::testing::Test
{
protected:
    FlowTest()
    {
        Singletons& registry = *Singletons::m_this;
        m_previousMetronomes = registry.m_metronomeManager;
        registry.m_metronomeManager = &m_metronomes;
        registry.m_audioAdapter = &m_audio;
        m_metronomes.start(MetronomeType_Default);
        UIFadeEntry entry;
        entry.m_fadeName = kDefault;
        entry.m_duration = 1.0f;
        m_fadeTemplate.m_fades.push_back(entry);
        entry.m_fadeName = kDeath;
        entry.m_duration = 0.5f;
        m_fadeTemplate.m_fades.push_back(entry);
    }
    ~FlowTest() override
    {
        for (AnimatedComponent* anim : m_fadeArts)
            anim->onActorClearComponents();
        Singletons& registry = *Singletons::m_this;
        registry.m_metronomeManager = m_previousMetronomes;
        registry.m_audioAdapter = nullptr;
    }

    LKF_GameManager& game() { return *m_game.manager; }

    // A fade actor whose component registers the template's fades.
    QD2_UIFadeScreenComponent* addFadeActor()
    {
        m_actors.push_back(std::make_unique<Actor>());
        Actor* actor = m_actors.back().get();
        // The fade art's animation: without it the actor has no valid fade.
        auto* anim = new AnimatedComponent();
        anim->setActor(actor);
        anim->setTemplate(&m_fadeArtTemplate);
        actor->addComponent(anim);
        anim->onActorLoaded(Pickable::HotReloadType_None);
        m_fadeArts.push_back(anim);
        auto* fade = new QD2_UIFadeScreenComponent();
        fade->setActor(actor);
        fade->setTemplate(&m_fadeTemplate);
        actor->addComponent(fade);
        fade->onActorLoaded(Pickable::HotReloadType_None);
        return fade;
    }

    EngineObjects m_objects{false};
    Game m_game;
    RecordingAudio m_audio;
    MetronomeManager m_metronomes;
    MetronomeManager* m_previousMetronomes = nullptr;
    SubtitlesManager m_subtitles;
    QD2_UIFadeScreenComponent_Template m_fadeTemplate;
    AnimatedComponent_Template m_fadeArtTemplate;
    std::vector<AnimatedComponent*> m_fadeArts;
    std::vector<std::unique_ptr<Actor>> m_actors;
};

// ---- fades

TEST_F(FlowTest, TheFirstFadeActorKeepsItsIdsUntilItLeaves)
{
    QD2_UIFadeScreenComponent* first = addFadeActor();
    QD2_UIFadeScreenComponent* second = addFadeActor();
    EXPECT_EQ(game().getFades().size(), 2u);
    EXPECT_EQ(game().getFades().find(kDefault)->second, m_actors[0]->getRef());

    second->onActorClearComponents(); // holds nothing: nothing changes
    EXPECT_EQ(game().getFades().size(), 2u);
    first->onActorClearComponents();
    EXPECT_TRUE(game().getFades().empty());
}

TEST_F(FlowTest, FadeQueriesTakeAnUnknownIdWithoutAnActor)
{
    // Asking about an id that no fade holds yet enters it with no actor: a
    // fade actor loading later cannot take it.
    EXPECT_FALSE(game().isFadeValid(kDefault));
    EXPECT_FLOAT_EQ(game().getFadeDuration(kDeath), 0.0f);
    ASSERT_EQ(game().getFades().size(), 2u);
    EXPECT_FALSE(game().getFades().find(kDefault)->second.isValid());
    addFadeActor();
    EXPECT_FALSE(game().getFades().find(kDefault)->second.isValid());
    EXPECT_FALSE(game().isFadeValid(kDefault));
    EXPECT_FLOAT_EQ(game().getFadeDuration(kDeath), 0.0f);
}

TEST_F(FlowTest, FadesRestartOnlyWhenFinishedOrForced)
{
    QD2_UIFadeScreenComponent* fade = addFadeActor();
    EXPECT_TRUE(game().isFadeOutFinished(kDefault));
    EXPECT_TRUE(game().isFadeOutFinished(StringID("Unregistered")));
    EXPECT_FLOAT_EQ(game().getFadeOutProgress(StringID("Unregistered")), 1.0f);

    game().startFadeOut(kDefault, false);
    EXPECT_TRUE(game().areFadeOutInProgress());
    EXPECT_TRUE(game().areFadeInProgress());
    EXPECT_FALSE(game().isFadeOutFinished(StringID::Invalid));
    fade->Update(0.5f);
    EXPECT_FLOAT_EQ(game().getFadeOutProgress(kDefault), 0.5f);

    game().startFadeIn(kDefault, false); // covering not finished: stays
    EXPECT_TRUE(fade->isFading());
    game().startFadeIn(kDefault, true);
    EXPECT_FALSE(fade->isFading());
    EXPECT_FALSE(game().isFadeInFinished(kDefault));
    EXPECT_FALSE(game().areFadeFinished());
    fade->Update(1.0f);
    EXPECT_TRUE(game().areFadeFinished());
    EXPECT_FALSE(game().areFadeInProgress());
    EXPECT_TRUE(game().isFadeInFinished(StringID::Invalid));
}

// ---- pause

TEST_F(FlowTest, PauseStackAudioAndMetronome)
{
    struct Step
    {
        char op; // 'p' pause, 'r' resume
        i32 level;
        u32 owner;
        bool result;
        std::vector<std::string> audio;
        bool metronomePaused;
    };
    const Step steps[] = {
        {'p', 1, 7, true, {}, false},           // level 1: no audio, no metronome
        {'p', 1, 7, false, {}, false},          // not above the top
        {'p', 3, 7, true, {"pause 0"}, true},   // level 3 sends category 0
        {'p', 2, 7, false, {}, true},           // below the top
        {'r', 1, 7, false, {}, true},           // not the top
        {'r', 3, 9, false, {}, true},           // another owner
        {'r', 3, 7, true, {"resume 0"}, false}, // back to level 1: metronome runs
        {'p', 4, AnyOwner, true, {"pause 8"}, true},
        {'p', 5, 7, true, {"pause 64"}, true},
        {'r', 5, AnyOwner, true, {"resume 64", "pause 8"}, true},
        {'r', 4, 9, true, {"resume 8"}, false}, // an owner of "any" lets anyone resume
        {'r', 1, AnyOwner, true, {}, false},
        {'r', 1, AnyOwner, false, {}, false}, // empty stack
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(std::string(1, step.op) + std::to_string(step.level));
        const bool result = step.op == 'p' ? game().pause(level(step.level), false, step.owner)
                                           : game().resume(level(step.level), false, step.owner);
        EXPECT_EQ(result, step.result);
        EXPECT_EQ(m_audio.take(), step.audio);
        EXPECT_EQ(m_metronomes.isPaused(MetronomeType_Default), step.metronomePaused);
    }
    EXPECT_FALSE(game().isPaused());
}

TEST_F(FlowTest, PauseMarksTheGraphicsAdapterAndNamesTheGameplayScreenshot)
{
    ZOR::Test::PlainGFXAdapter gfx;
    EXPECT_TRUE(game().pause(level(1), false, AnyOwner));
    EXPECT_TRUE(gfx.isPaused());
    EXPECT_STREQ(gfx.getScreenshotName(), ""); // level 1: no screenshot name
    EXPECT_TRUE(game().pause(level(2), false, AnyOwner));
    EXPECT_STREQ(gfx.getScreenshotName(), ""); // not on the gameplay screen
    EXPECT_TRUE(game().resume(level(2), false, AnyOwner));
    EXPECT_FALSE(gfx.isPaused()); // cleared by every resume

    game().setCurrentGameScreenClassId(StringID(LKF_GameManager::GS_GameplayClassId));
    EXPECT_TRUE(game().pause(level(2), false, AnyOwner));
    EXPECT_TRUE(gfx.isPaused());
    EXPECT_STREQ(gfx.getScreenshotName(), "ScreenshotNormal");
    EXPECT_TRUE(game().resume(level(2), false, AnyOwner));
    EXPECT_TRUE(game().resume(level(1), false, AnyOwner));
}

TEST_F(FlowTest, NoAudioPauseWhileAMapLoadIsPending)
{
    m_game.addMap("l1", "world/l1.isc", 1, static_cast<EpisodeID>(1), 10);
    game().GameManager::loadMap(Path("world/l1.isc"));
    ASSERT_TRUE(game().isMapLoadRequested());
    EXPECT_TRUE(game().pause(level(2), false, AnyOwner));
    EXPECT_TRUE(m_audio.take().empty());
    EXPECT_TRUE(m_metronomes.isPaused(MetronomeType_Default));
    EXPECT_TRUE(game().resume(level(2), false, AnyOwner));
    EXPECT_TRUE(m_audio.take().empty());
}

TEST_F(FlowTest, PauseKeepsWhetherTheDiaryWasOpen)
{
    LKF_CharDiaManager diary;
    LKF_CharDiaManager::s_instance = &diary;
    diary.setOpen(true);
    game().pause(level(1), false, AnyOwner);
    EXPECT_TRUE(game().getDiaryWasOpen());
    diary.setOpen(false);
    game().pause(level(2), false, AnyOwner);
    EXPECT_FALSE(game().getDiaryWasOpen());
    game().resume(level(1), false, AnyOwner); // refused, but a level is on
    EXPECT_TRUE(game().getDiaryWasOpen());
    LKF_CharDiaManager::s_instance = nullptr;
}

// ---- sequences

class CountingSequence : public LKF_GameSequenceBase
{
public:
    void start() override
    {
        LKF_GameSequenceBase::start();
        ++starts;
    }
    void stop() override { ++stops; }
    void update(f32) override
    {
        ++updates;
        if (updates == finishAfter)
            m_finished = true;
    }
    bool isSensitiveToPause() const override { return sensitive; }
    bool allowPause() const override { return allow; }

    u32 starts = 0;
    u32 stops = 0;
    u32 updates = 0;
    u32 finishAfter = 0;
    bool sensitive = true;
    bool allow = true;
};

TEST_F(FlowTest, PlayingASequenceAgainRestartsItInPlace)
{
    CountingSequence a;
    CountingSequence b;
    EXPECT_EQ(game().playSequence(&a), 0u);
    EXPECT_EQ(game().playSequence(&b), 1u);
    EXPECT_EQ(game().playSequence(&a), 0u);
    EXPECT_EQ(a.starts, 2u);
    EXPECT_EQ(game().getPlayingSequenceCount(), 2u);
}

TEST_F(FlowTest, TheEleventhSequenceDisplacesTheOldest)
{
    CountingSequence sequences[11];
    for (u32 i = 0; i < 10; ++i)
        game().playSequence(&sequences[i]);
    EXPECT_EQ(game().playSequence(&sequences[10]), 9u);
    EXPECT_EQ(sequences[0].stops, 1u);
    EXPECT_EQ(game().getPlayingSequence(0), &sequences[9]);
    EXPECT_EQ(game().getPlayingSequence(9), &sequences[10]);
    EXPECT_FALSE(game().isSequencePlaying(&sequences[0]));

    game().stopAllSequences(true);
    EXPECT_EQ(game().getPlayingSequenceCount(), 0u);
    EXPECT_TRUE(sequences[5].isAborted());
    EXPECT_EQ(sequences[5].stops, 1u);
}

TEST_F(FlowTest, FinishedSequencesLeaveAndPauseSensitiveOnesWait)
{
    CountingSequence first;
    first.finishAfter = 1;
    CountingSequence waiting;
    CountingSequence free;
    free.sensitive = false;
    free.allow = false;
    game().playSequence(&first);
    game().playSequence(&waiting);
    game().playSequence(&free);
    EXPECT_FALSE(game().isSequenceAllowPause());

    game().updateSequences(0.1f);
    EXPECT_EQ(game().getPlayingSequenceCount(), 2u);
    EXPECT_EQ(game().getPlayingSequence(0), &waiting);
    EXPECT_EQ(waiting.updates, 1u);
    EXPECT_EQ(free.updates, 1u);

    game().pause(level(1), false, AnyOwner);
    game().updateSequences(0.1f);
    EXPECT_EQ(waiting.updates, 1u);
    EXPECT_EQ(free.updates, 2u);
    game().resume(level(1), false, AnyOwner);
}

// ---- cinematic skip

TEST_F(FlowTest, SkipPromptRunsOnlyWhileAvailableAndNotPaused)
{
    game().SkipCine_Trigger();
    EXPECT_FLOAT_EQ(game().getSkipCineTimer(), 0.0f);
    game().SkipCine_SetAvailable(true);
    game().SkipCine_Trigger();
    EXPECT_FLOAT_EQ(game().getSkipCineTimer(), 2.0f);
    game().SkipCine_SetAvailable(false); // resets the prompt
    EXPECT_FLOAT_EQ(game().getSkipCineTimer(), 0.0f);
    game().SkipCine_SetAvailable(true);
    game().pause(level(1), false, AnyOwner);
    game().SkipCine_Trigger();
    EXPECT_FLOAT_EQ(game().getSkipCineTimer(), 0.0f);
    game().resume(level(1), false, AnyOwner);

    const ActorRef cinematic(5u);
    game().ReportCinePlaying(cinematic, true);
    EXPECT_TRUE(game().isCinePlaying());
    game().ReportCinePlaying(ActorRef(6u), false); // another one
    EXPECT_TRUE(game().isCinePlaying());
    game().ReportCinePlaying(cinematic, false);
    EXPECT_FALSE(game().isCinePlaying());
}

// ---- options

TEST_F(FlowTest, OptionsAreSavedOnlyWhenChanged)
{
    LKF_PersistentGameData_Universe& universe = m_game.universe();
    game().initEditedOptions();
    EXPECT_FALSE(game().saveOptions()); // untouched
    game().toggleEditedOption(0x872B8CA9u);
    game().toggleEditedOption(0x872B8CA9u); // changed back: equal again
    EXPECT_FALSE(game().saveOptions());
    EXPECT_TRUE(m_game.manager->saves.empty());

    game().setDisplaySubtitles(true);
    game().toggleEditedOption(0x1A655718u);
    EXPECT_TRUE(game().saveOptions());
    EXPECT_EQ(m_game.manager->saves, std::vector<u32>{LKF_GameManager::SaveTag_Completion});
    EXPECT_TRUE(universe.m_options.m_saved);
    EXPECT_FALSE(universe.m_options.m_subtitles);
    EXPECT_FALSE(game().getDisplaySubtitles());

    // Only m_saved differs now: still equal, nothing more is saved.
    game().initEditedOptions();
    EXPECT_FALSE(game().saveOptions());
    game().deleteEditedOptions();
    EXPECT_EQ(game().getEditedOptions(), nullptr);
}

TEST_F(FlowTest, FirstLoadOfNeverSavedOptionsTakesTheSubtitleSetting)
{
    LKF_PersistentGameData_Universe& universe = m_game.universe();
    universe.m_options.m_veteran = true;
    game().setDisplaySubtitles(false);
    game().loadOptions();
    EXPECT_FALSE(universe.m_options.m_subtitles);
    EXPECT_FALSE(universe.m_options.m_veteran);

    universe.m_options.m_saved = true;
    universe.m_options.m_subtitles = true;
    game().loadOptions();
    EXPECT_TRUE(game().getDisplaySubtitles());
}

TEST(OptionItemText, ColoursByStateAndSetting)
{
    if (!String8::threadsDataExist())
        String8::createThreadsData();
    struct Row
    {
        bool on;
        bool selected;
        const char* text; // the localised words are empty without texts
    };
    const Row rows[] = {
        {true, true, "[C:FFFFFFFF] [C:55FFFFFF]"},
        {false, true, "[C:55FFFFFF] [C:FFFFFFFF]"},
        {true, false, "[C:FFCCCCCC] [C:55CCCCCC]"},
        {false, false, "[C:55CCCCCC] [C:FFCCCCCC]"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(LKF_GameManager::optionItemText(row.on, row.selected).cStr(), row.text);
}
} // namespace
