/*
 * Keeps the document's art tree: placing, moving, copying and deleting art, stored and computed
 * selection attributes, selection and match lists, and bounds and transforms. Art nodes link up
 * through `s.parent` and down through `s.children`, except that plug-in art holds its edit and
 * result groups in `s.plugin` rather than in its children. Art with a `layer` is a layer's root
 * group; moving, duplicating or deleting it is refused. Nodes are never freed here: removed art
 * only has `s.alive` cleared. Each node about to change is passed to `Touch` first.
 */
#include "host/doc/art.hpp"

#include <algorithm>
#include <cmath>

#include "host/doc/symbols.hpp"

namespace hostapp::doc {

// Only these two kinds take placed children. Plug-in art has children of its own only in its edit
// and result fields.
bool IsContainer(int32_t kind) {
    return kind == kVtgArtGroup || kind == kVtgArtCompoundPath;
}

// Climbs to the top of the tree and returns it only when it is a layer's group, so art whose top
// has no layer gives null.
ArtNode* RootOf(ArtNode* art) {
    while (art != nullptr && art->s.parent != nullptr)
        art = art->s.parent;
    return art != nullptr && art->layer != nullptr ? art : nullptr;
}

LayerNode* LayerOf(ArtNode* art) {
    ArtNode* root = RootOf(art);
    return root != nullptr ? root->layer : nullptr;
}

// Art counts as inside itself, so this also refuses placing art relative to or into itself.
bool IsInside(const ArtNode* inner, const ArtNode* outer) {
    for (const ArtNode* a = inner; a != nullptr; a = a->s.parent)
        if (a == outer)
            return true;
    return false;
}

namespace {

// Relies on the known kinds forming one contiguous numeric range from group to text frame.
bool KnownKind(int32_t kind) {
    return kind >= kVtgArtGroup && kind <= kVtgArtTextFrame;
}

// Unparented art is left as is. Under plug-in art, the matching edit or result slot is cleared,
// because that art was never in the children list.
void Detach(ArtNode* art) {
    ArtNode* p = art->s.parent;
    if (p == nullptr)
        return;
    Touch(p);
    Touch(art);
    if (p->s.kind == kVtgArtPlugin) { // an edit or result group leaves its plug-in art
        if (p->s.plugin.edit == art)
            p->s.plugin.edit = nullptr;
        if (p->s.plugin.result == art)
            p->s.plugin.result = nullptr;
    } else {
        auto& c = p->s.children;
        c.erase(std::remove(c.begin(), c.end(), art), c.end());
    }
    art->s.parent = nullptr;
}

ArtNode* CurrentLayerGroup(Document& d) {
    return d.currentLayer != nullptr ? d.currentLayer->group : nullptr;
}

// Where art would go: container and index in its children.
ErrorCode Target(Document& d, int32_t order, ArtNode* ref, ArtNode*& container, size_t& at) {
    switch (order) {
    case kVtgPlaceAbove:
    case kVtgPlaceBelow: {
        if (ref == nullptr)
            return kBadParameterErr;
        container = ref->s.parent;
        // The parent of an edit or result group is plug-in art, whose children are not used for
        // placing.
        if (container == nullptr || container->s.kind == kVtgArtPlugin)
            return kCannotPlaceErr;
        auto& c = container->s.children;
        at = static_cast<size_t>(std::find(c.begin(), c.end(), ref) - c.begin());
        if (order == kVtgPlaceBelow)
            ++at;
        return kNoErr;
    }
    case kVtgPlaceInsideOnTop:
    case kVtgPlaceInsideOnBottom:
        container = ref != nullptr ? ref : CurrentLayerGroup(d);
        if (container == nullptr)
            return kCannotPlaceErr;
        if (!IsContainer(container->s.kind))
            return kCannotPlaceErr;
        at = order == kVtgPlaceInsideOnTop ? 0 : container->s.children.size();
        return kNoErr;
    case kVtgPlaceAboveAll:
        // Above all means the top of the layer that holds `ref`, or of the current layer when
        // there is no `ref`.
        container = ref != nullptr ? RootOf(ref) : CurrentLayerGroup(d);
        if (container == nullptr)
            return kCannotPlaceErr;
        at = 0;
        return kNoErr;
    default:
        return kBadParameterErr;
    }
}

} // namespace

// Expects `art` to be unattached (callers detach it first). Refuses any container that lies inside
// `art`, since that would make a cycle.
ErrorCode Place(Document& d, ArtNode* art, int32_t order, ArtNode* ref) {
    ArtNode* container = nullptr;
    size_t at = 0;
    if (ErrorCode e = Target(d, order, ref, container, at))
        return e;
    if (IsInside(container, art))
        return kCannotPlaceErr;
    // A compound path holds paths only.
    if (container->s.kind == kVtgArtCompoundPath && art->s.kind != kVtgArtPath)
        return kCannotPlaceErr;
    Touch(container);
    Touch(art);
    auto& c = container->s.children;
    // Clamps the index so a stale or end index inserts at the bottom.
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(std::min(at, c.size())), art);
    art->s.parent = container;
    return kNoErr;
}

