#include "host/svg/path_data.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hostapp::svg {

namespace {

constexpr double kPi = 3.14159265358979323846;

class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(s) {}

    void skipSpace() {
        // Anything above ' ' (every character of a number or command) ends
        // the blanks at the first look.
        while (
            i_ < s_.size() && s_[i_] <= ' ' &&
            (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\f'))
            ++i_;
    }
    // Blanks with at most one comma.
    void skipSeparator() {
        skipSpace();
        if (i_ < s_.size() && s_[i_] == ',') {
            ++i_;
            skipSpace();
        }
    }
    bool atEnd() {
        skipSpace();
        return i_ >= s_.size();
    }
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    size_t pos() const { return i_; }
    void advance() { ++i_; }

    // True when a number may start here (after separators).
    bool numberAhead() {
        skipSeparator();
        const char c = peek();
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    }

    // A number: an optional sign, digits with at most one point (at least
    // one digit), an exponent only where digits follow its 'e': the grammar
    // of std::from_chars, but for the leading '+' it does not take and the
    // names "inf" and "nan" it does. Most numbers of a file (up to 19
    // digits, a power of ten up to 22) are read here; the rest by from_chars.
    // Both round to the nearest double, so either gives the same value.
    bool number(double& v, PathDataError& err) {
        skipSeparator();
        const size_t start = i_;
        const char* p = s_.data() + start;
        const char* const end = s_.data() + s_.size();
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const auto digit = [&](const char* q) { return q < end && *q >= '0' && *q <= '9'; };
        if (!digit(p) && !(p < end && *p == '.' && digit(p + 1))) {
            err = {start, "a number was expected"};
            return false;
        }
        const char* const first = p;
        // The digits as an integer (exact while there are at most 19,
        // leading zeros included) and the power of ten of its last digit.
        uint64_t mantissa = 0;
        unsigned d = 0;
        for (; p < end && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p)
            mantissa = mantissa * 10 + d;
        ptrdiff_t count = p - first;
        int scale = 0;
        if (p < end && *p == '.') {
            const char* const fraction = ++p;
            for (; p < end && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p)
                mantissa = mantissa * 10 + d;
            scale = -static_cast<int>(p - fraction);
            count += p - fraction;
        }
        const bool exact = count <= 19;
        if (p < end && (*p == 'e' || *p == 'E')) {
            const char* e = p + 1;
            const bool down = e < end && *e == '-';
            if (e < end && (*e == '+' || *e == '-'))
                ++e;
            if (digit(e)) {
                int power = 0;
                while (digit(e))
                    power = std::min(power * 10 + (*e++ - '0'), 100000);
                scale += down ? -power : power;
                p = e;
            }
        }
        // The mantissa and the power of ten are exact doubles: one
        // multiplication or division rounds as reading the text does.
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (exact && mantissa <= (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
            const double m = static_cast<double>(mantissa);
            v = scale < 0 ? m / kPowers[-scale] : m * kPowers[scale];
            if (negative)
                v = -v;
        } else {
            const auto r = std::from_chars(negative ? first - 1 : first, end, v);
            if (r.ec != std::errc()) {
                err = {start, "number out of range"};
                return false;
            }
            p = r.ptr;
        }
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) {
            err = {start, "number out of range"};
            return false;
        }
        i_ = static_cast<size_t>(p - s_.data());
        return true;
    }

    // An arc flag: a single 0 or 1, which need not be followed by a separator.
    bool flag(bool& f, PathDataError& err) {
        skipSeparator();
        if (peek() == '0' || peek() == '1') {
            f = peek() == '1';
            ++i_;
            return true;
        }
        err = {i_, "an arc flag (0 or 1) was expected"};
        return false;
    }

private:
    std::string_view s_;
    size_t i_ = 0;
};

VtgPoint Lerp(VtgPoint a, VtgPoint b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Builds the subpaths: each one's segments are made in a work array that
// keeps its room from path to path, and copied into an array of their
// exact size when the subpath ends (growing each subpath's own array one
// segment at a time would copy it again and again).
class Builder {
public:
    Builder(std::vector<Subpath>& out, std::vector<PathSegment>& work) : out_(out), g_(work) {
        g_.clear();
    }

    // Whether the segments made passed the limit of one "d".
    bool full() const { return count_ > kMaxPathDataSegments; }

    void moveTo(VtgPoint p) {
        finish();
        ++count_;
        out_.push_back({});
        g_.push_back({p, p, p, 1});
        start_ = p;
        open_ = true;
    }
    // Hands the segments of the subpath being made to it.
    void finish() {
        if (out_.empty() || g_.empty())
            return;
        out_.back().segments.assign(g_.begin(), g_.end());
        g_.clear();
    }
    // Starts a subpath at the current point when a drawing command follows Z.
    void ensureOpen(VtgPoint current) {
        if (!open_)
            moveTo(current);
    }
    void lineTo(VtgPoint p) {
        ++count_;
        g_.push_back({p, p, p, 1});
    }
    void curveTo(VtgPoint c1, VtgPoint c2, VtgPoint p) {
        ++count_;
        g_.back().out = c1;
        g_.push_back({p, c2, p, 1});
    }
    void close() {
        if (!open_)
            return;
        Subpath& sp = out_.back();
        auto& g = g_;
        // A last anchor on the start point is the start point itself.
        if (g.size() > 1 && g.back().anchor.x == g.front().anchor.x &&
            g.back().anchor.y == g.front().anchor.y) {
            g.front().in = g.back().in;
            g.pop_back();
        }
        sp.closed = true;
        open_ = false;
    }
    VtgPoint start() const { return start_; }

private:
    std::vector<Subpath>& out_;
    std::vector<PathSegment>& g_; // the segments of the subpath being made
    VtgPoint start_{0, 0};
    bool open_ = false;
    size_t count_ = 0;
};

// Appends an elliptical arc as cubics (at most a quarter turn each).
void ArcTo(Builder& b, VtgPoint p0, double rx, double ry, double angle, bool large, bool sweep,
           VtgPoint p) {
    if (p0.x == p.x && p0.y == p.y)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        b.lineTo(p);
        return;
    }
    const double phi = angle * kPi / 180.0;
    const double cs = std::cos(phi), sn = std::sin(phi);
    const double dx = (p0.x - p.x) / 2, dy = (p0.y - p.y) / 2;
    const double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        const double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    double num = rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1;
    if (num < 0)
        num = 0;
    double coef = std::sqrt(num / (rx2 * y1 * y1 + ry2 * x1 * x1));
    if (large == sweep)
        coef = -coef;
    const double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
    const double cx = cs * cx1 - sn * cy1 + (p0.x + p.x) / 2;
    const double cy = sn * cx1 + cs * cy1 + (p0.y + p.y) / 2;
    auto angleOf = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    const double theta = angleOf(1, 0, ux, uy);
    double delta = angleOf(ux, uy, vx, vy);
    // Radii or ends so far apart that the centre overflows: a straight line,
    // as for radii of zero.
    if (!std::isfinite(delta) || !std::isfinite(theta) || !std::isfinite(cx) ||
        !std::isfinite(cy) || !std::isfinite(rx) || !std::isfinite(ry)) {
        b.lineTo(p);
        return;
    }
    if (!sweep && delta > 0)
        delta -= 2 * kPi;
    else if (sweep && delta < 0)
        delta += 2 * kPi;
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (kPi / 2) - 1e-9)));
    const double step = delta / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto at = [&](double ex, double ey) {
        return VtgPoint{cx + cs * rx * ex - sn * ry * ey, cy + sn * rx * ex + cs * ry * ey};
    };
    double t = theta;
    for (int i = 0; i < pieces; ++i) {
        const double t2 = t + step;
        const double c1x = std::cos(t) - k * std::sin(t), c1y = std::sin(t) + k * std::cos(t);
        const double c2x = std::cos(t2) + k * std::sin(t2), c2y = std::sin(t2) - k * std::cos(t2);
        const VtgPoint end = i == pieces - 1 ? p : at(std::cos(t2), std::sin(t2));
        b.curveTo(at(c1x, c1y), at(c2x, c2y), end);
        t = t2;
    }
}

} // namespace

