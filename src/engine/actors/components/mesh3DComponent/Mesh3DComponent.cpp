#include "engine/actors/components/mesh3DComponent/Mesh3DComponent.h"

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Animation3DResource.h"
#include "engine/animation3D/Skeleton3D.h"
#include "engine/animation3D/Skeleton3DResource.h"
#include "engine/blendTree/Animation3DTree/Animation3DTree.h"
#include "engine/blendTree/BlendTreeInstanceImage.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Mesh3D.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
static_assert(classIdOf("Mesh3DComponent") == Mesh3DComponent::GetClassCRCStatic(), "class id of Mesh3DComponent");
static_assert(classIdOf("Mesh3DComponent_Template") == Mesh3DComponent_Template::GetClassCRCStatic(),
              "class id of Mesh3DComponent_Template");

namespace
{
constexpr f32 AngleEpsilon = 1e-5f;

Mesh3DResource* meshResource(const ResourceID& id)
{
    Resource* resource = id.getResource();
    if (resource == nullptr || resource->getType() != Resource::ResourceType_Mesh3D || !resource->isPhysicallyLoaded())
        return nullptr;
    return static_cast<Mesh3DResource*>(resource);
}

void serializeMaterials(CSerializerObject* serializer, Mesh3DComponent::MaterialList& materials, u32 flags)
{
    serializer->Serialize("materials", materials, flags);
}

void serializeMode(CSerializerObject* serializer, u32& mode)
{
    i32 raw = static_cast<i32>(mode);
    serializer->SerializeEnumBegin("mode", raw);
    serializer->SerializeEnumVar(MeshAnimMode_Cine, "Cine");
    serializer->SerializeEnumVar(MeshAnimMode_Contracted, "Contracted");
    serializer->SerializeEnumVar(MeshAnimMode_Expanded, "Expanded");
    serializer->SerializeEnumVar(MeshAnimMode_ExpandedAffectPos, "ExpandedAffectPos");
    serializer->SerializeEnumEnd();
    mode = static_cast<u32>(raw);
}

// Multiplies the four lanes of a row.
void scaleRow(Matrix44& m, u32 row, f32 factor)
{
    for (u32 c = 0; c < 4; ++c)
        m.m[row][c] *= factor;
}

// Rotation about z, rows scaled, position in the fourth row.
Matrix44 placeMatrix(const Matrix44& local, f32 angle, const Vec2d& scale, f32 depthScale, const Vec3d& pos)
{
    Matrix44 rotation;
    rotation.setRotationZ(angle);
    Matrix44 out;
    out.mul44(rotation, local);
    scaleRow(out, 0, scale.x);
    scaleRow(out, 1, scale.y);
    scaleRow(out, 2, depthScale != 0.0f ? depthScale : scale.x);
    out.setRow(3, pos.x, pos.y, pos.z, 1.0f);
    return out;
}

bool sameColor(const Color& a, const Color& b)
{
    return a.m_r == b.m_r && a.m_g == b.m_g && a.m_b == b.m_b && a.m_a == b.m_a;
}

// The value of the last key at or before the frame, the first key's when
// every key is later.
u32 keyValueAt(const Animation3D::UserProperty& property, i32 frame)
{
    u32 value = property.m_keys[0].m_value;
    for (const Animation3D::Key& key : property.m_keys)
        if (static_cast<i32>(key.m_frame) <= frame)
            value = key.m_value;
    return value;
}

// Adds the path to the container when set; the invalid id otherwise.
ResourceID addTemplateResource(ResourceContainer* container, Resource::ResourceType type, const Path& path)
{
    if (container == nullptr || path.isEmpty())
        return ResourceID();
    return container->addResourceFromFile(type, path);
}

void removeTemplateResource(ResourceContainer* container, ResourceID& id)
{
    if (container != nullptr && id.isValid())
        container->removeResource(id);
    id = ResourceID();
}

bool listed(const Mesh3DComponent::ResourceList& list, const ResourceID& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool listed(const Animation3DList& list, const ResourceID& id)
{
    return list.isInList(id);
}

// The actor's own resource when the instance names a path (own set), the
// template's otherwise.
ResourceID ownOrTemplateResource(Actor& actor, Resource::ResourceType type, const Path& path,
                                 const ResourceID& fromTemplate, bool& own)
{
    own = !path.isEmpty();
    return own ? actor.addResource(type, path) : fromTemplate;
}

// Fills ids with the actor's own resources for the instance's set paths, then
// the template's valid ones not listed yet; returns how many are the actor's.
template <class List>
u32 ownThenTemplateResources(Actor& actor, Resource::ResourceType type, const Mesh3DComponent::PathList& paths,
                             const Mesh3DComponent::ResourceList* fromTemplate, List& ids)
{
    ids.clear();
    for (const Path& path : paths)
        if (!path.isEmpty())
            ids.push_back(actor.addResource(type, path));
    const u32 own = ids.size();
    if (fromTemplate != nullptr)
        for (const ResourceID& id : *fromTemplate)
            if (id.isValid() && !listed(ids, id))
                ids.push_back(id);
    return own;
}
} // namespace

// ---- template

Mesh3DComponent_Template::Mesh3DComponent_Template()
    : m_animationTree(std::make_unique<Animation3DTree_Template>()),
      m_instanceImage(std::make_unique<BlendTreeInstanceImage<Animation3DTree>>())
{
}

Mesh3DComponent_Template::~Mesh3DComponent_Template() = default;

Animation3DTree* Mesh3DComponent_Template::createAnimation3DTreeInstance() const
{
    if (!m_instanceImage->isBuilt())
        return nullptr;
    return m_instanceImage->createInstance();
}

void Mesh3DComponent_Template::destroyAnimation3DTreeInstance(Animation3DTree* tree)
{
    BlendTreeInstanceImage<Animation3DTree>::destroyInstance(tree);
}

void Mesh3DComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    if (serializer->OpenGroup("forcedAABB"))
    {
        m_forcedAABB.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializeMaterials(serializer, m_materials, flags);
    serializer->Serialize("meshPath", m_meshPath);
    serializer->Serialize("meshPaths", m_meshPaths, flags);
    serializer->Serialize("skeletonPath", m_skeletonPath);
    serializer->Serialize("animationPath", m_animationPath);
    serializer->Serialize("color", m_color);
    serializer->Serialize("animationPaths", m_animationPaths, flags);
    if (serializer->OpenGroup("animationTree"))
    {
        m_animationTree->Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("animationSet"))
    {
        m_animationSet.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("inputDescs", m_inputDescs, flags);
    serializer->Serialize("useMainZList", m_useMainZList);
    serializer->Serialize("defaultAction", m_defaultAction);
}

void Mesh3DComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    ResourceContainer* container = getTemplateResources();
    if (!m_materialsLoaded)
    {
        for (GFXMaterialSerializable& material : m_materials)
            material.onLoaded(container);
        m_materialsLoaded = true;
    }
    m_meshId = addTemplateResource(container, Resource::ResourceType_Mesh3D, m_meshPath);
    m_meshIds.clear();
    for (const Path& path : m_meshPaths)
        m_meshIds.push_back(addTemplateResource(container, Resource::ResourceType_Mesh3D, path));
    m_skeletonId = addTemplateResource(container, Resource::ResourceType_Skeleton3D, m_skeletonPath);
    m_animationId = addTemplateResource(container, Resource::ResourceType_Animation3D, m_animationPath);
    m_animationIds.clear();
    for (const Path& path : m_animationPaths)
        if (!path.isEmpty())
            m_animationIds.push_back(addTemplateResource(container, Resource::ResourceType_Animation3D, path));
    if (!m_animationTree->onTemplateLoaded(Path()))
        ZOR_LOG_ERROR("Mesh3DComponent: the animation tree names a node it does not have");
    m_animationSet.postSerialize(container);
    // One image of the runtime tree, read in place by every component.
    if (!m_animationTree->m_nodeTemplates.empty() && !m_instanceImage->isBuilt())
        m_instanceImage->build(*m_animationTree);
}

void Mesh3DComponent_Template::onTemplateDelete(bool keep)
{
    GraphicComponent_Template::onTemplateDelete(keep);
    ResourceContainer* container = getTemplateResources();
    if (m_materialsLoaded)
    {
        for (GFXMaterialSerializable& material : m_materials)
            material.onUnLoaded(container);
        m_materialsLoaded = false;
    }
    removeTemplateResource(container, m_meshId);
    for (ResourceID& id : m_meshIds)
        removeTemplateResource(container, id);
    m_meshIds.clear();
    removeTemplateResource(container, m_skeletonId);
    removeTemplateResource(container, m_animationId);
    for (ResourceID& id : m_animationIds)
        removeTemplateResource(container, id);
    m_animationIds.clear();
    m_animationTree->onTemplateDelete();
    m_instanceImage = std::make_unique<BlendTreeInstanceImage<Animation3DTree>>();
}

// ---- component: serialization and life cycle

Mesh3DComponent::Mesh3DComponent()
{
    m_rootMotionMatrix.setIdentity();
    m_worldMatrix.setIdentity();
    m_currentLocalMatrix.setIdentity();
    m_localMatrix.setIdentity();
}

Mesh3DComponent::~Mesh3DComponent()
{
    Mesh3D::MeshDestroyContent(m_mainPrim.m_mesh);
    for (Mesh3DPrim& prim : m_extraPrims)
        Mesh3D::MeshDestroyContent(prim.m_mesh);
    m_player.setTree(nullptr, nullptr);
    destroyTree();
}

void Mesh3DComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    if (!serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
        return;
    serializer->Serialize("depthScale", m_depthScale);
    serializeMaterials(serializer, m_materials, flags);
    serializer->Serialize("meshPath", m_meshPath);
    serializer->Serialize("meshPaths", m_meshPaths, flags);
    serializer->Serialize("skeletonPath", m_skeletonPath);
    serializer->Serialize("animationPath", m_animationPath);
    serializer->Serialize("animationPaths", m_animationPaths, flags);
    if (serializer->OpenGroup("animationSet"))
    {
        m_animationSet.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("action", m_action);
    serializeMode(serializer, m_player.m_mode);
    serializer->Serialize("localMatrix", m_localMatrix);
}

const Mesh3DComponent_Template* Mesh3DComponent::getMeshTemplate() const
{
    return getTemplateAs<Mesh3DComponent_Template>();
}

void Mesh3DComponent::setTree(Animation3DTree* tree)
{
    if (tree == m_tree)
        return;
    if (m_player.m_tree == m_tree)
        m_player.setTree(nullptr, nullptr);
    destroyTree();
    m_tree = tree;
}

void Mesh3DComponent::destroyTree()
{
    if (m_treeFromImage)
        Mesh3DComponent_Template::destroyAnimation3DTreeInstance(m_tree);
    else
        delete m_tree;
    m_tree = nullptr;
    m_treeFromImage = false;
}

void Mesh3DComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    const Mesh3DComponent_Template* tpl = getMeshTemplate();
    if (m_actor == nullptr)
        return;
    ResourceContainer& resources = m_actor->getResourceContainer();
    if (!m_materialsLoaded)
    {
        for (GFXMaterialSerializable& material : m_materials)
            material.onLoaded(&resources);
        m_materialsLoaded = true;
    }

    // Instance paths first, then what the template added.
    Actor& actor = *m_actor;
    const ResourceID none;
    m_meshId = ownOrTemplateResource(actor, Resource::ResourceType_Mesh3D, m_meshPath,
                                     tpl != nullptr ? tpl->m_meshId : none, m_ownMesh);
    m_ownMeshCount = ownThenTemplateResources(actor, Resource::ResourceType_Mesh3D, m_meshPaths,
                                              tpl != nullptr ? &tpl->m_meshIds : nullptr, m_meshIds);
    m_skeletonId = ownOrTemplateResource(actor, Resource::ResourceType_Skeleton3D, m_skeletonPath,
                                         tpl != nullptr ? tpl->m_skeletonId : none, m_ownSkeleton);
    m_animationId = ownOrTemplateResource(actor, Resource::ResourceType_Animation3D, m_animationPath,
                                          tpl != nullptr ? tpl->m_animationId : none, m_ownAnimation);
    m_ownAnimationCount = ownThenTemplateResources(actor, Resource::ResourceType_Animation3D, m_animationPaths,
                                                   tpl != nullptr ? &tpl->m_animationIds : nullptr, m_animationList);

    // The tree's inputs, from the template's descriptions, at 0.
    m_inputs.clear();
    if (tpl != nullptr)
        for (const InputDesc& desc : tpl->m_inputDescs)
            m_inputs.push_back(Input(desc));
    m_animationSet.setTemplate(tpl != nullptr ? &tpl->m_animationSet : nullptr);
    m_animationSet.processLocalAnim();
    if (m_tree == nullptr && tpl != nullptr)
    {
        m_tree = tpl->createAnimation3DTreeInstance();
        if (m_tree != nullptr)
        {
            m_treeFromImage = true;
            BlendTreeInitData<Animation3DTreeResult> data;
            data.m_inputs = &m_inputs;
            data.m_loadedInPlace = true;
            m_tree->init(&data, tpl->m_animationTree.get());
        }
    }

    AABB forced;
    if (getForcedAABB(forced))
        m_actor->growAABB(forced);
    m_actor->registerEvent(EventTransformQuery::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventQueryPosition::GetClassCRCStatic(), this);
    m_currentLocalMatrix = m_localMatrix;
}

Skeleton3D* Mesh3DComponent::getSkeleton() const
{
    Resource* resource = m_skeletonId.getResource();
    if (resource == nullptr || resource->getType() != Resource::ResourceType_Skeleton3D ||
        !resource->isPhysicallyLoaded())
        return nullptr;
    return static_cast<Skeleton3DResource*>(resource)->getSkeleton();
}

Animation3D* Mesh3DComponent::getSingleAnimation() const
{
    return Animation3DInfo_Template::getAnimation3D(m_animationId);
}

void Mesh3DComponent::generateMesh(const ResourceID& id, Mesh3DPrim& prim)
{
    Mesh3D::MeshDestroyContent(prim.m_mesh);
    Mesh3DResource* resource = meshResource(id);
    if (resource == nullptr || resource->getMesh() == nullptr)
        return;
    resource->getMesh()->MeshGenerate(resource, prim.m_mesh);
    const Mesh3DComponent_Template* tpl = getMeshTemplate();
    const MaterialList none;
    resource->SetMaterial(prim.m_mesh, m_materials, tpl != nullptr ? tpl->m_materials : none);
}

void Mesh3DComponent::onResourceLoaded()
{
    GraphicComponent::onResourceLoaded();
    generateMesh(m_meshId, m_mainPrim);
    if (!m_extraPrims.resize(m_meshIds.size()))
        ZOR_LOG_ERROR("Mesh3DComponent: cannot hold %u extra meshes", m_meshIds.size());
    for (u32 i = 0; i < m_extraPrims.size(); ++i)
        generateMesh(m_meshIds[i], m_extraPrims[i]);

    if (!m_animationSet.isResolved())
        m_animationSet.resolve();
    if (m_tree != nullptr)
        m_tree->onLoadResource(&m_animationSet);

    m_player.setSkeleton(getSkeleton());
    if (Animation3D* single = getSingleAnimation())
    {
        const Vec3d position = m_actor != nullptr ? m_actor->getWorldInitialPos() : Vec3d(0.0f, 0.0f, 0.0f);
        m_player.setAnimation(single, 0.0f, &position);
    }
    else
    {
        m_player.setAnimation(nullptr);
        m_meshVisible.clear();
    }
    m_player.setTree(m_tree, &m_inputs);
    m_player.m_ownerData = &m_animationList;
    m_player.m_set = &m_animationSet;

    const Mesh3DComponent_Template* tpl = getMeshTemplate();
    if (m_action.isValid())
        m_player.setAction(m_action);
    else if (tpl != nullptr && tpl->m_defaultAction.isValid())
        m_player.setAction(tpl->m_defaultAction);
    else if (const Animation3DInfo* first = m_animationSet.getAnimation3DInfo(0); first && first->getAnimation3D())
        m_player.setAnimation(first->getAnimation3D());

    if (m_player.readyToPlay() && m_player.m_skeleton != nullptr)
    {
        m_boneMatrices.resize(m_player.m_skeleton->getBoneCount());
        m_player.updateEdge(0.0f, m_boneMatrices);
    }
}

void Mesh3DComponent::onUnloadResources()
{
    Mesh3D::MeshDestroyContent(m_mainPrim.m_mesh);
    for (Mesh3DPrim& prim : m_extraPrims)
        Mesh3D::MeshDestroyContent(prim.m_mesh);
    m_extraPrims.clear();
    m_player.setAnimation(nullptr);
    m_meshVisible.clear();
    m_player.setSkeleton(nullptr);
    m_player.m_action.invalidate();
}

void Mesh3DComponent::onActorClearComponents()
{
    GraphicComponent::onActorClearComponents();
    Mesh3DResource::DetachMaterial(m_mainPrim.m_mesh);
    for (Mesh3DPrim& prim : m_extraPrims)
        Mesh3DResource::DetachMaterial(prim.m_mesh);
    if (m_actor != nullptr)
    {
        if (m_materialsLoaded)
        {
            for (GFXMaterialSerializable& material : m_materials)
                material.onUnLoaded(&m_actor->getResourceContainer());
            m_materialsLoaded = false;
        }
        if (m_ownMesh)
            m_actor->removeResource(m_meshId);
        if (m_ownSkeleton)
            m_actor->removeResource(m_skeletonId);
        if (m_ownAnimation)
            m_actor->removeResource(m_animationId);
        for (u32 i = 0; i < m_ownMeshCount && i < m_meshIds.size(); ++i)
            m_actor->removeResource(m_meshIds[i]);
        for (u32 i = 0; i < m_ownAnimationCount && i < m_animationList.size(); ++i)
            m_actor->removeResource(m_animationList[i]);
    }
    m_ownMesh = m_ownSkeleton = m_ownAnimation = false;
    m_ownMeshCount = m_ownAnimationCount = 0;
    m_meshId = m_skeletonId = m_animationId = ResourceID();
    m_meshIds.clear();
    m_animationList.clear();
    m_player.setSkeleton(nullptr);
    m_player.setAnimation(nullptr);
    Mesh3D::MeshDestroyContent(m_mainPrim.m_mesh);
}

// ---- per frame

void Mesh3DComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    m_poseComputed = false;
    if (Skeleton3D* skeleton = getSkeleton())
    {
        if (m_boneMatrices.size() != skeleton->getBoneCount())
            m_boneMatrices.resize(skeleton->getBoneCount());
        if (m_player.readyToPlay())
        {
            m_poseComputed = m_player.updateEdge(dt, m_boneMatrices);
            if (m_player.m_animation != nullptr)
                setVisibility(*m_player.m_animation, m_player.m_frame);
            else if (m_tree != nullptr)
                setVisibilityTree(m_tree->m_result);
            if (m_poseComputed)
                m_player.computeGlobal(m_boneMatrices);
        }
        if (m_poseComputed)
        {
            m_player.sendProperties(m_actor);
        }
        else
        {
            // Nothing posed the bones: the bind pose.
            skeleton->ComputeGlobal(m_boneMatrices);
            m_poseComputed = true;
        }
    }
    processColor(dt);
    updateWorldMatrix();
    updateAABB();
}

