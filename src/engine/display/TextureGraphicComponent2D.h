#pragma once

#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "engine/display/GraphicComponent.h"
#include "engine/resources/ResourceID.h"

// TextureGraphicComponent2D: loads a texture and keeps a pixel size taken
// from percentages of the window, which it derives once from a size given on
// a 1280 x 720 reference screen; it grows the actor's box to that size. It
// answers that it draws in 2D but queues nothing itself.

namespace ZOR
{
class TextureGraphicComponent2D_Template;

class TextureGraphicComponent2D : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TextureGraphicComponent2D, GraphicComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // The reference screen the reference size is measured on.
    static constexpr f32 ReferenceWidth = 1280.0f;
    static constexpr f32 ReferenceHeight = 720.0f;

    enum PlacementMode : i32
    {
        PlacementMode_0 = 0,
        PlacementMode_1 = 1,
        PlacementMode_2 = 2,
        PlacementMode_3 = 3,
    };

    TextureGraphicComponent2D() = default;
    ~TextureGraphicComponent2D() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return true; }
    // Once the texture is loaded: the percentages from the reference size on
    // the first update, then the pixel size from the window, which grows the
    // actor's box.
    void Update(f32 dt) override;
    // The instance's texture (or the template's) as the resource.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // Removes the instance's own texture resource, then the base.
    void onActorClearComponents() override;

    // Percentages = actor scale x reference size x 100 / (1280, 720), then
    // the pixel size (only while the texture is loaded).
    void setScreenPourcentValues();

    const Vec2d& getScreenPercent() const { return m_screenPercent; }
    void setScreenPercent(const Vec2d& percent) { m_screenPercent = percent; }
    const Vec2d& getPixelSize() const { return m_pixelSize; }
    const Vec2d& getReferenceSize() const { return m_referenceSize; }
    void setReferenceSize(const Vec2d& size) { m_referenceSize = size; }
    const Path& getTexturePath() const { return m_texturePath; }
    void setTexturePath(const Path& path) { m_texturePath = path; }
    const ResourceID& getTextureResource() const { return m_textureResource; }
    u32 getTemplateValue() const { return m_templateValue; }

protected:
    const TextureGraphicComponent2D_Template* getTexture2DTemplate() const;
    bool isTextureLoaded() const;
    void computePixelSize();

    ResourceID m_textureResource;
    u32 m_templateValue = 0;
    Vec2d m_screenPercent = Vec2d(0.0f, 0.0f);
    Vec2d m_pixelSize = Vec2d(0.0f, 0.0f);
    Vec2d m_referenceSize = Vec2d(0.0f, 0.0f);
    bool m_recompute = false;
    PlacementMode m_placementMode = PlacementMode_0;
    Path m_texturePath;
};

class TextureGraphicComponent2D_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TextureGraphicComponent2D_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TextureGraphicComponent2D)

public:
    TextureGraphicComponent2D_Template() = default;
    ~TextureGraphicComponent2D_Template() override = default;

    // A texture path becomes a texture resource of the actor template.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    Path m_texturePath;
    // Copied into the components; read by nothing.
    u32 m_templateValue = 0;
    ResourceID m_textureResource;
};
} // namespace ZOR
