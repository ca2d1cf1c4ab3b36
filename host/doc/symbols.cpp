// The symbol library of a document.
#include "host/doc/symbols.hpp"

#include <algorithm>
#include <cstring>

#include "host/api/vtg_art_suite.h"
#include "host/doc/art.hpp"

namespace hostapp::doc {

namespace {

// A file's symbol space has y pointing down; the definition's points up.
constexpr VtgMatrix kFlip{1, 0, 0, -1, 0, 0};

// Appends the object's bytes exactly as they lie in memory, so two descriptions are equal only
// when every appended byte is equal.
void Append(std::string& out, const void* data, size_t size) {
    out.append(static_cast<const char*>(data), size);
}

// The color's fields always go in the same order, so an unchanged color always adds the same
// bytes.
void AppendColor(std::string& out, const VtgColor& c) {
    Append(out, &c.kind, sizeof c.kind);
    Append(out, c.c, sizeof c.c);
    Append(out, &c.tint, sizeof c.tint);
    Append(out, &c.gradient, sizeof c.gradient);
    Append(out, &c.paintMatrix, sizeof c.paintMatrix);
}

// What an instance shows of a definition: geometry, paint and placement.
void Describe(const ArtNode* art, std::string& out) {
    // Lengths are written before the segment list and the child list, so that different splits of
    // the same bytes cannot give equal descriptions. Only each segment's anchor and two handles go
    // in.
    const ArtState& s = art->s;
    Append(out, &s.kind, sizeof s.kind);
    Append(out, &s.closed, sizeof s.closed);
    Append(out, &s.attributes, sizeof s.attributes);
    Append(out, &s.opacity, sizeof s.opacity);
    const size_t n = s.segments.size();
    Append(out, &n, sizeof n);
    for (const PathSegment& seg : s.segments) {
        Append(out, &seg.anchor, sizeof seg.anchor);
        Append(out, &seg.in, sizeof seg.in);
        Append(out, &seg.out, sizeof seg.out);
    }
    Append(out, &s.style.fill.on, sizeof s.style.fill.on);
    AppendColor(out, s.style.fill.color);
    Append(out, &s.style.stroke.on, sizeof s.style.stroke.on);
    AppendColor(out, s.style.stroke.color);
    Append(out, &s.style.stroke.width, sizeof s.style.stroke.width);
    Append(out, &s.matrix, sizeof s.matrix);
    out += s.symbolId;
    out += s.xml;
    for (const auto& [k, v] : s.extra)
        out += k + "=" + v + ";";
    const size_t children = s.children.size();
    Append(out, &children, sizeof children);
    for (const ArtNode* c : s.children)
        Describe(c, out);
}

// The NUL keeps the name apart from the art's bytes. A description therefore always has at least
// one character, even without a definition, and an empty `reported` in TakeSymbolChanges can only
// mean "never reported".
std::string DescriptionOf(const SymbolNode& symbol) {
    std::string out = symbol.name;
    out += '\0';
    if (symbol.definition != nullptr)
        Describe(symbol.definition, out);
    return out;
}

// An instance whose symbol is no longer found does not count as expandable, so it stays as it is.
bool Expandable(const ArtNode* a, int32_t options) {
    switch (a->s.kind) {
    case kVtgArtPlugin:
        return (options & kVtgExpandPluginArt) != 0;
    case kVtgArtPointText:
    case kVtgArtTextFrame:
        return (options & kVtgExpandText) != 0;
    case kVtgArtSymbolInstance:
        return (options & kVtgExpandSymbols) != 0 && SymbolOf(a) != nullptr;
    default:
        return false;
    }
}

// The plain art that replaces one expandable art, placed where it was.
ErrorCode ExpandOne(ArtNode*& art, int32_t options, TextOutliner outline) {
    // Text is handed to the outliner. Without an outliner it stays in place and the call still
    // succeeds.
    Document& d = *art->document;
    if (art->s.kind == kVtgArtPointText || art->s.kind == kVtgArtTextFrame)
        return outline != nullptr ? outline(art) : kNoErr;
    ArtNode* group = nullptr;
    if (art->s.kind == kVtgArtPlugin) {
        // Plugin art with no result has nothing to show, so it is left as it is.
        if (art->s.plugin.result == nullptr)
            return kNoErr;
        group = CopyTree(d, art->s.plugin.result);
    } else {
        const SymbolNode* symbol = SymbolOf(art);
        // SymbolOf was checked non-null by Expandable before this art was chosen. The copy is then
        // moved from definition space to where the instance showed it.
        group = CopyDefinition(d, *symbol);
        TransformArt(group, InstancePlacement(art), 1, kVtgTransformAll);
    }
    group->s.opacity = art->s.opacity;
    group->s.name = art->s.name;
    // The replacement is placed above the art before the art is deleted, so it takes the art's
    // place in the stacking order.
    if (ErrorCode e = Place(d, group, kVtgPlaceAbove, art))
        return e;
    if (ErrorCode e = DeleteArt(art))
        return e;
    // The caller's pointer now names the replacement; ExpandArt relies on this when the top art
    // itself was expanded.
    art = group;
    (void)options;
    return kNoErr;
}

} // namespace

// A linear search returning the first living symbol with that name.
SymbolNode* FindSymbol(const Document& document, const std::string& name) {
    for (SymbolNode* s : document.symbols)
        if (s->alive && s->name == name)
            return s;
    return nullptr;
}

// Returns null for any other kind of art, for art without a document, and for an empty symbol id.
SymbolNode* SymbolOf(const ArtNode* instance) {
    if (instance == nullptr || instance->s.kind != kVtgArtSymbolInstance ||
        instance->document == nullptr || instance->s.symbolId.empty())
        return nullptr;
    return FindSymbol(*instance->document, instance->s.symbolId);
}

VtgMatrix InstancePlacement(const ArtNode* instance) {
    // Combines three parts: the y flip, the move to the box's left and top, and the instance's own
    // matrix.
    const VtgMatrix move{1, 0, 0, 1, instance->s.box.left, instance->s.box.top};
    return Concat(Concat(kFlip, move), instance->s.matrix);
}

// With the box at zero and the matrix set to the flip combined with `placement`, InstancePlacement
// gives back `placement`, because the flip applied twice cancels out.
void SetInstance(ArtNode* instance, const SymbolNode& symbol, const VtgMatrix& placement) {
    Touch(instance);
    ArtState& s = instance->s;
    s.symbolId = symbol.name;
    s.box = VtgRect{0, 0, 0, 0};
    s.matrix = Concat(kFlip, placement);
    s.xml.clear();
    // Any old link or x/y offset is removed so it cannot override the new placement; the new href
    // then goes first.
    s.extra.erase(std::remove_if(s.extra.begin(), s.extra.end(),
                                 [](const XmlAttr& a) {
                                     return a.first == "href" || a.first == "xlink:href" ||
                                            a.first == "x" || a.first == "y";
                                 }),
                  s.extra.end());
    s.extra.insert(s.extra.begin(), XmlAttr{"href", "#" + symbol.name});
}

ArtNode* CopyDefinition(Document& document, const SymbolNode& symbol) {
    ArtNode* copy = CopyTree(document, symbol.definition);
    // Cleared so that the copy does not carry the definition's id.
    copy->s.name.clear();
    return copy;
}

ErrorCode ExpandArt(ArtNode* art, int32_t options, int32_t steps, TextOutliner outline) {
    if (steps < 1)
        return kBadParameterErr;
    // Each round gathers its targets before expanding any of them. Art produced in this round is
    // only looked at in the next round: an instance whose definition holds another instance needs
    // steps = 2 to reach plain art. The loop stops early once a round finds nothing.
    for (int round = 0; round < steps; ++round) {
        std::vector<ArtNode*> found;
        bool any = false;
        if (Expandable(art, options)) {
            found.push_back(art);
        } else if (IsContainer(art->s.kind)) {
            // Collects the outermost expandable art: the walk does not look inside art it found,
            // nor inside non-containers.
            Walk(art, false, [&](ArtNode* a) {
                if (a != art && Expandable(a, options)) {
                    found.push_back(a);
                    return false;
                }
                return a == art || IsContainer(a->s.kind);
            });
        }
        for (ArtNode* a : found) {
            ArtNode* replaced = a;
            if (ErrorCode e = ExpandOne(replaced, options, outline))
                return e;
            if (a == art)
                art = replaced;
            any = true;
        }
        if (!any)
            break;
    }
    return kNoErr;
}

int DeleteSymbol(Document& document, SymbolNode* symbol) {
    // Counts living instances in living layers that name the symbol, before the symbol is removed.
    int instances = 0;
    for (LayerNode* l : document.layers)
        if (l->alive && l->group != nullptr)
            Walk(l->group, true, [&](ArtNode* a) {
                if (a->s.alive && a->s.kind == kVtgArtSymbolInstance &&
                    a->s.symbolId == symbol->name)
                    ++instances;
                return true;
            });
    symbol->alive = false;
    auto& v = document.symbols;
    v.erase(std::remove(v.begin(), v.end(), symbol), v.end());
    auto& sel = document.selectedSymbols;
    sel.erase(std::remove(sel.begin(), sel.end(), symbol), sel.end());
    // The symbol is not freed but kept in the deleted list, so that TakeSymbolChanges can report
    // it.
    document.deletedSymbols.push_back(symbol);
    return instances;
}

bool SelectSymbols(Document& document, const std::vector<std::string>& names, std::string& reason) {
    // Chosen before anything changes, so a failure leaves the selection as it was. Duplicate names
    // count once.
    std::vector<SymbolNode*> chosen;
    for (const std::string& name : names) {
        SymbolNode* s = FindSymbol(document, name);
        if (s == nullptr) {
            std::string known;
            for (const SymbolNode* k : document.symbols)
                known += (known.empty() ? "" : " ") + k->name;
            reason = "no symbol named \"" + name +
                     "\" (the document's symbols: " + (known.empty() ? "none" : known) + ")";
            return false;
        }
        if (std::find(chosen.begin(), chosen.end(), s) == chosen.end())
            chosen.push_back(s);
    }
    document.selectedSymbols.clear();
    // The selection follows library order, not the order of `names`: with library a,b,c and names
    // {"b","a","b"}, the selection is a,b.
    for (SymbolNode* s : document.symbols)
        if (std::find(chosen.begin(), chosen.end(), s) != chosen.end())
            document.selectedSymbols.push_back(s);
    return true;
}

void FillSymbol(SymbolNode& symbol, const VtgColor& color) {
    // Paths and compound paths get the color and are not walked into. Each member of a compound
    // path receives the whole fill.
    Walk(symbol.definition, false, [&](ArtNode* a) {
        if (a->s.kind == kVtgArtPath || a->s.kind == kVtgArtCompoundPath) {
            Touch(a);
            a->s.style.fill.on = 1;
            a->s.style.fill.color = color;
            for (ArtNode* member : a->s.children) {
                Touch(member);
                member->s.style.fill = a->s.style.fill;
            }
            return false;
        }
        return true;
    });
}

std::vector<VtgSymbolChange> TakeSymbolChanges(Document& document) {
    std::vector<VtgSymbolChange> changes;
    for (SymbolNode* s : document.symbols) {
        std::string now = DescriptionOf(*s);
        // An empty report means the symbol is new. A symbol added and then deleted between two
        // calls appears only as deleted.
        if (s->reported.empty())
            changes.push_back({DocStore::handle(s), kVtgSymbolAdded});
        else if (s->reported != now)
            changes.push_back({DocStore::handle(s), kVtgSymbolDefinitionChanged});
        s->reported = std::move(now);
    }
    for (SymbolNode* s : document.deletedSymbols)
        changes.push_back({DocStore::handle(s), kVtgSymbolDeleted});
    // Each deletion is reported once.
    document.deletedSymbols.clear();
    return changes;
}

void MarkSymbolsReported(Document& document) {
    // Sets the baseline, so that the next TakeSymbolChanges reports only later changes; any
    // pending deletions are dropped.
    for (SymbolNode* s : document.symbols)
        s->reported = DescriptionOf(*s);
    document.deletedSymbols.clear();
}

} // namespace hostapp::doc
