#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/KeyArray.h"
#include "core/file/Path.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The 2D skeletal animation manager: it loads the cooked skeletons, patch
// banks and tracks for their resources, keeps the table from path ids to
// paths that track archives store paths by, and each frame receives the
// main-thread part of animation loading (synchronize) and brackets the
// drawing of the animated-mesh batches (which a later step fills).

namespace ZOR
{
class AnimPatchBankResource;
class AnimSkeletonResource;
class AnimTrackResource;
class Platform;
class View;

class AnimManager : public TemplateSingleton<AnimManager>
{
public:
    // Becomes the singleton instance; the destructor forgets it.
    AnimManager();
    ~AnimManager();

    // Main-thread part of animation loading: once per frame, and while the
    // game is held.
    void synchronize();
    // Starts the animated-mesh batches of a drawn frame.
    void animMeshVertexStart(bool clear);
    // Prepares every animated-mesh batch for drawing.
    void fillAnimMeshVertex();
    // Draws the 3D and the 2D animated-mesh batches of a view.
    void AnimMeshVertexDraw(const View& view);
    void AnimMeshVertexDraw2D(const View& view);

    // Each creates its data object, loads it from path for the platform
    // (the file server's current one for banks and tracks) and on success
    // hands it to the resource and returns true; otherwise deletes it and
    // returns false.
    bool loadAnimSkeleton(AnimSkeletonResource* resource, const Path& path, const Platform& platform, bool flag);
    bool loadAnimPatchBank(AnimPatchBankResource* resource, const Path& path, bool flag);
    bool loadAnimTrack(AnimTrackResource* resource, const Path& path, bool flag);

    // Records or replaces the path of an id (no lock: written while tracks
    // load on the loading thread).
    void setPathStringID(const Path& path, StringID id);
    // The recorded path, or the empty path.
    const Path& getPath(StringID id) const;

private:
    KeyArray<Path> m_pathById;
};
} // namespace ZOR
