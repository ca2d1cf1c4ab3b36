/*
 * Runs the fractalize geometry in two ways: as a live effect, where GoLive rebuilds a record from
 * the instance's dictionary and applies it to the instance's art, and as a filter on the selected
 * paths, where the dialog previews on the document and FilterGo makes the final change. Both paths
 * seed the host's random generator before FractalizeArt or FractalizePath runs. The live effect
 * keeps its seed in an art tag so redraws repeat. The filter keeps it in lastSeed_, and reuseSeed_
 * hands the seed the dialog showed to the next FilterGo. A filter run is recorded as an action,
 * and PlayAction reads such a recording back into the block.
 */
#include "effects/fractalize/fractalize_ctrlr.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/error_codes.hpp"
#include "core/suite_set.hpp"
#include "live/live_actions.hpp"
#include "platform/draw.hpp"
#include "platform/resources.hpp"
#include "platform/window.hpp"

namespace vtg {
namespace {

using K = EffectKey;
using PF = FractalizeParams;

const EffectKey kFractalizeKeys[] = {
    {"generator", K::Type::Integer, offsetof(PF, generator), K::Blend::Choice},
    {"reverseH", K::Type::Boolean, offsetof(PF, reverseH), K::Blend::Choice},
    {"reverseV", K::Type::Boolean, offsetof(PF, reverseV), K::Blend::Choice},
    {"genHeight", K::Type::Real, offsetof(PF, genHeight), K::Blend::Mix, true, 0},
    {"level", K::Type::Integer, offsetof(PF, level), K::Blend::Choice},
    {"density", K::Type::Real, offsetof(PF, density), K::Blend::Mix},
    {"uneven_f", K::Type::Boolean, offsetof(PF, uneven_f), K::Blend::Choice},
    {"uneven", K::Type::Real, offsetof(PF, uneven), K::Blend::Mix, true, 0},
    {"unevenGen_f", K::Type::Boolean, offsetof(PF, unevenGen_f), K::Blend::Choice},
    {"unevenUnit", K::Type::Integer, offsetof(PF, unevenUnit), K::Blend::Choice},
    {"constantSize", K::Type::Boolean, offsetof(PF, constantSize), K::Blend::Choice},
    {"gapSpaceRatio", K::Type::Real, offsetof(PF, gapSpaceRatio), K::Blend::Mix},
    {"shiftGapRatio", K::Type::Real, offsetof(PF, shiftGapRatio), K::Blend::Mix},
};

// Tag under which an instance keeps its seed as decimal text; GoLive writes it and ReadSeedTag
// reads it back.
constexpr const char* kSeedTag = "randSeed";
constexpr const char* kTooManyMessage =
    "「フラクタル化」を実行するにはアンカーポイントが多すぎます。"
    "レベルを下げるかセグメントを減らしてください。";
constexpr const char* kOldUnevenMessage =
    "旧「VERTiGON4: フラクタル化 効果」オブジェクトで「ひずみ」設定のあるものについて、"
    "VERTiGON6ではそれを元の大きさのようには再現できません。\n"
    "新しい仕様についてはヘルプをご覧ください。";
// Set the first time the old-unevenness alert shows and never cleared in this file, so that alert
// appears at most once.
bool gOldUnevenShown = false;
constexpr const char* kFilterName = "フラクタル化 フィルター";

// The action's description: "gene" and the hidden "uneU" declared as
// integers, every other entry as a real, whatever type its value has.
constexpr auto P = ActionParam;
// RecordAction writes every key listed here; PlayAction requires "gene", "levl", "dens", "genH"
// and "unev" and treats the rest as optional.
const VtgActionParam kActionParams[] = {
    P("gene", kVtgActionInteger, "ジェネレータ: "),
    P("rvsH", kVtgActionReal, "水平軸反転: "),
    P("rvsV", kVtgActionReal, "垂直軸反転: "),
    P("cnSz", kVtgActionReal, "一定サイズで: "),
    P("levl", kVtgActionReal, "レベル: "),
    P("dens", kVtgActionReal, "最大数量／インチ: "),
    P("genH", kVtgActionReal, "高さ: "),
    P("skSz", kVtgActionReal, "スキップサイズ: "),
    P("shPs", kVtgActionReal, "シフトサイズ／スキップ: "),
    P("unvF", kVtgActionReal, "ひずみ: "),
    P("unev", kVtgActionReal, "ひずみ: "),
    P("geIn", kVtgActionReal, "ジェネレータ・インスタンスに作用する: "),
    P("uneU", kVtgActionInteger, ""),
};
// Unit tag for the recorded density; the other recorded reals use kUnitPercent.
constexpr const char* kUnitDensity = "#Rsl";

// A value block of the host, disposed on every path.
class HostValueBlock {
public:
    // A failed allocation is kept in error_ and leaves block_ null, so the destructor disposes
    // nothing; callers check error() before using get().
    HostValueBlock() {
        if ((error_ = sAction->NewValueBlock(&block_)) != kNoErr)
            block_ = nullptr;
    }
    ~HostValueBlock() {
        if (block_ != nullptr)
            sAction->DisposeValueBlock(block_);
    }
    HostValueBlock(const HostValueBlock&) = delete;
    HostValueBlock& operator=(const HostValueBlock&) = delete;
    ValueBlockHandle get() const { return block_; }
    ErrorCode error() const { return error_; }

private:
    ValueBlockHandle block_ = nullptr;
    ErrorCode error_ = kNoErr;
};

// An optional value: absent leaves the field as it is.
ErrorCode Optional(ErrorCode err) {
    // Lets PlayAction keep a field's current value when its key is absent, while any other error
    // still stops the play.
    return err == kActionKeyMissingErr ? kNoErr : err;
}

bool InRange(double v, double low, double high) {
    // Bounds are inclusive, and NaN or infinities fail, so a non-finite recorded value is
    // rejected.
    return std::isfinite(v) && v >= low && v <= high;
}

// The instance's stored seed, when its tag holds a decimal number.
bool ReadSeedTag(ArtHandle art, int32_t& seed) {
    // Zero-filled so the fetched text is terminated; a failed fetch means the instance has no
    // seed.
    char text[32] = {};
    if (sDictionary->GetArtTag(art, kSeedTag, text, sizeof text) != kNoErr)
        return false;
    char* end = nullptr;
    // Only text that strtol consumes entirely and that falls within 0..INT32_MAX counts: "123"
    // gives 123, while "12x", "-5" or empty text return false and the caller draws a new seed.
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > INT32_MAX)
        return false;
    seed = static_cast<int32_t>(v);
    return true;
}

} // namespace

