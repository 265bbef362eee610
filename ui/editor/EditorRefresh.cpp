// The editor's per-frame refresh: names and marks of the selectors, overlays,
// the three meters from the captured audio, hover help, the analyser's
// section view, the card slide, the Out Gain mark and the widgets' own
// per-frame updates. It allocates nothing but the help lookup's strings.
#include "ui/editor/VuskGUI.h"

#include "core/util/Clock.h"
#include "plugin/shell/VuskPlugin.h"
#include "resources/HelpTexts.h"
#include "ui/editor/analyser/ScopeWidget.h"
#include "ui/toolkit/CatOverlay.h"
#include "ui/toolkit/DesignCard.h"
#include "ui/toolkit/DirDropDown.h"
#include "ui/toolkit/KnobWidget.h"
#include "ui/toolkit/MeterUI.h"
#include "ui/toolkit/NodeCanvas.h"
#include "ui/toolkit/StyledLabel.h"
#include "ui/toolkit/TextBox.h"

#include <algorithm>
#include <cmath>

namespace {

// Shows the name and the modified mark; repaints only when the mark changes.
void ShowDesignName(DirDropDown& menu, const std::string& name, bool modified) {
    if (menu.mCurrentName != name) menu.SetCurrentName(name);
    if (menu.mModified != modified) {
        menu.mModified = modified;
        menu.SetDirty(false);
    }
}

// One-pole coefficient of the meters for an angular frequency w.
float MeterCoefficient(float w) {
    const float k = w * (1.f + w / 2.f);
    return k / (1.f + k);
}

} // namespace

void VuskGUI::RefreshUI() {
    IGraphics* g = GetUI();
    if (!g) return;

    // 1. Time step: the first frame sees at least 100 s, which lands the
    // initial slide and sets the meters at once.
    const double now = SecondsSinceLoad();
    const float dt = static_cast<float>(std::fabs(now - mLastTickTime));
    mLastTickTime = now;

    RefreshMap();

    // 3, 4. The preset and design selectors. A preset name that a host
    // restore emptied shows the selector's initial text again.
    if (!mPlugin->mPresetName.empty())
        ShowDesignName(*mPresetMenu, mPlugin->mPresetName, mPlugin->mPresetChangeCount > 0);
    else if (mPresetMenu->mCurrentName != "Preset")
        ShowDesignName(*mPresetMenu, "Preset", false);
    for (int i = 0; i < 4; ++i) {
        DirDropDown* menu = mSectionPresetMenus[static_cast<size_t>(i)];
        if (menu && !mPlugin->mDevicePresetNames[i].empty())
            ShowDesignName(*menu, mPlugin->mDevicePresetNames[i],
                           mPlugin->mDeviceChangeCount[i] > 0);
    }

    // 5. Overlays of switched-off sections.
    for (int i = 0; i < 4; ++i) {
        CatOverlay* overlay = mOffOverlays[static_cast<size_t>(i)];
        const bool on = mPlugin->mFx.params[static_cast<size_t>(VuskFx::kFilterOn + i)].value > 0.f;
        if (overlay->IsHidden() != on) overlay->Hide(on);
    }

    RefreshMeters(dt);
    RefreshHover(dt);
    StepSlide(dt);
    RefreshHelp();

    // 12. Out Gain mark: where the output lands once the automatic level
    // correction of channel 0 is applied.
    if (mOutGainKnob) {
        const float gain = std::max(static_cast<float>(mPlugin->mFx.autoGain[0]), 1e-9f);
        const Param& out = mPlugin->mFx.params[VuskFx::kOutGain];
        float mark = std::max(out.ToNormalized(out.value + 20.f * std::log10(gain)), 0.f);
        if (!std::isfinite(mark)) mark = 0.f;
        if (std::fabs(mark - mOutGainKnob->mMark) > 0.01f) {
            mOutGainKnob->mMark = mark;
            mOutGainKnob->SetDirty(false);
        }
    }

    // 13. Every visible widget's own update; a dragged knob shows its
    // section's analysis view.
    for (int i = 0; i < g->NControls(); ++i) {
        IControl* c = g->GetControl(i);
        auto* w = dynamic_cast<Widget*>(c);
        if (!w || w->IsHidden()) continue;
        w->UpdateFrame();
        auto* knob = dynamic_cast<KnobWidget*>(w);
        if (!knob || !knob->mDragging || !knob->mParam) continue;
        const int p = knob->mParam->index;
        const int section = p >= 0 && p < static_cast<int>(mScope->mParamSection.size())
                                ? mScope->mParamSection[static_cast<size_t>(p)]
                                : -1;
        if (section >= 0) {
            mScope->mSection = section;
            mScope->mActive = 1;
        } else {
            mScope->mActive = 0;
        }
        mScope->mParamIdx = p;
    }

    // 14. Legend and mode labels while the pointer is over the analyser and
    // no section view is on. The analyser repaints only when its next
    // picture can differ, so a frame at rest draws nothing.
    float x = 0.f, y = 0.f;
    g->GetMouseLocation(x, y);
    const IRECT& r = mScope->GetRECT();
    const bool inside = !(r.L == 0 && r.T == 0 && r.R == 0 && r.B == 0) && x >= r.L && x < r.R &&
                        y >= r.T && y < r.B && mScope->mActive == 0;
    for (StyledLabel* label : mScopeModeLabels) label->Hide(!inside);
    mScope->mShowLegend = inside;
    if (mScope->NextFrameCanDiffer()) mScope->SetDirty(false);
}

