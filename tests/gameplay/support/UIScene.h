#pragma once

// A UI scene driven by hand as the world would: 2D actors carrying UI
// components, a menu with three bound items, a menu manager, and a frame
// step that updates the active actors.

#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventShow.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"

#include <memory>
#include <vector>

namespace ZOR
{
// The actors, templates and menu manager of a UI scene.
class UIScene
{
protected:
    UIScene()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        if (!String8::threadsDataExist())
            String8::createThreadsData();
        m_ids = std::make_unique<IdServer>();
        m_previousManager = Singletons::m_this->m_menuManager;
        Singletons::m_this->m_menuManager = &m_manager;
        m_events.RegisterObject<EventShow>(EventShow::GetClassCRCStatic());
        m_events.RegisterObject<EventQueryBackgroundBoxResizeAllowed>(
            EventQueryBackgroundBoxResizeAllowed::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
    }
    ~UIScene()
    {
        m_manager.removeUIMenu(m_menu);
        m_manager.unregisterUIMenu(m_menu);
        Singletons::m_this->m_menuManager = m_previousManager;
        setEventFactory(m_previousEvents);
        for (auto it = m_actors.rbegin(); it != m_actors.rend(); ++it)
            delete *it;
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    // A disabled 2D actor named `name` at pos carrying the component, with
    // a 20 x 10 box around pos.
    Actor* makeActor(const char* name, const Vec2d& pos, UIComponent* component,
                     const UIComponent_Template* tpl = nullptr)
    {
        Actor* actor = new Actor();
        actor->setUserFriendly(name);
        actor->setIs2D(true);
        actor->setPos(Vec3d(pos, 0.0f));
        actor->storeCurrentTransformationToInitial();
        actor->setEnabled(false);
        actor->addComponent(component);
        component->setActor(actor);
        component->setTemplate(tpl != nullptr ? tpl : &m_defaultTemplate);
        m_actors.push_back(actor);
        return actor;
    }

    // The menu "menu" at (0, 0) with items a, b, c at x = 0, 100, 200.
    void buildMenu(bool useTransition = false)
    {
        auto* menu = new UIMenuBasic();
        menu->setInitialMenuType(UIMenu::MenuType_Modal | UIMenu::MenuType_CanBack);
        const char* names[] = {"a", "b", "c"};
        UIItemBasic* items[3];
        Vec2d positions[3];
        for (u32 i = 0; i < 3; ++i)
        {
            items[i] = new UIItemBasic();
            positions[i] = Vec2d(100.0f * i, 50.0f);
        }
        buildMenu(menu, Vec2d(0, 0), names, items, positions, useTransition);
    }

    // The menu and its three items, each bound to the menu, loaded and the
    // menu stacked. The items take itemTemplate (of their own class), the
    // basic item template by default.
    void buildMenu(UIMenuBasic* menu, const Vec2d& menuPos, const char* const (&names)[3], UIItemBasic* (&items)[3],
                   const Vec2d (&positions)[3], bool useTransition, const UIItemBasic_Template* itemTemplate = nullptr)
    {
        m_menu = menu;
        makeActor("menu", menuPos, m_menu, &m_menuTemplate);
        for (u32 i = 0; i < 3; ++i)
        {
            m_items[i] = items[i];
            Actor* actor =
                makeActor(names[i], positions[i], m_items[i], itemTemplate != nullptr ? itemTemplate : &m_itemTemplate);
            actor->createParentBind(true, m_menu->getActor(), Bind::Type_Root, 0, false, false, false, false);
        }
        for (UIComponent* c : components())
            c->setUseTransition(useTransition, false);
        load();
        m_manager.insertUIMenu(0, m_menu);
    }

    std::vector<UIComponent*> components() const
    {
        std::vector<UIComponent*> out;
        for (Actor* a : m_actors)
            out.push_back(UIComponent::getUIComponent(a));
        return out;
    }

    void load()
    {
        for (UIComponent* c : components())
            c->onActorLoaded(Pickable::HotReloadType_None);
        for (UIComponent* c : components())
            c->onFinalizeLoad();
    }

    // One world step: disabled actors are deactivated, active ones update.
    void frame(f32 dt)
    {
        for (Actor* a : m_actors)
        {
            if (!a->isEnabled())
            {
                if (a->hasStatus(Pickable::Status_Active))
                    a->onBecomeInactive();
                continue;
            }
            if (a->hasStatus(Pickable::Status_Active))
            {
                for (ActorComponent* c : a->getComponents())
                {
                    a->setAABB(AABB(a->get2DPos() - Vec2d(10, 5), a->get2DPos() + Vec2d(10, 5)));
                    c->Update(dt);
                }
            }
        }
    }

    static u32 displayState(const UIComponent* c) { return c->getState() & UIItemInterface::DisplayStateMask; }

    void show()
    {
        m_menu->setIsDisplay(true);
        frame(0.016f);
        frame(0.016f);
    }

    IdServer* ids() { return m_ids.get(); }

    std::unique_ptr<IdServer> m_ids;
    ObjectFactory m_events{"uiTestEvents"};
    ObjectFactory* m_previousEvents = nullptr;
    UIMenuManager m_manager;
    UIMenuManager* m_previousManager = nullptr;
    UIComponent_Template m_defaultTemplate;
    UIMenuBasic_Template m_menuTemplate;
    UIItemBasic_Template m_itemTemplate;
    std::vector<Actor*> m_actors;
    UIMenuBasic* m_menu = nullptr;
    UIItemBasic* m_items[3] = {};
};

} // namespace ZOR
