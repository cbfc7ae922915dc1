// The HUD helpers: the sliding panel and its end-of-slide notice, the cooked
// templates of the slider and the page swiper, the comic text box (styles,
// fitting by scale and by font size, fades), the sign-feedback fade and the
// spawned tutorial actor.

#include "../../engine/components/ComponentTestSupport.h"
#include "BigEndianBytes.h"
#include "EngineObjects.h"
#include "NullAudioMiddleware.h"
#include "TestData.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Components/LKF_ComicsTextBoxComponent.h"
#include "LKF/Components/LKF_ExtractMenuComponent.h"
#include "LKF/Components/LKF_SaveNotificationComponent.h"
#include "LKF/HUD/HUDTouch.h"
#include "LKF/HUD/LKF_TouchSliderComponent.h"
#include "LKF/HUD/LKF_TouchSwiperComponent.h"
#include "LKF/PC/UI/LKF_UITutorialComponent.h"
#include "LKF/SignFeedback/SignFeedbackManager.h"
#include "LKF/tuto/LKFTutoActorComponent.h"
#include "LKF/tuto/LKF_TutoBubble.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/display/FontTemplate.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
constexpr f32 HudFrame = 1.0f / 60.0f;

// Counts the end-of-slide notices broadcast while it is installed.
struct SlideEnds : public IEventListener
{
    SlideEnds()
    {
        previous = Singletons::get().m_eventManager;
        Singletons::get().m_eventManager = &events;
        events.registerEvent(LKF_EventEndSliding::GetClassCRCStatic(), this);
    }
    ~SlideEnds() override
    {
        events.unregisterEvent(LKF_EventEndSliding::GetClassCRCStatic(), this);
        Singletons::get().m_eventManager = previous;
    }
    void onEvent(Event*) override { ++count; }
    EventManager events;
    EventManager* previous = nullptr;
    u32 count = 0;
};

// A panel placed at x 1000 with the given template.
struct SliderActor
{
    explicit SliderActor(const LKF_TouchSliderComponent_Template* tpl = nullptr)
    {
        slider = new (MemoryId::mId_Component) LKF_TouchSliderComponent();
        if (tpl != nullptr)
            slider->setTemplate(tpl);
        slider->setActor(&actor);
        actor.addComponent(slider);
        actor.set2DPos(Vec2d(1000.0f, 200.0f));
        slider->onActorLoaded(Pickable::HotReloadType_Default);
    }
    // Updates until the slide ends; the number of updates.
    u32 settle()
    {
        u32 updates = 0;
        for (; updates < 200 && slider->isMoving(); ++updates)
            slider->Update(HudFrame);
        return updates;
    }
    Actor actor;
    LKF_TouchSliderComponent* slider = nullptr;
};
} // namespace

// ---- slider

TEST(TouchSlider, AnAnimatedCloseEndsAtTheClosedPositionAndAnnouncesItselfOnce)
{
    EngineObjects ids{false};
    SlideEnds ends;
    SliderActor panel;
    panel.slider->onBecomeActive();
    EXPECT_TRUE(panel.slider->isOpen());
    EXPECT_FLOAT_EQ(panel.slider->getSlideDistance(), LKF_TouchSliderComponent::DefaultSlideDistance);

    panel.slider->close(false);
    ASSERT_TRUE(panel.slider->isMoving());
    panel.slider->Update(HudFrame);
    EXPECT_GT(panel.actor.get2DPos().x, 1000.0f);
    EXPECT_LT(panel.actor.get2DPos().x, 1380.0f);
    const u32 updates = panel.settle() + 1;
    EXPECT_GE(updates, 60u); // one second of slide
    EXPECT_LE(updates, 62u);
    EXPECT_FLOAT_EQ(panel.actor.get2DPos().x, 1380.0f);
    EXPECT_FLOAT_EQ(panel.actor.get2DPos().y, 200.0f);
    EXPECT_EQ(ends.count, 1u);
    panel.slider->Update(HudFrame);
    EXPECT_EQ(ends.count, 1u);

    // Opening slides back without a notice; an immediate close moves at once,
    // silently.
    panel.slider->open(false);
    panel.settle();
    EXPECT_FLOAT_EQ(panel.actor.get2DPos().x, 1000.0f);
    EXPECT_EQ(ends.count, 1u);
    panel.slider->close(true);
    EXPECT_FALSE(panel.slider->isMoving());
    EXPECT_FLOAT_EQ(panel.actor.get2DPos().x, 1380.0f);
    EXPECT_EQ(ends.count, 1u);
}

// The waypoints set the distance; a start state shown closed slides open.
TEST(TouchSlider, WaypointsSetTheDistanceAndAClosedStartSlidesOpen)
{
    EngineObjects ids{false};
    SlideEnds ends;
    LKF_TouchSliderComponent_Template tpl;
    tpl.m_applyStartState = true;
    tpl.m_startOpen = false;
    tpl.m_slideDuration = 0.5f;
    SliderActor panel(&tpl);
    Actor points[3];
    const std::pair<const char*, f32> children[] = {{"waypoint_a", 100.0f}, {"other", 900.0f}, {"waypoint_b", -150.0f}};
    for (u32 i = 0; i < 3; ++i)
    {
        points[i].setUserFriendly(String8(children[i].first));
        points[i].set2DPos(Vec2d(children[i].second, 0.0f));
        panel.actor.getBindHandler().addChild(&points[i], false);
    }
    panel.slider->onBecomeActive();
    EXPECT_FLOAT_EQ(panel.slider->getSlideDistance(), 250.0f); // |-150 - 100|
    EXPECT_FLOAT_EQ(panel.actor.get2DPos().x, 1250.0f);        // shown closed
    EXPECT_TRUE(panel.slider->isOpen());
    EXPECT_TRUE(panel.slider->isMoving());
    panel.settle();
    EXPECT_FLOAT_EQ(panel.actor.get2DPos().x, 1000.0f);
    EXPECT_EQ(ends.count, 0u);
    for (Actor& point : points)
        panel.actor.getBindHandler().removeChild(&point);
}

// Each update covers the elapsed fraction of what remains: a 1 s slide in
// steps of 0.25 s from 1000 to 1380 passes 1095, 1237.5 and 1344.375, lands
// on the fourth update and ends (and is announced) on the fifth.
TEST(TouchSlider, EachUpdateCoversTheElapsedFractionOfTheRemainingWay)
{
    EngineObjects ids{false};
    SlideEnds ends;
    SliderActor panel;
    panel.slider->onBecomeActive();
    panel.slider->close(false);
    const f32 xs[] = {1095.0f, 1237.5f, 1344.375f, 1380.0f};
    for (f32 x : xs)
    {
        panel.slider->Update(0.25f);
        EXPECT_FLOAT_EQ(panel.actor.get2DPos().x, x);
        EXPECT_TRUE(panel.slider->isMoving());
        EXPECT_EQ(ends.count, 0u);
    }
    panel.slider->Update(0.25f);
    EXPECT_FALSE(panel.slider->isMoving());
    EXPECT_EQ(ends.count, 1u);
    EXPECT_FLOAT_EQ(panel.actor.get2DPos().x, 1380.0f);
}

