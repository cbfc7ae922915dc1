#pragma once

#include "common/social/SocialTypes.h"
#include "core/types.h"

// A copy of one of the mobile SDK's achievement records that the online
// modules keep: its texts are owned copies, its owner is cleared, its numeric
// fields are copied, and the identifier's numeric value is kept beside it.

namespace ZOR::online
{
class MSDKAchievement
{
public:
    MSDKAchievement();
    explicit MSDKAchievement(const msdk_UserAchievement& source);
    MSDKAchievement(const MSDKAchievement& other);
    MSDKAchievement& operator=(const MSDKAchievement& other);
    ~MSDKAchievement();

    msdk_UserAchievement& getRecord() { return m_record; }
    const msdk_UserAchievement& getRecord() const { return m_record; }
    // The identifier read as a number (0 without an identifier).
    u64 getNumericId() const { return m_numericId; }

private:
    void copyFrom(const msdk_UserAchievement& source);
    void freeTexts();

    msdk_UserAchievement m_record;
    u64 m_numericId = 0;
};
} // namespace ZOR::online