// compareFirstChoice is false, so interpolation keeps the end set even when the two generators
// differ.
const EffectInfo kFractalizeEffectInfo = {kEffectFractalize,
                                          &kFractalizeType,
                                          kFractalizeKeys,
                                          "__QrLw_VERTiGON4Fractalize_v46_PrefsPrefix__",
                                          "フラクタル化 効果",
                                          "effect_fractalize",
                                          false};

FractalizeEffectCtrlr::FractalizeEffectCtrlr(FractalizeParams* params)
    : EffectCtrlr(kFractalizeEffectInfo, params) {}

// Masking to 31 bits keeps the seed within ReadSeedTag's 0..INT32_MAX range; a repeat of the
// previous seed is bumped by one (0x7FFFFFFF wraps to 0), so "乱数列変更" always changes the sequence.
int32_t FractalizeEffectCtrlr::TakeNewSeed() {
    int32_t seed = NewSeed() & 0x7FFFFFFF;
    if (seed == lastSeed_)
        seed = (seed + 1) & 0x7FFFFFFF;
    lastSeed_ = seed;
    return seed;
}

ErrorCode FractalizeEffectCtrlr::Apply(const void* record, ArtHandle art) {
    // Nothing is seeded here; the geometry uses whatever random state the caller left.
    const auto& p = *static_cast<const FractalizeParams*>(record);
    return FractalizeArt(p, art);
}

