#pragma once

#include "core/types.h"

#include <string>

// The device's saved-photos album on this host: a folder of the home
// ("Media/DCIM"). A video written to it is copied in under a new name and is
// known afterwards by an asset URL, as the system's album answers one. Tests
// make the album refuse the next writes (the process runs as root, so the
// file system cannot be made to refuse).

namespace ZOR
{
namespace PhotoAlbum
{
// Whether the album takes the video: a readable regular file of a movie type
// (.mov, .mp4, .m4v). A "file://" URL is read as its path.
bool isVideoCompatible(const char* location);
// Copies the video into the album and answers the saved asset's URL
// ("assets-library://asset/asset.<ext>?id=<n>&ext=<ext>"); false with the
// reason in error (the album left as it was) when it cannot.
[[nodiscard]] bool writeVideo(const char* location, std::string& assetUrl, std::string& error);
// The album's folder ("" without a home).
std::string folder();
// Videos saved since the last reset.
u32 getSavedCount();
// Tests: the next writes fail with this reason (null: they succeed again).
void refuseWrites(const char* reason);
// Forgets the count and the refusal (tests).
void reset();
} // namespace PhotoAlbum
} // namespace ZOR
