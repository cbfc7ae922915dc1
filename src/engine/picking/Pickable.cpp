#include "engine/picking/Pickable.h"

#include "core/math/Angle.h"
#include "core/math/Matrix44.h"
#include "core/math/Plane.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/MultiEvent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNameIndex.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ZOR
{
static_assert(Pickable::GetClassCRCStatic() == classIdOf("Pickable"), "class id of Pickable");

namespace
{
// The file name of a path without its extension.
String8 baseNameOf(const Path& path)
{
    return path.isEmpty() ? String8() : path.getBasenameWithoutExtension();
}
} // namespace

Pickable::Pickable() = default;

Pickable::~Pickable()
{
    m_dependencies.clear();
    if ((m_status & Status_ReferenceReleased) != 0)
        forgetRef();
}

// ---------------------------------------------------------------- cooked data

void Pickable::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, 0x10000))
    {
        // Written for tools from a copy; never read back.
        Vec3d pos = getPos();
        serializer->Serialize("POS", pos);
    }
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("RELATIVEZ", m_localInitialZ);
        serializer->Serialize("SCALE", m_localInitialScale);
        serializer->Serialize("xFLIPPED", m_localInitialFlip);
        serializer->Serialize("USERFRIENDLY", m_userFriendly);
        if (serializer->isReading() && m_scene != nullptr)
            m_scene->onPickableRenamed(this);
        serializer->SerializeContainerDesc("updateDependencies", 0, nullptr, "ObjectPath", false);
        serializer->Serialize("updateDependencies", m_dependencies, flags);
        serializer->Serialize("STARTPAUSE", m_startPaused);
    }
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        serializer->Serialize("isRunning", m_isRunning);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable) && (flags & (0x800u | 0x1000u)) == 0)
    {
        serializer->Serialize("POS2D", m_localInitialPos);
        Angle angle(m_localInitialRot);
        serializer->Serialize("ANGLE", angle);
        m_localInitialRot = angle.ToRadians();
        serializer->SerializeEnumFlagsBegin("platformMask", m_platformMask);
        serializer->SerializeEnumFlagsEnd();
        serializer->Serialize("INSTANCEDATAFILE", m_instanceDataFile);
    }
    serializer->Serialize("instanceNumber", m_instanceNumber);
}

void Pickable::SerializePersistent(CSerializerObject* serializer, u32)
{
    serializer->Serialize("isRunning", m_isRunning);
}

// ---------------------------------------------------------------- scene and entry

World* Pickable::getWorld() const
{
    return m_scene != nullptr ? m_scene->getWorld() : nullptr;
}

f32 Pickable::getReferenceDepth() const
{
    return m_scene != nullptr ? m_scene->getReferenceDepth() : 0.0f;
}

SubSceneActor* Pickable::getParentSubSceneActor() const
{
    return m_scene != nullptr ? m_scene->getSubSceneActorHolder() : nullptr;
}

void Pickable::setScene(Scene* scene)
{
    m_scene = scene;
    if (m_updateElement == nullptr)
        return;
    const World* world = getWorld();
    const bool updateSwitch = world == nullptr || world->getUpdateSwitch();
    if (updateSwitch)
        m_updateElement->m_flags |= WorldUpdateElement::Flag_AllowUpdate;
    else
        m_updateElement->m_flags &= ~u32(WorldUpdateElement::Flag_AllowUpdate);
}

void Pickable::setUpdateLayer(u32 layer)
{
    if (layer > 4 || m_updateElement == nullptr)
        return;
    m_updateElement->m_flags = (m_updateElement->m_flags & ~u32(WorldUpdateElement::UpdateLayerMask)) |
                               (layer << WorldUpdateElement::UpdateLayerShift);
}

void Pickable::setUpdateGroup(u32 group)
{
    if (m_updateElement == nullptr)
        return;
    m_updateElement->m_flags = (m_updateElement->m_flags & ~u32(WorldUpdateElement::UpdateGroupMask)) |
                               ((group << WorldUpdateElement::UpdateGroupShift) & WorldUpdateElement::UpdateGroupMask);
}

void Pickable::setIs2D(bool is2D)
{
    if (m_updateElement != nullptr)
    {
        if (is2D)
            m_updateElement->m_flags |= WorldUpdateElement::Flag_2D;
        else
            m_updateElement->m_flags &= ~u32(WorldUpdateElement::Flag_2D);
    }
    setStatusBits(Status_2D, is2D);
}

void Pickable::setIs2DNoScreenRatio(bool value)
{
    setStatusBits(Status_2DNoScreenRatio, value);
}

// ---------------------------------------------------------------- life cycle

