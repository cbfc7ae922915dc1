#include "common/Init.h"
#include "common/SDKLog.h"
#include "common/social/FacebookBinding.h"
#include "common/social/Message.h"
#include "common/social/SocialSupport.h"
#include "platform/files/PhotoAlbum.h"
#include "platform/system/PlatformServices.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace SocialLoginClient = ZOR::SocialLoginClient;

// The web site's base address of Facebook_WallOpen.
static const char* const FACEBOOK_WEB_ADDRESS = "https://www.facebook.com/";

namespace MobileSDKAPI
{
namespace FacebookBinding
{
std::atomic<msdk_Status> wallPostStatus{MSDK_NOT_ALLOCATED};
std::atomic<msdk_Result> wallPostResult{MSDK_UNKNOW_ERROR};

namespace
{
// The share's delegate: 18 until the share ends.
struct FacebookShareDelegate
{
    Social::Signal done;
    std::atomic<int32_t> result{MSDK_REQUEST_NOT_ENDED};

    void finish(int32_t value, const std::vector<std::pair<std::string, std::string>>& results)
    {
        // The results of a completed share, or the error of a failed one.
        std::string described = "{";
        for (const auto& pair : results)
            described += pair.first + " = " + pair.second + "; ";
        described += "}";
        if (value == 0)
        {
            Common_Log(MSDK_LOG_DEBUG, "[FacebookShareDelegate] didCompleteWithResults");
            Common_Log(MSDK_LOG_DEBUG, "[FacebookShareDelegate] Result: %s", described.c_str());
        }
        else if (value == 1)
            Common_Log(MSDK_LOG_DEBUG, "[FacebookShareDelegate] sharerDidCancel");
        else
        {
            Common_Log(MSDK_LOG_ERROR, "[FacebookShareDelegate] didFailWithError");
            Common_Log(MSDK_LOG_ERROR, "[FacebookShareDelegate] Result: %s", described.c_str());
        }
        result = value == 0 || value == 1 ? value : MSDK_UNKNOW_ERROR;
        done.set();
    }
};

// The result first, then the end: a poller that sees 2 reads the outcome.
void facebookEndPost(msdk_Result result)
{
    wallPostResult.store(result);
    wallPostStatus.store(MSDK_ENDED);
}

void facebookWallJob(msdk_Message* message)
{
    msdk_MessageExtras* extras = message ? message->extras : nullptr;
    const bool useDialog = extras == nullptr || extras->useDialog == 1;
    if (message == nullptr)
    {
        facebookEndPost(MSDK_BAD_PARAMETER);
        return;
    }
    if (!SocialLoginClient::hasCurrentToken() && !useDialog)
    {
        Common_Log(MSDK_LOG_ERROR, "WallPost: not signed in, a direct share is impossible");
        facebookEndPost(MSDK_NETWORK_NOT_CONNECTED);
        return;
    }
    auto delegate = std::make_shared<FacebookShareDelegate>();
    if (message->userInfo && message->userInfo->userId)
        Common_Log(MSDK_LOG_DEBUG, "WallPost with to user : %s ", message->userInfo->userId);
    else
        Common_Log(MSDK_LOG_DEBUG, "WallPost with no recipient");
    SocialLoginClient::DialogContent content;
    content.direct = !useDialog;
    const char* failure = nullptr;
    msdk_Result failureResult = MSDK_UNKNOW_ERROR;
    switch (message->shareType)
    {
    case MSDK_FACEBOOK_LINK:
    {
        Common_Log(MSDK_LOG_DEBUG, "WallPost MSDK_FACEBOOK_LINK");
        content.kind = "link";
        std::string title = message->title ? message->title : "";
        std::string description = message->text ? message->text : "";
        if (extras && extras->pictureCount > 0)
        {
            content.fields.emplace_back("image_url", extras->pictures[0]);
            if (extras->pictureCount > 1)
                Common_Log(MSDK_LOG_DEBUG, "Only one image can be add to a share link, other will be ignored");
        }
        if (extras == nullptr || extras->linkCount == 0)
        {
            Common_Log(MSDK_LOG_ERROR, "WallPost MSDK_FACEBOOK_LINK : No link found");
            facebookEndPost(MSDK_BAD_PARAMETER);
            return;
        }
        const msdk_MessageLink* link = extras->links[0];
        if (link->url)
            content.fields.emplace_back("content_url", link->url);
        if (link->name)
            title = link->name;
        if (link->description)
            description = link->description;
        if (link->caption)
            Common_Log(MSDK_LOG_DEBUG, "Warning : Facebook caption not used anymore");
        if (!title.empty())
            content.fields.emplace_back("title", title);
        if (!description.empty())
            content.fields.emplace_back("description", description);
        failure = "WallPost MSDK_FACEBOOK_LINK : No link found";
        failureResult = MSDK_BAD_PARAMETER;
        break;
    }
    case MSDK_FACEBOOK_PHOTO:
    {
        Common_Log(MSDK_LOG_DEBUG, "WallPost MSDK_FACEBOOK_PHOTO");
        content.kind = "photo";
        std::string photo;
        if (extras && extras->pictureCount > 0)
            photo = msdk_FacebookImage_getSharePhoto(extras->pictures[0], true);
        else if (extras && extras->pictureUrlCount > 0)
            photo = msdk_FacebookImage_getSharePhoto(extras->pictureUrls[0], false);
        if (photo.empty())
        {
            Common_Log(MSDK_LOG_ERROR, "WallPost MSDK_FACEBOOK_PHOTO : No photo found");
            facebookEndPost(MSDK_BAD_PARAMETER);
            return;
        }
        content.fields.emplace_back("photo", photo);
        content.fields.emplace_back("user_generated", "1");
        failure = "WallPost MSDK_FACEBOOK_PHOTO : failed";
        break;
    }
    case MSDK_FACEBOOK_VIDEO:
    {
        Common_Log(MSDK_LOG_DEBUG, "WallPost MSDK_FACEBOOK_VIDEO");
        if (extras == nullptr || extras->videoCount == 0 || extras->videos[0] == nullptr)
        {
            Common_Log(MSDK_LOG_ERROR, "WallPost MSDK_FACEBOOK_VIDEO : no video");
            facebookEndPost(MSDK_BAD_PARAMETER);
            return;
        }
        // The video is shared from the saved-photos album.
        const char* video = extras->videos[0];
        if (!ZOR::PhotoAlbum::isVideoCompatible(video))
        {
            Common_Log(MSDK_LOG_ERROR, "WallPost MSDK_FACEBOOK_VIDEO : the photo album does not take the video");
            facebookEndPost(MSDK_UNKNOW_ERROR);
            return;
        }
        std::string asset;
        std::string error;
        if (!ZOR::PhotoAlbum::writeVideo(video, asset, error))
        {
            Common_Log(MSDK_LOG_ERROR, "Error writing image with metadata to Video Library: %s", error.c_str());
            facebookEndPost(MSDK_UNKNOW_ERROR);
            return;
        }
        content.kind = "video";
        content.fields.emplace_back("video_url", asset);
        failure = "WallPost MSDK_FACEBOOK_VIDEO : failed";
        break;
    }
    case MSDK_FACEBOOK_OPEN_GRAPH:
        if (extras == nullptr || extras->openGraph == nullptr)
        {
            Common_Log(MSDK_LOG_ERROR,
                       "Share OGS : missing the action and object, have you call Message_AddActionObjectFacebook ?");
            facebookEndPost(MSDK_BAD_PARAMETER);
            return;
        }
        content.kind = "opengraph";
        content.fields.emplace_back("action", extras->openGraph->action ? extras->openGraph->action : "");
        content.fields.emplace_back("object", extras->openGraph->object ? extras->openGraph->object : "");
        failure = "WallPost open graph story : failed";
        break;
    default:
        Common_Log(MSDK_LOG_ERROR, "WallPost default");
        facebookEndPost(MSDK_BAD_PARAMETER);
        return;
    }
    if (extras)
        for (uint32_t i = 0; i < extras->peopleCount; ++i)
            if (extras->peopleIds[i] && extras->peopleIds[i]->userId)
                content.items.emplace_back(extras->peopleIds[i]->userId);
    const std::string failureLine = failure ? failure : "WallPost : failed";
    Social::RunOnMainThread(
        [content, delegate, failureLine, failureResult]
        {
            // Only the direct share asks first whether it can share; the share
            // dialog is always shown and reports its own failure.
            if (content.direct && !SocialLoginClient::canShowDialog())
            {
                Common_Log(MSDK_LOG_ERROR, "%s", failureLine.c_str());
                delegate->result = failureResult;
                delegate->done.set();
                return;
            }
            SocialLoginClient::showDialog(content, [delegate](int32_t result, const auto& results)
                                          { delegate->finish(result, results); });
        });
    if (!delegate->done.waitFor(Social::s_waitTimeoutMs.load()))
    {
        Common_Log(MSDK_LOG_ERROR, "WallPost: the share did not answer in time");
        facebookEndPost(MSDK_TIMEOUT);
        return;
    }
    facebookEndPost(static_cast<msdk_Result>(delegate->result.load()));
}
} // namespace

std::string msdk_FacebookImage_getSharePhoto(const char* location, bool isFile)
{
    if (location == nullptr || *location == '\0')
        return std::string();
    if (isFile)
    {
        std::ifstream file(location, std::ios::binary);
        if (!file.good())
            return std::string();
    }
    return location;
}
} // namespace FacebookBinding
} // namespace MobileSDKAPI

using namespace MobileSDKAPI;
using namespace MobileSDKAPI::FacebookBinding;

void Facebook_PostWall(msdk_Message* message)
{
    wallPostResult = MSDK_REQUEST_NOT_ENDED;
    wallPostStatus = MSDK_IN_PROGRESS;
    Init::RegisterIosOpenUrlFunction(&FacebookBinding::OpenURL);
    Social::RunInBackground([message] { facebookWallJob(message); });
}

msdk_Status Facebook_StatusWall()
{
    return wallPostStatus;
}

msdk_Result Facebook_ResultWall()
{
    return wallPostResult;
}

void Facebook_ReleaseWall()
{
    wallPostStatus = MSDK_NOT_ALLOCATED;
    wallPostResult = MSDK_UNKNOW_ERROR;
}

void Facebook_EndCommunication() {}

int Facebook_WallOpen(const char* path)
{
    // The network's app when it is installed, its web site otherwise.
    const std::string page = Social::EscapePath(path);
    const std::string app = "fb://profile/" + page;
    const std::string url = ZOR::URLOpener::canOpenURL(app.c_str()) ? app : std::string(FACEBOOK_WEB_ADDRESS) + page;
    ZOR::URLOpener::openURL(url.c_str());
    return 0;
}
