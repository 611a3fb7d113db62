#pragma once
// The pending end of a note (NoteEnd) or after-touch point (TempAfterTouch) that MIDI import
// and export keep in time order while they pair note-ons with their ends. Not a notation
// object: it sits in no song list and is never undone.

#include <cstdint>
#include <memory>
#include <utility>

#include "core/ipersistable.h"
#include "song/objectkinds.h"

class Track;

namespace zt {
class IContext;
}

class BaseEndNote : public zt::IPersistable {
public:
    static constexpr int kKind = zt::kBaseEndNoteKind;

    // What the record knows of the note it ends; the context and the track may be absent.
    struct Fields {
        zt::IContext* context = nullptr;
        std::shared_ptr<Track> track{};
        int time = 0;              // ticks
        std::uint16_t key = 0;     // the note's stave step
        int sharpOrFlat = 1;       // its accidental kind
        std::uint8_t channel = 0;  // 255: the track's channel
        int staveIndex = 0;        // the number of the note's stave in the song's stave list
        std::uint16_t velocity = 0;
    };

    int GetListType() const override { return 0; }
    int GetKind() const override { return kKind; }
    int GetObjectType() const override { return m_objectType; }
    std::string GetClassName() const override { return "BaseEndNote"; }
    zt::SortKey GetSortKey() const override;
    bool IsSameObject(const zt::IPersistable& other) const override { return other.GetId() == m_id; }
    int GetId() const override { return m_id; }
    void SetId(int id) override { m_id = id; }
    int GetUndoOperation() const override { return m_undoOperation; }
    void NotifyRemoved() override {}
    // The note-off line of a song dump; only the tick when the record has no context.
    void Dump(std::ostream& out) const override;
    bool IsInUndoOperation(int operation) const override { return operation == m_undoOperation; }

    // Earlier time first; at the same time the lower key.
    virtual bool IsBefore(const BaseEndNote& other) const;

    int GetTime() const { return m_fields.time; }
    std::uint16_t GetKey() const { return m_fields.key; }
    std::uint8_t GetChannel() const { return m_fields.channel; }
    std::uint16_t GetVelocity() const { return m_fields.velocity; }
    int GetStaveIndex() const { return m_fields.staveIndex; }
    int GetSharpOrFlat() const { return m_fields.sharpOrFlat; }

protected:
    BaseEndNote(Fields fields, int objectType) : m_fields(std::move(fields)), m_objectType(objectType) {}

private:
    int m_id = 0;
    int m_undoOperation = -1;
    Fields m_fields;
    int m_objectType;
};

// The pending note-off of a note ("End Note").
class NoteEnd : public BaseEndNote {
public:
    static constexpr int ObjectType = zt::NoteEndObjectType;
    explicit NoteEnd(Fields fields) : BaseEndNote(std::move(fields), ObjectType) {}
};

// A pending polyphonic after-touch point ("After Touch"); its velocity is 0.
class TempAfterTouch : public BaseEndNote {
public:
    static constexpr int ObjectType = zt::AfterTouchObjectType;
    TempAfterTouch(Fields fields, std::uint8_t value)
        : BaseEndNote(WithoutVelocity(std::move(fields)), ObjectType), m_value(value) {}
    std::uint8_t GetValue() const { return m_value; }

private:
    static Fields WithoutVelocity(Fields fields) {
        fields.velocity = 0;
        return fields;
    }
    std::uint8_t m_value;
};
