#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/types.h"

// Video playback: the open video handles and the preloaded videos. The base
// is the adapter used on this platform.
//
// Every handle the adapter keeps gets an id that no other handle ever gets,
// of this adapter or of a later one. Code that holds on to a movie keeps its
// id and asks for the handle each time (findHandle): once the handle is
// closed, by its holder or by anyone else, the id finds nothing, even when a
// newer handle was allocated where the old one lived.

namespace ZOR
{
class ArchiveMemory;
class videoHandle;
struct ResourceID;

class VideoAdapter : public TemplateSingleton<VideoAdapter>
{
public:
    struct VideoPreloaded
    {
        ArchiveMemory* archive = nullptr;
        Path path;
    };

    VideoAdapter() = default;
    virtual ~VideoAdapter();

    VideoAdapter(const VideoAdapter&) = delete;
    VideoAdapter& operator=(const VideoAdapter&) = delete;

    // Allocates the video adapter (memory category 26) and makes it the instance.
    static VideoAdapter* create();

    // A handle opened on the path (to the screen), appended to the open
    // handles; null when it cannot be opened. The handle attaches the
    // resource (a movie resource names the file played) and holds it until
    // it closes.
    [[nodiscard]] videoHandle* open(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& id);
    // The same, playing into a texture.
    [[nodiscard]] videoHandle* openToTexture(const Path& path, int audioTrack, int videoTrack, bool flag,
                                             ResourceID& id);
    // Closes and deletes a handle of the list; others keep their order.
    void close(videoHandle* handle);
    void update(f32 dt);
    void render();
    bool isPlaying() const;
    bool isPlaying(const videoHandle* handle) const;
    bool isPlayingFromTexture() const;
    bool getCurrentTime(const videoHandle* handle, f32& time) const;
    // Closes and deletes every handle and every preloaded record.
    void destroy();
    // Closes every handle at once; deletes nothing.
    void fastDestroy();

    // Takes ownership of a preloaded video.
    bool addPreloaded(VideoPreloaded* record);
    u32 getHandleCount() const { return m_handles.size(); }
    videoHandle* getHandle(u32 i) const { return m_handles[i]; }
    // The open handle with that id; null for 0 or a handle closed since.
    videoHandle* findHandle(u32 id) const;
    u32 getPreloadedCount() const { return m_preloaded.size(); }

protected:
    // The platform's handle (a new videoHandle here; one playing to the
    // screen is counted as file memory, one playing into a texture is not).
    virtual videoHandle* createHandle(bool toTexture);
    [[nodiscard]] videoHandle* openHandle(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& id,
                                          bool toTexture);
    // Appends an opened handle; a handle that failed to open is deleted.
    videoHandle* keepIfOpened(videoHandle* handle, bool opened);
    u32 indexOf(const videoHandle* handle) const;

    vector<VideoPreloaded*> m_preloaded;
    vector<videoHandle*> m_handles;
};
} // namespace ZOR
