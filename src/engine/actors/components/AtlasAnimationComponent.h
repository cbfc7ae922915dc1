#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/display/AtlasDynamicObject.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/material/GFXMaterialSerializable.h"

// AtlasAnimationComponent: a flip-book. It draws one quad of the template's
// size, placed by the actor (position, angle, scale, flip) and the base
// template's offset and angle offset, whose texture coordinates step
// through the entries of the material's texture atlas at frameSpeed entries
// per update.
//
// The number of entries is known once the texture is loaded: until then the
// component asks again at every update and the flip-book stands still.

namespace ZOR
{
class AtlasAnimationComponent_Template;

class AtlasAnimationComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AtlasAnimationComponent, GraphicComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Corners of the quad.
    enum Corner : u32
    {
        Corner_TopLeft = 0,
        Corner_BottomLeft = 1,
        Corner_BottomRight = 2,
        Corner_TopRight = 3,
    };

    AtlasAnimationComponent() = default;
    ~AtlasAnimationComponent() override = default;

    bool needsDraw() const override { return true; }
    // The base's update; then either the entry count is learnt (nothing
    // moves this update) or the quad is placed and the flip-book advances;
    // finally the actor's box grows by the quad.
    void Update(f32 dt) override;
    // Queues the quad of the current entry (the colour factor's alpha times
    // the component's alpha) at the actor's depth plus the depth offset.
    void batchPrimitives(const vector<View*>& views) override;
    // The base's load, then the quad batch with the template's material,
    // the corners and the box.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void validate(bool& ok) override { ok = true; }

    // The corners from the actor's transform and the template's size.
    void updatePosition();
    // Advances the entry by frameSpeed entries per update of length dt
    // (nothing for dt <= 0 or an unknown entry count).
    void updateAnimation(f32 dt);
    // Grows the actor's box by the four corners.
    void updateAABB();

    const Vec2d& getCorner(u32 corner) const { return m_corners[corner < 4 ? corner : 3]; }
    u32 getFrameIndex() const { return m_frameIndex; }
    void setFrameIndex(u32 index) { m_frameIndex = index; }
    // 0 while the entry count is not known.
    u32 getFrameCount() const { return m_frameCount; }
    f32 getFrameTime() const { return m_frameTime; }
    const AtlasDynamicObject& getAtlasObject() const { return m_atlasObject; }
    AtlasDynamicObject& getAtlasObject() { return m_atlasObject; }
    const AtlasAnimationComponent_Template* getAtlasTemplate() const;

protected:
    AtlasDynamicObject m_atlasObject;
    Vec2d m_corners[4] = {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    u32 m_frameIndex = 0;
    u32 m_frameCount = 0;
    f32 m_frameTime = 0.0f;
};

class AtlasAnimationComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AtlasAnimationComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AtlasAnimationComponent)

public:
    AtlasAnimationComponent_Template() = default;
    ~AtlasAnimationComponent_Template() override = default;

    // Loads the material (into the actor template's resources).
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    GFXMaterialSerializable m_atlasMaterial;
    // Atlas entries advanced per update: 1 one entry each update, 0.5 one
    // every second update.
    f32 m_frameSpeed = 1.0f;
    f32 m_quadWidth = 1.0f;
    f32 m_quadHeight = 1.0f;

private:
    bool m_materialLoaded = false;
};
} // namespace ZOR
