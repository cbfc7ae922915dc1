#include "EngineObjects.h"
#include "PlainGFXAdapter.h"

#include "FxPlayRecorder.h"
#include "QD2/gameplay_1/UI/QD2_UIFadeScreenComponent.h"
#include "core/object/ObjectFactory.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventShow.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;

namespace
{
const StringID kFadeA("Default");
const StringID kFadeB("Death");

// The art's animation, with the two inputs the fade writes.
AnimatedComponent* addFadeArt(Actor& actor, AnimatedComponent_Template& animTemplate)
{
    animTemplate.m_inputDescs.push_back(InputDesc(StringID("AnimPos"), InputType_Float));
    animTemplate.m_inputDescs.push_back(InputDesc(StringID("fadeOut"), InputType_U32));
    auto* anim = new AnimatedComponent();
    anim->setActor(&actor);
    anim->setTemplate(&animTemplate);
    actor.addComponent(anim);
    anim->onActorLoaded(Pickable::HotReloadType_None);
    return anim;
}

class FadeScreenTest : public ::testing::Test
{
protected:
    FadeScreenTest()
    {
        UIFadeEntry a;
        a.m_fadeName = kFadeA;
        a.m_duration = 2.0f;
        UIFadeEntry b;
        b.m_fadeName = kFadeB;
        b.m_duration = 1.0f;
        m_template.m_fades.push_back(a);
        m_template.m_fades.push_back(b);
        m_anim = addFadeArt(m_actor, m_animTemplate);
        m_fade = new QD2_UIFadeScreenComponent();
        m_fade->setActor(&m_actor);
        m_fade->setTemplate(&m_template);
        m_actor.addComponent(m_fade);
        m_fade->onActorLoaded(Pickable::HotReloadType_None);
        m_fade->onFinalizeLoad();
    }
    ~FadeScreenTest() override { m_anim->onActorClearComponents(); }

    EngineObjects m_objects{false};
    QD2_UIFadeScreenComponent_Template m_template;
    AnimatedComponent_Template m_animTemplate;
    Actor m_actor;
    AnimatedComponent* m_anim = nullptr;
    QD2_UIFadeScreenComponent* m_fade = nullptr;
};

TEST_F(FadeScreenTest, CoversThenUncoversLinearlyOverTheDuration)
{
    m_fade->startFade(kFadeA, false);
    EXPECT_TRUE(m_fade->isFading());
    EXPECT_FALSE(m_fade->isFadeOutFinished());
    for (f32 expected : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f})
    {
        m_fade->Update(0.5f);
        EXPECT_FLOAT_EQ(m_fade->getFadeProgress(), expected);
    }
    EXPECT_TRUE(m_fade->isFadeOutFinished());
    EXPECT_TRUE(m_fade->isFadeInFinished()); // also at the end of covering

    m_fade->stopFade(false);
    EXPECT_FALSE(m_fade->isFading());
    EXPECT_TRUE(m_fade->isFadeOutFinished());
    EXPECT_FALSE(m_fade->isFadeInFinished());
    for (f32 expected : {0.25f, 0.5f, 0.75f})
    {
        m_fade->Update(0.5f);
        EXPECT_FLOAT_EQ(m_fade->getFadeProgress(), expected);
    }
    m_fade->Update(0.5f);
    EXPECT_EQ(m_fade->getCurrentFade(), QD2_UIFadeScreenComponent::NoFade);
    EXPECT_FLOAT_EQ(m_fade->getFadeProgress(), 1.0f);
    EXPECT_TRUE(m_fade->isFadeInFinished());
}

TEST_F(FadeScreenTest, ACoveringFadeIsNeverReplacedButUncoveringIs)
{
    m_fade->startFade(kFadeA, false);
    m_fade->startFade(kFadeB, false);
    EXPECT_EQ(m_fade->getCurrentFade(), 0u);

    m_fade->Update(0.5f);
    m_fade->stopFade(false);
    m_fade->Update(0.5f);
    m_fade->startFade(kFadeB, false);
    EXPECT_EQ(m_fade->getCurrentFade(), 1u);
    EXPECT_FLOAT_EQ(m_fade->getElapsed(), 0.0f);
    EXPECT_TRUE(m_fade->isFading());
}

