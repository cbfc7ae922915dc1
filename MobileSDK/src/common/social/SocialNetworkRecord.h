#pragma once

#include "common/social/SocialTypes.h"

#include <map>

// The record a social network binding describes itself with (one table of
// plain function pointers per family of operations), and the map the social
// connection front keeps them in. The bindings make their record here, so
// that they need nothing of the front that registers them.

namespace MobileSDKAPI
{
using SocialNetworkMap = std::map<msdk_Service, msdk_SocialNetwork*>;
// A new zero-filled record and tables (msdk_Alloc); a table is made only for
// a set flag.
msdk_SocialNetwork* CreateSocialNetwork(bool connection, bool friends, bool achievements, bool communication,
                                        bool scores);
// Frees a record and its tables (msdk_Free); nothing for null.
void DestroySocialNetwork(msdk_SocialNetwork* network);
} // namespace MobileSDKAPI
