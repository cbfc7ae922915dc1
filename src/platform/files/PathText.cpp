#include "platform/files/PathText.h"

namespace ZOR
{
namespace PathText
{
std::string forLog(const char* path)
{
    std::string shown;
    if (path == nullptr)
        return shown;
    for (const char* at = path; *at != '\0'; ++at)
    {
        if (*at == '/' && !shown.empty() && shown.back() == '/')
            continue;
        shown += *at;
    }
    return shown;
}
} // namespace PathText
} // namespace ZOR
