#pragma once

// The small world of the usable-item tests: engine objects, the interaction
// manager, and actors the test places (deleted at the end) with components
// added in code.

#include "EngineObjects.h"

#include "LKF/Interaction/InteractionManager.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZOR::ItemWorldTest
{
class ItemWorld : public ::testing::Test
{
protected:
    void SetUp() override { InteractionManager::createSingleton(); }
    void TearDown() override
    {
        for (Actor* actor : m_actors)
            delete actor;
        InteractionManager::destroy();
        String8::deleteThreadsData();
    }

    // An actor of class A at (x, y, depth), deleted with the world.
    template <typename A = Actor>
    A* addActor(f32 x, f32 y, f32 depth = 0.0f)
    {
        A* actor = new A();
        actor->setPos(Vec3d(x, y, depth));
        m_actors.push_back(actor);
        return actor;
    }
    // Deletes an actor of the world now.
    void destroyActor(Actor* actor)
    {
        for (auto it = m_actors.begin(); it != m_actors.end(); ++it)
        {
            if (*it == actor)
            {
                m_actors.erase(it);
                break;
            }
        }
        delete actor;
    }

    template <typename T>
    T* add(Actor* actor, const ActorComponent_Template* tpl = nullptr)
    {
        T* component = new T();
        component->setActor(actor);
        component->setTemplate(tpl);
        actor->addComponent(component);
        return component;
    }

    // A usable item of class T and that item type on a new actor.
    template <typename T>
    T* addItem(f32 x, f32 y, u32 itemType, f32 depth = 0.0f)
    {
        T* item = add<T>(addActor(x, y, depth));
        item->setItemType(itemType);
        return item;
    }

    static ActorRef refOf(const ActorComponent* component) { return ActorRef(component->getActor()->getRef()); }

    InteractionManager& manager() { return *InteractionManager::s_instance; }

    EngineObjects m_objects{false};
    std::vector<Actor*> m_actors;
};
} // namespace ZOR::ItemWorldTest
