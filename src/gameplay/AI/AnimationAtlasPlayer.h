#pragma once

#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// Frame-by-frame animation over the cells of a texture atlas: the data lists
// which cell to show for how many frames, in playing order; the player counts
// frames and answers which cell is current.

namespace ZOR
{
class CSerializerObject;

class AnimationAtlas
{
    ZOR_DECLARE_SERIALIZE_STRUCT(AnimationAtlas)

public:
    struct Key
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(Key)

    public:
        u32 m_atlasIndex = 0;
        // Frames the cell stays on screen.
        u32 m_frameCount = 0;
    };

    vector<Key> m_keys;
};

class AnimationAtlasPlayer
{
public:
    // Starts at frame 0; the atlas is not owned and must outlive the player.
    void init(const AnimationAtlas* atlas);
    // One frame on, back to 0 past the last frame.
    void update();
    // n modulo the total frame count (0 without frames).
    void setFrame(u32 n);
    // The cell of the current frame (0 without keys).
    u32 getCurAtlas() const;

    u32 getFrame() const { return m_frame; }
    u32 getTotalFrames() const { return m_totalFrames; }

private:
    const AnimationAtlas* m_atlas = nullptr;
    u32 m_frame = 0;
    u32 m_totalFrames = 0;
};
} // namespace ZOR
