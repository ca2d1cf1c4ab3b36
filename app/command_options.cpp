// command_options.cpp - the option words of the one-shot commands and the
// steps they share: telling the plug-in of the document, saving the result.
#include "app/command_options.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/progress.hpp"
#include "host/code_text.hpp"
#include "host/doc/art.hpp"
#include "host/svg/svg.hpp"

namespace app {
namespace {

// The page grows to the drawing only where the drawing passes it by more
// than rounding.
constexpr double kPastPage = 1e-6;

// The visual bounds of the drawing in document points: geometry (not
// control points) with half the stroke width around stroked paths, results
// of live objects, no hidden art, guides or hidden layers.
struct Extent {
    bool any = false;
    VtgRect r{};
    void add(const VtgRect& b) {
        if (!any) {
            r = b;
            any = true;
            return;
        }
        r.left = std::min(r.left, b.left);
        r.right = std::max(r.right, b.right);
        r.top = std::max(r.top, b.top);
        r.bottom = std::min(r.bottom, b.bottom);
    }
};

void AddVisible(const hostapp::doc::ArtNode* art, Extent& extent) {
    using hostapp::doc::kIdentity;
    const auto& s = art->s;
    if ((s.attributes & (kVtgArtHidden | kVtgArtGuide)) != 0)
        return;
    VtgRect b{};
    switch (s.kind) {
    case kVtgArtGroup:
    case kVtgArtCompoundPath:
        for (const hostapp::doc::ArtNode* c : s.children)
            AddVisible(c, extent);
        return;
    case kVtgArtPlugin:
        if (s.plugin.result != nullptr)
            AddVisible(s.plugin.result, extent);
        return;
    case kVtgArtPath:
    case kVtgArtBrushedPath:
        if (!hostapp::doc::Bounds(art, kIdentity, kVtgBoundsGeometry, b))
            return;
        if (s.style.stroke.on != 0) {
            const double h = std::fabs(s.style.stroke.width) / 2;
            b = {b.left - h, b.top + h, b.right + h, b.bottom - h};
        }
        extent.add(b);
        return;
    default:
        if (hostapp::doc::Bounds(art, kIdentity, kVtgBoundsVisible, b))
            extent.add(b);
        return;
    }
}

// The page and the drawing in SVG user units; false when there is no art.
bool DrawingBox(const hostapp::doc::Document& d, hostapp::svg::PageBox& drawing) {
    Extent extent;
    for (const hostapp::doc::LayerNode* l : d.layers)
        if (l->visible)
            AddVisible(l->group, extent);
    if (!extent.any)
        return false;
    // Document (x, y) is SVG (x + vx, vy + vh - y).
    drawing = {extent.r.left + d.viewBoxX, d.viewBoxY + d.height - extent.r.top,
               extent.r.right - extent.r.left, extent.r.top - extent.r.bottom};
    return true;
}

} // namespace

std::string ReadSetting(const std::string& word, std::pair<std::string, std::string>& setting) {
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos || eq == 0)
        return "--set takes FIELD=VALUE, not \"" + word + "\"";
    setting = {word.substr(0, eq), word.substr(eq + 1)};
    return {};
}

std::string ReadSymbols(const std::string& list, std::vector<std::string>& symbols) {
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma == start)
            return "--symbols takes NAME,NAME,..., not \"" + list + "\"";
        symbols.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return {};
}

bool ParsePoint(const std::string& text, VtgPoint& point) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    const std::string xs = text.substr(0, comma), ys = text.substr(comma + 1);
    char* end1 = nullptr;
    char* end2 = nullptr;
    point.x = std::strtod(xs.c_str(), &end1);
    point.y = std::strtod(ys.c_str(), &end2);
    return !xs.empty() && !ys.empty() && *end1 == '\0' && *end2 == '\0' && std::isfinite(point.x) &&
           std::isfinite(point.y);
}

std::string ReadPath(const std::vector<std::string>& words, std::vector<VtgPoint>& path) {
    for (const std::string& text : words) {
        std::istringstream points(text);
        for (std::string word; points >> word;) {
            VtgPoint p{};
            if (!ParsePoint(word, p))
                return "--path: \"" + word + "\" is not a point X,Y (two numbers and a comma)";
            path.push_back(p);
        }
    }
    if (path.empty())
        return "--path needs at least one point X,Y";
    return {};
}

std::string ReadHeldKeys(const std::string& keys, char separator, uint32_t& bits) {
    std::size_t at = 0;
    while (at <= keys.size()) {
        const std::size_t end = std::min(keys.find(separator, at), keys.size());
        const std::string key = keys.substr(at, end - at);
        if (key == "alt")
            bits |= kModifierAlt;
        else if (key == "shift")
            bits |= kModifierShift;
        else if (key == "ctrl")
            bits |= kModifierCtrl;
        else
            return "--hold takes alt, shift and ctrl, not \"" + key + "\"";
        at = end + 1;
    }
    return {};
}

bool TypedNumber(const std::string& text, double& value, bool unit) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end != text.c_str() && !std::isnan(value) && (unit || *end == '\0');
}

std::string TellDocumentOpened(hostapp::Host& host, const std::string& in) {
    if (ErrorCode err = host.notify("Host Document Opened Notifier", nullptr))
        return "the plug-in failed on opening " + in + ": " + hostapp::DescribeCode(err);
    return {};
}

int SaveResult(const hostapp::doc::Document& d, const CommandOptions& options) {
    hostapp::svg::PageBox drawing{}, page{};
    const hostapp::svg::PageBox old{d.viewBoxX, d.viewBoxY, d.width, d.height};
    const bool past =
        DrawingBox(d, drawing) && (drawing.x < old.x - kPastPage || drawing.y < old.y - kPastPage ||
                                   drawing.x + drawing.width > old.x + old.width + kPastPage ||
                                   drawing.y + drawing.height > old.y + old.height + kPastPage);
    if (past) {
        // The page and the drawing together, as "resize page to drawing or
        // selection" leaves a page that already holds the drawing.
        // Its edges go outward to the next thousandth of a unit, so that the
        // page reads as a person would write it ("595.881", not "595.88034599999").
        const double left = std::floor(std::min(old.x, drawing.x) * 1000);
        const double top = std::floor(std::min(old.y, drawing.y) * 1000);
        const double right =
            std::ceil(std::max(old.x + old.width, drawing.x + drawing.width) * 1000);
        const double bottom =
            std::ceil(std::max(old.y + old.height, drawing.y + drawing.height) * 1000);
        page = {left / 1000, top / 1000, (right - left) / 1000, (bottom - top) / 1000};
    }
    ProgressStage("writing " + options.out);
    hostapp::svg::SvgError error;
    const bool grow = past && options.pageToDrawing;
    if (!hostapp::svg::WriteSvgFile(d, options.out, grow ? &page : nullptr, error))
        return Fail(error.message);
    if (past && !grow && options.notes) {
        ProgressEnd();
        std::fprintf(stderr,
                     "vertigon: note: the result extends past the page (it needs the viewBox "
                     "%g %g %g %g); --page drawing grows the page to it\n",
                     page.x, page.y, page.width, page.height);
    }
    return 0;
}

} // namespace app
