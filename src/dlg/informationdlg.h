#pragma once
// Composition Info: the song's title, composer, three free texts and copyright, and the
// number its first page carries.

#include <string>

#include "core/resourceids.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct InformationArgs {
    std::string songTitle;
    std::string composer;
    std::string userString1;
    std::string userString2;
    std::string userString3;
    std::string copyright;
    int startPageNumber = 1;

    bool operator==(const InformationArgs&) const = default;
};

class InformationDlg : public owl::TTransferDialog<InformationArgs> {
public:
    static constexpr int kResourceId = ids::kInformationDialog;
    static constexpr int kSongTitleId = ids::kInformationSongTitle;
    static constexpr int kComposerId = ids::kInformationComposer;
    static constexpr int kUserString1Id = ids::kInformationUserString1;
    static constexpr int kUserString2Id = ids::kInformationUserString2;
    static constexpr int kUserString3Id = ids::kInformationUserString3;
    static constexpr int kCopyrightId = ids::kInformationCopyright;
    static constexpr int kStartPageId = ids::kInformationStartPage;

    InformationDlg(owl::TWindow* parent, InformationArgs& args) : TTransferDialog(parent, kResourceId, args) {}

    // A start page number the song file cannot keep (it holds 16 bits) keeps the dialog open
    // with the range's message: it would come back as another number after saving.
    void SetupWindow() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, InformationArgs& args) override;

private:
    owl::TEdit m_startPage{this, kStartPageId};
};

}  // namespace zt::dlg
