// The tutorial hint: texts and hide requests wait for the end of the hint
// animation (or the first frame after activation), the game's tutorial
// state opens with the first text and closes once nothing is displayed, the
// actor keeps its place and size on any screen, and the pad icon of the
// shown pad type sits on the animation's icon point.

#include "engine/actors/components/AnimatedComponent.h"
#include "engine/localisation/LocalisationManager.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/TutorialTextComponent.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"

#include "../../gameplay/support/UIScene.h"
#include "PlainGFXAdapter.h"
#include "SkeletalRig.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
class TutorialScreen : public GameScreen
{
public:
    bool inTutorial() const override { return m_open; }
    void showTutorial() override
    {
        m_open = true;
        ++m_opened;
    }
    void hideTutorial() override { m_open = false; }
    bool m_open = false;
    u32 m_opened = 0;
};

// The tutorial menu: found by the game manager's fixed id.
class TutorialMenu : public UIMenuBasic
{
public:
    StringID getFriendlyID() const override { return StringID(GameManager::TutorialMenuId); }
};

const LocalisationId HintA(11u);
const LocalisationId HintB(12u);
constexpr f32 Step = 1.0f / 60.0f;

class UITutorialTextTest : public ::testing::Test, public UIScene
{
protected:
    UITutorialTextTest()
    {
        m_gfx.setResolution(2560, 1440, false);
        m_previousGfx = Singletons::m_this->m_gfxAdapter;
        Singletons::m_this->m_gfxAdapter = &m_gfx;
        GameManager::s_instance = &m_game;
        m_game.setGameScreen(&m_screen);
        m_texts.localisation.texts[static_cast<u32>(m_texts.getTextLanguage())][HintA.m_id].text = String8("Jump");
        m_texts.localisation.texts[static_cast<u32>(m_texts.getTextLanguage())][HintB.m_id].text = String8("Swim");
        m_previousTexts = Singletons::m_this->m_localisationManager;
        Singletons::m_this->m_localisationManager = &m_texts;

        // The tutorial menu, on screen, with its three pad icons.
        const char* names[] = {"sidewayWiiIcon", "nunchukWiiIcon", "classicWiiIcon"};
        UIItemBasic* items[3] = {new UIItemBasic(), new UIItemBasic(), new UIItemBasic()};
        const Vec2d positions[3] = {Vec2d(0, 0), Vec2d(0, 0), Vec2d(0, 0)};
        buildMenu(new TutorialMenu(), Vec2d(0, 0), names, items, positions, false);
        for (UIItemBasic* item : items)
            m_icons.push_back(item->getActor());
        show();

        // The hint, updated last in a frame: a text box, the hint animation
        // (ten frames, with the icon point "NewFeature_Pos" in its polyline)
        // and the tutorial text.
        m_box = new UITextBox();
        m_hint = makeActor("hint", Vec2d(0, 0), m_box, &m_boxTemplate);
        m_anim = new AnimatedComponent();
        m_anim->setActor(m_hint);
        m_anim->setTemplate(&m_animTemplate);
        m_hint->addComponent(m_anim);
        m_text = new TutorialTextComponent();
        m_text->setActor(m_hint);
        m_text->setTemplate(&m_textTemplate);
        m_hint->addComponent(m_text);
        m_box->onActorLoaded(Pickable::HotReloadType_None);
        m_box->onFinalizeLoad();
        m_anim->onActorLoaded(Pickable::HotReloadType_None);
        test::RigTrackDesc track;
        track.name = "hint";
        track.bones = {{{0, 0, 0, 0}}, {{0, 3, 2, 0}}};
        track.lastFrame = 10;
        track.polylines = {"icon"};
        m_rig.addTrack(track);
        m_rig.attach(*m_anim);
        m_anim->setAnimLoop(false); // the hint plays once
        m_text->onActorLoaded(Pickable::HotReloadType_None);
    }
    ~UITutorialTextTest() override
    {
        Singletons::m_this->m_gfxAdapter = m_previousGfx;
        Singletons::m_this->m_localisationManager = m_previousTexts;
        m_game.setGameScreen(nullptr);
    }

    // Frames until the hint animation has reached its end.
    void playToTheEnd()
    {
        for (u32 i = 0; i < 60 && !m_anim->isMainNodeFinished(); ++i)
            frame(Step);
        ASSERT_TRUE(m_anim->isMainNodeFinished());
    }

    std::vector<bool> enabledIcons() const
    {
        std::vector<bool> out;
        for (const Actor* icon : m_icons)
            out.push_back(icon->isEnabled());
        return out;
    }

    test::SkeletalRig m_rig{{"root", "NewFeature_Pos"}, true, {test::RigPolyline{"icon", {{"NewFeature_Pos", 0.0f}}}}};
    ZOR::Test::PlainGFXAdapter m_gfx;
    GFXAdapter* m_previousGfx = nullptr;
    TutorialScreen m_screen;
    GameManager m_game;
    LocalisationManager m_texts;
    LocalisationManager* m_previousTexts = nullptr;
    UITextBox_Template m_boxTemplate;
    AnimatedComponent_Template m_animTemplate;
    TutorialTextComponent_Template m_textTemplate;
    UITextBox* m_box = nullptr;
    AnimatedComponent* m_anim = nullptr;
    TutorialTextComponent* m_text = nullptr;
    Actor* m_hint = nullptr;
    std::vector<Actor*> m_icons;
};