// `Target` is checked before any node exists, so a bad order creates nothing. `Place` can still
// refuse, for example non-path art in a compound path.
ErrorCode CreateArt(Document& d, int32_t kind, int32_t order, ArtNode* ref, ArtNode*& out) {
    out = nullptr;
    if (!KnownKind(kind))
        return kBadParameterErr;
    ArtNode* container = nullptr;
    size_t at = 0;
    if (ErrorCode e = Target(d, order, ref, container, at))
        return e;
    ArtNode* art = d.store->newArt(d, kind);
    // Plug-in art is born with empty edit and result groups that name it as parent.
    if (kind == kVtgArtPlugin) {
        ArtNode* edit = d.store->newArt(d, kVtgArtGroup);
        ArtNode* result = d.store->newArt(d, kVtgArtGroup);
        edit->s.parent = art;
        result->s.parent = art;
        art->s.plugin.edit = edit;
        art->s.plugin.result = result;
    }
    if (ErrorCode e = Place(d, art, order, ref)) {
        art->s.alive = false; // never reachable; leaves nothing behind
        return e;
    }
    out = art;
    return kNoErr;
}

// Layer groups cannot move. A reference from another document is refused.
ErrorCode MoveArt(ArtNode* art, int32_t order, ArtNode* ref) {
    if (art->layer != nullptr)
        return kCannotPlaceErr;
    Document& d = *art->document;
    ArtNode* container = nullptr;
    size_t at = 0;
    if (ErrorCode e = Target(d, order, ref, container, at))
        return e;
    if (IsInside(container, art) || (ref != nullptr && ref->document != &d))
        return kCannotPlaceErr;
    if (ref == art) // placing art relative to itself leaves it where it is
        return kNoErr;
    // Checked before `Detach`: if only `Place` refused, the art would already have left its parent
    // and be left unattached.
    if (container->s.kind == kVtgArtCompoundPath && art->s.kind != kVtgArtPath)
        return kCannotPlaceErr;
    Detach(art);
    return Place(d, art, order, ref);
}

// A deep copy that starts out alive, unattached and unselected. Children and plug-in groups are
// copied recursively and relinked to the copy.
ArtNode* CopyTree(Document& d, const ArtNode* art) {
    ArtNode* copy = d.store->newArt(d, art->s.kind);
    ArtState s = art->s;
    s.parent = nullptr;
    s.alive = true;
    s.attributes &= ~kVtgArtSelected;
    s.children.clear();
    s.plugin.edit = s.plugin.result = nullptr;
    copy->s = std::move(s);
    for (const ArtNode* c : art->s.children) {
        ArtNode* cc = CopyTree(d, c);
        cc->s.parent = copy;
        copy->s.children.push_back(cc);
    }
    if (art->s.plugin.edit != nullptr) {
        copy->s.plugin.edit = CopyTree(d, art->s.plugin.edit);
        copy->s.plugin.edit->s.parent = copy;
    }
    if (art->s.plugin.result != nullptr) {
        copy->s.plugin.result = CopyTree(d, art->s.plugin.result);
        copy->s.plugin.result->s.parent = copy;
    }
    return copy;
}

// The target is checked before copying so a bad order makes no copy. If placing fails, the whole
// copied subtree is marked dead.
ErrorCode DuplicateArt(ArtNode* art, int32_t order, ArtNode* ref, ArtNode*& out) {
    out = nullptr;
    if (art->layer != nullptr)
        return kCannotPlaceErr;
    Document& d = *art->document;
    ArtNode* container = nullptr;
    size_t at = 0;
    if (ErrorCode e = Target(d, order, ref, container, at))
        return e;
    ArtNode* copy = CopyTree(d, art);
    if (ErrorCode e = Place(d, copy, order, ref)) {
        Walk(copy, true, [](ArtNode* a) {
            a->s.alive = false;
            return true;
        });
        return e;
    }
    out = copy;
    return kNoErr;
}

// Detaches first, then marks the art and everything under it dead.
ErrorCode DeleteArt(ArtNode* art) {
    if (art->layer != nullptr)
        return kCannotPlaceErr;
    Detach(art);
    Walk(art, true, [](ArtNode* a) {
        Touch(a);
        a->s.alive = false;
        return true;
    });
    return kNoErr;
}

