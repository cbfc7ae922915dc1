#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/ThrowableObject.h"
#include "LKF/Player/GameAndWatch/GameAndWatchComponent.h"
#include "core/math/DataBounds.h"
#include "core/random/Seeder.h"
#include "engine/actors/Actor.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/actors/components/mesh3DComponent/Mesh3DComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
// Sideways scroll: units per second to the left.
constexpr f32 k_sidewaysSpeed = 5.0f;
// Holds start within this progress of the hold point.
constexpr f32 k_holdReach = 0.1f;
// Near the end of their path textured elements fade toward half alpha.
constexpr f32 k_fadeFrom = 0.9f;
constexpr f32 k_fadeRate = 5.0f;
constexpr f32 k_slowTempo = 80.0f;
constexpr f32 k_tempoRange = 100.0f;

bool isPoolPath(const Path& path)
{
    const String8 ext = path.getExtension();
    return ext == String8("act") || ext == String8("tpl");
}

// Every material a mesh actor draws with: the instance's own, from which its
// primitives are rebuilt, and those of the primitives built already.
template <typename Fn>
void gawForEachMeshMaterial(Mesh3DComponent& mesh, Fn fn)
{
    for (GFX_MATERIAL& material : mesh.m_materials)
        fn(material);
    for (GFX_MATERIAL& material : mesh.m_mainPrim.m_mesh.m_materials)
        fn(material);
    for (Mesh3DPrim& prim : mesh.m_extraPrims)
        for (GFX_MATERIAL& material : prim.m_mesh.m_materials)
            fn(material);
}

// The scrolling UV animations of a frieze mesh keep their direction and
// take the speed as their size (a negative speed would turn them round at
// every update).
void gawSetFriezeScrollSpeed(ZOR_Mesh& mesh, f32 speed)
{
    speed = std::fabs(speed);
    for (GFX_MATERIAL& material : mesh.m_materials)
    {
        for (u32 layer = 0; layer < 2; ++layer)
        {
            GFX_UVANIM& anim = material.getUVAnim(layer);
            const f32 length = std::sqrt(anim.m_speedU * anim.m_speedU + anim.m_speedV * anim.m_speedV);
            if ((anim.m_flags & GFX_UVANIM::UVANIM_F_TRANS) == 0 || length == 0.0f)
                continue;
            anim.m_speedU *= speed / length;
            anim.m_speedV *= speed / length;
        }
    }
}

void requestDestructionOf(Actor* actor)
{
    if (actor != nullptr && !actor->hasStatus(Pickable::Status_DestructionRequested))
        actor->requestDestruction();
}
} // namespace

// ---- patterns

u16 GAWPattern::getRandomElement(bool skipFirst) const
{
    const u32 n = m_values.size();
    if (skipFirst)
    {
        if (n < 2)
            return 0;
        if (n == 2)
            return m_values[1];
        return m_values[1 + Seeder::getSharedSeeder().getU32() % (n - 1)];
    }
    if (n == 0)
        return 0;
    if (n == 1)
        return m_values[0];
    return m_values[Seeder::getSharedSeeder().getU32() % n];
}

// ---- pools

void GameAndWatchComponent::buildPools()
{
    clearPools();
    auto build = [this](vector<GAWSpawner*, MemoryId::mId_Vector>& spawners,
                        const vector<GAWSpawnElement, MemoryId::mId_Vector>& elements)
    {
        for (const GAWSpawnElement& element : elements)
        {
            auto* spawner = new GAWSpawner();
            spawner->m_sceneSpawn = !element.m_path.isEmpty() && !isPoolPath(element.m_path);
            if (!spawner->m_sceneSpawn && m_actor != nullptr)
            {
                spawner->m_registered = true;
                spawner->m_spawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), element.m_path,
                                                  1, 1);
            }
            spawners.push_back(spawner);
        }
    };
    build(m_gameplaySpawners, m_gameplayElements);
    build(m_decorSpawners, m_decorElements);
}

void GameAndWatchComponent::clearPools()
{
    for (auto* list : {&m_gameplaySpawners, &m_decorSpawners})
    {
        for (GAWSpawner* spawner : *list)
        {
            spawner->m_spawner.clear();
            delete spawner;
        }
        list->clear();
    }
}

