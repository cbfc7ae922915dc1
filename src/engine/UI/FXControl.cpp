#include "engine/UI/FXControl.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
namespace
{
bool holdsValidId(const vector<StringID>& ids)
{
    for (u32 i = 0; i < ids.size(); ++i)
    {
        if (ids[i].isValid())
            return true;
    }
    return false;
}
} // namespace

void FXControl::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("stopOnAnimChange", m_stopOnAnimChange);
    serializer->Serialize("oncePerAnim", m_oncePerAnim);
    serializer->Serialize("useCustomPrimitiveParam", m_useCustomPrimitiveParam);
    serializer->Serialize("singleInstance", m_singleInstance);
    serializer->Serialize("useActorBase", m_useActorBase);
    serializer->Serialize("speedLinked", m_speedLinked);
    serializer->Serialize("alwaysSetAngle", m_alwaysSetAngle);
    serializer->Serialize("followAlpha", m_followAlpha);
    serializer->Serialize("boneName", m_boneName);
    serializer->Serialize("boneAngleMode", m_boneAngleMode);
    serializer->Serialize("soundNames", m_soundNames, flags);
    serializer->Serialize("fxNames", m_fxNames, flags);
    serializer->Serialize("fluidNames", m_fluidNames, flags);
    serializer->Serialize("spareId1", m_spareId1);
    serializer->Serialize("spareId2", m_spareId2);
    serializer->Serialize("ownerTag", m_ownerTag);
    serializer->Serialize("spareFlag1", m_spareFlag1);
    serializer->Serialize("keepSoundsOnStop", m_keepSoundsOnStop);
    serializer->Serialize("spareFlag2", m_spareFlag2);
}

void FXControl::init()
{
    m_contentFlags = 0;
    if (holdsValidId(m_soundNames))
        m_contentFlags |= Content_Sound;
    if (holdsValidId(m_fxNames))
        m_contentFlags |= Content_Fx;
    if (holdsValidId(m_fluidNames))
        m_contentFlags |= Content_Fluid;
    if (m_spareId1.isValid())
        m_contentFlags |= Content_Spare1;
    if (m_spareId2.isValid())
        m_contentFlags |= Content_Spare2;
}
} // namespace ZOR