// ---- cooked templates

TEST(TouchSlider, TheTemplatesReadTheirCookedFieldsInOrder)
{
    {
        SCOPED_TRACE("slider");
        LKF_TouchSliderComponent_Template source;
        source.m_slideDuration = 0.75f;
        source.m_startOpen = false;
        source.m_applyStartState = true;
        const std::string bytes = componentstest::writeFields(source, ESerialize_Data_Load);
        // The fields after the base's, written by hand: a float and two
        // bools (a word each).
        const std::string tail = BigEndianBytes().f32be(0.75f).u32be(0).u32be(1).data;
        ASSERT_GT(bytes.size(), tail.size());
        EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
        LKF_TouchSliderComponent_Template read;
        ASSERT_TRUE(componentstest::readFields(read, bytes, ESerialize_Data_Load));
        EXPECT_FLOAT_EQ(read.m_slideDuration, 0.75f);
        EXPECT_FALSE(read.m_startOpen);
        EXPECT_TRUE(read.m_applyStartState);
        EXPECT_EQ(componentstest::writeFields(read, ESerialize_Data_Load), bytes);
        LKF_TouchSliderComponent_Template truncated;
        EXPECT_FALSE(componentstest::readFields(truncated, bytes.substr(0, bytes.size() - 1), ESerialize_Data_Load));
    }
    {
        SCOPED_TRACE("swiper");
        LKF_TouchSwiperComponent_Template source;
        source.m_thumbnailFilter = String8("pages");
        source.m_stepDuration = 0.5f;
        source.m_dragFraction = 0.3f;
        source.m_flickMinSpeed = 200.0f;
        source.m_flickMinDistance = 40.0f;
        source.m_flickMaxTime = 0.4f;
        source.m_flickMaxSpeed = 5000.0f;
        source.m_extraActions = true;
        source.m_flickMaxPages = 5;
        const std::string bytes = componentstest::writeFields(source, ESerialize_Data_Load);
        LKF_TouchSwiperComponent_Template read;
        ASSERT_TRUE(componentstest::readFields(read, bytes, ESerialize_Data_Load));
        EXPECT_EQ(read.m_thumbnailFilter, String8("pages"));
        EXPECT_FLOAT_EQ(read.m_stepDuration, 0.5f);
        EXPECT_FLOAT_EQ(read.m_dragFraction, 0.3f);
        EXPECT_FLOAT_EQ(read.m_flickMinSpeed, 200.0f);
        EXPECT_FLOAT_EQ(read.m_flickMinDistance, 40.0f);
        EXPECT_FLOAT_EQ(read.m_flickMaxTime, 0.4f);
        EXPECT_FLOAT_EQ(read.m_flickMaxSpeed, 5000.0f);
        EXPECT_TRUE(read.m_extraActions);
        EXPECT_EQ(read.m_flickMaxPages, 5u);
        EXPECT_EQ(componentstest::writeFields(read, ESerialize_Data_Load), bytes);
        // After the base fields, by hand: the filter (length, bytes), six
        // floats, the bool word and the page count.
        const std::string tail = BigEndianBytes().u32be(5).data + "pages" +
                                 BigEndianBytes()
                                     .f32be(0.5f)
                                     .f32be(0.3f)
                                     .f32be(200.0f)
                                     .f32be(40.0f)
                                     .f32be(0.4f)
                                     .f32be(5000.0f)
                                     .u32be(1)
                                     .u32be(5)
                                     .data;
        ASSERT_GT(bytes.size(), tail.size());
        EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
        LKF_TouchSwiperComponent_Template truncated;
        EXPECT_FALSE(componentstest::readFields(truncated, bytes.substr(0, bytes.size() - 2), ESerialize_Data_Load));
    }
}

// ---- comic text box

namespace
{
std::unique_ptr<FontTemplate> loadHudFont()
{
    std::ifstream in(Test::testDataFolder() + "/fonts/fixed.tfn", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string file = bytes.str();
    auto font = std::make_unique<FontTemplate>();
    if (!font->readFile(reinterpret_cast<const u8*>(file.data()), static_cast<u32>(file.size()), "fixed.tfn"))
        return nullptr;
    font->buildCharMap();
    return font;
}

class ComicsTextBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_font = loadHudFont();
        ASSERT_NE(m_font, nullptr);
        // Style 0: size 100, white; style 1: size 180, red.
        m_tpl.m_styles.clear();
        for (f32 size : {100.0f, 180.0f})
        {
            FontTextArea::Style style;
            style.m_font = m_font.get();
            style.m_size = size;
            style.m_color = size == 100.0f ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(1.0f, 0.0f, 0.0f, 1.0f);
            style.m_shadowOffset = Vec2d(0.0f, 0.0f);
            m_tpl.m_styles.push_back(style);
        }
        m_actor.setPos(Vec3d(10.0f, 5.0f, 0.0f));
    }
    LKF_ComicsTextBoxComponent& load(const char* text, u32 fitMode, Vec2d area, u32 style = 0,
                                     Color color = Color(0.0f, 0.0f, 0.0f, 0.0f))
    {
        m_box = std::make_unique<LKF_ComicsTextBoxComponent>();
        m_box->m_text.m_literalText = String8(text);
        m_box->m_fitMode = fitMode;
        m_box->m_area = area;
        m_box->m_styleIndex = style;
        m_box->m_color = color;
        m_box->setTemplate(&m_tpl);
        m_box->setActor(&m_actor);
        m_box->onActorLoaded(Pickable::HotReloadType_None);
        m_box->onFinalizeLoad();
        return *m_box;
    }

    EngineObjects m_ids{false};
    std::unique_ptr<FontTemplate> m_font;
    LKF_ComicsTextBoxComponent_Template m_tpl;
    Actor m_actor;
    std::unique_ptr<LKF_ComicsTextBoxComponent> m_box;
};
} // namespace