void GameAndWatchComponent::onStartDestroy(bool)
{
    requestDestructionOf(AIUtils::getActor(m_weaponActor));
    m_weaponActor = ActorRef();
    for (auto* list : {&m_gameplaySpawners, &m_decorSpawners})
        for (GAWSpawner* spawner : *list)
            spawner->m_spawner.clear();
    for (GAWSpawnedData& entry : m_spawnedElements)
        requestDestructionOf(AIUtils::getActor(entry.m_actor));
    m_spawnedElements.clear();
}

// ---- spawning

Path GameAndWatchComponent::getGameplayElementPath(u16 index) const
{
    return index < m_gameplayElements.size() ? m_gameplayElements[index].m_path : Path();
}

Path GameAndWatchComponent::getDecorElementPath(u16 index) const
{
    return index < m_decorElements.size() ? m_decorElements[index].m_path : Path();
}

i32 GameAndWatchComponent::getFlipType(SpawnType type, u16 index) const
{
    if (type == Spawn_Gameplay && index < m_gameplayElements.size())
        return m_gameplayElements[index].m_flipType;
    if (type == Spawn_Decor && index < m_decorElements.size())
        return m_decorElements[index].m_flipType;
    return GAWSpawnElement::Flip_Never;
}

GameAndWatchComponent::GAWSpawner* GameAndWatchComponent::spawnerOf(SpawnType type, u16 index) const
{
    const auto& spawners = type == Spawn_Gameplay ? m_gameplaySpawners : m_decorSpawners;
    return index < spawners.size() ? spawners[index] : nullptr;
}

Actor* GameAndWatchComponent::spawnActorOf(GAWSpawner& spawner, const Path& path, const Vec3d& at, const String8& name)
{
    if (spawner.m_sceneSpawn)
    {
        WorldManager* world = WorldManager::getptr();
        if (world == nullptr || m_actor == nullptr)
            return nullptr;
        SpawnActorInfo info;
        info.path = path;
        info.position = at;
        if (m_actor->getScene() != nullptr)
            info.scene = m_actor->getScene()->getRef();
        if (!name.isEmpty())
            info.setFriendlyName(name);
        return world->spawnSubsceneActor(info, false);
    }
    if (!spawner.m_registered && m_actor != nullptr)
    {
        spawner.m_registered = true;
        spawner.m_spawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), path, 1, 1);
    }
    const f32 angle = 0.0f;
    ActorSpawner::Spawn& request = spawner.m_spawner.spawnActor(at, angle, false, nullptr);
    if (request.m_actor != nullptr && !name.isEmpty())
        request.m_actor->setUserFriendly(name);
    return request.m_actor;
}

bool GameAndWatchComponent::spawn(const Vec3d& pos, SpawnType type, u16 index, const String8& name, f32 direction,
                                  f32 holdTime, f32 holdAt)
{
    if (m_spawnedElements.size() >= MaxSpawnedElements)
        return true;
    if (type != Spawn_Gameplay && type != Spawn_Decor)
        return false;
    const Path path = type == Spawn_Gameplay ? getGameplayElementPath(index) : getDecorElementPath(index);
    GAWSpawner* spawner = spawnerOf(type, index);
    if (path.isEmpty() || spawner == nullptr)
        return false;
    const Vec3d at = type == Spawn_Gameplay && direction < 0.0f ? getVanishPoint() : pos;
    Actor* actor = spawnActorOf(*spawner, path, at, name);
    if (actor == nullptr)
        return false;
    GAWSpawnedData entry;
    entry.m_actor = actor->getRef();
    entry.m_type = type;
    entry.m_index = index;
    entry.m_startPos = pos;
    entry.m_direction = direction;
    entry.m_holdTime = holdTime;
    entry.m_holdCountdown = holdTime;
    entry.m_holdAt = holdAt;
    entry.m_nameId = StringID(name.cStr());
    m_spawnedElements.push_back(entry);
    return true;
}

GameAndWatchComponent::GAWSpawnedData* GameAndWatchComponent::getSpawnedElement(const StringID& id, bool fromBack)
{
    const u32 count = m_spawnedElements.size();
    for (u32 i = 0; i < count; ++i)
    {
        GAWSpawnedData& entry = m_spawnedElements[fromBack ? count - 1 - i : i];
        if (entry.m_nameId == id)
            return &entry;
    }
    return nullptr;
}

Actor* GameAndWatchComponent::getSpawnedActor(const StringID& id, bool fromBack)
{
    const GAWSpawnedData* entry = getSpawnedElement(id, fromBack);
    return entry != nullptr ? AIUtils::getActor(entry->m_actor) : nullptr;
}

// ---- scrolling

f32 GameAndWatchComponent::progressRate(f32 direction) const
{
    return m_scrollSpeed * m_progressFactor * std::fabs(direction);
}