StringID Mesh3DComponent::getExtraMeshName(u32 i) const
{
    if (i >= m_meshIds.size() || m_meshIds[i].getResource() == nullptr)
        return StringID();
    return StringID(m_meshIds[i].getResource()->getPath().getBasenameWithoutExtension());
}

void Mesh3DComponent::setVisibility(const Animation3D& animation, i32 frame)
{
    m_meshVisible.resize(m_meshIds.size(), true);
    for (u32 i = 0; i < m_meshVisible.size(); ++i)
    {
        const StringID name = getExtraMeshName(i);
        if (!name.isValid())
            continue;
        m_meshVisible[i] = true;
        i32 index = -1;
        if (!animation.getUserPropertyIndexByName(name, index))
            continue;
        const Animation3D::UserProperty& property = animation.m_userProperties[static_cast<u32>(index)];
        if (!property.m_keys.empty())
            m_meshVisible[i] = keyValueAt(property, frame) != 0;
    }
}

void Mesh3DComponent::setVisibilityTree(const Animation3DTreeResult& result)
{
    m_meshVisible.resize(m_meshIds.size(), true);
    for (u32 i = 0; i < m_meshVisible.size(); ++i)
    {
        const StringID name = getExtraMeshName(i);
        if (!name.isValid())
            continue;
        m_meshVisible[i] = true;
        for (const Animation3DTreeResultLeaf& leaf : result.m_resultLeaves)
        {
            const Animation3D* animation = leaf.m_animInfo != nullptr ? leaf.m_animInfo->getAnimation3D() : nullptr;
            i32 index = -1;
            if (animation == nullptr || !animation->getUserPropertyIndexByName(name, index))
                continue;
            const Animation3D::UserProperty& property = animation->m_userProperties[static_cast<u32>(index)];
            if (!property.m_keys.empty())
            {
                const f32 frame = std::floor(leaf.m_time * static_cast<f32>(animation->m_frequency) + 0.5f);
                m_meshVisible[i] = keyValueAt(property, Math::checkedFloatToFrame(frame)) != 0;
            }
            break;
        }
    }
}

