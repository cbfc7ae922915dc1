#pragma once

#include <cstdint>

// The SDK's status, result, network and request-type enumerations and their
// texts. Every text function returns a constant text, "" for a value outside
// its table.

enum msdk_Status : int32_t
{
    MSDK_IN_PROGRESS = 1,
    MSDK_ENDED = 2,
    MSDK_ID_OUT_OF_RANGE = 3,
    MSDK_NOT_ALLOCATED = 4,
};

enum msdk_Result : int32_t
{
    MSDK_SUCCESS = 0,
    MSDK_USER_CANCEL = 1,
    MSDK_USER_CLOSE = 2,
    MSDK_NETWORK_ERROR = 3,
    MSDK_BAD_PLIST_FILE = 4,
    MSDK_NETWORK_NOT_CONNECTED = 5,
    MSDK_NETWORK_NOT_FOUND = 6,
    MSDK_NOT_AUTHORIZED = 7,
    MSDK_BAD_PARAMETER = 8,
    MSDK_USER_UNACTIVATED = 9,
    MSDK_UNKNOW_ERROR = 10,
    MSDK_MISSING_TARROW_PRODUCT_KEY = 13,
    MSDK_LIKED = 14,
    MSDK_NOT_LIKED = 15,
    MSDK_NOT_INITIALIZED = 16,
    MSDK_TIMEOUT = 17,
    MSDK_REQUEST_NOT_ENDED = 18,
    MSDK_XBL_XBL_UPDATE_REQUIRED = 19,
    MSDK_XBL_APP_UPDATE_REQUIRED = 20,
    MSDK_SUCCESS_OFFLINE = 21,
    MSDK_AD_UNAVAILABLE = 23,
};

enum msdk_Service : int32_t
{
    MSDK_NOT_A_NETWORK = 0,
    MSDK_FACEBOOK = 1,
    MSDK_GAME_CENTER = 2,
    MSDK_GAME_CIRCLE = 3,
    MSDK_GAME_SERVICES = 4,
    MSDK_GOOGLE_ANALYTICS = 5,
    MSDK_FLURRY = 6,
    MSDK_MAGNET = 7,
    MSDK_APPSPERSE = 8,
    MSDK_TAPJOY = 9,
    MSDK_TRIALPAY = 10,
    MSDK_XBOX_LIVE = 11,
    MSDK_SINA_WEIBO = 12,
    MSDK_SERVER_NOTIFICATION = 13,
    MSDK_LOCAL_NOTIFICATION = 14,
    MSDK_PELLAM = 15,
    MSDK_TARROW = 16,
};

// The kind of request a pool holds; each service fixes its pools' values.
// MSDK_REQUEST_FREE marks a free slot and is never a pool's type.
enum msdk_RequestType : int32_t
{
    MSDK_REQUEST_FREE = 27,
};

const char* msdk_NetworkId_string(msdk_Service service);
// Covers 0 to 14 only ("" for 15 and 16).
const char* msdk_Service_string(msdk_Service service);
const char* msdk_Status_string(msdk_Status status);
const char* msdk_Result_string(msdk_Result result);
// The short name for 1 to 11 ("" where the network has none).
const char* msdk_NetworkIdToStr(msdk_Service service);
// The inverse of msdk_NetworkIdToStr by exact comparison; 0 otherwise.
msdk_Service msdk_StrToNetworkId(const char* name);
