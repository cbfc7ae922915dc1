#pragma once

#include "core/TemplateSingleton.h"
#include "core/types.h"

// The 2D skeletal animation manager. Each frame the framework hands it the
// main-thread part of animation loading (synchronize) and brackets the drawing
// of the animated-mesh batches. Until the animation loaders and batches exist
// it holds no batch and counts the calls it receives, so the frame's order can
// be observed.

namespace ZOR
{
class Path;
class View;

class AnimManager : public TemplateSingleton<AnimManager>
{
public:
    // Becomes the singleton instance; the destructor forgets it.
    AnimManager();
    ~AnimManager();

    // Main-thread part of animation loading: once per frame, and while the
    // game is held.
    void synchronize();
    // Starts the animated-mesh batches of a drawn frame.
    void animMeshVertexStart(bool clear);
    // Prepares every animated-mesh batch for drawing.
    void fillAnimMeshVertex();
    // Draws the 3D and the 2D animated-mesh batches of a view.
    void AnimMeshVertexDraw(const View& view);
    void AnimMeshVertexDraw2D(const View& view);

    u32 getSynchronizeCount() const { return m_synchronizeCount; }
    u32 getMeshVertexStartCount() const { return m_meshVertexStartCount; }
    u32 getMeshVertexDrawCount() const { return m_meshVertexDrawCount; }
    u32 getMeshVertexDraw2DCount() const { return m_meshVertexDraw2DCount; }
    u32 getBatchCount() const { return m_batchCount; }

private:
    u32 m_synchronizeCount = 0;
    u32 m_meshVertexStartCount = 0;
    u32 m_meshVertexDrawCount = 0;
    u32 m_meshVertexDraw2DCount = 0;
    u32 m_batchCount = 0;
};
} // namespace ZOR