int32_t SmoothCorner(const PathSegment& s) {
    const double ix = s.anchor.x - s.in.x, iy = s.anchor.y - s.in.y;
    const double ox = s.out.x - s.anchor.x, oy = s.out.y - s.anchor.y;
    // Most points are clearly smooth or clearly corners: squared lengths
    // decide those without the two square roots (the margin of 0.1 % is far
    // beyond any rounding of the test below). Squares that could overflow or
    // vanish leave it to the test.
    const double n1 = ix * ix + iy * iy, n2 = ox * ox + oy * oy;
    if (n1 > 1e-100 && n2 > 1e-100 && n1 < 1e100 && n2 < 1e100) {
        if (!(ix * ox + iy * oy > 0))
            return 1;
        const double cross = ix * oy - iy * ox;
        const double bound = 1e-12 * n1 * n2;
        if (cross * cross < 0.999 * bound)
            return 0;
        if (cross * cross > 1.001 * bound)
            return 1;
    }
    const double li = std::hypot(ix, iy), lo = std::hypot(ox, oy);
    if (li == 0 || lo == 0)
        return 1;
    const double cross = (ix * oy - iy * ox) / (li * lo);
    const double dot = ix * ox + iy * oy;
    return std::fabs(cross) < 1e-6 && dot > 0 ? 0 : 1;
}

