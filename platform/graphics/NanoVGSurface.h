#pragma once
// The few NanoVG-style calls that widgets make directly on the drawing context
// (IGraphics::GetDrawContext()): box-gradient shadows, plain fills, the composite
// operator and RGBA image patterns. They draw on the same path, transform and
// clip as the IGraphics calls; nvgBeginPath clears the IGraphics path too.

struct NVGcontext; // the context behind IGraphics::GetDrawContext()

struct NVGcolor {
    float r, g, b, a; // straight, 0-1
};

struct NVGpaint {
    float xform[6];  // paint space to user space
    float extent[2]; // box half size (gradient) or image size (pattern)
    float radius;
    float feather;
    NVGcolor innerColor;
    NVGcolor outerColor;
    int image; // 0 for a gradient or colour
};

enum NVGcompositeOperation {
    NVG_SOURCE_OVER,
    NVG_SOURCE_IN,
    NVG_SOURCE_OUT,
    NVG_ATOP,
    NVG_DESTINATION_OVER,
    NVG_DESTINATION_IN,
    NVG_DESTINATION_OUT,
    NVG_DESTINATION_ATOP,
    NVG_LIGHTER,
    NVG_COPY,
    NVG_XOR
};

NVGcolor nvgRGB(unsigned char r, unsigned char g, unsigned char b);
NVGcolor nvgRGBA(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
NVGcolor nvgRGBf(float r, float g, float b);
NVGcolor nvgRGBAf(float r, float g, float b, float a);

// A rounded box of (x, y, w, h) with radius r whose edge fades over feather f
// from icol inside to ocol outside (a soft drop shadow).
NVGpaint nvgBoxGradient(NVGcontext* ctx, float x, float y, float w, float h, float r, float f,
                        NVGcolor icol, NVGcolor ocol);
// The image stretched over (ox, oy, ex, ey), rotated by angle (radians), at alpha.
// A pattern of an image that does not exist (0, a failed or deleted image)
// paints nothing.
NVGpaint nvgImagePattern(NVGcontext* ctx, float ox, float oy, float ex, float ey, float angle,
                         int image, float alpha);

void nvgBeginPath(NVGcontext* ctx);
void nvgRect(NVGcontext* ctx, float x, float y, float w, float h);
void nvgFillColor(NVGcontext* ctx, NVGcolor color);
void nvgFillPaint(NVGcontext* ctx, NVGpaint paint);
void nvgGlobalCompositeOperation(NVGcontext* ctx, int op);
// Fills the path (non-zero rule) and keeps it, until nvgBeginPath.
void nvgFill(NVGcontext* ctx);

// Images live as long as the graphics context. data is w*h RGBA bytes, straight
// alpha. Flags are accepted and ignored (no repeat, linear filtering). Returns 0
// when the image cannot be made.
int nvgCreateImageRGBA(NVGcontext* ctx, int w, int h, int imageFlags, const unsigned char* data);
void nvgUpdateImage(NVGcontext* ctx, int image, const unsigned char* data);
void nvgImageSize(NVGcontext* ctx, int image, int* w, int* h);
void nvgDeleteImage(NVGcontext* ctx, int image);
