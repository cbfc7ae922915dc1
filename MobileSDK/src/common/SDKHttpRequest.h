#pragma once

// The SDK's synchronous HTTP client. A request drives a table of transport
// operations (msdk_HttpInterface); the one transport is libcurl's (SDKCurlHttp.h).
// A request is built, started on a worker thread (never the main thread),
// blocks until the transfer ends and then offers the response body as text.

#include "common/FileSystem.h"

#include <string>

enum msdk_HttpRequestType
{
    MSDK_HTTP_POST = 0,
    MSDK_HTTP_GET = 1,
    MSDK_HTTP_PUT = 2,
    MSDK_HTTP_DELETE = 3,
};

// How the request body was given.
enum msdk_HttpBodyMode
{
    MSDK_HTTP_BODY_BARE = 0,     // a bare record, nothing set yet
    MSDK_HTTP_BODY_BORROWED = 1, // raw body borrowed from the caller
    MSDK_HTTP_BODY_COPIED = 2,   // raw body copied
    MSDK_HTTP_BODY_NONE = 3,     // nothing set yet (a msdk_HttpRequest's record)
};

struct msdk_HttpInterface
{
    void (*Init)();
    void (*UnInit)();
    void (*SetRawData)(msdk_HttpInterface* record, const char* data, bool copy);
    void (*AddParameter)(msdk_HttpInterface* record, const char* name, const char* value);
    void (*AddHeader)(msdk_HttpInterface* record, const char* line);
    void (*Start)(msdk_HttpInterface* record);
    msdk_HttpInterface* (*CreateInstance)();
    void (*DestroyInstance)(msdk_HttpInterface* record);
    void (*UploadFile)(msdk_HttpInterface* record, const char* fileName, msdk_FileArea area, const char* partName);
    void (*UploadBuffer)(msdk_HttpInterface* record, const char* data, unsigned int length, const char* partName);
    const char* url; // borrowed: the caller keeps it alive until the request is destroyed
    msdk_HttpRequestType type;
    char* header; // every response header line, appended, zero-terminated
    unsigned int headerLength;
    char* content; // the response body, zero-terminated; null when the transfer failed
    unsigned int contentLength;
    void* transport;
    int bodyMode; // msdk_HttpBodyMode
    // Whether the answer arrived over TLS with a verified peer on its last
    // hop (false for plain HTTP, a failed transfer or nothing started).
    bool verified;
};

class msdk_HttpRequest
{
public:
    // Stores the prototype record and runs its Init.
    static void RegisterInterface(msdk_HttpInterface* prototype);
    // Runs the prototype's UnInit (the prototype stays registered).
    static void RemoveInterface();

    // A response larger than this (headers or body) fails the request.
    static void SetMaxResponseLength(unsigned int bytes);
    static unsigned int MaxResponseLength();

    explicit msdk_HttpRequest(msdk_HttpRequestType type);
    msdk_HttpRequest(msdk_HttpRequestType type, const char* url);
    ~msdk_HttpRequest();
    msdk_HttpRequest(const msdk_HttpRequest&) = delete;
    msdk_HttpRequest& operator=(const msdk_HttpRequest&) = delete;

    void SetUrl(const char* url);
    void AddParameter(const char* name, const char* value);
    void UploadBuffer(const char* data, unsigned int length, const char* name);
    // Performs the transfer; returns when it has ended.
    void Start();
    // The response body (owned by the request), null when nothing was
    // received or the transfer failed.
    const char* GetResult() const;
    unsigned int GetResultLength() const;
    // True when the answer's last hop was TLS with a verified peer: what an
    // answer may change that says where secrets go or whom to trust.
    bool IsVerified() const;

    static msdk_HttpInterface* s_interface;

private:
    msdk_HttpInterface* m_record = nullptr;
};

// A copy of a URL or a form body fit for the log: the values of parameters
// whose names suggest a secret (token, key, secret, password, signature,
// session, auth) are replaced by "***".
std::string msdk_RedactUrl(const char* url);