// --- attributes and selection -------------------------------------------------------

int32_t Attributes(const ArtNode* art) {
    int32_t a = art->s.attributes & ~kVtgArtFullySelected;
    bool full = (a & kVtgArtSelected) != 0;
    if (full && !art->s.children.empty())
        for (const ArtNode* c : art->s.children)
            if ((Attributes(c) & kVtgArtFullySelected) == 0)
                full = false;
    if (full)
        a |= kVtgArtFullySelected;
    return a;
}

// True when the art, any ancestor, or the layer of the root is locked.
bool Untouchable(const ArtNode* art) {
    for (const ArtNode* a = art; a != nullptr; a = a->s.parent) {
        if ((a->s.attributes & kVtgArtLocked) != 0)
            return true;
        if (a->layer != nullptr && a->layer->locked)
            return true;
    }
    return false;
}

// Fully selected cannot be set directly. Selecting untouchable art drops the selected bit, while
// other bits in the mask still apply.
void SetAttributes(ArtNode* art, int32_t mask, bool on) {
    mask &= ~kVtgArtFullySelected;
    // Locked art, and art in a locked group or layer, is never selected,
    // so no feature changes it.
    if (on && (mask & kVtgArtSelected) != 0 && Untouchable(art))
        mask &= ~kVtgArtSelected;
    if (mask == 0)
        return;
    // Touches a node only when its bits really change.
    auto set = [](ArtNode* a, int32_t bits, bool value) {
        const int32_t next = value ? (a->s.attributes | bits) : (a->s.attributes & ~bits);
        if (next != a->s.attributes) {
            Touch(a);
            a->s.attributes = next;
        }
    };
    set(art, mask, on);
    // Locking also deselects.
    if (on && (mask & kVtgArtLocked) != 0)
        set(art, kVtgArtSelected, false);
    // Selecting or deselecting non-layer art carries down to every descendant. When selecting,
    // locked descendants are kept unselected. A layer group's selection does not spread.
    if ((mask & kVtgArtSelected) != 0 && art->layer == nullptr)
        for (ArtNode* c : art->s.children)
            Walk(c, false, [&](ArtNode* a) {
                set(a, kVtgArtSelected, on && (a->s.attributes & kVtgArtLocked) == 0);
                return true;
            });
}

namespace {

// Lists ancestors outermost first, so the paths of two arts share a common prefix.
void Ancestors(ArtNode* a, std::vector<ArtNode*>& out) {
    out.clear();
    for (ArtNode* p = a->s.parent; p != nullptr; p = p->s.parent)
        out.insert(out.begin(), p);
}

} // namespace

// Gathers selected art in layer order and walk order; layer groups themselves are never gathered.
// The result starts with a container, then the selected art, and is empty when nothing is
// selected. Example: A and B selected inside unselected group G give common ancestors [layer
// group, G], and the result [G, A, B].
std::vector<ArtNode*> SelectionList(Document& d) {
    std::vector<ArtNode*> selected;
    for (LayerNode* l : d.layers)
        for (ArtNode* c : l->group->s.children)
            Walk(c, false, [&](ArtNode* a) {
                if ((a->s.attributes & kVtgArtSelected) != 0)
                    selected.push_back(a);
                return true;
            });
    if (selected.empty())
        return {};
    // The container: the deepest common ancestor of the top-most selected art.
    std::vector<ArtNode*> common, path;
    Ancestors(selected.front(), common);
    for (ArtNode* a : selected) {
        Ancestors(a, path);
        size_t n = 0;
        while (n < common.size() && n < path.size() && common[n] == path[n])
            ++n;
        common.resize(n);
    }
    ArtNode* container = nullptr;
    // Takes the deepest common ancestor that is an unselected group, otherwise the root of the
    // first selected art.
    for (auto it = common.rbegin(); it != common.rend(); ++it)
        if ((*it)->s.kind == kVtgArtGroup && ((*it)->s.attributes & kVtgArtSelected) == 0) {
            container = *it;
            break;
        }
    if (container == nullptr)
        container = RootOf(selected.front());
    selected.insert(selected.begin(), container);
    return selected;
}