void Mesh3DComponent::processColor(f32 dt)
{
    if (sameColor(m_fadeFromColor, m_fadeToColor) || m_fadeDuration == 0.0f)
        return;
    m_fadeRemaining = std::max(0.0f, m_fadeRemaining - dt);
    const f32 t = 1.0f - m_fadeRemaining / m_fadeDuration;
    if (t >= 1.0f)
    {
        m_fadeFromColor = m_fadeToColor;
        m_currentColor = m_fadeToColor;
        return;
    }
    if (t >= 0.98f)
        m_currentColor = m_fadeToColor;
    else if (t <= 0.02f)
        m_currentColor = m_fadeFromColor;
    else
        m_currentColor = m_fadeFromColor * (1.0f - t) + m_fadeToColor * t;
}

void Mesh3DComponent::ComputeMatrix(Matrix44& out) const
{
    if (m_actor == nullptr)
    {
        out = m_currentLocalMatrix;
        return;
    }
    out = placeMatrix(m_currentLocalMatrix, m_actor->getAngle(), m_actor->getScale(), m_depthScale, m_actor->getPos());
}

void Mesh3DComponent::ComputeInitMatrix(Matrix44& out) const
{
    if (m_actor == nullptr)
    {
        out.setIdentity();
        return;
    }
    out = placeMatrix(Matrix44::Identity(), m_actor->getWorldInitialRot(), m_actor->getWorldInitialScale(),
                      m_depthScale, m_actor->getWorldInitialPos());
}

