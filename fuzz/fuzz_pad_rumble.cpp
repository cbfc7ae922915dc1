// Reads arbitrary bytes as a cooked pad rumble table. A table read
// completely is written back and read again to the same bytes, and its
// rumbles are played without an input adapter (nothing happens).
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "gameplay/Managers/PadRumbleManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace ZOR;
using Fuzz::check;

namespace
{
std::unique_ptr<PadRumbleManager_Template> readTable(const u8* data, i32 size)
{
    ArchiveMemory archive(data, size);
    TemplateObj* loaded = TemplateDatabase::readTemplate(
        archive, Path("gameconfig/rumbles.tpl"), TemplateDatabase::classInfoOf<PadRumbleManager_Template>(), nullptr);
    return std::unique_ptr<PadRumbleManager_Template>(static_cast<PadRumbleManager_Template*>(loaded));
}

void write(PadRumbleManager_Template& table, ArchiveMemory& archive)
{
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    StringID classId(PadRumbleManager_Template::GetClassCRCStatic());
    writer.SerializeFactoryClassNameStringID(classId);
    table.Serialize(&writer, ESerialize_Data_Load);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;
    std::unique_ptr<PadRumbleManager_Template> table = readTable(data, static_cast<i32>(size));
    if (!table)
        return 0;
    // Each rumble takes 12 bytes.
    check(table->rumbles.size() * 12u <= size);
    ArchiveMemory first;
    write(*table, first);
    std::unique_ptr<PadRumbleManager_Template> again = readTable(first.getData(), first.getLength());
    check(again != nullptr);
    ArchiveMemory second;
    write(*again, second);
    Fuzz::checkSameBytes(first, second);

    PadRumbleManager manager;
    manager.setRumbles(table->rumbles);
    for (const PadRumble& rumble : table->rumbles)
        manager.startRumble(rumble.name, 0);
    return 0;
}
