#pragma once

#include "engine/resources/Resource.h"

namespace ZOR
{
class Animation3D;
class Platform;

// A 3D animation (resource kind 8): reads the cooked animation archive on the
// loading thread and keeps the clip until the resource unloads.
class Animation3DResource : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(Animation3DResource, Resource)

public:
    explicit Animation3DResource(const Path& path) : Resource(path) {}
    ~Animation3DResource() override;

    ResourceType getType() const override { return ResourceType_Animation3D; }
    // loadFile with the resource's path and the file server's platform.
    [[nodiscard]] bool tryLoadFile() override;
    // Deletes the clip.
    void flushPhysicalData() override;
    virtual bool needsUpdate() const { return true; }

    // Reads the platform's cooked file of path into a new clip. False when
    // the file is missing, empty, short or malformed, or the clip has no pose
    // block: no clip is then kept.
    [[nodiscard]] bool loadFile(const Path& path, const Platform& platform, bool unused0 = false, bool unused1 = false);

    // The loaded clip; null before a successful load.
    Animation3D* getAnimation() const { return m_animation; }
    // Keeps 'animation' (owned from now on; null drops the clip) in place
    // of the loaded one, for clips made in code.
    void setAnimation(Animation3D* animation);

private:
    Animation3D* m_animation = nullptr;
};

static_assert(Animation3DResource::GetClassCRCStatic() == 0xFEDD68D6u, "class id of Animation3DResource");
} // namespace ZOR
