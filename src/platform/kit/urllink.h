#pragma once
// A link: shows its text underlined; a click opens the address in the user's browser.

#include "platform/kit/control.h"

namespace owl {

class TUrlLink : public TControl {
public:
    TUrlLink(TWindow* parent, int id);

    // The address opened on a click (the text itself when none is set).
    void SetURL(const std::string& url);
    std::string GetURL() const;

protected:
    void MakeWidget() override;

private:
    void Refresh();
    std::string m_url;
};

}  // namespace owl

// The link control belongs to the kit's extension library.
namespace OwlExt {
using TUrlLink = owl::TUrlLink;
}
