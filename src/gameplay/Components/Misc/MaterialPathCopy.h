#pragma once

#include "core/file/Path.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/display/material/GFXMaterialSerializable.h"

namespace ZOR
{
// A drawn template's material as it cooks: the editors' copy of the
// material's path ("materialPathCopy", editor data only), then the material
// itself in its group "material".
inline void serializeMaterialWithPathCopy(CSerializerObject* serializer, u32 flags, Path& pathCopy,
                                          GFXMaterialSerializable& material)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
        serializer->Serialize("materialPathCopy", pathCopy);
    serializer->endMeetsConditionFlags();
    if (serializer->OpenGroup("material"))
    {
        material.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}
} // namespace ZOR
