#pragma once
// The Transpose dialog: the interval as octaves and semitones, diatonic or chromatic, whether
// key signatures move too, and which accidentals new pitches take. Choosing a key fills in
// the interval from the key in force (currentKey) to that key, and the accidentals it uses.

#include <string>

#include "core/resourceids.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct TransposeArgs {
    int octaves = 0;
    int semitones = 0;
    int diatonic = 0;  // 0 "Diatonic", -1 "Chromatic"
    std::string keySignature;
    int currentKey = 0;  // the key in force where the selection starts, -7..7
    bool transposeKeySignatures = false;
    int accidentals = 0;  // 0 "Sharp", 1 "Flat"
    std::string accidentalCount;
};

class TransposeDlg : public owl::TTransferDialog<TransposeArgs> {
public:
    static constexpr int kResourceId = ids::kTransposeDialog;
    static constexpr int kOctavesId = ids::kTransposeOctaves;
    static constexpr int kSemitonesId = ids::kTransposeSemitones;
    static constexpr int kKeySignatureId = ids::kTransposeKeySignature;
    static constexpr int kDiatonicId = ids::kTransposeDiatonic;
    static constexpr int kChromaticId = ids::kTransposeChromatic;
    static constexpr int kTransposeKeySignaturesId = ids::kTransposeKeySignatures;
    static constexpr int kSharpId = ids::kTransposeSharp;
    static constexpr int kAccidentalCountId = ids::kTransposeAccidentalCount;
    static constexpr int kOctaveLimit = 10;
    static constexpr int kSemitoneLimit = 100;

    TransposeDlg(owl::TWindow* parent, TransposeArgs& args);

    void SetupWindow() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, TransposeArgs& args) override;

private:
    void KeyChosen();
    void ShowAccidentalCount(int key);

    int m_currentKey = 0;
};

}  // namespace zt::dlg
