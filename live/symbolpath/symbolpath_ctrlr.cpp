// Live Symbol Path's panel and Apply. The numbers go through the value
// links; buttons, radio buttons, check boxes, the model list, the fade
// colour and the fresh seeds are handled here.
#include "live/symbolpath/symbolpath_ctrlr.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/suite_set.hpp"
#include "geometry/angle.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_document_suite.h"
#include "host/api/vtg_memory_suite.h"
#include "host/api/vtg_paint_style_suite.h"
#include "host/api/vtg_plugin_group_suite.h"
#include "host/api/vtg_user_suite.h"
#include "live/symbolpath/symbolpath_generator.hpp"
#include "live/trail/trail_ctrlr.hpp"
#include "live/trail/trail_generator.hpp"
#include "platform/window.hpp"

namespace vtg {

namespace {

using V = MetaBrushPGViewController;

// The amount of each jitter row: edit, spin, field, shown range, scale.
struct Amount {
    // The row's index into the jitter rows, followed by the ids of its edit and spin.
    int row, edit, spin;
    // Exactly one of `value` and `point` is set per entry. `value` is for a single number; `point`
    // is for a pair whose y or x is chosen by `vertical`.
    double MetaBrushPGParams::*value;
    VtgPoint MetaBrushPGParams::*point;
    bool vertical;
    // `limit` bounds the link to -limit..limit; `scale` is passed to the link unchanged.
    double limit, scale;
};
// Rows 1 to 9 have amounts here. Row 7 is the only single number, linked in the range -180 to 180
// with kDegree. Rows 8 and 9 are the ones EnableGroups ties to the expand box.
const Amount kAmounts[] = {
    {1, 1160, 1188, nullptr, &MetaBrushPGParams::jitterSpacing, false, 20000, 0.01},
    {2, 1161, 1189, nullptr, &MetaBrushPGParams::jitterSpacing, true, 20000, 0.01},
    {3, 1168, 1196, nullptr, &MetaBrushPGParams::jitterSize, false, 20000, 0.01},
    {4, 1169, 1197, nullptr, &MetaBrushPGParams::jitterSize, true, 20000, 0.01},
    {5, 1165, 1193, nullptr, &MetaBrushPGParams::jitterShear, false, 20000, 0.01},
    {6, 1166, 1194, nullptr, &MetaBrushPGParams::jitterShear, true, 20000, 0.01},
    {7, 1163, 1191, &MetaBrushPGParams::jitterAngle, nullptr, false, 180, kDegree},
    {8, 1157, 1185, nullptr, &MetaBrushPGParams::jitterDistortion, false, 20000, 0.01},
    {9, 1158, 1186, nullptr, &MetaBrushPGParams::jitterDistortion, true, 20000, 0.01},
};

// The first of the four source radio buttons of each row.
constexpr int kSourceRadios[kJitterRows] = {1242, 1230, 1254, 1238, 1262, 1234,
                                            1258, 1246, 1226, 1250, 1222};

// The colour sliders in the order the panel shows them, by channel of
// `colourJitter` (C, M, Y, K, R, G, B, gray).
struct Slider {
    // The slider's control id; its value edit is kFirstSliderValue plus the slider's position in
    // kSliders.
    int id;
    // The index into colourJitter: 0 to 3 are C, M, Y, K, 4 to 6 are R, G, B, and 7 is gray.
    int channel;
    // A slider is shown only while this equals the panel's clamped colour model. For example,
    // {1179, 4, 1} is the red slider, shown for RGB.
    int model; // 0 gray, 1 RGB, 2 CMYK
};
constexpr Slider kSliders[] = {{1176, 7, 0}, {1179, 4, 1}, {1177, 5, 1}, {1174, 6, 1},
                               {1175, 0, 2}, {1178, 1, 2}, {1180, 2, 2}, {1173, 3, 2}};

// A check box and the record flag it sets to 1 or 0.
struct Check {
    int id;
    int32_t MetaBrushPGParams::*flag;
};
const Check kChecks[] = {
    {V::kEven, &MetaBrushPGParams::evenSpacing},
    {V::kScaleStrokes, &MetaBrushPGParams::scaleStrokes},
    {V::kPathTransparent, &MetaBrushPGParams::pathTransparent},
    {V::kExpand, &MetaBrushPGParams::expandInstances},
    {V::kSizeByStroke, &MetaBrushPGParams::sizeByStroke},
    {V::kFadeOpacity, &MetaBrushPGParams::fadeOpacity},
    {V::kFadeToColour, &MetaBrushPGParams::fadeToColour},
    {V::kFillJitter, &MetaBrushPGParams::fillJitter},
    {V::kStrokeJitter, &MetaBrushPGParams::strokeJitter},
    {V::kReproduce, &MetaBrushPGParams::reproduceRandom},
};

// The model handed to the colour picker. A missing document suite, a failed query or an unknown
// model all give RGB.
int32_t DocumentModel() {
    int32_t model = kVtgColorModelUnknown;
    if (sDocument == nullptr || sDocument->GetColorModel(&model) != kNoErr)
        return kVtgColorModelRGB;
    return model == kVtgColorModelUnknown ? kVtgColorModelRGB : model;
}

// How many Symbol Path objects and how much point text the selection holds
// (from its entry 1).
ErrorCode SurveySelection(int& objects, bool& pointText) {
    // Both outputs are reset first, so they read 0 and false when there is no document.
    objects = 0;
    pointText = false;
    ArtHandle* list = nullptr;
    int32_t count = 0;
    // Having no document is not an error; the survey simply finds nothing.
    if (ErrorCode err = sDocument->GetSelectedArt(&list, &count))
        return err == kNoDocumentErr ? kNoErr : err;
    ErrorCode err = kNoErr;
    // The loop stops at the first error, which is returned after the list is freed.
    for (int32_t i = 1; i < count && err == kNoErr; ++i) {
        int32_t kind = 0;
        err = sArt->GetArtKind(list[i], &kind);
        if (err != kNoErr)
            break;
        // Once point text is seen, the flag stays true for the rest of the walk.
        pointText = pointText || kind == kVtgArtPointText;
        if (kind != kVtgArtPlugin)
            continue;
        PluginGroupHandle group = nullptr;
        err = sPluginGroup->GetArtPluginGroup(list[i], &group);
        // Only plugin art whose group belongs to the Symbol Path kind is counted. A failed group
        // lookup ends the loop through `err`.
        if (err == kNoErr && KindOfGroup(group) == kKindSymbolPath)
            ++objects;
    }
    // The host's list is freed whether or not the walk failed.
    if (list != nullptr)
        sMemory->FreeBlock(list);
    return err;
}

} // namespace

// Suites are checked, the pattern warning is armed and the symbols are gathered. No symbols gives
// an alert and success. Too many gives an alert, and the run goes on. If Symbol Path objects are
// already selected the user is asked, and any answer but 1 cancels quietly.
ErrorCode MakeSymbolPathObjects(const MetaBrushPGParams& record) {
    if (sDocument == nullptr || sArt == nullptr || sUser == nullptr || sPluginGroup == nullptr)
        return kSuiteNotFoundErr;
    ArmPatternWarning();
    std::vector<SymbolHandle> symbols;
    int32_t selected = 0;
    if (ErrorCode err = GatherSelectedSymbols(symbols, selected))
        return err;
    if (symbols.empty()) {
        sUser->ErrorAlert(kNoSymbolMessage);
        return kNoErr;
    }
    // The test uses the count the user selected, not the size of the gathered list.
    if (selected > kMaxSymbols) {
        // The first 16 of the library's order are used.
        const std::string text = "最大シンボル数は" + std::to_string(kMaxSymbols) + "です。";
        sUser->ErrorAlert(text.c_str());
    }
    int objects = 0;
    bool pointText = false;
    if (ErrorCode err = SurveySelection(objects, pointText))
        return err;
    // Point text makes nothing: nothing is asked and nothing released.
    if (pointText)
        return kNoErr;
    if (objects > 0) {
        int32_t yes = 0;
        if (ErrorCode err = sUser->YesNoAlert(kReplaceSymbolsQuestion, &yes))
            return err;
        if (yes != 1)
            return kNoErr;
    }
    // The pending symbols are set just for this one make. They are cleared afterwards, whatever
    // MakeLiveObjectsOf returns, so a later make does not pick them up.
    SetPendingSymbols(symbols);
    const ErrorCode err = MakeLiveObjectsOf(kKindSymbolPath, &record);
    SetPendingSymbols({});
    return err;
}

MetaBrushPGParams& MetaBrushPGViewController::params() const {
    // The record is owned by the controller; the cast requires ctrlr_ to be a MetaBrushPGCtrlr.
    return static_cast<MetaBrushPGCtrlr&>(ctrlr_).params();
}

// Attaches three direction and four stacking picture buttons to consecutive bitmaps. Gives each
// colour slider a 0 to 100 range with a page of 5. The base OnInitView runs last, after the items
// are set up.
void MetaBrushPGViewController::OnInitView() {
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    for (int i = 0; i < 3; ++i) {
        direction_[i].AttachToItem(dialog_, kFirstDirection + i);
        direction_[i].SetBitmap(kDirectionPictures + i);
    }
    for (int i = 0; i < 4; ++i) {
        stacking_[i].AttachToItem(dialog_, kFirstStacking + i);
        stacking_[i].SetBitmap(kStackingPictures + i);
    }
    swatch_.AttachToItem(dialog_, kFadeSwatch);
    for (const Slider& s : kSliders) {
        platform::SetRange(item(s.id), 0, 100);
        platform::SetPageSize(item(s.id), 5);
    }
    // Fixed for good: the random boxes of the distortion rows and the
    // "+ -" box of the symbol row.
    for (int id : {kFirstRandom + 8, kFirstRandom + 9, kFirstPlusMinus + 0}) {
        platform::SetChecked(item(id), true);
        platform::Enable(item(id), false);
    }
    LinkedPGViewController::OnInitView();
}

// Argument order is kind, edit, spin, slider, minimum, maximum, scale, target. Fade steps and
// period are linked to the view's own integers rather than the record; OnLinkedValue copies them
// into the record's int16 and uint32 fields.
void MetaBrushPGViewController::AddLinks() {
    MetaBrushPGParams& p = params();
    using K = LinkedValue::Kind;
    AddLink(K::Number, kSpacing, 1198, 0, 0, 20000, 0.01, &p.spacing);
    AddLink(K::Number, kSize, 1192, 0, -20000, 20000, 0.01, &p.size);
    AddLink(K::Number, kAngle, 1181, 0, -180, 180, kDegree, &p.angle);
    AddLink(K::Distance, kReferenceWidth, kReferenceSpin, 0, 1, 1000, 1, &p.referenceWidth);
    AddLink(K::Integer, kFadeSteps, kFadeStepsSpin, 0, 1, 32767, 1, &fadeSteps_);
    AddLink(K::Number, kRandomness, 1190, 0, 0, 100, 0.01, &p.randomness);
    AddLink(K::Number, kShift, 1195, 0, -180, 180, kDegree, &p.directionShift);
    AddLink(K::Integer, kPeriod, kPeriodSpin, 0, 2, 32767, 1, &period_);
    // Resolves each row to one double. For example, row 4 (vertical set) edits jitterSize.y, and
    // row 7 edits jitterAngle.
    for (const Amount& a : kAmounts) {
        double* target = a.value != nullptr ? &(p.*a.value)
                         : a.vertical       ? &(p.*a.point).y
                                            : &(p.*a.point).x;
        AddLink(K::Number, a.edit, a.spin, 0, -a.limit, a.limit, a.scale, target);
    }
    // A slider row has no spin; the slider itself is linked to its value edit and to its channel
    // of colourJitter.
    for (size_t i = 0; i < std::size(kSliders); ++i)
        AddLink(K::Number, kFirstSliderValue + static_cast<int>(i), 0, kSliders[i].id, 0, 100, 0.01,
                &p.colourJitter[kSliders[i].channel]);
}

void MetaBrushPGViewController::OnLinkedValue() {
    MetaBrushPGParams& p = params();
    // The link's range of 1 to 32767 keeps this narrowing cast within int16.
    p.fadeSteps = static_cast<int16_t>(fadeSteps_);
    p.periodCount = static_cast<uint32_t>(period_);
}

void MetaBrushPGViewController::Refresh(int reason) {
    MetaBrushPGParams& p = params();
    // A record read from a document may hold any count; the panel holds
    // and shows it within its range.
    p.fadeSteps = static_cast<int16_t>(std::clamp<int>(p.fadeSteps, 1, 32767));
    p.periodCount = std::clamp<uint32_t>(p.periodCount, 2, 32767);
    fadeSteps_ = p.fadeSteps;
    period_ = p.periodCount;
    LinkedPGViewController::Refresh(reason);
    ShowChoices();
}

// Sets every radio, check box, label and the swatch from the record, then refreshes what is
// enabled. It does not change the record.
void MetaBrushPGViewController::ShowChoices() {
    const MetaBrushPGParams& p = params();
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    for (int i = 0; i < 3; ++i)
        platform::SetChecked(item(kFirstDirection + i), p.directionMode == i);
    for (int i = 0; i < 4; ++i)
        platform::SetChecked(item(kFirstStacking + i), p.stackingMode == i);
    for (int i = 0; i < 3; ++i) {
        platform::SetChecked(item(kFirstEndAdjust + i), p.endAdjust == i);
        platform::SetChecked(item(kFirstFade + i), p.fadeMode == i);
    }
    for (const Check& c : kChecks)
        platform::SetChecked(item(c.id), p.*c.flag != 0);
    // The random boxes of rows 8 and 9 and the plus-minus box of row 0 are skipped, since
    // OnInitView fixed them as checked.
    for (int r = 0; r < kJitterRows; ++r) {
        if (r != 8 && r != 9)
            platform::SetChecked(item(kFirstRandom + r), p.jitterRandom[r] != 0);
        if (r != 0)
            platform::SetChecked(item(kFirstPlusMinus + r), p.jitterPlusMinus[r] != 0);
        platform::SetChecked(item(kFirstInvert + r), p.jitterInvert[r] != 0);
        for (int s = 0; s < 4; ++s)
            platform::SetChecked(item(kSourceRadios[r] + s), p.jitterSource[r] == s);
    }
    // The label reads "H" only when separateSizes is exactly 1.
    platform::SetText(item(kSeparateSizes), p.separateSizes == 1 ? "サイズH(%):" : "サイズ(%):");
    // An out-of-range model is shown clamped. For example, 5 shows as 2 (CMYK).
    platform::SetSelection(item(kColourModel), std::clamp<int>(p.colourModel, 0, 2));
    swatch_.SetColor(TrailPreviewColour(p.fadeColour));
    const char* kindLabel = TrailKindLabel(p.fadeColour);
    // The kind is shown in parentheses only when TrailKindLabel gives non-empty text.
    platform::SetText(item(kFadeModelLabel),
                      kindLabel[0] != '\0' ? "(" + std::string(kindLabel) + ")" : std::string());
    platform::Redraw(item(kFadeSwatch));
    EnableGroups();
}

// Enables or disables controls from the record alone. Only the colour sliders are also shown or
// hidden.
void MetaBrushPGViewController::EnableGroups() {
    const MetaBrushPGParams& p = params();
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    auto enable = [&](int id, bool on) { platform::Enable(item(id), on); };
    const bool expand = p.expandInstances != 0;
    for (int id : {int{kReferenceLabel}, int{kReferenceWidth}, int{kReferenceSpin}})
        enable(id, p.sizeByStroke != 0);
    // Fade steps are usable only in fade mode 2, and fade opacity in any mode but 0. The
    // fade-to-colour group also needs the expand box.
    enable(kFadeSteps, p.fadeMode == 2);
    enable(kFadeStepsSpin, p.fadeMode == 2);
    enable(kFadeOpacity, p.fadeMode != 0);
    for (int id : {int{kFadeToColour}, int{kFadeSwatch}, int{kFadeModelLabel}})
        enable(id, p.fadeMode != 0 && expand);
    const bool vertical = p.separateSizes == 1;
    // Row 4's label, edit 1169 and spin 1197, and its source radios, are usable only when
    // separateSizes is 1.
    for (int id : {kFirstRowLabel + 4, 1169, 1197})
        enable(id, vertical);
    for (int s = 0; s < 4; ++s)
        enable(kSourceRadios[4] + s, vertical);
    // Row 0's invert box is usable only while row 0 is not random.
    enable(kFirstInvert + 0, p.jitterRandom[0] == 0);
    enable(kScaleStrokes, expand);
    // The distortion rows' labels, edits and spins follow the expand box. So do the source radios,
    // plus-minus and invert boxes of rows 8 to 10, and row 10's random box.
    for (int r : {8, 9}) {
        enable(kFirstRowLabel + r, expand);
        for (const Amount& a : kAmounts)
            if (a.row == r) {
                enable(a.edit, expand);
                enable(a.spin, expand);
            }
    }
    for (int r : {8, 9, 10}) {
        for (int s = 0; s < 4; ++s)
            enable(kSourceRadios[r] + s, expand);
        enable(kFirstPlusMinus + r, expand);
        enable(kFirstInvert + r, expand);
    }
    enable(kFirstRandom + 10, expand);
    enable(kFillJitter, expand);
    enable(kStrokeJitter, expand);
    enable(kColourModel, expand);
    const int model = std::clamp<int>(p.colourModel, 0, 2);
    // The sliders are usable only with expand and with fill or stroke jitter on. With expand but
    // neither jitter, they stay visible but disabled.
    const bool colours = expand && (p.fillJitter != 0 || p.strokeJitter != 0);
    for (size_t i = 0; i < std::size(kSliders); ++i) {
        // Sliders of the other models are hidden, yet still get the same enable state.
        const bool shown = kSliders[i].model == model;
        for (int id : {kSliders[i].id, kFirstSliderLabel + static_cast<int>(i),
                       kFirstSliderValue + static_cast<int>(i)}) {
            platform::Show(item(id), shown);
            enable(id, colours);
        }
    }
}

// Returns true for the panel's own ids, including notifications it ignores, and false for any
// other id. Only an actual change reaches ShowChoices and ValueChanged at the end.
bool MetaBrushPGViewController::OnKindCommand(int id, int notify) {
    MetaBrushPGParams& p = params();
    platform::WindowId control = platform::GetItem(dialog_, id);
    const bool clicked = notify == platform::kNotifyClicked;
    if (id >= kFirstDirection && id < kFirstDirection + 3) {
        if (!clicked)
            return true;
        // The offset from the first radio is the mode. For example, kFirstStacking + 2 sets
        // stackingMode 2.
        p.directionMode = static_cast<int16_t>(id - kFirstDirection);
    } else if (id >= kFirstStacking && id < kFirstStacking + 4) {
        if (!clicked)
            return true;
        p.stackingMode = static_cast<int16_t>(id - kFirstStacking);
    } else if (id >= kFirstEndAdjust && id < kFirstEndAdjust + 3) {
        if (!clicked)
            return true;
        p.endAdjust = static_cast<int16_t>(id - kFirstEndAdjust);
    } else if (id >= kFirstFade && id < kFirstFade + 3) {
        if (!clicked)
            return true;
        p.fadeMode = static_cast<int16_t>(id - kFirstFade);
    } else if (id == kSeparateSizes) {
        if (!clicked)
            return true;
        // Flips between 1 and 0; any stored value other than 1 becomes 1.
        p.separateSizes = p.separateSizes == 1 ? 0 : 1;
    } else if (id == kColourModel) {
        if (notify != platform::kNotifySelChange)
            return true;
        const int chosen = platform::GetSelection(control);
        // A negative selection, meaning none, leaves the model as it was.
        if (chosen < 0)
            return true;
        p.colourModel = static_cast<int16_t>(chosen);
    } else if (id == kFadeSwatch) {
        if (!clicked || sPaintStyle == nullptr)
            return true;
        VtgColor c = TrailColour(p.fadeColour);
        // A colour of any other kind opens the picker at gray with all components 0.
        if (c.kind != kVtgColorGray && c.kind != kVtgColorProcess && c.kind != kVtgColorRGB)
            c = TrailColour(ColorSpec{kVtgColorGray, {0, 0, 0, 0}});
        // If the picker fails or is cancelled, fadeColour is left as it was.
        if (sPaintStyle->PickColor("カラー", DocumentModel(), &c) != kNoErr)
            return true;
        p.fadeColour = ColorSpec{c.kind, {c.c[0], c.c[1], c.c[2], c.c[3]}};
    } else if (id == kNewSeed) {
        if (!clicked)
            return true;
        // Each selected object draws a seed of its own on this write.
        p.reproduceRandom = 0;
        // Sets reproduceRandom back to 1 whatever it held before. This branch returns without
        // ShowChoices or ValueChanged.
        ctrlr_.UpdateSelectedLiveObjects();
        p.reproduceRandom = 1;
        return true;
    } else {
        // The check list has no break, so every entry with a matching id is set.
        bool found = false;
        for (const Check& c : kChecks)
            if (c.id == id) {
                p.*c.flag = platform::IsChecked(control) ? 1 : 0;
                found = true;
            }
        // Clicking expand, on or off, arms the pattern warning and sets scaleStrokes to 1. The
        // expand flag itself has already been set by the check loop.
        if (id == kExpand) {
            ArmPatternWarning();
            p.scaleStrokes = 1;
        }
        // Runs only when no check box matched. For each row it tests the random, plus-minus and
        // invert boxes, then the four source radios. For example, kSourceRadios[3] + 1, which is
        // 1239, sets jitterSource[3] to 1.
        for (int r = 0; r < kJitterRows && !found; ++r) {
            if (id == kFirstRandom + r) {
                p.jitterRandom[r] = platform::IsChecked(control) ? 1 : 0;
                found = true;
            } else if (id == kFirstPlusMinus + r) {
                p.jitterPlusMinus[r] = platform::IsChecked(control) ? 1 : 0;
                found = true;
            } else if (id == kFirstInvert + r) {
                p.jitterInvert[r] = platform::IsChecked(control) ? 1 : 0;
                found = true;
            } else if (id >= kSourceRadios[r] && id < kSourceRadios[r] + 4) {
                if (!clicked)
                    return true;
                p.jitterSource[r] = static_cast<int16_t>(id - kSourceRadios[r]);
                found = true;
            }
        }
        // Returning false leaves an unknown id to the caller.
        if (!found)
            return false;
    }
    ShowChoices();
    ctrlr_.ValueChanged();
    return true;
}

} // namespace vtg
