// The live-object actions: what all kinds share.
#include "live/live_actions.hpp"

#include <cstring>
#include <vector>

#include "core/suite_set.hpp"
#include "live/live_kind.hpp"

namespace vtg {

namespace {

// A value block of the host, disposed on every path.
class ValueBlock {
public:
    // Asks the host for a new block; on failure the handle is cleared so the destructor disposes
    // nothing, and the error is kept for error(). The action service must be present, which
    // RecordLiveObjectAction checks before making one.
    ValueBlock() {
        error_ = sAction->NewValueBlock(&block_);
        if (error_ != kNoErr)
            block_ = nullptr;
    }
    // Disposes only a block the host actually made, so each early return after the block exists
    // still releases it.
    ~ValueBlock() {
        if (block_ != nullptr)
            sAction->DisposeValueBlock(block_);
    }
    // Copies are refused because two owners would dispose the same block twice.
    ValueBlock(const ValueBlock&) = delete;
    ValueBlock& operator=(const ValueBlock&) = delete;
    ValueBlockHandle get() const { return block_; }
    ErrorCode error() const { return error_; }

private:
    ValueBlockHandle block_ = nullptr;
    ErrorCode error_ = kNoErr;
};

} // namespace

// Each put runs only while no earlier put failed, so a record callback can put all its keys
// unchecked and the caller reads error() once at the end.
void ActionWriter::Integer(uint32_t key, int32_t value) {
    if (error_ == kNoErr)
        error_ = sAction->PutInteger(block_, key, value);
}
// Any nonzero value is stored as 1, so 5 and -1 both record as true.
void ActionWriter::Boolean(uint32_t key, int32_t value) {
    if (error_ == kNoErr)
        error_ = sAction->PutBoolean(block_, key, value != 0 ? 1 : 0);
}
// A null text is passed to the host as an empty string; the index goes as it is.
void ActionWriter::Enum(uint32_t key, const char* text, int32_t index) {
    if (error_ == kNoErr)
        error_ = sAction->PutEnum(block_, key, text != nullptr ? text : "", index);
}
void ActionWriter::Real(uint32_t key, const char* unit, double value) {
    if (error_ == kNoErr)
        error_ = sAction->PutReal(block_, key, unit, value);
}
void ActionWriter::String(uint32_t key, const char* text) {
    if (error_ == kNoErr)
        error_ = sAction->PutString(block_, key, text);
}

ErrorCode ActionReader::Integer(uint32_t key, int32_t& value) const {
    return sAction->GetInteger(block_, key, &value);
}
ErrorCode ActionReader::Boolean(uint32_t key, int32_t& value) const {
    return sAction->GetBoolean(block_, key, &value);
}
ErrorCode ActionReader::Enum(uint32_t key, int32_t& index) const {
    return sAction->GetEnum(block_, key, &index, nullptr, 0);
}
ErrorCode ActionReader::Real(uint32_t key, double& value) const {
    return sAction->GetReal(block_, key, &value, nullptr);
}
ErrorCode ActionReader::String(uint32_t key, std::string& text) const {
    // The values this program records are short; a longer one is cut by the
    // host and read as far as it goes.
    char buffer[256] = {};
    // A value longer than the buffer gives kBufferTooSmallErr, which is accepted along with
    // success; any other error leaves `text` unchanged.
    ErrorCode err = sAction->GetString(block_, key, buffer, sizeof buffer);
    if (err != kNoErr && err != kBufferTooSmallErr)
        return err;
    // Copies up to the first zero byte; the zero-filled buffer reads as an empty string when the
    // host wrote nothing into it.
    text = buffer;
    return kNoErr;
}

// LiveKindOf gives null for an index outside the kinds list, so such a kind has no action.
const LiveAction* LiveActionOfKind(LiveObjectKind kind) {
    const LiveKindDescriptor* descriptor = LiveKindOf(kind);
    return descriptor != nullptr ? descriptor->action : nullptr;
}

// A linear walk over every kind, skipping kinds without an action; the first match is returned.
const LiveAction* LiveActionOfIndex(int16_t index) {
    for (const LiveKindDescriptor* kind : LiveKinds())
        if (kind->action != nullptr && kind->action->index == index)
            return kind->action;
    return nullptr;
}

// With no action service or no globals this is not an error: nothing is registered and kNoErr is
// returned.
ErrorCode RegisterLiveObjectActions(PluginRef plugin) {
    if (sAction == nullptr || gGlobals == nullptr)
        return kNoErr;
    for (const LiveKindDescriptor* kind : LiveKinds()) {
        const LiveAction* a = kind->action;
        if (a == nullptr)
            continue;
        // The host is handed the address of this slot in the globals, so the slot holds the index
        // for as long as the globals live.
        int16_t& word = gGlobals->actionIndexes[a->index];
        word = a->index;
        ActionHandle handle = nullptr;
        // The first failing registration ends the walk; kinds earlier in the list stay registered.
        if (ErrorCode err = sAction->RegisterAction(plugin, a->name, a->title, 1, &word, a->params,
                                                    a->paramCount, &handle))
            return err;
    }
    return kNoErr;
}

// Doing nothing is success here (no action for the kind, no service, a null record, or the host
// not recording), so Apply can call this unconditionally.
ErrorCode RecordLiveObjectAction(LiveObjectKind kind, const void* record) {
    const LiveAction* action = LiveActionOfKind(kind);
    if (action == nullptr || sAction == nullptr || record == nullptr)
        return kNoErr;
    int32_t recording = 0;
    if (ErrorCode err = sAction->InRecordMode(&recording))
        return err;
    if (recording == 0)
        return kNoErr;
    // Disposed on every return below, including after a failed put or a failed RecordEvent.
    ValueBlock block;
    if (block.error() != kNoErr)
        return block.error();
    ActionWriter out(block.get());
    action->record(out, record);
    if (out.error() != kNoErr)
        return out.error();
    return sAction->RecordEvent(action->name, block.get());
}

} // namespace vtg
