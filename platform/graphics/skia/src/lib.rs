//! C functions over tiny-skia for the graphics layer's skia engine; the
//! interface and its ownership rules are in orvat_tiny_skia.h. Glue only: each
//! call checks what it is given, turns it into tiny-skia's types and draws.

use std::slice;

use tiny_skia::{
    BlendMode, ClipMask, Color, FillRule, FilterQuality, GradientStop, LineCap, LineJoin,
    LinearGradient, Paint, Path, PathBuilder, Pattern, PixmapMut, PixmapRef, Point,
    RadialGradient, Rect, SpreadMode, Stroke, StrokeDash, Transform,
};

pub const OTS_OK: i32 = 0;
pub const OTS_EMPTY: i32 = 1;
pub const OTS_INVALID: i32 = 2;

#[repr(C)]
pub struct OtsPath {
    verbs: *const u8,
    verb_count: usize,
    points: *const f32,
    point_count: usize,
}

#[repr(C)]
#[derive(Clone, Copy)]
pub struct OtsTransform {
    sx: f32,
    ky: f32,
    kx: f32,
    sy: f32,
    tx: f32,
    ty: f32,
}

#[repr(C)]
pub struct OtsStop {
    offset: f32,
    r: f32,
    g: f32,
    b: f32,
    a: f32,
}

#[repr(C)]
pub struct OtsPaint {
    kind: i32,
    color: [f32; 4],
    x1: f32,
    y1: f32,
    x2: f32,
    y2: f32,
    radius: f32,
    stops: *const OtsStop,
    stop_count: usize,
    image: *const u8,
    image_width: u32,
    image_height: u32,
    image_filter: i32,
    opacity: f32,
    shader: OtsTransform,
    blend: i32,
    anti_alias: i32,
}

#[repr(C)]
pub struct OtsStroke {
    width: f32,
    miter_limit: f32,
    cap: i32,
    join: i32,
    dashes: *const f32,
    dash_count: usize,
    dash_offset: f32,
}

pub struct OtsClip {
    mask: ClipMask,
    width: u32,
    height: u32,
}

/// A slice from a pointer and a count: empty for a count of 0, none for a
/// null pointer or a count whose bytes would not fit the address space.
unsafe fn checked_slice<'a, T>(ptr: *const T, count: usize) -> Option<&'a [T]> {
    if count == 0 {
        return Some(&[]);
    }
    if ptr.is_null() || count > isize::MAX as usize / std::mem::size_of::<T>().max(1) {
        return None;
    }
    Some(slice::from_raw_parts(ptr, count))
}

fn pixel_bytes(width: u32, height: u32) -> Option<usize> {
    (width as usize).checked_mul(height as usize)?.checked_mul(4)
}

unsafe fn pixmap_mut<'a>(pixels: *mut u8, width: u32, height: u32) -> Option<PixmapMut<'a>> {
    let len = pixel_bytes(width, height)?;
    if pixels.is_null() || len == 0 || len > isize::MAX as usize {
        return None;
    }
    PixmapMut::from_bytes(slice::from_raw_parts_mut(pixels, len), width, height)
}

unsafe fn build_path(path: *const OtsPath) -> Option<Path> {
    let path = path.as_ref()?;
    let verbs = checked_slice(path.verbs, path.verb_count)?;
    let points = checked_slice(path.points, path.point_count)?;
    let mut pb = PathBuilder::with_capacity(verbs.len(), points.len() / 2);
    let mut i = 0usize;
    let mut take = |n: usize| -> Option<&[f32]> {
        let s = points.get(i..i.checked_add(n)?)?;
        i += n;
        Some(s)
    };
    for &verb in verbs {
        match verb {
            0 => {
                let p = take(2)?;
                pb.move_to(p[0], p[1]);
            }
            1 => {
                let p = take(2)?;
                pb.line_to(p[0], p[1]);
            }
            2 => {
                let p = take(6)?;
                pb.cubic_to(p[0], p[1], p[2], p[3], p[4], p[5]);
            }
            3 => pb.close(),
            _ => return None,
        }
    }
    if i != points.len() {
        return None;
    }
    pb.finish()
}

fn transform(t: &OtsTransform) -> Transform {
    Transform::from_row(t.sx, t.ky, t.kx, t.sy, t.tx, t.ty)
}

fn blend_mode(b: i32) -> Option<BlendMode> {
    Some(match b {
        0 => BlendMode::Clear,
        1 => BlendMode::Source,
        2 => BlendMode::SourceOver,
        3 => BlendMode::DestinationOver,
        4 => BlendMode::SourceIn,
        5 => BlendMode::DestinationIn,
        6 => BlendMode::SourceOut,
        7 => BlendMode::DestinationOut,
        8 => BlendMode::SourceAtop,
        9 => BlendMode::DestinationAtop,
        10 => BlendMode::Xor,
        11 => BlendMode::Plus,
        _ => return None,
    })
}

fn color(r: f32, g: f32, b: f32, a: f32) -> Option<Color> {
    let c = |v: f32| if v.is_finite() { v.max(0.0).min(1.0) } else { 0.0 };
    Color::from_rgba(c(r), c(g), c(b), c(a))
}

