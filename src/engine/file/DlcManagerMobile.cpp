#include "core/file/DeviceFolders.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleManager.h"
#include "engine/file/DlcManager.h"
#include "engine/file/DownloadLanding.h"
#include "engine/file/FileManager.h"
#include "engine/hooks/DlcTransferHooks.h"
#include "engine/online/JsonReader.h"
#include "engine/singleton/Singletons.h"

#include <cstdio>
#include <cstring>

// The downloads go through the FileManager interface: the mobile file manager
// (an adapter) installs itself as the FileManager instance at start-up.

namespace ZOR
{
namespace
{
constexpr u32 EpisodeCount = 5;
constexpr const char* EpisodePaths[EpisodeCount] = {"", "", "/0006/dlc/prod/171/iOS/1.182450.3488a/",
                                                    "/0006/dlc/prod/171/iOS/1.182450.3488b/",
                                                    "/0006/dlc/prod/171/iOS/1.182450.3488c/"};

bool isDownloadable(DlcManager::ContentId id)
{
    return id >= 2 && id <= 4;
}

BundleManager* bundleManager()
{
    return Singletons::m_this ? Singletons::m_this->m_bundleManager : nullptr;
}

// A name from a manifest becomes a path in the download folder only when it
// is a plain file name: not empty, not "." or "..", no '/' or '\\' and no
// control character.
bool isPlainFileName(const char* text)
{
    if (!text || !text[0] || std::strcmp(text, ".") == 0 || std::strcmp(text, "..") == 0)
        return false;
    for (const char* c = text; *c; ++c)
    {
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7F)
            return false;
    }
    return true;
}

// Files of a watch pass that show no progress this many times are issued again.
constexpr i32 StallPasses = 100;

String8 manifestName(DlcManager::ContentId id)
{
    String8 name;
    name.setTextFormat("ep%u_manifest.json", id);
    return name;
}
} // namespace

DlcManagerMobile::DlcManagerMobile()
    : m_gameVersion("NotSet"), m_product("NotSet"), m_dlcCheckUrl("NotSet"),
      m_contentHost("https://dlc-content.invalid"), m_checkHostProduction("https://dlc-check.invalid"),
      m_checkHostDevelopment("https://dlc-check-dev.invalid")
{
    String8 folder;
    DeviceFolders::getApplicationSupportFolder(folder);
    setDownloadFolder(folder.cStr());
    buildContentUrls();
}

// The verifier stops its thread first: no check outlives the manager.
DlcManagerMobile::~DlcManagerMobile() = default;

void DlcManagerMobile::buildContentUrls()
{
    m_contentUrls.clear();
    for (u32 i = 0; i < EpisodeCount; ++i)
        m_contentUrls.push_back(i < 2 ? String8() : m_contentHost + EpisodePaths[i]);
}

void DlcManagerMobile::setContentHost(const char* host)
{
    m_contentHost = host ? host : "";
    buildContentUrls();
}

void DlcManagerMobile::setCheckHosts(const char* production, const char* development)
{
    m_checkHostProduction = production ? production : "";
    m_checkHostDevelopment = development ? development : "";
}

void DlcManagerMobile::setDownloadFolder(const char* folder)
{
    m_downloadFolder = folder ? folder : "";
    if (!m_downloadFolder.isEmpty() && m_downloadFolder[m_downloadFolder.getLen() - 1] != '/')
        m_downloadFolder += '/';
}

void DlcManagerMobile::buildDlcCheckUrl()
{
    String8 query;
    query.setTextFormat("/check_dlc.php?product=%s&portal=%s&game_version=%s", m_product.cStr(), m_portal.cStr(),
                        m_gameVersion.cStr());
    m_dlcCheckUrl = (m_productionMode ? m_checkHostProduction : m_checkHostDevelopment) + query;
}

void DlcManagerMobile::setGameInfo(const char* gameVersion, const char* product)
{
    m_gameVersion = gameVersion ? gameVersion : "";
    m_product = product ? product : "";
    m_portal = "iOS";
    buildDlcCheckUrl();
    m_currentState = eState_idle;
}

bool DlcManagerMobile::hasNetwork() const
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system && system->getCurrentNetworkConnectionType() != 0;
}

void DlcManagerMobile::startEnumeration()
{
    checkExistentContent();
}