void Mesh3DComponent::updateWorldMatrix()
{
    Matrix44 actorMatrix;
    ComputeMatrix(actorMatrix);
    const u32 mode = m_player.m_mode;
    if (!m_poseComputed || mode == MeshAnimMode_Contracted)
    {
        m_worldMatrix = actorMatrix;
        return;
    }
    if (mode == MeshAnimMode_Expanded || mode == MeshAnimMode_ExpandedAffectPos)
    {
        if (m_player.m_looped)
        {
            Matrix44 motion;
            motion.mul44(m_player.m_rootMatrixAtLoop, m_rootMotionMatrix);
            m_rootMotionMatrix = motion;
            m_player.m_looped = false;
            if (mode == MeshAnimMode_ExpandedAffectPos && m_actor != nullptr)
            {
                m_actor->setPos(m_actor->getPos() + m_rootMotionMatrix.getTranslation());
                m_rootMotionMatrix.setRow(3, 0.0f, 0.0f, 0.0f, 1.0f);
                ComputeMatrix(actorMatrix);
            }
        }
        Matrix44 rootInActor;
        rootInActor.mul44(m_player.m_lastRootMatrix, actorMatrix);
        m_worldMatrix.mul44(m_rootMotionMatrix, rootInActor);
        return;
    }
    if (mode == MeshAnimMode_Cine)
    {
        m_worldMatrix = actorMatrix;
        if (!m_boneMatrices.empty())
            m_worldMatrix.mul44(m_boneMatrices[0], actorMatrix);
    }
}