TEST_F(FadeScreenTest, ImmediateStartAndStopAndUnknownNames)
{
    m_fade->stopFade(false); // nothing in progress
    EXPECT_EQ(m_fade->getCurrentFade(), QD2_UIFadeScreenComponent::NoFade);

    m_fade->startFade(StringID("Unknown"), false);
    EXPECT_FALSE(m_fade->isFading());

    m_fade->startFade(kFadeA, true);
    EXPECT_TRUE(m_fade->isFadeOutFinished());
    EXPECT_FLOAT_EQ(m_fade->getFadeProgress(), 1.0f);
    m_fade->stopFade(true);
    EXPECT_EQ(m_fade->getCurrentFade(), QD2_UIFadeScreenComponent::NoFade);

    EXPECT_TRUE(m_fade->isFadeValid(kFadeB));
    EXPECT_FALSE(m_fade->isFadeValid(StringID("Unknown")));
    EXPECT_FLOAT_EQ(m_fade->getFadeDuration(kFadeB), 1.0f);
    EXPECT_FLOAT_EQ(m_fade->getFadeDuration(StringID("Unknown")), 0.0f);
}

// The fade on its actor: the colour it sends when a fade starts, its start
// and stop effects and the size of its art.
class FadeActorTest : public ::testing::Test, public IEventListener
{
protected:
    FadeActorTest()
    {
        UIFadeEntry entry;
        entry.m_fadeName = kFadeA;
        entry.m_duration = 1.0f;
        entry.m_color = Color(0.2f, 0.4f, 0.6f, 1.0f);
        entry.m_startFx = StringID("fx_start");
        entry.m_stopFx = StringID("fx_stop");
        m_template.m_fades.push_back(entry);
        m_template.m_referenceSize = Vec2d(1.0f, 2.0f);
        FxPlayRecorder::addControls(m_fxTemplate, {StringID("fx_start"), StringID("fx_stop")});
        m_audio.addSoundComponent(m_actor, {StringID("fx_start"), StringID("fx_stop")});
        m_fx = new FXControllerComponent();
        m_fx->setActor(&m_actor);
        m_fx->setTemplate(&m_fxTemplate);
        m_actor.addComponent(m_fx);
        m_fx->onActorLoaded(Pickable::HotReloadType_None);
        m_anim = addFadeArt(m_actor, m_animTemplate);
        m_fade = new QD2_UIFadeScreenComponent();
        m_fade->setActor(&m_actor);
        m_fade->setTemplate(&m_template);
        m_actor.addComponent(m_fade);
        m_fade->onActorLoaded(Pickable::HotReloadType_None);
        m_fade->onFinalizeLoad();
        m_events.RegisterObject<EventShow>(EventShow::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        m_actor.registerEvent(EventShow::GetClassCRCStatic(), this);
        m_gfx.setResolution(1280, 720, true);
    }
    ~FadeActorTest() override
    {
        m_actor.unregisterEvent(EventShow::GetClassCRCStatic(), this);
        m_anim->onActorClearComponents();
        setEventFactory(m_previousEvents);
    }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
        {
            const auto* show = static_cast<const EventShow*>(event);
            m_shows.push_back({show->getAlpha(), show->getFadeDuration(), show->getApplyColor(), show->getColor(),
                               show->getDisplayFlagA() || show->getDisplayFlagB()});
        }
    }
    std::vector<StringID> playing() const { return FxPlayRecorder::playing(*m_fx); }

    EngineObjects m_objects{false};
    FxPlayRecorder m_audio;
    ZOR::Test::PlainGFXAdapter m_gfx;
    ObjectFactory m_events{"fadeEvents"};
    ObjectFactory* m_previousEvents = nullptr;
    QD2_UIFadeScreenComponent_Template m_template;
    FXControllerComponent_Template m_fxTemplate;
    AnimatedComponent_Template m_animTemplate;
    Actor m_actor;
    AnimatedComponent* m_anim = nullptr;
    FXControllerComponent* m_fx = nullptr;
    QD2_UIFadeScreenComponent* m_fade = nullptr;
    struct Shown
    {
        f32 alpha;
        f32 duration;
        bool applyColor;
        Color color;
        bool endFlags;
    };
    std::vector<Shown> m_shows;
};

