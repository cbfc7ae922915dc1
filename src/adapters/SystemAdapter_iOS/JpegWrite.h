#pragma once

#include "core/types.h"

// JPEG encoding of screenshots over libjpeg, into memory. The caller fills a
// job record and sets lJPEG_INPOUT_FILE_LENGHT to 0; JpegWrite encodes the RGB
// rows into 'output', never past 'outputCapacity' bytes, and leaves the
// stream's length in lJPEG_INPOUT_FILE_LENGHT. A stream that would not fit,
// missing buffers, a size of 0 or any libjpeg error end the encoding with
// result 1 (the bytes already written are not a usable stream).
//
// One encoding at a time (the length is process-wide), main thread only.

struct jpeg_common_struct;

namespace ZOR
{
struct _jpegdata
{
    const u8* pixels = nullptr; // rows of width x 3 bytes (red, green, blue), first row first
    int width = 0;
    int height = 0;
    u8* output = nullptr;
    u32 outputCapacity = 0;
    int arithmeticCoding = 0;
    int ccir601Sampling = 0;
    int smoothingFactor = 0; // 0 to 100
    int quality = 100;       // 0 to 100
    int result = 1;          // 0 success, 1 failure
};

extern u32 lJPEG_INPOUT_FILE_LENGHT;

void JpegWrite(_jpegdata* data);
// libjpeg's error exit during JpegWrite: back to its recovery point.
void my_error_exit(jpeg_common_struct* info);
} // namespace ZOR