bool ParsePathData(std::string_view d, std::vector<Subpath>& out, PathDataError& err) {
    out.clear();
    Scanner sc(d);
    // The work array keeps its room for the next path, up to a limit.
    thread_local std::vector<PathSegment> work;
    struct Release {
        ~Release() {
            if (work.capacity() > (size_t{1} << 16))
                std::vector<PathSegment>().swap(work);
        }
    } release;
    Builder b(out, work);
    VtgPoint cur{0, 0};
    VtgPoint lastCtrl{0, 0}; // last cubic or quadratic control, for S and T
    char prev = 0;
    char cmd = 0;
    bool first = true;
    auto tooMany = [&] {
        err = {sc.pos(), "more than " + std::to_string(kMaxPathDataSegments) +
                             " segments in one path (the limit)"};
        return false;
    };
    while (!sc.atEnd()) {
        if (b.full())
            return tooMany();
        const char c = sc.peek();
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            if (std::strchr("MmLlHhVvCcSsQqTtAaZz", c) == nullptr) {
                err = {sc.pos(), std::string("unknown path command '") + c + "'"};
                return false;
            }
            cmd = c;
            sc.advance();
        } else if (cmd == 0 || cmd == 'Z' || cmd == 'z') {
            err = {sc.pos(), cmd == 0 ? "a path must start with a moveto command"
                                      : "a number cannot follow a closepath command"};
            return false;
        } else if (!sc.numberAhead()) {
            err = {sc.pos(), "unexpected character"};
            return false;
        }
        if (first && cmd != 'M' && cmd != 'm') {
            err = {sc.pos() - 1, "a path must start with a moveto command"};
            return false;
        }
        first = false;
        // Commands are ASCII letters: lower case is relative.
        const bool rel = cmd >= 'a' && cmd <= 'z';
        const char up = rel ? static_cast<char>(cmd - 'a' + 'A') : cmd;
        auto pt = [&](VtgPoint& p) {
            double x = 0, y = 0;
            if (!sc.number(x, err) || !sc.number(y, err))
                return false;
            p = rel ? VtgPoint{cur.x + x, cur.y + y} : VtgPoint{x, y};
            return true;
        };
        switch (up) {
        case 'Z':
            b.close();
            cur = b.start();
            prev = 'Z';
            continue;
        case 'M': {
            VtgPoint p;
            if (!pt(p))
                return false;
            b.moveTo(p);
            cur = p;
            // Further pairs are implicit lineto commands.
            cmd = rel ? 'l' : 'L';
            prev = 'M';
            continue;
        }
        case 'L': {
            VtgPoint p;
            if (!pt(p))
                return false;
            b.ensureOpen(cur);
            b.lineTo(p);
            cur = p;
            break;
        }
        case 'H':
        case 'V': {
            double v = 0;
            if (!sc.number(v, err))
                return false;
            VtgPoint p = cur;
            if (up == 'H')
                p.x = rel ? cur.x + v : v;
            else
                p.y = rel ? cur.y + v : v;
            b.ensureOpen(cur);
            b.lineTo(p);
            cur = p;
            break;
        }
        case 'C': {
            VtgPoint c1, c2, p;
            if (!pt(c1) || !pt(c2) || !pt(p))
                return false;
            b.ensureOpen(cur);
            b.curveTo(c1, c2, p);
            lastCtrl = c2;
            cur = p;
            break;
        }
        case 'S': {
            VtgPoint c2, p;
            if (!pt(c2) || !pt(p))
                return false;
            const VtgPoint c1 = (prev == 'C' || prev == 'S')
                                    ? VtgPoint{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y}
                                    : cur;
            b.ensureOpen(cur);
            b.curveTo(c1, c2, p);
            lastCtrl = c2;
            cur = p;
            break;
        }
        case 'Q':
        case 'T': {
            VtgPoint q, p;
            if (up == 'Q') {
                if (!pt(q) || !pt(p))
                    return false;
            } else {
                if (!pt(p))
                    return false;
                q = (prev == 'Q' || prev == 'T')
                        ? VtgPoint{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y}
                        : cur;
            }
            b.ensureOpen(cur);
            b.curveTo(Lerp(cur, q, 2.0 / 3.0), Lerp(p, q, 2.0 / 3.0), p);
            lastCtrl = q;
            cur = p;
            break;
        }
        case 'A': {
            double rx = 0, ry = 0, angle = 0;
            bool large = false, sweep = false;
            VtgPoint p;
            if (!sc.number(rx, err) || !sc.number(ry, err) || !sc.number(angle, err) ||
                !sc.flag(large, err) || !sc.flag(sweep, err) || !pt(p))
                return false;
            b.ensureOpen(cur);
            ArcTo(b, cur, rx, ry, angle, large, sweep, p);
            cur = p;
            break;
        }
        default:
            break;
        }
        prev = up;
    }
    if (b.full())
        return tooMany();
    b.finish();
    for (Subpath& sp : out)
        for (PathSegment& s : sp.segments)
            s.corner = SmoothCorner(s);
    return true;
}