std::unique_ptr<EffectDialogController> FractalizeEffectCtrlr::MakeDialog() {
    return std::make_unique<FractalizeDialogController>(*this);
}

ErrorCode FractalizeEffectCtrlr::EditParameters(LiveEffectEditMessage* message) {
    // Clears any request left by an earlier dialog, so a new edit never starts with a pending new
    // seed.
    newSeedPending_ = false;
    return EffectCtrlr::EditParameters(message);
}

ErrorCode FractalizeEffectCtrlr::NewSeedPreview() {
    // Set before the preview so the run it triggers draws exactly one new seed; GoLive and the
    // filter branch of UpdatePreview both clear it after use.
    newSeedPending_ = true;
    return UpdatePreview();
}

ErrorCode FractalizeEffectCtrlr::GoLive(LiveEffectGoMessage* m) {
    // Without a "generator" key the dictionary is not treated as a record: the art stays untouched
    // and success is returned.
    if (m == nullptr || !HasKey(m->parameters, "generator"))
        return kNoErr;
    // The current block supplies every key the dictionary lacks, except the switches and ratios
    // that are zeroed next.
    FractalizeParams p = *static_cast<const FractalizeParams*>(params_);
    // Missing switches and shares count as off.
    p.reverseH = p.reverseV = p.uneven_f = p.unevenGen_f = p.constantSize = 0;
    p.gapSpaceRatio = p.shiftGapRatio = 0;
    ReadEffectDictionary(m->parameters, info_.keys, &p);
    // Forced to 0 after the read, whatever the instance stored.
    p.unevenUnit = 0;
    if (!HasKey(m->parameters, "uneven_f")) {
        // An instance of the older version: unevenness was on when it had some.
        p.uneven_f = p.uneven != 0 ? 1 : 0;
        // Only an old instance with nonzero unevenness triggers the alert, and only while
        // gOldUnevenShown is still clear.
        if (p.uneven_f != 0 && !gOldUnevenShown) {
            gOldUnevenShown = true;
            sUser->ErrorAlert(kOldUnevenMessage);
        }
    }
    int32_t seed = 0;
    // The generator is seeded only with unevenness on; otherwise this call does not touch the
    // random state.
    if (p.uneven_f != 0) {
        // The instance keeps its seed on every redraw; only "乱数列変更"
        // (once) or an instance without one draws a new seed.
        if (newSeedPending_ || !ReadSeedTag(m->art, seed))
            seed = TakeNewSeed();
        newSeedPending_ = false;
        sMath->SeedRandom(seed);
    }
    ErrorCode err = FractalizeArt(p, m->art);
    // Kept so the dialog can read the last run's outcome through previewResult().
    previewResult_ = err;
    // Too many segments raises the alert and is then swallowed: GoLive reports success and writes
    // no seed tag, but previewResult_ still holds the error.
    if (err == kTooManySegments) {
        sUser->ErrorAlert(kTooManyMessage);
        return kNoErr;
    }
    // The tag is written only after a successful run with unevenness on, so the next redraw reads
    // the same seed back and repeats the result.
    if (err == kNoErr && p.uneven_f != 0) {
        const std::string text = std::to_string(seed);
        err = sDictionary->SetArtTag(m->art, kSeedTag, text.c_str());
    }
    return err;
}

// --- the dialog ---------------------------------------------------------------------

// --- the filter -----------------------------------------------------------------

const char* FractalizeEffectCtrlr::DialogName() const {
    // filterDialog_ is true only while RunFilterDialog runs its dialog, which switches the title
    // and help page to the filter's.
    return filterDialog_ ? kFilterName : info_.name;
}

