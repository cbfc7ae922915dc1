#pragma once

// The front end's pages as the world holds them: each page a menu component
// on its own actor, its buttons item actors bound to that actor, loaded,
// shown and pressed as the screen would.

#include "MainMenuTestSupport.h"

#include "core/string/LocalisationId.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZOR::MainMenuTest
{
// A button answering to a fixed friendly id (most ids have no text).
class ButtonWithId : public UIItemBasic
{
public:
    explicit ButtonWithId(u32 id) : m_id(id) {}
    StringID getFriendlyID() const override { return StringID(m_id); }

private:
    u32 m_id;
};

// A button that keeps the texts it is given.
class TextButton : public ButtonWithId
{
public:
    using ButtonWithId::ButtonWithId;
    void setLoc(const LocalisationId& id) override { loc = id; }
    void setText(const String8& value) override { text = value.cStr(); }
    LocalisationId loc;
    std::string text;
};

// A page component answering to the menu id the screen shows it by.
template <typename Page, u32 MenuId>
class PageWithId : public Page
{
public:
    StringID getFriendlyID() const override { return StringID(MenuId); }
};

// The page on its actor with its buttons bound to it; loading it registers
// it with the menu manager in place of the plain menu of the same id.
// Buttons added by id are of the given kind.
template <typename Page, typename Button = ButtonWithId>
class PageActors
{
public:
    PageActors(Menu& menu, Page* page) : m_menu(menu), m_page(page)
    {
        if (UIMenuInterface* plain = menu.menus.getUIMenu(page->getFriendlyID()))
            menu.menus.unregisterUIMenu(plain);
        m_pageActor.setIs2D(true);
        m_pageActor.addComponent(page);
        page->setActor(&m_pageActor);
        page->setTemplate(&m_pageTemplate);
        page->setInitialMenuType(UIMenu::MenuType_Modal | UIMenu::MenuType_CanBack);
    }
    ~PageActors()
    {
        // The screen lets go of the page first.
        m_menu.screen.reset();
        m_page->onStartDestroy(false);
        m_buttons.clear();
    }

    Button* add(u32 id) { return add(new Button(id)); }
    template <typename Other>
    Other* add(Other* button)
    {
        auto actor = std::make_unique<Actor>();
        actor->setIs2D(true);
        actor->addComponent(button);
        button->setActor(actor.get());
        button->setTemplate(&m_buttonTemplate);
        actor->createParentBind(true, &m_pageActor, Bind::Type_Root, 0, false, false, false, false);
        button->onActorLoaded(Pickable::HotReloadType_None);
        m_buttons.push_back(std::move(actor));
        return button;
    }

    // Loaded as the world would.
    void load()
    {
        m_page->onActorLoaded(Pickable::HotReloadType_None);
        m_page->onFinalizeLoad();
    }
    // Shown and hidden as the menu manager does: it sets the page's menu
    // world active or inactive, which runs the scene hooks at once. The
    // element's own activation (onBecomeActive) comes later with the world's
    // update, and also with enabling and disabling, so it is not called here.
    void show() { m_page->onSceneActive(); }
    void hide() { m_page->onSceneInactive(); }

    // The player validates the button; the page then runs its frame.
    void press(UIItem* button)
    {
        m_page->select(button);
        ASSERT_TRUE(m_page->valide(0, StringID()));
        m_page->Update(0.0f);
    }
    void pressBack()
    {
        ASSERT_TRUE(m_page->back(0, StringID()));
        m_page->Update(0.0f);
    }

    Page* page() const { return m_page; }
    Actor& actor() { return m_pageActor; }

private:
    Menu& m_menu;
    Page* m_page;
    Actor m_pageActor;
    UIMenuBasic_Template m_pageTemplate;
    UIItemBasic_Template m_buttonTemplate;
    std::vector<std::unique_ptr<Actor>> m_buttons;
};
} // namespace ZOR::MainMenuTest
