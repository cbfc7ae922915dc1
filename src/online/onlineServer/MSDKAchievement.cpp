#include "online/onlineServer/MSDKAchievement.h"

#include "common/SDKMemory.h"

#include <cstdlib>
#include <cstring>

namespace ZOR::online
{
namespace
{
char* msdkAchievementCopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(msdk_Alloc(size));
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}
} // namespace

MSDKAchievement::MSDKAchievement() : m_record{} {}

MSDKAchievement::MSDKAchievement(const msdk_UserAchievement& source) : m_record{}
{
    copyFrom(source);
}

MSDKAchievement::MSDKAchievement(const MSDKAchievement& other) : m_record{}
{
    copyFrom(other.m_record);
}

MSDKAchievement& MSDKAchievement::operator=(const MSDKAchievement& other)
{
    if (this != &other)
    {
        freeTexts();
        copyFrom(other.m_record);
    }
    return *this;
}

MSDKAchievement::~MSDKAchievement()
{
    freeTexts();
}

void MSDKAchievement::copyFrom(const msdk_UserAchievement& source)
{
    m_record.identifier = msdkAchievementCopyText(source.identifier);
    m_record.title = msdkAchievementCopyText(source.title);
    m_record.achievedDescription = msdkAchievementCopyText(source.achievedDescription);
    m_record.unachievedDescription = msdkAchievementCopyText(source.unachievedDescription);
    m_record.extraText = msdkAchievementCopyText(source.extraText);
    m_record.url = msdkAchievementCopyText(source.url);
    // The owner and the image belong to the SDK's list.
    m_record.owner = nullptr;
    m_record.image = nullptr;
    m_record.network = source.network;
    m_record.percentComplete = source.percentComplete;
    m_record.extraValue = source.extraValue;
    m_record.hidden = source.hidden;
    m_numericId = source.identifier ? u64(std::atoll(source.identifier)) : 0;
}

void MSDKAchievement::freeTexts()
{
    char** texts[] = {&m_record.identifier,        &m_record.title,     &m_record.achievedDescription,
                      &m_record.unachievedDescription, &m_record.extraText, &m_record.url};
    for (char** text : texts)
    {
        if (*text != nullptr)
            msdk_Free(*text);
        *text = nullptr;
    }
}
} // namespace ZOR::online