bool DlcManagerMobile::readManifest(const String8& text, ContentId id, vector<DlcContent>* accepted,
                                    vector<String8>* names, u32* refused, bool logRefusals)
{
    if (refused)
        *refused = 0;
    if (text.getLen() > MaxManifestBytes)
    {
        ZOR_LOG_ERROR("DlcManagerMobile: manifest of episode %u refused: %u bytes, more than %u", id, text.getLen(),
                      MaxManifestBytes);
        return false;
    }
    online::JsonReader reader(text);
    if (!reader.isValid() || !reader.isTypeArray())
    {
        ZOR_LOG_ERROR("DlcManagerMobile: manifest of episode %u refused: not a JSON array (%u bytes)", id,
                      text.getLen());
        return false;
    }
    for (const online::JsonReader& element : reader.getValueArray())
    {
        DlcContent content;
        content.m_contentId = id;
        // Missing, textual, fractional and out-of-range sizes stay 0.
        bool sizeGiven = false;
        for (const online::JsonReader& member : element.getItems())
        {
            const String8 name = member.getNameString();
            if (name == "file_name")
                content.m_fileName = member.getValueString();
            else if (name == "md5")
                content.m_md5 = member.getValueString();
            else if (name == "filesize")
            {
                i64 size = 0;
                sizeGiven = true;
                content.m_fileSize = member.getValueWholeNumber(size) ? size : 0;
            }
        }
        if (content.m_fileName.isEmpty())
            continue;
        if (!isPlainFileName(content.m_fileName.cStr()))
        {
            ZOR_LOG_ERROR("DlcManagerMobile: manifest file name '%s' refused", content.m_fileName.cStr());
            continue;
        }
        if (names)
            names->push_back(content.m_fileName);
        if (content.m_fileSize <= 0)
        {
            // Never downloaded nor checked: its episode cannot complete.
            if (refused)
                ++*refused;
            if (logRefusals)
                ZOR_LOG_ERROR("DlcManagerMobile: manifest entry '%s' of episode %u refused: %s",
                              content.m_fileName.cStr(), id,
                              sizeGiven ? "its filesize is no positive whole number" : "it gives no filesize");
            continue;
        }
        if (accepted)
            accepted->push_back(content);
    }
    return true;
}

bool DlcManagerMobile::readManifestContent(const String8& text, vector<DlcContent>& contents, ContentId id)
{
    return readManifest(text, id, &contents, nullptr);
}

bool DlcManagerMobile::takeManifest(const String8& text, ContentId id)
{
    u32 refused = 0;
    if (!readManifest(text, id, &m_contents, nullptr, &refused, true))
        return false;
    if (id < 32)
    {
        if (refused != 0)
            m_refusedEpisodes |= 1u << id;
        else
            m_refusedEpisodes &= ~(1u << id);
    }
    return true;
}

void DlcManagerMobile::abandonDownload()
{
    ZOR_LOG_ERROR("DlcManagerMobile: episode %u cannot be completed: a manifest lists files without a usable filesize",
                  m_requestedContent);
    m_currentState = eState_idle;
    m_currentContent = m_requestedContent = 0;
    m_contents.clear();
    checkPendingDownloads();
}

