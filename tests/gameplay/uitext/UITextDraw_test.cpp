// The text components drawn in GL frames and checked by their pixels, in
// the solid-block fixture font: the simple text's text and size, the multi
// text box's texts in their styles and places, the tutorial hint where the
// screen puts it, the save notification fading in and out, the screenshot
// overlay only while its screenshot is taken, the credits rolling up and
// the text following a bone.

#include "../uicontrols/UIControlFrame.h"

#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/Texture.h"
#include "engine/events/EventShow.h"
#include "engine/localisation/LocalisationManager.h"
#include "gameplay/Components/Misc/CreditsComponent.h"
#include "gameplay/Components/Misc/SaveNotificationComponent.h"
#include "gameplay/Components/Misc/ScreenshotComponent.h"
#include "gameplay/Components/UI/MultiTextBoxComponent.h"
#include "gameplay/Components/UI/SimpleTextComponent.h"
#include "gameplay/Components/UI/TextBoxAttachedToBoneComponent.h"
#include "gameplay/Components/UI/TutorialTextComponent.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"

#include "SkeletalRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZOR
{
namespace
{
using Test::kBlueRgb;
using Test::kGreenRgb;
using Test::kRedRgb;
using Test::kWhiteRgb;

class TextDraw : public Test::UIControlFrame
{
protected:
    // A scene actor, 2D at pos, carrying the components with their
    // templates, loaded and activated.
    Actor* makeTextActor(const Vec2d& pos,
                         std::initializer_list<std::pair<ActorComponent*, const ActorComponent_Template*>> components)
    {
        Actor* actor = new Actor();
        actor->setIs2D(true);
        actor->setPos(Vec3d(pos, 0.0f));
        actor->storeCurrentTransformationToInitial();
        for (const auto& [component, tpl] : components)
        {
            actor->addComponent(component);
            component->setActor(actor);
            component->setTemplate(tpl);
        }
        m_actors.push_back(actor);
        for (ActorComponent* component : actor->getComponents())
            component->onActorLoaded(Pickable::HotReloadType_None);
        for (ActorComponent* component : actor->getComponents())
            component->onFinalizeLoad();
        actor->onBecomeActive();
        return actor;
    }

    MultiTextBoxComponent_Template m_multiTemplate;
};
} // namespace

// ---------------------------------------------------------------- simple text

// The simple text's text and font size (128: glyphs of 24 pixels, 28
// apart) in a box large enough for them, at the actor.
TEST_F(TextDraw, TheSimpleTextsTextAndSizeReachTheScreen)
{
    auto* box = new UITextBox();
    box->m_colorOverride = Color(0.0f, 1.0f, 0.0f, 1.0f);
    auto* simple = new SimpleTextComponent();
    simple->m_text = String8("hi");
    simple->m_fontSize = 128.0f;
    simple->m_boxWidth = 2000.0f;
    simple->m_boxHeight = 800.0f;
    makeTextActor(Vec2d(40, 40), {{box, &m_labelTemplate}, {simple, nullptr}});
    box->setIsDisplay(true);
    // The text is set after the box's update: laid out at the next one.
    frame(1.0f / 60.0f);
    frame(1.0f / 60.0f);
    const std::vector<u8> pixels = drawFrame();
    EXPECT_EQ(rowsOf(pixels, kGreenRgb), std::make_pair(44, 67)) << sketch(pixels);
    EXPECT_EQ(countRgb(pixels, kGreenRgb, 0, 0, W, H), 2u * 24 * 24);
    for (u32 x : {52u, 80u})
        EXPECT_EQ(rgbAt(pixels, x, 56), kGreenRgb) << x;
    EXPECT_EQ(rgbAt(pixels, 66, 56), kBlueRgb) << "between the glyphs";
}

// ---------------------------------------------------------------- bone text

namespace
{
class BoneTextDraw : public TextDraw
{
protected:
    test::SkeletalRig m_rig{{"root", "hook"}};
    AnimLightComponent_Template m_animTemplate;
    TextBoxAttachedToBoneComponent_Template m_followerTemplate;
};
} // namespace

// A UI text following the "hook" bone, one animation unit right of the
// root and two up: 64 UI units an animation unit, y downwards, at the
// actor's scale (0.25): the text is drawn 16 pixels right of the actor and
// 32 above it, from the second frame on.
TEST_F(BoneTextDraw, TheTextIsDrawnAtTheBone)
{
    auto* anim = new AnimLightComponent();
    auto* box = new UITextBox();
    box->m_colorOverride = Color(1.0f, 0.0f, 0.0f, 1.0f);
    box->m_text = String8("o");
    auto* follower = new TextBoxAttachedToBoneComponent();
    m_followerTemplate.m_boneName = StringID("hook");
    Actor* actor = new Actor();
    actor->setIs2D(true);
    actor->setPos(Vec3d(100.0f, 100.0f, 0.0f));
    actor->storeCurrentTransformationToInitial();
    const std::pair<ActorComponent*, const ActorComponent_Template*> parts[] = {
        {anim, &m_animTemplate}, {box, &m_labelTemplate}, {follower, &m_followerTemplate}};
    for (const auto& [component, tpl] : parts)
    {
        actor->addComponent(component);
        component->setActor(actor);
        component->setTemplate(tpl);
    }
    m_actors.push_back(actor);
    for (ActorComponent* component : actor->getComponents())
        component->onActorLoaded(Pickable::HotReloadType_None);
    box->onFinalizeLoad();
    test::RigTrackDesc pose;
    pose.name = "pose";
    pose.bones = {{{0, 0, 0, 0}}, {{0, 1, -2, 0}}};
    pose.lastFrame = 30;
    m_rig.addTrack(pose);
    m_rig.attach(*anim);
    follower->onResourceReady();
    actor->onBecomeActive();
    box->setIsDisplay(true);

    anim->Update(0.0f);
    frame(1.0f / 60.0f);
    std::vector<u8> pixels = drawFrame();
    EXPECT_EQ(glyphAt(pixels, Vec2d(100, 100)), kRedRgb) << "at the actor until the bone data is valid\n"
                                                         << sketch(pixels);
    frame(1.0f / 60.0f);
    frame(1.0f / 60.0f);
    pixels = drawFrame();
    EXPECT_EQ(glyphAt(pixels, Vec2d(116, 68)), kRedRgb) << sketch(pixels);
    EXPECT_EQ(countRgb(pixels, kRedRgb, 0, 0, W, H), 144u);
}

// ---------------------------------------------------------------- multi text box

// Three texts of one multi text box: each in its style's colour at its
// offset from the actor; all gone with an EventShow to alpha 0.
TEST_F(TextDraw, TheMultiTextBoxDrawsEachTextInItsStyleAndPlace)
{
    MultiTextBoxComponent_Template& tpl = m_multiTemplate;
    tpl.m_styles.clear();
    for (const Color& color : {Color(1.0f, 0.0f, 0.0f, 1.0f), Color(0.0f, 1.0f, 0.0f, 1.0f)})
    {
        FontTextArea::Style style = m_labelTemplate.m_styles[0];
        style.m_color = color;
        tpl.m_styles.push_back(style);
    }
    auto* multi = new MultiTextBoxComponent();
    multi->m_textBoxes.clear();
    const struct
    {
        const char* text;
        u32 style;
        Vec3d offset;
    } texts[] = {{"o", 0, Vec3d(0, 0, 0)}, {"oo", 1, Vec3d(200, 0, 0)}, {"ooo", 0, Vec3d(0, 240, 0)}};
    for (const auto& t : texts)
    {
        MultiTextBoxComponent::TextBox box;
        box.m_smartText.m_literalText = String8(t.text);
        box.m_smartText.m_useLiteral = true;
        box.m_styleIndex = t.style;
        box.m_offset = t.offset;
        multi->m_textBoxes.push_back(box);
    }
    Actor* actor = makeTextActor(Vec2d(40, 40), {{multi, &tpl}});
    frame(1.0f / 60.0f);
    // Offsets in reference units: a quarter in pixels.
    std::vector<u8> pixels = drawFrame();
    EXPECT_EQ(glyphsAt(pixels, Vec2d(40, 40), 2), "r.") << sketch(pixels);
    for (u32 x : {96u, 110u})
        EXPECT_EQ(rgbAt(pixels, x, 48), kGreenRgb) << x;
    for (u32 x : {70u, 124u})
        EXPECT_EQ(rgbAt(pixels, x, 48), kBlueRgb) << x;
    EXPECT_EQ(glyphsAt(pixels, Vec2d(40, 100), 4), "rrr.");
    EXPECT_EQ(countRgb(pixels, kBlueRgb, 0, 0, W, H), W * H - 6 * 144);

    EventShow hide(0.0f, 0.0f);
    actor->onEvent(&hide);
    frame(1.0f / 60.0f);
    pixels = drawFrame();
    EXPECT_EQ(countRgb(pixels, kBlueRgb, 0, 0, W, H), W * H) << sketch(pixels);
}

// ---------------------------------------------------------------- tutorial

namespace
{
class HintScreen : public GameScreen
{
public:
    bool inTutorial() const override { return m_open; }
    void showTutorial() override { m_open = true; }
    void hideTutorial() override { m_open = false; }
    bool m_open = false;
};

class TutorialDraw : public TextDraw
{
protected:
    void SetUp() override
    {
        TextDraw::SetUp();
        m_previousGfx = Singletons::m_this->m_gfxAdapter;
        Singletons::m_this->m_gfxAdapter = m_adapter;
    }
    void TearDown() override
    {
        TextDraw::TearDown();
        Singletons::m_this->m_gfxAdapter = m_previousGfx;
    }

    TutorialDraw()
    {
        GameManager::s_instance = &m_game;
        m_game.setGameScreen(&m_screen);
        m_texts.localisation.texts[static_cast<u32>(m_texts.getTextLanguage())][11u].text = String8("jump");
        m_texts.localisation.texts[static_cast<u32>(m_texts.getTextLanguage())][12u].text = String8("go");
        m_previousTexts = Singletons::m_this->m_localisationManager;
        Singletons::m_this->m_localisationManager = &m_texts;
    }
    ~TutorialDraw() override
    {
        Singletons::m_this->m_localisationManager = m_previousTexts;
        m_game.setGameScreen(nullptr);
    }

    HintScreen m_screen;
    GameManager m_game;
    LocalisationManager m_texts;
    LocalisationManager* m_previousTexts = nullptr;
    GFXAdapter* m_previousGfx = nullptr;
    TutorialTextComponent_Template m_hintTemplate;
};
} // namespace

// The hint's text box placed at a quarter of the screen's width and half
// its height, at the screen's scale (12-pixel glyphs), showing its text.
TEST_F(TutorialDraw, TheHintIsDrawnWhereTheScreenPutsIt)
{
    auto* box = new UITextBox();
    box->m_colorOverride = Color(1.0f, 0.0f, 0.0f, 1.0f);
    Actor* hint = makeActor("hint", Vec2d(0, 0), box, &m_labelTemplate);
    m_hintTemplate.m_referenceScale = Vec2d(1.0f, 1.0f);
    auto* text = new TutorialTextComponent();
    text->m_screenPos = Vec2d(0.25f, 0.5f);
    hint->addComponent(text);
    text->setActor(hint);
    text->setTemplate(&m_hintTemplate);
    box->onActorLoaded(Pickable::HotReloadType_None);
    box->onFinalizeLoad();
    text->onActorLoaded(Pickable::HotReloadType_None);

    m_game.showTutorialText(LocalisationId(11u), 1);
    frame(1.0f / 60.0f);
    frame(1.0f / 60.0f);
    std::vector<u8> pixels = drawFrame();
    EXPECT_EQ(glyphsAt(pixels, Vec2d(80, 90), 5), "rrrr.") << sketch(pixels);

    // Another text, taken at the next activation (the hint has no animation
    // whose end it would wait for), on a screen point further right.
    m_game.showTutorialText(LocalisationId(12u), 1);
    text->m_screenPos = Vec2d(0.5f, 0.25f);
    hint->onBecomeInactive();
    hint->onBecomeActive();
    frame(1.0f / 60.0f);
    frame(1.0f / 60.0f);
    pixels = drawFrame();
    EXPECT_EQ(glyphsAt(pixels, Vec2d(160, 45), 3), "rr.") << sketch(pixels);
    EXPECT_EQ(countRgb(pixels, kRedRgb, 0, 0, W, H), 2u * 144);
}

// ---------------------------------------------------------------- save notification

namespace
{
class CaptionedSaveNotification : public SaveNotificationComponent
{
public:
    void getCaptionFromReason(u32, String8& caption) override { caption = String8("saving"); }
};

class ScriptedSaves : public Adapter_Savegame
{
public:
    void save(bool saving)
    {
        m_isSaving = saving ? 1 : 0;
        m_saveReason = 3;
    }
};

class SaveNotificationDraw : public TextDraw
{
protected:
    SaveNotificationDraw()
    {
        m_previous = Singletons::m_this->m_savegameAdapter;
        Singletons::m_this->m_savegameAdapter = &m_saves;
    }
    ~SaveNotificationDraw() override { Singletons::m_this->m_savegameAdapter = m_previous; }

    void run(f32 seconds)
    {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
            frame(0.1f);
    }

    ScriptedSaves m_saves;
    Adapter_Savegame* m_previous = nullptr;
    SaveNotificationComponent_Template m_tpl;
};
} // namespace

// The caption fades in over 1.5 s once a save begins, stays for the minimum
// time and fades out once the save is over.
TEST_F(SaveNotificationDraw, TheCaptionFadesInWhileSavingAndOutAfter)
{
    auto* box = new UITextBox();
    box->m_colorOverride = Color(1.0f, 0.0f, 0.0f, 1.0f);
    Actor* actor = makeActor("save", Vec2d(40, 60), box, &m_labelTemplate);
    auto* notification = new CaptionedSaveNotification();
    actor->addComponent(notification);
    notification->setActor(actor);
    notification->setTemplate(&m_tpl);
    box->onActorLoaded(Pickable::HotReloadType_None);
    notification->onActorLoaded(Pickable::HotReloadType_None);
    box->onFinalizeLoad();
    notification->onFinalizeLoad();
    const Vec2d at(40, 60);
    const auto fading = [&](const std::vector<u8>& pixels)
    {
        const u32 c = glyphAt(pixels, at);
        const u32 red = c >> 24;
        const u32 blue = (c >> 8) & 0xFFu;
        return red > 0x20 && red < 0xE0 && blue > 0x20 && blue < 0xE0;
    };
    run(0.5f);
    std::vector<u8> pixels = drawFrame();
    EXPECT_EQ(glyphsAt(pixels, at, 7), ".......") << "no save";

    m_saves.save(true);
    run(0.7f);
    pixels = drawFrame();
    EXPECT_TRUE(fading(pixels)) << ZOR::Test::hex(glyphAt(pixels, at));
    run(1.0f);
    pixels = drawFrame();
    EXPECT_EQ(glyphsAt(pixels, at, 7), "rrrrrr.") << sketch(pixels);

    // Saved after 1.7 s: up until 2 s, then fading out.
    m_saves.save(false);
    run(0.2f);
    EXPECT_EQ(glyphsAt(drawFrame(), at, 7), "rrrrrr.");
    run(0.4f);
    pixels = drawFrame();
    EXPECT_TRUE(fading(pixels)) << ZOR::Test::hex(glyphAt(pixels, at));
    run(1.5f);
    pixels = drawFrame();
    EXPECT_EQ(countRgb(pixels, kBlueRgb, 0, 0, W, H), W * H) << sketch(pixels);
}

// ---------------------------------------------------------------- screenshot overlay

namespace
{
class ScreenshotDraw : public TextDraw
{
protected:
    ScreenshotDraw() { GameManager::s_instance = &m_game; }
    void releaseResources() override
    {
        m_tpl.m_imageMaterial.getTextureSet().clean();
        m_texture.reset();
    }

    GameManager m_game;
    ScreenshotComponent_Template m_tpl;
    std::unique_ptr<Texture> m_texture;
};
} // namespace

// The overlay's image and text placed in the 1280 x 720 reference and
// scaled to the 320 x 180 screen, drawn only while the screenshot whose id
// it holds is being taken.
TEST_F(ScreenshotDraw, TheOverlayIsDrawnOnlyWhileItsScreenshotIsTaken)
{
    const std::vector<u8> green(4 * 4 * 4, 0xFF);
    std::vector<u8> texels(green);
    for (u32 i = 0; i < 16; ++i)
    {
        texels[i * 4 + 0] = 0;
        texels[i * 4 + 2] = 0;
    }
    m_texture = std::make_unique<Texture>(Path("overlay.png"));
    m_adapter->loadFromMemory(texels.data(), Size(4.0f, 4.0f), m_texture.get(), Texture::PF_RGBA, false, 1);
    m_tpl.m_imageMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_texture.get());
    m_tpl.m_textStyle = m_labelTemplate.m_styles[0];
    m_tpl.m_text = String8("shot");
    m_tpl.m_referenceResolution = Vec2d(1280.0f, 720.0f);
    m_tpl.m_imagePosition = Vec2d(400.0f, 80.0f);
    m_tpl.m_imageSize = Vec2d(160.0f, 80.0f);
    m_tpl.m_textPosition = Vec2d(160.0f, 400.0f);
    auto* overlay = new ScreenshotComponent();
    overlay->m_drawImage = true;
    overlay->m_drawText = true;
    overlay->setScreenshotRequest(7);
    makeTextActor(Vec2d(0, 0), {{overlay, &m_tpl}});

    std::vector<u8> pixels = drawFrame();
    EXPECT_EQ(countRgb(pixels, kBlueRgb, 0, 0, W, H), W * H) << "no screenshot yet\n" << sketch(pixels);

    // The image from (100, 20), 40 x 20 pixels; the text on the line whose
    // base is at (40, 100): its glyphs from y 86.
    ASSERT_TRUE(m_game.requestScreenShot(7, W, H, 0, 0));
    pixels = drawFrame();
    EXPECT_EQ(countRgb(pixels, kGreenRgb, 100, 20, 140, 40), 40u * 20) << sketch(pixels);
    EXPECT_EQ(countRgb(pixels, kGreenRgb, 0, 0, W, H), 40u * 20);
    EXPECT_EQ(glyphsAt(pixels, Vec2d(40, 84), 5), "wwww.");
    EXPECT_EQ(rowsOf(pixels, kWhiteRgb), std::make_pair(86, 97));

    ASSERT_TRUE(m_game.releaseScreenShotData(7));
    pixels = drawFrame();
    EXPECT_EQ(countRgb(pixels, kBlueRgb, 0, 0, W, H), W * H) << "taken\n" << sketch(pixels);
}