void VuskGUI::RefreshMap() {
    // 2. On a map page: the marker travels to a design picked in the page's
    // selector, the blend of the three designs around it is written into the
    // section's parameters (the host is not told), and the selector shows
    // the design the marker rests on.
    if (mPage != 1 && mPage != 2) return;
    NodeCanvas& map = mPage == 1 ? *mAmpMap : *mSpeakerMap;
    const DevicePresetList& list = mPlugin->mDevicePresetLists[mPage - 1];
    std::string name = mPlugin->mDevicePresetNames[mPage];
    int count = mPlugin->mDeviceChangeCount[mPage];
    if (mMapSelectionChanged) {
        // By the chosen file's path, not its place in the menu: the menu and
        // the map list the folder in different orders, and the map leaves
        // out files it cannot read.
        map.mTargetNode = map.FindNode(mMapPresetMenu->mSelectedPath);
        map.mSnapNode = -1;
        mMapSelectionChanged = false;
    }
    if (map.mSnapNode >= 0 && map.mSnapNode < static_cast<int32_t>(map.mNames.size())) {
        name = map.mNames[static_cast<size_t>(map.mSnapNode)];
        count = 0;
    }
    int32_t& last = mLastMapCounter[mPage - 1];
    if (map.mBlendCounter != last) {
        for (size_t k = 0; k < list.params.size(); ++k) {
            float v = 0.f;
            for (int j = 0; j < 3; ++j) {
                const int32_t node = map.mBlendNodes[j];
                if (map.mBlendWeights[j] == 0.f || node < 0 ||
                    node >= static_cast<int32_t>(list.entries.size()))
                    continue;
                const std::vector<float>& values = list.entries[static_cast<size_t>(node)].values;
                if (k < values.size()) v += map.mBlendWeights[j] * values[k];
            }
            const int32_t p = list.params[k];
            if (p >= 0 && p < VuskFx::kNumParams)
                mPlugin->mFx.params[static_cast<size_t>(p)].SetNormalized(std::min(v, 1.f));
        }
        last = map.mBlendCounter;
    }
    ShowDesignName(*mMapPresetMenu, name, count > 0);
}

