#pragma once

// The combat world of the fire patch tests, for both fire patch classes:
// templates kept until the end (fires made before a fresh one keep theirs),
// fires loaded and active, requests sent as generic events, and engine frames
// in which the frame number moves and the fire updates and draws (the draw
// rebuilds the stim strip the next update uses).

#include "CombatWorld.h"

#include "core/random/Seeder.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"

#include <memory>
#include <vector>

namespace ZOR::CombatWorldTest
{
template <typename Fire, typename FireTemplate>
class FirePatchWorld : public CombatWorld
{
protected:
    void setUpWorld(u32 seed)
    {
        CombatWorld::SetUp();
        Seeder::getSharedSeeder().setSeed(seed);
        freshTemplate();
        m_savedFrame = Singletons::get().m_frameNumber;
    }
    void TearDown() override
    {
        Singletons::get().m_frameNumber = m_savedFrame;
        CombatWorld::TearDown();
    }
    void freshTemplate()
    {
        m_templates.push_back(std::make_unique<FireTemplate>());
        m_tpl = m_templates.back().get();
    }
    // The fire added to the actor with the current template.
    Fire* addFire(Actor* actor) { return add<Fire>(actor, m_tpl); }
    // The fire loaded, active and destroyed with the world.
    Fire* loaded(Fire* f)
    {
        f->onActorLoaded(Pickable::HotReloadType_None);
        f->onBecomeActive();
        m_destroyOnExit.push_back(f);
        return f;
    }
    static void send(Fire* f, const StringID& id)
    {
        EventGeneric event;
        event.setId(id);
        f->getActor()->onEvent(&event);
    }
    void frames(Fire* f, u32 count, f32 dt = 1.0f / 60.0f)
    {
        for (u32 i = 0; i < count; ++i)
        {
            ++Singletons::get().m_frameNumber;
            f->Update(dt);
            f->batchPrimitives(m_noViews);
        }
    }

    std::vector<std::unique_ptr<FireTemplate>> m_templates;
    FireTemplate* m_tpl = nullptr;
    vector<View*> m_noViews;
    u32 m_savedFrame = 0;
};
} // namespace ZOR::CombatWorldTest
