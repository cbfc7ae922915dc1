#pragma once

#include "core/file/Path.h"
#include "core/serializer/SerializerMacros.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/material/GFXMaterialParams.h"

// The cooked form of a material inside templates and components: texture
// paths, the shader template's path and a few switches. onLoaded turns it
// into a live material (textures and template acquired); before onLoaded and
// after onUnLoaded the material has empty slots and the default template.

namespace ZOR
{
class ResourceContainer;

// The texture paths of a material: slots 0 to 7 and a ninth path that is
// read and kept but never turned into a texture.
struct GFXMaterialTexturePathSet
{
    ZOR_DECLARE_SERIALIZE_STRUCT(GFXMaterialTexturePathSet)

public:
    static constexpr u32 PathCount = 9;
    Path m_paths[PathCount];

    Path& getTexturePath(TextureSetSubID slot) { return m_paths[slot < PathCount ? slot : PathCount - 1]; }
    const Path& getTexturePath(TextureSetSubID slot) const { return m_paths[slot < PathCount ? slot : PathCount - 1]; }
};

class GFXMaterialSerializable : public GFX_MATERIAL
{
    ZOR_DECLARE_SERIALIZE_STRUCT(GFXMaterialSerializable)

public:
    GFXMaterialSerializable() = default;

    // Builds the texture set from the paths, acquires the shader template of
    // the shader path and sets it, adds the textures to the owner's container
    // when there is one and copies the parameter block into the material.
    void onLoaded(ResourceContainer* owner);
    // Removes the textures from the owner's container when there is one,
    // empties the texture set, sets the default template and releases the
    // previous one.
    void onUnLoaded(ResourceContainer* owner);

    GFXMaterialTexturePathSet& getTexturePathSet() { return m_texturePathSet; }
    const GFXMaterialTexturePathSet& getTexturePathSet() const { return m_texturePathSet; }
    // The path of one texture slot (owners read a legacy texture path into
    // slot 0 before the material).
    Path& getTexturePath(TextureSetSubID slot) { return m_texturePathSet.getTexturePath(slot); }
    // The material as its owners serialize it: editor data names the
    // diffuse texture ("texture") in front of the material itself.
    void serializeWithLegacyTexture(CSerializerObject* serializer, u32 flags);
    const Path& getShaderPath() const { return m_shaderPath; }
    void setShaderPath(const Path& path) { m_shaderPath = path; }
    GFXMaterialSerializableParam& getSerializedParam() { return m_serializedParam; }
    const GFXMaterialSerializableParam& getSerializedParam() const { return m_serializedParam; }

private:
    GFXMaterialTexturePathSet m_texturePathSet;
    Path m_shaderPath;
    GFXMaterialSerializableParam m_serializedParam;
};
} // namespace ZOR
