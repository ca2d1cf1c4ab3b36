// Writing a document as SVG.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string_view>

#include <zlib.h>

#include "host/doc/art.hpp"
#include "host/svg/path_data.hpp"
#include "host/svg/svg.hpp"
#include "host/svg/svg_codec.hpp"
#include "host/svg/svg_style.hpp"
#include "host/svg/svg_symbols.hpp"
#include "platform/file_write.hpp"

namespace hostapp::svg {

namespace {

constexpr const char* kInkscapeNamespace = "http://www.inkscape.org/namespaces/inkscape";
constexpr const char* kSodipodiNamespace = "http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd";

using doc::ArtNode;
using doc::Document;

// The value a reader gets back for a written number: numbers are written
// exactly, but for the sign of zero.
double RoundTrip(double v) {
    if (v == 0 || !std::isfinite(v))
        return 0;
    return v;
}

// The value a reader gets back for `v` written as a number.
double ReadBack(const std::string& text) {
    double r = 0;
    std::from_chars(text.data(), text.data() + text.size(), r);
    return r;
}

double Scale(const VtgMatrix& m) {
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

bool Same(const VtgMatrix& x, const VtgMatrix& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

VtgPoint RoundTrip(VtgPoint p) {
    return {RoundTrip(p.x), RoundTrip(p.y)};
}

// Whether a number, as written, reads back: finite and within the limit
// the reader puts on every number.
bool Writable(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

// How an error names an art: its id, else its kind.
std::string Describe(const ArtNode* a) {
    if (a == nullptr)
        return "the document";
    const char* kind = "art";
    switch (a->s.kind) {
    case kVtgArtPath:
    case kVtgArtBrushedPath:
        kind = "path";
        break;
    case kVtgArtCompoundPath:
        kind = "compound path";
        break;
    case kVtgArtGroup:
        kind = "group";
        break;
    case kVtgArtPlugin:
        kind = "live object";
        break;
    case kVtgArtTextFrame:
    case kVtgArtPointText:
        kind = "text";
        break;
    default:
        break;
    }
    std::string d = kind;
    if (!a->s.name.empty()) {
        // Kept to one line: control characters of the name become blanks.
        std::string name = a->s.name;
        for (char& ch : name)
            if (static_cast<unsigned char>(ch) < 0x20)
                ch = ' ';
        d += " '" + name + "'";
    }
    return d;
}

// Whether writing `a` could make a gradient element of its paint: those
// go before the layers, so a document that has one cannot be handed to the
// file before it is written whole.
bool MayPaintGradient(const ArtNode* a) {
    if (a == nullptr)
        return false;
    const VtgPathStyle& st = a->s.style;
    if ((st.fill.color.kind == kVtgColorGradient && st.fill.color.gradient != nullptr) ||
        (st.stroke.color.kind == kVtgColorGradient && st.stroke.color.gradient != nullptr))
        return true;
    for (const ArtNode* c : a->s.children)
        if (MayPaintGradient(c))
            return true;
    return MayPaintGradient(a->s.plugin.edit) || MayPaintGradient(a->s.plugin.result) ||
           MayPaintGradient(a->effectResult);
}

// Whether the art keeps a clip or mask of the file: those lie in the user
// space of the element that refers to them.
bool UserSpaceReference(const doc::ArtState& s) {
    for (const auto& [k, v] : s.extra)
        if ((k == "clip-path" || k == "mask") && v.find('(') != std::string::npos)
            return true;
    return false;
}

bool NearlySame(const VtgMatrix& m, const VtgMatrix& n) {
    const double a[] = {m.a, m.b, m.c, m.d, m.tx, m.ty}, b[] = {n.a, n.b, n.c, n.d, n.tx, n.ty};
    for (int i = 0; i < 6; ++i)
        if (!(std::fabs(a[i] - b[i]) <= 1e-9 * (1 + std::fabs(b[i]))))
            return false;
    return true;
}

bool MayPaintGradient(const Document& d) {
    for (const doc::LayerNode* l : d.layers)
        if (MayPaintGradient(l->group))
            return true;
    for (const doc::SymbolNode* s : d.symbols)
        if (MayPaintGradient(s->definition))
            return true;
    return false;
}

// A size limit as a message says it: "256 MB", or bytes below a megabyte.
std::string SizeText(size_t limit) {
    return limit >= (size_t{1} << 20) ? std::to_string(limit >> 20) + " MB"
                                      : std::to_string(limit) + " bytes";
}

// The size of the pieces a saved document is handed to its file in.
constexpr size_t kFileChunk = size_t{1} << 20;

// A length attribute ("210mm", "400") times `factor`, in its unit; a
// percentage or what is no length is kept.
std::string ScaledLength(const std::string& text, double factor) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v) || !std::isfinite(factor) ||
        std::string(end).find('%') != std::string::npos)
        return text;
    return FormatShortest(v * factor) + end;
}

class Writer {
public:
    // With a file, the text goes to it in pieces of kFileChunk bytes as it
    // is made (where no later text is to be put before it); run() then
    // returns the rest.
    // A text longer than `limit` is refused: the reader would not open it.
    explicit Writer(const Document& d, platform::FileReplacement* file = nullptr,
                    size_t limit = kMaxFileSize)
        : d_(d), file_(file), limit_(limit) {
        // Document to SVG user space: x + vx, vy + vh - y, and back as the
        // reader makes it.
        toSvg_ = {1, 0, 0, -1, d.viewBoxX, d.viewBoxY + d.height};
        toLocal_ = toSvg_;
        ctm_ = {1, 0, 0, -1, -d.viewBoxX, d.viewBoxY + d.height};
        if (file_ != nullptr && MayPaintGradient(d))
            file_ = nullptr; // held whole, the paint definitions go in front
        out_.reserve(file_ != nullptr ? kFileChunk + (kFileChunk >> 4) : 1 << 16);
        spill_.at = kFileChunk;
        spill_.take = [this](std::string& text) { handOn(text); };
    }