// Each art is listed at most once: when its kind and its masked attributes, including the computed
// fully-selected bit, meet any entry. Example: mask selected with value 0 matches unselected art
// of that kind.
std::vector<ArtNode*> MatchingArt(Document& d, const VtgArtMatch* matches, int32_t count) {
    std::vector<ArtNode*> out;
    for (LayerNode* l : d.layers)
        for (ArtNode* c : l->group->s.children)
            Walk(c, false, [&](ArtNode* a) {
                const int32_t attrs = Attributes(a);
                for (int32_t i = 0; i < count; ++i)
                    if (matches[i].kind == a->s.kind &&
                        (attrs & matches[i].attrMask) ==
                            (matches[i].attrValue & matches[i].attrMask)) {
                        out.push_back(a);
                        break;
                    }
                return true;
            });
    return out;
}

// Starts at each layer group itself, and touches only art whose stored bit was set.
void SelectNone(Document& d) {
    for (LayerNode* l : d.layers)
        Walk(l->group, true, [](ArtNode* a) {
            if ((a->s.attributes & kVtgArtSelected) != 0) {
                Touch(a);
                a->s.attributes &= ~kVtgArtSelected;
            }
            return true;
        });
}

// --- geometry -----------------------------------------------------------------

VtgMatrix Concat(const VtgMatrix& f, const VtgMatrix& s) {
    return {f.a * s.a + f.b * s.c, f.a * s.b + f.b * s.d,          f.c * s.a + f.d * s.c,
            f.c * s.b + f.d * s.d, f.tx * s.a + f.ty * s.c + s.tx, f.tx * s.b + f.ty * s.d + s.ty};
}

