// Reads arbitrary bytes as a cooked reward list (template header, details,
// polymorphic triggers). A list read completely is written back and read
// again to the same shape, and every trigger answers its check without
// statistics.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/reward/RewardContainer_Template.h"
#include "engine/reward/RewardTrigger.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace ZOR;
using Fuzz::check;

namespace
{
std::unique_ptr<RewardContainer_Template> readList(const u8* data, i32 size)
{
    ArchiveMemory archive(data, size);
    TemplateObj* loaded = TemplateDatabase::readTemplate(
        archive, Path("rewardlist.tpl"), TemplateDatabase::classInfoOf<RewardContainer_Template>(), nullptr);
    return std::unique_ptr<RewardContainer_Template>(static_cast<RewardContainer_Template*>(loaded));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), getRewardFactory(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;
    std::unique_ptr<RewardContainer_Template> list = readList(data, static_cast<i32>(size));
    if (!list)
        return 0;

    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    StringID classId(RewardContainer_Template::GetClassCRCStatic());
    writer.SerializeFactoryClassNameStringID(classId);
    list->Serialize(&writer, ESerialize_Data_Load);
    std::unique_ptr<RewardContainer_Template> again = readList(archive.getData(), archive.getLength());
    check(again != nullptr);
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