    std::string run();
    // Writes this page instead of the document's (see PageBox).
    void onPage(const PageBox* page) { page_ = page; }
    // The first value that could not be written, empty when there was none.
    const std::string& fault() const { return fault_; }
    // Whether the text so far and `more` bytes still make a file the reader
    // opens; a save that could not be opened again is refused.
    bool fitsOpening(size_t more) {
        if (handed_ + more <= limit_)
            return true;
        if (fault_.empty())
            fault_ = "the file would be larger than the limit of " + SizeText(limit_) +
                     " that files are opened with";
        return false;
    }

private:
    // Gives the file the text made so far; a failed write ends the writing.
    void handOn(std::string& text) {
        if (file_ == nullptr)
            return;
        handed_ += text.size();
        if (!fitsOpening(0) || !file_->write(text))
            stopped_ = true;
        text.clear();
    }
    void spill() {
        if (out_.size() >= kFileChunk)
            handOn(out_);
    }
    // Notes a value the reader would refuse; the text is then not to be saved.
    void check(double v, const char* what) {
        if (!Writable(v))
            refuse(std::string("has ") + what +
                   (std::isfinite(v) ? " beyond the limit of 1e9" : " that is not a number"));
    }
    void refuse(const std::string& why) {
        if (fault_.empty())
            fault_ = Describe(current_) + " " + why;
    }
    void check(VtgPoint p, const char* what) {
        check(p.x, what);
        check(p.y, what);
    }
    // A point written in the user space being written, where the reader
    // maps it to: the document, then the root's user space, which it
    // refuses beyond the limit.
    void checkRoot(VtgPoint local, const char* what) {
        check(doc::Apply(toSvg_, doc::Apply(ctm_, local)), what);
    }
    // Colour values are stored exactly and read back at any finite size.
    void checkColor(const VtgColor& c) {
        for (double v : {c.c[0], c.c[1], c.c[2], c.c[3], c.tint})
            if (!std::isfinite(v))
                refuse("has a colour value that is not a number");
    }
    void checkText(std::string_view text, const char* what) {
        if (!XmlText(text))
            refuse(std::string("has ") + what + " with characters XML cannot hold");
    }
    // The id an art is written with: its name, or a name derived from it
    // ("name-2", "name-3", ...) when an art written earlier has it, so that
    // every id in the file is unique and the same document always gets the
    // same ids.
    std::string idFor(const std::string& name);
    void id(const std::string& name) {
        if (!name.empty())
            attr("id", idFor(name));
    }
    void indent(int depth) { out_.append(static_cast<size_t>(depth) * 2, ' '); }
    void attr(const char* name, std::string_view value) {
        out_ += ' ';
        out_ += name;
        out_ += "=\"";
        // Printable ASCII without markup (path data, numbers, names) is
        // written as it is: one look at each byte.
        if (PrintableRunEnd(value, 0, '&', '<', '>', '"') == value.size()) {
            out_ += value;
        } else {
            checkText(value, "an attribute");
            AppendEscaped(out_, value);
        }
        out_ += '"';
    }
    void num(const char* name, double v) {
        check(v, name);
        attr(name, FormatShortest(v));
    }
    template <class Attributes> void extra(const Attributes& attrs) {
        for (const auto& [k, v] : attrs)
            attr(k.c_str(), v);
    }
    void flags(const ArtNode* a);
    void paint(const char* name, const VtgColor& c, bool on);
    // The reference to a gradient element made for a gradient paint (added to
    // the paint definitions); empty when the paint names no gradient.
    std::string gradient(const VtgColor& c);
    // What the file said of a gradient the art still paints with as it
    // was read, in the same frame; null when there is none.
    const doc::ElementSource::FilePaint* filePaint(const ArtNode* a,
                                                   const doc::ElementSource::FilePaint& kept,
                                                   int32_t on, const VtgColor& c) const;
    // A fill or stroke: the file's reference while the art still has the
    // file's gradient, else the model's paint.
    void paintOf(const ArtNode* a, const char* name, const doc::ElementSource::FilePaint* kept,
                 int32_t on, const VtgColor& c);
    // The paint attributes; `k` is the scale from the element's user space
    // to the document, `toElement` the document to that user space.
    void style(const ArtNode* a, double k, const VtgMatrix& toElement);
    // A paint property: an attribute (none for a default), or a declaration
    // of the style attribute where a style sheet gave the art this property.
    void prop(const char* name, const std::string& value, bool byDefault = false);
    // The attributes kept from the file, with the style sheet's overrides.
    // `asRead`: the path's geometry is the file's, else written anew (which
    // leaves out the attributes an editor would draw the old shape from).
    void pathExtras(const ArtNode* a, bool asRead);
    // Attributes kept from the file, but a lock the art no longer has.
    void kept(const ArtNode* a);
    void comments(const ArtNode* a, int depth);
    // The frame of a group: its user space (local to document) and back.
    struct Frame {
        VtgMatrix ctm, toLocal;
    };
    Frame enter(const VtgMatrix& local) {
        const Frame outer{ctm_, toLocal_};
        ctm_ = doc::Concat(local, ctm_);
        toLocal_ = doc::Concat(toLocal_, Inverse(local));
        return outer;
    }
    void leave(const Frame& outer) {
        ctm_ = outer.ctm;
        toLocal_ = outer.toLocal;
    }
    // Enters the user space an art's kept clip or mask reference was written
    // for, as the art has moved since, and gives its transform attribute;
    // enters nothing for art without such a reference.
    Frame enterUserSpace(const ArtNode* a, std::string& transform);
    // Whether `a` is still what its file's element said, in the same frame.
    bool asRead(const ArtNode* a) const {
        const doc::ElementSource* src = a->s.source.get();
        return src != nullptr && !src->tag.empty() && !effectResult_ &&
               src->fingerprint == Fingerprint(a->s, ctm_);
    }
    // Writes the host data children; returns false when there is none.
    bool data(const ArtNode* a, int depth, bool flat = false);
    void matrix(const VtgMatrix& docMatrix);
    // "matrix(a b c d tx ty)" in the shortest exact numbers; each refused
    // (as `what`) when not finite or out of range.
    std::string matrixText(const VtgMatrix& t, const char* what);
    void art(const ArtNode* a, int depth);
    void write(const ArtNode* a, int depth);
    void path(const ArtNode* a, int depth);
    // The path data of a path or compound path in SVG space.
    std::string pathData(const ArtNode* a);
    // A clipping group's clip in a form any viewer applies: a <clipPath>
    // holding a copy of the clipping art, marked as the host's own so that
    // the reader drops it. Returns the id to refer to, empty for none.
    std::string clipDefinition(const ArtNode* group, int depth, std::string& def);
    void collectIds(const ArtNode* a);
    void children(const ArtNode* a, int depth) {
        for (auto it = a->s.children.rbegin(); it != a->s.children.rend(); ++it)
            art(*it, depth);
    }
    VtgPoint svg(VtgPoint p) const { return doc::Apply(toLocal_, p); }
    void layer(const doc::LayerNode* l);

