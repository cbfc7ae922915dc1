#include "adapters/SystemAdapter_iOS/JpegWrite.h"

#include "core/log/Log.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace ZOR
{
u32 lJPEG_INPOUT_FILE_LENGHT = 0;

namespace
{
constexpr u32 kBlockSize = 4096;

struct ErrorManager
{
    jpeg_error_mgr standard;
    jmp_buf recovery;
};

struct MemoryDestination
{
    jpeg_destination_mgr manager;
    JOCTET* block;
    u8* output;
    u32 capacity;
};

// Appends the block's used bytes to the output; false when they do not fit.
bool appendBlock(MemoryDestination* destination, u32 used)
{
    if (used > destination->capacity - lJPEG_INPOUT_FILE_LENGHT)
        return false;
    std::memcpy(destination->output + lJPEG_INPOUT_FILE_LENGHT, destination->block, used);
    lJPEG_INPOUT_FILE_LENGHT += used;
    return true;
}

void initDestination(j_compress_ptr info)
{
    MemoryDestination* destination = reinterpret_cast<MemoryDestination*>(info->dest);
    destination->block = static_cast<JOCTET*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, kBlockSize * sizeof(JOCTET)));
    destination->manager.next_output_byte = destination->block;
    destination->manager.free_in_buffer = kBlockSize;
}

boolean emptyOutputBuffer(j_compress_ptr info)
{
    MemoryDestination* destination = reinterpret_cast<MemoryDestination*>(info->dest);
    if (!appendBlock(destination, kBlockSize))
        ERREXIT(info, JERR_FILE_WRITE);
    destination->manager.next_output_byte = destination->block;
    destination->manager.free_in_buffer = kBlockSize;
    return TRUE;
}

void termDestination(j_compress_ptr info)
{
    MemoryDestination* destination = reinterpret_cast<MemoryDestination*>(info->dest);
    const u32 used = kBlockSize - static_cast<u32>(destination->manager.free_in_buffer);
    if (used > 0 && !appendBlock(destination, used))
        ERREXIT(info, JERR_FILE_WRITE);
}

void installMemoryDestination(j_compress_ptr info, u8* output, u32 capacity)
{
    MemoryDestination* destination = static_cast<MemoryDestination*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(MemoryDestination)));
    destination->manager.init_destination = &initDestination;
    destination->manager.empty_output_buffer = &emptyOutputBuffer;
    destination->manager.term_destination = &termDestination;
    destination->block = nullptr;
    destination->output = output;
    destination->capacity = capacity;
    info->dest = &destination->manager;
}

void outputMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    ZOR_LOG_ERROR("[JpegWrite] %s", text);
}
} // namespace

// libjpeg's error exit: back to JpegWrite's recovery point instead of ending
// the process.
void my_error_exit(jpeg_common_struct* info)
{
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->output_message)(info);
    std::longjmp(errors->recovery, 1);
}

void JpegWrite(_jpegdata* data)
{
    if (!data)
        return;
    data->result = 1;
    if (!data->pixels || !data->output || data->width <= 0 || data->height <= 0 || data->outputCapacity == 0 ||
        data->quality < 0 || data->quality > 100)
    {
        ZOR_LOG_ERROR("[JpegWrite] nothing to encode or nowhere to write");
        return;
    }

    // Everything the recovery point needs lives outside the jump's reach.
    static jpeg_compress_struct info;
    static ErrorManager errors;
    std::memset(&info, 0, sizeof(info));
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = &my_error_exit;
    errors.standard.output_message = &outputMessage;
    if (setjmp(errors.recovery))
    {
        jpeg_destroy_compress(&info);
        data->result = 1;
        return;
    }
    jpeg_create_compress(&info);
    installMemoryDestination(&info, data->output, data->outputCapacity);

    info.image_width = static_cast<JDIMENSION>(data->width);
    info.image_height = static_cast<JDIMENSION>(data->height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    info.data_precision = 8;
    info.arith_code = data->arithmeticCoding ? TRUE : FALSE;
    info.optimize_coding = TRUE;
    info.CCIR601_sampling = data->ccir601Sampling ? TRUE : FALSE;
    info.smoothing_factor = data->smoothingFactor;
    if (data->width > 320)
        info.dct_method = data->width <= 2000 ? JDCT_IFAST : JDCT_ISLOW;
    jpeg_set_quality(&info, data->quality, TRUE);
    jpeg_default_colorspace(&info);

    jpeg_start_compress(&info, TRUE);
    const u32 stride = static_cast<u32>(data->width) * 3;
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(data->pixels + static_cast<size_t>(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    data->result = 0;
}
} // namespace ZOR
