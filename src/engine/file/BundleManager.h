#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/thread/Mutex.h"
#include "engine/file/FileManager.h"

// The bundle manager: which bundles exist and which one serves a file. It
// keeps the registrations with their priorities and tags, hands every thread
// its own open handle on a bundle while the bundles' file tables are shared
// through a header registry, consults the global file table for files of
// bundles nobody registered, and gives every bundle file a load-order
// position so that loads can be sorted in disk order.
//
// Priorities: 0 bundles opened through the global file table, 1 base data,
// 2 episodes (also added to the global table), 3 loaded maps, 4 patch
// (searched first, also added to the global table).

namespace ZOR
{
class BundleFile;
class Filepack;
class GlobalFat;
class SharableBundleHeader;
struct FilesPosition;

// One registration.
struct BundleInfo
{
    u32 refCount = 0;
    Path bundleFile; // name + "_" + platform + ".ipk"
    Path name;
    String8 tag;
    u32 type = 0; // 0 read from disk, 1 read whole into memory
    u32 priority = 0;
};

// A handle and the thread that opened it.
struct OpenBundleRef
{
    BundleFile* handle = nullptr;
    u32 threadId = 0;
};

// The shared file tables by bundle file; owns them.
class HeaderRegistry
{
public:
    HeaderRegistry() = default;
    ~HeaderRegistry();

    HeaderRegistry(const HeaderRegistry&) = delete;
    HeaderRegistry& operator=(const HeaderRegistry&) = delete;

    // The stored header with one more holder (to-clean cleared); null when absent.
    SharableBundleHeader* acquireHeader(const Path& bundleFile);
    // Stores the header (one holder). When one is stored already the given
    // one is deleted, the stored one handed back with one more holder, and
    // the answer is false.
    bool add(const Path& bundleFile, SharableBundleHeader*& header);
    // One holder fewer; a header marked for cleaning (not in memory) goes
    // with its last holder.
    void release(const Path& bundleFile);
    // Marks the header for cleaning (unless in memory); deletes it at once
    // when nobody holds it.
    void cleanHeader(const Path& bundleFile);
    // Bundle file of priority 3 to 0 holding the path (unmarked headers
    // first, in descending path order); the empty path when none.
    Path searchFile(const Path& path);
    // Bundle file and header of priority 4 holding the path.
    bool searchFileInPatch(const Path& path, Path& bundleFile, SharableBundleHeader*& header);

    // Header stored for the bundle file (no holder counted), or null.
    SharableBundleHeader* findHeader(const Path& bundleFile);
    u32 getHeaderCount();
    // Deletes every header.
    void clear();

private:
    using HeaderMap = map<Path, SharableBundleHeader*>;
    Mutex m_mutex;
    HeaderMap m_headers;
};

class BundleManager
{
public:
    static constexpr u64 GlobalPositionStep = 0x1F400000u; // 500 MiB
    static constexpr const char* SecureFatName = "secure_fat.gf";
    // The priority of episode data (start-up's and downloaded episodes).
    static constexpr BundlePriority EpisodePriority = 2;

    BundleManager();
    virtual ~BundleManager();

    BundleManager(const BundleManager&) = delete;
    BundleManager& operator=(const BundleManager&) = delete;

    // Loads "secure_fat.gf" once; false (and no table) when that fails.
    [[nodiscard]] bool loadSecureFat();
    // Loads a further table into the existing one; false without a table.
    bool appendSecureFat(const Path& path);

    // False when the bundle file of the name does not exist on disk, or
    // cannot be opened (the registration is then dropped and the problem
    // kept, see getOpenProblem); a name registered already only counts one
    // more registration.
    bool registerBundle(const Path& name, BundleType type, BundlePriority priority, const char* tag,
                        HddCachingPriority cachingPriority);
    bool unregisterBundle(const Path& name);
    bool unregisterBundle(u32 index);
    void unregisterBundleTag(const char* tag);
    bool isRegistered(const Path& name);

    // The handle serving the file for the calling thread, or null.
    BundleFile* getBundle(const Path& path);
    // A tracked handle on the registration with that bundle file, or null.
    [[nodiscard]] BundleFile* openBundle(const Path& bundleFile);
    [[nodiscard]] BundleFile* openBundle(const BundleInfo& info, bool track, bool share);
    // Releases the handle's header and deletes the handle.
    void deleteBundle(BundleFile* handle);

