// Reads arbitrary bytes as a cooked reward list (template header, details,
// polymorphic triggers). A list read completely is written back and read
// again to the same shape, and every trigger answers its check without
// statistics.
#include "FuzzTemplate.h"
#include "core/string/String8.h"
#include "engine/reward/RewardContainer_Template.h"
#include "engine/reward/RewardTrigger.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), getRewardFactory(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;
    const char* path = "rewardlist.tpl";
    std::unique_ptr<RewardContainer_Template> list = Fuzz::readTemplateFile<RewardContainer_Template>(data, size, path);
    if (!list)
        return 0;

    std::unique_ptr<RewardContainer_Template> again = Fuzz::rereadTemplateFile(*list, path);
    check(again->m_details.size() == list->m_details.size());
    for (u32 i = 0; i < list->m_details.size(); ++i)
    {
        const RewardDetail& detail = list->m_details[i];
        check(again->m_details[i].m_id == detail.m_id);
        check(again->m_details[i].m_triggers.size() == detail.m_triggers.size());
        // Without statistics no trigger holds.
        for (u32 t = 0; t < detail.m_triggers.size(); ++t)
            check(!detail.m_triggers[t] || !detail.m_triggers[t]->check_reward());
    }
    return 0;
}
