// Reads arbitrary bytes as a remote notification's payload, as the device
// hands it over (parsed JSON). Whatever the payload, the text the SDK keeps
// for the game is JSON again: one array holding one object.
#include "FuzzSupport.h"
#include "common/ios/AppleNotification.h"
#include "platform/system/NotificationCenter.h"

#include <json.h>

#include <cstddef>
#include <cstdint>
#include <string>

using ZOR::Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZOR::Fuzz::quietLog();
    if (size > 1 << 16)
        return 0;
    json_value* payload = json_parse(reinterpret_cast<const json_char*>(data), size);
    if (payload == nullptr)
        return 0;
    MobileSDKAPI::Notifications::AppleNotification_Reset();
    MobileSDKAPI::Notifications::AppleNotification_ProcessPush(payload, -1);
    const std::string kept = MobileSDKAPI::Notifications::AppleNotification_WaitingPushPayload();
    if (!kept.empty())
    {
        json_value* again = json_parse(kept.c_str(), kept.size());
        check(again != nullptr);
        check(again->type == json_array && again->u.array.length == 1 && again->u.array.values[0]->type == json_object);
        json_value_free(again);
    }
    json_value_free(payload);
    return 0;
}