bool Mesh3DComponent::getForcedAABB(AABB& out) const
{
    const Mesh3DComponent_Template* tpl = getMeshTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return false;
    const AABB& box = tpl->m_forcedAABB;
    if (box.m_min.x == 0.0f && box.m_min.y == 0.0f && box.m_max.x == 0.0f && box.m_max.y == 0.0f)
        return false;
    const Vec2d scale = m_actor->getScale();
    const f32 x0 = box.m_min.x * scale.x;
    const f32 x1 = box.m_max.x * scale.x;
    const f32 y0 = box.m_min.y * scale.y;
    const f32 y1 = box.m_max.y * scale.y;
    const Vec2d pos = m_actor->get2DPos();
    out = AABB(Vec2d(std::min(x0, x1) + pos.x, std::min(y0, y1) + pos.y),
               Vec2d(std::max(x0, x1) + pos.x, std::max(y0, y1) + pos.y));
    return true;
}

void Mesh3DComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    // The primitive's box: the mesh's bounding volume at the actor's
    // position, moved with the root bone when a pose was computed.
    Vec3d offset = m_actor->getPos();
    if (m_poseComputed && !m_boneMatrices.empty())
        offset += m_boneMatrices[0].getTranslation();
    auto grow = [this, &offset](const ResourceID& id, Mesh3DPrim& prim)
    {
        const Mesh3DResource* resource = meshResource(id);
        if (resource == nullptr || resource->getMesh() == nullptr)
            return;
        const Mesh3D& mesh = *resource->getMesh();
        AABB3d box;
        mesh.BVtoAABB3d(box, m_worldMatrix);
        m_actor->growAABB3d(box);
        prim.m_bounds = AABB3d(mesh.getBVMin() + offset, mesh.getBVMax() + offset);
    };
    grow(m_meshId, m_mainPrim);
    for (u32 i = 0; i < m_meshIds.size() && i < m_extraPrims.size(); ++i)
        grow(m_meshIds[i], m_extraPrims[i]);
    AABB forced;
    if (getForcedAABB(forced))
        m_actor->growAABB(forced);
}