void Pickable::onCreate()
{
    if (ResourceManager* manager = ResourceManager::getptr())
        manager->registerResourceContainer(&m_resources, "");
    if (WorldManager* worldManager = WorldManager::getptr())
        worldManager->requestUpdateElement(this);
    m_aabb = AABB(Vec2d(FLT_MAX, FLT_MAX), Vec2d(-FLT_MAX, -FLT_MAX));
    m_aabb3d = AABB3d(Vec3d(FLT_MAX, FLT_MAX, FLT_MAX), Vec3d(-FLT_MAX, -FLT_MAX, -FLT_MAX));
    m_userFriendlyId = StringID(m_userFriendly);
}

void Pickable::onLoaded(HotReloadType kind)
{
    m_userFriendlyId = StringID(m_userFriendly);
    if ((m_status & Status_Loaded) != 0)
        return;
    m_localInitialScale = Vec2d(std::fabs(m_localInitialScale.x), std::fabs(m_localInitialScale.y));
    // The initial transform comes in the current resolution; a 2D object
    // keeps its position and scale in the reference space, so it is stored
    // through the same conversion as every other placement (a 2D object
    // reloaded on a screen other than 1280 wide would otherwise be scaled
    // twice).
    if (kind != HotReloadType_KeepTransform)
        quickSetTransformationToInitial();
    setAABB(AABB(getPos().truncateTo2D()));
    if ((m_status & Status_TemplateAcquired) == 0)
        acquireTemplate();
    if (m_template != nullptr && m_updateElement != nullptr)
    {
        if (m_template->getConditionalUpdate())
            m_updateElement->m_flags |= WorldUpdateElement::Flag_UpdateOnlyWhenVisible;
        else
            m_updateElement->m_flags &= ~u32(WorldUpdateElement::Flag_UpdateOnlyWhenVisible);
        const i32 layer = m_template->getUpdateLayer();
        if (layer >= 0 && layer <= 4)
            setUpdateLayer(static_cast<u32>(layer));
    }
    if (m_updateElement != nullptr && m_updateElement->m_parent == nullptr)
    {
        const SubSceneActor* owner = getParentSubSceneActor();
        WorldUpdateElement* ownerEntry = owner != nullptr ? owner->getWorldUpdateElement() : nullptr;
        WorldManager* worldManager = WorldManager::getptr();
        if (ownerEntry != nullptr && worldManager != nullptr &&
            ownerEntry->getUpdateLayer() == m_updateElement->getUpdateLayer())
            worldManager->getWorldUpdate().bindElement(ownerEntry, m_updateElement);
    }
    m_isRunning = !isPausedRec(this);
    m_status |= Status_Loaded;
}

bool isPausedRec(const Pickable* pickable)
{
    for (const Pickable* p = pickable; p != nullptr; p = p->getParentSubSceneActor())
    {
        if (p->isStartPaused())
            return true;
    }
    return false;
}

void Pickable::initPause()
{
    m_isRunning = !isPausedRec(this);
}

void Pickable::acquireTemplate()
{
    if (m_template != nullptr || (m_status & Status_TemplateAcquired) != 0 || m_templatePath.isEmpty())
        return;
    requestTemplateType();
    m_status |= Status_TemplateAcquired;
    if (m_userFriendly.isEmpty())
        generateUniqueName(m_scene, baseNameOf(m_instanceDataFile.isEmpty() ? m_templatePath : m_instanceDataFile),
                           nullptr);
}

void Pickable::releaseTemplate()
{
    if ((m_status & Status_TemplateAcquired) == 0)
        return;
    if (m_template != nullptr)
    {
        TemplateDatabase* database = Singletons::m_this != nullptr ? Singletons::m_this->m_templateDatabase : nullptr;
        if (database != nullptr)
            database->releaseTemplate(m_template->getFile(), getRef());
    }
    m_template = nullptr;
    m_status &= ~u32(Status_TemplateAcquired);
}

void Pickable::onFinalizeLoad(bool)
{
    if (m_template != nullptr && m_template->getResourceContainer() != nullptr)
        m_resources.addChild(m_template->getResourceContainer());
    if (!m_dependencies.empty())
    {
        if (WorldManager* worldManager = WorldManager::getptr())
            worldManager->registerDependencies(this);
    }
    m_status |= Status_Finalized;
}

void Pickable::onSceneActive()
{
    if ((m_status & Status_SceneActive) != 0)
        return;
    bool singlePiece = false;
    if (SubSceneActor* owner = getParentSubSceneActor())
    {
        owner->setViewMaskForPickable(this, false);
        singlePiece = owner->getSinglePiece() || owner->isSinglePieceByHierarchy();
    }
    if (WorldManager* worldManager = WorldManager::getptr())
    {
        worldManager->registerForUpdate(this, singlePiece);
        worldManager->broadcastPickableSceneEnabled(m_scene, this);
    }
    m_status |= Status_SceneActive;
}

