#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/math/Transform3d.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// AnimMeshVertexPetComponent: fills the actor's AnimMeshVertexComponent with
// pets, small creatures each assembled from one anim-mesh-vertex instance
// per body part, all playing together. A part is chosen by a letter (the
// animation whose friendly name "<anim>_<part>_<letter>" exists) and a
// texture variant (an alternative texture-coordinate set of the part's
// patches, through a redirect table the pet's instances share). Pets are
// placed as authored or made with random letters and variants at given
// positions, when the resources are loaded; they are then sorted by depth
// once and every update sets each pet's frame from the engine's update
// counter. Drawing is the mesh-vertex component's.

namespace ZOR
{
class AnimMeshVertex;
class AnimMeshVertexComponent;
class AnimMeshVertexPetComponent_Template;
struct SingleAnimDataRuntime;

// One body part of a pet.
struct AnimMeshVertexPetPart
{
    ZOR_DECLARE_SERIALIZE_STRUCT(AnimMeshVertexPetPart)

public:
    // The drawn version: the animation whose friendly name ends with it.
    char m_letter = 'A';
    // -1: the part is absent; 0: its own texture coordinates; n >= 1:
    // alternative n of each patch's texture coordinates.
    i32 m_variant = -1;
};

// One pet as authored.
struct AnimMeshVertexPetData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(AnimMeshVertexPetData)

public:
    // One per template part name, in the same order.
    vector<AnimMeshVertexPetPart> m_parts;
    // z is the pet's depth.
    Vec3d m_position = Vec3d(0.0f, 0.0f, 0.0f);
    // Radians.
    f32 m_angle = 0.0f;
    Vec2d m_scale = Vec2d(1.0f, 1.0f);
    // Not serialized.
    bool m_flip = false;
};

// One pet at run time.
struct AnimMeshVertexPetAnim
{
    using IndexList = vector<u32>;

    // Mesh-vertex instances that make up the pet, consecutive from
    // m_firstInstance in the mesh-vertex component's instance list.
    u8 m_instanceCount = 0;
    u16 m_firstInstance = 0;
    // For each template animation name, the mesh-vertex animation of every
    // part (0xFFFFFFFF when the part has none).
    map<StringID, IndexList> m_anims;
    // Texture-coordinate redirect table shared by the pet's instances.
    vector<u32> m_uvRedirect;
};

class AnimMeshVertexPetComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimMeshVertexPetComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    using PetList = vector<AnimMeshVertexPetAnim>;
    using RuntimeList = vector<SingleAnimDataRuntime>;

    static constexpr u32 InvalidPet = 0xFFFFFFFFu;
    static constexpr u32 NoAnim = 0xFFFFFFFFu;

    AnimMeshVertexPetComponent() = default;
    ~AnimMeshVertexPetComponent() override = default;

    bool needsUpdate() const override;
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Sets every pet's frame from the engine's update counter.
    void Update(f32 dt) override;
    // Finds the mesh-vertex component and builds every pet (placed pets,
    // then one random pet per position taking the animation names in turn),
    // sorts them and points their instances at their redirect tables.
    void onResourceLoaded() override;
    void validate(bool& ok) override { ok = true; }

    // The new pet's index, or InvalidPet when no pet could be made.
    u32 addPet(const AnimMeshVertexPetData& data);
    // A pet of random letters and variants (every part present) at
    // position; its index or InvalidPet.
    u32 addRandomPet(const Vec3d& position);
    // Draws a letter and a variant for each part name (variant -1 possible
    // when allowAbsent); a part with no animation is {'A', -1}.
    void fillRandomPetData(AnimMeshVertexPetData& data, bool allowAbsent);
    // Prepares a pet: its animation lists, its redirect table and its
    // instance range; the default instance records to append come back in
    // instances. False when the data does not fit the template.
    bool fillPetListAdnPetAnim(const AnimMeshVertexPetData& data, RuntimeList& instances, AnimMeshVertexPetAnim& pet);
    // Plays the named animation on the pet's instances (frame 0). False
    // without mesh-vertex component, for an index out of range or an
    // animation the pet does not have.
    bool setPetAnim(u32 pet, StringID name);
    // frame modulo the pet's frame count (unchanged for a count of 0) on
    // every instance of the pet; frame receives it. False (frame untouched)
    // without mesh-vertex component, for an index out of range or a pet
    // without instances.
    bool setPetFrame(u32 pet, u32& frame);
    // The frame count of the animation on the pet's first instance;
    // 0xFFFFFFFF without mesh-vertex component, for an index out of range or
    // a pet without instances.
    u32 getPetNbFrames(u32 pet) const;
    // Copies the placement into every instance of the pet; false as
    // setPetFrame.
    bool setPetTransform(u32 pet, const Transform3d& placement);
    // Orders the pets' instances by the depth of each pet's first instance
    // (equal depths keep their order); the instance list is left alone when
    // already in order. Instances of no pet (authored on the mesh-vertex
    // component) stay at the front of the list, in their order.
    void sortPets();
    // Points every pet's instances at the pet's redirect table.
    void updateAllUvRedirect();

    const PetList& getPets() const { return m_pets; }
    AnimMeshVertexComponent* getMeshVertexComponent() const { return m_meshVertexComponent; }
    const AnimMeshVertexPetComponent_Template* getPetTemplate() const;

    // The generator of fillRandomPetData, shared by every pet component: it
    // is seeded on first use from the address of the component that draws
    // first, unless a test seeded it before.
    static void seedRandomPetGenerator(u32 seed);
    // Back to unseeded: the next draw seeds it from its component.
    static void resetRandomPetGenerator();

private:
    // The instances of the pet inside the mesh-vertex component's list, or
    // false.
    bool getPetRange(u32 pet, u32& first, u32& count) const;
    // Points the pet's instances at its redirect table.
    void pointAtRedirectTable(const AnimMeshVertexPetAnim& pet);
    const AnimMeshVertex* getData() const;

    PetList m_pets;
    AnimMeshVertexComponent* m_meshVertexComponent = nullptr;
};

class AnimMeshVertexPetComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimMeshVertexPetComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AnimMeshVertexPetComponent)

public:
    AnimMeshVertexPetComponent_Template() = default;
    ~AnimMeshVertexPetComponent_Template() override = default;

    // The component updates every frame.
    bool m_updatePets = true;
    // The body parts of a pet.
    vector<String8> m_partNames;
    // The pet animations; the first is the default and the one letters and
    // variants are chosen from.
    vector<String8> m_animNames;
    vector<AnimMeshVertexPetData> m_placedPets;
    // One random pet is made at each.
    vector<Vec3d> m_randomPetPositions;
    // Kept in the format, not read.
    vector<AnimMeshVertexPetData> m_sparePets;
};
} // namespace ZOR
