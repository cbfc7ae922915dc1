#pragma once

// The SDK's analytics front: named events with text parameters go to every
// registered analytics service, visited in ascending service order. One
// service exists, the analytics client of the device (FlurryBindings.h),
// registered at initialisation when the product configuration holds its
// application key.

#include "common/SDKTypes.h"

#include <map>

struct msdk_key_value
{
    char* key;
    char* value;
};
// count, then count pointers to elements; any pointer may be null.
struct PointerArray_msdk_key_value
{
    unsigned int count;
    msdk_key_value** elements;
};
struct msdk_key_value_s32
{
    char* key;
    int value;
};
struct PointerArray_msdk_key_value_s32
{
    unsigned int count;
    msdk_key_value_s32** elements;
};
struct msdk_key_value_u32
{
    char* key;
    unsigned int value;
};
struct PointerArray_msdk_key_value_u32
{
    unsigned int count;
    msdk_key_value_u32** elements;
};
struct msdk_key_value_float
{
    char* key;
    float value;
};
struct PointerArray_msdk_key_value_float
{
    unsigned int count;
    msdk_key_value_float** elements;
};

// One analytics service's table; a null entry is skipped.
struct msdk_TrackingInterface
{
    void (*Init)();
    void (*TrackEvent)(const char* name, const PointerArray_msdk_key_value* keyValues, signed char timed);
    void (*TrackTypedEvent)(const char* name, const PointerArray_msdk_key_value* keyValues,
                            const PointerArray_msdk_key_value_s32* signedValues,
                            const PointerArray_msdk_key_value_u32* unsignedValues,
                            const PointerArray_msdk_key_value_float* floatValues, signed char timed);
    void (*EndTimedEvent)(const char* name, const PointerArray_msdk_key_value* keyValues);
    void (*Stop)();
    msdk_TrackingInterface* (*CreateInstance)();
};

namespace MobileSDKAPI
{
namespace Tracking
{
// The registered services' tables (owned), by service.
extern std::map<msdk_Service, msdk_TrackingInterface*> trackingServices;
} // namespace Tracking
} // namespace MobileSDKAPI

// Registers the device's analytics client for MSDK_FLURRY, unless the service
// is switched off or the product configuration has no application key.
void Analytics_ActivateFlurry();
// Sets (replaces) a service's table; the replaced one is not freed. Null
// changes nothing.
void Analytics_RegisterInterface(msdk_Service service, msdk_TrackingInterface* table);
void Analytics_Init();
void Analytics_TrackEvent(const char* name, const PointerArray_msdk_key_value* keyValues, signed char timed);
void Analytics_TrackCustomEvent(const char* name, const PointerArray_msdk_key_value* keyValues, signed char timed);
void Analytics_Stop();
// Forgets every registered service (tests and uninitialisation).
void Analytics_Clear();
