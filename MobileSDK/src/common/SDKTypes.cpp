#include "common/SDKTypes.h"

#include <cstring>

namespace
{
const char* const s_sdkTypesNetworkNames[] = {"MSDK_NOT_A_NETWORK",
                                              "MSDK_FACEBOOK",
                                              "MSDK_GAME_CENTER",
                                              "MSDK_GAME_CIRCLE",
                                              "MSDK_GAME_SERVICES",
                                              "MSDK_GOOGLE_ANALYTICS",
                                              "MSDK_FLURRY",
                                              "MSDK_MAGNET",
                                              "MSDK_APPSPERSE",
                                              "MSDK_TAPJOY",
                                              "MSDK_TRIALPAY",
                                              "MSDK_XBOX_LIVE",
                                              "MSDK_SINA_WEIBO",
                                              "MSDK_SERVER_NOTIFICATION",
                                              "MSDK_LOCAL_NOTIFICATION",
                                              "MSDK_PELLAM",
                                              "MSDK_TARROW"};

const char* const s_sdkTypesStatusNames[] = {"MSDK_IN_PROGRESS", "MSDK_ENDED", "MSDK_ID_OUT_OF_RANGE",
                                             "MSDK_NOT_ALLOCATED"};

// Indexed by value; null for the reserved values.
const char* const s_sdkTypesResultNames[] = {"MSDK_SUCCESS",
                                             "MSDK_USER_CANCEL",
                                             "MSDK_USER_CLOSE",
                                             "MSDK_NETWORK_ERROR",
                                             "MSDK_BAD_PLIST_FILE",
                                             "MSDK_NETWORK_NOT_CONNECTED",
                                             "MSDK_NETWORK_NOT_FOUND",
                                             "MSDK_NOT_AUTHORIZED",
                                             "MSDK_BAD_PARAMETER",
                                             "MSDK_USER_UNACTIVATED",
                                             "MSDK_UNKNOW_ERROR",
                                             nullptr,
                                             nullptr,
                                             "MSDK_MISSING_TARROW_PRODUCT_KEY",
                                             "MSDK_LIKED",
                                             "MSDK_NOT_LIKED",
                                             "MSDK_NOT_INITIALIZED",
                                             "MSDK_TIMEOUT",
                                             "MSDK_REQUEST_NOT_ENDED",
                                             "MSDK_XBL_XBL_UPDATE_REQUIRED",
                                             "MSDK_XBL_APP_UPDATE_REQUIRED",
                                             "MSDK_SUCCESS_OFFLINE",
                                             nullptr,
                                             "MSDK_AD_UNAVAILABLE"};

const char* const s_sdkTypesShortNames[] = {
    "", "Facebook", "GameCenter", "GameCircle", "GameServices", "GoogleAnalytics", "Flurry",
    "", "",         "Tapjoy",     "",           "XboxLive"};

template <size_t N>
const char* sdkTypesText(const char* const (&table)[N], long index)
{
    if (index < 0 || static_cast<size_t>(index) >= N || table[index] == nullptr)
        return "";
    return table[index];
}
} // namespace

const char* msdk_NetworkId_string(msdk_Service service)
{
    return sdkTypesText(s_sdkTypesNetworkNames, service);
}

const char* msdk_Service_string(msdk_Service service)
{
    return service > MSDK_LOCAL_NOTIFICATION ? "" : sdkTypesText(s_sdkTypesNetworkNames, service);
}

const char* msdk_Status_string(msdk_Status status)
{
    return sdkTypesText(s_sdkTypesStatusNames, static_cast<long>(status) - 1);
}

const char* msdk_Result_string(msdk_Result result)
{
    return sdkTypesText(s_sdkTypesResultNames, result);
}

const char* msdk_NetworkIdToStr(msdk_Service service)
{
    return sdkTypesText(s_sdkTypesShortNames, service);
}

msdk_Service msdk_StrToNetworkId(const char* name)
{
    if (name == nullptr)
        return MSDK_NOT_A_NETWORK;
    static const struct
    {
        const char* name;
        msdk_Service service;
    } s_order[] = {{"Facebook", MSDK_FACEBOOK},      {"GameCenter", MSDK_GAME_CENTER},
                   {"GameCircle", MSDK_GAME_CIRCLE}, {"GameServices", MSDK_GAME_SERVICES},
                   {"XboxLive", MSDK_XBOX_LIVE},     {"Tapjoy", MSDK_TAPJOY},
                   {"Flurry", MSDK_FLURRY},          {"GoogleAnalytics", MSDK_GOOGLE_ANALYTICS}};
    for (const auto& entry : s_order)
    {
        if (std::strcmp(entry.name, name) == 0)
            return entry.service;
    }
    return MSDK_NOT_A_NETWORK;
}
