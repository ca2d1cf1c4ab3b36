// Regeneration of plug-in art after its source or its data changed.
#include "host/live_updates.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/api/vtg_symbol_suite.h"
#include "host/code_text.hpp"
#include "host/doc/art.hpp"
#include "host/doc/symbols.hpp"
#include "host/effects/live_effects.hpp"
#include "host/host.hpp"
#include "host/plugin_groups.hpp"

namespace hostapp {

namespace {

using doc::ArtNode;

// A 128-bit hash of a stream of bytes fed in pieces of any size. A live
// object's source can be as large as the document, so what it was generated
// from is kept as this hash rather than as a copy of its bytes.
class StreamHash {
public:
    void append(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        total_ += size;
        while (size > 0) {
            const size_t take = std::min(size, sizeof word_ - used_);
            std::memcpy(reinterpret_cast<unsigned char*>(&word_) + used_, p, take);
            used_ += take;
            p += take;
            size -= take;
            if (used_ == sizeof word_) {
                mix(word_);
                word_ = 0;
                used_ = 0;
            }
        }
    }
    void append(const std::string& text) {
        const size_t n = text.size();
        append(&n, sizeof n);
        append(text.data(), n);
    }
    Host::LiveFingerprint result() {
        mix(word_);
        mix(total_);
        return {Finish(a_), Finish(b_ ^ a_)};
    }

private:
    // Two chains with different multipliers: a change has to fool both.
    void mix(uint64_t w) {
        a_ = std::rotl((a_ ^ w) * 0x9E3779B97F4A7C15u, 31);
        b_ = std::rotl((b_ + w) * 0xC2B2AE3D27D4EB4Fu, 27) ^ a_;
    }
    static uint64_t Finish(uint64_t h) {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDu;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53u;
        return h ^ (h >> 33);
    }