void GameAndWatchComponent::startElement(GAWSpawnedData& entry, const Vec3d& vanish)
{
    Actor* actor = AIUtils::getActor(entry.m_actor);
    entry.m_started = true;
    actor->setPos(entry.m_startPos);
    actor->setStartPaused(false);
    if (auto* throwable = actor->GetComponent<LKF_ThrowableObject>())
    {
        if (m_actor != nullptr)
            throwable->setThrower(m_actor->getRef());
        throwable->setThrown(true);
        throwable->startThrow();
        if (auto* phys = actor->GetComponent<PhysComponent>())
        {
            phys->setDisabled(true);
            phys->setSpeed(Vec2d(0.0f, 1.0f));
        }
    }
    switch (getFlipType(entry.m_type, entry.m_index))
    {
    case GAWSpawnElement::Flip_LeftOfVanish:
        actor->setIsFlipped(actor->getPos().x < vanish.x);
        break;
    case GAWSpawnElement::Flip_RightOfVanish:
        actor->setIsFlipped(actor->getPos().x > vanish.x);
        break;
    case GAWSpawnElement::Flip_Random:
        actor->setIsFlipped((Seeder::getSharedSeeder().getU32() & 0x7FFu) > 1024u);
        break;
    default:
        actor->setIsFlipped(false);
        break;
    }
    if (entry.m_holdTime > 0.0f)
        entry.m_holdCountdown = entry.m_holdTime;
}

bool GameAndWatchComponent::moveElement(GAWSpawnedData& entry, const Vec3d& vanish, f32 dt)
{
    Actor* actor = AIUtils::getActor(entry.m_actor);
    if (m_scrollMode != 0)
    {
        Vec3d pos = actor->getPos();
        pos.x -= k_sidewaysSpeed * dt;
        actor->setPos(pos);
        if (pos.x < 0.0f)
        {
            requestDestructionOf(actor);
            return false;
        }
        return true;
    }
    if (entry.m_type != Spawn_Gameplay && entry.m_type != Spawn_Decor)
        return true;
    const f32 rate = progressRate(entry.m_direction);
    f32 progress = entry.m_time * rate;
    if (entry.m_holdAt > 0.0f && entry.m_holdAt - progress < k_holdReach)
    {
        if (entry.m_holdTime == -1.0f)
            return true;
        if (entry.m_holdTime > 0.0f && entry.m_holdCountdown > 0.0f)
        {
            entry.m_holdCountdown -= dt;
            return true;
        }
    }
    entry.m_time += dt;
    progress = entry.m_time * rate;
    if (progress >= 1.0f)
    {
        requestDestructionOf(actor);
        return false;
    }
    const auto* tpl = getTemplateAs<GameAndWatchComponent_Template>();
    const f32 f = entry.m_direction >= 0.0f ? progress : 1.0f - progress;
    const f32 m = tpl != nullptr ? tpl->m_scrollCurve.getValue(f) : f;
    const f32 swing = (m - f) * m_sideOffsetFactor;
    const Vec3d& start = entry.m_startPos;
    const f32 converge = std::clamp(start.x - m_vanishX, -m_convergeHalfWidth, m_convergeHalfWidth);
    // The sideways swing is measured against the decor point's distance
    // from the vanishing line; without that distance there is none.
    const f32 swingBase = m_decorPointA.x - m_vanishX;
    const f32 sideways = swingBase != 0.0f ? swing * (start.x - m_vanishX) / swingBase : 0.0f;
    Vec3d pos((1.0f - m) * start.x + m * (vanish.x + converge) + sideways, (1.0f - m) * start.y + m * vanish.y + swing,
              (1.0f - m) * start.z + m * vanish.z);
    if (tpl != nullptr && actor->GetComponent<LKF_ThrowableObject>() != nullptr)
        pos.y += tpl->m_throwHeightCurve.getValue(f) * tpl->m_throwHeightScale;
    actor->setPos(pos);
    const f32 scale = m_startScale + f * (m_endScale - m_startScale);
    actor->setScale(Vec2d(scale, scale));
    auto* texture = f > k_fadeFrom ? actor->GetComponent<TextureGraphicComponent>() : nullptr;
    if (texture != nullptr)
    {
        GFXPrimitiveParam param = texture->getGFXPrimitiveParam();
        param.m_colorFactor.m_a = 1.0f - k_fadeRate * (f - k_fadeFrom);
        texture->setGFXPrimitiveParam(param);
    }
    return true;
}