TEST_F(ComicsTextBoxTest, StylesAndColoursApplyAndAnIndexPastTheStylesIsOnlyRecorded)
{
    LKF_ComicsTextBoxComponent& box = load("Hi", LKF_ComicsTextBoxComponent::Fit_None, Vec2d(-1.0f, -1.0f));
    EXPECT_EQ(box.getTextArea().getText(), String8("Hi"));
    EXPECT_EQ(box.getCurrentStyle(), 0u);
    EXPECT_FLOAT_EQ(box.getTextArea().getSize(), 100.0f);
    EXPECT_EQ(box.getTextArea().getColor(), Color(1.0f, 1.0f, 1.0f, 1.0f)); // all-zero colour: the style's
    box.setStyle(5);
    EXPECT_EQ(box.getCurrentStyle(), 5u);
    EXPECT_FLOAT_EQ(box.getTextArea().getSize(), 100.0f);

    LKF_ComicsTextBoxComponent& tinted =
        load("Hi", LKF_ComicsTextBoxComponent::Fit_None, Vec2d(-1.0f, -1.0f), 1, Color(0.0f, 0.0f, 0.5f, 0.0f));
    EXPECT_FLOAT_EQ(tinted.getTextArea().getSize(), 180.0f);
    EXPECT_EQ(tinted.getTextArea().getColor(), Color(0.0f, 0.0f, 0.5f, 0.0f));
}

// Fit mode 1: the text keeps its size and is scaled down to the box, by the
// smaller of the two ratios (a text 240 x 100 in a box 120 x 80: 0.5, not
// 0.8).
TEST_F(ComicsTextBoxTest, ScaleFitDrawsAWideTextAtTheSmallerRatio)
{
    LKF_ComicsTextBoxComponent& box = load("aaaa", LKF_ComicsTextBoxComponent::Fit_Scale, Vec2d(120.0f, 80.0f));
    EXPECT_EQ(box.getTextArea().getArea(), Vec2d(-1.0f, -1.0f)); // laid out unbounded
    box.Update(0.0f);
    box.setStyle(0);
    const AABB local = box.getTextArea().getLocalAABB();
    ASSERT_FLOAT_EQ(local.getWidth(), 240.0f); // 0.6 of the size per letter
    ASSERT_FLOAT_EQ(local.getHeight(), 100.0f);
    box.Update(0.0f);
    EXPECT_FLOAT_EQ(box.getTextScale().x, 0.5f);
    EXPECT_FLOAT_EQ(box.getTextScale().y, 0.5f);
    EXPECT_FLOAT_EQ(box.getTextArea().getLocalScale().x, 0.5f);

    // A text that fits keeps the scale of 1.
    LKF_ComicsTextBoxComponent& fits = load("a", LKF_ComicsTextBoxComponent::Fit_Scale, Vec2d(200.0f, 180.0f));
    fits.Update(0.0f);
    fits.Update(0.0f);
    EXPECT_FLOAT_EQ(fits.getTextScale().x, 1.0f);
}

// Fit mode 2: the font shrinks by eight halving steps to the largest tried
// size whose text fits the box height; a text set by event is not refitted.
TEST_F(ComicsTextBoxTest, ShrinkFitSettlesOnTheLargestFittingStep)
{
    LKF_ComicsTextBoxComponent& box = load("a", LKF_ComicsTextBoxComponent::Fit_ShrinkFont, Vec2d(1000.0f, 100.0f), 1);
    EXPECT_FLOAT_EQ(box.getBaseFontSize(), 180.0f);
    box.Update(0.0f);
    box.Update(0.0f);
    EXPECT_FALSE(box.isFitDirty());
    const f32 settled = box.getTextArea().getSize();
    EXPECT_LE(box.getTextArea().getTextHeight(0, -1), 100.0f);
    EXPECT_LT(settled, 180.0f);
    box.getTextArea().setSize(settled + 180.0f / 256.0f);
    box.getTextArea().Update(0.0f);
    EXPECT_GT(box.getTextArea().getTextHeight(0, -1), 100.0f);
    box.getTextArea().setSize(settled);

    EventSetText event;
    SmartLocId text;
    text.m_literalText = String8("aa");
    text.m_useLiteral = true;
    event.setText(text);
    box.onEvent(&event);
    box.Update(0.0f);
    EXPECT_EQ(box.getTextArea().getText(), String8("aa"));
    EXPECT_FALSE(box.isFitDirty());
    box.setText(String8("aaa"));
    EXPECT_TRUE(box.isFitDirty());
}

