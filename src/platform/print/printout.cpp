#include "platform/print/printout.h"

namespace owl {

void TPrintout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
    minPage = maxPage = 1;
    selFromPage = selToPage = 0;
}

void TPrintout::SetPrintParams(TPrintDC* dc, const TSize& pageSize) {
    DC = dc;
    PageSize = pageSize;
}

}  // namespace owl
