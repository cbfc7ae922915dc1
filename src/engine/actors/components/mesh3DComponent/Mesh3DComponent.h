#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Matrix44.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/components/IAnimCommonInterface.h"
#include "engine/animation3D/Animation3DList.h"
#include "engine/animation3D/Animation3DPlayer.h"
#include "engine/animation3D/Animation3DSet.h"
#include "engine/blendTree/InputCriterias.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/Mesh3DPrim.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/resources/ResourceID.h"

#include <memory>

// Mesh3DComponent: a skinned 3D model on an actor. One main mesh and any
// number of extra meshes are deformed by one 3D skeleton, posed by the
// component's animation player, which plays either one clip or the result
// of a 3D blend tree. Each frame the component poses the bones (the bind
// pose when nothing is played), shows or hides the extra meshes from the
// playing clip's user property of the mesh's file name, raises the clips'
// user-property events on the actor, runs a colour fade, builds its world
// matrix in one of four modes, grows the actor's bounds and queues one mesh
// primitive per visible mesh.
//
// Paths given with the instance override the template's: the main mesh,
// skeleton and single clip come from the instance when its path is set; the
// extra-mesh and animation lists hold the instance's entries first, then the
// template's that are not listed yet. Missing resources leave their mesh
// undrawn.

namespace ZOR
{
class Animation3D;
class Animation3DTree;
class Animation3DTree_Template;
template <class Tree>
class BlendTreeInstanceImage;
class Mesh3DResource;
class Skeleton3D;

// How the meshes' world matrix follows the animation's root bone.
enum MeshAnimMode : u32
{
    // The root bone's global matrix times the actor matrix.
    MeshAnimMode_Cine = 0,
    // The actor matrix.
    MeshAnimMode_Contracted = 1,
    // The root motion accumulated over the loops, times the root bone's
    // local matrix, times the actor matrix.
    MeshAnimMode_Expanded = 2,
    // As Expanded, the accumulated translation moved into the actor.
    MeshAnimMode_ExpandedAffectPos = 3,
};

class Mesh3DComponent : public GraphicComponent, public IAnimCommonInterface
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(Mesh3DComponent, GraphicComponent, 0x1A7E999Au)
    ZOR_DECLARE_SERIALIZE()

public:
    using MaterialList = vector<GFXMaterialSerializable, MemoryId::mId_Mesh3D>;
    using PathList = vector<Path, MemoryId::mId_Mesh3D>;
    using ResourceList = vector<ResourceID, MemoryId::mId_Mesh3D>;
    using MatrixList = Animation3DPlayer::MatrixList;

    Mesh3DComponent();
    ~Mesh3DComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onActorClearComponents() override;
    void onEvent(Event* event) override;
    void onUnloadResources() override;
    void onResourceLoaded() override;

    // IAnimCommonInterface.
    void IAnimsetAnim(const StringID& anim) override { m_player.setAction(anim); }
    bool IAnimisAnimFinished() const override;
    bool IAnimisAnimLooped() const override;
    u32 IAnimgetNumAnimsPlaying() const override;
    void IAnimdbgGetCurAnim(u32, String8&) const override {}

    // The actor matrix: rotation about z by the actor's angle times the
    // current local matrix, rows scaled by the actor's scale (the third by
    // the depth scale, or the x scale when that is 0), the actor's position.
    void ComputeMatrix(Matrix44& out) const;
    // The same from the actor's initial world transform, without the local
    // matrix.
    void ComputeInitMatrix(Matrix44& out) const;
    // A bone's world matrix (bone 0 placed by the initial transform, the
    // others by the world matrix); false without a pose this frame or for an
    // index out of range.
    bool getBoneGlobalMatrix(i32 bone, Matrix44& out) const;
    bool getBoneGlobalPos(i32 bone, Vec3d& out) const;
    // The 3D skeleton, null until its resource is loaded.
    Skeleton3D* getSkeleton() const;
    // The template's forced bounds scaled by the actor's scale and placed at
    // its position; false when the template forces none.
    bool getForcedAABB(AABB& out) const;

    // Takes an animation tree (owned from then on) in place of the one the
    // template makes; set it before the resources load.
    void setTree(Animation3DTree* tree);
    Animation3DTree* getTree() const { return m_tree; }

