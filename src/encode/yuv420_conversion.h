#pragma once
// Full-size frames only change colour format on their way to the encoder: BGRA to planar
// YUV 4:2:0 in studio range, as the general scaler writes it, with each chroma sample the mean
// of its 2 x 2 pixels.
#include <QImage>

extern "C" {
#include <libavutil/frame.h>
}

namespace solvane {

enum class YuvMatrix { Bt601, Bt709 };

// `frame` is a YUV 4:2:0 frame of the picture's size, both even. On processors with AVX2 the
// rows are converted 32 pixels at a time; `allowVector` false forces the plain loops. Both give
// the same bytes.
void bgraToYuv420(const QImage& source, AVFrame* frame, YuvMatrix matrix, bool allowVector = true);

}  // namespace solvane