bool DlcManagerMobile::readStoredFile(const char* name, String8& text)
{
    const String8 path = m_downloadFolder + name;
    std::FILE* file = std::fopen(path.cStr(), "rb");
    if (!file)
        return false;
    // The size first: a file over the cap is not read at all.
    long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (size > static_cast<long>(MaxManifestBytes))
    {
        std::fclose(file);
        ZOR_LOG_ERROR("DlcManagerMobile: %s refused: %ld bytes, more than %u", name, size, MaxManifestBytes);
        return false;
    }
    if (size == 0)
    {
        std::fclose(file);
        text = String8();
        return true;
    }
    vector<char> bytes;
    bool ok = size > 0 && std::fseek(file, 0, SEEK_SET) == 0 && bytes.resize(static_cast<u32>(size));
    ok = ok && std::fread(bytes.data(), 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    std::fclose(file);
    if (!ok)
    {
        ZOR_LOG_ERROR("DlcManagerMobile: %s could not be read", name);
        return false;
    }
    text.setText(bytes.data(), static_cast<u32>(size));
    return true;
}

bool DlcManagerMobile::dlcFileExists(const char* name)
{
    FileManager* files = FileManager::getptr();
    if (!files || !isPlainFileName(name))
        return false;
    const String8 path = m_downloadFolder + name;
    return files->fileExist(path.cStr());
}

bool DlcManagerMobile::hasTransferError(const DlcContent& content)
{
    if (content.m_checkFailed)
        return true;
    FileManager* files = FileManager::getptr();
    return files && content.m_downloadIdx != -1 && files->checkDownloadErrorFor(content.m_downloadIdx) != 0;
}

void DlcManagerMobile::requestManifest(ContentId id)
{
    const String8 url = m_contentUrls[id] + "dlc_manifest.json";
    const String8 local = manifestName(id);
    if (FileManager* files = FileManager::getptr())
        files->asynchUrlDownload(url.cStr(), local.cStr(), nullptr, 0);
}

void DlcManagerMobile::issueDownload(DlcContent& content)
{
    FileManager* files = FileManager::getptr();
    if (!files)
        return;
    const String8 url = m_contentUrls[content.m_contentId] + content.m_fileName;
    files->asynchUrlDownload(url.cStr(), content.m_fileName.cStr(), nullptr, 0);
    content.m_downloadIdx = files->getDownloadingIdxFromFileName(content.m_fileName.cStr());
    content.m_checkFailed = false;
    content.m_landingWaits = 0;
}

u32 DlcManagerMobile::downloadContent(ContentId id)
{
    if (!isDownloadable(id))
        return 0;
    if (!hasNetwork())
        return 3;
    ZOR_LOG_INFO("***************** DlcManagerMobile::downloadContent(%d) *****************", static_cast<i32>(id));
    if (m_currentState >= eState_checkingExistentDLC)
    {
        ZOR_LOG_INFO("==> m_currentState(%d) !!!", static_cast<i32>(m_currentState));
        m_pendingDownloads.push_back(id);
        return 2;
    }
    if (getContentState(id) == eContentAvailable)
    {
        ZOR_LOG_INFO("==> already exists !!!");
        return 1;
    }
    DlcManager::startEnumeration();
    m_currentState = (id - 1 < 2 || getContentState(id - 1) == eContentAvailable) ? eState_downloadingManifest
                                                                                  : eState_downloadingManifests;
    requestManifest(id);
    m_currentContent = m_requestedContent = id;
    return 1;
}

void DlcManagerMobile::checkPendingDownloads()
{
    if (m_pendingDownloads.size() == 0)
        return;
    i32 greatest = static_cast<i32>(m_pendingDownloads[0]);
    for (u32 i = 1; i < m_pendingDownloads.size(); ++i)
        if (static_cast<i32>(m_pendingDownloads[i]) > greatest)
            greatest = static_cast<i32>(m_pendingDownloads[i]);
    ZOR_LOG_INFO("DlcManagerMobile::checkPendingDownloads() download %d", greatest);
    m_pendingDownloads.clear();
    downloadContent(static_cast<ContentId>(greatest));
}

void DlcManagerMobile::update()
{
    FileManager* files = FileManager::getptr();
    if (!files)
        return;
    applyCheckAnswers();
    switch (m_currentState)
    {
    case eState_downloadingManifest:
    case eState_downloadingManifests:
    {
        if (!files->isAsyncDownloadComplete(files->getCurrentAsyncDownloadId()))
            return;
        const u32 state = m_currentState;
        m_currentState = eState_idle;
        i32 size = 0;
        const void* bytes = files->completeAndRetrieveAsyncDownload(files->getCurrentAsyncDownloadId(), size);
        const String8 text =
            (bytes && size > 0) ? String8(static_cast<const char*>(bytes), static_cast<u32>(size)) : String8();
        if (state == eState_downloadingManifest)
        {
            const bool read = bytes && size > 0 && takeManifest(text, m_currentContent);
            files->releaseAsyncDownload();
            if (read)
                m_currentState = eState_startDownloads;
            else
                downloadContent(m_currentContent);
            return;
        }
        if (size < 1)
        {
            files->releaseAsyncDownload();
            downloadContent(m_currentContent);
            return;
        }
        if (!takeManifest(text, m_currentContent))
        {
            files->releaseAsyncDownload();
            return;
        }
        files->releaseAsyncDownload();
        const ContentId old = m_currentContent;
        const ContentId previous = old - 1;
        m_currentContent = previous;
        if (old >= 3 && old <= 5 && getContentState(previous) != eContentAvailable)
        {
            requestManifest(previous);
            m_currentState = eState_downloadingManifests;
        }
        else
            m_currentState = eState_startDownloads;
        return;
    }
    case eState_startDownloads:
        for (DlcContent& content : m_contents)
            if (!dlcFileExists(content.m_fileName.cStr()) && !isCheckPending(content.m_fileName))
                issueDownload(content);
        m_currentState = eState_downloading;
        return;
    case eState_downloading:
        watchDownloads();
        return;
    case eState_waitingNetwork:
        if (hasNetwork())
            m_currentState = eState_downloading;
        return;
    case eState_installing:
    {
        SystemAdapter* system = SystemAdapter::getptr();
        const f64 now = system ? system->getTime() : 0.0;
        if (now - m_installTime <= 3.0)
            return;
        registerBundles();
        m_currentState = eState_idle;
        m_currentContent = m_requestedContent = 0;
        m_contents.clear();
        files->releaseAsyncDownload();
        files->clean();
        checkPendingDownloads();
        return;
    }
    case eState_waitingDiskSpace:
        if (files->isFreeSpaceIncreased())
        {
            retarget();
            m_currentState = eState_startDownloads;
        }
        return;
    default:
        return;
    }
}

bool DlcManagerMobile::isFileVerified(const String8& name) const
{
    for (const String8& verified : m_verifiedFiles)
        if (verified == name)
            return true;
    return false;
}

bool DlcManagerMobile::isCheckPending(const String8& name) const
{
    for (const PendingCheck& check : m_pendingChecks)
        if (check.m_name == name)
            return true;
    return false;
}

void DlcManagerMobile::markVerified(const String8& name)
{
    if (!isFileVerified(name))
        m_verifiedFiles.push_back(name);
}

void DlcManagerMobile::forgetFile(const String8& name)
{
    for (u32 i = m_verifiedFiles.size(); i-- > 0;)
        if (m_verifiedFiles[i] == name)
            m_verifiedFiles.erase(m_verifiedFiles.begin() + i);
    for (u32 i = m_pendingChecks.size(); i-- > 0;)
        if (m_pendingChecks[i].m_name == name)
        {
            m_verifier.cancel(m_pendingChecks[i].m_ticket);
            m_pendingChecks.erase(m_pendingChecks.begin() + i);
        }
}

void DlcManagerMobile::requestCheck(const DlcContent& content, bool inPlace)
{
    String8 path = m_downloadFolder + content.m_fileName;
    if (!inPlace)
        path += CheckingSuffix;
    PendingCheck check;
    check.m_name = content.m_fileName;
    check.m_inPlace = inPlace;
    check.m_ticket = m_verifier.request(path.cStr(), content.m_fileSize, content.m_md5.cStr());
    // Without a ticket (no memory) the next pass asks again.
    if (check.m_ticket != 0)
        m_pendingChecks.push_back(check);
}

bool DlcManagerMobile::claimLanded(const DlcContent& content)
{
    FileManager* files = FileManager::getptr();
    if (!files)
        return false;
    const char* folder = m_downloadFolder.cStr();
    const String8 landed = content.m_fileName + DownloadLandingSuffix;
    const String8 checking = content.m_fileName + CheckingSuffix;
    // A newer landing replaces a copy that an earlier run left unchecked.
    if (files->fileExistIn(folder, landed.cStr()))
        files->renameFile(folder, landed.cStr(), checking.cStr());
    if (!files->fileExistIn(folder, checking.cStr()))
        return false;
    requestCheck(content, false);
    return true;
}

void DlcManagerMobile::applyCheckAnswers()
{
    m_verifier.pump();
    vector<DlcFileVerifier::Answer> answers;
    m_verifier.collect(answers);
    for (const DlcFileVerifier::Answer& answer : answers)
        for (u32 i = 0; i < m_pendingChecks.size(); ++i)
        {
            if (m_pendingChecks[i].m_ticket != answer.ticket)
                continue;
            const PendingCheck check = m_pendingChecks[i];
            m_pendingChecks.erase(m_pendingChecks.begin() + i);
            onChecked(check, answer.matches);
            break;
        }
}

void DlcManagerMobile::onChecked(const PendingCheck& check, bool matches)
{
    FileManager* files = FileManager::getptr();
    if (!files)
        return;
    const String8& name = check.m_name;
    const String8 checking = name + CheckingSuffix;
    if (matches && !check.m_inPlace)
    {
        files->renameFile(m_downloadFolder.cStr(), checking.cStr(), name.cStr());
        if (!dlcFileExists(name.cStr()))
        {
            ZOR_LOG_ERROR("DlcManagerMobile: %s could not be moved into place", name.cStr());
            matches = false;
        }
    }
    if (matches)
    {
        markVerified(name);
        return;
    }
    ZOR_LOG_ERROR("DlcManagerMobile: %s does not match its manifest: deleted, fetched again", name.cStr());
    forgetFile(name);
    files->deleteDownloadContent(Path(m_downloadFolder + (check.m_inPlace ? name : checking)));
    if (check.m_inPlace)
    {
        // An episode bundle registered from the bad file would keep it: the
        // registration is made again once the file is fetched anew.
        BundleManager* bundles = bundleManager();
        for (ContentId id = 2; id <= 4 && bundles; ++id)
        {
            String8 bundleName;
            bundleName.setTextFormat("maps_ep%u", id);
            Path bundleFile(bundleName);
            BundleManager::FmtBundleFilename(bundleFile);
            if (name == bundleFile.getBasename() && bundles->isRegistered(Path(bundleName)))
                files->unregisterBundle(Path(bundleName));
        }
    }
    // Issuing the file again must start a new transfer, not answer the one
    // that delivered the bad copy.
    i32 index = files->getDownloadingIdxFromFileName(name.cStr());
    for (DlcContent& content : m_contents)
        if (content.m_fileName == name)
        {
            content.m_checkFailed = true;
            if (content.m_downloadIdx == -1)
                content.m_downloadIdx = index;
            index = content.m_downloadIdx;
        }
    // The platform download manager marks the transfer failed (the mobile
    // file manager's adapter; another file manager has no transfers).
    if (auto recordTransferError = dlcTransferHooks().recordTransferError)
        recordTransferError(index, name.cStr());
}

void DlcManagerMobile::watchDownloads()
{
    FileManager* files = FileManager::getptr();
    bool allDone = true;
    bool anyError = false;
    bool diskError = false;
    for (DlcContent& content : m_contents)
    {
        if (content.m_checkFailed)
        {
            anyError = true;
            continue;
        }
        if (dlcFileExists(content.m_fileName.cStr()))
        {
            if (isFileVerified(content.m_fileName))
                continue;
            // Under its own name but not checked in this run: checked in place.
            if (!isCheckPending(content.m_fileName))
                requestCheck(content, true);
            allDone = false;
            continue;
        }
        if (isCheckPending(content.m_fileName) || claimLanded(content))
        {
            allDone = false;
            continue;
        }
        if (content.m_downloadIdx == -1)
        {
            content.m_downloadIdx = files->getDownloadingIdxFromFileName(content.m_fileName.cStr());
            if (content.m_downloadIdx == -1)
                issueDownload(content);
            allDone = false;
            continue;
        }
        // Errors first: a transfer whose landing failed is complete too.
        if (files->checkDownloadErrorFor(content.m_downloadIdx) != 0)
        {
            anyError = true;
            diskError = diskError || files->checkDomaineErrorFor(content.m_downloadIdx) != 0;
            continue;
        }
        if (files->isSilentDownloadComplete(content.m_downloadIdx))
        {
            // Complete, and nothing landed yet: the landing comes with the
            // transfer's next events. One that never comes is fetched anew.
            if (++content.m_landingWaits > StallPasses)
            {
                ZOR_LOG_ERROR("DlcManagerMobile: %s completed but never landed, fetched again",
                              content.m_fileName.cStr());
                if (auto recordTransferError = dlcTransferHooks().recordTransferError)
                    recordTransferError(content.m_downloadIdx, content.m_fileName.cStr());
                content.m_checkFailed = true;
            }
            allDone = false;
            continue;
        }
        if (files->getFileDownloadProgression(content.m_downloadIdx) <= 0)
        {
            if (content.m_stallCount++ >= StallPasses)
                issueDownload(content);
        }
        allDone = false;
    }

    if (!allDone && !diskError)
        return;
    if (anyError)
    {
        if (!hasNetwork())
            m_currentState = eState_waitingNetwork;
        else if (!diskError)
        {
            retarget();
            m_currentState = eState_startDownloads;
        }
        else
        {
            TRCManagerAdapter::displayDiskSpaceWarning();
            m_currentState = eState_waitingDiskSpace;
        }
        return;
    }
    const u32 state = getContentState(m_requestedContent);
    if (state == eContentAvailable)
    {
        u32 files = 0;
        i64 bytes = 0;
        for (const DlcContent& content : m_contents)
            if (content.m_contentId <= m_requestedContent)
            {
                ++files;
                bytes += content.m_fileSize;
            }
        ZOR_LOG_INFO("DlcManagerMobile: episode %u downloaded and checked: %u file(s), %lld bytes",
                     static_cast<u32>(m_requestedContent), files, static_cast<long long>(bytes));
        SystemAdapter* system = SystemAdapter::getptr();
        m_installTime = system ? system->getTime() : 0.0;
        m_currentState = eState_installing;
    }
    else if (state == eContentError)
        abandonDownload(); // nothing left to fetch could mend it
    else
        m_currentState = eState_startDownloads;
}

void DlcManagerMobile::retarget()
{
    m_currentContent = m_requestedContent = 0;
    for (const DlcContent& content : m_contents)
        if (hasTransferError(content) && content.m_contentId > m_requestedContent)
            m_currentContent = m_requestedContent = content.m_contentId;
}

u32 DlcManagerMobile::getContentState(ContentId id)
{
    if (id == 1)
        return eContentAvailable;
    if (isDownloadable(id))
        return getContentStateInternal(id);
    ZOR_LOG_INFO("getContentState(%d) eContentUnknown", static_cast<i32>(id));
    return eContentUnknown;
}

u32 DlcManagerMobile::getContentStateInternal(ContentId id)
{
    const bool manifest = dlcFileExists(manifestName(id).cStr());
    const bool target = id == m_requestedContent;
    if (!manifest)
        return (target &&
                (m_currentState == eState_downloadingManifest || m_currentState == eState_downloadingManifests))
                   ? eContentDownloading
                   : eContentNotDownloaded;
    const auto earlier = [this, id]() -> u32
    { return id == 2 ? static_cast<u32>(eContentAvailable) : getContentStateInternal(id - 1); };
    if (!target)
    {
        getdlcContentById(id, false);
        if (m_manifestFiles.size() == 0)
            return eContentNotDownloaded;
        if (m_manifestRefused != 0)
            return eContentError;
        if (m_currentState == eState_waitingDiskSpace)
            return eContentWaitingDiskSpace;
        // Nothing in the loop reads another manifest: the entries stay.
        const vector<String8> names = m_manifestFiles;
        const vector<DlcContent>& entries = m_manifestEntries;
        bool checking = false;
        for (const String8& name : names)
        {
            if (dlcFileExists(name.cStr()) && !isFileVerified(name))
            {
                // Present but not checked in this run: it counts once it
                // matched.
                for (const DlcContent& entry : entries)
                    if (entry.m_fileName == name)
                    {
                        if (!isCheckPending(name))
                            requestCheck(entry, true);
                        checking = true;
                        break;
                    }
                continue;
            }
            const u32 state = getFileState(name.cStr());
            if (state == eContentNotDownloaded || state == eContentUnknown)
                return eContentNotDownloaded;
            if (state == eContentDownloading || state == eContentError)
                return state;
        }
        return checking ? static_cast<u32>(eContentDownloading) : earlier();
    }
    // Refused entries: an error once nothing is in flight any more.
    const bool refused = id < 32 && (m_refusedEpisodes & (1u << id)) != 0;
    bool allPresent = m_contents.size() != 0;
    for (const DlcContent& content : m_contents)
        allPresent = allPresent && dlcFileExists(content.m_fileName.cStr()) && isFileVerified(content.m_fileName);
    if (allPresent)
        return refused ? static_cast<u32>(eContentError) : earlier();
    if (m_currentState == eState_waitingDiskSpace)
        return eContentWaitingDiskSpace;
    const vector<DlcContent> contents = m_contents;
    bool any[7] = {};
    for (const DlcContent& content : contents)
        any[getFileState(content.m_fileName.cStr())] = true;
    if (any[eContentDownloading])
        return eContentDownloading;
    if (any[eContentError] || refused)
        return eContentError;
    if (m_contents.size() == 0)
        return eContentUnknown;
    if (any[eContentUnknown])
        return eContentNotDownloaded;
    return eContentUnknown;
}

u32 DlcManagerMobile::getFileState(const char* name)
{
    if (dlcFileExists(name))
    {
        // A file of the download not checked yet is still in progress.
        for (const DlcContent& content : m_contents)
            if (content.m_fileName == name && !isFileVerified(content.m_fileName))
                return eContentDownloading;
        return eContentAvailable;
    }
    if (m_contents.size() == 0)
        return eContentNotDownloaded;
    FileManager* files = FileManager::getptr();
    for (DlcContent& content : m_contents)
    {
        // Exact names only: one file name may be part of another.
        if (!(content.m_fileName == name))
            continue;
        if (content.m_checkFailed)
            return eContentError;
        if (content.m_downloadIdx == -1)
        {
            content.m_downloadIdx = files->getDownloadingIdxFromFileName(content.m_fileName.cStr());
            if (content.m_downloadIdx == -1)
                return isCheckPending(content.m_fileName) ? eContentDownloading : eContentUnknown;
        }
        return files->checkDownloadErrorFor(content.m_downloadIdx) != 0 ? eContentError : eContentDownloading;
    }
    return eContentNotDownloaded;
}

void DlcManagerMobile::getdlcContentById(ContentId id, bool withDetails)
{
    m_manifestFiles.clear();
    m_manifestEntries.clear();
    m_manifestRefused = 0;
    String8 text;
    if (!readStoredFile(manifestName(id).cStr(), text))
        return;
    if (withDetails)
    {
        vector<DlcContent> read;
        u32 refused = 0;
        if (!readManifest(text, id, &read, nullptr, &refused, true))
        {
            ZOR_LOG_ERROR("DlcManagerMobile: the stored manifest of episode %u cannot be read", id);
            return;
        }
        if (id < 32 && refused != 0)
            m_refusedEpisodes |= 1u << id;
        FileManager* files = FileManager::getptr();
        for (DlcContent& content : read)
        {
            content.m_downloadIdx = files ? files->getDownloadingIdxFromFileName(content.m_fileName.cStr()) : -1;
            m_contents.push_back(content);
        }
        return;
    }
    if (!readManifest(text, id, &m_manifestEntries, &m_manifestFiles, &m_manifestRefused))
        ZOR_LOG_ERROR("DlcManagerMobile: the stored manifest of episode %u cannot be read", id);
}

u32 DlcManagerMobile::getContentDownloadProgression(ContentId id)
{
    if (!isDownloadable(id) || m_currentState == eState_downloadingManifest ||
        m_currentState == eState_downloadingManifests || m_contents.size() == 0)
        return 0;
    FileManager* files = FileManager::getptr();
    i64 sum = 0;
    for (const DlcContent& content : m_contents)
    {
        if (dlcFileExists(content.m_fileName.cStr()))
            sum += 100;
        else if (content.m_downloadIdx != -1 && files)
            sum += files->getFileDownloadProgression(content.m_downloadIdx);
    }
    i32 progression = static_cast<i32>(sum / static_cast<i64>(m_contents.size()));
    if (m_keepMaxProgression)
    {
        if (progression <= m_maxProgression)
            return static_cast<u32>(m_maxProgression);
        m_maxProgression = progression;
    }
    return static_cast<u32>(progression);
}

bool DlcManagerMobile::allFilesInPlace(ContentId id)
{
    getdlcContentById(id, false);
    const vector<String8> names = m_manifestFiles;
    for (const String8& name : names)
        if (!dlcFileExists(name.cStr()))
            return false;
    return names.size() != 0;
}

void DlcManagerMobile::checkExistentContent()
{
    if (m_contents.size() != 0)
        return;
    for (ContentId i = 2; i < m_contentUrls.size(); ++i)
    {
        if (!dlcFileExists(manifestName(i).cStr()))
            break;
        // An episode whose files are all here but not checked in this run yet
        // is not resumed: its checks, queued by the state query, decide.
        if (getContentState(i) != eContentAvailable && !allFilesInPlace(i))
        {
            getdlcContentById(i, true);
            m_currentContent = m_requestedContent = i;
        }
    }
    if (m_contents.size() != 0)
    {
        DlcManager::startEnumeration();
        m_keepMaxProgression = true;
        m_maxProgression = 0;
        m_currentState = eState_downloading;
    }
    else
    {
        m_currentState = eState_idle;
        m_currentContent = m_requestedContent = 0;
    }
}

void DlcManagerMobile::registerBundles()
{
    ZOR_LOG_INFO("DlcManagerMobile::registerBundles() {");
    FileManager* files = FileManager::getptr();
    BundleManager* bundles = bundleManager();
    // Every entry asks for its episode's bundle unless it is registered by
    // then: one that failed for an earlier entry is asked for again.
    for (u32 i = 0; i < m_contents.size(); ++i)
    {
        if (m_contents[i].m_contentId == 0)
            continue;
        String8 name;
        name.setTextFormat("maps_ep%u", m_contents[i].m_contentId);
        if (bundles && bundles->isRegistered(Path(name)))
            continue;
        ZOR_LOG_INFO("[%d] bundle %s", static_cast<i32>(i), name.cStr());
        if (!files || !files->registerBundle(Path(name), static_cast<BundleType>(0), BundleManager::EpisodePriority,
                                             nullptr, static_cast<HddCachingPriority>(2)))
            ZOR_LOG_INFO("=> failed");
    }
    ZOR_LOG_INFO("DlcManagerMobile::registerBundles() }");
}

void DlcManagerMobile::wipeDownloadedContent()
{
    FileManager* files = FileManager::getptr();
    if (!files)
        return;
    const auto remove = [this, files](const String8& name)
    {
        if (!isPlainFileName(name.cStr()))
            return;
        forgetFile(name);
        // With the copies that landed and were not checked yet.
        const String8 variants[] = {name, name + DownloadLandingSuffix, name + CheckingSuffix};
        for (const String8& file : variants)
        {
            if (!files->fileExistIn(m_downloadFolder.cStr(), file.cStr()))
                continue;
            const String8 path = m_downloadFolder + file;
            std::printf("\n File to remove %s", path.cStr());
            files->deleteDownloadContent(Path(path));
        }
    };
    for (ContentId id = 2; id <= 4; ++id)
    {
        getdlcContentById(id, false);
        const vector<String8> names = m_manifestFiles;
        for (const String8& name : names)
            remove(name);
        remove(manifestName(id));
        String8 bundleName;
        bundleName.setTextFormat("maps_ep%u", id);
        Path bundleFile(bundleName);
        BundleManager::FmtBundleFilename(bundleFile);
        remove(String8(bundleFile.getBasename()));
    }
    m_manifestFiles.clear();
    m_refusedEpisodes = 0;
    files->unregisterBundle(Path("maps_ep2"));
    files->unregisterBundle(Path("maps_ep3"));
    files->unregisterBundle(Path("maps_ep4"));
}

void DlcManagerMobile::CheckandDeleteOldContent()
{
    BundleManager* bundles = bundleManager();
    if (!bundles)
        return;
    const auto signatureOf = [bundles](const char* name, bool& opened) -> u32
    {
        Path file(name);
        BundleManager::FmtBundleFilename(file);
        BundleFile* handle = bundles->openBundle(file);
        opened = handle != nullptr;
        if (!handle)
            return 0;
        const u32 signature = handle->getEngineSignature();
        bundles->deleteBundle(handle);
        return signature;
    };
    if (m_engineSignatureEP1 == 0 && bundles->isRegistered(Path("maps_ep1")))
    {
        bool opened = false;
        const u32 signature = signatureOf("maps_ep1", opened);
        if (opened)
        {
            m_engineSignatureEP1 = signature;
            ZOR_LOG_INFO("\n m_engineSignatureEP1 = %u", m_engineSignatureEP1);
        }
    }
    for (ContentId n = 2; n <= 4; ++n)
    {
        String8 name;
        name.setTextFormat("maps_ep%u", n);
        if (!bundles->isRegistered(Path(name)) || m_engineSignatureEP1 == 0)
            continue;
        bool opened = false;
        const u32 signature = signatureOf(name.cStr(), opened);
        if (opened)
        {
            ZOR_LOG_INFO("\nepisodebundle %s engine sgn vs bundle sgn %u : %u", name.cStr(), m_engineSignatureEP1,
                         signature);
            if (signature == m_engineSignatureEP1)
                continue;
        }
        else
            ZOR_LOG_INFO("\nepisodebundle bundle is null !!!");
        wipeDownloadedContent();
        return;
    }
}
} // namespace ZOR
