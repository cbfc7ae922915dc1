// The default level's menu (data/default_level/level.json), its templates
// and placed components read from the level's description by their own
// Serialize, driven by hand: the pad cursor starts on the default item and
// follows the direction inputs through the items' neighbour ids (round the
// ring), an item picked (as a touch picks it) toggles its own pick on
// validate, back reaches the menu's register, and a lock on the menu reaches
// every item and shows in its colour. The drawn menu is checked on the frames of the host's runs.

#include "cook/JsonReader.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIItemCheck.h"
#include "gameplay/Components/UI/UIMenu.h"

#include "../support/UIScene.h"
#include "TestData.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ZOR
{
namespace
{
using S = UIItemInterface;

const cJSON* findByKey(const cJSON* list, const char* key, const char* value)
{
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list)
    {
        const cJSON* field = cJSON_GetObjectItemCaseSensitive(item, key);
        if (cJSON_IsString(field) && std::string(field->valuestring) == value)
            return item;
    }
    return nullptr;
}

// A pad that reports a game pad connected (the pad cursor moves only then).
class MenuPadInput : public InputAdapter
{
public:
    bool isGamePadConnected() override { return true; }
};

class DefaultLevelMenu : public ::testing::Test, public UIScene
{
protected:
    void SetUp() override
    {
        m_previousInput = Singletons::m_this->m_inputAdapter;
        Singletons::m_this->m_inputAdapter = &m_pad;
        std::ifstream in(std::filesystem::path(ZOR::Test::testDataFolder()) / "../../data/default_level/level.json");
        std::stringstream text;
        text << in.rdbuf();
        m_root = cJSON_Parse(text.str().c_str());
        ASSERT_NE(m_root, nullptr);
        read(templateComponent("world/default/ui/menu.tpl", "UIMenuBasic_Template"), m_menuTemplate);
        // The placed items are check items: their actors use the label item
        // template, whose entry is of their class.
        read(templateComponent("world/default/ui/label_item.tpl", "UIItemCheck_Template"), m_checkTemplate);
        ASSERT_FALSE(HasFatalFailure());

        auto* menu = new UIMenuBasic();
        const Vec2d menuPos = placed("menu", "UIMenuBasic", *menu);
        const char* const names[3] = {"menu_a", "menu_b", "menu_c"};
        UIItemBasic* items[3];
        Vec2d positions[3];
        for (u32 i = 0; i < 3; ++i)
        {
            auto* item = new UIItemCheck();
            positions[i] = placed(names[i], "UIItemCheck", *item);
            items[i] = item;
        }
        buildMenu(menu, menuPos, names, items, positions, false, &m_checkTemplate);
    }
    void TearDown() override
    {
        Singletons::m_this->m_inputAdapter = m_previousInput;
        cJSON_Delete(m_root);
    }

    const cJSON* templateComponent(const char* path, const char* className)
    {
        const cJSON* entry = findByKey(cJSON_GetObjectItemCaseSensitive(m_root, "templates"), "path", path);
        EXPECT_NE(entry, nullptr) << path;
        const cJSON* tpl = entry != nullptr ? cJSON_GetObjectItemCaseSensitive(entry, "template") : nullptr;
        return tpl != nullptr ? findByKey(cJSON_GetObjectItemCaseSensitive(tpl, "COMPONENTS"), "class", className)
                              : nullptr;
    }

    // The placed actor's component of that class read into component; its
    // 2D position.
    template <typename T>
    Vec2d placed(const char* name, const char* className, T& component)
    {
        const cJSON* scene = cJSON_GetArrayItem(cJSON_GetObjectItemCaseSensitive(m_root, "scenes"), 0);
        const cJSON* actor = findByKey(cJSON_GetObjectItemCaseSensitive(scene, "actors"), "USERFRIENDLY", name);
        EXPECT_NE(actor, nullptr) << name;
        if (actor == nullptr)
            return Vec2d(0, 0);
        read(findByKey(cJSON_GetObjectItemCaseSensitive(actor, "COMPONENTS"), "class", className), component);
        const cJSON* pos = cJSON_GetObjectItemCaseSensitive(actor, "POS2D");
        return Vec2d(static_cast<f32>(cJSON_GetArrayItem(pos, 0)->valuedouble),
                     static_cast<f32>(cJSON_GetArrayItem(pos, 1)->valuedouble));
    }

    template <typename T>
    static void read(const cJSON* description, T& object)
    {
        ASSERT_NE(description, nullptr);
        Cook::JsonReader reader(description, "level.json");
        object.Serialize(&reader, ESerialize_Data_Load);
        ASSERT_FALSE(reader.hasFailed());
    }

    void press(u32 input)
    {
        m_menu->onInput(0, 1.0f, StringID(input));
        frame(0.016f);
    }

    cJSON* m_root = nullptr;
    UIItemCheck_Template m_checkTemplate;
    MenuPadInput m_pad;
    InputAdapter* m_previousInput = nullptr;
};

TEST_F(DefaultLevelMenu, DirectionInputsWalkTheNeighbourRing)
{
    show();
    ASSERT_EQ(m_manager.m_padCursorItem, m_items[0]);
    struct Step
    {
        u32 input;
        u32 item;
    };
    // Right walks a -> b -> c and round to a; left goes back round.
    const Step steps[] = {{UIMenu::InputRight, 1}, {UIMenu::InputRight, 2}, {UIMenu::InputRight, 0},
                          {UIMenu::InputLeft, 2},  {UIMenu::InputLeft, 1},  {UIMenu::InputLeft, 0}};
    for (const Step& step : steps)
    {
        press(step.input);
        EXPECT_EQ(m_manager.m_padCursorItem, m_items[step.item]) << "to " << step.item;
    }
    // The geometric pick agrees where no neighbour wraps.
    EXPECT_EQ(m_menu->getChildComponentToDirection(m_items[0], Vec2d(1, 0), true, S::UIState_Item, 0, 0.5f, nullptr),
              m_items[1]);
}

TEST_F(DefaultLevelMenu, PickValidateBackAndASubtreeLock)
{
    show();
    // A touch on c picks it: it shows the selected colour, the others white.
    m_menu->select(m_items[2]);
    frame(0.016f);
    EXPECT_EQ(m_items[2]->getShownColor(), m_checkTemplate.m_selectColor);
    EXPECT_EQ(m_items[0]->getShownColor(), m_checkTemplate.m_unselectColor);

    // The items are check items: validating c advances its pick on its own,
    // so the menu registers no validated item (the host's runs check the
    // labels' pick mark and its toggling back).
    EXPECT_TRUE(m_menu->valide(0, StringID()));
    EXPECT_EQ(static_cast<UIItemCheck*>(m_items[2])->getCurrentIndex(), 1u);
    EXPECT_EQ(m_menu->getValidateItem(true), nullptr);
    m_menu->resetValidateState();
    m_menu->select(m_items[1]);
    EXPECT_TRUE(m_menu->back(0, StringID()));
    EXPECT_EQ(m_menu->getBackItem(true), m_items[1]);
    m_menu->resetValidateState();

    // Locking the menu locks each item as a child: the lock colour shows,
    // validate is refused, and unlocking frees them all.
    m_menu->setIsLocked(true, S::UIState_LockedByGame);
    frame(0.016f);
    for (UIItemBasic* item : m_items)
    {
        EXPECT_TRUE(item->hasState(S::UIState_LockedByParent | S::UIState_Locked));
        EXPECT_EQ(item->getShownColor(), m_checkTemplate.m_lockColor);
    }
    EXPECT_FALSE(m_menu->valide(0, StringID()));
    m_menu->setIsLocked(false, S::UIState_LockedByGame);
    frame(0.016f);
    for (UIItemBasic* item : m_items)
        EXPECT_FALSE(item->getIsLocked());
}
} // namespace
} // namespace ZOR
