#include "song/keysiglist.h"

#include <algorithm>
#include <cstdlib>

#include "core/displaysettings.h"
#include "core/icontext.h"
#include "song/ikeysig.h"
#include "song/musicobjectimpl.h"
#include "song/objectkinds.h"

namespace {

constexpr int KeySigObjectType = 1;
constexpr int ClefObjectType = 71;

std::shared_ptr<MusicObjectImpl> AsKeySigListObject(const NoteList::Entry& entry) {
    return std::dynamic_pointer_cast<MusicObjectImpl>(entry);
}

bool Matches(int objectType, const std::shared_ptr<Stave>& stave, const MusicObjectImpl& object) {
    return object.GetObjectType() == objectType && (!stave || object.GetStave() == stave);
}

int AccidentalsOf(const std::shared_ptr<MusicObjectImpl>& keySig) {
    const auto* fields = dynamic_cast<const zt::IKeySig*>(keySig.get());
    return fields ? std::abs(fields->GetKeyNumber()) : 0;
}

}  // namespace

KeySigList::KeySigList(const zt::ModelServices& services) : NoteList(services) {}

KeySigList::~KeySigList() = default;

KeySigList::Entry KeySigList::Add(const Entry& object, int mode) { return NoteList::Add(object, mode); }

int KeySigList::Attach(const Entry& object) { return NoteList::Attach(object); }

bool KeySigList::IsAtOrBeforeTick(int tick, int objectType, const std::shared_ptr<Stave>& stave,
                                  const Entry& entry) {
    const auto object = AsKeySigListObject(entry);
    return object && object->GetTick() <= tick && Matches(objectType, stave, *object);
}

bool KeySigList::IsKeySigAtOrBefore(int tick, int objectType, const std::shared_ptr<Stave>& stave,
                                    const Entry& entry) {
    return IsAtOrBeforeTick(tick, objectType, stave, entry);
}

bool KeySigList::IsAfterTick(int tick, int objectType, const std::shared_ptr<Stave>& stave, const Entry& entry) {
    const auto object = AsKeySigListObject(entry);
    return object && object->GetTick() > tick && Matches(objectType, stave, *object);
}

std::shared_ptr<MusicObjectImpl> KeySigList::FindInForce(int tick, int objectType, int kind,
                                                         const std::shared_ptr<Stave>& stave) const {
    auto found = AsKeySigListObject(FindLastIf(
        [&](const Entry& entry) { return IsAtOrBeforeTick(tick, objectType, stave, entry); }));
    return found && found->GetKind() == kind ? found : nullptr;
}

std::shared_ptr<MusicObjectImpl> KeySigList::GetKeySigAt(int tick, const std::shared_ptr<Stave>& stave) const {
    return FindInForce(tick, KeySigObjectType, zt::KeySigKind, stave);
}

KeyRecord KeySigList::GetKeyAt(int tick, const std::shared_ptr<Stave>& stave) const {
    const auto keySig = GetKeySigAt(tick, stave);
    const auto* key = dynamic_cast<const zt::IKeySig*>(keySig.get());
    // The companion value only travels with transposed keys; spelling never reads it.
    return key ? KeyRecord{key->GetKeyNumber(), 0, 0} : KeyRecord{};
}

std::shared_ptr<MusicObjectImpl> KeySigList::GetClefAt(int tick, const std::shared_ptr<Stave>& stave) const {
    return FindInForce(tick, ClefObjectType, zt::CClefKind, stave);
}

KeySigInfo KeySigList::GetKeySigInfoAt(int tick, const std::shared_ptr<Stave>& stave) const {
    const auto keySig = GetKeySigAt(tick, stave);
    if (!keySig) return {};
    return {keySig->GetTick(), std::max(1, AccidentalsOf(keySig)), true};
}

KeySigInfo KeySigList::GetNextKeySigInfo(int tick, const std::shared_ptr<Stave>& stave) const {
    const auto next = AsKeySigListObject(FindIf([&](const Entry& entry) { return IsAfterTick(tick, KeySigObjectType, stave, entry); }));
    if (!next) return {};
    int width = std::max(1, AccidentalsOf(next));
    const DisplaySettings* display = m_context ? m_context->GetDisplaySettings() : nullptr;
    if (display && display->CancelKeySignatures != 0) width += AccidentalsOf(GetKeySigAt(tick, nullptr));
    return {next->GetTick(), width, true};
}

ClefInfo KeySigList::GetNextClef(int tick, const std::shared_ptr<Stave>& stave) const {
    const auto next = AsKeySigListObject(FindIf([&](const Entry& entry) { return IsAfterTick(tick, ClefObjectType, stave, entry); }));
    if (!next) return {};
    return {next->GetTick(), 1, true};
}

std::unique_ptr<KeySigList> CreateKeySigList(const zt::ModelServices& services) {
    return std::make_unique<KeySigList>(services);
}
