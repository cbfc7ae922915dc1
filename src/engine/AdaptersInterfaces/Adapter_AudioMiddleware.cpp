#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"

#include "core/string/StringID.h"

namespace ZOR
{
Adapter_AudioMiddleware::Adapter_AudioMiddleware()
{
    _instance = this;
}

Adapter_AudioMiddleware::~Adapter_AudioMiddleware()
{
    if (_instance == this)
        _instance = nullptr;
}

void Adapter_AudioMiddleware::helper_setSwitch(const StringID& groupGuid, const StringID& valueGuid, ObjectRef object)
{
    if (!groupGuid.isValid() || !valueGuid.isValid())
        return;
    setRtpc(getIDFromGUID(groupGuid), getIDFromGUID(valueGuid), object);
}
} // namespace ZOR
