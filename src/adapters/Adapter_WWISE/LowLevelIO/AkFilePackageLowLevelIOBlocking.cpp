#include "adapters/Adapter_WWISE/LowLevelIO/AkFilePackageLowLevelIOBlocking.h"

#include "core/log/Log.h"

#include <cstring>

namespace ZOR
{
using namespace SoundEngine;
using StreamMgr::FileDesc;
using StreamMgr::FileSystemFlags;
using StreamMgr::OpenMode;

namespace
{
u32 readPackageHeaderU32(const u8* p)
{
    return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
}
} // namespace

CAkFilePackage::~CAkFilePackage()
{
    if (stream)
        stream->Destroy();
    delete[] header;
}

CAkFilePackageLowLevelIOBlocking::~CAkFilePackageLowLevelIOBlocking()
{
    Term();
}

Result CAkFilePackageLowLevelIOBlocking::LoadFilePackage(const char* path, u32& outID)
{
    outID = 0;
    FileSystemFlags flags;
    flags.companyID = 0;
    flags.codecID = StreamMgr::CodecFilePackage;
    StreamMgr::StdStream* stream = nullptr;
    Result result = StreamMgr::CreateStdStream(path, flags, StreamMgr::OpenMode_Read, stream);
    if (result != Result_Success)
        return result;
    CAkFilePackage* package = new CAkFilePackage();
    package->stream = stream;
    package->fileSize = u64(stream->GetFileDesc().fileSize);
    FILE* file = static_cast<FILE*>(stream->GetFileDesc().handle);
    u8 first[8];
    u32 read = 0;
    if (CAkFileHelpers::ReadBlocking(file, first, 0, 8, read) != Result_Success || read < 8 ||
        readPackageHeaderU32(first) != CAkFilePackageLUT::Tag || readPackageHeaderU32(first + 4) == 0)
    {
        ZOR_LOG_ERROR("[sound package] \"%s\" is not a package (%u bytes read)", path, read);
        delete package;
        return Result_Fail;
    }
    // The header block can be no larger than the file that holds it.
    package->headerSize = u64(readPackageHeaderU32(first + 4)) + 8;
    if (package->headerSize > package->fileSize)
    {
        ZOR_LOG_ERROR("[sound package] \"%s\": header of %llu bytes in a %llu-byte file", path,
                      (unsigned long long)package->headerSize, (unsigned long long)package->fileSize);
        delete package;
        return Result_Fail;
    }
    package->header = new u8[package->headerSize];
    std::memcpy(package->header, first, 8);
    const u32 rest = u32(package->headerSize - 8);
    if (CAkFileHelpers::ReadBlocking(file, package->header + 8, 8, rest, read) != Result_Success || read != rest)
    {
        ZOR_LOG_ERROR("[sound package] \"%s\": header cut short (%u of %u bytes)", path, read, rest);
        delete package;
        return Result_Fail;
    }
    result = package->lut.Setup(package->header, package->headerSize);
    if (result != Result_Success)
    {
        ZOR_LOG_ERROR("[sound package] \"%s\": damaged lookup tables", path);
        delete package;
        return result;
    }
    if (!m_observing)
    {
        if (StreamMgr::AddLanguageChangeObserver(&onLanguageChange, this) != Result_Success)
        {
            delete package;
            return Result_Fail;
        }
        m_observing = true;
    }
    result = package->lut.SetCurLanguage(StreamMgr::GetCurrentLanguage());
    package->id = GetIDFromString(path);
    package->next = m_packages;
    m_packages = package;
    ++m_count;
    outID = package->id;
    return result;
}

Result CAkFilePackageLowLevelIOBlocking::UnloadFilePackage(u32 id)
{
    for (CAkFilePackage** link = &m_packages; *link; link = &(*link)->next)
    {
        if ((*link)->id != id)
            continue;
        CAkFilePackage* package = *link;
        *link = package->next;
        delete package;
        --m_count;
        return Result_Success;
    }
    return Result_Fail;
}

void CAkFilePackageLowLevelIOBlocking::UnloadAllFilePackages()
{
    while (m_packages)
    {
        CAkFilePackage* package = m_packages;
        m_packages = package->next;
        delete package;
    }
    m_count = 0;
}

void CAkFilePackageLowLevelIOBlocking::Term()
{
    UnloadAllFilePackages();
    if (m_observing)
        StreamMgr::RemoveLanguageChangeObserver(this);
    m_observing = false;
    if (m_deviceID != Device_Invalid)
        CAkDefaultIOHookBlocking::Term();
}

const CAkFilePackage* CAkFilePackageLowLevelIOBlocking::findPackage(u32 id) const
{
    for (const CAkFilePackage* package = m_packages; package; package = package->next)
    {
        if (package->id == id)
            return package;
    }
    return nullptr;
}

void CAkFilePackageLowLevelIOBlocking::onLanguageChange(const char* language, void* cookie)
{
    auto* device = static_cast<CAkFilePackageLowLevelIOBlocking*>(cookie);
    for (CAkFilePackage* package = device->m_packages; package; package = package->next)
        package->lut.SetCurLanguage(language);
}

bool CAkFilePackageLowLevelIOBlocking::fillDesc(const CAkFilePackage& package,
                                                const CAkFilePackageLUT::FileEntry& entry, FileDesc& desc) const
{
    const u32 blockSize = entry.blockSize ? entry.blockSize : 1;
    // A file must lie inside its package.
    if (u64(entry.startBlock) * blockSize + entry.fileSize > package.fileSize)
    {
        ZOR_LOG_ERROR("[sound package] file %llu lies past the end of its package", (unsigned long long)entry.fileID);
        return false;
    }
    desc.fileSize = entry.fileSize;
    desc.sector = entry.startBlock;
    desc.blockSize = blockSize;
    desc.deviceID = m_deviceID;
    desc.handle = package.stream->GetFileDesc().handle;
    return true;
}

bool CAkFilePackageLowLevelIOBlocking::findInPackages(u32 fileID, const FileSystemFlags* flags, FileDesc& desc) const
{
    CAkFilePackageLUT::FileEntry entry;
    for (const CAkFilePackage* package = m_packages; package; package = package->next)
    {
        if (package->lut.LookupFile(fileID, flags, entry))
            return fillDesc(*package, entry, desc);
    }
    return false;
}

bool CAkFilePackageLowLevelIOBlocking::findExternalInPackages(u64 fileID, const FileSystemFlags* flags,
                                                              FileDesc& desc) const
{
    CAkFilePackageLUT::FileEntry entry;
    for (const CAkFilePackage* package = m_packages; package; package = package->next)
    {
        if (package->lut.LookupFile(fileID, flags, entry))
            return fillDesc(*package, entry, desc);
    }
    return false;
}

Result CAkFilePackageLowLevelIOBlocking::Open(const char* name, OpenMode mode, const FileSystemFlags* flags,
                                              bool& syncOpen, FileDesc& desc)
{
    if (name && flags && mode == StreamMgr::OpenMode_Read)
    {
        if (flags->companyID == 0 && flags->codecID == StreamMgr::CodecBank &&
            findInPackages(CAkFilePackageLUT::GetSoundBankID(name), flags, desc))
        {
            syncOpen = true;
            return Result_Success;
        }
        if (flags->companyID == StreamMgr::CompanyExternal)
        {
            char copy[CAkFileHelpers::MaxPath];
            std::strncpy(copy, name, sizeof(copy) - 1);
            copy[sizeof(copy) - 1] = 0;
            if (findExternalInPackages(CAkFilePackageLUT::GetExternalID(copy), flags, desc))
            {
                syncOpen = true;
                return Result_Success;
            }
        }
    }
    return CAkDefaultIOHookBlocking::Open(name, mode, flags, syncOpen, desc);
}

Result CAkFilePackageLowLevelIOBlocking::Open(u32 fileID, OpenMode mode, const FileSystemFlags* flags, bool& syncOpen,
                                              FileDesc& desc)
{
    if (flags && mode == StreamMgr::OpenMode_Read)
    {
        if (flags->companyID == 0 && findInPackages(fileID, flags, desc))
        {
            syncOpen = true;
            return Result_Success;
        }
        if (flags->companyID == StreamMgr::CompanyExternal)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "%u.wem", fileID);
            if (findExternalInPackages(CAkFilePackageLUT::GetExternalID(name), flags, desc))
            {
                syncOpen = true;
                return Result_Success;
            }
        }
    }
    return CAkDefaultIOHookBlocking::Open(fileID, mode, flags, syncOpen, desc);
}

bool CAkFilePackageLowLevelIOBlocking::isPackageFile(const void* handle) const
{
    for (const CAkFilePackage* package = m_packages; package; package = package->next)
    {
        if (package->stream && package->stream->GetFileDesc().handle == handle)
            return true;
    }
    return false;
}

Result CAkFilePackageLowLevelIOBlocking::Close(FileDesc& desc)
{
    if (desc.handle && isPackageFile(desc.handle))
    {
        desc.handle = nullptr;
        return Result_Success;
    }
    return CAkDefaultIOHookBlocking::Close(desc);
}
} // namespace ZOR