const char* FractalizeEffectCtrlr::HelpPage() const {
    return filterDialog_ ? "filter_fractalize" : info_.helpPage;
}

ErrorCode FractalizeEffectCtrlr::FractalizeSelection(const FractalizeParams& p) {
    // Matches paths that are selected.
    const VtgArtMatch match{kVtgArtPath, kVtgArtSelected, kVtgArtSelected};
    ArtHandle* list = nullptr;
    int32_t count = 0;
    if (ErrorCode err = sDocument->GetMatchingArt(&match, 1, &list, &count))
        return err;
    FractalWork work;
    // An empty selection gives kNoSelection. Otherwise one FractalWork is prepared from p and
    // shared by all paths, and the loop stops at the first error, leaving paths already processed
    // changed.
    ErrorCode err = count > 0 ? work.Prepare(p) : kNoSelection;
    for (int32_t i = 0; i < count && err == kNoErr; ++i)
        err = FractalizePath(p, work, list[i]);
    // Freed on every path once GetMatchingArt has succeeded.
    if (list != nullptr)
        sMemory->FreeBlock(list);
    return err;
}

ErrorCode FractalizeEffectCtrlr::UpdatePreview() {
    if (!filterDialog_)
        return EffectCtrlr::UpdatePreview();
    // The last preview goes, and the filter runs again with the kept seed
    // (a new one after "乱数列変更", kept from then on).
    sUndo->RevertPending();
    // TakeNewSeed updates lastSeed_, which is seeded next; without the flag the same lastSeed_
    // repeats the previous picture.
    if (newSeedPending_)
        TakeNewSeed();
    newSeedPending_ = false;
    sMath->SeedRandom(lastSeed_);
    ErrorCode err = FractalizeSelection(*static_cast<const FractalizeParams*>(params_));
    // A run that stopped halfway shows nothing; OK then reports it.
    if (err != kNoErr)
        sUndo->RevertPending();
    sDocument->Redraw();
    return err;
}

ErrorCode FractalizeEffectCtrlr::RunFilterDialog() {
    // Snapshot of the block for restoring on cancel; saved_ must already have the block's size.
    std::memcpy(saved_.data(), params_, saved_.size());
    liveEdit_ = false;
    editMessage_ = nullptr;
    previewResult_ = 0;
    newSeedPending_ = false;
    // A fresh seed for this dialog session, kept in lastSeed_ for its previews.
    sMath->SeedRandom(TakeNewSeed());
    filterDialog_ = true;
    const int result = RunDialog();
    filterDialog_ = false;
    // Any result other than 0 (1 for cancel, 255 when the dialog could not run) puts the block
    // back as it was.
    if (result != 0)
        std::memcpy(params_, saved_.data(), saved_.size());
    // The run that follows uses the seed the dialog showed.
    reuseSeed_ = true;
    // The last preview is undone here, so only the real run in FilterGo changes the document.
    sUndo->RevertPending();
    sDocument->Redraw();
    return result == 0 ? kNoErr : kUserStopped;
}

// Counts the selected paths only to refuse an empty selection before the dialog opens.
ErrorCode FractalizeEffectCtrlr::FilterGetParameters() {
    const VtgArtMatch match{kVtgArtPath, kVtgArtSelected, kVtgArtSelected};
    ArtHandle* list = nullptr;
    int32_t count = 0;
    if (ErrorCode err = sDocument->GetMatchingArt(&match, 1, &list, &count))
        return err;
    if (list != nullptr)
        sMemory->FreeBlock(list);
    if (count == 0)
        return kNoSelection;
    return RunFilterDialog();
}

ErrorCode FractalizeEffectCtrlr::FilterGo() {
    // After the dialog, the shown seed is used once; any other run draws a fresh seed.
    const int32_t seed = reuseSeed_ ? lastSeed_ : TakeNewSeed();
    reuseSeed_ = false;
    sMath->SeedRandom(seed);
    if (ErrorCode err = FractalizeSelection(*static_cast<const FractalizeParams*>(params_)))
        return err;
    // Recorded only after the whole selection has been fractalized without error.
    return RecordAction();
}

