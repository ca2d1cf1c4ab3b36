// The symbol library in SVG.
#include "host/svg/svg_symbols.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "host/doc/art.hpp"
#include "host/doc/symbols.hpp"
#include "host/svg/svg_codec.hpp"

namespace hostapp::svg {

namespace {

constexpr const char* kSymbolsKind = "symbols";

// IsSymbol: A <symbol> without an id, or with an empty one, is not taken into the library and
// stays in the tree as it was.
bool IsSymbol(pugi::xml_node n) {
    return n.type() == pugi::node_element && std::strcmp(n.name(), "symbol") == 0 &&
           n.attribute("id").value()[0] != '\0';
}

// Collect: Walks depth first in document order but does not descend into a symbol, so a nested
// symbol is read as part of its outer symbol's content rather than as a library entry.
void Collect(pugi::xml_node parent, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node c : parent.children()) {
        if (c.type() != pugi::node_element)
            continue;
        if (IsSymbol(c))
            out.push_back(c); // a symbol inside a symbol stays its content
        else
            Collect(c, out);
    }
}

// HasElements: Only element children count, so a <defs> left with nothing but blanks or comments
// is seen as empty.
bool HasElements(pugi::xml_node n) {
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element)
            return true;
    return false;
}

// The symbols whose definitions show symbol `s` (by index in `names`):
// the instances in its art.
std::vector<size_t> Uses(const doc::SymbolNode& s, const std::map<std::string, size_t>& index) {
    // Each instance found adds its symbol's index, so repeats appear more than once; instances
    // naming a symbol not in `index` are skipped.
    std::vector<size_t> out;
    if (s.definition == nullptr)
        return out;
    doc::Walk(s.definition, true, [&](doc::ArtNode* a) {
        if (a->s.kind == kVtgArtSymbolInstance)
            if (const auto it = index.find(a->s.symbolId); it != index.end())
                out.push_back(it->second);
        return true;
    });
    return out;
}

// A symbol that shows itself, directly or through others (every view of it
// would never end): its index and the symbols it goes through, or false.
bool FindCycle(const std::vector<doc::SymbolNode*>& symbols, size_t& first,
               std::vector<size_t>& through) {
    // emplace keeps the first index for a name that occurs twice.
    std::map<std::string, size_t> index;
    for (size_t i = 0; i < symbols.size(); ++i)
        index.emplace(symbols[i]->name, i);
    std::vector<std::vector<size_t>> uses(symbols.size());
    for (size_t i = 0; i < symbols.size(); ++i)
        uses[i] = Uses(*symbols[i], index);
    // Depth first without recursion: 0 unseen, 1 on the current path, 2 done.
    std::vector<int> state(symbols.size(), 0);
    // Each symbol is a start unless an earlier search already reached it; a state 2 symbol was
    // fully explored without finding a cycle and is not entered again. Example: A uses B and B
    // uses A; from A the path becomes (A),(B), B's use of A hits state 1, so first = A and through
    // = [B].
    for (size_t start = 0; start < symbols.size(); ++start) {
        if (state[start] != 0)
            continue;
        std::vector<std::pair<size_t, size_t>> path{{start, 0}}; // symbol, next use
        state[start] = 1;
        while (!path.empty()) {
            // `at` and `next` refer into `path`, so `next` is advanced before emplace_back can
            // reallocate the vector.
            auto& [at, next] = path.back();
            if (next == uses[at].size()) {
                state[at] = 2;
                path.pop_back();
                continue;
            }
            const size_t to = uses[at][next++];
            if (state[to] == 1) {
                // The target is on the path, so find_if always succeeds; the symbols after it on
                // the path form the cycle.
                auto from = std::find_if(path.begin(), path.end(),
                                         [&](const auto& p) { return p.first == to; });
                first = to;
                through.clear();
                for (++from; from != path.end(); ++from)
                    through.push_back(from->first);
                return true;
            }
            if (state[to] == 0) {
                state[to] = 1;
                path.emplace_back(to, 0);
            }
        }
    }
    return false;
}

} // namespace

