#pragma once

#include "engine/display/GFXMaterial.h"
#include "engine/display/GraphicComponent.h"

// TextureGraphicComponent: a graphic component drawing one textured quad with
// its own material. Other components (the movie player) copy the material,
// change a texture slot and hand it back with setMaterial.

namespace ZOR
{
class TextureGraphicComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TextureGraphicComponent, GraphicComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    TextureGraphicComponent() = default;
    ~TextureGraphicComponent() override = default;

    bool needsDraw() const override { return true; }
    // The base's load, then the material from the template.
    void onActorLoaded(Pickable::HotReloadType kind) override;

    const GFX_MATERIAL& getMaterial() const { return m_material; }
    // Takes a copy of the material.
    void setMaterial(const GFX_MATERIAL& material) { m_material = material; }

protected:
    GFX_MATERIAL m_material;
};

class TextureGraphicComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TextureGraphicComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TextureGraphicComponent)

public:
    TextureGraphicComponent_Template() = default;
    ~TextureGraphicComponent_Template() override = default;

    // Material the components start with.
    GFX_MATERIAL m_material;
};
} // namespace ZOR