// ---------------------------------------------------------------- credits

namespace
{
class CreditsDraw : public TextDraw
{
protected:
    CreditsComponent_Template m_tpl;
};
} // namespace

// Two credits lines in the world pass, seen by a camera 10 units away.
TEST_F(CreditsDraw, TheLinesRollUpAndLeaveTheBand)
{
    FontTextArea::Style style = m_labelTemplate.m_styles[0];
    style.m_size = 1.0f;
    m_tpl.m_styles.clear();
    m_tpl.m_styles.push_back(style);
    for (const char* text : {"ooo", "o"})
    {
        CreditsDatum datum;
        datum.m_text.m_literalText = String8(text);
        datum.m_text.m_useLiteral = true;
        m_tpl.m_entries.push_back(datum);
    }
    m_view->createCamera();
    m_view->getCamera()->setPosition(Vec3d(0.0f, 0.0f, 10.0f));
    m_view->getCamera()->setFar(100.0f);
    auto* credits = new CreditsComponent();
    credits->m_visibleHeight = 4.0f;
    credits->m_scrollSpeed = 1.0f;
    Actor* actor = new Actor();
    actor->setPos(Vec3d(-1.0f, -2.0f, 0.0f));
    actor->addComponent(credits);
    credits->setActor(actor);
    credits->setTemplate(&m_tpl);
    m_actors.push_back(actor);
    credits->onActorLoaded(Pickable::HotReloadType_None);
    credits->onFinalizeLoad();
    actor->onBecomeActive();
    // Half a second a frame: the top of the ink rises by the same amount
    // each frame while the first line lives, and falls back to the second
    // line once the first has left the band.
    std::vector<i32> tops;
    for (u32 i = 0; i < 12; ++i)
    {
        credits->Update(0.5f);
        const std::vector<u8> pixels = drawFrame();
        tops.push_back(rowsOf(pixels, kWhiteRgb).first);
        if (i == 0)
        {
            EXPECT_GT(tops[0], static_cast<i32>(H / 2)) << "the first line starts below the middle\n" << sketch(pixels);
            EXPECT_EQ(credits->getLines().size(), 1u);
        }
    }
    const i32 rise = tops[0] - tops[1];
    EXPECT_GT(rise, 5);
    for (u32 i = 1; i < 11; ++i)
        EXPECT_NEAR(tops[i - 1] - tops[i], rise, 1) << i;
    EXPECT_GT(tops[11], tops[10]) << "the first line is gone";

    // Every line rolls out: nothing is drawn.
    for (u32 i = 0; i < 40 && !credits->getLines().empty(); ++i)
        credits->Update(0.5f);
    EXPECT_TRUE(credits->getLines().empty());
    const std::vector<u8> pixels = drawFrame();
    EXPECT_EQ(countRgb(pixels, kBlueRgb, 0, 0, W, H), W * H) << sketch(pixels);
}
} // namespace ZOR
