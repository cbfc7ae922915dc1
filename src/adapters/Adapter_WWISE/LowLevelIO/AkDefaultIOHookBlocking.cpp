#include "adapters/Adapter_WWISE/LowLevelIO/AkDefaultIOHookBlocking.h"

#include "core/log/Log.h"

#include <cstring>
#include <sys/stat.h>

namespace ZOR
{
using namespace SoundEngine;
using StreamMgr::FileDesc;
using StreamMgr::FileSystemFlags;
using StreamMgr::OpenMode;

Result CAkFileHelpers::OpenFile(const char* path, OpenMode mode, FILE*& file)
{
    static const char* const modes[] = {"r", "w", "w+", "a"};
    file = nullptr;
    if (!path || u32(mode) > 3)
        return Result_InvalidParameter;
    file = std::fopen(path, modes[mode]);
    return file ? Result_Success : Result_FileNotFound;
}

Result CAkFileHelpers::Open(const char* path, OpenMode mode, FileDesc& desc)
{
    FILE* file = nullptr;
    const Result result = OpenFile(path, mode, file);
    if (result != Result_Success)
        return result;
    struct stat info;
    if (::stat(path, &info) != 0)
    {
        std::fclose(file);
        return Result_Fail;
    }
    desc.fileSize = i64(info.st_size);
    desc.sector = 0;
    desc.blockSize = 1;
    desc.handle = file;
    return Result_Success;
}

Result CAkFileHelpers::ReadBlocking(FILE* file, void* buffer, u64 position, u32 size, u32& read)
{
    read = 0;
    if (!file || (size && !buffer) || fseeko(file, off_t(position), SEEK_SET) != 0)
        return Result_Fail;
    read = u32(std::fread(buffer, 1, size, file));
    return read == size ? Result_Success : Result_Fail;
}

Result CAkMultipleFileLocation::AddBasePath(const char* path)
{
    if (!path)
        return Result_InvalidParameter;
    const char* language = StreamMgr::GetCurrentLanguage();
    if (std::strlen(path) + 1 + std::strlen(language ? language : "") >= CAkFileHelpers::MaxPath)
    {
        ZOR_LOG_ERROR("[sound io] base path \"%s\" is too long", path);
        return Result_Fail;
    }
    m_bases.insert(m_bases.begin(), path);
    struct stat info;
    if (::stat(path, &info) != 0 || !S_ISDIR(info.st_mode))
        return Result_Fail;
    return Result_Success;
}

Result CAkMultipleFileLocation::GetFullFilePath(const char* name, const FileSystemFlags* flags, OpenMode mode,
                                                const char* base, std::string& out) const
{
    if (!name || std::strlen(name) >= CAkFileHelpers::MaxPath)
        return Result_InvalidParameter;
    out.assign(base ? base : "");
    if (out.size() >= CAkFileHelpers::MaxPath)
        return Result_Fail;
    if (flags && mode == StreamMgr::OpenMode_Read && flags->isLanguageSpecific)
    {
        const char* language = StreamMgr::GetCurrentLanguage();
        if (language && *language)
        {
            out += language;
            out += '/';
        }
    }
    out += name;
    return out.size() >= CAkFileHelpers::MaxPath ? Result_Fail : Result_Success;
}

Result CAkMultipleFileLocation::OpenByName(const char* name, OpenMode mode, const FileSystemFlags* flags,
                                           FileDesc& desc)
{
    if (!name || std::strlen(name) >= CAkFileHelpers::MaxPath)
        return Result_InvalidParameter;
    for (const std::string& base : m_bases)
    {
        std::string path;
        if (GetFullFilePath(name, flags, mode, base.c_str(), path) != Result_Success)
            continue;
        if (CAkFileHelpers::Open(path.c_str(), mode, desc) == Result_Success)
            return Result_Success;
    }
    return Result_Fail;
}

Result CAkMultipleFileLocation::OpenByID(u32 id, OpenMode mode, const FileSystemFlags* flags, FileDesc& desc)
{
    if (!flags || flags->companyID > 1)
        return Result_Fail;
    char name[16];
    std::snprintf(name, 15, flags->codecID != StreamMgr::CodecBank ? "%u.wem" : "%u.bnk", id);
    return OpenByName(name, mode, flags, desc);
}

CAkDefaultIOHookBlocking::~CAkDefaultIOHookBlocking()
{
    if (m_deviceID != Device_Invalid)
        Term();
}

Result CAkDefaultIOHookBlocking::Init(const StreamMgr::DeviceSettings& settings, bool asyncOpen)
{
    if (settings.schedulerTypeFlags != StreamMgr::SchedulerBlocking)
        return Result_Fail;
    m_asyncOpen = asyncOpen;
    if (!StreamMgr::GetFileLocationResolver())
        StreamMgr::SetFileLocationResolver(this);
    m_deviceID = StreamMgr::CreateDevice(settings, this);
    return m_deviceID == Device_Invalid ? Result_Fail : Result_Success;
}

void CAkDefaultIOHookBlocking::Term()
{
    m_location.Term();
    if (StreamMgr::GetFileLocationResolver() == this)
        StreamMgr::SetFileLocationResolver(nullptr);
    if (m_deviceID != Device_Invalid)
        StreamMgr::DestroyDevice(m_deviceID);
    m_deviceID = Device_Invalid;
}

Result CAkDefaultIOHookBlocking::Open(const char* name, OpenMode mode, const FileSystemFlags* flags, bool& syncOpen,
                                      FileDesc& desc)
{
    desc.deviceID = m_deviceID;
    if (!syncOpen && m_asyncOpen)
        return Result_Success;
    syncOpen = true;
    return m_location.OpenByName(name, mode, flags, desc);
}

Result CAkDefaultIOHookBlocking::Open(u32 fileID, OpenMode mode, const FileSystemFlags* flags, bool& syncOpen,
                                      FileDesc& desc)
{
    desc.deviceID = m_deviceID;
    if (!syncOpen && m_asyncOpen)
        return Result_Success;
    syncOpen = true;
    return m_location.OpenByID(fileID, mode, flags, desc);
}

Result CAkDefaultIOHookBlocking::Read(FileDesc& desc, void* buffer, const StreamMgr::Transfer& transfer)
{
    std::lock_guard<std::mutex> guard(m_readLock);
    FILE* file = static_cast<FILE*>(desc.handle);
    if (!file || fseeko(file, off_t(transfer.filePosition), SEEK_SET) != 0)
        return Result_Fail;
    return std::fread(buffer, 1, transfer.requestedSize, file) > 0 || transfer.requestedSize == 0 ? Result_Success
                                                                                                  : Result_Fail;
}

Result CAkDefaultIOHookBlocking::Write(FileDesc& desc, const void* data, const StreamMgr::Transfer& transfer)
{
    std::lock_guard<std::mutex> guard(m_readLock);
    FILE* file = static_cast<FILE*>(desc.handle);
    if (!file || fseeko(file, off_t(transfer.filePosition), SEEK_SET) != 0)
        return Result_Fail;
    const size_t written = std::fwrite(data, 1, transfer.requestedSize, file);
    std::fflush(file);
    return written > 0 ? Result_Success : Result_Fail;
}

Result CAkDefaultIOHookBlocking::Close(FileDesc& desc)
{
    FILE* file = static_cast<FILE*>(desc.handle);
    desc.handle = nullptr;
    return file && std::fclose(file) == 0 ? Result_Success : Result_Fail;
}

u32 CAkDefaultIOHookBlocking::GetBlockSize(FileDesc& desc)
{
    (void)desc;
    return 1;
}

void CAkDefaultIOHookBlocking::GetDeviceDesc(StreamMgr::DeviceDesc& desc)
{
    (void)desc;
}

u32 CAkDefaultIOHookBlocking::GetDeviceData()
{
    return m_asyncOpen ? 1u : 0u;
}
} // namespace ZOR