void VuskGUI::RefreshMeters(float dt) {
    const int channels = std::min(static_cast<int>(mPlugin->mNumChannels), 2);

    // 6. Output level: instant rise, a fall of a = t / (t + 0.1) per stretch
    // of t seconds read; after a stall it restarts from silence.
    const int64_t N = VuskPlugin::kScopeRingLength;
    const int64_t W = ReadCapture(mPlugin->mScopeWritePos);
    const float rate = mPlugin->mSampleRate;
    if (mOutReadPos < W - 3 * N / 4) {
        mOutReadPos = W - 3 * N / 4;
        mOutLevels[0] = mOutLevels[1] = 0.f;
    }
    if (rate > 0.f) {
        while (mOutReadPos < W) {
            const int64_t o = mOutReadPos % N;
            const int64_t m = std::min(W - mOutReadPos, N - o);
            const float t = static_cast<float>(m) / rate;
            const float a = t / (t + 0.1f);
            for (int c = 0; c < channels; ++c) {
                const CaptureSample* ring = mPlugin->mScopeOut[c].data() + o;
                float peak = 0.f;
                for (int64_t k = 0; k < m; ++k)
                    peak = std::max(peak, std::fabs(LoadSample(ring[k])));
                if (!std::isfinite(peak)) peak = 0.f;
                const float d = peak - mOutLevels[c];
                mOutLevels[c] += d > 0.f ? d : d * a;
                if (mOutLevels[c] <= 1e-9f) mOutLevels[c] = 0.f;
            }
            mOutReadPos += m;
        }
    }
    mOutReadPos = W;

    // 7. Loudness and distortion of the amp shaper, from the engine's amp
    // capture: a 200 Hz high-pass, energies averaged at about 8 Hz.
    const int64_t C = ReadCapture(mPlugin->mFx.captureWritePos);
    if (mAmpReadPos < C - 6144) {
        mAmpReadPos = C - 6144;
        for (int c = 0; c < channels; ++c) mAmpMeterState[c] = AmpMeterChannel{};
    }
    const float fs = static_cast<float>(mPlugin->GetSampleRate());
    const auto& ampIn = mPlugin->mFx.ampInCapture;
    const auto& ampOut = mPlugin->mFx.ampOutCapture;
    const int readable =
        std::min({channels, static_cast<int>(ampIn.size()), static_cast<int>(ampOut.size())});
    // Where the bars start is the meters' scale, not a measure: it is right
    // from the first frame, before any audio has come.
    mLoudnessMeter->mZero = 0.5f;
    mDistortionMeter->mZero = 0.f;
    if (fs > 0.f && readable > 0) {
        const float a = MeterCoefficient(6.2832f * (200.f / fs));
        const float b = MeterCoefficient(6.2832f * (8.f / (static_cast<float>(channels) * fs)));
        for (int64_t q = mAmpReadPos; q < C; ++q) {
            const size_t i = static_cast<size_t>(q % VuskFx::kCaptureLength);
            for (int c = 0; c < readable; ++c) {
                AmpMeterChannel& s = mAmpMeterState[c];
                const float hx = LoadSample(ampIn[static_cast<size_t>(c)][i]) - s.inLow;
                const float hy = LoadSample(ampOut[static_cast<size_t>(c)][i]) - s.outLow;
                s.inLow += hx * a;
                s.outLow += hy * a;
                s.inEnergy += (hx * hx - s.inEnergy) * b;
                s.cross += (hx * hy - s.cross) * b;
                s.outEnergy += (hy * hy - s.outEnergy) * b;
            }
        }
        float ei = 0.f, cr = 0.f, eo = 0.f;
        for (int c = 0; c < readable; ++c) {
            // A non-finite sample would stay in the running sums for good.
            AmpMeterChannel& s = mAmpMeterState[c];
            if (!std::isfinite(s.inEnergy + s.cross + s.outEnergy + s.inLow + s.outLow))
                s = AmpMeterChannel{};
            ei += s.inEnergy;
            cr += s.cross;
            eo += s.outEnergy;
        }
        const float loudness =
            std::clamp(10.f * std::log10((eo + 1e-8f) / (ei + 1e-8f)) / 48.f + 0.5f, 0.f, 1.f);
        const float distortion =
            std::sqrt(std::max(1.f - (cr * cr + 1e-30f) / (ei * eo + 1e-30f), 0.f));
        const float r = std::min(5.f * dt, 1.f);
        mLoudnessMeter->mCount = 1;
        mLoudnessMeter->mValues[0] += (loudness - mLoudnessMeter->mValues[0]) * r;
        mDistortionMeter->mCount = 1;
        mDistortionMeter->mValues[0] += (distortion - mDistortionMeter->mValues[0]) * r;
    }
    mAmpReadPos = C;
}

