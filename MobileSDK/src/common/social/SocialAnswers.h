#pragma once

// The readers of the social networks' and the account service's answers,
// each apart from the request that fetched it (the workers call them with
// the answer's text; the fuzz targets call them with any bytes). Records
// they make come from the SDK's memory hooks and belong to the caller.

#include "common/SDKTypes.h"
#include "common/social/SocialTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct _json_value;

namespace MobileSDKAPI
{
namespace SocialAnswers
{
// Facebook friends: appends the entries of the answer's "data" array to the
// list (null: nothing), each of that friend type.
void FacebookFriends(Array_msdk_UserInfo* list, const std::string& body, uint32_t friendType);
// Frees a friends list and its records.
void FreeFriends(Array_msdk_UserInfo* list);
// Facebook "/me": a new user record of the answer's object, null when the
// answer is not a JSON object.
msdk_UserInfo* FacebookMe(const std::string& body);
// Facebook like check: MSDK_LIKED when the answer names the page (an object
// of at least two members), MSDK_NOT_LIKED otherwise.
msdk_Result FacebookLike(const std::string& body);
// Facebook app requests: the entries of the answer's "data" array into the
// (empty) list; false when the answer is not JSON.
bool FacebookAppRequests(const std::string& body, Array_msdk_AppRequest* list);
// Frees an app-request list and its records.
void FreeAppRequests(Array_msdk_AppRequest* list);
// Facebook request read: the key-value pairs of the JSON text held in the
// answer's "data" member into the (empty) pairs.
void FacebookRequestData(const char* text, size_t length, Array_msdk_key_value& pairs);
// Frees the pairs' texts and block.
void FreePairs(Array_msdk_key_value& pairs);
// Facebook scores: the entries of the answer's "data" array of the
// application appId into the (empty) list; with window, at most count
// entries around the player myId. False when the answer has no such array.
bool FacebookScores(const _json_value* root, bool window, unsigned int count, const std::string& appId,
                    const char* myId, Array_msdk_Score* list);
// Frees a score list and its records.
void FreeScores(Array_msdk_Score* list);
// Account service: whether the answer refuses the access token (its
// "reason" names it), so that the request is sent again after a new sign-in.
bool ProfileTokenRefused(const char* text, size_t length);
// Account service playing friends: an array answer replaces the server's
// friends list (UserProfileManager::s_friends); false, nothing changed, for
// any other answer.
bool ProfilePlayingFriends(const char* text, size_t length);
// Frees the server's friends list.
void FreeProfileFriends();
// Sina Weibo: the "uid" of the account answer ("" when none).
std::string WeiboUid(const std::string& body);
// Sina Weibo post: MSDK_SUCCESS for a JSON answer without "error".
msdk_Result WeiboPostResult(const char* text, size_t length);
// Sina Weibo friends: the answer's "users" into the (empty) list.
void WeiboFriends(const std::string& body, Array_msdk_UserInfo* list);
} // namespace SocialAnswers
} // namespace MobileSDKAPI