TEST_F(ComicsTextBoxTest, ShowSetsTheAlphaAtOnceOrFadesItLinearly)
{
    LKF_ComicsTextBoxComponent& box = load("Hi", LKF_ComicsTextBoxComponent::Fit_None, Vec2d(-1.0f, -1.0f));
    EventShow now(0.25f, 0.0f);
    box.onEvent(&now);
    EXPECT_FLOAT_EQ(box.getAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(box.getTextArea().m_alpha, 0.25f);
    EventShow fade(1.0f, 2.0f);
    box.onEvent(&fade);
    box.Update(0.5f);
    EXPECT_FLOAT_EQ(box.getAlpha(), 0.25f + 0.25f * 0.75f);
    box.Update(1.0f);
    EXPECT_FLOAT_EQ(box.getAlpha(), 0.25f + 0.75f * 0.75f);
    box.Update(1.0f);
    EXPECT_FLOAT_EQ(box.getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(box.getTextArea().m_alpha, 1.0f);
}

// ---- sign feedback

namespace
{
struct SignStage
{
    SignStage()
    {
        tpl.m_fadeSpeed = 2.0f;
        signs.useTemplate(&tpl);
        target.setPos(Vec3d(10.0f, 0.0f, 1.0f));
    }
    const SignFeedbackManager_Item* item() const
    {
        auto found = signs.getItems().find(ActorRef(target.getRef()));
        return found != signs.getItems().end() ? &found->second : nullptr;
    }
    EngineObjects ids{false};
    SignFeedbackManager_Template tpl;
    SignFeedbackManager signs;
    Actor target;
    Actor sign;
};
} // namespace

// Fade speed 2, one second, steps of 1/30 s: up by 1/15 a step to 1, held
// while time is left, then down by 1/15 a step; the sign goes on the update
// that brings it to 0.
TEST(SignFeedback, ASignFadesInHoldsAndFadesOutOnItsTimeline)
{
    SignStage stage;
    LKF_EventPlaySignFeedback request;
    request.setDuration(1.0f);
    stage.signs.showSign(ActorRef(stage.target.getRef()), ActorRef(stage.sign.getRef()), request);
    const f32 dt = 1.0f / 30.0f;
    stage.signs.update(dt); // the first update starts the sign
    ASSERT_NE(stage.item(), nullptr);
    EXPECT_TRUE(stage.item()->m_started);
    EXPECT_FLOAT_EQ(stage.item()->m_alpha, 0.0f);
    std::vector<f32> alphas;
    for (u32 i = 0; i < 100 && stage.item() != nullptr; ++i)
    {
        stage.signs.update(dt);
        alphas.push_back(stage.item() != nullptr ? stage.item()->m_alpha : 0.0f);
    }
    EXPECT_EQ(stage.item(), nullptr);
    ASSERT_GE(alphas.size(), 44u);
    EXPECT_LE(alphas.size(), 46u);
    for (u32 i = 0; i < 14; ++i)
        EXPECT_NEAR(alphas[i], static_cast<f32>(i + 1) / 15.0f, 1e-4f) << i;
    for (u32 i = 14; i < 29; ++i)
        EXPECT_FLOAT_EQ(alphas[i], 1.0f) << i;
    // Down by 1/15 a step (summed steps may leave a rounding crumb above 0
    // for one more step); the update that reaches 0 removes the sign.
    for (u32 i = 29; i + 1 < alphas.size(); ++i)
        EXPECT_NEAR(alphas[i], std::max(alphas[i - 1] - 1.0f / 15.0f, 0.0f), 1e-4f) << i;
    EXPECT_LT(alphas[alphas.size() - 2], 1e-4f + 1.0f / 15.0f);
    EXPECT_TRUE(stage.sign.hasStatus(Pickable::Status_DestructionRequested));
}

// A new request replaces the target's sign; the sign follows a flipped
// target mirrored; a target that goes takes its sign with it.
TEST(SignFeedback, OneSignPerTargetFollowingItsPositionAndFlip)
{
    SignStage stage;
    Actor second;
    LKF_EventPlaySignFeedback request;
    request.setDuration(5.0f);
    request.setOffset(Vec2d(2.0f, 1.0f));
    request.setFollowTarget(true);
    request.setMirrorWithTarget(true);
    request.setDepthOffset(0.5f);
    stage.signs.showSign(ActorRef(stage.target.getRef()), ActorRef(stage.sign.getRef()), request);
    stage.signs.showSign(ActorRef(stage.target.getRef()), ActorRef(second.getRef()), request);
    EXPECT_EQ(stage.signs.getItems().size(), 1u);
    EXPECT_TRUE(stage.sign.hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_EQ(stage.item()->m_signActor, ActorRef(second.getRef()));

    stage.target.setIsFlipped(true);
    stage.signs.update(HudFrame);
    stage.signs.update(HudFrame);
    EXPECT_FLOAT_EQ(second.getPos().x, 8.0f);
    EXPECT_FLOAT_EQ(second.getPos().y, 1.0f);
    EXPECT_FLOAT_EQ(second.getDepth(), 1.5f);
    EXPECT_TRUE(second.isFlipped());
    stage.target.setIsFlipped(false);
    stage.signs.update(HudFrame);
    EXPECT_FLOAT_EQ(second.getPos().x, 12.0f);
    EXPECT_FALSE(second.isFlipped());

    // Requests the manager cannot serve are ignored: no pools for the kind.
    LKF_EventPlaySignFeedback invalid;
    invalid.setSender(stage.target.getRef());
    stage.signs.onEvent(&invalid); // kind 0xFFFFFFFF
    invalid.setSignIndex(0);       // equal to the number of sign paths
    stage.signs.onEvent(&invalid);
    EXPECT_EQ(stage.item()->m_signActor, ActorRef(second.getRef()));

    // Map start drops every sign.
    stage.signs.startMap();
    EXPECT_TRUE(stage.signs.getItems().empty());
    EXPECT_TRUE(second.hasStatus(Pickable::Status_DestructionRequested));
}

namespace
{
// Hands out plain actors, still loading, and keeps them.
class SignPools : public ActorSpawnPoolManager
{
public:
    static ActorSpawnPoolsBase* make() { return new SignPools(); }
    ~SignPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo& info) const override
    {
        spawned.push_back(std::make_unique<Actor>());
        Actor* actor = spawned.back().get();
        actor->setUserFriendly(info.path.getBasenameWithoutExtension());
        actor->setStatusBits(Pickable::Status_Loading, true);
        return actor;
    }
    void deleteActor(Actor*) const override {}
    mutable std::vector<std::unique_ptr<Actor>> spawned;
};

struct SignPoolsInstalled
{
    SignPoolsInstalled() { ZOR::Test::setEngineHookEntry(&WorldGameplayHooks::makeSpawnPools, &SignPools::make); }
    ZOR::Test::GameplayHooksScope scope;
};
} // namespace

// A request spawns a sign of its kind from the kind's pool, directed into
// the target's scene; a second request for the target replaces the first
// sign; requests the manager cannot serve leave no entry.
TEST(SignFeedback, RequestsSpawnTheirKindIntoTheTargetsScene)
{
    SignPoolsInstalled installed;
    EngineObjects objects(false);
    SignFeedbackManager_Template tpl;
    tpl.m_signActorPaths.push_back(Path("signs/question.act"));
    tpl.m_signActorPaths.push_back(Path("signs/alert.act"));
    tpl.m_fadeSpeed = 2.0f;
    SignFeedbackManager signs;
    signs.useTemplate(&tpl);
    ASSERT_EQ(signs.getSpawnerCount(), 2u);
    Scene scene;
    Actor target;
    scene.registerPickable(&target);

    LKF_EventPlaySignFeedback request;
    request.setSender(target.getRef());
    request.setSignIndex(1);
    request.setDuration(2.0f);
    signs.onEvent(&request);
    ASSERT_EQ(signs.getItems().size(), 1u);
    const Actor* first = signs.getItems().begin()->second.m_signActor.getActor();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getUserFriendly(), String8("alert"));
    ASSERT_EQ(signs.getSpawner(1)->getPendingCount(), 1u);
    EXPECT_EQ(signs.getSpawner(1)->getPending(0)->m_targetScene, scene.getRef());
    EXPECT_FLOAT_EQ(signs.getItems().begin()->second.m_timeLeft, 2.0f);

    request.setSignIndex(0);
    signs.onEvent(&request);
    ASSERT_EQ(signs.getItems().size(), 1u);
    const Actor* second = signs.getItems().begin()->second.m_signActor.getActor();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getUserFriendly(), String8("question"));
    EXPECT_TRUE(first->hasStatus(Pickable::Status_DestructionRequested));

    for (u32 kind : {2u, SignFeedbackManager::InvalidSignIndex})
    {
        request.setSignIndex(kind);
        signs.onEvent(&request);
    }
    LKF_EventPlaySignFeedback stranger;
    stranger.setSignIndex(0); // no sender
    signs.onEvent(&stranger);
    EXPECT_EQ(signs.getItems().size(), 1u);
    EXPECT_EQ(signs.getItems().begin()->second.m_signActor.getActor(), second);

    // Unloaded: no pools, every request ignored until set up again.
    signs.unloadGameResources();
    EXPECT_EQ(signs.getSpawnerCount(), 0u);
    EXPECT_TRUE(signs.getItems().empty());
    signs.onEvent(&request);
    EXPECT_TRUE(signs.getItems().empty());
    scene.unregisterPickable(&target, false);
    scene.processUnregisterPending(false);
}

