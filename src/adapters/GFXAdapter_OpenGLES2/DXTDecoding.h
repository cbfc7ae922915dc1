#pragma once

// Software decoding of DXT1, DXT3 and DXT5 blocks into 32-bit pixels in the
// byte order blue, green, red, alpha (pixel format 1). Used when the device
// cannot take compressed DXT textures; runs on the loading thread.
//
// Method codes: 1 DXT1, 2 DXT3, 4 DXT5. Only the low three bits count: 2 is
// DXT3, 4 is DXT5 and every other value DXT1. "DXT2" and "DXT4" data decode
// as DXT3 and DXT5 (the alpha is not divided out of the colour).

namespace ZOR
{
// Expands one little-endian 5:6:5 colour at `packed` into `colour` (blue,
// green, red, 255), widening each channel by bit replication; returns the
// packed 16-bit value.
int Unpack565(unsigned char const* packed, unsigned char* colour);

// Decodes an 8-byte colour block into 16 pixels (64 bytes, row order). With
// isDxt1 and c0 <= c1 the block has three colours and transparent black.
void DecompressColour(unsigned char* pixels, void const* block, bool isDxt1);

// Overwrites the alpha bytes of 16 pixels from an 8-byte DXT3 alpha block.
void DecompressAlphaDxt3(unsigned char* pixels, void const* block);

// Overwrites the alpha bytes of 16 pixels from an 8-byte DXT5 alpha block.
void DecompressAlphaDxt5(unsigned char* pixels, void const* block);

// Decodes one block (8 bytes for DXT1, 16 otherwise) into 16 pixels.
void Decompress(unsigned char* pixels, void const* block, int method);

// Decodes a width x height image of blocks, stored row of blocks after row of
// blocks, into out (4 * width * height bytes). `blocks` must hold
// ceil(width / 4) * ceil(height / 4) blocks; pixels of edge blocks that fall
// outside the image are dropped. Nothing is written for a width or height of
// 0 or less.
void decompressDXTImage(unsigned char* out, int width, int height, void const* blocks, int method);

// The method code of pixel formats 2, 3 and 4 (1, 2 and 4); 0 for any other.
int dxtMethodForPixFormat(unsigned format);
} // namespace ZOR
