#pragma once

#include "core/container/KeyArray.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/resources/ResourceID.h"

// The resources that sub-animations draw from: a skeleton, named tracks and
// texture banks, cooked with a sub-animation set (the set's shared package)
// or with a component instance (its local package); and the named bank
// substitutions of a set. Every structure here is a plain object group of
// cooked fields, without class id.

namespace ZOR
{
class AnimSkeleton;
class AnimTrack;
class GFX_MATERIAL;
class ResourceContainer;

// A built texture bank: its patch-bank resource and the material its
// patches are drawn with (owned by the set that built it).
struct TextureBankResourceID
{
    ResourceID m_patchBank;
    GFX_MATERIAL* m_material = nullptr;
};

// Releases the material's shader template and deletes it; nothing for null.
void deleteTextureBankMaterial(GFX_MATERIAL* material);

// One renaming of a texture-bank or patch-template id.
struct IdRedirect
{
    ZOR_DECLARE_SERIALIZE_STRUCT(IdRedirect)

public:
    StringID m_fromId;
    StringID m_toId;
};

// A named set of id renamings, applied to bank ids when the owner asks for it.
struct BankIdChange
{
    ZOR_DECLARE_SERIALIZE_STRUCT(BankIdChange)

public:
    // Rebuilds the lookup from the redirects, in order: a later redirect of
    // the same id replaces the earlier one.
    void computeData();
    // Replaces id by its renaming and returns true when it has one; else
    // false, id unchanged.
    bool processId(StringID& id) const;
    void onTemplateDelete() { m_map.free(); }

    StringID m_name;
    vector<IdRedirect, MemoryId::mId_Animation> m_redirects;

    // fromId to toId, built by computeData.
    KeyArray<StringID> m_map;
};

// One texture bank of a package: a patch-bank file, the textures its patches
// are drawn with and a material shader (empty for the default one).
struct TextureBankPath
{
    ZOR_DECLARE_SERIALIZE_STRUCT(TextureBankPath)

public:
    StringID m_name;
    Path m_bankPath;
    GFXMaterialTexturePathSet m_texturePaths;
    Path m_shaderPath;
};

// One track of a package, known under a name, with its bounding box.
struct AnimPathAABB
{
    ZOR_DECLARE_SERIALIZE_STRUCT(AnimPathAABB)

public:
    StringID m_name;
    Path m_trackPath;
    AABB m_bounds;
};

class AnimResourcePackage
{
    ZOR_DECLARE_SERIALIZE_STRUCT(AnimResourcePackage)

public:
    // Requests the skeleton (when its path is set) and every track from the
    // container, records the tracks by name (a repeated name keeps the later
    // track) and computes the bounds of the tracks' boxes mirrored in y.
    // Without a container nothing is requested and the ids stay invalid.
    void fillSkeletonAndAnimResources(ResourceContainer* container);
    // The track resource of a name; true only when found and valid.
    bool getTrackResource(const StringID& name, ResourceID& out) const;
    // The loaded track of a name; null when unknown or not loaded.
    AnimTrack* getTrack(const StringID& name) const;
    // The loaded skeleton; null without a skeleton or before it loads.
    AnimSkeleton* getSkeleton() const;
    // True when a loaded track of the package uses alpha.
    bool tracksUsesAlpha() const;
    // True when a loaded track of the package has a scissor rectangle (min
    // at or below max on both axes).
    bool tracksUsesScissor() const;
    // Swaps a set of texture banks in: the banks become list followed by
    // those earlier banks whose name list does not hold.
    // Requests the patch bank of every bank whose path is set and whose name
    // is not in seen yet, builds its material (its textures added to the
    // container) and records both under the bank's name in banks; the name
    // is then appended to seen. A material that banks held under that name
    // is deleted.
    void fillTextureBankResources(ResourceContainer* container, KeyArray<TextureBankResourceID>& banks,
                                  vector<StringID, MemoryId::mId_Animation>& seen) const;
    // The same from the patch banks the resource manager already knows,
    // without adding anything to a container.
    void refreshTextureBank(KeyArray<TextureBankResourceID>& banks,
                            vector<StringID, MemoryId::mId_Animation>& seen) const;
    // Gives the material of every bank not in seen its own shader back and
    // appends the bank's name to seen.
    void restoreMatShader(KeyArray<TextureBankResourceID>& banks,
                          vector<StringID, MemoryId::mId_Animation>& seen) const;
    void addTextureBankPath(const vector<TextureBankPath, MemoryId::mId_Animation>& list);
    void onTemplateDelete() { m_trackResources.free(); }

    Path m_skeletonPath;
    vector<TextureBankPath, MemoryId::mId_Animation> m_textureBanks;
    vector<AnimPathAABB, MemoryId::mId_Animation> m_tracks;
    // Carried with the package; nothing reads them.
    bool m_packageFlagA = false;
    bool m_packageFlagB = false;
    bool m_packageFlagC = false;

    // Filled by fillSkeletonAndAnimResources.
    ResourceID m_skeletonResource;
    KeyArray<ResourceID> m_trackResources;
    AABB m_bounds;
};
} // namespace ZOR
