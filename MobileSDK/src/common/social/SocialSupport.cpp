#include "common/social/SocialSupport.h"

#include "common/MainThread.h"
#include "common/SDKMemory.h"
#include "core/string/String8.h"
#include "platform/system/WebFetch.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace MobileSDKAPI
{
namespace Social
{
std::atomic<unsigned int> s_waitTimeoutMs{120000};

namespace
{
std::atomic<unsigned int> g_socialSupportRunning{0};
}

void RunInBackground(std::function<void()> work)
{
    ++g_socialSupportRunning;
    std::thread(
        [work = std::move(work)]
        {
            work();
            --g_socialSupportRunning;
        })
        .detach();
}

unsigned int BackgroundRunning()
{
    return g_socialSupportRunning.load();
}

void RunOnMainThread(std::function<void()> work)
{
    auto* job = new std::function<void()>(std::move(work));
    Common_CallMainThreadFunction(
        [](void* param)
        {
            auto* call = static_cast<std::function<void()>*>(param);
            (*call)();
            delete call;
        },
        job);
}

void Signal::set()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void Signal::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

bool Signal::isSet()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
}

bool Signal::waitFor(unsigned int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_set; });
}

char* CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(msdk_Alloc(length + 1));
    if (copy != nullptr)
        std::memcpy(copy, text, length + 1);
    return copy;
}

char* CopyText(const std::string& text)
{
    char* copy = static_cast<char*>(msdk_Alloc(text.size() + 1));
    if (copy != nullptr)
    {
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
    }
    return copy;
}

std::string EscapeComponent(const char* text)
{
    ZOR::String8 escaped;
    if (text == nullptr || !ZOR::WebFetch::escapeComponent(text, escaped))
        return std::string();
    return std::string(escaped.cStr(), escaped.getLen());
}

std::string EscapePath(const char* path)
{
    std::string escaped;
    if (path == nullptr)
        return escaped;
    const std::string text = path;
    size_t start = 0;
    while (true)
    {
        const size_t slash = text.find('/', start);
        const size_t length = slash == std::string::npos ? std::string::npos : slash - start;
        escaped += EscapeComponent(text.substr(start, length).c_str());
        if (slash == std::string::npos)
            break;
        escaped += '/';
        start = slash + 1;
    }
    return escaped;
}

std::string RedactedToken(const char* token)
{
    std::string redacted = "<";
    redacted += std::to_string(token ? std::strlen(token) : 0);
    redacted += " characters>";
    return redacted;
}

json_value* ParseJson(const char* text)
{
    return text ? ParseJson(text, std::strlen(text)) : nullptr;
}

json_value* ParseJson(const char* text, size_t length)
{
    if (text == nullptr)
        return nullptr;
    json_settings settings = {};
    char error[json_error_max] = {};
    return json_parse_ex(&settings, text, length, error);
}

const json_value* JsonMember(const json_value* object, const char* name)
{
    if (object == nullptr || object->type != json_object || name == nullptr)
        return nullptr;
    for (unsigned int i = 0; i < object->u.object.length; ++i)
        if (std::strcmp(object->u.object.values[i].name, name) == 0)
            return object->u.object.values[i].value;
    return nullptr;
}

const char* JsonText(const json_value* value)
{
    return value != nullptr && value->type == json_string ? value->u.string.ptr : nullptr;
}

char* JsonCopyText(const json_value* value)
{
    return CopyText(JsonText(value));
}

std::string JsonScalarText(const json_value* value)
{
    if (value == nullptr)
        return std::string();
    switch (value->type)
    {
    case json_string:
        return std::string(value->u.string.ptr, value->u.string.length);
    case json_integer:
        return std::to_string(static_cast<long long>(value->u.integer));
    case json_double:
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17g", value->u.dbl);
        return buffer;
    }
    default:
        return std::string();
    }
}
} // namespace Social
} // namespace MobileSDKAPI
