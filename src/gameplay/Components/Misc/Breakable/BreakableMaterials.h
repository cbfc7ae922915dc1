#pragma once

#include "core/serializer/CSerializerObject.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/material/GFXMaterialSerializable.h"

// The materials of breakable blocks and of their fragments, as the stack
// templates cook them.

namespace ZOR
{
// Their diffuse textures for editors ("blockTexture", "fragmentTexture"),
// then the "blockMaterial" and "fragmentMaterial" groups.
inline void serializeBreakableMaterials(CSerializerObject* serializer, u32 flags,
                                        GFXMaterialSerializable& blockMaterial,
                                        GFXMaterialSerializable& fragmentMaterial)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
    {
        serializer->Serialize("blockTexture", blockMaterial.getTexturePath(TEXSET_ID_DIFFUSE));
        serializer->Serialize("fragmentTexture", fragmentMaterial.getTexturePath(TEXSET_ID_DIFFUSE));
    }
    serializer->endMeetsConditionFlags();
    if (serializer->OpenGroup("blockMaterial"))
    {
        blockMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("fragmentMaterial"))
    {
        fragmentMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}
} // namespace ZOR