void Mesh3DComponent::queuePrimitive(const vector<View*>& views, const ResourceID& id, Mesh3DPrim& prim)
{
    const Mesh3DResource* resource = meshResource(id);
    if (resource == nullptr || resource->getMesh() == nullptr || prim.m_mesh.m_vertexBuffer == nullptr)
        return;
    GFXPrimitiveParam param = m_primitiveParam;
    param.m_colorFactor.m_r *= m_currentColor.m_r;
    param.m_colorFactor.m_g *= m_currentColor.m_g;
    param.m_colorFactor.m_b *= m_currentColor.m_b;
    param.m_colorFactor.m_a = m_alpha;
    param.m_fogVolume = getVisualAABB();
    prim.setCommonParam(param);
    prim.adjustZPassFilterFlag(param.m_occludeInfo);
    prim.m_mesh.setCommonParam(param);
    prim.m_mesh.adjustZPassFilterFlag(param.m_occludeInfo);
    prim.m_mesh.m_2DTransform = m_worldMatrix;

    // One skinning matrix per mesh bone: its stored matrix times the global
    // matrix of the skeleton bone it follows.
    const Mesh3D& mesh = *resource->getMesh();
    const u32 count = mesh.m_skinElements.size();
    if (!prim.m_boneMatrices.resize(count))
        return;
    for (u32 s = 0; s < count; ++s)
    {
        const Mesh3D::SkinElement& skin = mesh.m_skinElements[s];
        if (!m_poseComputed)
            prim.m_boneMatrices[s].setIdentity();
        else if (skin.m_boneIndex < m_boneMatrices.size())
            prim.m_boneMatrices[s].mul44(skin.m_bindMatrix, m_boneMatrices[skin.m_boneIndex]);
        else
            prim.m_boneMatrices[s] = skin.m_bindMatrix;
    }
    prim.m_boneCount = count;

    GFXAdapter* adapter = GFXAdapter::getptr();
    const Mesh3DComponent_Template* tpl = getMeshTemplate();
    const f32 depth = m_actor->getDepth() + getDepthOffset();
    if (tpl == nullptr || tpl->m_useMainZList)
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &prim, depth, m_actor->getRef());
    else
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_3D>(views, &prim, depth, m_actor->getRef());
}

