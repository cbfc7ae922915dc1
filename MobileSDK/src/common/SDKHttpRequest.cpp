#include "common/SDKHttpRequest.h"

#include <atomic>

namespace
{
std::atomic<unsigned int> s_httpMaxResponseLength{8u << 20};
}

msdk_HttpInterface* msdk_HttpRequest::s_interface = nullptr;

void msdk_HttpRequest::RegisterInterface(msdk_HttpInterface* prototype)
{
    s_interface = prototype;
    if (prototype != nullptr && prototype->Init != nullptr)
        prototype->Init();
}

void msdk_HttpRequest::RemoveInterface()
{
    if (s_interface != nullptr && s_interface->UnInit != nullptr)
        s_interface->UnInit();
}

void msdk_HttpRequest::SetMaxResponseLength(unsigned int bytes)
{
    s_httpMaxResponseLength = bytes;
}

unsigned int msdk_HttpRequest::MaxResponseLength()
{
    return s_httpMaxResponseLength;
}

msdk_HttpRequest::msdk_HttpRequest(msdk_HttpRequestType type)
{
    if (s_interface != nullptr && s_interface->CreateInstance != nullptr)
        m_record = s_interface->CreateInstance();
    if (m_record != nullptr)
    {
        m_record->type = type;
        m_record->bodyMode = MSDK_HTTP_BODY_NONE;
    }
}

msdk_HttpRequest::msdk_HttpRequest(msdk_HttpRequestType type, const char* url) : msdk_HttpRequest(type)
{
    SetUrl(url);
}

msdk_HttpRequest::~msdk_HttpRequest()
{
    if (m_record != nullptr && m_record->DestroyInstance != nullptr)
        m_record->DestroyInstance(m_record);
}

void msdk_HttpRequest::SetUrl(const char* url)
{
    if (m_record != nullptr)
        m_record->url = url;
}

void msdk_HttpRequest::AddParameter(const char* name, const char* value)
{
    if (m_record != nullptr && m_record->AddParameter != nullptr)
        m_record->AddParameter(m_record, name, value);
}

void msdk_HttpRequest::UploadBuffer(const char* data, unsigned int length, const char* name)
{
    if (m_record != nullptr && m_record->UploadBuffer != nullptr)
        m_record->UploadBuffer(m_record, data, length, name);
}

void msdk_HttpRequest::Start()
{
    if (m_record != nullptr && m_record->Start != nullptr)
        m_record->Start(m_record);
}

const char* msdk_HttpRequest::GetResult() const
{
    return m_record != nullptr ? m_record->content : nullptr;
}

unsigned int msdk_HttpRequest::GetResultLength() const
{
    return m_record != nullptr ? m_record->contentLength : 0;
}

bool msdk_HttpRequest::IsVerified() const
{
    return m_record != nullptr && m_record->content != nullptr && m_record->verified;
}
