#pragma once

// The small world of the combat-object tests (gun shots, the machine gun,
// the manned weapon, shells): the usable-item world plus a physics world,
// spawn pools that hand out actors by path (a gun shot for "shot", a shell
// for "shell", a bare actor with an effect controller otherwise), actors
// placed in the scene, and recorders of the hits actors take.

#include "ItemWorld.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/GunShot.h"
#include "LKF/GPE/Obus.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/ActorsManager.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include "core/object/ObjectPath.h"

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ZOR::CombatWorldTest
{
class CombatPools : public ActorSpawnPoolManager
{
public:
    static ActorSpawnPoolsBase* make() { return new CombatPools(); }
    ~CombatPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo& info) const override
    {
        auto* actor = new Actor();
        actors.push_back(actor);
        const std::string path = info.path.getBasename();
        // The first actor of a path is the pool's source.
        if (sourced.insert(path).second)
            return actor;
        if (path.find("shot") != std::string::npos)
            attach<LKF_GunShot>(actor);
        else if (path.find("grenade") != std::string::npos)
        {
            attach<StickToPolylinePhysComponent>(actor);
            attach<LKF_Grenade>(actor);
        }
        else if (path.find("shell") != std::string::npos)
        {
            attach<StickToPolylinePhysComponent>(actor);
            attach<LKF_Obus>(actor);
        }
        else
            attach<FXControllerComponent>(actor);
        paths[actor] = path;
        spawned.push_back(actor);
        return actor;
    }
    void deleteActor(Actor*) const override {}
    template <typename T>
    static T* attach(Actor* actor)
    {
        auto* component = new (MemoryId::mId_Component) T();
        component->setActor(actor);
        actor->addComponent(component);
        return component;
    }
    std::vector<Actor*> spawnedOf(const char* name) const
    {
        std::vector<Actor*> out;
        for (Actor* actor : spawned)
            if (paths.at(actor).find(name) != std::string::npos)
                out.push_back(actor);
        return out;
    }

    mutable std::vector<Actor*> actors;
    mutable std::vector<Actor*> spawned;
    mutable std::set<std::string> sourced;
    mutable std::map<Actor*, std::string> paths;
};

// A system clock the test sets.
class TestClock : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    f64 getTime() override { return now; }
    f64 now = 100.0;
};

// The hits an actor takes: hit type, sender, direction and position.
struct HitRecorder : IEventListener
{
    struct Hit
    {
        HitType type;
        ObjectRef sender;
        Vec2d direction;
        Vec2d origin;
        bool avoidable;
        bool sameDepthOnly;
    };
    void onEvent(Event* event) override
    {
        if (const auto* hit = IRTTIObject::SafeDynamicCast<LKF_EventHit>(event, LKF_EventHit::GetClassCRCStatic()))
            hits.push_back({hit->getHitType(), hit->getSender(), hit->getDirection(), hit->getOrigin(),
                            hit->getAvoidable(), hit->getSameDepthOnly()});
    }
    std::vector<Hit> hits;
};

// The trail switches an actor receives: (start, stopNow) pairs.
struct TrailRecorder : IEventListener
{
    void onEvent(Event* event) override
    {
        if (const auto* trail = IRTTIObject::SafeDynamicCast<EventTrail>(event, EventTrail::GetClassCRCStatic()))
            trails.emplace_back(trail->getShow(), trail->getHideAtOnce());
    }
    std::vector<std::pair<bool, bool>> trails;
};

