/*
 * Finds the key signature or clef in force at a tick on a stave, the next change after it, and the
 * width a change takes. The lookups go through Lookup, which under a lock rebuilds a stale index
 * of the listed objects and runs a small query function on the bucket for one type and stave. What
 * comes back is a Filed, a light record pointing into the list's own entries, from which the
 * public methods derive a shared pointer, a key, a clef code or a width. An empty Filed stands for
 * no answer throughout.
 */
#include "song/keysiglist.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "core/displaysettings.h"
#include "core/icontext.h"
#include "song/iclef.h"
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

}  // namespace

KeySigList::KeySigList(const zt::ModelServices& services) : NoteList(services) {}

KeySigList::~KeySigList() = default;

KeySigList::Entry KeySigList::Add(const Entry& object, int mode) {
    return NoteList::Add(object, mode);
}

int KeySigList::Attach(const Entry& object) {
    return NoteList::Attach(object);
}

bool KeySigList::IsAtOrBeforeTick(int tick, int objectType, const std::shared_ptr<Stave>& stave, const Entry& entry) {
    const auto object = AsKeySigListObject(entry);
    return object && object->GetTick() <= tick && Matches(objectType, stave, *object);
}

bool KeySigList::IsKeySigAtOrBefore(int tick, int objectType, const std::shared_ptr<Stave>& stave, const Entry& entry) {
    return IsAtOrBeforeTick(tick, objectType, stave, entry);
}

bool KeySigList::IsAfterTick(int tick, int objectType, const std::shared_ptr<Stave>& stave, const Entry& entry) {
    const auto object = AsKeySigListObject(entry);
    return object && object->GetTick() > tick && Matches(objectType, stave, *object);
}

// Fills the index from the list in list order. Lookup calls it with m_indexLock held, as it takes
// no lock itself.
void KeySigList::BuildIndex() const {
    m_index.buckets.clear();
    for (const auto& [key, entry] : m_entries) {
        auto* object = dynamic_cast<MusicObjectImpl*>(entry.get());
        if (!object) continue;
        // The key and clef views are cast once here, so that a lookup reads a key number or clef
        // code without a cast of its own.
        const Filed filed{object->GetTick(), &entry, object, dynamic_cast<const zt::IKeySig*>(object),
                          dynamic_cast<const zt::IClef*>(object)};
        const int type = object->GetObjectType();
        const Stave* stave = object->GetStave().get();
        // Each object is filed under the null stave and then under its own. One without a stave
        // stops after the first round, or it would land in the null bucket twice.
        for (const Stave* filedUnder : {static_cast<const Stave*>(nullptr), stave}) {
            auto& bucket = m_index.buckets[{type, filedUnder}];
            // Comparing with the last one filed is enough: ticks 0, 480, 480 stay rising, while 0,
            // 480, 240 clear the flag for good and the queries fall back to linear searches.
            if (!bucket.filed.empty() && bucket.filed.back().tick > filed.tick) bucket.ticksRising = false;
            bucket.filed.push_back(filed);
            if (!stave) break;
        }
    }
    m_index.built = true;
    m_index.filings = GetFilings();
    m_index.staveChanges = MusicObjectImpl::KeySigListStaveChanges();
}

KeySigList::Filed KeySigList::Lookup(Query query, int tick, int objectType, const std::shared_ptr<Stave>& stave) const {
    const std::lock_guard lock(m_indexLock);
    // The index stands only while both counts equal the stamps BuildIndex took; a move of either
    // makes the next lookup rebuild.
    const bool current = m_index.built && m_index.filings == GetFilings() &&
                         m_index.staveChanges == MusicObjectImpl::KeySigListStaveChanges();
    if (!current) BuildIndex();
    // A stave gone since the index was built may share its address with a new one; its
    // objects no longer answer to any stave.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto bucket = m_index.buckets.find({objectType, stave.get()});
        const Filed found = bucket == m_index.buckets.end() ? Filed{} : query(bucket->second, tick);
        // An empty result, or one asked for without a stave, needs no check. An object found under
        // the address but not on this stave forces one rebuild and a second try; if that fails
        // too, the answer is empty.
        if (!found.object || !stave || found.object->IsOnStave(stave)) return found;
        BuildIndex();
    }
    return {};
}

std::shared_ptr<MusicObjectImpl> KeySigList::Share(const Filed& filed) {
    // Shares ownership with the list's entry while pointing at the object already cast. The entry
    // is read after Lookup has released its lock, so the list must not change in between.
    return filed.object ? std::shared_ptr<MusicObjectImpl>(*filed.entry, filed.object) : nullptr;
}

int KeySigList::AccidentalsOf(const Filed& keySig) {
    return keySig.key ? std::abs(keySig.key->GetKeyNumber()) : 0;
}

// Among equal ticks the last in list order wins: with 0, 480, 480, 960 and tick 480, the upper
// bound is 960 and the one before it is the second 480. An upper bound at the start means nothing
// lies that early.
KeySigList::Filed KeySigList::LastAtOrBefore(const Bucket& bucket, int tick) {
    const auto& filed = bucket.filed;
    if (bucket.ticksRising) {
        const auto after = std::upper_bound(filed.begin(), filed.end(), tick,
                                            [](int value, const Filed& each) { return value < each.tick; });
        return after == filed.begin() ? Filed{} : *std::prev(after);
    }
    const auto found =
        std::find_if(filed.rbegin(), filed.rend(), [tick](const Filed& each) { return each.tick <= tick; });
    return found == filed.rend() ? Filed{} : *found;
}

