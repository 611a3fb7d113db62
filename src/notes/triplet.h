#pragma once
// A tuplet mark: a run of notes that sound in the time of a different number of written
// values (three in the time of two, five in the time of four). It is drawn as a curve from
// the first note of the run to the last, and carries the number of notes and, when the user
// gave one, the span they sound in.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/modelservices.h"

#include "notes/tieimpl.h"

class Triplet : public TieImpl {
public:
    static constexpr int kKind = zt::kTripletKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kTripletKind);

    Triplet(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
            const std::shared_ptr<zt::ITieable>& fromNote, const std::shared_ptr<zt::ITieable>& toNote, int flip,
            int startExtension, int endExtension, int curvature);
    Triplet(const Triplet& other) = default;
    ~Triplet() override;

    int GetKind() const override { return kKind; }
    std::string GetClassName() const override { return "Triplet"; }
    // Clears the start note's right tuplet link and the end note's left one.
    void DetachAttachments() override;
    // The flip, as its own undo operation "Flip Triplet".
    void Activate(int x, int y, int partKind) override;
    // Opens the "Edit Triplet" operation of a handle drag.
    void MoveTo(const owl::TPoint& point, int partKind) override;
    int GetMainDisplayKind() const override { return 45; }
    int GetLeftHandleKind() const override { return 1140; }
    int GetRightHandleKind() const override { return 1141; }
    int GetCurveKind() const override { return 2070; }
    // The curve or bracket left open for the number of notes (1 to 9 shown).
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
    owl::TPoint GetStartPoint(bool allowDoubleDots) const override;
    owl::TPoint GetEndPoint(bool allowDoubleDots) const override;
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override;
    // The count and the explicit span come back with an undo.
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    // Its notes sound at their written lengths again: the duration offsets of the notes of its
    // track and stave from firstTick to lastTick are cleared, skipping a note that ends
    // another tuplet. Only those ticks are looked at, so deleting many tuplets stays quick.
    void ReleaseNotes(int firstTick, int lastTick);
    // The same over the ticks of its two end notes, when it has both.
    void ReleaseNotes();

    int GetCount() const { return m_count; }
    // Undoable, unclamped.
    void SetCount(int count);
    // Absent while the span follows from the notes.
    std::optional<int> GetSpan() const { return m_span; }
    // Undoable, unclamped; from then on the span no longer follows from the notes.
    void SetSpan(int span);

    // The notes from the first to the last counted by the first one's length; 0 unless both
    // are notation objects.
    static int CountTupletNotes(const std::shared_ptr<zt::ITieable>& first, const std::shared_ptr<zt::ITieable>& last);
    // The span that n notes stand for, judged from the note's length and its duration offset;
    // n - 1 when the note gives nothing to judge by, 0 for a note of no length.
    static int ScaleTupletLength(int n, const std::shared_ptr<zt::ITieable>& note);
    // What the note's sounding length changes by in a tuplet of count notes in span values.
    static int TupletDurationOffset(int count, int span, const std::shared_ptr<zt::ITieable>& note);
    // What the note's sounding start moves by toward the tuplet's start tick.
    static int TupletStartOffset(int count, int span, int startTick, const std::shared_ptr<zt::ITieable>& note);

private:
    owl::TPoint EndAt(const zt::ITieable& note, bool allowDoubleDots) const;
    // A tuplet may open or close with a rest: its end clears the rest's ink and stands level
    // with the note at the other end, if that is one.
    owl::TPoint EndAtRest(const zt::ITieable& rest, const std::shared_ptr<zt::ITieable>& other,
                          bool allowDoubleDots) const;
    owl::TPoint EndOf(const std::shared_ptr<zt::ITieable>& end, const std::shared_ptr<zt::ITieable>& other,
                      bool allowDoubleDots) const;

    int m_count = 3;
    std::optional<int> m_span;
};

// Made with object type 22, count 3 and no explicit span, in no list.
std::shared_ptr<Triplet> CreateTriplet(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                       const std::weak_ptr<Stave>& stave, const std::shared_ptr<zt::ITieable>& fromNote,
                                       const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension,
                                       int endExtension, int curvature);
