#pragma once

// The analytics service's bindings: events become calls of the device's
// analytics client, made on the main thread (an event without parameters is
// logged at once on the calling thread).

#include "common/SDKAnalytics.h"

#include <map>
#include <string>

namespace MobileSDKAPI
{
namespace FlurryBindings
{
msdk_TrackingInterface* Flurry_CreateInstance();
void Flurry_Init();
void Flurry_TrackEvent(const char* name, const PointerArray_msdk_key_value* keyValues, signed char timed);
void Flurry_TrackTypedEvent(const char* name, const PointerArray_msdk_key_value* keyValues,
                            const PointerArray_msdk_key_value_s32* signedValues,
                            const PointerArray_msdk_key_value_u32* unsignedValues,
                            const PointerArray_msdk_key_value_float* floatValues, signed char timed);
void Flurry_EndTimedEvent(const char* name, const PointerArray_msdk_key_value* keyValues);

void FlurryStartNewSession(const char* key);
void FlurryLogEvent(const char* name, const std::map<std::string, std::string>& parameters, bool timed);
void FlurryEndTimedEvent(const char* name, const std::map<std::string, std::string>& parameters);
void FlurrySetLogEnabled(bool enabled);
} // namespace FlurryBindings
} // namespace MobileSDKAPI