    // Cooked instance fields.
    f32 m_depthScale = 0.0f;
    MaterialList m_materials;
    Path m_meshPath;
    PathList m_meshPaths;
    Path m_skeletonPath;
    Path m_animationPath;
    PathList m_animationPaths;
    Animation3DSet m_animationSet;
    StringID m_action;
    Matrix44 m_localMatrix;

    // Runtime.
    Color m_currentColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_fadeFromColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_fadeToColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_fadeDuration = 0.0f;
    f32 m_fadeRemaining = 0.0f;
    ResourceID m_meshId;
    ResourceList m_meshIds;
    ResourceID m_skeletonId;
    ResourceID m_animationId;
    Animation3DList m_animationList;
    vector<Input> m_inputs;
    Matrix44 m_worldMatrix;
    Matrix44 m_rootMotionMatrix;
    Matrix44 m_currentLocalMatrix;
    Mesh3DPrim m_mainPrim;
    vector<Mesh3DPrim, MemoryId::mId_Mesh3D> m_extraPrims;
    vector<bool, MemoryId::mId_Mesh3D> m_meshVisible;
    Animation3DPlayer m_player;
    bool m_poseComputed = false;
    MatrixList m_boneMatrices;

    // Runs the colour fade of EventShow by dt.
    void processColor(f32 dt);
    // Decides the extra meshes' visibility from a clip at a frame, or from
    // the first leaf of a tree result whose clip has the mesh's property.
    void setVisibility(const Animation3D& animation, i32 frame);
    void setVisibilityTree(const Animation3DTreeResult& result);
    // The name id of extra mesh i: its file name without folder and
    // extension; invalid without a resource.
    StringID getExtraMeshName(u32 i) const;

private:
    const class Mesh3DComponent_Template* getMeshTemplate() const;
    Animation3D* getSingleAnimation() const;
    void updateWorldMatrix();
    void updateAABB();
    void generateMesh(const ResourceID& id, Mesh3DPrim& prim);
    void queuePrimitive(const vector<View*>& views, const ResourceID& id, Mesh3DPrim& prim);
    void destroyTree();

    // The resources the instance added itself (removed again when cleared).
    bool m_ownMesh = false;
    bool m_ownSkeleton = false;
    bool m_ownAnimation = false;
    u32 m_ownMeshCount = 0;
    u32 m_ownAnimationCount = 0;
    bool m_materialsLoaded = false;
    Animation3DTree* m_tree = nullptr;
    // m_tree was read from the template's instance image.
    bool m_treeFromImage = false;
};

class Mesh3DComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(Mesh3DComponent_Template, GraphicComponent_Template, 0x68ED319Au)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(Mesh3DComponent)

public:
    Mesh3DComponent_Template();
    ~Mesh3DComponent_Template() override;

    // Loads the materials and adds the meshes, skeleton and clips to the
    // actor template's resources; links the animation set.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;
    // A new animation tree for a component, read in place from the
    // template's instance image (one block); null when the template has no
    // tree or the image could not be built or read. Release it with
    // destroyAnimation3DTreeInstance.
    Animation3DTree* createAnimation3DTreeInstance() const;
    static void destroyAnimation3DTreeInstance(Animation3DTree* tree);

    // Cooked, in order.
    AABB m_forcedAABB = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    Mesh3DComponent::MaterialList m_materials;
    Path m_meshPath;
    Mesh3DComponent::PathList m_meshPaths;
    Path m_skeletonPath;
    Path m_animationPath;
    // Kept with the data; nothing reads it.
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Mesh3DComponent::PathList m_animationPaths;
    // Never null.
    std::unique_ptr<Animation3DTree_Template> m_animationTree;
    Animation3DSet_Template m_animationSet;
    // The tree's inputs.
    vector<InputDesc> m_inputDescs;
    bool m_useMainZList = true;
    StringID m_defaultAction;

    // Runtime: the resources the template added (invalid for unset paths).
    ResourceID m_meshId;
    Mesh3DComponent::ResourceList m_meshIds;
    ResourceID m_skeletonId;
    ResourceID m_animationId;
    Mesh3DComponent::ResourceList m_animationIds;
    // The runtime tree written once from m_animationTree (when it has
    // nodes); every component reads its tree from it. Never null.
    std::unique_ptr<BlendTreeInstanceImage<Animation3DTree>> m_instanceImage;

private:
    bool m_materialsLoaded = false;
};
} // namespace ZOR