void GameAndWatchComponent::setTextureScrollPair(Actor& actor, const Vec2d& pair)
{
    if (Mesh3DComponent* mesh = actor.GetComponent<Mesh3DComponent>())
        gawForEachMeshMaterial(*mesh,
                               [&pair](GFX_MATERIAL& material)
                               {
                                   material.getUVAnim(0).m_tilingU = pair.x;
                                   material.getUVAnim(0).m_tilingV = pair.y;
                               });
}

void GameAndWatchComponent::UpdateTextureScroll(f32)
{
    const LinkComponent* link = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (m_scrollSpeed == 0.0f || link == nullptr)
        return;
    const f32 speed = m_scrollSpeed;
    for (const LinkComponent::ChildEntry& child : link->getChildren())
    {
        Pickable* object = link->getChildObject(child.m_path);
        if (object == nullptr)
            continue;
        if (object->IsClassCRC(Frise::GetClassCRCStatic()))
        {
            const Frise* frieze = static_cast<Frise*>(object);
            if (Frise::MeshStaticData* built = frieze->getMeshStaticData())
                gawSetFriezeScrollSpeed(built->m_mesh, speed);
            if (Frise::MeshAnimData* built = frieze->getMeshAnimData())
                gawSetFriezeScrollSpeed(built->m_mesh, speed);
            if (Frise::MeshOverlayData* built = frieze->getMeshOverlayData())
                gawSetFriezeScrollSpeed(built->m_mesh, speed);
            continue;
        }
        Mesh3DComponent* mesh = object->IsClassCRC(Actor::GetClassCRCStatic())
                                    ? static_cast<Actor*>(object)->GetComponent<Mesh3DComponent>()
                                    : nullptr;
        if (mesh == nullptr)
            continue;
        gawForEachMeshMaterial(*mesh,
                               [speed](GFX_MATERIAL& material)
                               {
                                   GFX_UVANIM& anim = material.getUVAnim(0);
                                   anim.m_flags |= GFX_UVANIM::UVANIM_F_TRANS;
                                   // A pair without a second value gives no
                                   // speed rather than an infinite one.
                                   anim.m_speedV = anim.m_tilingV != 0.0f ? speed / anim.m_tilingV : 0.0f;
                               });
    }
}

void GameAndWatchComponent::UpdateScroll(f32 dt)
{
    const Vec3d vanish = getVanishPoint();
    UpdateTextureScroll(dt);
    Scene* scene = m_actor != nullptr ? m_actor->getScene() : nullptr;
    for (auto* list : {&m_gameplaySpawners, &m_decorSpawners})
        for (GAWSpawner* spawner : *list)
        {
            spawner->m_spawner.update(scene);
            spawner->m_spawner.update(scene);
        }
    for (u32 i = 0; i < m_spawnedElements.size();)
    {
        GAWSpawnedData& entry = m_spawnedElements[i];
        Actor* actor = AIUtils::getActor(entry.m_actor);
        if (actor == nullptr)
        {
            m_spawnedElements.erase(m_spawnedElements.begin() + i);
            continue;
        }
        if (actor->hasStatus(Pickable::Status_Loading))
        {
            ++i;
            continue;
        }
        if (!entry.m_started)
        {
            startElement(entry, vanish);
            return;
        }
        if (moveElement(entry, vanish, dt))
            ++i;
        else
            m_spawnedElements.erase(m_spawnedElements.begin() + i);
    }
}

// ---- metronome

u32 GameAndWatchComponent::beatAt(f32 elapsedTime, f32 beatDuration)
{
    if (!(beatDuration > 0.0f) || !(elapsedTime > 0.0f))
        return 0;
    const f64 beats = std::floor(f64(elapsedTime) / f64(beatDuration));
    return Math::checkedFloatToInt<u32>(beats);
}

f32 GameAndWatchComponent::targetScrollSpeed(f32 beatDuration, f32 minSpeed, f32 maxSpeed)
{
    if (!(beatDuration > 0.0f))
        return minSpeed;
    const f32 bpm = 60.0f / beatDuration;
    const f32 e = std::clamp((bpm - k_slowTempo) / k_tempoRange, 0.0f, 1.0f);
    return minSpeed + (maxSpeed - minSpeed) * e;
}

