#pragma once

#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"

// System-message manager of the iOS build. The game's manager derives from
// it and builds the boxes of the game's contexts; this level builds none of
// its own (every context answers null) and checks no disk space.

namespace ZOR
{
class TRCManagerAdapter_iOS : public TRCManagerAdapter
{
public:
    TRCManagerAdapter_iOS() = default;
    ~TRCManagerAdapter_iOS() override = default;

    // The base's init.
    void init() override;
    void term() override {}
    TRCMessage_Base* internal_buildAndAddMessage(ErrorContext context) override;
    bool checkSpaceDisk(ErrorContext context, u32 size) override;
    using TRCManagerAdapter::checkSpaceDisk;
};
} // namespace ZOR
