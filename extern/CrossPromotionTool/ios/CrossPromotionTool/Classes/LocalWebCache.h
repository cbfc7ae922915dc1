#pragma once

#include <string>

// The folders the news components keep their downloads in, under the user's
// caches directory: "<caches>/webCache/<tag>" per component and
// "<caches>/webCache/<tag>/news<id>" per news item. Ids that name folders are
// integers (anything else names no folder), so feed data cannot reach
// outside the cache.

namespace ZOR
{
namespace LocalWebCache
{
// The user's caches directory (the application home's "Library/Caches").
std::string getCachesDirectory();
// The news item's folder for an id, else (newsId null) the component's.
// "" for an id that is not an integer.
std::string getCachePathForNewsTag(const char* tag, const char* newsId);
// Removes that folder with all it holds (errors ignored); with keepDir it is
// made again, empty, with any missing parents.
void clearCacheForTag(const char* tag, const char* newsId, bool keepDir);
// Whether the text is a plain file name (no folder part, not "." or "..").
bool isPlainFileName(const std::string& name);
} // namespace LocalWebCache
} // namespace ZOR
