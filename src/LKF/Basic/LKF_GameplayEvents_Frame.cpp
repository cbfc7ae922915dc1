#include "LKF/Basic/LKF_GameplayEvents_Frame.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
bool serializeConditionSwitch(CSerializerObject* serializer, bool& value)
{
    serializer->Serialize(nullptr, value);
    if (serializer->IamDescriptor())
        return true;
    // A failed read leaves zeros: the fields after the switch are skipped.
    return value && !serializer->hasFailed();
}
} // namespace ZOR
