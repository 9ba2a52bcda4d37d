#include "platform/LargeImage.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace {

// The size of a large page on the machines the program runs on (x86-64, ARM64 with 4 KB
// pages): the pixels start on such a boundary so that whole large pages lie inside them.
constexpr size_t kLargePage = size_t(2) << 20;

void FreePixels(void *pixels)
{
    std::free(pixels);
}

} // namespace

QImage MakeLargeImage(int width, int height, QImage::Format format)
{
    if (width < 1 || height < 1)
        return QImage();
    const int bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    // Lines padded to 32 bits, as QImage pads its own.
    const qsizetype bytesPerLine = ((qsizetype(width) * bitsPerPixel + 31) / 32) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(height);
    if (bitsPerPixel < 1 || bytesPerLine > qsizetype(INT32_MAX) || bytes < kLargePage)
        return QImage(width, height, format);
    void *pixels = nullptr;
    if (posix_memalign(&pixels, kLargePage, bytes) != 0 || !pixels)
        return QImage(width, height, format);
#ifdef MADV_HUGEPAGE
    // Only advice: where large pages are off or none is free, ordinary pages serve.
    madvise(pixels, bytes, MADV_HUGEPAGE);
#endif
    QImage image(static_cast<uchar *>(pixels), width, height, bytesPerLine, format, FreePixels,
                 pixels);
    if (image.isNull()) {
        std::free(pixels);
        return QImage(width, height, format);
    }
    return image;
}
