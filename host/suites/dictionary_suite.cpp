// The dictionary suite: typed entries of art and free-standing dictionaries,
// and string art tags.
#include "host/api/vtg_dictionary_suite.h"
#include "host/doc/symbols.hpp"
#include "host/suites/doc_helpers.hpp"
#include "host/suites/suites.hpp"

namespace hostapp {
namespace {

using doc::DictNode;
using doc::Entries;
using doc::Entry;
using docsuite::Art;

// Resolves the handle through the document store. `out` is cleared first, so every failure leaves
// the caller holding null. With no store the answer is kNoDocumentErr rather than a handle error.
ErrorCode Dict(DictionaryHandle h, DictNode*& out) {
    out = nullptr;
    if (docsuite::Store() == nullptr)
        return kNoDocumentErr;
    return docsuite::Store()->dictionary(h, out);
}

// The entries of a dictionary; for an art's dictionary the art is saved for
// undo first when `change` is set.
Entries& EntriesOf(DictNode* d, bool change) {
    // A dictionary owned by an art keeps no entries of its own; its entries are the art's
    // `s.dictionary`, so reads and writes go there and `d->entries` goes unused. Only a
    // free-standing dictionary uses `d->entries`.
    if (d->owner == nullptr)
        return d->entries;
    // The art is touched before the caller gets the container to write into, so what is saved for
    // undo is the state before the change.
    if (change)
        doc::Touch(d->owner);
    return d->owner->s.dictionary;
}

ErrorCode GetArtDictionary(ArtHandle art, DictionaryHandle* dictionary) {
    doc::ArtNode* a = nullptr;
    if (dictionary == nullptr)
        return kBadParameterErr;
    *dictionary = nullptr;
    // The output was cleared just above, so a handle that fails to resolve leaves null in
    // `*dictionary`.
    if (ErrorCode e = Art(art, a))
        return e;
    *dictionary = doc::DocStore::handle(docsuite::Store()->dictionaryOf(a));
    return kNoErr;
}

ErrorCode NewDictionary(DictionaryHandle* dictionary) {
    // A missing store is reported here as kBadParameterErr, not as the kNoDocumentErr that Dict
    // gives.
    if (dictionary == nullptr || docsuite::Store() == nullptr)
        return kBadParameterErr;
    *dictionary = doc::DocStore::handle(docsuite::Store()->newDictionary());
    return kNoErr;
}

ErrorCode DisposeDictionary(DictionaryHandle dictionary) {
    // A null handle is accepted and does nothing.
    if (dictionary == nullptr)
        return kNoErr;
    DictNode* d = nullptr;
    if (ErrorCode e = Dict(dictionary, d))
        return e;
    // Only a free-standing dictionary can be disposed; an art's dictionary is refused as a bad
    // parameter.
    if (d->owner != nullptr)
        return kBadParameterErr;
    // The node is marked not alive and its entries are dropped; the node itself is not released
    // here.
    d->alive = false;
    d->entries.clear();
    return kNoErr;
}

ErrorCode CopyDictionary(DictionaryHandle from, DictionaryHandle to) {
    DictNode *f = nullptr, *t = nullptr;
    if (ErrorCode e = Dict(from, f))
        return e;
    if (ErrorCode e = Dict(to, t))
        return e;
    // The source is copied before the target is fetched for change, so copying a dictionary onto
    // itself keeps its entries. The target's entries are replaced wholesale, not merged, and only
    // the target's owning art is touched for undo.
    Entries copy = EntriesOf(f, false);
    EntriesOf(t, true) = std::move(copy);
    return kNoErr;
}

ErrorCode GetEntryType(DictionaryHandle dictionary, const char* key, int32_t* type) {
    DictNode* d = nullptr;
    if (key == nullptr || type == nullptr)
        return kBadParameterErr;
    if (ErrorCode e = Dict(dictionary, d))
        return e;
    const Entries& m = EntriesOf(d, false);
    const auto it = m.find(key);
    *type = it == m.end() ? kVtgEntryNone : it->second.type;
    return kNoErr;
}

ErrorCode CountEntries(DictionaryHandle dictionary, int32_t* count) {
    DictNode* d = nullptr;
    if (count == nullptr)
        return kBadParameterErr;
    if (ErrorCode e = Dict(dictionary, d))
        return e;
    *count = static_cast<int32_t>(EntriesOf(d, false).size());
    return kNoErr;
}

ErrorCode GetNthKey(DictionaryHandle dictionary, int32_t index, char* buffer, size_t size) {
    DictNode* d = nullptr;
    if (buffer == nullptr)
        return kBadParameterErr;
    if (ErrorCode e = Dict(dictionary, d))
        return e;
    const Entries& m = EntriesOf(d, false);
    // The index must be in [0, count). The nth key is the one reached by walking n steps in the
    // container's iteration order. That order is meaningful only while no entry is added or
    // removed between calls.
    if (index < 0 || static_cast<size_t>(index) >= m.size())
        return kBadParameterErr;
    auto it = m.begin();
    std::advance(it, index);
    return CopyOut(it->first, buffer, size);
}

ErrorCode DeleteEntry(DictionaryHandle dictionary, const char* key) {
    DictNode* d = nullptr;
    if (key == nullptr)
        return kBadParameterErr;
    if (ErrorCode e = Dict(dictionary, d))
        return e;
    // Existence is checked without `change`, so deleting a missing key returns kNotFoundErr
    // without saving the art for undo.
    if (EntriesOf(d, false).count(key) == 0)
        return kNotFoundErr;
    EntriesOf(d, true).erase(key);
    return kNoErr;
}

// Finds an entry of `type`.
ErrorCode Find(DictionaryHandle dictionary, const char* key, int32_t type, const Entry*& out) {
    DictNode* d = nullptr;
    out = nullptr;
    if (key == nullptr)
        return kBadParameterErr;
    if (ErrorCode e = Dict(dictionary, d))
        return e;
    const Entries& m = EntriesOf(d, false);
    const auto it = m.find(key);
    // An absent key gives kNotFoundErr and a key of another type gives kWrongEntryTypeErr, so
    // callers can tell the two apart. On success `out` points into the live container.
    if (it == m.end())
        return kNotFoundErr;
    if (it->second.type != type)
        return kWrongEntryTypeErr;
    out = &it->second;
    return kNoErr;
}

ErrorCode Store(DictionaryHandle dictionary, const char* key, Entry entry) {
    DictNode* d = nullptr;
    if (key == nullptr)
        return kBadParameterErr;
    if (ErrorCode e = Dict(dictionary, d))
        return e;
    // Any existing entry under the key is overwritten, whatever its type.
    EntriesOf(d, true)[key] = std::move(entry);
    return kNoErr;
}

ErrorCode GetInteger(DictionaryHandle dictionary, const char* key, int32_t* value) {
    const Entry* e = nullptr;
    if (value == nullptr)
        return kBadParameterErr;
    if (ErrorCode err = Find(dictionary, key, kVtgEntryInteger, e))
        return err;
    *value = e->integer;
    return kNoErr;
}

ErrorCode SetInteger(DictionaryHandle dictionary, const char* key, int32_t value) {
    Entry e;
    e.type = kVtgEntryInteger;
    e.integer = value;
    return Store(dictionary, key, e);
}

ErrorCode GetBoolean(DictionaryHandle dictionary, const char* key, int32_t* value) {
    const Entry* e = nullptr;
    if (value == nullptr)
        return kBadParameterErr;
    if (ErrorCode err = Find(dictionary, key, kVtgEntryBoolean, e))
        return err;
    *value = e->integer;
    return kNoErr;
}

ErrorCode SetBoolean(DictionaryHandle dictionary, const char* key, int32_t value) {
    Entry e;
    e.type = kVtgEntryBoolean;
    // Booleans are normalised, so a stored 5 reads back as 1.
    e.integer = value != 0 ? 1 : 0;
    return Store(dictionary, key, e);
}

ErrorCode GetReal(DictionaryHandle dictionary, const char* key, double* value) {
    const Entry* e = nullptr;
    if (value == nullptr)
        return kBadParameterErr;
    if (ErrorCode err = Find(dictionary, key, kVtgEntryReal, e))
        return err;
    *value = e->real;
    return kNoErr;
}

ErrorCode SetReal(DictionaryHandle dictionary, const char* key, double value) {
    Entry e;
    e.type = kVtgEntryReal;
    e.real = value;
    return Store(dictionary, key, e);
}

ErrorCode GetString(DictionaryHandle dictionary, const char* key, char* buffer, size_t size) {
    const Entry* e = nullptr;
    if (buffer == nullptr)
        return kBadParameterErr;
    if (ErrorCode err = Find(dictionary, key, kVtgEntryString, e))
        return err;
    return CopyOut(e->text, buffer, size);
}

ErrorCode SetString(DictionaryHandle dictionary, const char* key, const char* value) {
    if (value == nullptr)
        return kBadParameterErr;
    Entry e;
    e.type = kVtgEntryString;
    e.text = value;
    return Store(dictionary, key, e);
}

ErrorCode GetArtTag(ArtHandle art, const char* name, char* buffer, size_t size) {
    doc::ArtNode* a = nullptr;
    if (name == nullptr || buffer == nullptr || size == 0)
        return kBadParameterErr;
    // A zero size is refused because the buffer is emptied before the lookup; a missing art or tag
    // therefore leaves an empty string.
    buffer[0] = '\0';
    if (ErrorCode e = Art(art, a))
        return e;
    const auto it = a->s.tags.find(name);
    if (it == a->s.tags.end())
        return kTagNotFoundErr;
    return CopyOut(it->second, buffer, size);
}

ErrorCode SetArtTag(ArtHandle art, const char* name, const char* value) {
    doc::ArtNode* a = nullptr;
    // An empty name is refused only when setting; get and delete just look it up and report it not
    // found.
    if (name == nullptr || value == nullptr || name[0] == '\0')
        return kBadParameterErr;
    if (ErrorCode e = Art(art, a))
        return e;
    // Touched before the write so that undo keeps the previous tags.
    doc::Touch(a);
    a->s.tags[name] = value;
    return kNoErr;
}

ErrorCode DeleteArtTag(ArtHandle art, const char* name) {
    doc::ArtNode* a = nullptr;
    if (name == nullptr)
        return kBadParameterErr;
    if (ErrorCode e = Art(art, a))
        return e;
    if (a->s.tags.count(name) == 0)
        return kTagNotFoundErr;
    doc::Touch(a);
    a->s.tags.erase(name);
    return kNoErr;
}

// A symbol entry keeps the symbol's name, so that a file can hold it.
ErrorCode GetSymbolEntry(DictionaryHandle dictionary, const char* key, SymbolHandle* symbol) {
    const Entry* e = nullptr;
    DictNode* d = nullptr;
    if (symbol == nullptr)
        return kBadParameterErr;
    *symbol = nullptr;
    if (ErrorCode err = Find(dictionary, key, kVtgEntrySymbol, e))
        return err;
    // Find has just resolved this same handle, so this second lookup only fetches the node.
    Dict(dictionary, d);
    doc::Document* document = nullptr;
    // The name is looked up in the owning art's document, or for a free-standing dictionary in the
    // current document. The entry therefore follows whatever symbol carries that name at the time
    // of the get.
    if (d->owner != nullptr)
        document = d->owner->document;
    else if (docsuite::CurrentDoc(document) != kNoErr)
        return kNotFoundErr;
    const doc::SymbolNode* s = doc::FindSymbol(*document, e->text);
    if (s == nullptr)
        return kNotFoundErr; // its symbol was deleted
    *symbol = doc::DocStore::handle(s);
    return kNoErr;
}

ErrorCode SetSymbolEntry(DictionaryHandle dictionary, const char* key, SymbolHandle symbol) {
    doc::SymbolNode* s = nullptr;
    if (docsuite::Store() == nullptr)
        return kNoDocumentErr;
    if (ErrorCode e = docsuite::Store()->symbol(symbol, s))
        return e;
    Entry e;
    e.type = kVtgEntrySymbol;
    // Only the symbol's name is stored; GetSymbolEntry resolves it again on every read.
    e.text = s->name;
    return Store(dictionary, key, e);
}

const DictionarySuite kDictionary = {
    &GetArtDictionary, &NewDictionary, &DisposeDictionary, &CopyDictionary, &GetEntryType,
    &CountEntries,     &GetNthKey,     &DeleteEntry,       &GetInteger,     &SetInteger,
    &GetBoolean,       &SetBoolean,    &GetReal,           &SetReal,        &GetString,
    &SetString,        &GetArtTag,     &SetArtTag,         &DeleteArtTag,   &GetSymbolEntry,
    &SetSymbolEntry,
};

} // namespace

void PublishDictionarySuite(SuiteBroker& broker) {
    // Version 2 adds to the end of version 1's table: one table serves both.
    broker.publish(kDictionarySuiteName, 1, &kDictionary);
    // The same table is published under version 1 and the current version.
    broker.publish(kDictionarySuiteName, kDictionarySuiteVersion, &kDictionary);
}

} // namespace hostapp