KeySigList::Filed KeySigList::FirstAfter(const Bucket& bucket, int tick) {
    const auto& filed = bucket.filed;
    const auto found =
        bucket.ticksRising
            ? std::upper_bound(filed.begin(), filed.end(), tick,
                               [](int value, const Filed& each) { return value < each.tick; })
            : std::find_if(filed.begin(), filed.end(), [tick](const Filed& each) { return each.tick > tick; });
    return found == filed.end() ? Filed{} : *found;
}

// Differs from FirstAfter only in a bucket out of order: for ticks 960, 480 asked from 0,
// FirstAfter gives 960 and this gives 480. Of equal ticks the first filed is kept.
KeySigList::Filed KeySigList::LeastAfter(const Bucket& bucket, int tick) {
    if (bucket.ticksRising) return FirstAfter(bucket, tick);
    const Filed* least = nullptr;
    for (const auto& each : bucket.filed) {
        if (each.tick > tick && (!least || each.tick < least->tick)) least = &each;
    }
    return least ? *least : Filed{};
}

KeySigList::Filed KeySigList::FindInForce(int tick, int objectType, int kind,
                                          const std::shared_ptr<Stave>& stave) const {
    const Filed found = Lookup(&LastAtOrBefore, tick, objectType, stave);
    // The kind is tested after the pick, so an object of the right type but another kind gives no
    // answer instead of letting an earlier one through.
    return found.object && found.object->GetKind() == kind ? found : Filed{};
}

KeySigList::Filed KeySigList::KeySigInForce(int tick, const std::shared_ptr<Stave>& stave) const {
    return FindInForce(tick, KeySigObjectType, zt::kKeySigKind, stave);
}

std::shared_ptr<MusicObjectImpl> KeySigList::GetKeySigAt(int tick, const std::shared_ptr<Stave>& stave) const {
    return Share(KeySigInForce(tick, stave));
}

KeyRecord KeySigList::GetKeyAt(int tick, const std::shared_ptr<Stave>& stave) const {
    const auto* key = KeySigInForce(tick, stave).key;
    // The companion value only travels with transposed keys; spelling never reads it.
    return key ? KeyRecord{key->GetKeyNumber(), 0, 0} : KeyRecord{};
}

std::shared_ptr<MusicObjectImpl> KeySigList::GetClefAt(int tick, const std::shared_ptr<Stave>& stave) const {
    return Share(FindInForce(tick, ClefObjectType, zt::kCClefKind, stave));
}

std::optional<int> KeySigList::GetClefTypeAt(int tick, const std::shared_ptr<Stave>& stave) const {
    const auto* clef = FindInForce(tick, ClefObjectType, zt::kCClefKind, stave).clef;
    return clef ? std::optional<int>(clef->GetClefType()) : std::nullopt;
}

// The bounds come from whatever object of the clef type is found, even one that yields no code, so
// an answer of none has its span too. With clefs at 0 and 1920, tick 500 gives 0 to 1920, the end
// excluded.
KeySigList::ClefSpan KeySigList::GetClefSpanAt(int tick, const std::shared_ptr<Stave>& stave) const {
    const Filed found = Lookup(&LastAtOrBefore, tick, ClefObjectType, stave);
    const Filed next = Lookup(&LeastAfter, tick, ClefObjectType, stave);
    const bool clef = found.object && found.object->GetKind() == zt::kCClefKind && found.clef;
    return {clef ? std::optional<int>(found.clef->GetClefType()) : std::nullopt,
            found.object ? found.tick : std::numeric_limits<int>::min(),
            next.object ? next.tick : std::numeric_limits<int>::max()};
}

bool KeySigList::CancelsAlways() const {
    const DisplaySettings* display = m_context ? m_context->GetDisplaySettings() : nullptr;
    return display && display->CancelKeySignatures != 0;
}

int KeySigList::NaturalsBefore(const Filed& keySig, const std::shared_ptr<Stave>& stave) const {
    // Nothing can precede a signature at tick 0 or below.
    if (!keySig.object || keySig.tick <= 0) return 0;
    if (!CancelsAlways() && AccidentalsOf(keySig) > 0) return 0;
    // Looking one tick earlier keeps signatures at the same tick out of the search. With the
    // setting off, a change from three sharps to C major gives 3, and one from three sharps to one
    // flat gives 0.
    return AccidentalsOf(KeySigInForce(keySig.tick - 1, stave));
}

KeySigInfo KeySigList::GetKeySigInfoAt(int tick, const std::shared_ptr<Stave>& stave) const {
    const Filed keySig = KeySigInForce(tick, stave);
    if (!keySig.object) return {};
    // One that starts a line draws its naturals there too.
    const int naturals = keySig.tick == tick ? NaturalsBefore(keySig, stave) : 0;
    // A signature without accidentals still counts as 1, so C major starting at this tick after
    // three sharps is 4 wide.
    return {keySig.tick, std::max(1, AccidentalsOf(keySig)) + naturals, true};
}

KeySigInfo KeySigList::GetNextKeySigInfo(int tick, const std::shared_ptr<Stave>& stave) const {
    const Filed next = Lookup(&FirstAfter, tick, KeySigObjectType, stave);
    if (!next.object) return {};
    int width = std::max(1, AccidentalsOf(next));
    width += CancelsAlways() ? AccidentalsOf(KeySigInForce(tick, nullptr)) : NaturalsBefore(next, stave);
    return {next.tick, width, true};
}

ClefInfo KeySigList::GetNextClef(int tick, const std::shared_ptr<Stave>& stave) const {
    const Filed next = Lookup(&FirstAfter, tick, ClefObjectType, stave);
    if (!next.object) return {};
    return {next.tick, 1, true};
}

std::unique_ptr<KeySigList> CreateKeySigList(const zt::ModelServices& services) {
    return std::make_unique<KeySigList>(services);
}