void VuskGUI::RefreshHover(float dt) {
    IGraphics& g = *GetUI();
    // 8. Time since the last press (presses are counted as events, so a quick
    // click on the pixel of the previous one counts too) and on one control.
    float px = 0.f, py = 0.f;
    g.GetMouseDownPoint(px, py);
    const uint64_t presses = g.GetMouseDownCount();
    if (!g.IsMouseDown() && presses == mLastPressCount)
        mPressAge += dt;
    else
        mPressAge = 0.f;
    mLastPressCount = presses;
    mLastPressX = px;
    mLastPressY = py;
    const int h = g.GetMouseOver();
    if (h == mHoveredIdx && h >= 0)
        mHoverTime += dt;
    else
        mHoverTime = 0.f;

    // 9. A new control under the pointer: a knob of the section whose view
    // shows keeps the view, stressing its parameter; anything else ends it.
    if (h == mHoveredIdx) return;
    auto* knob = dynamic_cast<KnobWidget*>(g.GetControl(h));
    if (!knob || !knob->mParam) {
        mScope->mActive = 0;
        mScope->mParamIdx = -1;
    } else {
        const int p = knob->mParam->index;
        const int s = p >= 0 && p < static_cast<int>(mScope->mParamSection.size())
                          ? mScope->mParamSection[static_cast<size_t>(p)]
                          : -1;
        mScope->mActive = s == mScope->mSection && mScope->mFade != 0.f && s >= 0 ? 1 : 0;
        mScope->mParamIdx = p;
    }
    mHoveredIdx = h;
}

void VuskGUI::StepSlide(float dt) {
    // 10. The card slide: 0.2 s, easing so that its last step lands exactly.
    if (mTabAnimProgress <= 0.f) return;
    const float step = std::min(dt / 0.2f, 1.f);
    mTabAnimProgress += step;
    const float f = std::pow(step, std::max(1.f - mTabAnimProgress, 0.f));
    for (DesignCard* card : mCards) card->StepAnimation(f);
    mScope->StepAnimation(f);
    if (mTabAnimProgress >= 1.f) {
        ShowDesignerPanel(mTab);
        mTabAnimProgress = 0.f;
    }
}

void VuskGUI::RefreshHelp() {
    // 11. Help for the control the pointer has rested on for a second with no
    // press since it arrived.
    if (mHoverTime == 0.f || mPressAge == 0.f) {
        mHelpBox->Hide(true);
        mHelpShownIdx = -1;
    }
    if (!(mHoverTime > 1.f && mPressAge > mHoverTime && mHelpBox->IsHidden())) return;
    const int h = mHoveredIdx;
    auto* w = dynamic_cast<Widget*>(GetUI()->GetControl(h));
    if (!w) {
        mHelpShownIdx = -1;
        return;
    }
    if (h == mHelpShownIdx) return;
    mHelpShownIdx = h;
    const std::string key = w->GetHelpKey();
    std::string text;
    if (!key.empty()) {
        const auto it = gHelpTexts.find(key);
        text = it != gHelpTexts.end() ? it->second : key + ": (empty)";
    }
    const IRECT box = mHelpBox->SetText(text, true, 0);
    mHelpBox->Hide(text.empty());
    const IRECT& wr = w->GetRECT();
    const float top = 486.f > wr.B + box.H() ? wr.B : wr.T - box.H();
    const float left = std::min(644.f - box.W() - 2.f, wr.L);
    mHelpBox->MoveTo(left, top);
    mStyleHelp->SetText(w->mStyleKey);
}
