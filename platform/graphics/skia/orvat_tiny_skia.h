#pragma once
/* The C interface of the orvat_tiny_skia glue library (src/lib.rs), for the
 * graphics layer's skia engine only.
 *
 * Ownership: the caller owns every pixel buffer, path and paint it passes;
 * the library only reads them (and writes the destination pixels) for the
 * length of the call and keeps no pointer. The only objects the library owns
 * are clip masks (ots_clip_new / ots_clip_free) and the bytes of an encoded
 * PNG (ots_png_encode / ots_bytes_free). Pixel buffers are premultiplied,
 * 4 bytes a pixel, rows exactly width * 4 bytes apart; clip masks are as wide
 * and high as the pixels they are used with.
 *
 * Every call checks its pointers and sizes and returns OTS_OK (0), OTS_EMPTY
 * (nothing to draw: not an error) or OTS_INVALID (refused, nothing drawn).
 * The library never unwinds into the caller: a fault inside it aborts. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { OTS_OK = 0, OTS_EMPTY = 1, OTS_INVALID = 2 };

/* Path verbs and the points (x, y pairs) each takes. */
enum { OTS_MOVE = 0 /* 1 */, OTS_LINE = 1 /* 1 */, OTS_CUBIC = 2 /* 3 */, OTS_CLOSE = 3 /* 0 */ };

typedef struct OtsPath {
    const uint8_t* verbs;
    size_t verb_count;
    const float* points; /* x, y, x, y, ... */
    size_t point_count;  /* floats, twice the number of points */
} OtsPath;

/* x' = sx*x + kx*y + tx, y' = ky*x + sy*y + ty */
typedef struct OtsTransform {
    float sx, ky, kx, sy, tx, ty;
} OtsTransform;

typedef struct OtsStop {
    float offset;
    float r, g, b, a; /* straight, 0-1 */
} OtsStop;

enum { OTS_SOLID = 0, OTS_LINEAR = 1, OTS_RADIAL = 2, OTS_IMAGE = 3 };
enum { OTS_NEAREST = 0, OTS_BILINEAR = 1 };
/* Porter-Duff operators; OTS_PLUS adds. */
enum {
    OTS_CLEAR = 0,
    OTS_SOURCE,
    OTS_SOURCE_OVER,
    OTS_DESTINATION_OVER,
    OTS_SOURCE_IN,
    OTS_DESTINATION_IN,
    OTS_SOURCE_OUT,
    OTS_DESTINATION_OUT,
    OTS_SOURCE_ATOP,
    OTS_DESTINATION_ATOP,
    OTS_XOR,
    OTS_PLUS
};

typedef struct OtsPaint {
    int32_t kind;
    float color[4];       /* OTS_SOLID: straight r, g, b, a */
    float x1, y1, x2, y2; /* OTS_LINEAR: from, to; OTS_RADIAL: centre in x1, y1 */
    float radius;         /* OTS_RADIAL */
    const OtsStop* stops; /* gradients */
    size_t stop_count;
    const uint8_t* image; /* OTS_IMAGE: premultiplied pixels, padded beyond its edges */
    uint32_t image_width, image_height;
    int32_t image_filter; /* OTS_NEAREST or OTS_BILINEAR */
    float opacity;        /* OTS_IMAGE */
    OtsTransform shader;  /* gradient or image space to the path's space */
    int32_t blend;
    int32_t anti_alias;
} OtsPaint;

enum { OTS_BUTT = 0, OTS_ROUND, OTS_SQUARE };
enum { OTS_MITER = 0, OTS_ROUND_JOIN, OTS_BEVEL };

typedef struct OtsStroke {
    float width;
    float miter_limit;
    int32_t cap;
    int32_t join;
    const float* dashes; /* an even count of lengths, or none */
    size_t dash_count;
    float dash_offset;
} OtsStroke;

typedef struct OtsClip OtsClip;

OtsClip* ots_clip_new(void);
void ots_clip_free(OtsClip* clip);
/* The clip becomes the path's anti-aliased coverage on a width x height grid. */
int32_t ots_clip_set_path(OtsClip* clip, uint32_t width, uint32_t height, const OtsPath* path,
                          int32_t even_odd);
int32_t ots_clip_intersect_path(OtsClip* clip, const OtsPath* path, int32_t even_odd);

/* Draw on pixels (width x height); clip may be null. */
int32_t ots_fill_path(uint8_t* pixels, uint32_t width, uint32_t height, const OtsPath* path,
                      int32_t even_odd, const OtsPaint* paint, const OtsTransform* transform,
                      const OtsClip* clip);
int32_t ots_stroke_path(uint8_t* pixels, uint32_t width, uint32_t height, const OtsPath* path,
                        const OtsStroke* stroke, const OtsPaint* paint,
                        const OtsTransform* transform, const OtsClip* clip);
int32_t ots_fill_rect(uint8_t* pixels, uint32_t width, uint32_t height, float x, float y, float w,
                      float h, const OtsPaint* paint, const OtsClip* clip);

/* PNG bytes of premultiplied RGBA pixels; free them with ots_bytes_free. */
int32_t ots_png_encode(const uint8_t* pixels, uint32_t width, uint32_t height, uint8_t** out,
                       size_t* out_length);
void ots_bytes_free(uint8_t* bytes, size_t length);

#ifdef __cplusplus
}
#endif
