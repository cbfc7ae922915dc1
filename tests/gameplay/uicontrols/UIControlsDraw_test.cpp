// The UI controls drawn in GL frames and checked by their pixels: the
// visible parts of each control carry UI text boxes in the solid-block
// fixture font, so what a control shows, hides and moves is read off the
// screen. The scroll menu's window, the drop-down's list only while open,
// the slider's cursor where its value puts it, the check item's and the
// check box's two looks, the text field showing the typed text, the scroll
// bar moving its text box's lines and the controller menu's pictures at
// their layout.

#include "UIControlFrame.h"

#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "gameplay/Components/UI/UICheckBoxComponent.h"
#include "gameplay/Components/UI/UIItemCheck.h"
#include "gameplay/Components/UI/UIItemDropdown.h"
#include "gameplay/Components/UI/UIItemTextField.h"
#include "gameplay/Components/UI/UIMenuControllers.h"
#include "gameplay/Components/UI/UIMenuScroll.h"
#include "gameplay/Components/UI/UIScrollbar.h"
#include "gameplay/Components/UI/UISliderComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace ZOR
{
namespace
{
using Test::kBlueRgb;
using Test::kGreenRgb;
using Test::kRedRgb;
using Test::kWhiteRgb;

const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
const Color kGreen(0.0f, 1.0f, 0.0f, 1.0f);
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Color kColors[3] = {kRed, kGreen, kWhite};
const u32 kColorsRgb[3] = {kRedRgb, kGreenRgb, kWhiteRgb};

// Binds a scene actor to `parent` and returns it.
Actor* bindTo(Actor* actor, Actor* parent)
{
    actor->createParentBind(true, parent, Bind::Type_Root, 0, false, false, false, false);
    return actor;
}

// ---------------------------------------------------------------- scroll menus

// Entries 30 pixels (120 reference units) apart below a scroll menu at
// (40, 20); entry i is labelled in red, green, white, red, ... (i modulo 3).
class ScrollMenuDraw : public Test::UIControlFrame
{
protected:
    // The entries' actors made and bound to `owner`, loaded with their
    // labels; the caller adds them to its menu.
    std::vector<UIItemBasic*> makeEntries(Actor* owner, u32 count)
    {
        std::vector<UIItemBasic*> entries;
        for (u32 i = 0; i < count; ++i)
        {
            auto* entry = new UIItemBasic();
            const std::string name = "e" + std::to_string(i);
            bindTo(makeActor(name.c_str(), Vec2d(40, 20), entry, &m_itemTemplate), owner);
            entries.push_back(entry);
        }
        return entries;
    }

    void labelEntries(const std::vector<UIItemBasic*>& entries)
    {
        for (u32 i = 0; i < entries.size(); ++i)
            addLabel(entries[i]->getActor(), "o", kColors[i % 3]);
    }

    // The colours of the five 30-pixel bands from y 20 down.
    std::vector<u32> bands(const std::vector<u8>& pixels) const
    {
        std::vector<u32> out;
        for (u32 k = 0; k < 5; ++k)
            out.push_back(glyphAt(pixels, Vec2d(40, 20 + 30.0f * k)));
        return out;
    }

    static u32 entryRgb(u32 i) { return kColorsRgb[i % 3]; }

    UIMenuScroll_Template m_scrollTemplate;
    UIItemDropdown_Template m_dropTemplate;
};

TEST_F(ScrollMenuDraw, OnlyTheWindowsEntriesAreDrawnWhereTheScrollPutsThem)
{
    auto* scroll = new UIMenuScroll();
    m_menu = scroll;
    scroll->setItemStep(Vec2d(0, 120));
    scroll->setVisibleItemCount(4);
    makeActor("menu", Vec2d(40, 20), scroll, &m_scrollTemplate);
    const std::vector<UIItemBasic*> entries = makeEntries(scroll->getActor(), 8);
    load();
    labelEntries(entries);
    m_manager.insertUIMenu(0, m_menu);
    for (UIItemBasic* entry : entries)
        scroll->addItem(entry);
    show();

    // The window of four from the first entry; the fifth, which would be
    // drawn at y 140, is clipped.
    std::vector<u8> pixels = drawFrame();
    EXPECT_EQ(bands(pixels), (std::vector<u32>{entryRgb(0), entryRgb(1), entryRgb(2), entryRgb(3), kBlueRgb}))
        << sketch(pixels);
    EXPECT_EQ(countRgb(pixels, kBlueRgb, 0, 0, W, H), W * H - 4 * 144) << "four glyphs and nothing else";

    // Scrolled by two entries: the window shows entries 2 to 5 in the same
    // places; nothing above it or below it.
    scroll->gotoFirstItemIndex(2, true);
    frame(1.0f / 60.0f);
    pixels = drawFrame();
    EXPECT_EQ(bands(pixels), (std::vector<u32>{entryRgb(2), entryRgb(3), entryRgb(4), entryRgb(5), kBlueRgb}))
        << sketch(pixels);
    EXPECT_EQ(countRgb(pixels, kBlueRgb, 0, 0, W, 20), W * 20) << "entry 1 above the window is not drawn";
    EXPECT_EQ(countRgb(pixels, kBlueRgb, 0, 0, W, H), W * H - 4 * 144);

    // Half an entry on, animated: the entries are drawn 15 pixels higher.
    scroll->setCurrentOffset(Vec2d(0, -300));
    frame(1.0f / 60.0f);
    pixels = drawFrame();
    EXPECT_EQ(glyphAt(pixels, Vec2d(40, 35)), entryRgb(3)) << sketch(pixels);
    EXPECT_EQ(glyphAt(pixels, Vec2d(40, 50)), kBlueRgb);
}

TEST_F(ScrollMenuDraw, TheDropDownListIsDrawnOnlyWhileOpen)
{
    buildMenu();
    auto* drop = new UIItemDropdown();
    drop->setItemStep(Vec2d(0, 120));
    drop->setVisibleItemCount(5);
    drop->setInitialMenuType(UIMenu::MenuType_Modal | UIMenu::MenuType_CanBack);
    bindTo(makeActor("drop", Vec2d(40, 20), drop, &m_dropTemplate), m_menu->getActor());
    const std::vector<UIItemBasic*> entries = makeEntries(drop->getActor(), 8);
    drop->onActorLoaded(Pickable::HotReloadType_None);
    for (UIItemBasic* entry : entries)
        entry->onActorLoaded(Pickable::HotReloadType_None);
    drop->onFinalizeLoad();
    for (UIItemBasic* entry : entries)
    {
        entry->onFinalizeLoad();
        drop->addItem(entry);
    }
    labelEntries(entries);
    show();
    drop->select(entries[3]);
    drop->gotoFirstItemIndex(3, true);
    for (u32 i = 0; i < 2; ++i)
        frame(1.0f / 60.0f);

    // Closed: the chosen entry alone, in the drop-down's place.
    std::vector<u8> pixels = drawFrame();
    EXPECT_EQ(bands(pixels), (std::vector<u32>{entryRgb(3), kBlueRgb, kBlueRgb, kBlueRgb, kBlueRgb})) << sketch(pixels);

    // Open: the list of five below it.
    ASSERT_TRUE(drop->onValidate(true, 0));
    for (u32 i = 0; i < 60; ++i)
        frame(1.0f / 60.0f);
    pixels = drawFrame();
    EXPECT_EQ(bands(pixels), (std::vector<u32>{entryRgb(3), entryRgb(4), entryRgb(5), entryRgb(6), entryRgb(7)}))
        << sketch(pixels);

    // Closed on entry 5: that entry alone in the drop-down's place.
    drop->select(entries[5]);
    ASSERT_TRUE(drop->back(0, StringID()));
    for (u32 i = 0; i < 60; ++i)
        frame(1.0f / 60.0f);
    pixels = drawFrame();
    EXPECT_EQ(bands(pixels), (std::vector<u32>{entryRgb(5), kBlueRgb, kBlueRgb, kBlueRgb, kBlueRgb})) << sketch(pixels);
}

// ---------------------------------------------------------------- slider

// The slider as item a of the test menu at (40, 100): its bar a row of
// green blocks, its cursor a red block, a travel of half the 320-pixel
// screen.
class SliderDraw : public Test::UIControlFrame
{
protected:
    void SetUp() override
    {
        UIControlFrame::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_slider = new UISliderComponent();
        m_slider->setPartIds(StringID("cursor"), StringID("bar"));
        m_slider->setBarLength(0.5f);
        const char* names[] = {"slider", "b", "c"};
        UIItemBasic* items[3] = {m_slider, new UIItemBasic(), new UIItemBasic()};
        const Vec2d positions[3] = {Vec2d(40, 100), Vec2d(40, 200), Vec2d(40, 250)};
        buildMenu(new UIMenuBasic(), Vec2d(0, 0), names, items, positions, false);
        m_bar = addPart("bar", new UIComponent(), "oooooooooooo", kGreen);
        m_cursor = addPart("cursor", new UIItemBasic(), "o", kRed);
        m_slider->onFinalizeLoad();
        show();
    }

    template <typename T>
    T* addPart(const char* name, T* component, const char* text, const Color& color)
    {
        Actor* actor = bindTo(makeActor(name, Vec2d(40, 100), component, &m_itemTemplate), m_slider->getActor());
        component->onActorLoaded(Pickable::HotReloadType_None);
        component->onFinalizeLoad();
        addLabel(actor, text, color);
        return component;
    }

    // The left edge of the cursor's red block on the slider's row.
    static i32 cursorLeft(const std::vector<u8>& pixels)
    {
        for (u32 x = 0; x < W; ++x)
            if (rgbAt(pixels, x, 108) == kRedRgb)
                return static_cast<i32>(x);
        return -1;
    }

    UISliderComponent* m_slider = nullptr;
    UIComponent* m_bar = nullptr;
    UIItemBasic* m_cursor = nullptr;
};
} // namespace

TEST_F(SliderDraw, TheCursorIsDrawnWhereTheValuePutsItOverTheBar)
{
    const struct
    {
        f32 value;
        i32 left;
    } cases[] = {{0.0f, 40}, {0.25f, 80}, {0.5f, 120}, {1.0f, 200}};
    for (const auto& c : cases)
    {
        m_slider->setValue(c.value);
        frame(1.0f / 60.0f);
        const std::vector<u8> pixels = drawFrame();
        EXPECT_EQ(cursorLeft(pixels), c.left) << c.value << "\n" << sketch(pixels);
        EXPECT_EQ(countRgb(pixels, kRedRgb, 0, 0, W, H), 144u) << c.value;
        // The bar shows beside the cursor.
        const u32 barX = c.value < 0.5f ? 190 : 50;
        EXPECT_EQ(rgbAt(pixels, barX, 108), kGreenRgb) << c.value;
    }

    // The pad walks the cursor: one step of 0.01 an update, 10 updates.
    m_slider->setValue(0.0f);
    m_slider->onSlide(StringID(UISliderComponent::InputSlideHoldBegin));
    m_slider->onSlide(StringID(UIMenu::InputRight));
    for (u32 i = 0; i < 25; ++i)
        frame(1.0f / 60.0f);
    const std::vector<u8> pixels = drawFrame();
    EXPECT_NEAR(m_slider->getValue(), 0.25f, 1e-5f);
    EXPECT_EQ(cursorLeft(pixels), 80) << sketch(pixels);
}

// ---------------------------------------------------------------- check items

namespace
{
class CheckDraw : public Test::UIControlFrame
{
protected:
    UIItemCheck_Template m_checkTemplate;
};
} // namespace

// The check item's label before its text: "[_] " unchecked, "[X] " checked;
// the X is an upper-case letter, which leaves a gap where the underscore
// is a block (so is the space, in this font).
TEST_F(CheckDraw, TheCheckItemShowsItsLabelForItsState)
{
    auto* check = new UIItemCheck();
    const char* names[] = {"a", "b", "c"};
    UIItemBasic* items[3] = {check, new UIItemBasic(), new UIItemBasic()};
    const Vec2d positions[3] = {Vec2d(40, 40), Vec2d(40, 200), Vec2d(40, 250)};
    m_menu = new UIMenuBasic();
    makeActor("menu", Vec2d(0, 0), m_menu, &m_menuTemplate);
    for (u32 i = 0; i < 3; ++i)
    {
        m_items[i] = items[i];
        bindTo(makeActor(names[i], positions[i], items[i], i == 0 ? &m_checkTemplate : &m_itemTemplate),
               m_menu->getActor());
    }
    UITextBox* box = addLabel(check->getActor(), "on", kGreen);
    load();
    m_manager.insertUIMenu(0, m_menu);
    show();
    ASSERT_STREQ(box->getText().cStr(), "[_] on");

    const struct
    {
        const char* state;
        const char* glyphs;
    } looks[] = {{"unchecked", "gggggg.."}, {"checked", "g.gggg.."}, {"unchecked again", "gggggg.."}};
    for (const auto& look : looks)
    {
        frame(1.0f / 60.0f);
        const std::vector<u8> pixels = drawFrame();
        EXPECT_EQ(glyphsAt(pixels, Vec2d(40, 40), 8), look.glyphs) << look.state << "\n" << sketch(pixels);
        check->onValidate(true, 0);
        check->onValidate(false, 0);
    }
}

// The check box's two parts at one place: the checked part (red) alone while
// checked, the unchecked one (green) alone after a press, none when hidden.
TEST_F(CheckDraw, TheCheckBoxShowsOnePartAtATime)
{
    buildMenu();
    auto* box = new UICheckBoxComponent();
    box->setPartIds(StringID("on"), StringID("off"));
    Actor* boxActor = bindTo(makeActor("box", Vec2d(40, 100), box), m_menu->getActor());
    UIItemBasic* parts[2] = {new UIItemBasic(), new UIItemBasic()};
    bindTo(makeActor("on", Vec2d(60, 100), parts[0], &m_itemTemplate), boxActor);
    bindTo(makeActor("off", Vec2d(60, 100), parts[1], &m_itemTemplate), boxActor);
    load();
    addLabel(parts[0]->getActor(), "o", kRed);
    addLabel(parts[1]->getActor(), "o", kGreen);
    show();
    frame(1.0f / 60.0f);

    // Both parts sit on the check box's own place.
    const Vec2d at(40, 100);
    std::vector<u8> pixels = drawFrame();
    EXPECT_EQ(glyphAt(pixels, at), kRedRgb) << sketch(pixels);
    EXPECT_EQ(countRgb(pixels, kGreenRgb, 0, 0, W, H), 0u);

    box->onValidate(true, 0);
    box->onValidate(false, 0);
    frame(1.0f / 60.0f);
    pixels = drawFrame();
    EXPECT_EQ(glyphAt(pixels, at), kGreenRgb) << sketch(pixels);
    EXPECT_EQ(countRgb(pixels, kRedRgb, 0, 0, W, H), 0u);

    box->setIsDisplay(false);
    frame(1.0f / 60.0f);
    pixels = drawFrame();
    EXPECT_EQ(countRgb(pixels, kBlueRgb, 0, 0, W, H), W * H) << sketch(pixels);
}

// ---------------------------------------------------------------- text field

namespace
{
class TextFieldDraw : public Test::UIControlFrame
{
protected:
    InputAdapter m_input;
};
} // namespace

TEST_F(TextFieldDraw, TheFieldShowsTheTypedTextAndItsOwnAfterACancel)
{
    auto* field = new UIItemTextField();
    const char* names[] = {"field", "b", "c"};
    UIItemBasic* items[3] = {field, new UIItemBasic(), new UIItemBasic()};
    const Vec2d positions[3] = {Vec2d(40, 60), Vec2d(40, 200), Vec2d(40, 250)};
    m_menu = new UIMenuBasic();
    makeActor("menu", Vec2d(0, 0), m_menu, &m_menuTemplate);
    for (u32 i = 0; i < 3; ++i)
    {
        m_items[i] = items[i];
        bindTo(makeActor(names[i], positions[i], items[i], &m_itemTemplate), m_menu->getActor());
    }
    addLabel(field->getActor(), "abc", kWhite);
    load();
    m_manager.insertUIMenu(0, m_menu);
    show();

    // The field's glyphs: white blocks, gaps for upper-case letters.
    const Vec2d at(40, 60);
    const auto glyphs = [&](const std::vector<u8>& pixels) { return glyphsAt(pixels, at, 8); };
    EXPECT_EQ(glyphs(drawFrame()), "www.....");

    ASSERT_TRUE(field->onValidate(true, 0));
    const struct
    {
        const char* typed;
        const char* shown;
    } steps[] = {{"abcde", "wwwww..."}, {"", "........"}, {"aBcD", "w.w....."}, {"aBcDe", "w.w.w..."}};
    for (const auto& step : steps)
    {
        m_input.VKeyboardSetText(String8(step.typed));
        frame(1.0f / 60.0f);
        const std::vector<u8> pixels = drawFrame();
        EXPECT_EQ(glyphs(pixels), step.shown) << "typed \"" << step.typed << "\"\n" << sketch(pixels);
    }
    m_input.VKeyboardClose(true);
    frame(1.0f / 60.0f);
    EXPECT_EQ(glyphs(drawFrame()), "www.....") << "cancelled: the text before editing";
}

// ---------------------------------------------------------------- scroll bar

namespace
{
class StickMenu : public UIMenuBasic
{
public:
    Vec2d getAnalogDir() const override { return m_dir; }
    Vec2d m_dir = Vec2d(0, 0);
};

class ScrollBarDraw : public Test::UIControlFrame
{
};
} // namespace

// A text box of four lines (1 to 4 glyphs long, 16 pixels apart) showing
// two at a time, scrolled by the bar from the menu's analog direction at
// 120 pixels a second: the lines move up 2 pixels an update, and once more
// than a whole line has gone by the box shows the next two (the first of
// them drawn the scroll's remainder higher).
TEST_F(ScrollBarDraw, TheStickScrollsTheTextBoxLines)
{
    auto* analog = new StickMenu();
    const char* names[] = {"a", "b", "c"};
    UIItemBasic* items[3] = {new UIItemBasic(), new UIItemBasic(), new UIItemBasic()};
    const Vec2d positions[3] = {Vec2d(0, 200), Vec2d(100, 200), Vec2d(200, 200)};
    buildMenu(analog, Vec2d(0, 0), names, items, positions, false);
    auto* bar = new UIScrollbar();
    bar->setTextBoxId(StringID("text"));
    bar->setScrollSpeed(120.0f);
    bindTo(makeActor("bar", Vec2d(0, 100), bar), m_menu->getActor());
    Actor* textActor = bindTo(makeActor("text", Vec2d(40, 40), new UIComponent()), m_menu->getActor());
    addLabel(textActor, "o\noo\nooo\noooo", kWhite, Vec2d(400.0f, 128.0f));
    show();
    frame(1.0f / 60.0f);

    // The glyph counts of the lines drawn, top to bottom, and the top row.
    const auto lines = [&](const std::vector<u8>& pixels)
    {
        std::vector<u32> counts;
        const i32 top = rowsOf(pixels, kWhiteRgb).first;
        for (i32 y = top + 6; top >= 0 && y < static_cast<i32>(H); y += 16)
        {
            u32 count = 0;
            while (glyphAt(pixels, Vec2d(40.0f + 14.0f * count, static_cast<f32>(y - 8))) == kWhiteRgb)
                ++count;
            if (count == 0)
                break;
            counts.push_back(count);
        }
        return std::make_pair(top, counts);
    };
    std::vector<u8> pixels = drawFrame();
    const auto [top, shown] = lines(pixels);
    EXPECT_EQ(shown, (std::vector<u32>{1, 2})) << sketch(pixels);

    static_cast<StickMenu*>(m_menu)->m_dir = Vec2d(0, -1);
    const struct
    {
        u32 updates;
        i32 rise;
        std::vector<u32> lines;
    } steps[] = {{4, 8, {1, 2}}, {5, 2, {2, 3}}, {8, 2, {3, 4}}};
    for (const auto& step : steps)
    {
        for (u32 i = 0; i < step.updates; ++i)
            frame(1.0f / 60.0f);
        pixels = drawFrame();
        const auto [now, counts] = lines(pixels);
        EXPECT_EQ(now, top - step.rise) << sketch(pixels);
        EXPECT_EQ(counts, step.lines) << sketch(pixels);
    }
}

// ---------------------------------------------------------------- controller menu

namespace
{
struct LaidOutPicture : Actor
{
    void setFriendlyId(const StringID& id) { m_userFriendlyId = id; }
};

class ControllerMenuDraw : public Test::UIControlFrame
{
protected:
    UIMenuControllers_Template m_controllersTemplate;
};
} // namespace

// Pictures of slots 0, 2 and 4 (red, green, white) placed by the first three
// entries of the five-controller layout, scaled by the menu actor's scale:
// hidden at activation, drawn at their places from the next update.
TEST_F(ControllerMenuDraw, PicturesAreDrawnWhereTheLayoutPutsThem)
{
    for (u32 l = 0; l < 5; ++l)
    {
        UIMenuControllers_Template::ControllerLayout layout;
        for (u32 k = 0; k < 5; ++k)
        {
            layout.m_positions.push_back(Vec2d(200.0f * (k + 1), 160.0f));
            layout.m_scales.push_back(Vec2d(1.0f, 1.0f));
        }
        m_controllersTemplate.m_layouts.push_back(layout);
    }
    auto* controllers = new UIMenuControllers();
    m_menu = controllers;
    Actor* menuActor = makeActor("menu", Vec2d(100, 100), controllers, &m_controllersTemplate);
    std::vector<Actor*> pictures;
    for (u32 slot : {0u, 2u, 4u})
    {
        auto* picture = new UIComponent();
        auto* actor = new LaidOutPicture();
        actor->setIs2D(true);
        actor->setPos(Vec3d(0, 140, 0));
        actor->storeCurrentTransformationToInitial();
        actor->setEnabled(false);
        actor->addComponent(picture);
        picture->setActor(actor);
        picture->setTemplate(&m_defaultTemplate);
        actor->setFriendlyId(StringID(UIMenuControllers::SlotIds[slot]));
        m_actors.push_back(actor);
        bindTo(actor, menuActor);
        pictures.push_back(actor);
    }
    load();
    for (u32 k = 0; k < pictures.size(); ++k)
        addLabel(pictures[k], "o", kColors[k]);
    m_manager.insertUIMenu(0, m_menu);
    show();
    const auto placed = [&](const std::vector<u8>& pixels)
    {
        std::string out;
        for (u32 k = 0; k < 3; ++k)
        {
            const u32 c = glyphAt(pixels, Vec2d(50.0f * (k + 1), 40.0f));
            out += c == kRedRgb ? 'r' : c == kGreenRgb ? 'g' : c == kWhiteRgb ? 'w' : c == kBlueRgb ? '.' : '?';
        }
        return out;
    };
    frame(1.0f / 60.0f);
    std::vector<u8> pixels = drawFrame();
    EXPECT_EQ(placed(pixels), "rgw") << sketch(pixels);
    EXPECT_EQ(countRgb(pixels, kBlueRgb, 0, 0, W, H), W * H - 3 * 144) << "12-pixel glyphs: the menu's scale";

    // Activated again: hidden for one update, then placed again.
    menuActor->onBecomeInactive();
    menuActor->onBecomeActive();
    frame(1.0f / 60.0f);
    pixels = drawFrame();
    EXPECT_EQ(countRgb(pixels, kBlueRgb, 0, 0, W, H), W * H) << sketch(pixels);
    frame(1.0f / 60.0f);
    pixels = drawFrame();
    EXPECT_EQ(placed(pixels), "rgw") << sketch(pixels);
}
} // namespace ZOR
