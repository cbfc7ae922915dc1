#include "QD2/gameplay_5/Misc/QD2_GameMaterial.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void QD2_GameMaterial_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GameMaterial_Template");
    GameMaterial_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GameMaterial_Template");
    // Positional: every value is read and written in its place.
    serializer->Serialize("bounceSurface", m_bounceSurface);
    serializer->SerializeEnum("reservedMode", m_reservedMode);
    serializer->Serialize("reservedFlag1", m_reservedFlag1);
    serializer->Serialize("reservedFlag2", m_reservedFlag2);
    serializer->Serialize("reservedFlag3", m_reservedFlag3);
    serializer->Serialize("reservedFlag4", m_reservedFlag4);
    serializer->Serialize("reservedFlag5", m_reservedFlag5);
    serializer->Serialize("reservedFlag6", m_reservedFlag6);
    serializer->Serialize("reservedFlag7", m_reservedFlag7);
    serializer->Serialize("reservedFlag8", m_reservedFlag8);
    serializer->Serialize("reservedFlag9", m_reservedFlag9);
    serializer->Serialize("reservedFlag10", m_reservedFlag10);
    serializer->Serialize("reservedFlag11", m_reservedFlag11);
    serializer->Serialize("reservedFlag12", m_reservedFlag12);
    serializer->Serialize("reservedFlag13", m_reservedFlag13);
    serializer->Serialize("hitLevel", m_hitLevel);
    serializer->Serialize("reservedValue1", m_reservedValue1);
    serializer->Serialize("reservedValue2", m_reservedValue2);
    serializer->Serialize("reservedFlag14", m_reservedFlag14);
    serializer->Serialize("reservedValue3", m_reservedValue3);
    serializer->Serialize("reservedFlag15", m_reservedFlag15);
    serializer->Serialize("reservedFlag16", m_reservedFlag16);
    serializer->Serialize("reservedFlag17", m_reservedFlag17);
    serializer->Serialize("reservedFlag18", m_reservedFlag18);
    serializer->Serialize("reservedFlag19", m_reservedFlag19);
    serializer->Serialize("reservedFlag20", m_reservedFlag20);
    serializer->Serialize("reservedFlag21", m_reservedFlag21);
    serializer->Serialize("reservedValue4", m_reservedValue4);
    serializer->Serialize("reservedValue5", m_reservedValue5);
    serializer->Serialize("reservedFlag22", m_reservedFlag22);
    serializer->Serialize("reservedValue6", m_reservedValue6);
    serializer->Serialize("reservedValue7", m_reservedValue7);
}
} // namespace ZOR
