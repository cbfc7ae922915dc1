#include "core/string/StringID.h"

#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"

#include <cstring>
#include <string>

namespace ZOR
{
StringIDDetail::HashObserver StringIDDetail::g_hashObserver = nullptr;

const StringID StringID::Invalid(StringID::InvalidId);

StringID::StringID(const char* text)
{
    if (text && text[0])
        m_id = StrToCRC_Template<1u>(text, static_cast<unsigned>(std::strlen(text)));
}

StringID::StringID(const String8& text)
{
    if (text.getLen() != 0)
        m_id = StrToCRC_Template<1u>(text.cStr(), text.getLen());
}

StringID::StringID(const std::string& text)
{
    if (text.data() && !text.empty())
        m_id = StrToCRC_Template<1u>(text.data(), static_cast<unsigned>(text.size()));
}

bool StringID::serialize(ArchiveMemory& archive)
{
    archive.serialize(m_id);
    if (!archive.hasFailed())
        return true;
    if (archive.isReading())
        m_id = InvalidId;
    return false;
}
} // namespace ZOR
