// Reads arbitrary bytes as an episode manifest. Every accepted entry has a
// plain non-empty file name, a non-zero size and the episode it was read for.
#include "FuzzSupport.h"
#include "core/string/String8.h"
#include "engine/file/DlcManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;
    const String8 text(reinterpret_cast<const char*>(data), static_cast<u32>(size));
    vector<DlcManagerMobile::DlcContent> contents;
    if (!DlcManagerMobile::readManifestContent(text, contents, 3))
    {
        check(contents.size() == 0);
        return 0;
    }
    for (const DlcManagerMobile::DlcContent& content : contents)
    {
        const char* name = content.m_fileName.cStr();
        check(!content.m_fileName.isEmpty());
        check(std::strchr(name, '/') == nullptr && std::strchr(name, '\\') == nullptr);
        check(std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0);
        check(content.m_fileSize != 0);
        check(content.m_contentId == 3 && content.m_downloadIdx == -1 && content.m_stallCount == 0);
    }
    return 0;
}
