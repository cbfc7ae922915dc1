#pragma once

#include "engine/resources/Resource.h"

// A movie held in memory: the video file read whole and, beside it, its
// subtitle file (".srt") when there is one. Both buffers are 64-byte aligned
// (for the decoders) and counted as texture memory.

namespace ZOR
{
class VideoResource : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(VideoResource, Resource)

public:
    static constexpr u64 BufferAlignment = 64;

    explicit VideoResource(const Path& path) : Resource(path) {}
    ~VideoResource() override;

    ResourceType getType() const override { return ResourceType_Video; }
    // Reads the video (the path, with "bik" in place of an empty or "video"
    // extension) and its ".srt" subtitles when present; false without video
    // (missing file, short read or no memory).
    [[nodiscard]] bool tryLoadFile() override;
    void flushPhysicalData() override;

    // The file the video bytes are read from.
    Path getVideoFilePath() const;
    const u8* getVideoData() const { return m_videoData; }
    u32 getVideoSize() const { return m_videoSize; }
    // Null-terminated subtitle text, or null.
    const char* getSubtitles() const { return m_subtitles; }

private:
    u8* m_videoData = nullptr;
    u32 m_videoSize = 0;
    char* m_subtitles = nullptr;
};
} // namespace ZOR
