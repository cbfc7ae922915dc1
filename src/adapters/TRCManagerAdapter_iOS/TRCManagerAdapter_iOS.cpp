#include "adapters/TRCManagerAdapter_iOS/TRCManagerAdapter_iOS.h"

namespace ZOR
{
void TRCManagerAdapter_iOS::init()
{
    TRCManagerAdapter::init();
}

TRCMessage_Base* TRCManagerAdapter_iOS::internal_buildAndAddMessage(ErrorContext context)
{
    (void)context;
    return nullptr;
}

bool TRCManagerAdapter_iOS::checkSpaceDisk(ErrorContext context, u32 size)
{
    (void)context, (void)size;
    return false;
}
} // namespace ZOR
