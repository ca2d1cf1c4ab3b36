// What the kinds that arrange copies of their source share.
#include "live/live_copies.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/suite_set.hpp"
#include "geometry/angle.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_document_suite.h"
#include "host/api/vtg_math_suite.h"
#include "host/api/vtg_memory_suite.h"
#include "host/api/vtg_path_suite.h"
#include "live/shapes.hpp"
#include "platform/system.hpp"

namespace vtg {

namespace {

// Half the length of each arm of the centre mark: each guide path spans 2 x 8 = 16 points.
constexpr double kMarkHalf = 8.0;

// Makes a three-point path from points[0] through points[1] to points[2], each segment's handles
// placed on its own point so the lines are straight, and marks it as a guide. Each new path goes
// on top inside `mark`.
ErrorCode NewMarkPath(ArtHandle mark, const VtgPoint (&points)[3]) {
    ArtHandle path = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtPath, kVtgPlaceInsideOnTop, mark, &path))
        return err;
    PathSegment segments[3];
    for (int i = 0; i < 3; ++i)
        segments[i] = {points[i], points[i], points[i], 1};
    if (ErrorCode err = sPath->SetPathSegments(path, 0, 3, segments))
        return err;
    return sArt->SetArtAttributes(path, kVtgArtGuide, 1);
}

} // namespace

// The cap is divided by the copy count rather than the segment count multiplied by it, so nothing
// overflows: with 1000 copies the limit is 4000 segments, and 4001 segments in `edit` is refused.
// A copy count above the cap is refused before dividing, since its limit would be 0.
ErrorCode CheckResultSize(ArtHandle edit, std::int64_t copies) {
    if (sArt == nullptr || sPath == nullptr)
        return kSuiteNotFoundErr;
    if (copies <= 0)
        return kNoErr;
    if (copies > kMaxResultSegments)
        return kResultTooLargeErr;
    const std::int64_t limit = kMaxResultSegments / copies;
    std::int64_t segments = 0;
    if (ErrorCode err = CountSegments(edit, limit, segments))
        return err;
    return segments > limit ? kResultTooLargeErr : kNoErr;
}

// One running total is carried across all the arts, and the walk stops as soon as it passes the
// limit.
ErrorCode CheckCopiesSize(const ArtHandle* arts, std::int32_t count, std::int64_t copies) {
    if (sArt == nullptr || sPath == nullptr)
        return kSuiteNotFoundErr;
    if (copies <= 0 || count <= 0 || arts == nullptr)
        return kNoErr;
    if (copies > kMaxResultSegments)
        return kResultTooLargeErr;
    const std::int64_t limit = kMaxResultSegments / copies;
    std::int64_t segments = 0;
    for (std::int32_t i = 0; i < count && segments <= limit; ++i)
        if (ErrorCode err = CountSegments(arts[i], limit, segments))
            return err;
    return segments > limit ? kResultTooLargeErr : kNoErr;
}

// Returns 0 when the suite is missing or the draw fails, so callers always get a number in range.
double LiveRandom() {
    double r = 0;
    if (sMath == nullptr || sMath->RandomUniform(&r) != kNoErr)
        return 0;
    return r;
}

ErrorCode SeedLiveRandom(int32_t base, int64_t offset) {
    if (sMath == nullptr)
        return kSuiteNotFoundErr;
    // Unsigned: the sum wraps with the bits of the two's-complement sum.
    const uint32_t seed = static_cast<uint32_t>(base) + static_cast<uint32_t>(offset);
    // With base 2147483647 and offset 1 the unsigned sum is 2147483648, which reaches the host as
    // -2147483648.
    return sMath->SeedRandom(static_cast<int32_t>(seed));
}

// Works on |a|, and anything not finite is false. For a = 3.1414, fmod leaves 3.1414, and minus pi
// that is -0.00019, above -0.001, so it is true. For a = 6.2840, fmod leaves 0.00081, so r + pi is
// below 0.001 and it is true. For a = 1, r + pi = 1, so it is false.
bool NearMultipleOfPi(double a) {
    double r = std::fabs(a);
    if (!std::isfinite(r))
        return false;
    r = std::fmod(r, kPi) - kPi; // |a| less pi until the result is negative
    return r > -0.001 || r + kPi < 0.001;
}

// sMath must be present; it is not checked here.
void RotateAbout(VtgMatrix& m, VtgPoint c, double a, double sx, double sy) {
    sMath->ConcatTranslate(&m, -c.x, -c.y);
    sMath->ConcatRotate(&m, a);
    sMath->ConcatScale(&m, sx, sy);
    sMath->ConcatTranslate(&m, c.x, c.y);
}

int32_t& LiveSeedAccumulator() {
    // A function-local static: one accumulator for the whole process, 0 at first use and never
    // reset, so successive draws keep moving it.
    static int32_t accumulator = 0;
    return accumulator;
}

