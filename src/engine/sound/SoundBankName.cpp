#include "engine/sound/SoundBankName.h"

#include "core/file/Path.h"
#include "core/log/Log.h"

#include <cstring>

namespace ZOR
{
bool soundBankNameFromPath(const Path& path, char* out, const char* who)
{
    char text[Path::TextBufferSize];
    path.toBuffer(text);
    const size_t length = std::strlen(text);
    if (length >= SoundBankNameSize)
    {
        out[0] = 0;
        ZOR_LOG_WARNING("%s: bank path of %u characters skipped (at most %u): %.64s...", who, u32(length),
                        SoundBankNameSize - 1, text);
        return false;
    }
    std::memcpy(out, text, length + 1);
    return true;
}
} // namespace ZOR
