#pragma once

#include <QImage>

// A blank image whose pixels lie in memory the system may back with large pages. A field's
// raster is 800 x 800 pixels (2.5 MB), and a patient keeps one per field: on some machines
// the first touch of that many fresh 4 KB pages costs more than drawing the field. Behaves as
// any QImage (copies share it until one is changed, the memory is freed with the last one);
// when such memory cannot be had it is a plain QImage. Null for a size below 1 x 1.
QImage MakeLargeImage(int width, int height, QImage::Format format);