void Mesh3DComponent::batchPrimitives(const vector<View*>& views)
{
    if (GFXAdapter::getptr() == nullptr || m_actor == nullptr)
        return;
    queuePrimitive(views, m_meshId, m_mainPrim);
    for (u32 i = 0; i < m_meshIds.size() && i < m_extraPrims.size(); ++i)
    {
        if (i < m_meshVisible.size() && !m_meshVisible[i])
            continue;
        queuePrimitive(views, m_meshIds[i], m_extraPrims[i]);
    }
}

// ---- queries and events

bool Mesh3DComponent::IAnimisAnimFinished() const
{
    return m_tree != nullptr && m_tree->m_result.m_isFinished;
}

bool Mesh3DComponent::IAnimisAnimLooped() const
{
    return m_tree != nullptr && m_tree->m_result.m_isLooped;
}

u32 Mesh3DComponent::IAnimgetNumAnimsPlaying() const
{
    return m_tree != nullptr ? m_tree->getRootNodeCount() : 0;
}

bool Mesh3DComponent::getBoneGlobalMatrix(i32 bone, Matrix44& out) const
{
    if (m_boneMatrices.empty() || bone < 0 || static_cast<u32>(bone) >= m_boneMatrices.size() || !m_poseComputed)
        return false;
    Matrix44 placement;
    if (bone == 0)
        ComputeInitMatrix(placement);
    else
        placement = m_worldMatrix;
    out.mul44(m_boneMatrices[static_cast<u32>(bone)], placement);
    return true;
}

