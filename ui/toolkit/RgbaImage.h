#pragma once
// An RGBA picture held by the drawing context as one image, drawn stretched
// over a rectangle with one image-pattern fill. The record is plain: the
// owner creates, uploads, draws and releases it through its context.
// [ui thread] only.

#include "ui/toolkit/Widget.h"

#include <cstdint>

struct RgbaImage {
    int32_t image = -1; // the drawing context's image id; -1 none made yet, 0 failed
    int32_t width = 0;
    int32_t height = 0;

    // Makes a zeroed width x height image and keeps its id and size. Returns
    // false when the context cannot make it: the id is then 0 and the size
    // stays 0, so the record still says that no picture exists.
    bool Create(IGraphics& g, int32_t w, int32_t h);
    // Replaces every pixel with width x height RGBA bytes (straight alpha).
    void Upload(IGraphics& g, const uint8_t* pixels);
    // The picture stretched over r; nothing when there is no image.
    void Draw(IGraphics& g, const IRECT& r) const;
    // Releases the image; the record is as new afterwards.
    void Release(IGraphics& g);

    bool Valid() const { return image > 0 && width > 0 && height > 0; }
};
