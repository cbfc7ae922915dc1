#pragma once

#include "common/social/SocialTypes.h"

// A post to a social network and the wall front that publishes it through
// the network's communication table (one post at a time).

enum msdk_ShareType : uint32_t
{
    MSDK_FACEBOOK_LINK = 0,
    MSDK_FACEBOOK_PHOTO = 1,
    MSDK_FACEBOOK_VIDEO = 2,
    MSDK_FACEBOOK_OPEN_GRAPH = 3,
};

struct msdk_MessageLink
{
    char* url;
    char* name;
    char* caption;
    char* description;
};

struct msdk_OpenGraphStory
{
    char* action;
    char* object;
};

struct msdk_MessageExtras
{
    uint32_t linkCount;
    msdk_MessageLink** links;
    uint32_t useDialog; // 1: the network's own share dialog
    uint32_t peopleCount;
    msdk_UserInfo** peopleIds;
    uint32_t pictureCount;
    char** pictures;
    uint32_t pictureUrlCount;
    char** pictureUrls;
    uint32_t videoCount;
    char** videos;
    msdk_OpenGraphStory* openGraph;
};

struct msdk_Message
{
    msdk_UserInfo* userInfo;
    char* text;
    char* title;
    uint32_t shareType;
    msdk_MessageExtras* extras;
};

msdk_Message* Message_Create(const char* title, const char* text, const msdk_UserInfo* user);
void Message_AddLink(msdk_Message* message, const char* url);
void Message_AddLinkFacebook(msdk_Message* message, const char* name, const char* caption, const char* description);
void Message_AddPicture(msdk_Message* message, const char* path);
// Appends a video (a file path or a "file://" URL) to the extras; a video
// post shares the first.
void Message_AddVideo(msdk_Message* message, const char* location);
void Message_AddShareType(msdk_Message* message, uint32_t type);
void Message_UseFacebookDialog(msdk_Message* message, int32_t flag);
void Message_Release(msdk_Message* message);
void InitExtras(msdk_Message* message);

void Wall_CallPublish(msdk_Message* message);
msdk_Status Wall_StatusPublish();
msdk_Result Wall_ResultPublish();
void Wall_ReleasePublish();