int32_t NextAccumulatedSeed(int32_t& accumulator, uint32_t tick, double random) {
    // Unsigned arithmetic: the sum wraps instead of overflowing, with the
    // same bits as the signed sum on two's-complement machines.
    const double step = std::trunc(random * 10000.0);
    // A non-finite step counts as 0. For example, accumulator 5 and random 0.12345 give step 1234
    // and accumulator 1239; with tick 100 the seed is 1339.
    const auto add = static_cast<uint32_t>(static_cast<int32_t>(std::isfinite(step) ? step : 0));
    const uint32_t acc = static_cast<uint32_t>(accumulator) + add;
    accumulator = static_cast<int32_t>(acc);
    // The final mask keeps the seed non-negative whatever the tick or the accumulator hold.
    return static_cast<int32_t>(((tick & 0x7FFFFFFFu) + acc) & 0x7FFFFFFFu);
}

void ChooseLiveSeed(int32_t& seedFixed, int32_t& seed) {
    if (seedFixed == 0)
        seed = NextAccumulatedSeed(LiveSeedAccumulator(), platform::TickCount(), LiveRandom());
    // Once set, later calls with the same record keep its seed instead of drawing again.
    seedFixed = 1;
}

ErrorCode DrawCentreMark(ArtHandle group, VtgPoint c) {
    if (sArt == nullptr || sPath == nullptr || sDocument == nullptr)
        return kSuiteNotFoundErr;
    ViewHandle view = nullptr;
    // Failing to get the view or its guide state is ignored and the mark is still drawn; only a
    // failed attempt to show guides stops here, before any art is made.
    if (sDocument->GetFrontView(&view) == kNoErr && view != nullptr) {
        int32_t shown = 1;
        if (sDocument->GetGuideDisplay(view, &shown) == kNoErr && shown == 0)
            if (ErrorCode err = sDocument->SetGuideDisplay(view, 1))
                return err;
    }
    ArtHandle mark = nullptr;
    if (ErrorCode err = sArt->NewArt(kVtgArtGroup, kVtgPlaceInsideOnTop, group, &mark))
        return err;
    const VtgPoint horizontal[3] = {{c.x - kMarkHalf, c.y}, c, {c.x + kMarkHalf, c.y}};
    if (ErrorCode err = NewMarkPath(mark, horizontal))
        return err;
    const VtgPoint vertical[3] = {{c.x, c.y - kMarkHalf}, c, {c.x, c.y + kMarkHalf}};
    if (ErrorCode err = NewMarkPath(mark, vertical))
        return err;
    // The group is locked only after both paths are in it.
    return sArt->SetArtAttributes(mark, kVtgArtLocked, 1);
}

CopyList::~CopyList() {
    if (list_ != nullptr)
        sMemory->FreeBlock(list_);
}

// A count of 0 or less leaves the list empty, so each Add then returns false. list_ and capacity_
// are set only on success.
ErrorCode CopyList::Allocate(const char* name, std::int64_t count) {
    if (count <= 0)
        return kNoErr;
    void* block = nullptr;
    if (ErrorCode err = AllocateTable(name, count, sizeof(ArtHandle), &block))
        return err;
    list_ = static_cast<ArtHandle*>(block);
    capacity_ = static_cast<int32_t>(count);
    return kNoErr;
}

// The capacity check also covers a list that was never allocated, whose capacity is 0.
bool CopyList::Add(ArtHandle art) {
    if (size_ >= capacity_)
        return false;
    list_[size_++] = art;
    return true;
}

// LiveRandom is below 1, so trunc(r x 2147483647) is at most 2147483646 and k always lies in 0 ..
// size-1; without a host generator k is always 0. Moving each entry to the bottom in list order
// leaves the last entry lowest. Moving each to the top in list order leaves the last entry
// topmost.
ErrorCode CopyList::Stack(ArtHandle group, bool shuffle, bool reverse) {
    if (shuffle && size_ > 0) {
        for (int32_t j = 0; j < size_; ++j) {
            const auto k = static_cast<int32_t>(
                static_cast<int64_t>(std::trunc(LiveRandom() * 2147483647.0)) % size_);
            ArtHandle t = list_[j];
            list_[j] = list_[k];
            list_[k] = t;
        }
        for (int32_t j = 0; j < size_; ++j)
            if (ErrorCode err = sArt->MoveArt(list_[j], kVtgPlaceInsideOnBottom, group))
                return err;
    }
    if (reverse)
        for (int32_t j = 0; j < size_; ++j)
            if (ErrorCode err = sArt->MoveArt(list_[j], kVtgPlaceInsideOnTop, group))
                return err;
    return kNoErr;
}

} // namespace vtg