namespace {

// Where each kind of character of the path data grammar lies in a block of
// 64 characters: bit i stands for character i.
struct PathChars {
    uint64_t digit = 0, point = 0, sign = 0, comma = 0, blank = 0, command = 0, other = 0;
};

// The commands plain data may use, either case; numbers; separators.
enum CharKind : uint8_t { kOther, kDigit, kPoint, kSign, kComma, kBlank, kCommand };

constexpr std::array<uint8_t, 256> MakeCharKinds() {
    std::array<uint8_t, 256> k{};
    for (int c = '0'; c <= '9'; ++c)
        k[c] = kDigit;
    k['.'] = kPoint;
    k['+'] = k['-'] = kSign;
    k[','] = kComma;
    for (unsigned char c : {' ', '\t', '\n', '\r', '\f'})
        k[c] = kBlank;
    for (unsigned char c : {'M', 'L', 'H', 'V', 'C', 'S', 'Q', 'Z'})
        k[c] = k[c | 0x20] = kCommand;
    return k;
}
constexpr std::array<uint8_t, 256> kCharKinds = MakeCharKinds();

// Classifies `count` characters (at most 64) one at a time; the rest of
// the block counts as blanks.
void ClassifyEach(const char* p, size_t count, PathChars& c) {
    uint64_t* const kinds[] = {&c.other, &c.digit, &c.point,  &c.sign,
                               &c.comma, &c.blank, &c.command};
    for (size_t i = 0; i < count; ++i)
        *kinds[kCharKinds[static_cast<unsigned char>(p[i])]] |= uint64_t{1} << i;
    if (count < 64)
        c.blank |= ~uint64_t{0} << count;
}

// Classifies 64 characters, 16 at a time where the processor can (the
// last block of a text, a few characters, goes through ClassifyEach). Here
// every letter counts as a command.
[[gnu::always_inline]] inline void ClassifyBlock(const char* p, PathChars& c) {
#if defined(__SSE2__)
    const auto is = [](__m128i x, char ch) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(ch)); };
    // Whether x - from lies in 0..span (bytes taken unsigned).
    const auto within = [](__m128i x, char from, char span) {
        const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8(from));
        return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(span)), d);
    };
    const auto bits = [](__m128i m) {
        return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(m)));
    };
    for (int i = 0; i < 64; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i digit = within(x, '0', 9), point = is(x, '.');
        const __m128i sign = _mm_or_si128(is(x, '+'), is(x, '-')), comma = is(x, ',');
        // ' ', '\t', '\n', '\r', '\f': not '\v', which lies among them.
        const __m128i blank =
            _mm_or_si128(is(x, ' '), _mm_andnot_si128(is(x, '\v'), within(x, '\t', 4)));
        // Any letter here; the commands look at each one's name.
        const __m128i command = within(_mm_or_si128(x, _mm_set1_epi8(0x20)), 'a', 25);
        c.digit |= bits(digit) << i;
        c.point |= bits(point) << i;
        c.sign |= bits(sign) << i;
        c.comma |= bits(comma) << i;
        c.blank |= bits(blank) << i;
        c.command |= bits(command) << i;
    }
    c.other = ~(c.digit | c.point | c.sign | c.comma | c.blank | c.command);