unsafe fn stops(paint: &OtsPaint) -> Option<Vec<GradientStop>> {
    let stops = checked_slice(paint.stops, paint.stop_count)?;
    let mut out = Vec::with_capacity(stops.len());
    for s in stops {
        out.push(GradientStop::new(s.offset, color(s.r, s.g, s.b, s.a)?));
    }
    Some(out)
}

/// The paint, or none when it is refused; a gradient that tiny-skia cannot
/// make (coincident ends, no radius) paints its last colour, as the C++ side
/// expects of a degenerate gradient.
unsafe fn make_paint<'a>(paint: *const OtsPaint) -> Option<Paint<'a>> {
    let p = paint.as_ref()?;
    let mut out = Paint::default();
    out.blend_mode = blend_mode(p.blend)?;
    out.anti_alias = p.anti_alias != 0;
    let shader_transform = transform(&p.shader);
    match p.kind {
        0 => out.set_color(color(p.color[0], p.color[1], p.color[2], p.color[3])?),
        1 | 2 => {
            let st = stops(p)?;
            let last = st.last().map(|_| {
                let s = &*p.stops.add(p.stop_count - 1);
                color(s.r, s.g, s.b, s.a)
            });
            let shader = if p.kind == 1 {
                LinearGradient::new(
                    Point::from_xy(p.x1, p.y1),
                    Point::from_xy(p.x2, p.y2),
                    st,
                    SpreadMode::Pad,
                    shader_transform,
                )
            } else {
                RadialGradient::new(
                    Point::from_xy(p.x1, p.y1),
                    Point::from_xy(p.x1, p.y1),
                    p.radius,
                    st,
                    SpreadMode::Pad,
                    shader_transform,
                )
            };
            match shader {
                Some(s) => out.shader = s,
                None => out.set_color(last.flatten().unwrap_or(Color::TRANSPARENT)),
            }
        }
        3 => {
            let len = pixel_bytes(p.image_width, p.image_height)?;
            let bytes = checked_slice(p.image, len)?;
            let pixmap = PixmapRef::from_bytes(bytes, p.image_width, p.image_height)?;
            let quality = if p.image_filter == 1 {
                FilterQuality::Bilinear
            } else {
                FilterQuality::Nearest
            };
            if !p.opacity.is_finite() {
                return None;
            }
            out.shader = Pattern::new(pixmap, SpreadMode::Pad, quality, p.opacity, shader_transform);
        }
        _ => return None,
    }
    Some(out)
}

fn status(drawn: Option<()>) -> i32 {
    if drawn.is_some() {
        OTS_OK
    } else {
        OTS_EMPTY
    }
}

fn fill_rule(even_odd: i32) -> FillRule {
    if even_odd != 0 {
        FillRule::EvenOdd
    } else {
        FillRule::Winding
    }
}

/// The clip when it was made for pixels of this size (an error otherwise);
/// none for no clip or one never set.
unsafe fn clip_for<'a>(
    clip: *const OtsClip,
    width: u32,
    height: u32,
) -> Result<Option<&'a ClipMask>, ()> {
    match clip.as_ref() {
        None => Ok(None),
        Some(c) if c.mask.is_empty() => Ok(None),
        Some(c) if c.width == width && c.height == height => Ok(Some(&c.mask)),
        Some(_) => Err(()),
    }
}

#[no_mangle]
pub extern "C" fn ots_clip_new() -> *mut OtsClip {
    Box::into_raw(Box::new(OtsClip {
        mask: ClipMask::new(),
        width: 0,
        height: 0,
    }))
}

#[no_mangle]
pub unsafe extern "C" fn ots_clip_free(clip: *mut OtsClip) {
    if !clip.is_null() {
        drop(Box::from_raw(clip));
    }
}

#[no_mangle]
pub unsafe extern "C" fn ots_clip_set_path(
    clip: *mut OtsClip,
    width: u32,
    height: u32,
    path: *const OtsPath,
    even_odd: i32,
) -> i32 {
    let clip = match clip.as_mut() {
        Some(c) => c,
        None => return OTS_INVALID,
    };
    if width == 0 || height == 0 || pixel_bytes(width, height).is_none() {
        return OTS_INVALID;
    }
    clip.width = width;
    clip.height = height;
    match build_path(path) {
        // Coverage of nothing: the mask is there, all zero.
        Some(p) => status(clip.mask.set_path(width, height, &p, fill_rule(even_odd), true)),
        None => {
            let empty = PathBuilder::from_rect(match Rect::from_xywh(-2.0, -2.0, 1.0, 1.0) {
                Some(r) => r,
                None => return OTS_INVALID,
            });
            status(clip.mask.set_path(width, height, &empty, FillRule::Winding, true))
        }
    }
}

