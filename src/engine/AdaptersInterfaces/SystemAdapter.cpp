#include "engine/AdaptersInterfaces/SystemAdapter.h"

namespace ZOR
{
SystemAdapter::SystemAdapter()
{
    _instance = this;
    SystemInfo::setProvider(this);
}

SystemAdapter::~SystemAdapter()
{
    SystemInfo::removeProvider(this);
}
} // namespace ZOR
