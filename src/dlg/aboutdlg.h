#pragma once
// The About box: the program's picture, name, build number and build label, and two links to
// its web site.

#include <string>

#include "core/resourceids.h"
#include "platform/kit/dialog.h"
#include "platform/kit/transfer.h"
#include "platform/kit/urllink.h"

namespace zt::dlg {

struct AboutArgs {
    std::string BuildText;
    std::string BuildLabel;
};

class AboutDlg : public owl::TTransferDialog<AboutArgs, owl::TDialog> {
public:
    static constexpr int kResourceId = ids::kAboutDialog;
    static constexpr int kSiteLinkId = ids::kAboutSiteLink;
    static constexpr int kRightsLinkId = ids::kAboutRightsLink;
    static constexpr int kBuildTextId = ids::kAboutBuildText;
    static constexpr int kBuildLabelId = ids::kAboutBuildLabel;
    // Where both links lead.
    static constexpr const char* kHomePage = "https://zentavo.org/";

    AboutDlg(owl::TWindow* parent, AboutArgs& args);

protected:
    void DoTransferData(const owl::TTransferInfo& info, AboutArgs& args) override;

private:
    OwlExt::TUrlLink m_site{this, kSiteLinkId};
    OwlExt::TUrlLink m_rights{this, kRightsLinkId};
};

// Draws the About box's background picture (bitmap 2265) once per process.
void RegisterAboutPicture();

}  // namespace zt::dlg
