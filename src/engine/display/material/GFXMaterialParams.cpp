#include "engine/display/material/GFXMaterialParams.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void GFX_Vector4::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("x", m_x);
    serializer->Serialize("y", m_y);
    serializer->Serialize("z", m_z);
    serializer->Serialize("w", m_w);
}

void GFX_MaterialParams::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("float0", m_floats[0]);
    serializer->Serialize("float1", m_floats[1]);
    serializer->Serialize("float2", m_floats[2]);
    serializer->Serialize("float3", m_floats[3]);
    serializer->Serialize("int0", m_ints[0]);
    serializer->Serialize("vector0x", m_vectors[0].m_x);
    serializer->Serialize("vector0y", m_vectors[0].m_y);
    serializer->Serialize("vector0z", m_vectors[0].m_z);
    serializer->Serialize("vector0w", m_vectors[0].m_w);
    // The editable form repeats some of the fields under other names; they
    // land in the same storage.
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
    {
        serializer->Serialize("float0", m_floats[0]);
        serializer->Serialize("float1", m_floats[1]);
        serializer->Serialize("float2", m_floats[2]);
        serializer->Serialize("float3", m_floats[3]);
        serializer->Serialize("int0", m_ints[0]);
        serializer->Serialize("float0", m_floats[0]);
        serializer->Serialize("float0", m_floats[0]);
        serializer->Serialize("float1", m_floats[1]);
        serializer->Serialize("float2", m_floats[2]);
        serializer->Serialize("int0", m_ints[0]);
    }
    serializer->endMeetsConditionFlags();
}

void GFXMaterialSerializableParam::SerializeImpl(CSerializerObject* serializer, u32)
{
    // Both cooked values are read into the first value of the block: the
    // second one is what remains.
    serializer->Serialize("value0", m_values[0]);
    serializer->Serialize("value1", m_values[0]);
}
} // namespace ZOR