class CombatWorld : public ItemWorldTest::ItemWorld
{
protected:
    void SetUp() override
    {
        ItemWorld::SetUp();
        registerItemEvents<LKF_EventFear, QD2_EventDigEnable, LKF_EventLockPlayers, LKF_VehicleSettings_Evt>();
        ZOR::Test::setEngineHookEntry(&WorldGameplayHooks::makeSpawnPools, &CombatPools::make);
        m_actorsManager = std::make_unique<ActorsManager>();
        m_previousActors = Singletons::get().m_actorsManager;
        Singletons::get().m_actorsManager = m_actorsManager.get();
        m_physics = std::make_unique<PhysWorld>();
        m_circle.setRadius(0.5f);
    }
    void TearDown() override
    {
        for (ActorComponent* component : m_destroyOnExit)
            component->onStartDestroy(false);
        for (PhysPhantom* phantom : m_phantoms)
        {
            m_physics->removePhantom(phantom);
            m_physics->deallocPhantom(phantom);
        }
        for (auto& line : m_lines)
            m_physics->removeEnvironmentPolyLine(line.get());
        for (Actor* actor : pools().actors)
        {
            if (actor->getScene() == nullptr)
                delete actor;
            else if (!actor->hasStatus(Pickable::Status_DestructionRequested))
                m_scene.unregisterPickable(actor, true);
        }
        ItemWorld::TearDown();
        m_lines.clear();
        m_physics.reset();
        Singletons::get().m_actorsManager = m_previousActors;
        m_actorsManager.reset();
    }
    CombatPools& pools() { return *static_cast<CombatPools*>(m_actorsManager->getSpawnPools()); }

    // A named actor of the scene.
    Actor* placed(const char* name, const Vec3d& pos)
    {
        Actor* actor = addActor(pos.x, pos.y, pos.z);
        actor->setUserFriendly(String8(name));
        m_scene.registerPickable(actor);
        m_linked.push_back(actor);
        return actor;
    }
    // A collision polyline through the points at depth 0 (owned by the
    // actor when one is given).
    PolyLine* ground(std::initializer_list<Vec2d> points, const Actor* owner = nullptr, u32 filter = 2)
    {
        m_lines.push_back(std::make_unique<PolyLine>());
        PolyLine* line = m_lines.back().get();
        for (const Vec2d& p : points)
            line->addPoint(p);
        line->executeRecomputeData();
        if (owner != nullptr)
            line->setOwnerActor(owner);
        m_physics->insertEnvironmentPolyLine(line, filter, 0.0f);
        return line;
    }
    // A phantom circle of radius 0.5 owned by the actor, at its place.
    PhysPhantom* phantom(const Actor* owner, u32 filter = 4)
    {
        PhysPhantomInitCommonInfo info;
        info.m_shape = &m_circle;
        info.m_pos = owner->get2DPos();
        info.m_owner = owner->getRef();
        info.m_collisionFilter = filter;
        PhysPhantom* made = m_physics->allocPhantom(info);
        m_physics->insertPhantom(made, owner->getDepth());
        made->updateAABB();
        m_phantoms.push_back(made);
        return made;
    }
    // Links from to the actor to (made when missing), with a "fire" spacing
    // when it is given.
    void link(Actor* from, const Actor* to, f32 fire = 0.0f)
    {
        LinkComponent* links = from->GetComponent<LinkComponent>();
        if (links == nullptr)
            links = add<LinkComponent>(from);
        LinkComponent::ChildEntry& entry = links->addChild(ObjectPath(to->getUserFriendly()));
        if (fire != 0.0f)
        {
            LinkComponent::TagValue value;
            value.m_tag = StringID("fire");
            value.m_value = String8(std::to_string(fire).c_str());
            entry.addTag(value);
        }
    }
    // Asked to go: spawned actors are destroyed, level ones switched off.
    static bool gone(const Actor* actor)
    {
        return actor->hasStatus(Pickable::Status_DestructionRequested) || !actor->isEnabled();
    }
    HitRecorder& hitsOf(Actor* actor)
    {
        auto& recorder = m_hits[actor];
        if (!recorder)
        {
            recorder = std::make_unique<HitRecorder>();
            actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), recorder.get());
        }
        return *recorder;
    }

    ZOR::Test::GameplayHooksScope m_engineHooks;
    std::unique_ptr<ActorsManager> m_actorsManager;
    ActorsManager* m_previousActors = nullptr;
    std::unique_ptr<PhysWorld> m_physics;
    PhysShapeCircle m_circle;
    std::vector<std::unique_ptr<PolyLine>> m_lines;
    std::vector<PhysPhantom*> m_phantoms;
    std::map<Actor*, std::unique_ptr<HitRecorder>> m_hits;
    std::vector<ActorComponent*> m_destroyOnExit;
};
} // namespace ZOR::CombatWorldTest
