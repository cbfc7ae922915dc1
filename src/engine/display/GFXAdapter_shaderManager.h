#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"

// The graphics adapter's shader groups, in load order: a group's index is
// its key (255 = none), so removing a group moves the later keys down.

namespace ZOR
{
class ZOR_shader;

class GFXAdapter_shaderManager
{
public:
    static constexpr u8 InvalidKey = 255;

    GFXAdapter_shaderManager() = default;
    ~GFXAdapter_shaderManager();

    GFXAdapter_shaderManager(const GFXAdapter_shaderManager&) = delete;
    GFXAdapter_shaderManager& operator=(const GFXAdapter_shaderManager&) = delete;

    // The shader root folder, "EngineData/Shaders_dev/" unless set.
    String8 getShaderPath();
    void setShaderPath(const String8& path) { m_shaderPath = path; }

    // Makes a group and has the adapter load it; kept only when it loads.
    // A group kept with programs left out (no file, a program that does not
    // compile) is the load problem when it is the first.
    [[nodiscard]] bool loadShaderGroup(const String8& name);
    // The first problem of the groups loaded since the last destroyAll (""
    // when every program of every group loaded).
    const String8& getLoadProblem() const { return m_loadProblem; }
    u8 getShaderKey(const char* name) const;
    ZOR_shader* getShaderGroup(u8 key) const { return key < m_groups.size() ? m_groups[key] : nullptr; }
    u32 getGroupCount() const { return m_groups.size(); }
    void removeShaderGroup(ZOR_shader* group);
    void destroyAll();

private:
    vector<ZOR_shader*> m_groups;
    String8 m_shaderPath;
    String8 m_loadProblem;
};
} // namespace ZOR
