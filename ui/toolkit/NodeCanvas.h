#pragma once
// NodeCanvas: the 2-D design map of a browser list (amps or speakers). The
// designs are labelled dots on a contoured relief; a ring-shaped marker glides
// towards the pointer, snaps to a design within 15 pixels and, once per frame,
// finds the triangle of designs around it and their blend weights, which the
// editor blends into the section's parameters. The map square (mScale pixels
// per map unit) is larger than the widget; the view pans while the pointer is
// dragged outwards near an edge.
//
// Coordinates: a map point m lies at the pixel (m - mView) * mScale + (L, T)
// of the widget's bounds, and a pixel p at the map point
// (p - (L, T)) / mScale + mView. Timing comes from SecondsSinceLoad.
//
// The editor reads mSnapNode, mNames, mBlendWeights, mBlendNodes and
// mBlendCounter; it sends the marker to a design by setting mTargetNode (and
// mSnapNode to -1), and sets the label fade and the style key after creation.
// Every index is checked against the current lists before use. [ui thread]

#include "ui/toolkit/RgbaImage.h"
#include "ui/toolkit/Widget.h"
#include "ui/toolkit/designmap/DesignMapLayout.h"

#include <cstdint>
#include <string>
#include <vector>

class NodeCanvas : public Widget, public DesignMapLayout {
public:
    explicit NodeCanvas(const IRECT& bounds);
    ~NodeCanvas() override;

    // Builds the layout from the list (an empty list changes nothing), sets
    // mScale to 1200 and centres the map square in the widget. The marker
    // stays where it is; the snapped design, the travel target and the
    // marker's triangle are cleared (they indexed the old lists) until the
    // next frame finds them again. A relief picture that could not be made is
    // tried once more at the next draw.
    void SetNodes(const std::vector<DevicePresetEntry>& entries);
    // Puts the marker on map point `index` (ignored when it is not one); with
    // `immediate` the view centres it as far as the map square allows. Then
    // one frame of motion runs.
    void SelectNode(int32_t index, bool immediate);
    // One frame of marker motion, panning and blend lookup; repaints only
    // when the picture changes.
    void Animate();

    void UpdateFrame() override;
    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
    void OnMouseOut() override;
    void Draw(IGraphics& g) override;
    // The relief square within the bounds, once its picture exists (it is
    // opaque throughout), less one unit where its stretched edges blend: the
    // controls under a map page need not draw.
    IRECT GetOpaqueRECT() const override;

    // The pixel of a map point and the map point of a pixel.
    IVec2 PixelOf(IVec2 mapPoint) const;
    IVec2 MapPointOf(IVec2 pixel) const;
    // The opacity factor of a dot and its label at pixel row y: 1 at
    // mFadeStartY and beyond it, mFadeAlpha at mFadeEndY and beyond it,
    // linear between, limited to 0..1; 1 everywhere when the two rows are
    // equal.
    float DotOpacity(float y) const;

    // Layout fields (mPoints, mNames, mPaths, mTriangles, mLand) come from
    // DesignMapLayout.
    int32_t mTriangle = -1;   // the triangle that holds the marker
    int32_t mSnapNode = -1;   // the map point the marker is drawn to and settles on
    int32_t mTargetNode = -1; // a map point the marker travels to (set by the editor)
    float mBlendWeights[3] = {0.f, 0.f, 0.f}; // corner points 0
    int32_t mBlendNodes[3] = {-1, -1, -1};    // point indices of mTriangle
    IVec2 mPointer;                           // pixels: the point the marker follows
    IVec2 mPrevPointer;                       // pixels: mPointer of the previous frame
    IVec2 mMarker{0.5f, 0.5f};                // map units, within 0..1
    IVec2 mView;                              // map units: the point at the top-left corner
    IVec2 mPanVelocity;                       // map units per frame
    float mScale = 1000.f;                    // pixels per map unit; 1200 after SetNodes
    int32_t mBlendCounter = 0;                // grows by one every frame
    // 0 on a press, plus |dX| + |dY| per drag event, -1 after the release, at
    // least 1 while travelling to mTargetNode; the view pans while above 0.
    float mTravel = -1.f;
    double mLastTime = -100.0; // seconds since load of the previous frame
    // Dots and labels fade between these pixel rows towards mFadeAlpha at
    // mFadeEndY; equal rows mean no fade.
    float mFadeStartY = 0.f;
    float mFadeEndY = 0.f;
    float mFadeAlpha = 1.f;
    RgbaImage mImage; // the relief picture, made at the first draw

protected:
    // Makes the relief picture's image; false when the context cannot.
    virtual bool CreateReliefImage(IGraphics& g);

private:
    // What the last draw showed, to tell whether the next can differ.
    struct Shown {
        IRECT rect;
        IVec2 view, marker;
        float scale = 0.f;
        int32_t triangle = -1, snap = -1;
        int32_t nodes[3] = {-1, -1, -1};
        float weights[3] = {0.f, 0.f, 0.f};
        float fadeStartY = 0.f, fadeEndY = 0.f, fadeAlpha = 1.f;
        uint32_t layout = 0;
        std::string styleKey; // kept by Draw, compared on its own
        // Every field but the style key.
        bool operator==(const Shown& o) const;
    };
    Shown Current() const;
    bool ValidPoint(int32_t index) const;
    void BuildRelief(IGraphics& g);

    Shown mShown;
    bool mDrawn = false;         // mShown holds a drawn picture
    uint32_t mLayoutVersion = 0; // grows with every rebuilt layout
    bool mReliefFailed = false;  // the picture could not be made; "_bg" fills its place
    bool mReliefRetried = false; // the one retry after a failure has been granted
};
