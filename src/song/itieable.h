#pragma once
// Position, pitch and links of an object that ties, slurs, tuplets and beams join.

#include <cstdint>
#include <memory>

#include "song/displayobject.h"

class Stave;
class Track;

namespace zt {

class IContext;

class ITieable {
public:
    virtual ~ITieable() = default;

    virtual int GetKind() const = 0;
    // Ticks; -1 for connectors, which have no position of their own.
    virtual int GetTick() const = 0;
    // Stave step; -1 for objects without a pitch.
    virtual std::int16_t GetTone() const = 0;
    // MIDI pitch under the key in force; 0 when the song is gone.
    virtual int GetPitch() const = 0;
    virtual int GetDuration() const = 0;
    virtual int GetXOffset() const = 0;
    virtual bool HasTail() const = 0;
    virtual int IsGraceNote() const = 0;
    virtual bool IsHeadFlipped() const = 0;
    virtual int GetBeamCount(int value) const = 0;
    virtual bool IsTailHidden() const = 0;
    virtual std::shared_ptr<Stave> GetStave() const = 0;
    virtual std::shared_ptr<Track> GetTrack() const = 0;
    virtual bool IsSelected() const = 0;
    virtual IContext* GetContext() const = 0;
    virtual std::shared_ptr<ITieable> GetTieLeft() const = 0;
    virtual std::shared_ptr<ITieable> GetTieRight() const = 0;
    virtual std::shared_ptr<ITieable> GetSlurLeft() const = 0;
    virtual std::shared_ptr<ITieable> GetSlurRight() const = 0;
    virtual std::shared_ptr<ITieable> GetTripletLeft() const = 0;
    virtual std::shared_ptr<ITieable> GetTripletRight() const = 0;
    virtual std::shared_ptr<ITieable> GetBeam() const = 0;
    virtual bool UsesPitchPosition() const = 0;
    virtual bool IsNoteLike() const = 0;
    virtual bool IsText() const = 0;
    // Whether the tie and slur tools and the song's tie command take the object as an end.
    virtual bool IsConnectable() const { return false; }
    virtual void NotifyChanged() = 0;
    // The pieces through which the page shows the object, for the line it lies on now.
    virtual DisplayObjectList CreateDisplayObjects() = 0;

    // Page position, and the y of the stem's far end; the flag allows double-dotted values
    // when the stem length follows the note value.
    virtual int GetX() const = 0;
    virtual int GetY() const = 0;
    virtual int GetStemEndY(bool allowDoubleDots) const = 0;
    // Link setters: refused on a locked track, nothing for the link already held; else one
    // snapshot per operation, store, change notice.
    virtual void SetTieLeft(const std::shared_ptr<ITieable>& link) = 0;
    virtual void SetTieRight(const std::shared_ptr<ITieable>& link) = 0;
    virtual void SetSlurLeft(const std::shared_ptr<ITieable>& link) = 0;
    virtual void SetSlurRight(const std::shared_ptr<ITieable>& link) = 0;
    virtual void SetTripletLeft(const std::shared_ptr<ITieable>& link) = 0;
    virtual void SetTripletRight(const std::shared_ptr<ITieable>& link) = 0;
    virtual void SetBeam(const std::shared_ptr<ITieable>& link) = 0;
    // Joining this note to a later one; each answers the result code the tools show (0 done,
    // or nothing done while playing or without a song).
    virtual int BeamTo(const std::shared_ptr<ITieable>& other, bool refresh) = 0;
    virtual int TieTo(const std::shared_ptr<ITieable>& other) = 0;
    virtual int SlurTo(const std::shared_ptr<ITieable>& other) = 0;
    virtual int AddToTuplet(const std::shared_ptr<ITieable>& other, const std::shared_ptr<ITieable>& tuplet) = 0;
    virtual int TupletTo(const std::shared_ptr<ITieable>& other, std::int16_t count) = 0;
    virtual void ClearBeam() = 0;
    virtual void JoinBeam(const std::shared_ptr<ITieable>& beam) = 0;
};

}  // namespace zt