bool ReadSymbols(pugi::xml_node root, doc::DocStore& store, doc::Document& document,
                 const SymbolContentReader& content, const SymbolRefusal& refuse) {
    std::vector<pugi::xml_node> found;
    Collect(root, found);
    // A symbol's id is its name; a later element whose id already names a symbol gets no entry of
    // its own.
    for (pugi::xml_node e : found) {
        const std::string name = e.attribute("id").value();
        if (doc::FindSymbol(document, name) != nullptr)
            continue; // a second element of one id: kept as the file has it
        doc::SymbolNode* symbol = store.newSymbol(document, name);
        // The id and the host's own vtg: attributes are not kept; every other attribute is stored
        // so that WriteSymbols puts it back.
        for (pugi::xml_attribute a : e.attributes())
            if (std::strcmp(a.name(), "id") != 0 && std::strncmp(a.name(), "vtg:", 4) != 0)
                symbol->extra.emplace_back(a.name(), a.value());
        // A failed read stops at once; symbols created before it stay in the document.
        if (!content(e, symbol->definition))
            return false;
    }
    size_t first = 0;
    std::vector<size_t> through;
    // The cycle check waits until every symbol is read, since a definition may use a symbol that
    // comes later in the file.
    if (FindCycle(document.symbols, first, through)) {
        const doc::SymbolNode* s = document.symbols[first];
        std::string reason = "symbol \"" + s->name + "\" uses itself";
        for (size_t i = 0; i < through.size(); ++i)
            reason += (i == 0 ? " through \"" : ", \"") + document.symbols[through[i]]->name + "\"";
        const auto element = std::find_if(found.begin(), found.end(), [&](pugi::xml_node e) {
            return s->name == e.attribute("id").value();
        });
        // The refusal points at the first element with the cycle's symbol id, or at the root when
        // none is found.
        return refuse(element != found.end() ? *element : root, reason);
    }
    // Elements are only taken out after the cycle check passes, so a refused file leaves its tree
    // untouched.
    for (pugi::xml_node e : found) {
        pugi::xml_node parent = e.parent();
        if (doc::FindSymbol(document, e.attribute("id").value()) == nullptr)
            continue;
        parent.remove_child(e);
        // Only a <defs> marked as this host's symbol container is removed, and only once it holds
        // no element.
        if (std::strcmp(parent.name(), "defs") == 0 &&
            std::strcmp(parent.attribute("vtg:kind").value(), kSymbolsKind) == 0 &&
            !HasElements(parent))
            parent.parent().remove_child(parent);
    }
    doc::MarkSymbolsReported(document);
    return true;
}

void WriteSymbols(const doc::Document& document, std::string& out,
                  const SymbolContentWriter& content) {
    if (document.symbols.empty())
        return;
    out += "  <defs vtg:kind=\"symbols\">\n";
    for (const doc::SymbolNode* s : document.symbols) {
        out += "    <symbol id=\"";
        AppendEscaped(out, s->name);
        out += '"';
        for (const auto& [k, v] : s->extra) {
            out += ' ' + k + "=\"";
            AppendEscaped(out, v);
            out += '"';
        }
        // A symbol with no definition or an empty one is written as a self-closing element.
        if (s->definition == nullptr || s->definition->s.children.empty()) {
            out += "/>\n";
            continue;
        }
        out += ">\n";
        // Depth 3 is six spaces, one level inside the four-space <symbol> line.
        content(s->definition, 3);
        out += "    </symbol>\n";
    }
    out += "  </defs>\n";
}

void SymbolIds(const doc::Document& document, std::set<std::string>& ids) {
    for (const doc::SymbolNode* s : document.symbols)
        ids.insert(s->name);
}

} // namespace hostapp::svg
