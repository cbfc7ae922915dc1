#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"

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
} // namespace ZOR
