#pragma once

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceFileData.h"

// A movie held in memory: the video file read whole and, beside it, its
// subtitle file (".srt") when there is one.

namespace ZOR
{
class VideoResource : public Resource
{
    ZOR_DECLARE_RESOURCE_RTTI(VideoResource, Resource)

public:
    explicit VideoResource(const Path& path) : Resource(path) {}
    ~VideoResource() override;

    ResourceType getType() const override { return ResourceType_Video; }
    // Reads the video (the path, with "bik" in place of an empty or "video"
    // extension) and its ".srt" subtitles when present; false without video.
    bool tryLoadFile() override;
    void flushPhysicalData() override;

    // The file the video bytes are read from.
    Path getVideoFilePath() const;
    const u8* getVideoData() const { return m_video.getData(); }
    u32 getVideoSize() const { return m_video.getSize(); }
    // Null-terminated subtitle text, or null.
    const char* getSubtitles() const { return reinterpret_cast<const char*>(m_subtitles.getData()); }

private:
    ResourceFileData m_video;
    ResourceFileData m_subtitles;
};
} // namespace ZOR