#else
    ClassifyEach(p, 64, c);
#endif
}

// `x` moved `s` characters on (1 <= s < 64), the last ones of the block
// before coming in first.
uint64_t After(uint64_t x, uint64_t before, int s) {
    return x << s | before >> (64 - s);
}

bool IsNumberChar(char c) {
    const uint8_t k = kCharKinds[static_cast<unsigned char>(c)];
    return k == kDigit || k == kPoint || k == kSign;
}

} // namespace

// Works on blocks of 64 characters at a time, each turned into a bit mask
// per kind of character: the rules that make data plain are tests on those
// masks, and only the commands are visited one by one. A number is a run of
// number characters (digits, points, signs) with a sign only first, at
// most one point and a digit; runs next to each other (as in "1-2") are
// not plain, though the grammar reads them.
// Counting set bits takes one instruction where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("popcnt", "default")))
#endif
bool ScanPlainPathData(std::string_view d, PlainPathData& out) {
    const size_t n = d.size();
    // Masks of the block before, for the tests that look back.
    PathChars prev;
    uint64_t prevNumber = 0, prevWhole = 0, prevRun2 = 0, prevRun4 = 0, prevRun8 = 0;
    uint64_t carry = 0;        // of the sum that finds points, into the next block
    size_t numbers = 0;        // numbers before the block
    int widest = 0;            // the most characters before the point of a number
    bool relative = false;     // whether any command but Z is in lower case
    char command = 0;          // the command whose numbers are being counted
    size_t commandNumbers = 0; // the numbers before it
    char last = 0;             // the command Z ended
    size_t closedAt = n;       // where Z stands
    size_t segments = 0;
    // The numbers since the command before: whole groups of its arity.
    // (Each arity a constant: dividing by one is a multiplication.)
    const auto finish = [&](size_t before) {
        const size_t count = before - commandNumbers;
        const auto groups = [count](size_t arity) {
            return count % arity == 0 ? count / arity : 0;
        };
        const char up = static_cast<char>(command & ~0x20);
        const size_t made = up == 'C'                ? groups(6)
                            : up == 'S' || up == 'Q' ? groups(4)
                            : up == 'H' || up == 'V' ? count
                                                     : groups(2);
        segments += made;
        return made != 0 && segments <= kVtgMaxSegments;
    };
    // One block more than the text fills: the end stands after a blank.
    for (size_t at = 0; at <= n; at += 64) {
        const char* const p = d.data() + at;
        PathChars c;
        if (n - at >= 64)
            ClassifyBlock(p, c);
        else
            ClassifyEach(p, n - at, c);
        if (c.other != 0)
            return false;
        const uint64_t number = c.digit | c.point | c.sign;
        const uint64_t numberBefore = After(number, prevNumber, 1);
        // A point inside a number makes the sum drop the characters from it
        // to the number's end; a second point finds a carry there.
        uint64_t spread = 0;
        const uint64_t overflow = __builtin_add_overflow(number, c.point, &spread) ? 1 : 0;
        const uint64_t overflow2 = __builtin_add_overflow(spread, carry, &spread) ? 1 : 0;
        carry = overflow | overflow2;
        const uint64_t whole = number & spread; // the sign and digits before the point
        const uint64_t badNumber =
            (spread & c.point) |                      // a second point
            (c.sign & numberBefore) |                 // a sign after the start
            (~number & (After(c.sign, prev.sign, 1) | // a sign alone, a point alone
                        (After(c.point, prev.point, 1) & ~After(c.digit, prev.digit, 2))));
        // A comma stands between two numbers.
        const uint64_t badComma =
            (c.comma & ~numberBefore) | (After(c.comma, prev.comma, 1) & ~number);
        // Runs of at least 2, 4, 8, 16 and 20 number characters end here.
        const uint64_t run2 = number & numberBefore;
        const uint64_t run4 = run2 & After(run2, prevRun2, 2);
        const uint64_t run8 = run4 & After(run4, prevRun4, 4);
        const uint64_t run16 = run8 & After(run8, prevRun8, 8);
        const uint64_t run20 = run16 & After(run4, prevRun4, 16);
        if (badNumber != 0 || badComma != 0 || run20 != 0)
            return false;
        // The most characters before a point: runs of k + 1 of them end
        // where runs of k do and the character k back is one too.
        uint64_t run = whole;
        for (int k = 1; run != 0; ++k) {
            if (k == 10)
                return false;
            widest = std::max(widest, k);
            run &= After(whole, prevWhole, k);
        }
        const uint64_t starts = number & ~numberBefore;
        // The commands, in order, each ending the one before.
        for (uint64_t m = c.command; m != 0; m &= m - 1) {
            const int i = std::countr_zero(m);
            const size_t before = numbers + std::popcount(starts & ((uint64_t{1} << i) - 1));
            const char ch = p[i];
            if (kCharKinds[static_cast<unsigned char>(ch)] != kCommand)
                return false; // a letter of no command plain data uses
            if (command == 0) {
                if (before != 0 || (ch != 'M' && ch != 'm'))
                    return false;
            } else if (closedAt != n || !finish(before) || ch == 'M' || ch == 'm') {
                return false;
            }
            if (ch == 'Z' || ch == 'z') {
                closedAt = at + i;
                last = command;
            }
            relative = relative || (ch >= 'a' && ch != 'z');
            command = ch;
            commandNumbers = before;
        }
        numbers += std::popcount(starts);
        prev = c;
        prevNumber = number;
        prevWhole = whole;
        prevRun2 = run2;
        prevRun4 = run4;
        prevRun8 = run8;
    }
    if (command == 0)
        return false;
    if (closedAt != n ? numbers != commandNumbers : !finish(numbers))
        return false;
    out.segments = segments;
    out.closed = closedAt != n;
    // Points are numbers of the data, or sums of them where commands are
    // relative; a handle S reflects lies at most three times as far.
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    out.bound = 3 * kPowers[widest] * (relative ? static_cast<double>(numbers) : 1.0);
    if (out.closed && segments > 1) {
        // Z takes back a last anchor on the first point: the two decide,
        // if the last is absolute.
        const char up = static_cast<char>(last & ~0x20);
        if (last != up || up == 'H' || up == 'V')
            return false;
        size_t j = closedAt; // back over the last number and the one before
        for (int k = 0; k < 2; ++k) {
            while (j > 0 && !IsNumberChar(d[j - 1]))
                --j;
            while (j > 0 && IsNumberChar(d[j - 1]))
                --j;
        }
        const size_t first = d.find_first_of("Mm") + 1;
        Scanner a(d.substr(first)), b(d.substr(j));
        PathDataError ignored;
        VtgPoint pa{}, pb{};
        if (!a.number(pa.x, ignored) || !a.number(pa.y, ignored) || !b.number(pb.x, ignored) ||
            !b.number(pb.y, ignored))
            return false;
        if (pa.x == pb.x && pa.y == pb.y)
            --out.segments;
    }
    return true;
}

