#include "core/file/RelativeName.h"

namespace ZOR::RelativeName
{
bool hasDotDotComponent(const char* name)
{
    const char* component = name;
    for (const char* p = name;; ++p)
    {
        if (*p == 0 || *p == '/' || *p == '\\')
        {
            if (p - component == 2 && component[0] == '.' && component[1] == '.')
                return true;
            if (*p == 0)
                return false;
            component = p + 1;
        }
    }
}

bool isAbsolute(const char* name)
{
    if (name[0] == '/' || name[0] == '\\')
        return true;
    // A drive-letter form ("c:") is absolute wherever the data was made.
    const char first = name[0];
    return ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) && name[1] == ':';
}
} // namespace ZOR::RelativeName