bool Mesh3DComponent::getBoneGlobalPos(i32 bone, Vec3d& out) const
{
    Matrix44 matrix;
    if (!getBoneGlobalMatrix(bone, matrix))
        return false;
    out = matrix.getTranslation();
    return true;
}

void Mesh3DComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventTransformQuery::GetClassCRCStatic()))
    {
        auto* query = static_cast<EventTransformQuery*>(event);
        if (query->getGet())
        {
            Matrix44 matrix;
            ComputeMatrix(matrix);
            query->setTransform(matrix);
            query->setScaleValid(false);
        }
        else if (query->getScaleValid())
        {
            if (m_depthScale == 0.0f)
                m_depthScale = 1.0f;
            m_depthScale *= query->getScale();
        }
        else if (query->getTransformValid())
        {
            Matrix44 local = query->getTransform();
            local.setRow(3, 0.0f, 0.0f, 0.0f, 1.0f);
            m_currentLocalMatrix.normalize33(local);
        }
    }
    else if (event->IsClassCRC(EventQueryPosition::GetClassCRCStatic()))
    {
        auto* query = static_cast<EventQueryPosition*>(event);
        const Skeleton3D* skeleton = getSkeleton();
        if (!query->getBoneId().isValid() || skeleton == nullptr)
            return;
        Matrix44 matrix;
        if (!getBoneGlobalMatrix(skeleton->getBoneIndexByName(query->getBoneId()), matrix))
            return;
        const f32 x = matrix.m[2][0];
        const f32 y = matrix.m[2][1];
        const f32 angle = std::sqrt(x * x + y * y) > AngleEpsilon ? std::atan2(y, x) : 0.0f;
        query->answer(matrix.getTranslation(), angle, query->getScale());
    }
    else if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
    {
        const auto* show = static_cast<const EventShow*>(event);
        if (!show->getApplyColor() || sameColor(m_currentColor, show->getColor()))
            return;
        m_fadeFromColor = m_currentColor;
        m_fadeToColor = show->getColor();
        m_fadeDuration = show->getFadeDuration();
        m_fadeRemaining = m_fadeDuration;
        if (!(m_fadeDuration > 0.0f))
        {
            m_currentColor = m_fadeToColor;
            m_fadeFromColor = m_fadeToColor;
        }
    }
}
} // namespace ZOR