void Pickable::onSceneInactive()
{
    if ((m_status & Status_Active) != 0)
        onBecomeInactive();
    if ((m_status & Status_SceneActive) == 0)
        return;
    if (WorldManager* worldManager = WorldManager::getptr())
    {
        worldManager->unregisterForUpdate(this);
        worldManager->broadcastPickableSceneDisabled(m_scene, this);
    }
    m_status &= ~u32(Status_SceneActive);
}

void Pickable::onStartDestroy(bool hotReload)
{
    unloadResources();
    if (!hotReload)
    {
        m_resources.removeFromParents();
        m_resources.removeChildren();
    }
    if (m_updateElement != nullptr)
    {
        WorldManager* worldManager = WorldManager::getptr();
        if (worldManager != nullptr)
        {
            if (m_updateElement->getDependencyCount() != 0 || !m_updateElement->m_dependents.empty())
                worldManager->unregisterDependencies(this);
            if (m_updateElement->m_parent != nullptr)
                worldManager->getWorldUpdate().unbindElementFromParent(m_updateElement);
            if (m_updateElement->getChildCount() != 0)
                worldManager->getWorldUpdate().unbindElementFromChildren(m_updateElement);
        }
    }
    if (!hotReload)
    {
        if (getRef().getValue() != 0)
        {
            if (IdServer* server = IdServer::getptr())
                server->unregisterObject(getRef());
        }
        m_status |= Status_ReferenceReleased;
    }
    m_status &= ~u32(Status_Finalized);
}

void Pickable::onDestroy(bool hotReload)
{
    if (m_isSkipped || (m_status & Status_Loaded) == 0)
        return;
    m_resources.clear();
    if (!hotReload)
    {
        if (ResourceManager* manager = ResourceManager::getptr())
            manager->unregisterResourceContainer(&m_resources);
        if (m_updateElement != nullptr)
        {
            if (WorldManager* worldManager = WorldManager::getptr())
            {
                worldManager->getWorldUpdate().unbindElementFromParent(m_updateElement);
                worldManager->getWorldUpdate().unbindElementFromChildren(m_updateElement);
                worldManager->releaseUpdateElement(this);
            }
        }
        if ((m_status & Status_TemplateAcquired) != 0)
            releaseTemplate();
    }
    m_status &= ~u32(Status_Loaded);
}

void Pickable::requestDestruction()
{
    if ((m_status & Status_DestructionRequested) != 0)
        return;
    m_status |= Status_DestructionRequested;
    m_isRunning = false;
    if (m_scene != nullptr)
        m_scene->unregisterPickable(this, true);
}

void Pickable::hotReloadReset(bool releaseTemplateToo)
{
    if ((m_status & Status_Active) != 0)
        onBecomeInactive();
    if ((m_status & Status_ResourcesRequested) != 0)
        unloadResources();
    if ((m_status & Status_SceneActive) != 0)
        onSceneInactive();
    if ((m_status & Status_Finalized) != 0)
        onStartDestroy(true);
    if ((m_status & Status_Loaded) != 0)
        onDestroy(true);
    if (releaseTemplateToo && (m_status & Status_TemplateAcquired) != 0)
        releaseTemplate();
}

void Pickable::finalizeReload(bool running, HotReloadType kind)
{
    if ((m_status & Status_Loaded) == 0)
        onLoaded(kind);
    if ((m_status & Status_Finalized) == 0)
        onFinalizeLoad(true);
    if (m_scene != nullptr && m_scene->isActive())
        onSceneActive();
    if (kind == HotReloadType_KeepTransform)
        m_isRunning = running;
}

// ---------------------------------------------------------------- resources

void Pickable::loadResources()
{
    if ((m_status & Status_ResourcesRequested) != 0)
        return;
    m_status |= Status_ResourcesRequested;
    m_resources.loadResources();
    updatePhysicalReady();
}

void Pickable::unloadResources()
{
    if ((m_status & Status_ResourcesRequested) == 0)
        return;
    m_resources.unloadResources();
    m_status &= ~u32(Status_ResourcesRequested | Status_PhysicalReady);
    onResourceUnloaded();
}

bool Pickable::updatePhysicalReady()
{
    m_resources.updateLoaded();
    bool ready = m_resources.isLoaded();
    if (ready && m_template != nullptr && m_template->getResourceContainer() != nullptr)
        ready = m_template->getResourceContainer()->isLoaded();
    const bool wasReady = (m_status & Status_PhysicalReady) != 0;
    if (ready != wasReady)
    {
        setStatusBits(Status_PhysicalReady, ready);
        if (ready)
            onResourceLoaded();
        else
            onResourceUnloaded();
    }
    return (m_status & Status_PhysicalReady) != 0;
}

