#pragma once

// Paths in the temporary folder ($TMPDIR, else /tmp) that runs side by side
// do not share.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace ZOR::Test
{
inline std::string tempFolderBase()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

// A path that names this process.
inline std::string tempPath(const char* name)
{
    return tempFolderBase() + "/zor_" + std::to_string(getpid()) + "_" + name;
}

// A folder of its own (zor_<prefix>_XXXXXX), made with the object and removed
// with what it holds when the object goes. Its path ends with '/', and is
// empty when the folder could not be made.
class TempFolder
{
public:
    explicit TempFolder(const char* prefix)
    {
        std::string pattern = tempFolderBase() + "/zor_" + prefix + "_XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern + "/";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
} // namespace ZOR::Test
