#pragma once

#include "core/math/Vec3d.h"
#include "engine/actors/ActorComponent.h"

// Binds its actor to the camera of camera manager 1 on an activating trigger,
// so that the actor keeps its offset to the camera while the camera moves,
// and unbinds it on a deactivating trigger or when destroyed. The offset
// travels with checkpoint data: a trigger re-sent after a checkpoint restore
// puts the actor back at the offset it had.

namespace ZOR
{
class FollowCamComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FollowCamComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 CameraManagerId = 1;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;

    // Nothing when bound (or without camera manager 1). With
    // fromCheckpointRetrigger the saved offset is given back to the bind
    // record; otherwise the record's offset is saved.
    void bind(bool fromCheckpointRetrigger);
    void unbind();

    bool isBound() const { return m_bound; }
    const Vec3d& getCameraOffset() const { return m_cameraOffset; }

    Vec3d m_cameraOffset = Vec3d(0.0f, 0.0f, 0.0f);
    bool m_keepDepth = false;

private:
    bool m_bound = false;
};

class FollowCamComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FollowCamComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(FollowCamComponent)
};
} // namespace ZOR