    uint64_t a_ = 0x243F6A8885A308D3u, b_ = 0x13198A2E03707344u;
    uint64_t word_ = 0, total_ = 0;
    size_t used_ = 0;
};

// What regeneration depends on: the data and the living edit art.
void Fingerprint(const ArtNode* art, StreamHash& out) {
    const doc::ArtState& s = art->s;
    out.append(&s.kind, sizeof s.kind);
    out.append(&s.closed, sizeof s.closed);
    const size_t n = s.segments.size();
    out.append(&n, sizeof n);
    out.append(s.segments.data(), n * sizeof(PathSegment));
    out.append(&s.matrix, sizeof s.matrix);
    out.append(s.text);
    const size_t children = s.children.size();
    out.append(&children, sizeof children);
    for (const ArtNode* c : s.children)
        if (c->s.alive)
            Fingerprint(c, out);
    if (s.kind == kVtgArtPlugin) {
        out.append(s.plugin.groupName);
        out.append(&s.plugin.dataMajor, sizeof s.plugin.dataMajor);
        out.append(&s.plugin.dataMinor, sizeof s.plugin.dataMinor);
        const size_t bytes = s.plugin.data.size();
        out.append(&bytes, sizeof bytes);
        out.append(s.plugin.data.data(), bytes);
        if (s.plugin.edit != nullptr)
            Fingerprint(s.plugin.edit, out);
    }
}

Host::LiveFingerprint FingerprintOf(const ArtNode* art) {
    StreamHash hash;
    Fingerprint(art, hash);
    return hash.result();
}

int Depth(const ArtNode* art) {
    int depth = 0;
    for (const ArtNode* a = art->s.parent; a != nullptr; a = a->s.parent)
        ++depth;
    return depth;
}

// The plug-in art whose edit group holds `art` (or `art` itself), every one
// up the tree.
// Adds the plug-in art holding `art` (itself included) to `out`, each once:
// `listed` holds what `out` holds, so that a step touching thousands of
// objects takes time in proportion to them.
void OwnersOf(ArtNode* art, std::vector<ArtNode*>& out, std::unordered_set<ArtNode*>& listed) {
    for (ArtNode* a = art; a != nullptr; a = a->s.parent)
        if (a->s.alive && a->s.kind == kVtgArtPlugin && listed.insert(a).second)
            out.push_back(a);
}

ErrorCode UpdateList(Host& host, std::vector<ArtNode*>& arts, bool onlyChanged) {
    // Inner objects first: an outer one generates from their results.
    std::stable_sort(arts.begin(), arts.end(),
                     [](const ArtNode* a, const ArtNode* b) { return Depth(a) > Depth(b); });
    ErrorCode first = kNoErr;
    for (ArtNode* art : arts) {
        if (!art->s.alive || doc::RootOf(art) == nullptr)
            continue;
        auto& seen = host.liveFingerprints();
        auto it = seen.find(art);
        if (onlyChanged && it != seen.end() && it->second == FingerprintOf(art))
            continue;
        ErrorCode err = UpdatePluginArt(host, art);
        // What the result now stands for, with whatever the generator did.
        seen[art] = FingerprintOf(art);
        if (err != kNoErr)
            host.liveFailures()[art] = err;
        else
            host.liveFailures().erase(art);
        if (err != kNoErr && first == kNoErr)
            first = err;
    }
    return first;
}

std::vector<ArtNode*> PluginArtOf(doc::Document& document) {
    std::vector<ArtNode*> arts;
    for (doc::LayerNode* layer : document.layers)
        if (layer->group != nullptr)
            doc::Walk(layer->group, true, [&](ArtNode* a) {
                if (a->s.alive && a->s.kind == kVtgArtPlugin)
                    arts.push_back(a);
                return true;
            });
    return arts;
}

} // namespace

ErrorCode UpdatePluginArt(Host& host, ArtNode* art) {
    if (art == nullptr || !art->s.alive || art->s.kind != kVtgArtPlugin || !host.loaded())
        return kNoErr;
    doc::PluginArtPart& p = art->s.plugin;
    PluginGroupHandle group = p.group;
    if (group == nullptr || !IsPluginGroup(&host, group))
        group = FindPluginGroup(&host, p.groupName);
    if (group == nullptr)
        return kNoErr;
    p.group = group;
    // Effects in the source that never ran run first: what they keep on their
    // art (Fractalize's seed) then goes into every copy the generator makes
    // of it, instead of each copy drawing its own.
    if (p.edit != nullptr) {
        std::vector<ArtNode*> unrendered;
        doc::Walk(p.edit, false, [&](ArtNode* a) {
            if (!a->s.effects.empty() && a->effectResult == nullptr)
                unrendered.push_back(a);
            return true;
        });
        for (auto it = unrendered.rbegin(); it != unrendered.rend(); ++it)
            effects::RenderArt(host, *it);
    }
    PluginGroupMessage message;
    std::memset(&message, 0, sizeof message);
    message.group = group;
    message.art = doc::DocStore::handle(art);
    if (ErrorCode err = host.send(kCallerPluginGroup, kSelectorNotifyEdits, &message))
        return err;
    std::memset(&message, 0, sizeof message);
    message.group = group;
    message.art = doc::DocStore::handle(art);
    return host.send(kCallerPluginGroup, kSelectorUpdate, &message);
}

ErrorCode UpdateAllPluginArt(Host& host, doc::Document& document) {
    std::vector<ArtNode*> arts = PluginArtOf(document);
    return UpdateList(host, arts, false);
}

ErrorCode UpdateStalePluginArt(Host& host, doc::Document& document) {
    std::vector<ArtNode*> arts = PluginArtOf(document);
    return UpdateList(host, arts, true);
}

namespace {

// How a message names plug-in art: its id, else the first id in its
// source, else its place in the document.
std::string NameOf(ArtNode* art) {
    if (!art->s.name.empty())
        return "\"" + art->s.name + "\"";
    std::string inner;
    if (art->s.plugin.edit != nullptr)
        doc::Walk(art->s.plugin.edit, true, [&](ArtNode* a) {
            if (inner.empty() && !a->s.name.empty())
                inner = a->s.name;
            return inner.empty();
        });
    if (!inner.empty())
        return "of \"" + inner + "\"";
    return "without id at depth " + std::to_string(Depth(art));
}

// Tells the symbol set notifiers what changed in the library. Plug-in art
// whose dictionary names a deleted symbol is generated again (into `arts`,
// its fingerprint forgotten): what it showed of the symbol is gone.
ErrorCode ReportSymbolChanges(Host& host, doc::Document& document, std::vector<ArtNode*>& arts) {
    std::vector<std::string> deleted;
    for (const doc::SymbolNode* s : document.deletedSymbols)
        deleted.push_back(s->name);
    const std::vector<VtgSymbolChange> changes = doc::TakeSymbolChanges(document);
    if (changes.empty())
        return kNoErr;
    if (!deleted.empty())
        for (ArtNode* art : PluginArtOf(document))
            for (const auto& [key, entry] : art->s.dictionary)
                if (entry.type == kVtgEntrySymbol &&
                    std::find(deleted.begin(), deleted.end(), entry.text) != deleted.end() &&
                    std::find(arts.begin(), arts.end(), art) == arts.end()) {
                    arts.push_back(art);
                    host.liveFingerprints().erase(art);
                }
    if (!host.started())
        return kNoErr;
    const VtgSymbolSetChange record{static_cast<int32_t>(changes.size()), changes.data()};
    return host.notify(kNotifySymbolSetChanged, &record);
}

} // namespace

ErrorCode UpdateChangedPluginArt(Host& host, doc::Document& document) {
    std::vector<ArtNode*> arts;
    if (ErrorCode err = ReportSymbolChanges(host, document, arts))
        return err;
    std::unordered_set<ArtNode*> listed(arts.begin(), arts.end());
    for (const auto& [art, state] : document.pending.saved)
        OwnersOf(art, arts, listed);
    if (arts.empty())
        return kNoErr;
    return UpdateList(host, arts, true);
}

void NoteRestoredPluginArt(Host& host, const doc::Transaction& step) {
    std::vector<ArtNode*> arts;
    std::unordered_set<ArtNode*> listed;
    for (const auto& [art, state] : step.saved)
        OwnersOf(art, arts, listed);
    for (ArtNode* art : arts)
        if (doc::RootOf(art) != nullptr)
            host.liveFingerprints()[art] = FingerprintOf(art);
}

std::vector<std::string> FailedRegenerations(Host& host, doc::Document& document) {
    std::vector<std::string> lines;
    for (doc::LayerNode* layer : document.layers)
        if (layer->alive && layer->group != nullptr)
            doc::Walk(layer->group, true, [&](ArtNode* a) {
                auto it = host.liveFailures().find(a);
                if (a->s.alive && it != host.liveFailures().end() && doc::RootOf(a) != nullptr)
                    lines.push_back("live object " + NameOf(a) +
                                    " was not regenerated: " + DescribeCode(it->second));
                return true;
            });
    return lines;
}

} // namespace hostapp