    const Document& d_;
    const PageBox* page_ = nullptr;
    VtgMatrix toSvg_{};
    VtgMatrix toLocal_{}; // document to the user space being written
    VtgMatrix ctm_{};     // that user space to the document, as the reader makes it
    platform::FileReplacement* file_ = nullptr; // where finished text goes, if anywhere
    bool stopped_ = false;                      // writing the file failed
    size_t limit_;                              // the largest text saved
    size_t handed_ = 0;                         // bytes handed on to the file
    PathDataSpill spill_;                       // long path data to the file
    std::string out_;
    std::vector<PathSegment> svgSegments_;  // a subpath in SVG space, while it is written
    const ArtNode* effectSource_ = nullptr; // art with effects being written as source
    const ArtNode* current_ = nullptr;      // art being written, for errors
    // Writing the result of live effects: the reader makes it again from its
    // source, so it is written for other viewers only, to a thousandth.
    bool effectResult_ = false;
    std::set<std::string> ids_;                       // ids the document already uses
    std::set<std::string> foreignIds_;                // ids in XML kept as read
    std::set<std::string> written_;                   // ids written so far
    std::map<std::string, int> nextDerived_;          // per base, the next number to try
    int clips_ = 0;                                   // clip paths written so far
    int paints_ = 0;                                  // gradient elements written so far
    std::string paintDefs_;                           // the gradient elements of the art's paint
    const std::vector<std::string>* sheet_ = nullptr; // the art's properties from a sheet
    std::string sheetStyle_;                          // their declarations
    std::vector<std::string> sheetProps_;             // the sheets' and the art's own ones
    VtgMatrix toElement_{}; // document to the user space of the element being written
    std::string placement_; // a gradient's placement as read, when it is still that
    std::string fault_;
};

std::string Writer::idFor(const std::string& name) {
    if (written_.count(name) == 0 && foreignIds_.count(name) == 0) {
        written_.insert(name);
        return name;
    }
    // The ids the writer makes for its own elements: a prefix and a number.
    auto writerMade = [](const std::string& id) {
        for (const char* prefix : {"vtg-clip-", "vtg-paint-"}) {
            const std::string p = prefix;
            if (id.size() > p.size() && id.rfind(p, 0) == 0 &&
                id.find_first_not_of("0123456789", p.size()) == std::string::npos)
                return true;
        }
        return false;
    };
    // A name whose every derived id would look like one of those ("vtg-clip")
    // derives from the name and a dash instead, so that a free id is found.
    const std::string base = writerMade(name + "-2") ? name + "-" : name;
    // The ids taken only grow while a document is written, so a number ruled
    // out for a base stays ruled out: the search goes on from where the last
    // one for that base stopped, and many copies of one name take linear time.
    int& next = nextDerived_.try_emplace(base, 2).first->second;
    for (int k = next;; ++k) {
        std::string derived = base + "-" + std::to_string(k);
        if (ids_.count(derived) == 0 && written_.count(derived) == 0 && !writerMade(derived)) {
            written_.insert(derived);
            ids_.insert(derived);
            next = k + 1;
            return derived;
        }
    }
}

// The members of a path or compound path, back to front.
std::vector<const doc::ArtState*> Members(const doc::ArtState& s) {
    std::vector<const doc::ArtState*> members;
    if (s.kind == kVtgArtCompoundPath) {
        for (auto it = s.children.rbegin(); it != s.children.rend(); ++it)
            if ((*it)->s.kind == kVtgArtPath)
                members.push_back(&(*it)->s);
    } else {
        members.push_back(&s);
    }
    return members;
}

// Adds every id="..." of an XML text.
void IdsOfXml(const std::string& xml, std::set<std::string>& ids) {
    for (size_t at = xml.find("id=\""); at != std::string::npos; at = xml.find("id=\"", at + 4)) {
        if (at > 0 && xml[at - 1] != ' ' && xml[at - 1] != '\t' && xml[at - 1] != '\n')
            continue;
        const size_t end = xml.find('"', at + 4);
        if (end == std::string::npos)
            return;
        ids.insert(xml.substr(at + 4, end - at - 4));
    }
}

void Writer::flags(const ArtNode* a) {
    const int32_t at = a->s.attributes;
    const bool hidden = (at & kVtgArtHidden) != 0, guide = (at & kVtgArtGuide) != 0;
    // A guide shows in the editor only: other viewers do not draw it.
    const bool ownDisplay = std::any_of(a->s.extra.begin(), a->s.extra.end(),
                                        [](const doc::XmlAttr& x) { return x.first == "display"; });
    if ((hidden || guide) && !ownDisplay)
        attr("display", "none");
    if (a->s.opacity != 1)
        num("opacity", a->s.opacity);
    // A lock the editor's attribute keeps needs no mark of the host's own.
    const bool editorLock =
        std::any_of(a->s.extra.begin(), a->s.extra.end(),
                    [](const doc::XmlAttr& x) { return x.first == "sodipodi:insensitive"; });
    if ((at & kVtgArtLocked) != 0 && !editorLock)
        attr("vtg:locked", "1");
    if (guide)
        attr("vtg:guide", hidden ? "1" : "shown");
    if ((at & kVtgArtClipping) != 0)
        attr("vtg:clip", "1");
}

std::string Writer::gradient(const VtgColor& c) {
    doc::GradientNode* g = nullptr;
    if (c.kind != kVtgColorGradient || c.gradient == nullptr || d_.store == nullptr ||
        d_.store->gradient(c.gradient, g) != kNoErr || g->stops.empty())
        return {};
    std::string id;
    do
        id = "vtg-paint-" + std::to_string(++paints_);
    while (ids_.count(id) != 0);
    ids_.insert(id);
    // Gradient space to the user space of the element that refers to it.
    std::string m = matrixText(doc::Concat(c.paintMatrix, toElement_), "a gradient placement");
    // As read where the art still has it there: computed again, the last
    // bits could differ and a second save would not give the same text.
    if (!placement_.empty())
        m = placement_;
    std::string& o = paintDefs_;
    const bool radial = g->type == kVtgGradientRadial;
    o += radial ? "    <radialGradient" : "    <linearGradient";
    o += " id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\"";
    if (radial) {
        o += " cx=\"0\" cy=\"0\" r=\"1\"";
        if (g->focus.x != 0 || g->focus.y != 0) {
            check(g->focus, "a gradient focus");
            o += " fx=\"" + FormatShortest(g->focus.x) + "\" fy=\"" + FormatShortest(g->focus.y) +
                 "\"";
        }
    } else {
        o += " x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"";
    }
    checkText(m, "a gradient placement");
    o += " gradientTransform=\"";
    AppendEscaped(o, m);
    o += '"';
    if (g->spread == kVtgSpreadReflect)
        o += " spreadMethod=\"reflect\"";
    else if (g->spread == kVtgSpreadRepeat)
        o += " spreadMethod=\"repeat\"";
    if (!g->name.empty()) {
        checkText(g->name, "a gradient name");
        o += " vtg:name=\"";
        AppendEscaped(o, g->name);
        o += '"';
    }
    o += ">\n";
    const auto stop = [&](double offset, const double rgb[3], double opacity, const VtgColor* exact,
                          double midpoint, bool mid) {
        // The half-way stop is dropped on reading: written for viewers only.
        o += "      <stop offset=\"" + (mid ? FormatNumber(offset) : FormatShortest(offset)) +
             "\" stop-color=\"" + HexColor(rgb[0], rgb[1], rgb[2]) + "\"";
        if (opacity != 1)
            o += " stop-opacity=\"" + FormatShortest(opacity) + "\"";
        if (exact != nullptr) {
            PaintKind k;
            VtgColor back{};
            ParsePaint(HexColor(rgb[0], rgb[1], rgb[2]), k, back);
            const bool same = exact->kind == kVtgColorRGB && back.c[0] == exact->c[0] &&
                              back.c[1] == exact->c[1] && back.c[2] == exact->c[2] &&
                              exact->c[3] == 0 && exact->tint == 0 && exact->spotKind == 0 &&
                              exact->spotName[0] == '\0';
            if (!same)
                o += " vtg:color=\"" + EncodeColor(*exact) + "\"";
            if (midpoint != 0.5)
                o += " vtg:midpoint=\"" + ExactNumber(midpoint) + "\"";
        }
        if (mid)
            o += " vtg:mid=\"1\"";
        o += "/>\n";
    };
    for (size_t i = 0; i < g->stops.size(); ++i) {
        const VtgGradientStop& s = g->stops[i];
        checkColor(s.color);
        for (double v : {s.offset, s.opacity, s.midpoint})
            if (!std::isfinite(v))
                refuse("has a gradient stop value that is not a number");
        double rgb[3];
        DisplayRgb(s.color, rgb);
        const double offset = std::clamp(s.offset, 0.0, 1.0);
        const double opacity = std::clamp(s.opacity, 0.0, 1.0);
        const double midpoint = std::clamp(s.midpoint, 0.0, 1.0);
        stop(offset, rgb, opacity, &s.color, midpoint, false);
        // Viewers blend evenly between stops: an uneven midpoint is shown by
        // a stop of the half-way colour where it lies.
        if (midpoint != 0.5 && i + 1 < g->stops.size()) {
            const VtgGradientStop& n = g->stops[i + 1];
            double next[3], half[3];
            DisplayRgb(n.color, next);
            for (int k = 0; k < 3; ++k)
                half[k] = (rgb[k] + next[k]) / 2;
            const double to = std::clamp(n.offset, offset, 1.0);
            stop(offset + midpoint * (to - offset), half,
                 (opacity + std::clamp(n.opacity, 0.0, 1.0)) / 2, nullptr, 0.5, true);
        }
    }
    o += radial ? "    </radialGradient>\n" : "    </linearGradient>\n";
    return "url(#" + id + ")";
}

void Writer::paint(const char* name, const VtgColor& c, bool on) {
    if (on && c.kind == kVtgColorGradient && c.gradient != nullptr) {
        const std::string ref = gradient(c);
        if (!ref.empty()) {
            attr(name, ref);
            return;
        }
    }
    if (!on || c.kind == kVtgColorNone || c.kind == kVtgColorGradient ||
        c.kind == kVtgColorPattern) {
        prop(name, "none");
        return;
    }
    checkColor(c);
    if (!fault_.empty())
        return;
    double rgb[3];
    DisplayRgb(c, rgb);
    const std::string hex = HexColor(rgb[0], rgb[1], rgb[2]);
    prop(name, hex);
    // The hex form reads back as RGB in 1/255 steps; anything else is stored exactly.
    PaintKind k;
    VtgColor back{};
    ParsePaint(hex, k, back);
    const bool exact = c.kind == kVtgColorRGB && back.c[0] == c.c[0] && back.c[1] == c.c[1] &&
                       back.c[2] == c.c[2] && c.c[3] == 0 && c.tint == 0 && c.spotKind == 0 &&
                       c.spotName[0] == '\0';
    if (!exact)
        attr(name[0] == 'f' ? "vtg:fill" : "vtg:stroke", EncodeColor(c));
}

// Whether the paint is still the file's gradient or pattern that the art
// keeps as written (its kind without a handle): only then does the kept
// reference stand for it; any other paint was set since and is written.
bool FilePaint(int32_t on, const VtgColor& c) {
    return on != 0 && ((c.kind == kVtgColorGradient && c.gradient == nullptr) ||
                       (c.kind == kVtgColorPattern && c.pattern == nullptr));
}

// Attributes from which an editor such as Inkscape draws a shape again
// (stars and polygons, arcs, spirals, path effects, connectors) or edits
// its nodes: once a path's geometry is written anew they no longer describe
// it, and an editor that trusted them would show the old shape.
bool ShapeParameter(std::string_view name) {
    static constexpr std::string_view kSodipodi[] = {
        "type", "cx",        "cy",         "rx",     "ry",       "r1",       "r2",
        "arg1", "arg2",      "sides",      "start",  "end",      "open",     "arc-type",
        "t0",   "expansion", "revolution", "radius", "argument", "nodetypes"};
    static constexpr std::string_view kInkscape[] = {
        "flatsided",           "rounded",        "randomized",
        "original-d",          "path-effect",    "connector-type",
        "connection-start",    "connection-end", "connection-start-point",
        "connection-end-point"};
    const auto among = [&](std::string_view prefix, const auto& names) {
        return name.starts_with(prefix) && std::find(std::begin(names), std::end(names),
                                                     name.substr(prefix.size())) != std::end(names);
    };
    return among("sodipodi:", kSodipodi) || among("inkscape:", kInkscape);
}

// Whether a kept attribute of a path still applies: a kept fill or stroke
// reference only while the style's paint is that reference.
bool KeptApplies(const doc::ArtState& s, const std::string& name) {
    if (name == "fill")
        return FilePaint(s.style.fill.on, s.style.fill.color);
    if (name == "stroke")
        return FilePaint(s.style.stroke.on, s.style.stroke.color);
    return true;
}

void Writer::kept(const ArtNode* a) {
    for (const auto& [k, v] : a->s.extra)
        if (k != "sodipodi:insensitive" || (a->s.attributes & kVtgArtLocked) != 0)
            attr(k.c_str(), v);
}

void Writer::comments(const ArtNode* a, int depth) {
    if (a->s.source == nullptr || a->s.source->comments.empty())
        return;
    indent(depth);
    out_ += a->s.source->comments;
    out_ += '\n';
}

void Writer::prop(const char* name, const std::string& value, bool byDefault) {
    if (sheet_ != nullptr && std::find(sheet_->begin(), sheet_->end(), name) != sheet_->end()) {
        if (!sheetStyle_.empty())
            sheetStyle_ += ';';
        sheetStyle_ += name;
        sheetStyle_ += ':';
        sheetStyle_ += value;
        return;
    }
    if (!byDefault)
        attr(name, value);
}

void Writer::pathExtras(const ArtNode* a, bool asRead) {
    const doc::ArtState& s = a->s;
    for (const auto& [k, v] : s.extra) {
        // A kept paint reference that applies went with the paint.
        if (!KeptApplies(s, k) || k == "fill" || k == "stroke" ||
            (k == "sodipodi:insensitive" && (s.attributes & kVtgArtLocked) == 0) ||
            (!asRead && ShapeParameter(k)))
            continue;
        if (k == "style" && !sheetStyle_.empty()) {
            attr("style", v + ";" + sheetStyle_);
            sheetStyle_.clear();
        } else {
            attr(k.c_str(), v);
        }
    }
    if (!sheetStyle_.empty())
        attr("style", sheetStyle_);
    sheetStyle_.clear();
}

const doc::ElementSource::FilePaint* Writer::filePaint(const ArtNode* a,
                                                       const doc::ElementSource::FilePaint& kept,
                                                       int32_t on, const VtgColor& c) const {
    doc::GradientNode* g = nullptr;
    if (kept.url.empty() || on == 0 || c.kind != kVtgColorGradient ||
        c.gradient != kept.color.gradient || !Same(c.paintMatrix, kept.color.paintMatrix) ||
        !asRead(a) || d_.store == nullptr || d_.store->gradient(c.gradient, g) != kNoErr ||
        Fingerprint(*g) != kept.gradient)
        return nullptr;
    return &kept;
}

void Writer::paintOf(const ArtNode* a, const char* name, const doc::ElementSource::FilePaint* kept,
                     int32_t on, const VtgColor& c) {
    if (kept != nullptr && !kept->own) {
        prop(name, kept->url);
        return;
    }
    // The placement as read, where it gives the paint exactly as the reader
    // makes it (the writer's form of gradient; a file's own other form is
    // written from the model).
    VtgMatrix t{};
    size_t at = 0;
    std::string why;
    if (kept != nullptr && ParseTransform(kept->placement, t, at, why) &&
        Same(doc::Concat(t, doc::Concat(a->s.source->frame, ctm_)), c.paintMatrix))
        placement_ = kept->placement;
    // A reference kept as written goes where the paint goes, so that the
    // file's reference, once reopened and read as paint, saves the same.
    const auto keptAttr = std::find_if(a->s.extra.begin(), a->s.extra.end(), [&](const auto& x) {
        return x.first == name && KeptApplies(a->s, x.first);
    });
    if (keptAttr != a->s.extra.end())
        attr(name, keptAttr->second);
    else
        paint(name, c, on != 0);
    placement_.clear();
}

void Writer::style(const ArtNode* a, double k, const VtgMatrix& toElement) {
    const VtgPathStyle& s = a->s.style;
    toElement_ = toElement;
    // What a style sheet of the file gives the art goes into its style
    // attribute, which overrides the sheet, defaults too.
    sheetProps_ = d_.sheetProperties;
    if (a->s.source != nullptr)
        for (const std::string& p : a->s.source->sheet)
            if (std::find(sheetProps_.begin(), sheetProps_.end(), p) == sheetProps_.end())
                sheetProps_.push_back(p);
    sheet_ = sheetProps_.empty() ? nullptr : &sheetProps_;
    sheetStyle_.clear();
    // A gradient of the file that nothing changed stays the file's.
    const doc::ElementSource* src = a->s.source.get();
    // Paint the file left unset stays unset while it is the default (black
    // fill, no stroke), so that a <use> of the element can still paint it.
    const VtgColor& f = s.fill.color;
    const bool defaultFill = s.fill.on != 0 && f.kind == kVtgColorRGB && f.c[0] == 0 &&
                             f.c[1] == 0 && f.c[2] == 0 && f.gradient == nullptr &&
                             f.pattern == nullptr;
    if (!(src != nullptr && src->fillUnset && defaultFill))
        paintOf(a, "fill",
                src != nullptr ? filePaint(a, src->fill, s.fill.on, s.fill.color) : nullptr,
                s.fill.on, s.fill.color);
    prop("fill-rule", s.fill.evenOdd != 0 ? "evenodd" : "nonzero", s.fill.evenOdd == 0);
    if (s.fill.overprint != 0)
        attr("vtg:fill-overprint", "1");
    if (!(src != nullptr && src->strokeUnset && s.stroke.on == 0))
        paintOf(a, "stroke",
                src != nullptr ? filePaint(a, src->stroke, s.stroke.on, s.stroke.color) : nullptr,
                s.stroke.on, s.stroke.color);
    if (s.stroke.overprint != 0)
        attr("vtg:stroke-overprint", "1");
    if (!(s.stroke.width >= 0))
        refuse("has a negative stroke width");
    if (!(s.stroke.miterLimit >= 1))
        refuse("has a miter limit below 1");
    // Widths and dashes in the element's user space; the reader scales
    // them back, and gets the exact width from the host's copy where that
    // does not give the same double.
    {
        check(s.stroke.width, "stroke-width");
        const std::string w = FormatShortest(s.stroke.width / k);
        prop("stroke-width", w, s.stroke.width == k);
        if (s.stroke.width != k && ReadBack(w) * k != s.stroke.width)
            attr("vtg:stroke-width", ExactNumber(s.stroke.width));
    }
    prop("stroke-linecap",
         s.stroke.cap == kVtgCapRound    ? "round"
         : s.stroke.cap == kVtgCapSquare ? "square"
                                         : "butt",
         s.stroke.cap != kVtgCapRound && s.stroke.cap != kVtgCapSquare);
    prop("stroke-linejoin",
         s.stroke.join == kVtgJoinRound   ? "round"
         : s.stroke.join == kVtgJoinBevel ? "bevel"
                                          : "miter",
         s.stroke.join != kVtgJoinRound && s.stroke.join != kVtgJoinBevel);
    check(s.stroke.miterLimit, "stroke-miterlimit");
    prop("stroke-miterlimit", FormatShortest(s.stroke.miterLimit), s.stroke.miterLimit == 4);
    if (s.stroke.dashCount <= 0) {
        prop("stroke-dasharray", "none", true);
        prop("stroke-dashoffset", "0", true);
    } else {
        std::string d;
        for (int i = 0; i < s.stroke.dashCount && i < kVtgMaxDashes; ++i) {
            if (i > 0)
                d += ' ';
            check(s.stroke.dash[i], "a dash length");
            if (s.stroke.dash[i] < 0)
                refuse("has a negative dash length");
            AppendShortest(d, s.stroke.dash[i] / k);
        }
        prop("stroke-dasharray", d);
        check(s.stroke.dashOffset, "stroke-dashoffset");
        prop("stroke-dashoffset", FormatShortest(s.stroke.dashOffset / k),
             s.stroke.dashOffset == 0);
    }
}

bool Writer::data(const ArtNode* a, int depth, bool flat) {
    const doc::ArtState& s = a->s;
    if (s.dictionary.empty() && s.tags.empty() && s.effects.empty())
        return false;
    out_ += flat ? ">" : ">\n";
    for (const auto& [k, e] : s.dictionary) {
        checkText(k, "a dictionary key");
        checkText(e.text, "a dictionary entry");
        if (e.type == kVtgEntryReal && !std::isfinite(e.real))
            refuse("has a dictionary value that is not a number");
        if (!flat)
            indent(depth + 1);
        AppendEntry(out_, k, e);
        if (!flat)
            out_ += '\n';
    }
    for (const auto& [k, v] : s.tags) {
        if (!flat)
            indent(depth + 1);
        out_ += "<vtg:tag";
        attr("name", k);
        attr("value", v);
        out_ += flat ? "/>" : "/>\n";
    }
    for (const doc::EffectInstance& fx : s.effects) {
        if (!flat)
            indent(depth + 1);
        out_ += "<vtg:effect";
        attr("name", fx.name);
        out_ += ">";
        for (const auto& [k, e] : fx.parameters) {
            checkText(k, "an effect parameter");
            checkText(e.text, "an effect parameter");
            if (e.type == kVtgEntryReal && !std::isfinite(e.real))
                refuse("has an effect parameter that is not a number");
            AppendEntry(out_, k, e);
        }
        out_ += flat ? "</vtg:effect>" : "</vtg:effect>\n";
    }
    return true;
}

std::string Writer::matrixText(const VtgMatrix& t, const char* what) {
    std::string s = "matrix(";
    for (double v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
        check(v, what);
        if (s.back() != '(')
            s += ' ';
        AppendShortest(s, v);
    }
    return s + ')';
}

void Writer::matrix(const VtgMatrix& m) {
    const VtgMatrix t = doc::Concat(m, toLocal_);
    // As the reader places it in the root's user space.
    const VtgMatrix root = doc::Concat(doc::Concat(t, ctm_), toSvg_);
    for (double v : {root.a, root.b, root.c, root.d, root.tx, root.ty})
        check(v, "a transform");
    const std::string s = matrixText(t, "a transform");
    if (s != "matrix(1 0 0 1 0 0)")
        attr("transform", s);
}

void Writer::path(const ArtNode* a, int depth) {
    const doc::ArtState& s = a->s;
    const bool compound = s.kind == kVtgArtCompoundPath;
    comments(a, depth);
    indent(depth);
    if (asRead(a)) {
        // Nothing changed it: the element as the file had it.
        const doc::ElementSource& src = *s.source;
        out_ += '<';
        out_ += src.tag;
        id(s.name);
        // The host's corner flags and open ends where the writer puts them.
        const auto own = [](const std::string& k) { return k.rfind("vtg:", 0) == 0; };
        for (const auto& [k, v] : src.geometry)
            if (!own(k))
                attr(k.c_str(), v);
        style(a, Scale(doc::Concat(src.frame, ctm_)), doc::Concat(toLocal_, Inverse(src.frame)));
        pathExtras(a, true);
        flags(a);
        if (compound)
            attr("vtg:kind", "compound");
        else if (s.kind == kVtgArtBrushedPath)
            attr("vtg:kind", "brushed");
        for (const auto& [k, v] : src.geometry)
            if (own(k))
                attr(k.c_str(), v);
        if (data(a, depth)) {
            indent(depth);
            out_ += "</" + src.tag + ">\n";
        } else {
            out_ += "/>\n";
        }
        return;
    }
    std::string transform;
    const Frame outer = enterUserSpace(a, transform);
    const std::vector<const doc::ArtState*> members = Members(s);
    out_ += "<path";
    id(s.name);
    // The path data goes straight into the text (and on to the file).
    out_ += " d=\"";
    bool cornersDiffer = false;
    bool anyData = false;
    std::vector<PathSegment>& g = svgSegments_;
    for (const doc::ArtState* m : members) {
        g.assign(m->segments.begin(), m->segments.end());
        for (PathSegment& seg : g) {
            seg.anchor = svg(seg.anchor);
            seg.in = svg(seg.in);
            seg.out = svg(seg.out);
            for (VtgPoint p : {seg.anchor, seg.in, seg.out}) {
                check(p, "a coordinate");
                if (!effectResult_) // the reader makes that again
                    checkRoot(p, "a coordinate");
            }
        }
        if (anyData)
            out_ += ' ';
        anyData = anyData || !g.empty();
        AppendPathData(out_, g, m->closed, effectResult_ ? 3 : kShortest,
                       file_ != nullptr ? &spill_ : nullptr);
        if (effectResult_ || cornersDiffer)
            continue; // no corner flags: the reader does not read this art
        // Whether the corner flags differ from those a reader would compute
        // from what is written.
        const size_t n = g.size();
        for (size_t i = 0; i < n && !cornersDiffer; ++i) {
            PathSegment r{RoundTrip(g[i].anchor), RoundTrip(g[i].in), RoundTrip(g[i].out), 0};
            if (!m->closed && i == 0)
                r.in = r.anchor;
            if (!m->closed && i + 1 == n)
                r.out = r.anchor;
            cornersDiffer = (m->segments[i].corner != 0 ? 1 : 0) != SmoothCorner(r);
        }
    }
    out_ += '"';
    if (!transform.empty())
        attr("transform", transform);
    std::string corners;
    if (cornersDiffer) {
        for (const doc::ArtState* m : members) {
            if (!corners.empty())
                corners += ' ';
            for (const PathSegment& seg : m->segments)
                corners += seg.corner != 0 ? '1' : '0';
        }
    }
    style(a, Scale(ctm_), toLocal_);
    pathExtras(a, false);
    flags(a);
    if (compound)
        attr("vtg:kind", "compound");
    else if (s.kind == kVtgArtBrushedPath)
        attr("vtg:kind", "brushed");
    if (cornersDiffer)
        attr("vtg:corners", corners);
    if (!compound && !s.closed && !s.segments.empty() && !effectResult_) {
        const PathSegment& f = s.segments.front();
        const PathSegment& l = s.segments.back();
        if (f.in.x != f.anchor.x || f.in.y != f.anchor.y || l.out.x != l.anchor.x ||
            l.out.y != l.anchor.y) {
            std::string e;
            const VtgPoint pts[2] = {svg(f.in), svg(l.out)};
            for (const VtgPoint& p : pts) {
                if (!e.empty())
                    e += ' ';
                AppendShortest(e, p.x);
                e += ' ';
                AppendShortest(e, p.y);
            }
            attr("vtg:ends", e);
        }
    }
    if (data(a, depth)) {
        indent(depth);
        out_ += "</path>\n";
    } else {
        out_ += "/>\n";
    }
    leave(outer);
}

Writer::Frame Writer::enterUserSpace(const ArtNode* a, std::string& transform) {
    const Frame outer{ctm_, toLocal_};
    if (!UserSpaceReference(a->s))
        return outer;
    VtgMatrix t = doc::Concat(a->s.userSpace, toLocal_);
    const doc::ElementSource* src = a->s.source.get();
    if (src != nullptr && NearlySame(t, src->frame)) {
        // Where the file had it: its transform as written.
        for (const auto& [k, v] : src->geometry)
            if (k == "transform")
                transform = v;
        t = src->frame;
    } else if (!NearlySame(t, doc::kIdentity)) {
        // A space that cannot be undone keeps the art where it is written.
        const double det = t.a * t.d - t.b * t.c;
        if (!std::isfinite(det) || std::fabs(det) < 1e-12)
            return outer;
        transform = matrixText(t, "a transform");
    }
    if (transform.empty())
        return outer;
    enter(t);
    return outer;
}

std::string Writer::pathData(const ArtNode* a) {
    std::string d;
    std::vector<PathSegment> g;
    for (const doc::ArtState* m : Members(a->s)) {
        g = m->segments;
        for (PathSegment& seg : g) {
            seg.anchor = svg(seg.anchor);
            seg.in = svg(seg.in);
            seg.out = svg(seg.out);
        }
        if (!d.empty())
            d += ' ';
        AppendPathData(d, g, m->closed, kShortest);
    }
    return d;
}

std::string Writer::clipDefinition(const ArtNode* group, int depth, std::string& def) {
    // The front-most child marked as clipping path clips the group; a group
    // that already refers to a clip of its own keeps that one alone.
    const doc::ArtState& s = group->s;
    if ((s.attributes & kVtgArtClipping) == 0)
        return {};
    for (const auto& [k, v] : s.extra)
        if (k == "clip-path")
            return {};
    const ArtNode* clip = nullptr;
    for (const ArtNode* c : s.children)
        if ((c->s.attributes & kVtgArtClipping) != 0 &&
            (c->s.kind == kVtgArtPath || c->s.kind == kVtgArtCompoundPath ||
             c->s.kind == kVtgArtTextFrame || c->s.kind == kVtgArtPointText)) {
            clip = c;
            break;
        }
    if (clip == nullptr)
        return {};
    std::string id;
    do
        id = "vtg-clip-" + std::to_string(++clips_);
    while (ids_.count(id) != 0);
    ids_.insert(id);
    std::string shape;
    if (clip->s.kind == kVtgArtPath || clip->s.kind == kVtgArtCompoundPath) {
        shape = "<path d=\"" + pathData(clip) + "\"";
        if (clip->s.style.fill.evenOdd != 0)
            shape += " clip-rule=\"evenodd\"";
        shape += "/>";
    } else {
        // Text clips by its glyphs, placed as the text itself is.
        std::swap(out_, shape);
        out_ += "<text";
        extra(clip->s.extra);
        matrix(clip->s.matrix);
        out_ += '>';
        out_ += clip->s.xml;
        out_ += "</text>";
        std::swap(out_, shape);
    }
    def.append(static_cast<size_t>(depth) * 2, ' ');
    def += "<clipPath id=\"" + id + "\" vtg:kind=\"clip\">" + shape + "</clipPath>\n";
    return id;
}

void Writer::collectIds(const ArtNode* a) {
    if (a == nullptr)
        return;
    if (!a->s.name.empty())
        ids_.insert(a->s.name);
    IdsOfXml(a->s.xml, foreignIds_);
    ReferencedIds(a->s.xml, ids_);
    for (const auto& [k, v] : a->s.extra) {
        ReferencedIds(v, ids_);
        if ((k == "href" || k == "xlink:href") && v.size() > 1 && v[0] == '#')
            ids_.insert(v.substr(1));
    }
    for (const ArtNode* c : a->s.children)
        collectIds(c);
    if (a->s.kind == kVtgArtPlugin) {
        collectIds(a->s.plugin.edit);
        collectIds(a->s.plugin.result);
    }
    collectIds(a->effectResult);
}

void Writer::art(const ArtNode* a, int depth) {
    if (!fault_.empty() || stopped_)
        return;
    const ArtNode* outerArt = current_;
    current_ = a;
    write(a, depth);
    current_ = outerArt;
    spill();
}

void Writer::write(const ArtNode* a, int depth) {
    const doc::ArtState& s = a->s;
    if (!s.xml.empty())
        checkText(s.xml, "content");
    // Art with live effects: the source (with its effect instances) is kept
    // hidden for editing, the effects' result is what shows.
    if (!s.effects.empty() && a->effectResult != nullptr && a != effectSource_) {
        indent(depth);
        out_ += "<g vtg:kind=\"effected\">\n";
        indent(depth + 1);
        out_ += "<g vtg:part=\"source\" display=\"none\">\n";
        const ArtNode* outer = effectSource_;
        effectSource_ = a;
        art(a, depth + 2);
        effectSource_ = outer;
        indent(depth + 1);
        out_ += "</g>\n";
        const bool outerResult = effectResult_;
        effectResult_ = true;
        art(a->effectResult, depth + 1);
        effectResult_ = outerResult;
        indent(depth);
        out_ += "</g>\n";
        return;
    }
    switch (s.kind) {
    case kVtgArtPath:
    case kVtgArtCompoundPath:
    case kVtgArtBrushedPath:
        path(a, depth);
        return;
    case kVtgArtGroup: {
        // A group's transform stays: its art is written in its user space.
        const doc::ElementSource* src = s.source.get();
        // One that keeps a clip or mask of the file: in the space that was
        // written for, moved with the group.
        const bool ownSpace = UserSpaceReference(s);
        std::string transform;
        const Frame outer = ownSpace ? enterUserSpace(a, transform)
                                     : enter(src != nullptr ? src->frame : doc::kIdentity);
        std::string clipDef;
        const std::string clipId = clipDefinition(a, depth + 1, clipDef);
        // A group read from a <switch> stays one.
        const char* tag = src != nullptr && src->tag == "switch" ? "switch" : "g";
        comments(a, depth);
        indent(depth);
        out_ += '<';
        out_ += tag;
        id(s.name);
        if (ownSpace) {
            if (!transform.empty())
                attr("transform", transform);
        } else if (src != nullptr) {
            extra(src->geometry);
        }
        kept(a);
        flags(a);
        if (!clipId.empty())
            attr("clip-path", "url(#" + clipId + ")");
        if (!data(a, depth))
            out_ += ">\n";
        out_ += clipDef;
        children(a, depth + 1);
        if (src != nullptr && !src->trailing.empty()) {
            indent(depth + 1);
            out_ += src->trailing;
            out_ += '\n';
        }
        leave(outer);
        indent(depth);
        out_ += "</";
        out_ += tag;
        out_ += ">\n";
        return;
    }
    case kVtgArtPlugin: {
        comments(a, depth);
        indent(depth);
        out_ += "<g vtg:kind=\"plugin\"";
        id(s.name);
        flags(a);
        attr("vtg:group", s.plugin.groupName);
        attr("vtg:data-version",
             std::to_string(s.plugin.dataMajor) + " " + std::to_string(s.plugin.dataMinor));
        attr("vtg:data", Base64Encode(s.plugin.data));
        if (!data(a, depth))
            out_ += ">\n";
        for (const ArtNode* part : {s.plugin.edit, s.plugin.result}) {
            if (part == nullptr)
                continue;
            indent(depth + 1);
            out_ += part == s.plugin.edit ? "<g vtg:part=\"edit\" display=\"none\""
                                          : "<g vtg:part=\"result\"";
            if (!data(part, depth + 1))
                out_ += ">\n";
            children(part, depth + 2);
            indent(depth + 1);
            out_ += "</g>\n";
        }
        indent(depth);
        out_ += "</g>\n";
        return;
    }
    case kVtgArtForeign: {
        comments(a, depth);
        indent(depth);
        const VtgMatrix t = doc::Concat(s.matrix, toLocal_);
        for (double v : {t.a, t.b, t.c, t.d, t.tx, t.ty})
            check(v, "a transform");
        const bool plain =
            Same(s.matrix, ctm_) ||
            (FormatNumber(t.a) == "1" && FormatNumber(t.b) == "0" && FormatNumber(t.c) == "0" &&
             FormatNumber(t.d) == "1" && FormatNumber(t.tx) == "0" && FormatNumber(t.ty) == "0");
        if (plain) {
            out_ += s.xml;
        } else {
            out_ += "<g vtg:wrap=\"1\"";
            matrix(s.matrix);
            out_ += ">" + s.xml + "</g>";
        }
        out_ += '\n';
        return;
    }
    default:
        break;
    }
    // Art placed by a matrix: text, images, symbol instances, meshes, envelopes.
    const char* tag = "g";
    const char* kindName = nullptr;
    switch (s.kind) {
    case kVtgArtTextFrame: // flowed text stays flowed
        tag = s.source != nullptr && s.source->tag == "flowRoot" ? "flowRoot" : "text";
        break;
    case kVtgArtPointText:
        tag = "text";
        kindName = "point-text";
        break;
    case kVtgArtPlaced:
        tag = "image";
        break;
    case kVtgArtRaster:
        tag = "image";
        kindName = "raster";
        break;
    case kVtgArtSymbolInstance:
        tag = "use";
        break;
    case kVtgArtMesh:
        kindName = "mesh";
        break;
    default:
        kindName = "envelope";
        break;
    }
    comments(a, depth);
    indent(depth);
    out_ += '<';
    out_ += tag;
    id(s.name);
    kept(a);
    if (asRead(a))
        extra(s.source->geometry); // its transform as written
    else
        matrix(s.matrix);
    flags(a);
    if (kindName != nullptr)
        attr("vtg:kind", kindName);
    if (!data(a, depth, true))
        out_ += '>';
    out_ += s.xml;
    out_ += "</";
    out_ += tag;
    out_ += ">\n";
}

void Writer::layer(const doc::LayerNode* l) {
    if (l->bare) { // art beside the layers, as the file had it
        const Frame outer = enter(l->frame);
        children(l->group, 1);
        leave(outer);
        if (!l->comments.empty()) {
            indent(1);
            out_ += l->comments;
            out_ += '\n';
        }
        return;
    }
    out_ += "  <g";
    id(l->group->s.name);
    attr("inkscape:label", l->name);
    attr("inkscape:groupmode", "layer");
    std::string style;
    for (const auto& [k, v] : l->extra) {
        if (k == "style")
            style = v;
        else
            attr(k.c_str(), v);
    }
    if (!l->visible)
        style += style.empty() ? "display:none" : ";display:none";
    if (!style.empty())
        attr("style", style);
    if (l->locked)
        attr("sodipodi:insensitive", "true");
    if (l->color[0] != 0x4F4F || l->color[1] != 0x8080 || l->color[2] != 0xFFFF)
        attr("vtg:layer-color", std::to_string(l->color[0]) + " " + std::to_string(l->color[1]) +
                                    " " + std::to_string(l->color[2]));
    if (l == d_.currentLayer &&
        std::count_if(d_.layers.begin(), d_.layers.end(), [](auto* x) { return !x->bare; }) > 1)
        attr("vtg:current", "1");
    out_ += ">\n";
    const Frame outer = enter(l->frame);
    children(l->group, 2);
    leave(outer);
    if (!l->comments.empty()) {
        indent(2);
        out_ += l->comments;
        out_ += '\n';
    }
    out_ += "  </g>\n";
}

std::string Writer::run() {
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += d_.prolog;
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:vtg=\"urn:vertigon:host\"";
    bool hasSize = false, hasEditor = false, hasViews = false;
    for (const auto& [k, v] : d_.rootExtra) {
        if (k == "width" || k == "height")
            hasSize = true;
        hasEditor = hasEditor || k == "xmlns:inkscape";
        hasViews = hasViews || k == "xmlns:sodipodi";
    }
    // Layers are written as the drawing editor marks them.
    if (!hasEditor)
        attr("xmlns:inkscape", kInkscapeNamespace);
    if (!hasViews)
        attr("xmlns:sodipodi", kSodipodiNamespace);
    const PageBox page =
        page_ != nullptr ? *page_ : PageBox{d_.viewBoxX, d_.viewBoxY, d_.width, d_.height};
    if (!(page.width >= kMinPageSize && page.height >= kMinPageSize && page.width <= kMaxPageSize &&
          page.height <= kMaxPageSize))
        fault_ = "the document has a page size out of range";
    if (!hasSize) {
        num("width", page.width);
        num("height", page.height);
    }
    check(page.x, "the page origin");
    check(page.y, "the page origin");
    if (page_ == nullptr) {
        extra(d_.rootExtra);
    } else {
        // The file's own width and height grow with the page, in their unit.
        for (const auto& [k, v] : d_.rootExtra)
            attr(k.c_str(), k == "width"    ? ScaledLength(v, page.width / d_.width)
                            : k == "height" ? ScaledLength(v, page.height / d_.height)
                                            : v);
    }
    attr("viewBox", FormatShortest(page.x) + " " + FormatShortest(page.y) + " " +
                        FormatShortest(page.width) + " " + FormatShortest(page.height));
    if (d_.rulerUnits != kVtgUnitPoints)
        attr("vtg:ruler-units", std::to_string(d_.rulerUnits));
    if (d_.colorModel != kVtgColorModelRGB)
        attr("vtg:color-model", std::to_string(d_.colorModel));
    out_ += ">\n";
    IdsOfXml(d_.defs, foreignIds_);
    ReferencedIds(d_.defs, ids_);
    SymbolIds(d_, written_); // a symbol's id is its name: art takes another
    for (const Document::Outside& o : d_.outside) {
        IdsOfXml(o.xml, foreignIds_);
        ReferencedIds(o.xml, ids_);
    }
    for (const doc::LayerNode* l : d_.layers)
        collectIds(l->group);
    // Symbol contents are written too: their kept references name ids as well.
    for (const doc::SymbolNode* s : d_.symbols)
        collectIds(s->definition);
    ids_.insert(foreignIds_.begin(), foreignIds_.end());
    if (!d_.defs.empty())
        out_ += d_.defs + "\n";
    WriteSymbols(d_, out_, [&](const ArtNode* definition, int depth) {
        // The symbol's own space, as the reader reads its art in.
        const VtgMatrix page = toSvg_, local = toLocal_, ctm = ctm_;
        toSvg_ = toLocal_ = ctm_ = kSymbolSpace;
        children(definition, depth);
        toSvg_ = page;
        toLocal_ = local;
        ctm_ = ctm;
    });
    const size_t paintAt = out_.size();
    // What stood outside the layers goes before the layer it preceded; what
    // followed the last layer, or a layer since deleted, after the last.
    const auto outside = [&](const doc::LayerNode* before) {
        for (const Document::Outside& o : d_.outside)
            if (o.before == before) {
                out_ += o.xml;
                out_ += '\n';
            }
    };
    for (auto it = d_.layers.rbegin(); it != d_.layers.rend(); ++it) {
        outside(*it);
        layer(*it);
    }
    for (const Document::Outside& o : d_.outside)
        if (o.before == nullptr ||
            std::find(d_.layers.begin(), d_.layers.end(), o.before) == d_.layers.end()) {
            out_ += o.xml;
            out_ += '\n';
        }
    if (!paintDefs_.empty())
        out_.insert(paintAt, "  <defs vtg:kind=\"paint\">\n" + paintDefs_ + "  </defs>\n");
    out_ += "</svg>\n";
    out_ += d_.epilog;
    return std::move(out_);
}

} // namespace

std::string WriteSvgText(const Document& document) {
    return Writer(document).run();
}

bool WriteSvgText(const Document& document, std::string& text, SvgError& error) {
    Writer writer(document);
    text = writer.run();
    if (writer.fault().empty() && writer.fitsOpening(text.size()))
        return true;
    text.clear();
    error.message = "cannot save: " + writer.fault();
    return false;
}

namespace {

// Whether a file is to be saved compressed: its name ends in ".svgz".
bool CompressedName(const std::string& path) {
    return path.size() > 5 && path.compare(path.size() - 5, 5, ".svgz") == 0;
}

// The text compressed as one gzip member.
bool Compress(const std::string& text, std::string& out) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out.resize(deflateBound(&z, static_cast<uLong>(text.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return r == Z_STREAM_END;
}

} // namespace

bool WriteSvgFile(const Document& document, const std::string& path, SvgError& error,
                  size_t limit) {
    return WriteSvgFile(document, path, nullptr, error, limit);
}

bool WriteSvgFile(const Document& document, const std::string& path, const PageBox* page,
                  SvgError& error, size_t limit) {
    if (CompressedName(path)) {
        // Made whole, then compressed; the limit is that of the text, which
        // the reader holds to once it has decompressed the file.
        Writer writer(document, nullptr, limit);
        writer.onPage(page);
        const std::string text = writer.run();
        if (!writer.fault().empty() || !writer.fitsOpening(text.size())) {
            error.message = path + ": cannot save: " + writer.fault();
            return false;
        }
        std::string packed;
        if (!Compress(text, packed)) {
            error.message = path + ": cannot save: the text could not be compressed";
            return false;
        }
        platform::FileReplacement file(path);
        file.write(packed);
        error.message = file.commit();
        return error.message.empty();
    }
    platform::FileReplacement file(path);
    Writer writer(document, &file, limit);
    writer.onPage(page);
    const std::string rest = writer.run();
    if (!writer.fault().empty() || !writer.fitsOpening(rest.size())) {
        file.abandon(); // the old file stays
        error.message = path + ": cannot save: " + writer.fault();
        return false;
    }
    file.write(rest);
    error.message = file.commit();
    return error.message.empty();
}

} // namespace hostapp::svg
