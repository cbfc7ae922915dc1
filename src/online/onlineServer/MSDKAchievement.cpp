#include "online/onlineServer/MSDKAchievement.h"

#include "common/SDKUtils.h"

#include <cstdlib>

namespace ZOR::online
{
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
    m_record.identifier = allocAndCopyStr(source.identifier);
    m_record.title = allocAndCopyStr(source.title);
    m_record.achievedDescription = allocAndCopyStr(source.achievedDescription);
    m_record.unachievedDescription = allocAndCopyStr(source.unachievedDescription);
    m_record.extraText = allocAndCopyStr(source.extraText);
    m_record.url = allocAndCopyStr(source.url);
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
    UserAchievement_FreeTexts(&m_record);
}
} // namespace ZOR::online