ErrorCode FractalizeEffectCtrlr::RecordAction() const {
    int32_t recording = 0;
    // Without an action suite or outside record mode, nothing is recorded and success is returned.
    if (sAction == nullptr)
        return kNoErr;
    if (ErrorCode err = sAction->InRecordMode(&recording))
        return err;
    if (recording == 0)
        return kNoErr;
    HostValueBlock block;
    if (block.error() != kNoErr)
        return block.error();
    const auto& p = *static_cast<const FractalizeParams*>(params_);
    // An out-of-range generator is recorded as 1. The enum value is zero-based: generator 3
    // records index 2 with kGeneratorNames[2].
    const uint32_t g = p.generator >= 1 && p.generator <= kGeneratorCount ? p.generator : 1;
    ActionWriter out(block.get());
    out.Enum(ActionKey("gene"), kGeneratorNames[g - 1], static_cast<int32_t>(g) - 1);
    out.Boolean(ActionKey("rvsH"), p.reverseH);
    out.Boolean(ActionKey("rvsV"), p.reverseV);
    out.Boolean(ActionKey("cnSz"), p.constantSize);
    out.Integer(ActionKey("levl"), static_cast<int32_t>(p.level));
    out.Real(ActionKey("dens"), kUnitDensity, p.density);
    out.Real(ActionKey("genH"), kUnitPercent, p.genHeight);
    out.Real(ActionKey("skSz"), kUnitPercent, p.gapSpaceRatio);
    out.Real(ActionKey("shPs"), kUnitPercent, p.shiftGapRatio);
    out.Boolean(ActionKey("unvF"), p.uneven_f);
    out.Real(ActionKey("unev"), kUnitPercent, p.uneven);
    out.Boolean(ActionKey("geIn"), p.unevenGen_f);
    out.Integer(ActionKey("uneU"), static_cast<int32_t>(p.unevenUnit));
    if (out.error() != kNoErr)
        return out.error();
    return sAction->RecordEvent(kFractalizeActionName, block.get());
}

ErrorCode FractalizeEffectCtrlr::PlayAction(ValueBlockHandle values, bool showDialog) {
    auto* record = static_cast<FractalizeParams*>(params_);
    // Reads into a copy, so a failed read or a rejected value leaves the block unchanged.
    FractalizeParams p = *record;
    const ActionReader in(values);
    int32_t gene = 0, level = 0, unit = 0;
    // These keys are required: any error, a missing key included, ends the play.
    if (ErrorCode err = in.Enum(ActionKey("gene"), gene))
        return err;
    if (ErrorCode err = in.Integer(ActionKey("levl"), level))
        return err;
    if (ErrorCode err = in.Real(ActionKey("dens"), p.density))
        return err;
    if (ErrorCode err = in.Real(ActionKey("genH"), p.genHeight))
        return err;
    if (ErrorCode err = in.Real(ActionKey("unev"), p.uneven))
        return err;
    struct Switch {
        uint32_t key;
        int32_t* field;
    } switches[] = {{ActionKey("rvsH"), &p.reverseH},
                    {ActionKey("rvsV"), &p.reverseV},
                    {ActionKey("cnSz"), &p.constantSize},
                    {ActionKey("unvF"), &p.uneven_f},
                    {ActionKey("geIn"), &p.unevenGen_f}};
    for (const Switch& s : switches) {
        // The current value is the default, so an absent switch keeps it; any nonzero value
        // becomes 1.
        int32_t v = *s.field;
        if (ErrorCode err = Optional(in.Boolean(s.key, v)))
            return err;
        *s.field = v != 0 ? 1 : 0;
    }
    if (ErrorCode err = Optional(in.Real(ActionKey("skSz"), p.gapSpaceRatio)))
        return err;
    if (ErrorCode err = Optional(in.Real(ActionKey("shPs"), p.shiftGapRatio)))
        return err;
    if (ErrorCode err = Optional(in.Integer(ActionKey("uneU"), unit)))
        return err;
    // Values the dialog could not have set leave everything as it was.
    if (gene < 0 || gene >= kGeneratorCount || level < 1 || level > 14 ||
        !InRange(p.density, 0, 144) || !InRange(p.genHeight, -20000, 20000) ||
        !InRange(p.uneven, 0, 4000) || !InRange(p.gapSpaceRatio, 0, 100) ||
        !InRange(p.shiftGapRatio, 0, 100))
        return kBadParameterErr;
    // Turns the zero-based recorded index back into the 1-based generator (2 gives 3). The
    // recorded unit is read but discarded, and unevenUnit is forced to 0.
    p.generator = static_cast<uint32_t>(gene) + 1;
    p.level = static_cast<uint32_t>(level);
    p.unevenUnit = 0;
    *record = p;
    // With the dialog, FilterGetParameters can stop the play with kNoSelection or kUserStopped
    // before FilterGo runs; without it, reuseSeed_ is cleared so FilterGo draws a fresh seed.
    if (showDialog) {
        if (ErrorCode err = FilterGetParameters())
            return err;
    } else {
        reuseSeed_ = false;
    }
    return FilterGo();
}

