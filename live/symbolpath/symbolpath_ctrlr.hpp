// symbolpath_ctrlr.hpp - Live Symbol Path's panel: controller and view
// (dialog 654), and Apply with the symbols of the host's symbol panel.
#pragma once

#include "live/pg_ctrlr.hpp"
#include "ui/bitmap_button.hpp"
#include "ui/color_image_view.hpp"

namespace vtg {

// The messages of Apply.
inline constexpr const char* kNoSymbolMessage =
    "ホストアプリケーションの「シンボル」パネルで一つ以上のシンボルを選択してください。";
inline constexpr const char* kReplaceSymbolsQuestion =
    "選択オブジェクトのシンボル・インスタンスは、現在シンボルパネルで選択中のシンボルのインスタン"
    "スで置き替えられますがよろしいですか。";

// Apply: the symbols selected in the host's symbol panel (a message and
// nothing else without one; the first 16 in library order when more are
// selected, after a message) strewn along each accepted source of the
// selection. Selected Symbol Path objects are replaced after a question;
// a selection holding point text makes nothing and releases nothing.
ErrorCode MakeSymbolPathObjects(const MetaBrushPGParams& record);

class MetaBrushPGViewController : public LinkedPGViewController {
public:
    enum Ids {
        kSpacing = 1170,
        kEven = 1156,
        kSize = 1164,
        kScaleStrokes = 1147,
        kAngle = 1153,
        kFirstDirection = 1098, // 1098 .. 1100
        kSeparateSizes = 1101,
        kFirstStacking = 1102, // 1102 .. 1105
        kPathTransparent = 1145,
        kExpand = 1150,
        kSizeByStroke = 1151,
        kReferenceLabel = 1201,
        kReferenceWidth = 1155,
        kReferenceSpin = 1183,
        kFirstEndAdjust = 1829, // 1829 .. 1831
        kFirstFade = 1266,      // 1266 .. 1268
        kFadeSteps = 1159,
        kFadeStepsSpin = 1187,
        kFadeOpacity = 1111,
        kFadeToColour = 1109,
        kFadeSwatch = 1172,
        kFadeModelLabel = 1203,
        kRandomness = 1162,
        kNewSeed = 1948,
        kReproduce = 1152,
        kFillJitter = 1107,
        kStrokeJitter = 1108,
        kColourModel = 1148,
        kShift = 1167,
        kPeriod = 1154,
        kPeriodSpin = 1182,
        kFirstRandom = 1112,    // + row
        kFirstPlusMinus = 1123, // + row
        kFirstInvert = 1134,    // + row
        kFirstRowLabel = 1270,  // + row (rows 0 .. 9 but 3)
        kFirstSliderLabel = 1280,
        kFirstSliderValue = 1290,
    };
    // The pictures of the direction (870 .. 872) and stacking (873 .. 876)
    // buttons.
    static constexpr int32_t kDirectionPictures = 870;
    static constexpr int32_t kStackingPictures = 873;

    using LinkedPGViewController::LinkedPGViewController;
    void Refresh(int reason) override;

protected:
    void OnInitView() override;
    void AddLinks() override;
    void OnLinkedValue() override;
    bool OnKindCommand(int id, int notify) override;

private:
    MetaBrushPGParams& params() const;
    // Shows the buttons, radio buttons, check boxes, the swatch and the
    // model's sliders, and enables what the values allow.
    void ShowChoices();
    void EnableGroups();

    double fadeSteps_ = 32, period_ = 8; // the counts as their edits hold them
    QLWBitmapButton direction_[3], stacking_[4];
    QLWColorImageView swatch_;
};

class MetaBrushPGCtrlr : public PGCtrlr {
public:
    static constexpr int kDialog = 654;
    MetaBrushPGCtrlr(PanelHandle panel, FlyoutHandle flyout)
        : PGCtrlr(kKindSymbolPath, panel, flyout) {}
    MetaBrushPGParams& params() const { return *static_cast<MetaBrushPGParams*>(record()); }
    ErrorCode MakeLiveObjects() override { return MakeSymbolPathObjects(params()); }

protected:
    int DialogId() const override { return kDialog; }
    std::unique_ptr<PGViewController> MakeView() override {
        return std::make_unique<MetaBrushPGViewController>(*this);
    }
};

} // namespace vtg
