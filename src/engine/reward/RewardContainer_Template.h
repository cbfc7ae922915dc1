#pragma once

#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"

// The reward list: one cooked template (alias "rewardlist") listing every
// reward of the game with its ids for the platform services and the
// triggers that unlock it.

namespace ZOR
{
class RewardTrigger_Base;

class RewardDetail
{
    ZOR_DECLARE_SERIALIZE_STRUCT(RewardDetail)

public:
    using TriggerList = vector<RewardTrigger_Base*, MemoryId::mId_Vector>;

    RewardDetail() = default;
    // A copy owns copies of the triggers (each made from the original's
    // cooked fields), so that the copy and the original each free their own.
    RewardDetail(const RewardDetail& other);
    RewardDetail& operator=(const RewardDetail& other);
    // Frees the triggers: free() only when loaded in place (the objects live
    // in the loaded block), else deleted.
    ~RewardDetail();

    StringID m_id;
    StringID m_secondaryId;
    u32 m_platformId = 0;
    bool m_unlockOnce = false;
    String8 m_nimbrelAction;
    String8 m_facebookId;
    String8 m_gameCenterId;
    TriggerList m_triggers;
    bool m_loadedInPlace = false;

private:
    void copyFrom(const RewardDetail& other);
    void releaseTriggers();
};

class RewardContainer_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RewardContainer_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr const char* Alias = "rewardlist";

    RewardContainer_Template() = default;
    ~RewardContainer_Template() override = default;

    // Marks every detail loaded in place as well.
    void setLoadedInPlace() override;

    const vector<RewardDetail, MemoryId::mId_Vector>& getDetails() const { return m_details; }

    vector<RewardDetail, MemoryId::mId_Vector> m_details;
    bool m_trailingFlag = false;
};
} // namespace ZOR
