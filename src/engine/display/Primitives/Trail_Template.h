#pragma once

#include "core/math/Color.h"
#include "core/string/StringID.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/display/material/GFXMaterialSerializable.h"

// The look of a trail: its material, the number of points it keeps, how
// width and alpha run from the head to the tail, the fade-out duration and the
// subdivision and minimum-distance rules of adding points. Owner templates
// hold it and load or unload its material with themselves.

namespace ZOR
{
class ResourceContainer;

class Trail_Template : public TemplateObjBase
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Trail_Template, TemplateObjBase)
    ZOR_DECLARE_SERIALIZE()

public:
    // A spline step of this value turns subdivision off.
    static constexpr f32 NoSplineStep = 1e30f;

    Trail_Template() = default;
    ~Trail_Template() override = default;

    // The material becomes live (textures added to owner's container when
    // there is one) or gives its textures back.
    void onLoaded(ResourceContainer* owner) { m_material.onLoaded(owner); }
    void onUnLoaded(ResourceContainer* owner) { m_material.onUnLoaded(owner); }

    const GFXMaterialSerializable& getMaterial() const { return m_material; }
    GFXMaterialSerializable& getMaterial() { return m_material; }
    u32 getNbFrames() const { return m_nbFrames; }
    u32 getGradientLength() const { return m_gradientLength; }
    f32 getFadeLength() const { return m_fadeLength; }
    f32 getStartWidth() const { return m_startWidth; }
    f32 getEndWidth() const { return m_endWidth; }
    f32 getStartAlpha() const { return m_startAlpha; }
    f32 getEndAlpha() const { return m_endAlpha; }
    f32 getNormalSmoothing() const { return m_normalSmoothing; }
    f32 getShading() const { return m_shading; }
    f32 getSplineStep() const { return m_splineStep; }
    f32 getMinDistance() const { return m_minDistance; }
    const Color& getColor() const { return m_color; }
    const StringID& getUnusedId() const { return m_unusedId; }

    // Cooked fields, public for the tools that build templates.
    GFXMaterialSerializable m_material;
    // Points kept in the ring.
    u32 m_nbFrames = 1;
    // Points over which width, alpha and the texture coordinate run from
    // head to tail; 0: the current number of points.
    u32 m_gradientLength = 0;
    f32 m_fadeLength = 1.0f;
    f32 m_startWidth = 1.0f;
    f32 m_endWidth = 0.0f;
    f32 m_startAlpha = 1.0f;
    f32 m_endAlpha = 1.0f;
    // How much of the previous point's normal a new point keeps (0 to 1).
    f32 m_normalSmoothing = 0.0f;
    // Handed to the adapter with the strip.
    f32 m_shading = 0.0f;
    // Jumps longer than this between the two newest points are subdivided.
    f32 m_splineStep = NoSplineStep;
    // A new point closer than this to the point before the head replaces
    // the head.
    f32 m_minDistance = 0.0f;
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Read and kept; trails do not use it.
    StringID m_unusedId;
};
} // namespace ZOR