namespace {

// Room for one number as written: the largest double in fixed notation
// with 6 decimals.
constexpr size_t kNumberRoom = 336;

// Writes the `count` digits of `digits` ending just before `end`.
void PutDigits(char* end, uint64_t digits, int count) {
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    for (; count >= 2; count -= 2, digits /= 100) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * (digits % 100), 2);
    }
    if (count == 1)
        end[-1] = static_cast<char>('0' + digits % 10);
}

uint64_t PowerOfTen(int n) {
    uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

int DigitCount(uint64_t v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// The text std::to_chars gives `v` (finite, not zero) in its shortest form:
// the fewest digits that read back to `v`, the nearest such, in fixed or
// scientific notation, whichever is shorter (fixed on a tie). A whole number
// below 2^53 is its own shortest digits (its neighbours are at most 1 away),
// less its trailing zeros: those are laid out here as to_chars lays them
// out, which is several times faster than to_chars. Every other value is
// to_chars' own text.
size_t ShortestText(char* buf, double v) {
    const double magnitude = std::fabs(v);
    if (!(magnitude < 0x1p53) || magnitude != std::floor(magnitude))
        return static_cast<size_t>(std::to_chars(buf, buf + kNumberRoom, v).ptr - buf);
    uint64_t digits = static_cast<uint64_t>(magnitude);
    int e = 0;
    while (digits != 0 && digits % 10 == 0) {
        digits /= 10;
        ++e;
    }
    const int count = DigitCount(digits), lead = e + count - 1;
    char* p = buf;
    if (v < 0)
        *p++ = '-';
    const int scientific = count + (count > 1 ? 1 : 0) + 2 + 2;
    const int fixed = count + e;
    if (fixed <= scientific) {
        PutDigits(p + count, digits, count);
        std::memset(p + count, '0', static_cast<size_t>(e));
        return static_cast<size_t>(p - buf + fixed);
    }
    // d[.ddd]e+XX
    *p++ = static_cast<char>('0' + digits / PowerOfTen(count - 1));
    if (count > 1) {
        *p++ = '.';
        PutDigits(p + count - 1, digits, count - 1);
        p += count - 1;
    }
    *p++ = 'e';
    *p++ = '+';
    PutDigits(p + 2, static_cast<uint64_t>(lead), 2);
    return static_cast<size_t>(p + 2 - buf);
}

// `n` parted into its whole units and the rest, for `decimals` (0 to 6)
// decimal places: each a division by a constant, which compiles to a
// multiplication.
std::pair<uint64_t, uint64_t> SplitDecimals(uint64_t n, int decimals) {
    switch (decimals) {
    case 1:
        return {n / 10, n % 10};
    case 2:
        return {n / 100, n % 100};
    case 3:
        return {n / 1000, n % 1000};
    case 4:
        return {n / 10000, n % 10000};
    case 5:
        return {n / 100000, n % 100000};
    case 6:
        return {n / 1000000, n % 1000000};
    default:
        return {n, 0};
    }
}

// `v` with `decimals` (0 to 6) decimals and no trailing zeros, rounded to
// nearest as to_chars rounds the exact value: the value is scaled to an
// integer, which is several times faster than to_chars. The scaling rounds
// too (by half a unit in its last place at most); when that could change the
// rounding to a whole number, or the value is too large for it, this gives
// 0 and to_chars decides.
size_t FixedText(char* buf, double v, int decimals) {
    static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    const double scaled = std::fabs(v * kScale[decimals]);
    if (!(scaled < 0x1p52))
        return 0;
    const uint64_t whole = static_cast<uint64_t>(scaled); // exact below 2^52
    const double rest = scaled - static_cast<double>(whole);
    if (!(std::fabs(rest - 0.5) > scaled * 0x1p-52))
        return 0;
    const uint64_t n = whole + (rest > 0.5 ? 1 : 0);
    if (n == 0) {
        buf[0] = '0';
        return 1;
    }
    char* p = buf;
    if (v < 0)
        *p++ = '-';
    auto [integer, fraction] = SplitDecimals(n, decimals);
    const int count = DigitCount(integer);
    PutDigits(p + count, integer, count);
    p += count;
    if (fraction != 0) {
        int places = decimals;
        for (; fraction % 10 == 0; fraction /= 10)
            --places;
        *p++ = '.';
        PutDigits(p + places, fraction, places);
        p += places;
    }
    return static_cast<size_t>(p - buf);
}

// Writes `v` as AppendNumber does into `buf` (kNumberRoom bytes); returns
// the length.
size_t NumberText(char* buf, double v, int decimals) {
    if (decimals < 0) {
        if (v == 0 || !std::isfinite(v)) {
            buf[0] = '0';
            return 1;
        }
        return ShortestText(buf, v);
    }
    decimals = std::clamp(decimals, 0, 6);
    if (const size_t n = FixedText(buf, v, decimals); n > 0)
        return n;
    // Half the last digit: what is smaller prints as 0.
    static constexpr double kHalf[] = {0.5, 0.05, 0.005, 5e-4, 5e-5, 5e-6, 5e-7};
    if (std::fabs(v) < kHalf[decimals] || !std::isfinite(v))
        v = 0;
    char* end = std::to_chars(buf, buf + kNumberRoom, v, std::chars_format::fixed, decimals).ptr;
    if (decimals > 0) {
        char* dot = end - decimals - 1;
        while (end > dot + 1 && end[-1] == '0')
            --end;
        if (end == dot + 1)
            end = dot;
    }
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
        buf[0] = '0';
        return 1;
    }
    return static_cast<size_t>(end - buf);
}

// A point's two numbers as written.
struct PointText {
    char x[kNumberRoom], y[kNumberRoom];
    size_t nx = 0, ny = 0;

    void set(VtgPoint p, int decimals) {
        nx = NumberText(x, p.x, decimals);
        ny = NumberText(y, p.y, decimals);
    }
    // Whether two points are written as the same numbers.
    bool operator==(const PointText& o) const {
        return nx == o.nx && ny == o.ny && std::memcmp(x, o.x, nx) == 0 &&
               std::memcmp(y, o.y, ny) == 0;
    }
    void appendTo(std::string& out) const {
        out.append(x, nx);
        out.push_back(' ');
        out.append(y, ny);
    }
};

} // namespace