    // A packed file (a cached one first), or null.
    Filepack* fileOpen(const Path& path, u32 mode);
    bool fileExists(const Path& path);
    u32 fileGetSize(const Path& path);
    u32 fileGetCompressedSize(const Path& path);
    u64 fileGetLastTimeWriteAccess(const Path& path);
    // The global table's bundle name for the path.
    bool getBundleContaining(const Path& path, Path& name);

    u64 registerGlobalPositionBundle(const Path& bundleFile);
    u64 getGlobalPositionForBundle(const Path& bundleFile);
    // Places the file of position->cookedPath; false (offset unknown) for
    // sound banks and files no bundle serves.
    bool getPositionInBundle(const Path& path, FilesPosition* position);
    // Places every entry by its cooked path and sorts by global position plus
    // offset.
    void orderLoad(vector<FilesPosition*, MemoryId::mId_Vector>& positions);

    // Lets go of every handle opened for the global table.
    void flushSecureBundles();

    // name + "_" + platform name + ".ipk", normalized.
    static void FmtBundleFilename(Path& path);

    u32 getBundleCount();
    // A copy of the registration at the index.
    BundleInfo getBundleInfo(u32 index);
    u32 getChangeCount() const { return m_changeCount; }
    u32 getLastBuildNumber() const { return m_lastBuildNumber; }
    GlobalFat* getGlobalFat() const { return m_globalFat; }
    HeaderRegistry& getRegistry() { return m_registry; }
    u32 getTrackedHandleCount();
    u32 getTableHandleCount();

    // The first bundle whose file exists but could not be opened (or the
    // first damaged entry, see noteDamagedEntry, or a global file table that
    // exists but does not load), as "the bundle <file> cannot be opened",
    // "the bundle <file> is damaged at its <part>" or "the global file table
    // secure_fat.gf is damaged" (the reason was logged when it happened);
    // empty while every bundle opened. A bundle that failed once is not
    // opened again for the global table (its fault is logged once), only when
    // registered anew.
    //
    // An episode bundle (priority 2) that lies in the device folders, where
    // downloads land, and not in the application package is not kept here:
    // its registration is dropped (or its damaged entry not read) with a
    // warning and the game goes on without the episode. A missing global
    // file table is no problem either (a warning: files are then found in
    // the registered bundles only).
    String8 getOpenProblem();
    // The folder holding the file of that problem (no trailing '/').
    String8 getOpenProblemFolder();
    // An entry of an open bundle (of that priority) whose stored bytes
    // cannot be read or inflated: kept as "the bundle <file> is damaged at
    // its entry <name>" when no problem is kept yet (a downloaded episode's
    // is only warned of).
    void noteDamagedEntry(const Path& bundleFile, const Path& entry, u32 priority);

private:
    i32 findRegistration(const Path& name);
    void noteOpenFailure(const Path& bundleFile, const BundleFile* handle, u32 priority);
    // Keeps the problem and its folder unless one is kept already.
    void keepProblem(const String8& problem, const String8& folder);
    // Keeps the problem of the bundle file, or, for an episode downloaded
    // into the device folders, warns that it is left out ("<leftOut>, the
    // game goes on without it").
    void keepOrLeaveOut(const String8& problem, const Path& bundleFile, u32 priority, const char* leftOut);
    void clearOpenFailure(const Path& bundleFile);
    bool hasOpenFailed(const Path& bundleFile);
    BundleFile* findTrackedHandle(const Path& bundleFile, u32 threadId);

    HeaderRegistry m_registry;
    u32 m_changeCount = 0;
    vector<BundleInfo, MemoryId::mId_Vector> m_bundles;
    vector<OpenBundleRef, MemoryId::mId_Vector> m_openBundles;
    vector<OpenBundleRef, MemoryId::mId_Vector> m_tableBundles;
    u32 m_lastBuildNumber = 0;
    GlobalFat* m_globalFat = nullptr;
    map<Path, u64> m_globalPositions;
    u64 m_positionCounter = 0;
    Mutex m_mainLock;
    Mutex m_tableLock;
    Mutex m_positionLock;
    vector<Path, MemoryId::mId_Vector> m_failedBundles; // under m_problemLock
    String8 m_openProblem;                              // under m_problemLock
    String8 m_openProblemFolder;                        // under m_problemLock
    Mutex m_problemLock;
};
} // namespace ZOR