VtgPoint Apply(const VtgMatrix& m, VtgPoint p) {
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

namespace {

// With y up, top is the largest y and bottom the smallest. The first point seeds the rectangle.
struct Box {
    bool any = false;
    VtgRect r{};
    void add(VtgPoint p) {
        if (!any) {
            r = {p.x, p.y, p.x, p.y};
            any = true;
            return;
        }
        r.left = std::min(r.left, p.x);
        r.right = std::max(r.right, p.x);
        r.top = std::max(r.top, p.y);
        r.bottom = std::min(r.bottom, p.y);
    }
};

// Extreme points of one cubic coordinate: roots of the derivative in (0, 1).
void Extrema(double p0, double p1, double p2, double p3, double* t, int& n) {
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    n = 0;
    auto push = [&](double r) {
        if (r > 0 && r < 1)
            t[n++] = r;
    };
    // With a near-zero leading term, the derivative is linear, with one root at most.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12)
            push(-c / b);
        return;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0)
        return;
    const double sq = std::sqrt(disc);
    push((-b + sq) / (2 * a));
    push((-b - sq) / (2 * a));
}

VtgPoint Bezier(const VtgPoint p[4], double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x,
            a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

void PathBounds(const ArtState& s, const VtgMatrix& m, int32_t option, Box& box) {
    const auto& g = s.segments;
    const size_t n = g.size();
    if (n == 0)
        return;
    Box local;
    // These two options take every anchor and handle, a box that can be wider than the curve.
    // Otherwise the curve's real extremes are used.
    if (option == kVtgBoundsControlPoints || option == kVtgBoundsVisible) {
        for (const PathSegment& seg : g) {
            local.add(Apply(m, seg.anchor));
            local.add(Apply(m, seg.in));
            local.add(Apply(m, seg.out));
        }
    } else {
        // A closed path has one more piece, from the last segment back to 0 through the modulo.
        const size_t pieces = s.closed ? n : n - 1;
        local.add(Apply(m, g[0].anchor));
        for (size_t i = 0; i < pieces; ++i) {
            const PathSegment& a = g[i];
            const PathSegment& b = g[(i + 1) % n];
            const VtgPoint p[4] = {Apply(m, a.anchor), Apply(m, a.out), Apply(m, b.in),
                                   Apply(m, b.anchor)};
            local.add(p[3]);
            double t[4];
            int k = 0, k2 = 0;
            Extrema(p[0].x, p[1].x, p[2].x, p[3].x, t, k);
            Extrema(p[0].y, p[1].y, p[2].y, p[3].y, t + k, k2);
            for (int j = 0; j < k + k2; ++j)
                local.add(Bezier(p, t[j]));
        }
    }
    // Widens by half the stroke width in output units; `m` does not scale it. Example: width 4
    // widens 2 on each side.
    if (option == kVtgBoundsVisible && s.style.stroke.on != 0) {
        const double h = s.style.stroke.width / 2;
        local.r.left -= h;
        local.r.right += h;
        local.r.top += h;
        local.r.bottom -= h;
    }
    if (local.any) {
        box.add({local.r.left, local.r.top});
        box.add({local.r.right, local.r.bottom});
    }
}

// Hidden or guide art adds nothing, and neither does anything inside it. Children are always added
// with the same matrix.
void BoundsInto(const ArtNode* art, const VtgMatrix& m, int32_t option, Box& box) {
    const ArtState& s = art->s;
    if ((s.attributes & (kVtgArtHidden | kVtgArtGuide)) != 0)
        return;
    switch (s.kind) {
    case kVtgArtPath:
    case kVtgArtBrushedPath:
        PathBounds(s, m, option, box);
        break;
    case kVtgArtPlugin:
        if (s.plugin.result != nullptr)
            BoundsInto(s.plugin.result, m, option, box);
        break;
    case kVtgArtSymbolInstance:
        // What the instance shows: its symbol's definition, placed.
        if (const SymbolNode* symbol = SymbolOf(art); symbol != nullptr) {
            if (symbol->definition != nullptr)
                BoundsInto(symbol->definition, Concat(InstancePlacement(art), m), option, box);
            break;
        }
        [[fallthrough]];
    case kVtgArtPlaced:
    case kVtgArtRaster:
    case kVtgArtTextFrame:
    case kVtgArtPointText:
    case kVtgArtMesh:
    case kVtgArtEnvelope:
        // A box with zero width and zero height adds nothing. The corners go through the art's own
        // matrix, then `m`.
        if (s.box.left != s.box.right || s.box.top != s.box.bottom) {
            const VtgMatrix mm = Concat(s.matrix, m);
            box.add(Apply(mm, {s.box.left, s.box.top}));
            box.add(Apply(mm, {s.box.right, s.box.top}));
            box.add(Apply(mm, {s.box.left, s.box.bottom}));
            box.add(Apply(mm, {s.box.right, s.box.bottom}));
        }
        break;
    default:
        break;
    }
    for (const ArtNode* c : s.children)
        BoundsInto(c, m, option, box);
}

// The paint's matrix is followed by `m`, so the paint moves with the art.
void TransformColor(VtgColor& c, const VtgMatrix& m) {
    c.paintMatrix = Concat(c.paintMatrix, m);
}

} // namespace

// Gives false and a zero rectangle when nothing added a point.
bool Bounds(const ArtNode* art, const VtgMatrix& m, int32_t option, VtgRect& out) {
    Box box;
    BoundsInto(art, m, option, box);
    out = box.any ? box.r : VtgRect{0, 0, 0, 0};
    return box.any;
}

void TransformArt(ArtNode* art, const VtgMatrix& m, double lineScale, int32_t options) {
    Touch(art);
    ArtState& s = art->s;
    // Segments and the user-space matrix move. Kinds other than path, group and compound path also
    // take `m` into their own matrix.
    if ((options & kVtgTransformObjects) != 0) {
        s.userSpace = Concat(s.userSpace, m);
        for (PathSegment& seg : s.segments) {
            seg.anchor = Apply(m, seg.anchor);
            seg.in = Apply(m, seg.in);
            seg.out = Apply(m, seg.out);
        }
        if (s.kind != kVtgArtPath && s.kind != kVtgArtGroup && s.kind != kVtgArtCompoundPath)
            s.matrix = Concat(s.matrix, m);
    }
    VtgColor& fill = s.style.fill.color;
    VtgColor& stroke = s.style.stroke.color;
    if ((options & kVtgTransformFillGradients) != 0 && fill.kind == kVtgColorGradient)
        TransformColor(fill, m);
    if ((options & kVtgTransformFillPatterns) != 0 && fill.kind == kVtgColorPattern)
        TransformColor(fill, m);
    if ((options & kVtgTransformStrokeGradients) != 0 && stroke.kind == kVtgColorGradient)
        TransformColor(stroke, m);
    if ((options & kVtgTransformStrokePatterns) != 0 && stroke.kind == kVtgColorPattern)
        TransformColor(stroke, m);
    // The magnitude of `lineScale` is used, so a flipping scale still gives positive widths and
    // dashes.
    if ((options & kVtgTransformLineWidths) != 0) {
        s.style.stroke.width *= std::fabs(lineScale);
        for (int i = 0; i < s.style.stroke.dashCount && i < kVtgMaxDashes; ++i)
            s.style.stroke.dash[i] *= std::fabs(lineScale);
    }
    // The same transform and options reach every child and both plug-in groups.
    for (ArtNode* c : s.children)
        TransformArt(c, m, lineScale, options);
    if (s.kind == kVtgArtPlugin) {
        if (s.plugin.edit != nullptr)
            TransformArt(s.plugin.edit, m, lineScale, options);
        if (s.plugin.result != nullptr)
            TransformArt(s.plugin.result, m, lineScale, options);
    }
}

} // namespace hostapp::doc
