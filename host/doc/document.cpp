/*
 * Implements the DocStore registries and the undo machinery that document.hpp declares. Each new
 * record is appended to its registry after taking the registry's size as its index, so a handle is
 * that index + 1 and Decode maps it back. Lookups then refuse records that are dead or belong to a
 * closed document. Closing frees a document's art records but only marks its other records dead,
 * so every index stays valid. Undo rests on Touch copying an art's state once per transaction into
 * Document::pending; RevertPending, Undo and Redo all swap saved and live states, and Commit files
 * the pending transaction as a step.
 */
#include "host/doc/document.hpp"

#include <algorithm>

#include "host/doc/art.hpp"

namespace hostapp::doc {

// Value-initialising `s` zeroes every field not set below, so both paint matrices have to be set
// to kIdentity explicitly.
VtgPathStyle DefaultPathStyle() {
    VtgPathStyle s{};
    s.fill.on = 0;
    s.fill.color.kind = kVtgColorNone;
    s.fill.color.paintMatrix = kIdentity;
    s.stroke.on = 1;
    s.stroke.color.kind = kVtgColorGray;
    s.stroke.color.c[0] = 1; // black
    s.stroke.color.paintMatrix = kIdentity;
    s.stroke.width = 1;
    s.stroke.miterLimit = 4;
    return s;
}

// Starts from the path style so stroke width and miter limit carry over; only the paint flips, and
// the stroke's gray component is cleared along with its kind.
VtgPathStyle DefaultTextStyle() {
    VtgPathStyle s = DefaultPathStyle();
    s.fill.on = 1;
    s.fill.color.kind = kVtgColorRGB; // black
    s.stroke.on = 0;
    s.stroke.color.kind = kVtgColorNone;
    s.stroke.color.c[0] = 0;
    return s;
}

// The index is taken before push_back, so it equals the record's position. The view gets its own
// index from views_, apart from the document's. Its origin is (0, height), e.g. (0, 792) for a 612
// x 792 page.
Document* DocStore::newBlankDocument(double width, double height) {
    auto d = std::make_unique<Document>();
    d->index = static_cast<uint32_t>(documents_.size());
    d->store = this;
    d->width = width;
    d->height = height;
    d->defaultStyle = DefaultPathStyle();
    d->currentFill = d->defaultStyle.fill;
    d->currentStroke = d->defaultStyle.stroke;
    auto v = std::make_unique<ViewState>();
    v->index = static_cast<uint32_t>(views_.size());
    v->document = d.get();
    v->origin = {0, height};
    d->view = v.get();
    views_.push_back(std::move(v));
    documents_.push_back(std::move(d));
    current_ = documents_.back().get();
    return current_;
}

// newLayer does not list the layer in the document, so it is pushed here and made current. Its
// group art was made through newArt and is therefore already recorded in the pending transaction.
Document* DocStore::newDocument(double width, double height) {
    Document* d = newBlankDocument(width, height);
    LayerNode* l = newLayer(*d, "Layer 1");
    d->layers.push_back(l);
    d->currentLayer = l;
    return d;
}

// A null or already closed document is ignored, so closing twice is harmless. The pending, undo
// and redo transactions are dropped before any art is freed, since their maps are keyed by ArtNode
// pointers that would otherwise dangle.
void DocStore::close(Document* document) {
    if (document == nullptr || !document->open)
        return;
    document->open = false;
    document->pending = {};
    document->undoStack.clear();
    document->redoStack.clear();
    // Its records go; their handles stay dead (an index is never reused),
    // so a closed document keeps nothing for the process's life. Dictionaries
    // of its art lose their owner first: a new art at a freed address must
    // not find them.
    for (const auto& d : dictionaries_)
        if (d->owner != nullptr && d->owner->document == document) {
            d->owner = nullptr;
            d->alive = false;
            d->entries.clear();
        }
    for (const auto& s : symbols_)
        if (s->document == document) {
            // The definition pointer is cleared because its group art is freed just below.
            s->alive = false;
            s->definition = nullptr;
            s->extra.clear();
            s->reported.clear();
        }
    // reset() leaves a null slot rather than erasing it, so later indices keep their positions and
    // Decode returns null for this one, giving kDeadHandleErr.
    for (auto& a : arts_)
        if (a != nullptr && a->document == document)
            a.reset();
    for (const auto& l : layers_)
        if (l->document == document) {
            // Layer records are kept but lose their group, whose art is freed above; layer() also
            // fails once document->layers is cleared below.
            l->alive = false;
            l->group = nullptr;
        }
    for (const auto& g : gradients_)
        if (g->document == document)
            g->stops.clear();
    document->layers.clear();
    document->currentLayer = nullptr;
    document->gradients.clear();
    document->symbols.clear();
    document->selectedSymbols.clear();
    document->deletedSymbols.clear();
    document->rootExtra.clear();
    document->prolog.clear();
    document->epilog.clear();
    document->defs.clear();
    document->outside.clear();
    document->sheetProperties.clear();
    // Falls back to the most recently created document that is still open, or null when none is.
    if (current_ == document) {
        current_ = nullptr;
        for (auto it = documents_.rbegin(); it != documents_.rend(); ++it)
            if ((*it)->open) {
                current_ = it->get();
                break;
            }
    }
}

size_t DocStore::liveArtRecords() const {
    return static_cast<size_t>(
        std::count_if(arts_.begin(), arts_.end(), [](const auto& a) { return a != nullptr; }));
}

std::vector<Document*> DocStore::openDocuments() const {
    std::vector<Document*> out;
    for (const auto& d : documents_)
        if (d->open)
            out.push_back(d.get());
    return out;
}

// Path-like kinds take the document's default style and text kinds the text style; every other
// kind keeps a value-initialised style.
ArtNode* DocStore::newArt(Document& document, int32_t kind) {
    auto n = std::make_unique<ArtNode>();
    n->index = static_cast<uint32_t>(arts_.size());
    n->document = &document;
    n->s.alive = true;
    n->s.kind = kind;
    if (kind == kVtgArtPath || kind == kVtgArtCompoundPath || kind == kVtgArtBrushedPath ||
        kind == kVtgArtEnvelope)
        n->s.style = document.defaultStyle;
    if (kind == kVtgArtPointText || kind == kVtgArtTextFrame)
        n->s.style = DefaultTextStyle();
    arts_.push_back(std::move(n));
    ArtNode* art = arts_.back().get();
    // Created art did not exist before the transaction: reverting kills it.
    ArtState before;
    // `before` has alive false, and Touch never replaces an existing entry, so later edits in the
    // same transaction keep this not-yet-existing state.
    document.pending.saved.emplace(art, std::move(before));
    return art;
}

// The back-pointer from group to layer is what marks the group as a layer group.
LayerNode* DocStore::newLayer(Document& document, const std::string& name) {
    auto l = std::make_unique<LayerNode>();
    l->index = static_cast<uint32_t>(layers_.size());
    l->document = &document;
    l->name = name;
    l->group = newArt(document, kVtgArtGroup);
    l->group->layer = l.get();
    layers_.push_back(std::move(l));
    return layers_.back().get();
}

// The scan covers every dictionary ever made, dead ones included, since none is ever removed. A
// closed document's dictionaries have a null owner, so they can never match here.
DictNode* DocStore::dictionaryOf(ArtNode* art) {
    for (const auto& d : dictionaries_) // an art has at most one
        if (d->owner == art)
            return d.get();
    auto d = std::make_unique<DictNode>();
    d->index = static_cast<uint32_t>(dictionaries_.size());
    d->owner = art;
    dictionaries_.push_back(std::move(d));
    return dictionaries_.back().get();
}

// Without an owner, only its own alive flag decides whether dictionary() accepts it.
DictNode* DocStore::newDictionary() {
    auto d = std::make_unique<DictNode>();
    d->index = static_cast<uint32_t>(dictionaries_.size());
    dictionaries_.push_back(std::move(d));
    return dictionaries_.back().get();
}

GradientNode* DocStore::newGradient(Document& document) {
    auto g = std::make_unique<GradientNode>();
    g->index = static_cast<uint32_t>(gradients_.size());
    g->document = &document;
    gradients_.push_back(std::move(g));
    document.gradients.push_back(gradients_.back().get());
    return gradients_.back().get();
}

// The definition group is made through newArt, so it joins the pending transaction, but it has no
// parent and lies in no layer.
SymbolNode* DocStore::newSymbol(Document& document, const std::string& name) {
    auto n = std::make_unique<SymbolNode>();
    n->index = static_cast<uint32_t>(symbols_.size());
    n->document = &document;
    n->name = name;
    n->definition = newArt(document, kVtgArtGroup);
    symbols_.push_back(std::move(n));
    document.symbols.push_back(symbols_.back().get());
    return symbols_.back().get();
}

ErrorCode DocStore::symbol(SymbolHandle h, SymbolNode*& out) const {
    out = nullptr;
    if (h == nullptr)
        return kBadParameterErr;
    SymbolNode* n = Decode(symbols_, h);
    if (n == nullptr || !n->alive || !n->document->open)
        return kDeadHandleErr;
    out = n;
    return kNoErr;
}

ErrorCode DocStore::art(ArtHandle h, ArtNode*& out) const {
    out = nullptr;
    if (h == nullptr)
        return kBadParameterErr;
    ArtNode* n = Decode(arts_, h);
    // An art whose creation was reverted has s.alive false and is reported dead, even though its
    // record remains.
    if (n == nullptr || !n->s.alive || !n->document->open)
        return kDeadHandleErr;
    out = n;
    return kNoErr;
}

ErrorCode DocStore::layer(LayerHandle h, LayerNode*& out) const {
    out = nullptr;
    if (h == nullptr)
        return kBadParameterErr;
    LayerNode* n = Decode(layers_, h);
    if (n == nullptr || !n->document->open)
        return kDeadHandleErr;
    // A layer counts as live only while its document lists it. A layer removed, or undone away by
    // a swap of the layer list, reads as dead, and it comes back if redo restores the list.
    const auto& ls = n->document->layers;
    if (std::find(ls.begin(), ls.end(), n) == ls.end())
        return kDeadHandleErr;
    out = n;
    return kNoErr;
}

ErrorCode DocStore::dictionary(DictionaryHandle h, DictNode*& out) const {
    out = nullptr;
    if (h == nullptr)
        return kBadParameterErr;
    DictNode* n = Decode(dictionaries_, h);
    if (n == nullptr || !n->alive)
        return kDeadHandleErr;
    // An art's dictionary dies with its owner: it is refused when the owner is dead or the owner's
    // document is closed.
    if (n->owner != nullptr && (!n->owner->s.alive || !n->owner->document->open))
        return kDeadHandleErr;
    out = n;
    return kNoErr;
}

ErrorCode DocStore::gradient(GradientHandle h, GradientNode*& out) const {
    out = nullptr;
    if (h == nullptr)
        return kBadParameterErr;
    GradientNode* n = Decode(gradients_, h);
    if (n == nullptr || !n->document->open)
        return kDeadHandleErr;
    out = n;
    return kNoErr;
}

ErrorCode DocStore::view(ViewHandle h, ViewState*& out) const {
    out = nullptr;
    if (h == nullptr)
        return kBadParameterErr;
    ViewState* n = Decode(views_, h);
    if (n == nullptr || !n->document->open)
        return kDeadHandleErr;
    out = n;
    return kNoErr;
}

// --- undo ----------------------------------------------------------------------

void Touch(ArtNode* art) {
    Transaction& t = art->document->pending;
    // Only the first Touch in a transaction saves, so the state from before the transaction wins
    // over any later one.
    if (t.saved.find(art) == t.saved.end())
        t.saved.emplace(art, art->s);
}

void TouchLayers(Document& document) {
    Transaction& t = document.pending;
    // As with Touch, the layer list and current layer are saved only once per transaction.
    if (!t.layersSaved) {
        t.layersSaved = true;
        t.layers = document.layers;
        t.currentLayer = document.currentLayer;
    }
}

namespace {

// Swaps the saved states with the current ones: applying a transaction twice
// restores where one started.
void Swap(Document& document, Transaction& t) {
    // Example: an art saved at width 1 and now at width 2 swaps to width 1, and the transaction
    // then holds width 2, ready to redo.
    for (auto& [art, state] : t.saved)
        std::swap(art->s, state);
    if (t.layersSaved) {
        std::swap(document.layers, t.layers);
        std::swap(document.currentLayer, t.currentLayer);
    }
}

} // namespace

void RevertPending(Document& document) {
    Transaction& t = document.pending;
    Swap(document, t);
    // The undo and redo texts and the kind survive the revert, so later changes stay in the same
    // labelled step.
    Transaction fresh;
    fresh.undoText = t.undoText;
    fresh.redoText = t.redoText;
    fresh.kind = t.kind;
    t = std::move(fresh);
}

void Commit(Document& document) {
    Transaction t = std::move(document.pending);
    document.pending = {};
    if (t.empty())
        return;
    // The redo history goes for any non-empty commit, one-shot documents included.
    document.redoStack.clear();
    if (document.oneShot) {
        document.undoStack.clear();
        return;
    }
    // A silent step with no earlier step falls through and is pushed as a step of its own.
    if (t.kind == kVtgUndoSilent && !document.undoStack.empty()) {
        Transaction& prev = document.undoStack.back();
        // The earlier step's saved states are older: they win.
        for (auto& [art, state] : t.saved)
            prev.saved.emplace(art, std::move(state));
        // Like the art states, the earlier step's layer list wins if it already saved one.
        if (t.layersSaved && !prev.layersSaved) {
            prev.layersSaved = true;
            prev.layers = std::move(t.layers);
            prev.currentLayer = t.currentLayer;
        }
        return;
    }
    document.undoStack.push_back(std::move(t));
}

bool Undo(Document& document) {
    // Committing first turns uncommitted changes into the step that gets undone.
    Commit(document);
    if (document.undoStack.empty())
        return false;
    Transaction t = std::move(document.undoStack.back());
    document.undoStack.pop_back();
    Swap(document, t);
    document.redoStack.push_back(std::move(t));
    return true;
}

bool Redo(Document& document) {
    if (document.redoStack.empty())
        return false;
    Transaction t = std::move(document.redoStack.back());
    document.redoStack.pop_back();
    // Swapping again restores the post-change states and stores the earlier ones, so the step can
    // be undone once more.
    Swap(document, t);
    document.undoStack.push_back(std::move(t));
    return true;
}

} // namespace hostapp::doc