ResourceID Pickable::addResource(Resource::ResourceType type, const Path& path)
{
    const ResourceID id = m_resources.addResourceFromFile(type, path);
    if ((m_status & Status_PhysicalReady) != 0 && !m_resources.isResourceLoaded(id))
    {
        m_status &= ~u32(Status_PhysicalReady);
        onResourceUnloaded();
    }
    return id;
}

void Pickable::removeResource(const ResourceID& id)
{
    m_resources.removeResource(id);
}

void Pickable::addResourceContainer(const ResourceContainer* container)
{
    if (container == nullptr)
        return;
    m_resources.addChild(container);
    if ((m_status & Status_PhysicalReady) != 0 && !container->isLoaded())
    {
        m_status &= ~u32(Status_PhysicalReady);
        onResourceUnloaded();
    }
}

void Pickable::removeResourceContainer(ResourceContainer* container)
{
    if (container != nullptr)
        m_resources.removeChild(container);
}

// ---------------------------------------------------------------- events

void Pickable::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventFlip::GetClassCRCStatic()))
    {
        const bool flipped = static_cast<const EventFlip*>(event)->apply(m_isFlipped);
        if (flipped != m_isFlipped)
        {
            m_isFlipped = flipped;
            onFlipChanged();
        }
    }
    else if (event->IsClassCRC(MultiEvent::GetClassCRCStatic()))
    {
        const MultiEvent* multi = static_cast<const MultiEvent*>(event);
        // By index, re-reading the count: a handler may not change the list,
        // but nothing here keeps a pointer into it across a call.
        for (u32 i = 0; i < multi->getEventCount(); ++i)
        {
            if (Event* inner = multi->getEvent(i))
                onEvent(inner);
        }
    }
}

// ---------------------------------------------------------------- names and persistent id

void Pickable::setUserFriendly(const String8& name)
{
    m_userFriendly = name;
    m_userFriendlyId = StringID(m_userFriendly);
    if (m_scene != nullptr)
        m_scene->onPickableRenamed(this);
}

void Pickable::computeUniqueName(String8& out, const Scene* scene, const String8& base, const vector<String8>* reserved)
{
    String8 cut = base;
    const i32 at = cut.find('@');
    if (at >= 0)
        cut = cut.substr(0, static_cast<u32>(at));
    // Number 0 is the cut text itself, n is the cut text "@" n. The scene
    // gives the first number it leaves free; the reserved names may still
    // refuse it.
    for (u32 number = 0;; ++number)
    {
        if (scene != nullptr)
            number = scene->findFreeNameNumber(cut, number);
        SceneNameIndex::makeNumberedName(out, cut, number);
        bool taken = false;
        if (reserved != nullptr)
        {
            for (const String8& name : *reserved)
            {
                if (std::strcmp(name.cStr(), out.cStr()) == 0)
                {
                    taken = true;
                    break;
                }
            }
        }
        if (!taken)
            return;
    }
}

void Pickable::generateUniqueName(const Scene* scene, const String8& base, const vector<String8>* reserved)
{
    String8 name;
    computeUniqueName(name, scene, base.isEmpty() ? m_userFriendly : base, reserved);
    setUserFriendly(name);
}

void Pickable::computePersistentStr(char* buffer) const
{
    ObjectPath path;
    SceneObjectPathUtils::getAbsolutePathFromObject(this, path);
    String8 pathText;
    path.toString(pathText);
    const String8 templateName = baseNameOf(m_templatePath);
    const String8 sceneName = m_scene != nullptr ? baseNameOf(m_scene->getPath()) : String8();
    std::snprintf(buffer, PersistentStrSize, "%s[%s](%s)%u", pathText.cStr(), templateName.cStr(), sceneName.cStr(),
                  m_instanceNumber);
}

bool Pickable::isVisible(const Camera* camera) const
{
    if (camera == nullptr)
        return true;
    for (u32 i = 0; i < Camera::FrustumPlaneCount; ++i)
    {
        const Plane& plane = camera->getFrustumPlane(i);
        const Vec3d corner(plane.m_normal.x >= 0.0f ? m_aabb.m_min.x : m_aabb.m_max.x,
                           plane.m_normal.y >= 0.0f ? m_aabb.m_min.y : m_aabb.m_max.y, m_pos.z);
        if (plane.m_normal.dot(corner) > plane.m_dist)
            return false;
    }
    return true;
}

u32 Pickable::computePersistentID() const
{
    char buffer[PersistentStrSize];
    computePersistentStr(buffer);
    return StringID::StrToCRC(buffer);
}
} // namespace ZOR