void AppendNumber(std::string& out, double v, int decimals) {
    char buf[kNumberRoom];
    out.append(buf, NumberText(buf, v, decimals));
}

std::string FormatNumber(double v, int decimals) {
    std::string s;
    AppendNumber(s, v, decimals);
    return s;
}

void AppendPathData(std::string& out, const std::vector<PathSegment>& g, bool closed, int decimals,
                    const PathDataSpill* spill) {
    if (g.empty())
        return;
    // Each number is formatted once: the text of a handle decides whether
    // it lies on its anchor (a handle that rounds onto its anchor reads back
    // on it) and is what is written.
    PointText first, anchors[2], out1, in2;
    first.set(g[0].anchor, decimals);
    out.push_back('M');
    first.appendTo(out);
    const size_t n = g.size();
    const size_t pieces = closed ? n : n - 1;
    const PointText* a = &first;
    for (size_t i = 0; i < pieces; ++i) {
        const PathSegment& b = g[(i + 1) % n];
        out1.set(g[i].out, decimals);
        in2.set(b.in, decimals);
        PointText* next = &anchors[i % 2];
        if (i + 1 == n) {
            next = &first;
        } else {
            next->set(b.anchor, decimals);
        }
        // A straight piece (both handles on their anchors) as a line: the
        // reader makes the same segments of it, in a third of the text.
        if (out1 == *a && in2 == *next) {
            out.append(" L");
        } else {
            out.append(" C");
            out1.appendTo(out);
            out.push_back(' ');
            in2.appendTo(out);
            out.push_back(' ');
        }
        next->appendTo(out);
        a = next;
        if (spill != nullptr && out.size() >= spill->at)
            spill->take(out);
    }
    if (closed)
        out.append(" Z");
}

} // namespace hostapp::svg
