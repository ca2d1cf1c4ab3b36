// tiling_ctrlr.hpp - Live Tiling's panel: controller and view (dialog 661).
#pragma once

#include "live/pg_ctrlr.hpp"

namespace vtg {

class TilingPGViewController : public LinkedPGViewController {
public:
    enum Ids {
        kColumns = 1524,
        kRows = 1526,
        kSpacingMode = 1536,
        kRelativeH = 1528,
        kRelativeV = 1530,
        kAbsoluteH = 1532,
        kAbsoluteV = 1534,
        kCheckerboard = 1707,
        kReproduce = 1869,
        kOffsetRows = 1836,
        kOffsetColumns = 1837,
        kOffsetOn = 1863,
        kOffset = 1834,
        kCumulative = 1838,
        kRandomScaleOn = 1868,
        kRandomScaleMin = 1864,
        kRandomScaleMax = 1866,
        kMask = 1870,
        kNewSeed = 1948,
        kResizeSpacing = 1541,
        kOverlapHUp = 1546,
        kOverlapHDown = 1547,
        kOverlapVUp = 1839,
        kOverlapVDown = 1840,
    };

    using LinkedPGViewController::LinkedPGViewController;
    void Refresh(int reason) override;

protected:
    void OnInitView() override;
    void AddLinks() override;
    void OnLinkedValue() override;
    bool OnKindCommand(int id, int notify) override;

private:
    TilingPGParams& params() const;
    // Shows the spacing edits of the record's mode and enables what depends
    // on the other values.
    void ShowMode();
    void EnableGroups();
    double columns_ = 8, rows_ = 8; // the counts as their edits hold them
};

class TilingPGCtrlr : public PGCtrlr {
public:
    static constexpr int kDialog = 661;
    TilingPGCtrlr(PanelHandle panel, FlyoutHandle flyout) : PGCtrlr(kKindTiling, panel, flyout) {}
    TilingPGParams& params() const { return *static_cast<TilingPGParams*>(record()); }

protected:
    int DialogId() const override { return kDialog; }
    std::unique_ptr<PGViewController> MakeView() override {
        return std::make_unique<TilingPGViewController>(*this);
    }
};

// The spacing-mode change: the two gaps converted to absolute (`absolute`)
// or relative lengths by the width and height of the selected art, so that
// they look the same. A gap whose reference is missing or 0 stays as it is.
void ConvertTilingSpacing(bool absolute, double& gapH, double& gapV);

} // namespace vtg