TEST_F(FadeActorTest, StartingShowsTheFadeColourAtOnceAndEffectsFollowThePhases)
{
    m_fade->startFade(kFadeA, false);
    ASSERT_EQ(m_shows.size(), 1u);
    EXPECT_FLOAT_EQ(m_shows[0].alpha, 1.0f);
    EXPECT_FLOAT_EQ(m_shows[0].duration, 0.0f);
    EXPECT_TRUE(m_shows[0].applyColor);
    EXPECT_EQ(m_shows[0].color, Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_FALSE(m_shows[0].endFlags);
    EXPECT_EQ(playing(), std::vector<StringID>{StringID("fx_start")});

    m_fade->stopFade(false);
    EXPECT_EQ(playing(), std::vector<StringID>{StringID("fx_stop")});
    m_fade->clearFade(); // stops what plays, plays nothing new
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(m_fade->getFxHandle(), QD2_UIFadeScreenComponent::NoIndex);
}

TEST_F(FadeActorTest, TheArtSpansTheScreenWidthOnBothAxes)
{
    m_fade->startFade(kFadeA, false);
    m_fade->Update(0.5f);
    EXPECT_FLOAT_EQ(m_actor.getScale().x, 1408.0f); // 1280 / 1 x 1.1
    EXPECT_FLOAT_EQ(m_actor.getScale().y, 704.0f);  // 1280 / 2 x 1.1
}
// The art's animation: hidden between fades, fed the progress and the
// covering flag while one runs.
TEST_F(FadeActorTest, TheAnimationDrawsOnlyDuringAFadeAndReadsItsInputs)
{
    AnimatedComponent* anim = m_anim;
    EXPECT_FALSE(anim->isDrawEnabled());
    EXPECT_EQ(anim->getInputUpdater(), m_fade);

    m_fade->startFade(kFadeA, false);
    EXPECT_TRUE(anim->isDrawEnabled());
    m_fade->Update(0.25f);
    m_fade->updateAnimInput();
    EXPECT_FLOAT_EQ(anim->getInputs()[0].getValueF32(), 0.25f);
    EXPECT_EQ(anim->getInputs()[1].getValueU32(), 1u);
    m_fade->stopFade(false);
    m_fade->Update(0.5f);
    m_fade->updateAnimInput();
    EXPECT_FLOAT_EQ(anim->getInputs()[0].getValueF32(), 0.5f);
    EXPECT_EQ(anim->getInputs()[1].getValueU32(), 0u);
    m_fade->Update(0.5f); // the uncovering ends: hidden again
    EXPECT_FALSE(anim->isDrawEnabled());
}

// Without its animation an actor has no art: none of its fades is valid and
// none starts.
TEST(FadeWithoutArt, NoFadeIsValidAndNoneStarts)
{
    EngineObjects objects{false};
    UIFadeEntry entry;
    entry.m_fadeName = kFadeA;
    entry.m_duration = 1.0f;
    QD2_UIFadeScreenComponent_Template tpl;
    tpl.m_fades.push_back(entry);
    Actor actor;
    auto* fade = new QD2_UIFadeScreenComponent();
    fade->setActor(&actor);
    fade->setTemplate(&tpl);
    actor.addComponent(fade);
    fade->onActorLoaded(Pickable::HotReloadType_None);
    fade->onFinalizeLoad();
    EXPECT_FALSE(fade->isFadeValid(kFadeA));
    fade->startFade(kFadeA, false);
    EXPECT_FALSE(fade->isFading());
    EXPECT_EQ(fade->getCurrentFade(), QD2_UIFadeScreenComponent::NoFade);
    EXPECT_TRUE(fade->isFadeOutFinished());
    fade->Update(0.5f);
    EXPECT_FLOAT_EQ(fade->getFadeProgress(), 1.0f);
}
} // namespace