ErrorCode ScaleFractalizeParameters(LiveEffectScaleMessage& message) {
    double density = 0;
    if (sDictionary->GetReal(message.parameters, "density", &density) != kNoErr)
        density = 0;
    double scaled = message.scale != 0 ? density / message.scale : NAN;
    if (!std::isfinite(scaled))
        return kNoErr;
    ErrorCode err = sDictionary->SetReal(message.parameters, "density", scaled);
    if (err == kNoErr)
        message.scaled = 1;
    return err;
}

ErrorCode RegisterFractalizeAction(PluginRef plugin) {
    if (sAction == nullptr || gGlobals == nullptr)
        return kNoErr;
    // The first actionIndexes slot is zeroed and its address passed to the host with the
    // registration.
    int16_t& word = gGlobals->actionIndexes[0];
    word = 0;
    ActionHandle handle = nullptr;
    return sAction->RegisterAction(plugin, kFractalizeActionName, "フラクタル化", 1, &word,
                                   kActionParams, static_cast<int32_t>(std::size(kActionParams)),
                                   &handle);
}

// --- the dialog ---------------------------------------------------------------------

void FractalizeDialogController::InitControls() {
    // Checks and links bind to the block's own fields, so the controls edit params_ in place;
    // cancelling relies on RunFilterDialog's saved_ copy.
    auto* p = static_cast<FractalizeParams*>(owner_.params());
    AddCheck(kReverseH, &p->reverseH);
    AddCheck(kReverseV, &p->reverseV);
    AddCheck(kConstantSize, &p->constantSize);
    AddCheck(kUnevenCheck, &p->uneven_f);
    AddCheck(kUnevenGenerator, &p->unevenGen_f);
    using LK = LinkedValue::Kind;
    linker_.Add(Link(LK::Number, kDensityEdit, kDensitySpin, 0, 0, 144, 1, &p->density));
    linker_.Add(Link(LK::Number, kHeightEdit, kHeightSpin, 0, -20000, 20000, 1, &p->genHeight));
    linker_.Add(Link(LK::Number, kGapEdit, kGapSpin, 0, 0, 100, 1, &p->gapSpaceRatio));
    linker_.Add(Link(LK::Number, kShiftEdit, kShiftSpin, 0, 0, 100, 1, &p->shiftGapRatio));
    linker_.Add(Link(LK::Number, kUnevenEdit, kUnevenSpin, 0, 0, 4000, 1, &p->uneven));
    // The spin controls get the full int range, leaving the limits to the links' bounds, such as
    // 0..144 for density.
    for (int id : {kDensitySpin, kHeightSpin, kGapSpin, kShiftSpin, kUnevenSpin})
        platform::SetRange(item(id), INT_MIN, INT_MAX);
    // The title follows DialogName, so it shows the filter's name while filterDialog_ is set.
    platform::SetText(dialog_, std::string("VERTiGON6: ") + owner_.DialogName());
}

