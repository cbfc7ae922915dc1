#pragma once

#include "core/types.h"
#include "engine/resources/Resource.h"

// The factory that turns a resource kind and a path into a new resource
// object of the right class. The resource manager holds one by value and
// calls it, under its pending-list lock, when a kind and path are asked for
// the first time; reading the data is each class's own tryLoadFile.

namespace ZOR
{
class Path;
class Texture;
class Sound;
class WWiseSoundBank;
class VideoResource;
class VideoResourceStreamed;
class AnimSkeletonResource;
class AnimPatchBankResource;
class AnimTrackResource;
class Mesh3DResource;
class Skeleton3DResource;
class Animation3DResource;
class AnimMeshVertexResource;

class ResourceLoader
{
public:
    ResourceLoader() = default;
    virtual ~ResourceLoader() = default;

    [[nodiscard]] virtual bool load(Texture*) { return true; }
    [[nodiscard]] virtual bool load(Sound*) { return true; }
    // Every create function allocates in the resources' memory category and
    // answers null when the allocation fails.
    virtual Texture* createImage(const Path& path);
    // A texture named "createEmptyImage_<n>.dummy", n counting from 0.
    virtual Texture* createEmptyImage();
    virtual WWiseSoundBank* createSoundBank(const Path& path);
    virtual VideoResource* createVideo(const Path& path);
    virtual VideoResourceStreamed* createVideoStreamed(const Path& path);
    virtual AnimSkeletonResource* createAnimSkeletonResource(const Path& path);
    virtual AnimPatchBankResource* createAnimPatchBankResource(const Path& path);
    virtual AnimTrackResource* createAnimTrackResource(const Path& path);
    virtual Mesh3DResource* createMesh3D(const Path& path);
    virtual Skeleton3DResource* createSkeleton3D(const Path& path);
    virtual Animation3DResource* createAnimation3D(const Path& path);
    virtual AnimMeshVertexResource* createAnimMeshVertexResource(const Path& path);

    // The create function of a kind (null for kinds without a class), as
    // the resource manager maps them.
    Resource* create(Resource::ResourceType type, const Path& path);
    // createEmptyImage as a plain resource.
    Resource* createEmptyTexture();

private:
    // Numbers of the empty textures; only touched under the manager's lock.
    static u32 s_emptyImageCounter;
};
} // namespace ZOR