#[no_mangle]
pub unsafe extern "C" fn ots_clip_intersect_path(
    clip: *mut OtsClip,
    path: *const OtsPath,
    even_odd: i32,
) -> i32 {
    let clip = match clip.as_mut() {
        Some(c) if !c.mask.is_empty() => c,
        _ => return OTS_INVALID,
    };
    match build_path(path) {
        Some(p) => status(clip.mask.intersect_path(&p, fill_rule(even_odd), true)),
        None => OTS_INVALID,
    }
}

#[no_mangle]
pub unsafe extern "C" fn ots_fill_path(
    pixels: *mut u8,
    width: u32,
    height: u32,
    path: *const OtsPath,
    even_odd: i32,
    paint: *const OtsPaint,
    transform_: *const OtsTransform,
    clip: *const OtsClip,
) -> i32 {
    let (mut pixmap, paint, ts, clip) = match (
        pixmap_mut(pixels, width, height),
        make_paint(paint),
        transform_.as_ref(),
        clip_for(clip, width, height),
    ) {
        (Some(p), Some(pt), Some(t), Ok(c)) => (p, pt, transform(t), c),
        _ => return OTS_INVALID,
    };
    match build_path(path) {
        Some(p) => status(pixmap.fill_path(&p, &paint, fill_rule(even_odd), ts, clip)),
        None => OTS_EMPTY,
    }
}

#[no_mangle]
pub unsafe extern "C" fn ots_stroke_path(
    pixels: *mut u8,
    width: u32,
    height: u32,
    path: *const OtsPath,
    stroke: *const OtsStroke,
    paint: *const OtsPaint,
    transform_: *const OtsTransform,
    clip: *const OtsClip,
) -> i32 {
    let (mut pixmap, paint, ts, clip, s) = match (
        pixmap_mut(pixels, width, height),
        make_paint(paint),
        transform_.as_ref(),
        clip_for(clip, width, height),
        stroke.as_ref(),
    ) {
        (Some(p), Some(pt), Some(t), Ok(c), Some(s)) => (p, pt, transform(t), c, s),
        _ => return OTS_INVALID,
    };
    if !s.width.is_finite() || !s.miter_limit.is_finite() || !s.dash_offset.is_finite() {
        return OTS_INVALID;
    }
    let dashes = match checked_slice(s.dashes, s.dash_count) {
        Some(d) => d,
        None => return OTS_INVALID,
    };
    let dash = if dashes.is_empty() {
        None
    } else {
        match StrokeDash::new(dashes.to_vec(), s.dash_offset) {
            Some(d) => Some(d),
            None => return OTS_INVALID,
        }
    };
    let st = Stroke {
        width: s.width,
        miter_limit: s.miter_limit,
        line_cap: match s.cap {
            1 => LineCap::Round,
            2 => LineCap::Square,
            _ => LineCap::Butt,
        },
        line_join: match s.join {
            1 => LineJoin::Round,
            2 => LineJoin::Bevel,
            _ => LineJoin::Miter,
        },
        dash,
    };
    match build_path(path) {
        Some(p) => status(pixmap.stroke_path(&p, &paint, &st, ts, clip)),
        None => OTS_EMPTY,
    }
}

#[no_mangle]
pub unsafe extern "C" fn ots_fill_rect(
    pixels: *mut u8,
    width: u32,
    height: u32,
    x: f32,
    y: f32,
    w: f32,
    h: f32,
    paint: *const OtsPaint,
    clip: *const OtsClip,
) -> i32 {
    let (mut pixmap, paint, clip) = match (
        pixmap_mut(pixels, width, height),
        make_paint(paint),
        clip_for(clip, width, height),
    ) {
        (Some(p), Some(pt), Ok(c)) => (p, pt, c),
        _ => return OTS_INVALID,
    };
    match Rect::from_xywh(x, y, w, h) {
        Some(r) => status(pixmap.fill_rect(r, &paint, Transform::identity(), clip)),
        None => OTS_EMPTY,
    }
}

#[no_mangle]
pub unsafe extern "C" fn ots_png_encode(
    pixels: *const u8,
    width: u32,
    height: u32,
    out: *mut *mut u8,
    out_length: *mut usize,
) -> i32 {
    if out.is_null() || out_length.is_null() {
        return OTS_INVALID;
    }
    *out = std::ptr::null_mut();
    *out_length = 0;
    let len = match pixel_bytes(width, height) {
        Some(l) if l > 0 => l,
        _ => return OTS_INVALID,
    };
    let bytes = match checked_slice(pixels, len) {
        Some(b) => b,
        None => return OTS_INVALID,
    };
    let pixmap = match PixmapRef::from_bytes(bytes, width, height) {
        Some(p) => p,
        None => return OTS_INVALID,
    };
    match pixmap.encode_png() {
        Ok(png) => {
            let boxed = png.into_boxed_slice();
            *out_length = boxed.len();
            *out = Box::into_raw(boxed) as *mut u8;
            OTS_OK
        }
        Err(_) => OTS_INVALID,
    }
}

#[no_mangle]
pub unsafe extern "C" fn ots_bytes_free(bytes: *mut u8, length: usize) {
    if !bytes.is_null() {
        drop(Box::from_raw(slice::from_raw_parts_mut(bytes, length) as *mut [u8]));
    }
}
