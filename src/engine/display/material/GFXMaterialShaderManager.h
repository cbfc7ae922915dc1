#pragma once

#include "core/file/WatchDirectoryListener.h"
#include "core/types.h"

// Hands out the shader templates of materials: each acquire takes one
// reference on the template database's template of the path, each release
// gives one back. The default template is never counted. It listens to the
// watched directories like the other owners of cooked data.

namespace ZOR
{
class GFXMaterialShader_Template;
class Path;

class GFXMaterialShaderManager : public WatchDirectoryListener
{
public:
    // The one instance, created on first use.
    static GFXMaterialShaderManager& get();

    // Null for an empty path or when the template cannot be had; otherwise
    // the database's template of the path, counted once.
    const GFXMaterialShader_Template* acquire(const Path& path);
    // Nothing for null or the default template; otherwise releases the
    // template in the database by its path.
    void release(const GFXMaterialShader_Template* shaderTemplate);
};

// Registers the display template classes (material shader templates, frieze
// configurations, trail templates) in a factory that lives as long as the
// program, so that the template database and cooked data can create them by
// class id. Called once at start-up; later calls do nothing.
void registerDisplayTemplateClasses();
} // namespace ZOR
