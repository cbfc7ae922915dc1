#pragma once

#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"

// System-message manager of the iOS build: builds the message of each error
// context it handles (the message boxes come with the system messages).

namespace ZOR
{
class TRCMessage_Base;

class TRCManagerAdapter_iOS : public TRCManagerAdapter
{
public:
    TRCManagerAdapter_iOS() = default;
    ~TRCManagerAdapter_iOS() override = default;

    // The base's init.
    void init() override;
    void term() override {}
    // No context has a message yet: null.
    virtual TRCMessage_Base* internal_buildAndAddMessage(ErrorContext context);
    bool checkSpaceDisk(ErrorContext context, u32 size) override;
};
} // namespace ZOR
