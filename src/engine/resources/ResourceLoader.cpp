#include "engine/resources/ResourceLoader.h"

#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/animation/AnimMeshVertexResource.h"
#include "engine/animation/AnimPatchBankResource.h"
#include "engine/animation/AnimSkeletonResource.h"
#include "engine/animation/AnimTrackResource.h"
#include "engine/animation3D/Animation3DResource.h"
#include "engine/animation3D/Skeleton3DResource.h"
#include "engine/display/Mesh3D.h"
#include "engine/display/Texture.h"
#include "engine/resources/VideoResourceStreamed.h"
#include "engine/sound/WWiseSoundBank.h"
#include "engine/video/VideoResource.h"

namespace ZOR
{
u32 ResourceLoader::s_emptyImageCounter = 0;

namespace
{
template <typename T>
T* make(const Path& path)
{
    return new (MemoryId::mId_Resource) T(path);
}
} // namespace

Texture* ResourceLoader::createImage(const Path& path)
{
    return make<Texture>(path);
}

Texture* ResourceLoader::createEmptyImage()
{
    const u32 number = s_emptyImageCounter++;
    String8 name;
    name.setTextFormat("createEmptyImage_%d.dummy", static_cast<int>(number));
    return make<Texture>(Path(name));
}

WWiseSoundBank* ResourceLoader::createSoundBank(const Path& path)
{
    return make<WWiseSoundBank>(path);
}

VideoResource* ResourceLoader::createVideo(const Path& path)
{
    return make<VideoResource>(path);
}

VideoResourceStreamed* ResourceLoader::createVideoStreamed(const Path& path)
{
    return make<VideoResourceStreamed>(path);
}

AnimSkeletonResource* ResourceLoader::createAnimSkeletonResource(const Path& path)
{
    return make<AnimSkeletonResource>(path);
}

AnimPatchBankResource* ResourceLoader::createAnimPatchBankResource(const Path& path)
{
    return make<AnimPatchBankResource>(path);
}

AnimTrackResource* ResourceLoader::createAnimTrackResource(const Path& path)
{
    return make<AnimTrackResource>(path);
}

Mesh3DResource* ResourceLoader::createMesh3D(const Path& path)
{
    return make<Mesh3DResource>(path);
}

Skeleton3DResource* ResourceLoader::createSkeleton3D(const Path& path)
{
    return make<Skeleton3DResource>(path);
}

Animation3DResource* ResourceLoader::createAnimation3D(const Path& path)
{
    return make<Animation3DResource>(path);
}

AnimMeshVertexResource* ResourceLoader::createAnimMeshVertexResource(const Path& path)
{
    return make<AnimMeshVertexResource>(path);
}

Resource* ResourceLoader::create(Resource::ResourceType type, const Path& path)
{
    switch (type)
    {
    case Resource::ResourceType_Texture:
        return createImage(path);
    case Resource::ResourceType_AnimTrack:
        return createAnimTrackResource(path);
    case Resource::ResourceType_AnimSkeleton:
        return createAnimSkeletonResource(path);
    case Resource::ResourceType_AnimPatchBank:
        return createAnimPatchBankResource(path);
    case Resource::ResourceType_Mesh3D:
        return createMesh3D(path);
    case Resource::ResourceType_Skeleton3D:
        return createSkeleton3D(path);
    case Resource::ResourceType_Animation3D:
        return createAnimation3D(path);
    case Resource::ResourceType_AnimMeshVertex:
        return createAnimMeshVertexResource(path);
    case Resource::ResourceType_Video:
        return createVideo(path);
    case Resource::ResourceType_VideoStreamed:
        return createVideoStreamed(path);
    case Resource::ResourceType_SoundBank:
        return createSoundBank(path);
    default:
        return nullptr;
    }
}

Resource* ResourceLoader::createEmptyTexture()
{
    return createEmptyImage();
}
} // namespace ZOR
