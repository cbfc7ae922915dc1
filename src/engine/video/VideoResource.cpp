#include "engine/video/VideoResource.h"

#include "core/string/String8.h"

namespace ZOR
{
VideoResource::~VideoResource()
{
    flushPhysicalData();
}

Path VideoResource::getVideoFilePath() const
{
    const String8 extension = getPath().getExtension();
    if (extension.getLen() == 0 || extension == "video")
        return getPath().copyAndChangeExtension(String8("bik"));
    return getPath();
}

bool VideoResource::tryLoadFile()
{
    if (isPhysicallyLoaded())
        return true;
    flushPhysicalData();
    if (!m_video.load(getVideoFilePath(), MemoryId::mId_Texture))
        return false;
    // Subtitles are optional: a missing file is not an error.
    m_subtitles.load(getPath().copyAndChangeExtension(String8("srt")), MemoryId::mId_Texture, true);
    return true;
}

void VideoResource::flushPhysicalData()
{
    m_video.release();
    m_subtitles.release();
}
} // namespace ZOR
