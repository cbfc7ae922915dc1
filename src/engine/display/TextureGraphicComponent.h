#pragma once

#include "core/file/Path.h"
#include "core/math/Angle.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/Quad2DPrim.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/material/GFXMaterialSerializable.h"

// TextureGraphicComponent: one textured quad per frame, either in the world
// (spinning about three axes, tinted, placed by one of nine anchor points)
// or, when the actor or the template asks for 2D, on screen in a 2D layer.
// The texture comes from the template's material or from a material of the
// instance; a sprite index picks a rectangle of the texture's UV atlas and
// the material's UV animation scrolls the rectangle. Game code shows and
// hides the quad with the visible flag and swaps materials and textures at
// run time (the movie player hands it each decoded frame with setMaterial).

namespace ZOR
{
class Texture;
class TextureGraphicComponent_Template;

class TextureGraphicComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(TextureGraphicComponent, GraphicComponent, 0x7B48A9AEu)
    ZOR_DECLARE_SERIALIZE()

public:
    // Which point of the quad sits at the actor.
    enum Anchor : i32
    {
        Anchor_TopLeft = 0,
        Anchor_Center = 1,
        Anchor_MiddleLeft = 2,
        Anchor_MiddleRight = 3,
        Anchor_TopCenter = 4,
        Anchor_TopRight = 5,
        Anchor_BottomCenter = 6,
        Anchor_BottomLeft = 7,
        Anchor_BottomRight = 8,
    };

    // The atlas index that picks no rectangle.
    static constexpr u32 NoSpriteIndex = 0xFFFFFFFFu;
    // A UV pair whose midpoint passes this is brought back by a whole period.
    static constexpr f32 UVWrapPeriod = 8.0f;

    TextureGraphicComponent();
    ~TextureGraphicComponent() override = default;

    bool needsUpdate() const override { return true; }
    // 3D unless the actor or the template draws in 2D.
    bool needsDraw() const override { return !needsDraw2D(); }
    bool needsDraw2D() const override;
    bool needsDraw2DNoScreenRatio() const override;
    // Fade, quad colour, placement, angles, UV scroll, spin, box.
    void Update(f32 dt) override;
    // The quad into the views' main lists (3D) or 2D lists, while visible
    // and textured with a loaded texture.
    void batchPrimitives(const vector<View*>& views) override;
    void batchPrimitives2D(const vector<View*>& views) override;
    // The base's load, then the material (the instance's when it names a
    // texture, else the template's), the rotation and the placement.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // Unloads the instance material when it names a texture, then the base.
    void onActorClearComponents() override;
    // Applies the atlas rectangle of the current sprite index.
    void onResourceLoaded() override;

    // ---- material and texture
    const GFX_MATERIAL& getMaterial() const { return m_drawMaterial; }
    // Draws with a copy of the material; the pass flags are derived again.
    void setMaterial(const GFX_MATERIAL& material);
    // As setMaterial; null goes back to the instance material when it names
    // a texture, else to the template's.
    void setSwapMaterial(const GFX_MATERIAL* material);
    // Loads the instance material for a new texture path (only with an
    // actor) and draws with it; nothing when the path is already set.
    void setTextureFile(const Path& path);
    void getTextureFile(Path& path) const;
    // Slot 0 of the drawn material.
    void setOverideMaterialTexture(Texture* texture);
    // The atlas rectangle of the index as the quad's UVs; false (UVs kept)
    // without a texture, an atlas or that entry. The index is kept either
    // way and applied again when the texture has loaded.
    bool setNewSpriteIndex(u32 index);
    u32 getCurrentSpriteIndex() const { return m_currentSpriteIndex; }

    // ---- placement
    // The template's size.
    Vec2d getSize() const;
    // Offset of the quad's centre from the pivot for the anchor (y up in 3D,
    // down in 2D); other anchor values behave as the centre.
    Vec2d computeMiddleCenterOffset(const Vec2d& size) const;
    Anchor getAnchor() const { return m_anchor; }
    void setAnchor(Anchor anchor) { m_anchor = anchor; }
    bool isVisible() const { return m_visible; }
    // Game code shows and hides the quad; it still updates and grows the box.
    void setVisible(bool visible) { m_visible = visible; }

    const Quad3DPrim& getQuad() const { return m_quad; }
    const Quad2DPrim& getQuad2D() const { return m_quad2D; }
    const Vec3d& getCurrentRotation() const { return m_currentRotation; }
    GFXMaterialSerializable& getInstanceMaterial() { return m_instanceMaterial; }
    u32 getSpriteIndex() const { return m_spriteIndex; }
    void setSpriteIndex(u32 index) { m_spriteIndex = index; }

protected:
    const TextureGraphicComponent_Template* getTextureTemplate() const;
    // Whether the drawn material's first texture exists and is loaded.
    bool hasLoadedTexture() const;
    // Steps 4 to 6 of the update: size, position and scaled size.
    void placeQuad();
    void updateAABB();

    GFXMaterialSerializable m_instanceMaterial;
    GFX_MATERIAL m_drawMaterial;
    u32 m_spriteIndex = NoSpriteIndex;
    u32 m_currentSpriteIndex = NoSpriteIndex;
    Quad3DPrim m_quad;
    Quad2DPrim m_quad2D;
    Vec3d m_currentRotation = Vec3d(0.0f, 0.0f, 0.0f);
    Anchor m_anchor = Anchor_Center;
    bool m_visible = true;
};

class TextureGraphicComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TextureGraphicComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TextureGraphicComponent)

public:
    TextureGraphicComponent_Template() = default;
    ~TextureGraphicComponent_Template() override = default;

    // After the base's shadow material, the quad's material when it names a
    // texture; unloaded before the base's.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    GFXMaterialSerializable m_quadMaterial;
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Angle m_rotationX;
    Angle m_rotationY;
    Angle m_rotationZ;
    // Radians per second.
    f32 m_spinX = 0.0f;
    f32 m_spinY = 0.0f;
    f32 m_spinZ = 0.0f;
    Vec2d m_size = Vec2d(1.0f, 1.0f);
    f32 m_quadDepth = 0.0f;
    bool m_draw2D = false;
    bool m_draw2DNoScreenRatio = false;

private:
    bool m_quadMaterialLoaded = false;
};
} // namespace ZOR
