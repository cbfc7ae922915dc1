#include "LKF/Puzzle/PuzzleShape.h"

#include "LKF/GPE/GenericDetectorComponent.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/events/Event.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/LinkManager.h"

namespace ZOR
{
namespace
{
const StringID PuzzleShapeSpawnTag("SPAWN");
const StringID PuzzleShapeDetectTag("Detect");

// A spawned actor still on its way into the scene.
bool isWaitingForSpawn(const Actor& actor)
{
    return actor.getScene() == nullptr;
}

Scene* currentRootScene()
{
    GameManager* manager = GameManager::s_instance;
    World* world = manager != nullptr ? manager->getPlayerWorld() : nullptr;
    return world != nullptr ? world->getRootScene() : nullptr;
}
} // namespace

LKF_PuzzleShape::~LKF_PuzzleShape()
{
    for (puzzleShapeData* entry : m_spawnEntries)
        delete entry;
    m_spawnEntries.clear();
}

void LKF_PuzzleShape::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("shapePaths", m_shapePaths, flags);
    u32 itemType = static_cast<u32>(m_itemType);
    LKF_InteractiveGenComponent::serializeItemTypeField(serializer, "itemType", itemType);
    m_itemType = static_cast<i32>(itemType);
    serializer->Serialize("spawnSound", m_spawnSound);
    serializer->Serialize("maxSets", m_maxSets);
    serializer->Serialize("waistCarryAngle", m_waistCarryAngle);
}

void LKF_PuzzleShape::clearSpawnerList()
{
    for (puzzleShapeData* entry : m_spawnEntries)
    {
        if (!entry->m_path.isEmpty())
            entry->m_spawner.clear();
        delete entry;
    }
    m_spawnEntries.clear();
    for (const puzzleShapeList& set : m_sets)
        destroySet(set);
    m_sets.clear();
}

void LKF_PuzzleShape::destroySet(const puzzleShapeList& set)
{
    for (const puzzleShapeItem& item : set.m_items)
        if (Actor* actor = AIUtils::getActor(item.m_actor))
            actor->requestDestruction();
}

void LKF_PuzzleShape::onFinalizeLoad()
{
    clearSpawnerList();
    if (m_actor == nullptr)
        return;
    for (const Path& path : m_shapePaths)
    {
        auto* entry = new puzzleShapeData();
        entry->m_path = path;
        m_spawnEntries.push_back(entry);
    }
    AIUtils::LinkIterator it(m_actor->GetComponent<LinkComponent>());
    while (Actor* source = it.getNextActorWithTag(PuzzleShapeSpawnTag))
    {
        auto* entry = new puzzleShapeData();
        entry->m_source = ActorRef(source->getRef());
        m_spawnEntries.push_back(entry);
    }
    for (puzzleShapeData* entry : m_spawnEntries)
    {
        if (entry->m_path.isEmpty())
            continue;
        entry->m_spawner.m_callback = &LKF_PuzzleShape::actorSpawner_SpawneeReadyCB;
        entry->m_spawner.m_callbackUserData = this;
        entry->m_spawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), entry->m_path, 1, 1);
    }
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
}

void LKF_PuzzleShape::onStartDestroy(bool)
{
    clearSpawnerList();
}

void LKF_PuzzleShape::onSceneActive()
{
    AIUtils::setAlwaysActive(m_actor, true);
}

void LKF_PuzzleShape::onSceneInactive()
{
    AIUtils::setAlwaysActive(m_actor, false);
}

void LKF_PuzzleShape::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || m_actor == nullptr || !m_actor->isEnabled())
        return;
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()) && static_cast<const EventTrigger*>(event)->getActivated())
        spawnPuzzleShape();
}

Actor* LKF_PuzzleShape::copyLinkedActor(const Actor& source) const
{
    auto* copy = static_cast<Actor*>(source.CreateNewObject());
    if (copy == nullptr)
        return nullptr;
    if (!BinaryClone(const_cast<Actor*>(&source), copy, ESerialize_Data_Save, ESerialize_Data_Load))
    {
        delete copy;
        return nullptr;
    }
    copy->onCreate();
    Scene* scene = currentRootScene();
    if (scene == nullptr)
        scene = m_actor->getScene();
    if (scene != nullptr)
    {
        if (scene->getPickableFromUserFriendly(copy->getUserFriendly()) != nullptr)
            copy->generateUniqueName(scene, copy->getUserFriendly(), nullptr);
        scene->registerPickable(copy);
    }
    copy->setWorldInitialPos(source.getWorldInitialPos(), false, scene, false);
    copy->setWorldInitialRot(source.getWorldInitialRot(), false, scene);
    copy->setWorldInitialScale(source.getWorldInitialScale(), false, scene);
    copy->setPos(m_actor->getPos());
    copy->setScale(source.getScale());
    copy->setAngle(source.getAngle());
    copy->setDepth(source.getDepth() - source.getReferenceDepth());
    return copy;
}

