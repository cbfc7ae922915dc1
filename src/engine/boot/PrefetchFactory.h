#pragma once

#include "core/types.h"

// The prefetch table: per file extension (without the dot), the function that
// prefetches a file of that kind. Start-up fills it; a lookup by extension
// finds the function of a file.

namespace ZOR
{
class Path;
class String8;
class TemplateClientHandler;

class PrefetchFactory
{
public:
    struct Params
    {
        // Records the templates a prefetch used.
        TemplateClientHandler* m_templateClientHandler = nullptr;
    };

    using PrefetchFunction = bool (*)(const Path& path, Params& params);

    // Inserts the pair; an extension already present keeps its first
    // function. True when the pair was inserted.
    static bool registerCallback(const String8& extension, PrefetchFunction function);
    // The function of the extension (case as registered), or null.
    static PrefetchFunction getCallback(const String8& extension);
    static u32 getCallbackCount();
    // Runs the function registered for the path's extension; false when the
    // extension has none.
    [[nodiscard]] static bool prefetch(const Path& path, Params& params);
    // Forgets every registration.
    static void clear();
};
} // namespace ZOR
