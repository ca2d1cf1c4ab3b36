// The symbol library in SVG.
#include "host/svg/svg_symbols.hpp"

#include <cstring>
#include <vector>

#include "host/doc/symbols.hpp"
#include "host/svg/svg_codec.hpp"

namespace hostapp::svg {

namespace {

constexpr const char* kSymbolsKind = "symbols";

bool IsSymbol(pugi::xml_node n) {
    return n.type() == pugi::node_element && std::strcmp(n.name(), "symbol") == 0 &&
           n.attribute("id").value()[0] != '\0';
}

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

bool HasElements(pugi::xml_node n) {
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element)
            return true;
    return false;
}

} // namespace

bool ReadSymbols(pugi::xml_node root, doc::DocStore& store, doc::Document& document,
                 const SymbolContentReader& content) {
    std::vector<pugi::xml_node> found;
    Collect(root, found);
    for (pugi::xml_node e : found) {
        const std::string name = e.attribute("id").value();
        if (doc::FindSymbol(document, name) != nullptr)
            continue; // a second element of one id: kept as the file has it
        doc::SymbolNode* symbol = store.newSymbol(document, name);
        for (pugi::xml_attribute a : e.attributes())
            if (std::strcmp(a.name(), "id") != 0 && std::strncmp(a.name(), "vtg:", 4) != 0)
                symbol->extra.emplace_back(a.name(), a.value());
        if (!content(e, symbol->definition))
            return false;
    }
    for (pugi::xml_node e : found) {
        pugi::xml_node parent = e.parent();
        if (doc::FindSymbol(document, e.attribute("id").value()) == nullptr)
            continue;
        parent.remove_child(e);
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
        if (s->definition == nullptr || s->definition->s.children.empty()) {
            out += "/>\n";
            continue;
        }
        out += ">\n";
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
