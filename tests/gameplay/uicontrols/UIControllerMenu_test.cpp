// The controller menu with three of its five pictures: hidden on
// activation, placed on the next update with the first three entries of
// the five-controller layout (scaled by the menu actor's scale) and shown;
// data without that layout places nothing.

#include "gameplay/Components/UI/UIMenuControllers.h"

#include "../../gameplay/support/UIScene.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
// The slot ids are hashes of names the test does not need: the pictures'
// actors answer them as their friendly ids.
struct PictureActor : Actor
{
    void setFriendlyId(const StringID& id) { m_userFriendlyId = id; }
};

class UIControllerMenuFixture : public ::testing::Test, public UIScene
{
protected:
    void build(u32 layoutCount)
    {
        for (u32 l = 0; l < layoutCount; ++l)
        {
            UIMenuControllers_Template::ControllerLayout layout;
            for (u32 k = 0; k < 5; ++k)
            {
                layout.m_positions.push_back(Vec2d(10.0f * (k + 1), 5.0f));
                layout.m_scales.push_back(Vec2d(1.0f + k, 1.0f));
            }
            m_controllersTemplate.m_layouts.push_back(layout);
        }
        m_controllers = new UIMenuControllers();
        m_menu = m_controllers;
        Actor* menuActor = makeActor("menu", Vec2d(100, 100), m_controllers, &m_controllersTemplate);
        menuActor->setScale(Vec2d(2, 2));
        menuActor->setLocalInitialScale(Vec2d(2, 2));
        // Pictures of slots 0, 2 and 4 only.
        for (u32 slot : {0u, 2u, 4u})
        {
            auto* picture = new UIComponent();
            auto* actor = new PictureActor();
            actor->setIs2D(true);
            actor->setPos(Vec3d(0, 300, 0));
            actor->storeCurrentTransformationToInitial();
            actor->setEnabled(false);
            actor->addComponent(picture);
            picture->setActor(actor);
            picture->setTemplate(&m_defaultTemplate);
            actor->setFriendlyId(StringID(UIMenuControllers::SlotIds[slot]));
            m_actors.push_back(actor);
            actor->createParentBind(true, menuActor, Bind::Type_Root, 0, false, false, false, false);
            m_pictures.push_back(picture);
            m_slots.push_back(slot);
        }
        load();
        m_manager.insertUIMenu(0, m_menu);
        show();
    }

    UIMenuControllers_Template m_controllersTemplate;
    UIMenuControllers* m_controllers = nullptr;
    std::vector<UIComponent*> m_pictures;
    std::vector<u32> m_slots;
};
} // namespace

TEST_F(UIControllerMenuFixture, PlacesThePicturesItHasWithTheFiveControllerLayout)
{
    build(5);
    frame(0.016f);
    EXPECT_EQ(m_controllers->getAppliedLayout(), 5u);
    for (u32 k = 0; k < m_pictures.size(); ++k)
    {
        const Actor* actor = m_pictures[k]->getActor();
        EXPECT_EQ(actor->get2DPos(), Vec2d(20.0f * (k + 1), 10.0f)) << k;
        EXPECT_EQ(actor->getScale(), Vec2d(2.0f * (1 + k), 2.0f)) << k;
        EXPECT_TRUE(m_pictures[k]->getIsDisplay());
    }

    // Again after a deactivation: hidden for one update, then placed.
    m_controllers->getActor()->onBecomeInactive();
    m_controllers->getActor()->onBecomeActive();
    frame(0.016f);
    EXPECT_FALSE(m_pictures[0]->getIsDisplay());
    frame(0.016f);
    EXPECT_TRUE(m_pictures[0]->getIsDisplay());
}

TEST_F(UIControllerMenuFixture, FewerLayoutsPlaceNothing)
{
    build(2);
    frame(0.016f);
    frame(0.016f);
    EXPECT_EQ(m_pictures[0]->getActor()->getScale(), Vec2d(1, 1));
}
} // namespace ZOR