void FractalizeDialogController::ShowChoices() {
    auto* p = static_cast<FractalizeParams*>(owner_.params());
    // An out-of-range generator or level is shown as the first entry without changing the field.
    const uint32_t g = p->generator >= 1 && p->generator <= kGeneratorCount ? p->generator : 1;
    platform::SetSelection(item(kGenerator), static_cast<int>(g) - 1);
    const uint32_t level = p->level >= 1 && p->level <= 14 ? p->level : 1;
    platform::SetSelection(item(kLevel), static_cast<int>(level) - 1);
    // Vertical reversal can only be set for generators that GeneratorAsymmetric accepts.
    platform::Enable(item(kReverseV), GeneratorAsymmetric(g));
    // The label shows the unit that kUnevenUnit toggles.
    platform::SetText(item(kUnevenUnit), p->unevenUnit != 0 ? "%" : "pt");
}

bool FractalizeDialogController::OnDrawItem(const platform::DrawItemRecord& item) {
    // Only items of the generator list within kGeneratorCount are painted here; anything else is
    // left to default drawing.
    if (item.id != kGenerator || item.dc == nullptr || item.item < 0 ||
        item.item >= static_cast<int>(kGeneratorCount))
        return false;
    // The picture is at least 21 pixels high and keeps the 32:21 shape of
    // the bitmaps; the name follows it.
    const int h = std::max(21, item.rect.height()), w = h * 32 / 21;
    const platform::Rect picture{item.rect.left, item.rect.top, item.rect.left + w,
                                 item.rect.top + h};
    const int bitmap = kGeneratorFirstBitmap + item.item;
    if (platform::LoadImage(platform::ImageKind::Bitmap, bitmap))
        item.dc->StretchBitmap(bitmap, picture, true);
    const bool enabled = (item.state & platform::kItemDisabled) == 0;
    // The name starts 4 pixels right of the picture and turns grey when the item is disabled.
    item.dc->Text({picture.right + 4, item.rect.top, item.rect.right, item.rect.bottom},
                  kGeneratorNames[item.item],
                  enabled ? platform::Rgb(0, 0, 0) : platform::Rgb(160, 160, 160));
    return true;
}

void FractalizeDialogController::Refresh() {
    EffectDialogController::Refresh();
    ShowChoices();
}

void FractalizeDialogController::ChoiceChanged(int) {
    // Shows the choices again after a bound check changes, before the preview runs.
    ShowChoices();
}

bool FractalizeDialogController::OnCommand(int id, int notify) {
    auto* p = static_cast<FractalizeParams*>(owner_.params());
    switch (id) {
    case kGenerator:
    case kLevel: {
        if (notify != platform::kNotifySelChange)
            return false;
        const int at = platform::GetSelection(item(id));
        // No selection is treated as handled but changes nothing.
        if (at < 0)
            return true;
        if (id == kGenerator)
            p->generator = static_cast<uint32_t>(at + 1);
        else
            p->level = static_cast<uint32_t>(at + 1);
        ShowChoices();
        Changed();
        return true;
    }
    case kUnevenUnit:
        // Toggles the unit without calling Changed(), so no preview follows.
        p->unevenUnit = p->unevenUnit != 0 ? 0 : 1;
        ShowChoices();
        return true;
    case kNewSeed:
        // The new-seed button does nothing while preview is off.
        if (owner_.preview())
            fractalize_.NewSeedPreview();
        return true;
    default:
        return false;
    }
}

} // namespace vtg