// A mirrored sign's mesh instances are rebuilt from their axes: flipped,
// the x axis turns over and the instance goes back to its placed position;
// unflipped, it keeps its place.
TEST(SignFeedback, AMirroredSignRebuildsItsMeshInstances)
{
    SignStage stage;
    auto* mesh = new (MemoryId::mId_Component) AnimMeshVertexComponent();
    mesh->setActor(&stage.sign);
    stage.sign.addComponent(mesh);
    SingleAnimData placed;
    placed.m_position = Vec3d(1.0f, 0.5f, 0.0f);
    mesh->getInstances().push_back(placed);
    SingleAnimDataRuntime instance;
    instance.m_transform.setFrom(Vec3d(4.0f, 0.5f, 0.0f), Vec2d(1.0f, 0.0f), Vec2d(2.0f, 3.0f), false);
    mesh->getRuntime().push_back(instance);
    LKF_EventPlaySignFeedback request;
    request.setDuration(5.0f);
    request.setMirrorWithTarget(true);
    stage.signs.showSign(ActorRef(stage.target.getRef()), ActorRef(stage.sign.getRef()), request);
    stage.target.setIsFlipped(true);
    stage.signs.update(HudFrame);
    stage.signs.update(HudFrame);
    const Transform3d& flipped = mesh->getRuntime()[0].m_transform;
    EXPECT_NEAR(flipped.m_rot.m_xAxis.x, -2.0f, 1e-5f);
    EXPECT_NEAR(flipped.m_rot.m_xAxis.y, 0.0f, 1e-5f);
    EXPECT_NEAR(flipped.m_rot.m_yAxis.y, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(flipped.m_pos.x, 1.0f);
    stage.target.setIsFlipped(false);
    mesh->getRuntime()[0].m_transform.m_pos.x = 4.0f;
    stage.signs.update(HudFrame);
    const Transform3d& back = mesh->getRuntime()[0].m_transform;
    EXPECT_NEAR(back.m_rot.m_xAxis.x, 2.0f, 1e-5f);
    EXPECT_NEAR(back.m_rot.m_yAxis.y, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(back.m_pos.x, 4.0f);
}

TEST(SignFeedback, ASignWhoseTargetIsGoneIsRemovedOnTheNextUpdate)
{
    SignStage stage;
    auto target = std::make_unique<Actor>();
    LKF_EventPlaySignFeedback request;
    stage.signs.showSign(ActorRef(target->getRef()), ActorRef(stage.sign.getRef()), request);
    stage.signs.update(HudFrame);
    EXPECT_EQ(stage.signs.getItems().size(), 1u);
    target.reset();
    stage.signs.update(HudFrame);
    EXPECT_TRUE(stage.signs.getItems().empty());
}

// ---- tutorial bubble

namespace
{
// A bubble that follows nobody, on its own actor, opened by "ON".
struct BubbleStage
{
    explicit BubbleStage(f32 displayTime, bool repeat = false)
    {
        tpl.m_fadeDuration = 0.5f;
        bubble = new (MemoryId::mId_Component) LKF_TutoBubble();
        bubble->m_linkedActorType = LKF_TutoBubble::Linked_None;
        bubble->m_displayTime = displayTime;
        bubble->m_repeat = repeat;
        bubble->m_repeatDelay = 1.0f;
        bubble->m_playSound = false;
        bubble->setTemplate(&tpl);
        bubble->setActor(&actor);
        actor.addComponent(bubble);
        actor.setPos(Vec3d(3.0f, 4.0f, 0.0f));
        bubble->onFinalizeLoad();
        bubble->onBecomeActive();
    }
    void say(const char* id)
    {
        EventGeneric event;
        event.setId(StringID(id));
        bubble->onEvent(&event);
    }
    EngineObjects ids{false};
    LKF_TutoBubble_Template tpl;
    Actor actor;
    LKF_TutoBubble* bubble = nullptr;
};
} // namespace

// Half a second of fade in, two seconds held, half a second of fade out,
// then closed; a bubble following nobody stays where it is.
TEST(TutoBubble, ATimedBubbleFadesInHoldsFadesOutAndCloses)
{
    BubbleStage stage(2.0f);
    EXPECT_TRUE(stage.bubble->isHidden());
    stage.bubble->Update(0.1f); // closed: not updated
    EXPECT_FLOAT_EQ(stage.bubble->getAlpha(), 0.0f);
    stage.say("ON");
    EXPECT_FALSE(stage.bubble->isHidden());
    EXPECT_TRUE(stage.bubble->isOpen());
    f32 elapsed = 0.0f;
    const f32 dt = 0.05f;
    f32 fullAt = -1.0f;
    f32 closedAt = -1.0f;
    for (u32 i = 0; i < 200 && closedAt < 0.0f; ++i)
    {
        stage.bubble->Update(dt);
        elapsed += dt;
        if (fullAt < 0.0f && stage.bubble->getAlpha() >= 1.0f)
            fullAt = elapsed;
        if (stage.bubble->isHidden())
            closedAt = elapsed;
    }
    EXPECT_NEAR(fullAt, 0.5f, 0.01f);
    EXPECT_NEAR(closedAt, 0.5f + 2.0f + 0.5f, 0.06f);
    EXPECT_FALSE(stage.bubble->isOpen());
    EXPECT_FLOAT_EQ(stage.bubble->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(stage.actor.getPos().x, 3.0f);
    EXPECT_FLOAT_EQ(stage.actor.getPos().y, 4.0f);
}

// Without timing the bubble opens and closes at once and stays as told.
TEST(TutoBubble, AnUntimedBubbleOpensAtOnceAndStaysUntilTold)
{
    BubbleStage stage(-1.0f);
    stage.say("ON");
    EXPECT_FLOAT_EQ(stage.bubble->getAlpha(), 1.0f);
    for (u32 i = 0; i < 100; ++i)
        stage.bubble->Update(0.1f);
    EXPECT_FLOAT_EQ(stage.bubble->getAlpha(), 1.0f);
    EXPECT_TRUE(stage.bubble->isOpen());
    stage.say("OFF");
    EXPECT_FLOAT_EQ(stage.bubble->getAlpha(), 0.0f);
    EXPECT_FALSE(stage.bubble->isOpen());
}

// A repeating bubble's timer stops while it fades out and resumes once the
// alpha is 0, until display time + repeat delay: it reopens about a second
// after its fade-out ended.
TEST(TutoBubble, ARepeatingBubbleReopensAfterItsDelay)
{
    BubbleStage stage(1.0f, true);
    stage.say("ON");
    const f32 dt = 0.05f;
    f32 elapsed = 0.0f;
    f32 outAt = -1.0f;
    f32 reopenedAt = -1.0f;
    for (u32 i = 0; i < 200 && reopenedAt < 0.0f; ++i)
    {
        const f32 before = stage.bubble->getTimer();
        stage.bubble->Update(dt);
        elapsed += dt;
        if (outAt < 0.0f && stage.bubble->getAlpha() <= 0.0f)
            outAt = elapsed;
        if (before > 0.0f && stage.bubble->getTimer() == 0.0f)
            reopenedAt = elapsed;
    }
    EXPECT_NEAR(outAt, 0.5f + 1.0f + 0.5f, 0.06f);
    EXPECT_NEAR(reopenedAt - outAt, 1.0f, 0.11f);
    EXPECT_FALSE(stage.bubble->isHidden());
    EXPECT_TRUE(stage.bubble->isOpen());
}

// An event that matches both the opening and the closing event opens the
// bubble and then closes it again: the close is not skipped because the
// open applied.
TEST(TutoBubble, AnEventMatchingBothTheOpenAndTheCloseEventEndsClosing)
{
    BubbleStage stage(2.0f);
    auto* open = new EventGeneric();
    open->setId(StringID("toggle"));
    auto* close = new EventGeneric();
    close->setId(StringID("toggle"));
    stage.bubble->m_activateEvent = open;
    stage.bubble->m_deactivateEvent = close;
    stage.say("toggle");
    EXPECT_FALSE(stage.bubble->isHidden());
    EXPECT_FALSE(stage.bubble->isOpen());
    EXPECT_FLOAT_EQ(stage.bubble->getTimer(), 2.0f); // closing restart: timer at the display time
    stage.bubble->Update(0.05f);
    EXPECT_FLOAT_EQ(stage.bubble->getAlpha(), 0.0f); // fading out, not in
}

namespace
{
// A voice that plays until the test stops it.
class VoiceAudio : public NullAudioMiddleware
{
public:
    VoiceAudio() { _instance = this; }
    SoundPlayingID play(const AudioPlayRequest&) override
    {
        ++plays;
        playing = true;
        return SoundPlayingID(7);
    }
    void stop(SoundPlayingID) override { playing = false; }
    bool isPlaying(SoundPlayingID id) const override { return playing && id == SoundPlayingID(7); }
    bool playing = false;
    u32 plays = 0;
};
} // namespace

// A timed bubble stays up while its voice plays, then fades; an untimed one
// plays its voice but never tracks it.
TEST(TutoBubble, ATimedBubbleHoldsWhileItsVoicePlays)
{
    VoiceAudio audio;
    BubbleStage stage(1.0f);
    stage.bubble->m_playSound = true;
    stage.bubble->m_sound = StringID("voice");
    stage.say("ON");
    EXPECT_EQ(audio.plays, 1u);
    EXPECT_EQ(stage.bubble->getSoundHandle(), 7u);
    for (u32 i = 0; i < 60; ++i) // 3 s: past fade-in and display time
        stage.bubble->Update(0.05f);
    EXPECT_FLOAT_EQ(stage.bubble->getAlpha(), 1.0f);
    EXPECT_FALSE(stage.bubble->isHidden());
    audio.playing = false;
    for (u32 i = 0; i < 11; ++i)
        stage.bubble->Update(0.05f);
    EXPECT_TRUE(stage.bubble->isHidden());
    EXPECT_EQ(stage.bubble->getSoundHandle(), 0u);

    BubbleStage untimed(-1.0f);
    untimed.bubble->m_playSound = true;
    untimed.bubble->m_sound = StringID("voice");
    untimed.say("ON");
    EXPECT_EQ(audio.plays, 2u);
    untimed.bubble->Update(0.5f);
    EXPECT_FALSE(untimed.bubble->isMouthOpen());
    untimed.say("OFF");
    EXPECT_FALSE(audio.playing); // closing stops the voice
    EXPECT_EQ(untimed.bubble->getSoundHandle(), 0u);
}

// The icon colour goes to instance n - 1 (0 and 1: the first); the
// no-instance number changes nothing.
TEST(TutoBubble, IconColourChangesReachTheNamedInstance)
{
    BubbleStage stage(2.0f);
    auto* mesh = new (MemoryId::mId_Component) AnimMeshVertexComponent();
    mesh->setActor(&stage.actor);
    stage.actor.addComponent(mesh);
    stage.bubble->onFinalizeLoad(); // finds the mesh
    mesh->getRuntime().resize(2);
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const Color blue(0.0f, 0.0f, 1.0f, 1.0f);
    struct Case
    {
        u32 instance;
        Color colour;
        u32 changed; // 2: none
    };
    for (const Case& c :
         {Case{0, red, 0}, Case{2, blue, 1}, Case{1, blue, 0}, Case{0xFFFFFFFFu, red, 2}, Case{3, red, 2}})
    {
        SCOPED_TRACE(c.instance);
        const Color before[2] = {mesh->getRuntime()[0].m_color, mesh->getRuntime()[1].m_color};
        LKF_ChangeBubbleIconColor event;
        event.setColor(c.colour);
        event.setIconIndex(c.instance);
        stage.bubble->onEvent(&event);
        for (u32 i = 0; i < 2; ++i)
            EXPECT_EQ(mesh->getRuntime()[i].m_color, i == c.changed ? c.colour : before[i]) << i;
    }
}

TEST(TutoBubble, TheTemplateAndTheInstanceReadTheirCookedFields)
{
    EngineObjects ids{false};
    LKF_TutoBubble_Template source;
    source.m_mouthOpenDurations[1].push_back(0.25f);
    source.m_mouthClosedDurations[3].push_back(0.5f);
    source.m_fadeDuration = 0.75f;
    const std::string bytes = componentstest::writeFields(source, ESerialize_Data_Load);
    LKF_TutoBubble_Template read;
    ASSERT_TRUE(componentstest::readFields(read, bytes, ESerialize_Data_Load));
    ASSERT_EQ(read.m_mouthOpenDurations[1].size(), 1u);
    EXPECT_FLOAT_EQ(read.m_mouthOpenDurations[1][0], 0.25f);
    ASSERT_EQ(read.m_mouthClosedDurations[3].size(), 1u);
    EXPECT_FLOAT_EQ(read.m_fadeDuration, 0.75f);
    // Eight lists (a count each; two hold one float), then the fade.
    const std::string tail = BigEndianBytes()
                                 .u32be(0)
                                 .u32be(1)
                                 .f32be(0.25f)
                                 .u32be(0)
                                 .u32be(0)
                                 .u32be(0)
                                 .u32be(0)
                                 .u32be(0)
                                 .u32be(1)
                                 .f32be(0.5f)
                                 .f32be(0.75f)
                                 .data;
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    // The instance's conditional fields: a bubble that follows nobody has no
    // head or offset fields, one following the player its character offset.
    LKF_TutoBubble nobody;
    nobody.m_linkedActorType = LKF_TutoBubble::Linked_None;
    LKF_TutoBubble player;
    player.m_linkedActorType = LKF_TutoBubble::Linked_MainPlayer;
    player.m_characterOffset = Vec3d(0.5f, 2.0f, 0.0f);
    player.m_useHeadBone = false;
    const std::string nobodyBytes = componentstest::writeFields(nobody, ESerialize_Data_Load);
    const std::string playerBytes = componentstest::writeFields(player, ESerialize_Data_Load);
    EXPECT_EQ(playerBytes.size(), nobodyBytes.size() + 4 + 12 + 12); // use head, offset, character offset
    LKF_TutoBubble readPlayer;
    ASSERT_TRUE(componentstest::readFields(readPlayer, playerBytes, ESerialize_Data_Load));
    EXPECT_EQ(readPlayer.m_linkedActorType, static_cast<u32>(LKF_TutoBubble::Linked_MainPlayer));
    EXPECT_FALSE(readPlayer.m_useHeadBone);
    EXPECT_FLOAT_EQ(readPlayer.m_characterOffset.y, 2.0f);
    EXPECT_EQ(componentstest::writeFields(readPlayer, ESerialize_Data_Load), playerBytes);

    // The screen margin is one Margin record: where sizes are recorded, its
    // size (16) comes before its left, right, top and bottom.
    LKF_TutoBubble margins;
    margins.m_screenMargin = Margin(1.0f, 2.0f, 3.0f, 4.0f);
    margins.m_faceHysteresis = 5.0f;
    ArchiveMemory archive;
    CSerializerLoadInPlace sizes;
    sizes.Init(&archive, false);
    margins.Serialize(&sizes, ESerialize_Data_Load);
    const std::string recorded(reinterpret_cast<const char*>(archive.getData()),
                               static_cast<size_t>(archive.getLength()));
    const std::string marginTail =
        BigEndianBytes().u32be(16).f32be(1.0f).f32be(2.0f).f32be(3.0f).f32be(4.0f).f32be(5.0f).data;
    ASSERT_GT(recorded.size(), marginTail.size());
    EXPECT_EQ(recorded.substr(recorded.size() - marginTail.size()), marginTail);
}

// ---- extract menu sounds, save notification caption, touch feedback

namespace
{
// Counts the broadcasts of one event class while installed.
struct Broadcasts : public IEventListener
{
    explicit Broadcasts(u32 classId) : classId(classId)
    {
        previous = Singletons::get().m_eventManager;
        Singletons::get().m_eventManager = &events;
        events.registerEvent(classId, this);
    }
    ~Broadcasts() override
    {
        events.unregisterEvent(classId, this);
        Singletons::get().m_eventManager = previous;
    }
    void onEvent(Event* event) override { received.push_back(event); }
    u32 classId;
    EventManager events;
    EventManager* previous = nullptr;
    std::vector<Event*> received;
};
} // namespace

// A slot's event is broadcast, the same object each time; empty slots and
// values past the last do nothing.
TEST(ExtractMenu, PlaySoundBroadcastsTheSlotsEventAndIgnoresOthers)
{
    Broadcasts heard(EventGeneric::GetClassCRCStatic());
    LKF_ExtractMenuComponent menu;
    auto* sixth = new EventGeneric();
    menu.m_sounds[LKF_ExtractMenuComponent::Sound_MoveNothing] = sixth;
    menu.playSound(LKF_ExtractMenuComponent::Sound_MoveNothing);
    menu.playSound(LKF_ExtractMenuComponent::Sound_MoveNothing);
    ASSERT_EQ(heard.received.size(), 2u);
    EXPECT_EQ(heard.received[0], sixth);
    EXPECT_EQ(heard.received[1], sixth);
    for (u32 slot : {0u, 4u, 6u, 7u, 100u})
        menu.playSound(static_cast<LKF_ExtractMenuComponent::eSoundPlay>(slot));
    EXPECT_EQ(heard.received.size(), 2u);
}

TEST(ExtractMenu, TheSevenSoundEventsReadInOrderAndBelongToTheComponent)
{
    EngineObjects ids{false};
    ObjectFactory events("events");
    events.RegisterObject<EventGeneric>(EventGeneric::GetClassCRCStatic());
    ObjectFactory* previous = getEventFactory();
    setEventFactory(&events);
    LKF_ExtractMenuComponent source;
    source.m_sounds[2] = new EventGeneric();
    source.m_sounds[6] = new EventGeneric();
    const std::string bytes = componentstest::writeFields(source, ESerialize_Data_Load);
    LKF_ExtractMenuComponent read;
    ASSERT_TRUE(componentstest::readFields(read, bytes, ESerialize_Data_Load));
    for (u32 i = 0; i < LKF_ExtractMenuComponent::Sound_Count; ++i)
        EXPECT_EQ(read.m_sounds[i] != nullptr, i == 2 || i == 6) << i;
    EXPECT_EQ(componentstest::writeFields(read, ESerialize_Data_Load), bytes);
    LKF_ExtractMenuComponent truncated;
    EXPECT_FALSE(componentstest::readFields(truncated, bytes.substr(0, bytes.size() - 3), ESerialize_Data_Load));
    setEventFactory(previous);
}

// Every save reason shows the same caption, the text of id 2065.
TEST(SaveNotification, EveryReasonShowsTheGamesCaption)
{
    LocalisationManager texts;
    texts.setLanguages(ZOR_LANGUAGE_ENGLISH);
    texts.localisation.texts[static_cast<u32>(texts.getTextLanguage())][2065u].text = String8("Saving...");
    LocalisationManager* previous = Singletons::m_this->m_localisationManager;
    Singletons::m_this->m_localisationManager = &texts;
    LKF_SaveNotificationComponent notification;
    for (u32 reason : {0u, 0x80000002u, 0x80000000u, 0xFFFFFFFFu})
    {
        String8 caption;
        notification.getCaptionFromReason(reason, caption);
        EXPECT_EQ(caption, String8("Saving...")) << reason;
    }
    Singletons::m_this->m_localisationManager = previous;
}

// Without its linked effect actors the touch feedback plays nothing and
// tracks no press.
TEST(HUDTouch, WithoutEffectActorsTouchesPlayNothing)
{
    EngineObjects ids{false};
    Actor actor;
    auto* hud = new (MemoryId::mId_Component) HUDTouch();
    hud->setActor(&actor);
    actor.addComponent(hud);
    hud->onBecomeActive();
    EXPECT_EQ(hud->getTouchFxActor(), nullptr);
    EXPECT_FALSE(hud->isPressed());
    TouchDataList touches;
    TouchData press;
    press.state = TouchData::State_Began;
    touches.push_back(press);
    hud->Receive(touches);
    EXPECT_FALSE(hud->isPressed()); // no effect actor: nothing is tracked
    hud->Update(0.25f);
    EXPECT_FLOAT_EQ(hud->getPressDuration(), 0.0f);
    hud->onBecomeInactive();
}

// A tutorial panel starts transparent: its text and its box.
TEST(UITutorial, ActivationMakesTheTextAndTheBoxTransparent)
{
    EngineObjects ids{false};
    Actor actor;
    auto* text = new (MemoryId::mId_Component) UITextBox();
    auto* box = new (MemoryId::mId_Component) TextBoxComponent();
    auto* panel = new (MemoryId::mId_Component) LKF_UITutorialComponent();
    for (ActorComponent* component :
         {static_cast<ActorComponent*>(text), static_cast<ActorComponent*>(box), static_cast<ActorComponent*>(panel)})
    {
        component->setActor(&actor);
        actor.addComponent(component);
    }
    EventShow low(0.2f, 0.0f);
    box->onEvent(&low);
    EventShow fading(1.0f, 2.0f); // a fade under way
    box->onEvent(&fading);
    panel->onBecomeActive();
    EXPECT_FLOAT_EQ(text->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(box->getTextArea().m_alpha, 0.0f);
    EXPECT_FLOAT_EQ(box->getFadeAlpha(), 0.0f);
    box->Update(1.0f); // no fade left running
    EXPECT_FLOAT_EQ(box->getFadeAlpha(), 0.0f);
}

namespace
{
// Reports a game pad as connected or not while installed.
struct TutoPadInput : public InputAdapter
{
    TutoPadInput()
    {
        previous = Singletons::get().m_inputAdapter;
        Singletons::get().m_inputAdapter = this;
    }
    ~TutoPadInput() override { Singletons::get().m_inputAdapter = previous; }
    bool isGamePadConnected() override { return pad; }
    bool pad = false;
    InputAdapter* previous = nullptr;
};

// The shows an actor hears.
struct HeardShows : public IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
            shows.push_back(*static_cast<const EventShow*>(event));
    }
    std::vector<EventShow> shows;
};
} // namespace

// The tutorial actor comes from the pool at finalize-load, joins the owner's
// scene at the owner's place once loaded and fades in, is ready once
// finalized, then stays at the anchor's projection, off while a pad is
// connected; the owner's show and pause go on to it, and it goes with the
// owner.
TEST(TutoActor, TheSpawnedHintJoinsTheOwnersSceneFadesInAndFollowsThePad)
{
    SignPoolsInstalled installed;
    EngineObjects objects(false);
    TutoPadInput input;
    ObjectFactory events("events");
    events.RegisterObject<EventShow>(EventShow::GetClassCRCStatic());
    events.RegisterObject<EventPause>(EventPause::GetClassCRCStatic());
    ObjectFactory* previousEvents = getEventFactory();
    setEventFactory(&events);
    LKFTutoActorComponent_Template tpl;
    tpl.m_tutoActorPath = Path("tuto/swipe.act");
    tpl.m_fadeInTime = 0.5f;
    tpl.m_fadeInAlpha = 0.75f;
    Scene scene;
    Actor owner;
    auto* tuto = new (MemoryId::mId_Component) LKFTutoActorComponent();
    tuto->setTemplate(&tpl);
    tuto->setActor(&owner);
    owner.addComponent(tuto);
    owner.setPos(Vec3d(3.0f, 4.0f, 5.0f));
    scene.registerPickable(&owner);
    tuto->onActorLoaded(Pickable::HotReloadType_Default);
    tuto->onFinalizeLoad();
    ASSERT_TRUE(tuto->isPoolRegistered());
    Actor* hint = tuto->getTutoActor().getActor();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getUserFriendly(), String8("swipe"));
    HeardShows heard;
    hint->registerEvent(EventShow::GetClassCRCStatic(), &heard);

    tuto->Update(HudFrame); // still loading
    EXPECT_FALSE(tuto->isInScene());
    EXPECT_TRUE(heard.shows.empty());
    hint->setStatusBits(Pickable::Status_Loading, false);
    tuto->Update(HudFrame);
    EXPECT_TRUE(tuto->isInScene());
    EXPECT_EQ(hint->getScene(), &scene);
    EXPECT_EQ(hint->getPos(), Vec3d(3.0f, 4.0f, 5.0f));
    ASSERT_EQ(heard.shows.size(), 1u);
    EXPECT_FLOAT_EQ(heard.shows[0].getAlpha(), 0.75f);
    EXPECT_FLOAT_EQ(heard.shows[0].getFadeDuration(), 0.5f);
    tuto->Update(HudFrame); // not finalized yet
    EXPECT_FALSE(tuto->isReady());
    hint->setStatusBits(Pickable::Status_Finalized, true);
    tuto->Update(HudFrame);
    EXPECT_TRUE(tuto->isReady());

    for (bool pad : {true, false, true})
    {
        input.pad = pad;
        tuto->Update(HudFrame);
        EXPECT_EQ(hint->isEnabled(), !pad);
    }
    // Another owner keeps the anchor taken at finalize-load.
    hint->set2DPos(Vec2d(50.0f, 60.0f));
    owner.setPos(Vec3d(7.0f, 8.0f, 9.0f));
    tuto->Update(HudFrame);
    EXPECT_EQ(hint->get2DPos(), Vec2d(3.0f, 4.0f));

    EventShow hide(0.0f, 0.25f);
    owner.onEvent(&hide);
    ASSERT_EQ(heard.shows.size(), 2u);
    EXPECT_FLOAT_EQ(heard.shows[1].getFadeDuration(), 0.25f);
    EventPause pause;
    pause.setPause(true);
    hint->setIsRunning(true);
    owner.onEvent(&pause);
    EXPECT_FALSE(hint->isRunning());

    hint->unregisterEvent(EventShow::GetClassCRCStatic(), &heard);
    scene.unregisterPickable(hint, false); // the pool owns it
    scene.processUnregisterPending(false);
    tuto->onStartDestroy(false);
    EXPECT_TRUE(hint->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_FALSE(tuto->isPoolRegistered());
    scene.unregisterPickable(&owner, false);
    scene.processUnregisterPending(false);
    setEventFactory(previousEvents);
}
