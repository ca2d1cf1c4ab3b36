// trail_ctrlr.hpp - Live Trail's panel: controller and view (dialog 656),
// and the colour commands of its two target groups.
#pragma once

#include "live/pg_ctrlr.hpp"
#include "ui/bitmap_button.hpp"
#include "ui/circular_slider.hpp"
#include "ui/color_image_view.hpp"

namespace vtg {

// The panel's colour commands: 1 .. 5 act on the fill target, 6 .. 10 on
// the stroke target (the swatch: with `alt` the host's colour picker, else
// the current paint; own colour; white; black; none), 11 exchanges the
// two. True when the record changed.
bool SetTrailColourTarget(TrailPGParams& record, int command, bool alt);

// The swatch colour of a target colour as the screen shows it.
platform::Color TrailPreviewColour(const ColorSpec& colour);
// The name of a colour's kind above its swatch: "K", "CMYK", "RGB" or "".
const char* TrailKindLabel(const ColorSpec& colour);

class TrailPGViewController : public LinkedPGViewController {
public:
    enum Ids {
        kStackAbove = 1368,
        kStackBelow = 1369,
        kFirstSpacing = 1370, // 1370 .. 1372
        kComputeStart = 1373,
        kFillSwatch = 1374,
        kFirstFillChip = 1375, // 1375 .. 1378: own, white, black, none
        kStrokeSwatch = 1379,
        kFirstStrokeChip = 1380, // 1380 .. 1383
        kEndDensityEdit = 1385,
        kEndDensitySpin = 1386,
        kEndOpacityEdit = 1387,
        kEndOpacitySpin = 1388,
        kRotationEdit = 1389,
        kRotationSpin = 1390,
        kScaleHEdit = 1391,
        kScaleHSpin = 1392,
        kScaleHSlider = 1393,
        kScaleVSlider = 1394,
        kScaleVEdit = 1395,
        kScaleVSpin = 1396,
        kFillIcon = 1397,
        kStrokeIcon = 1398,
        kRotationSlider = 1399,
        kStartDensityEdit = 1400,
        kStartDensitySpin = 1401,
        kStepsEdit = 1402,
        kStepsSpin = 1403,
        kFillLabel = 1404,
        kStrokeLabel = 1405,
        kCentreAngleEdit = 1406,
        kCentreAngleSpin = 1407,
        kCentreDistanceEdit = 1408,
        kCentreDistanceSpin = 1409,
        kCentreDistanceSlider = 1410,
        kCentreDial = 1411,
        kTailAngleEdit = 1412,
        kTailAngleSpin = 1413,
        kTailDistanceEdit = 1414,
        kTailDistanceSpin = 1415,
        kTailDistanceSlider = 1416,
        kTailDial = 1417,
        kShowCentre = 1862,
        kSwap = 1924,
    };
    // The pictures: stacking 788, 789; chips 807 .. 810; swap 811; the
    // cross-colour icon 812.
    static constexpr int32_t kStackPictures = 788;
    static constexpr int32_t kChipPictures = 807;
    static constexpr int32_t kSwapPicture = 811;
    static constexpr int32_t kCrossPicture = 812;

    using LinkedPGViewController::LinkedPGViewController;
    void Refresh(int reason) override;

protected:
    void OnInitView() override;
    void AddLinks() override;
    void OnLinkedValue() override;
    bool OnKindCommand(int id, int notify) override;

private:
    TrailPGParams& params() const;
    // Shows the stacking buttons and both target groups.
    void ShowChoices();
    void ShowTarget(int swatch, int icon, int label, int32_t target, const ColorSpec& colour);
    // Runs a colour command; redraws and updates when it changed something.
    void ColourCommand(int command);

    double steps_ = 25; // the count as its edit holds it
    VtgPoint lastScale_{1, 1};
    QLWCircularSliderCtrl centreDial_, tailDial_;
    QLWBitmapButton stackButtons_[2], chips_[8], swap_, icons_[2];
    QLWColorImageView swatches_[2];
};

class TrailPGCtrlr : public PGCtrlr {
public:
    static constexpr int kDialog = 656;
    TrailPGCtrlr(PanelHandle panel, FlyoutHandle flyout) : PGCtrlr(kKindTrail, panel, flyout) {}
    TrailPGParams& params() const { return *static_cast<TrailPGParams*>(record()); }

protected:
    int DialogId() const override { return kDialog; }
    std::unique_ptr<PGViewController> MakeView() override {
        return std::make_unique<TrailPGViewController>(*this);
    }
};

} // namespace vtg
