#include "engine/animation3D/Animation3DArchive.h"

#include "core/archive/ArchiveMemory.h"
#include "engine/animation3D/Animation3DBlock.h"

namespace ZOR
{
namespace Animation3DArchive
{
void serializeBlock(ArchiveMemory& archive, Animation3DBlock& block, const char* owner)
{
    if (!archive.isReading())
    {
        u32 size = block.size();
        archive.serialize(size);
        if (size != 0)
            archive.serializeBlock8(const_cast<u8*>(block.data()), static_cast<i32>(size));
        return;
    }
    block.assign(nullptr, 0, owner);
    u32 size = 0;
    archive.serialize(size);
    if (archive.hasFailed())
        return;
    if (size > static_cast<u32>(archive.getBytesLeft()))
    {
        archive.setFailed("%s: a block of %u bytes, %d left", owner, size, archive.getBytesLeft());
        return;
    }
    if (size == 0)
        return;
    const i32 position = archive.getPosition();
    if (!block.assign(archive.getData() + position, size, owner))
    {
        archive.setFailed("%s: no memory for a block of %u bytes", owner, size);
        return;
    }
    archive.setPosition(position + static_cast<i32>(size));
}
} // namespace Animation3DArchive
} // namespace ZOR