TEST_F(UITutorialTextTest, RegistersAndKeepsItsPlaceOnTheScreen)
{
    EXPECT_EQ(m_game.getTutorialTextActor(), m_hint->getRef());
    // Centred and scaled for 2560 x 1440 from the 1280 x 720 reference.
    EXPECT_EQ(m_hint->get2DPos(), Vec2d(1280.0f, 720.0f));
    EXPECT_EQ(m_hint->getScale(), Vec2d(600.0f, 600.0f));
    m_text->m_screenPos = Vec2d(0.25f, 0.75f);
    m_gfx.setResolution(1280, 720, false);
    m_game.showTutorialText(HintA, 1);
    frame(Step);
    EXPECT_EQ(m_hint->get2DPos(), Vec2d(320.0f, 540.0f));
    EXPECT_EQ(m_hint->getScale(), Vec2d(300.0f, 300.0f));

    m_text->onActorClearComponents();
    EXPECT_EQ(m_game.getTutorialTextActor(), ObjectRef());
}

TEST_F(UITutorialTextTest, TextsAndHidingWaitForTheEndOfTheAnimation)
{
    // The first frame after activation shows the text at once and opens
    // the game's tutorial.
    m_game.showTutorialText(HintA, 5);
    EXPECT_TRUE(m_hint->isEnabled());
    frame(Step);
    EXPECT_TRUE(m_text->isDisplayed());
    EXPECT_EQ(m_text->getTextId(), HintA);
    EXPECT_TRUE(m_box->isDisplayRequested());
    EXPECT_TRUE(m_screen.m_open);
    EXPECT_STREQ(m_box->getText().cStr(), "Jump");

    // Another text while the animation plays waits for its end, and
    // replaces the first without opening the tutorial again.
    m_game.showTutorialText(HintB, 6);
    frame(Step);
    EXPECT_FALSE(m_anim->isMainNodeFinished());
    EXPECT_EQ(m_text->getTextId(), HintA);
    EXPECT_STREQ(m_box->getText().cStr(), "Jump");
    playToTheEnd();
    frame(Step);
    EXPECT_EQ(m_text->getTextId(), HintB);
    EXPECT_EQ(m_text->getPadType(), 6);
    EXPECT_STREQ(m_box->getText().cStr(), "Swim");
    EXPECT_EQ(m_screen.m_opened, 1u);

    // The same text again is no request, but withdraws a hide request.
    m_game.hideTutorialText();
    m_game.showTutorialText(HintB, 6);
    EXPECT_FALSE(m_text->isTextPending());
    EXPECT_FALSE(m_text->isHideRequested());
    frame(Step);
    EXPECT_TRUE(m_text->isDisplayed());

    // Hidden at the next animation end: the text box hides (and with it
    // the actor), which closes the tutorial.
    m_game.hideTutorialText();
    frame(Step);
    EXPECT_FALSE(m_text->isDisplayed());
    EXPECT_FALSE(m_box->isDisplayRequested());
    EXPECT_FALSE(m_text->getTextId().isValid());
    for (u32 i = 0; i < 10; ++i)
        frame(Step);
    EXPECT_FALSE(m_screen.m_open);
    EXPECT_FALSE(m_hint->hasStatus(Pickable::Status_Active));
    // Inactive, the box holds the invalid id's text.
    EXPECT_STREQ(m_box->getText().cStr(), "<INVALID>");
}

TEST_F(UITutorialTextTest, WithNothingToDisplayTheActorDisablesItself)
{
    m_screen.m_open = true;
    m_hint->setEnabled(true);
    frame(Step);
    EXPECT_FALSE(m_hint->isEnabled());
    EXPECT_FALSE(m_screen.m_open);
    EXPECT_FALSE(m_text->isDisplayed());
}

TEST_F(UITutorialTextTest, ThePadIconOfTheShownPadSitsOnTheIconPoint)
{
    struct Case
    {
        i32 pad;
        std::vector<bool> icons;
    };
    const Case cases[] = {
        {4, {true, false, false}},
        {5, {false, true, false}},
        {6, {false, false, true}},
        {1, {false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pad);
        m_text->onBecomeActive(); // the next frame takes the text at once
        m_game.showTutorialText(LocalisationId(100u + static_cast<u32>(c.pad)), c.pad);
        frame(Step);
        EXPECT_EQ(enabledIcons(), c.icons);
        AnimPolyline* line = nullptr;
        u32 index = 0;
        const Vec2d* point = m_anim->getCurrentFirstPolylinePoint(StringID("NewFeature_Pos"), &line, &index);
        ASSERT_NE(point, nullptr);
        // Scaled by the actor, y turned downwards, placed at the actor.
        const Vec2d expected = m_hint->get2DPos() + Vec2d(point->x * 600.0f, -point->y * 600.0f);
        EXPECT_EQ(m_text->getIconPos(), expected);
        for (u32 i = 0; i < 3; ++i)
        {
            if (c.icons[i])
            {
                EXPECT_EQ(m_icons[i]->get2DPos(), expected);
            }
        }
    }
    // Without the icon point no icon shows.
    m_textTemplate.m_iconPolyline = StringID("missing");
    frame(Step);
    EXPECT_EQ(m_text->getIconPos(), Vec2d(0.0f, 0.0f));
    EXPECT_EQ(enabledIcons(), (std::vector<bool>{false, false, false}));
}
} // namespace
} // namespace ZOR