void GameAndWatchComponent::UpdateMetronome()
{
    const MetronomeManager* metronomes =
        Singletons::m_this != nullptr ? Singletons::m_this->m_metronomeManager : nullptr;
    if (metronomes == nullptr)
        return;
    const Metronome& metronome = metronomes->getMetronome(MetronomeType_Default);
    const u32 beat = beatAt(metronome.m_totalTime, metronome.m_beatDuration);
    if (beat != m_beat && beat != 0)
    {
        m_beat = beat;
        MetronomeSpawn();
    }
    const f32 target = targetScrollSpeed(metronome.m_beatDuration, m_minScrollSpeed, m_maxScrollSpeed);
    if (m_scrollSpeed == 0.0f)
        m_scrollSpeed = target;
    else
        m_scrollSpeed += (target - m_scrollSpeed) * m_scrollSmoothing;
}

void GameAndWatchComponent::MetronomeSpawn()
{
    if (m_spawnRate * f32(m_beat - m_lastSpawnBeat) < 1.0f)
        return;
    if (m_currentPattern < m_patterns.size())
    {
        const GAWPattern& pattern = m_patterns[m_currentPattern];
        const u32 n = pattern.m_values.size();
        if (n > 0)
        {
            u16 first = 0;
            bool hasSecond = false;
            u16 second = 0;
            switch (pattern.m_kind)
            {
            case GAWPattern::Kind_Sequential:
                first = pattern.m_values[m_beat % n];
                break;
            case GAWPattern::Kind_Accented:
                if (m_beat % 4 == 0)
                    first = pattern.m_values[0];
                else if (n >= 2)
                {
                    first = pattern.getRandomElement(true);
                    hasSecond = !pattern.m_sameOnBothSides;
                    if (hasSecond)
                        second = pattern.getRandomElement(true);
                }
                break;
            case GAWPattern::Kind_Random:
                first = pattern.getRandomElement(false);
                hasSecond = !pattern.m_sameOnBothSides;
                if (hasSecond)
                    second = pattern.getRandomElement(false);
                break;
            default:
                break;
            }
            spawn(m_decorPointA, Spawn_Decor, first, String8(), 1.0f, 0.0f, -1.0f);
            spawn(m_decorPointB, Spawn_Decor, hasSecond ? second : first, String8(), 1.0f, 0.0f, -1.0f);
        }
    }
    m_lastSpawnBeat = m_beat;
}

// ---- firing and element events

void GameAndWatchComponent::UpdateFire()
{
    if (!m_fireRequested || m_weaponPath.isEmpty())
        return;
    if (m_fireElement != NoFireElement && m_fireTimer <= 0.0f && m_actor != nullptr)
    {
        m_fireTimer = m_fireCooldown;
        spawn(m_actor->getPos() + Vec3d(m_fireOffset.x, m_fireOffset.y, 0.0f), Spawn_Gameplay, m_fireElement,
              String8("taxiWeapon"), m_fireSpeed, 0.0f, -1.0f);
        Actor* weapon = AIUtils::getActor(m_weaponActor);
        if (auto* anim = weapon != nullptr ? weapon->GetComponent<AnimLightComponent>() : nullptr)
        {
            anim->setAnim(m_weaponFireAnim);
            anim->resetCurTime();
        }
    }
    m_fireRequested = false;
}

void GameAndWatchComponent::onElementEvent(const LKF_EventGameAndWatchEventToSpawn& event)
{
    GAWSpawnedData* entry = getSpawnedElement(event.getElementName(), false);
    if (entry == nullptr)
        return;
    const f32 direction = event.getSpeed();
    if (direction != 0.0f)
    {
        const f32 progress = entry->m_time * progressRate(entry->m_direction);
        const f32 rate = progressRate(direction);
        // Without a progress rate (0, or not a number) the element cannot
        // travel: it keeps its time rather than take one divided by 0.
        if (rate != 0.0f && !std::isnan(rate))
        {
            const bool sameSign = (direction >= 0.0f) == (entry->m_direction >= 0.0f);
            entry->m_time = sameSign ? progress / rate : (1.0f - std::clamp(progress, 0.0f, 1.0f)) / rate;
        }
        entry->m_direction = direction;
    }
    if (event.getSetWait())
    {
        entry->m_holdTime = event.getWaitTime();
        entry->m_holdCountdown = event.getWaitTime();
        entry->m_holdAt = entry->m_time * progressRate(entry->m_direction);
    }
    else if (entry->m_holdTime == -1.0f)
        entry->m_holdTime = 0.0f;
    if (Event* pass = event.getEventToSend())
        if (Actor* actor = AIUtils::getActor(entry->m_actor))
            actor->onEvent(pass);
}
} // namespace ZOR
