// UI benchmark: a directional pick on a 200-item menu (the menu stacked in
// the menu manager, the pad cursor on an item near the middle) against a flat
// loop of the same dot products and distances over 200 positions. Figures:
// ratio (pick / flat loop) and allocs_per_pick (goal 0).
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 kItems = 200;
constexpr u32 kPicks = 100;

struct MenuScene
{
    MenuScene()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        if (!String8::threadsDataExist())
            String8::createThreadsData();
        ids = std::make_unique<IdServer>();
        previous = Singletons::m_this->m_menuManager;
        Singletons::m_this->m_menuManager = &manager;
        menu = new UIMenuBasic();
        Actor* menuActor = addActor("menu", Vec2d(0, 0), menu, &menuTemplate);
        for (u32 i = 0; i < kItems; ++i)
        {
            auto* item = new UIItemBasic();
            const Vec2d pos(static_cast<f32>(i % 20) * 60.0f, static_cast<f32>(i / 20) * 60.0f);
            Actor* actor = addActor(("item" + std::to_string(i)).c_str(), pos, item, &itemTemplate);
            actor->createParentBind(true, menuActor, Bind::Type_Root, 0, false, false, false, false);
            items.push_back(item);
            positions.push_back(pos);
        }
        for (Actor* a : actors)
            UIComponent::getUIComponent(a)->onActorLoaded(Pickable::HotReloadType_None);
        for (Actor* a : actors)
            UIComponent::getUIComponent(a)->onFinalizeLoad();
        menu->setIsDisplay(true);
        manager.insertUIMenu(0, menu);
        cursor = items[105];
    }
    ~MenuScene()
    {
        manager.removeUIMenu(menu);
        manager.unregisterUIMenu(menu);
        Singletons::m_this->m_menuManager = previous;
        for (auto it = actors.rbegin(); it != actors.rend(); ++it)
            delete *it;
        ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    Actor* addActor(const char* name, const Vec2d& pos, UIComponent* component, const UIComponent_Template* tpl)
    {
        Actor* actor = new Actor();
        actor->setUserFriendly(name);
        actor->setIs2D(true);
        actor->setPos(Vec3d(pos, 0.0f));
        actor->storeCurrentTransformationToInitial();
        actor->setEnabled(false);
        actor->addComponent(component);
        component->setActor(actor);
        component->setTemplate(tpl);
        actors.push_back(actor);
        return actor;
    }

    const UIComponent* picks()
    {
        const UIComponent* last = nullptr;
        for (u32 i = 0; i < kPicks; ++i)
            last = menu->getChildComponentToDirection(cursor, Vec2d(1.0f, 0.0f), true, UIItemInterface::UIState_Item,
                                                      UIItemInterface::UIState_Hidden, 0.5f, nullptr);
        return last;
    }

    // The same arithmetic over the positions alone.
    u32 flat() const
    {
        u32 best = 0;
        for (u32 i = 0; i < kPicks; ++i)
        {
            const Vec2d origin = positions[105];
            f32 bestDistance = FLT_MAX;
            for (u32 k = 0; k < kItems; ++k)
            {
                if (k == 105)
                    continue;
                const Vec2d d = positions[k] - origin;
                const f32 m = d.norm();
                const Vec2d u = m > 0.00001f ? d / m : d;
                if (u.dot(Vec2d(1.0f, 0.0f)) > 0.5f && m <= bestDistance)
                {
                    best = k;
                    bestDistance = m;
                }
            }
        }
        return best;
    }

    std::unique_ptr<IdServer> ids;
    UIMenuManager manager;
    UIMenuManager* previous = nullptr;
    UIMenuBasic_Template menuTemplate;
    UIItemBasic_Template itemTemplate;
    std::vector<Actor*> actors;
    std::vector<UIItemBasic*> items;
    std::vector<Vec2d> positions;
    UIMenuBasic* menu = nullptr;
    UIComponent* cursor = nullptr;
};

void BM_DirectionalPickVsFlatLoop(benchmark::State& state)
{
    MenuScene scene;
    if (scene.picks() != scene.items[scene.flat()])
    {
        state.SkipWithError("the pick and the flat loop disagree");
        return;
    }
    const Bench::Interleaved totals = Bench::runInterleaved(
        state, [&] { benchmark::DoNotOptimize(scene.picks()); }, [&] { benchmark::DoNotOptimize(scene.flat()); });
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0.0;
    state.counters["allocs_per_pick"] = static_cast<double>(totals.allocations) / (iterations * kPicks);
}
BENCHMARK(BM_DirectionalPickVsFlatLoop)->Unit(benchmark::kMicrosecond);
} // namespace

ZOR_BENCH_MAIN({})