void LKF_PuzzleShape::spawnPuzzleShape()
{
    if (m_spawnEntries.empty() || m_actor == nullptr)
        return;
    m_sets.push_back(puzzleShapeList());
    const Vec3d pos = m_actor->getPos();
    for (puzzleShapeData* entry : m_spawnEntries)
    {
        puzzleShapeItem item;
        if (const Actor* source = AIUtils::getActor(entry->m_source))
        {
            if (Actor* copy = copyLinkedActor(*source))
                item.m_actor = ActorRef(copy->getRef());
        }
        else if (!entry->m_path.isEmpty())
            item.m_actor = entry->m_spawner.spawnActor(pos, 0.0f, false, nullptr).m_actorRef;
        m_sets.back().m_items.push_back(item);
    }
    if (m_spawnSound.isValid() && Singletons::m_this != nullptr && Singletons::m_this->m_audioAdapter != nullptr)
        Singletons::m_this->m_audioAdapter->play(AudioPlayRequest(m_spawnSound.getId(), m_actor->getRef()));
}

void LKF_PuzzleShape::actorSpawner_SpawneeReadyCB(void* userData, Actor* spawned)
{
    auto* self = static_cast<LKF_PuzzleShape*>(userData);
    if (self == nullptr || spawned == nullptr)
        return;
    LKF_InteractiveGenComponent* item = spawned->GetComponent<LKF_InteractiveGenComponent>();
    if (item == nullptr)
        return;
    item->setItemType(static_cast<u32>(self->m_itemType));
    self->addDetectLinks(spawned);
}

void LKF_PuzzleShape::addDetectLinks(Actor* spawned)
{
    if (m_actor == nullptr || LinkManager::s_instance == nullptr)
        return;
    const LinkManager::ObjectRefList* found = LinkManager::s_instance->getParents(m_actor->getRef());
    if (found == nullptr)
        return;
    // Adding a run-time link may change the manager's lists: walk a copy.
    const LinkManager::ObjectRefList parents = *found;
    for (const ObjectRef& parentRef : parents)
    {
        Actor* parent = AIUtils::getActor(parentRef);
        GenericDetectorComponent* detector =
            parent != nullptr ? parent->GetComponent<GenericDetectorComponent>() : nullptr;
        LinkComponent* links = parent != nullptr ? parent->GetComponent<LinkComponent>() : nullptr;
        if (detector == nullptr || links == nullptr)
            continue;
        const u32 count = links->getChildren().size();
        for (u32 i = 0; i < count; ++i)
        {
            const LinkComponent::ChildEntry& entry = links->getChildren()[i];
            if (!entry.hasTag(PuzzleShapeDetectTag) || links->getChildObject(entry.m_path) != m_actor)
                continue;
            ObjectPath path;
            if (SceneObjectPathUtils::getRelativePathFromObject(parent, spawned, path) && path.isValid())
            {
                LinkComponent::ChildEntry& added = links->addRuntimeChild(path);
                LinkComponent::TagValue tag;
                tag.m_tag = PuzzleShapeDetectTag;
                tag.m_value = "0.0";
                added.addTag(tag);
                detector->initializeChildrenToDetect();
            }
            break;
        }
    }
}

void LKF_PuzzleShape::Update(f32)
{
    if (Scene* root = currentRootScene())
        for (puzzleShapeData* entry : m_spawnEntries)
            if (!entry->m_path.isEmpty())
                entry->m_spawner.update(root);

    for (puzzleShapeList& set : m_sets)
    {
        if (!set.m_dirty)
            continue;
        set.m_dirty = false;
        for (puzzleShapeItem& item : set.m_items)
        {
            Actor* actor = AIUtils::getActor(item.m_actor);
            if (actor == nullptr)
                continue;
            if (!set.m_anchor.isValid() && !isWaitingForSpawn(*actor))
            {
                if (LKF_InteractiveGenComponent* usable = actor->GetComponent<LKF_InteractiveGenComponent>())
                {
                    set.m_anchor = item.m_actor;
                    usable->setCarryAngles(usable->getHandCarryAdjustAngle(false), m_waistCarryAngle);
                }
            }
            Actor* anchor = AIUtils::getActor(set.m_anchor);
            if (anchor == nullptr)
            {
                set.m_dirty = true;
                continue;
            }
            if (anchor == actor || item.m_bound)
                continue;
            if (isWaitingForSpawn(*actor))
            {
                set.m_dirty = true;
                continue;
            }
            const f32 depth = actor->getDepth();
            actor->createParentBind(true, anchor, Bind::Type_Root, 0, false, false, false, false);
            if (Bind* bind = actor->getParentBind())
            {
                bind->m_initialLocalPos = Vec3d(0.0f, 0.0f, depth);
                bind->m_localPos = Vec3d(0.0f, 0.0f, depth);
            }
            item.m_bound = true;
        }
    }

    if (m_sets.size() > m_maxSets)
    {
        u32 index = 0;
        GameManager* manager = GameManager::s_instance;
        const Actor* player = manager != nullptr ? AIUtils::getActor(manager->getMainActivePlayer()) : nullptr;
        const LKF_Tavish* tavish = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
        if (tavish != nullptr && tavish->getCarriedItem().isValid() && tavish->getCarriedItem() == m_sets[0].m_anchor)
            index = 1;
        if (index < m_sets.size())
        {
            destroySet(m_sets[index]);
            m_sets.erase(m_sets.begin() + index);
        }
    }
}
} // namespace ZOR
