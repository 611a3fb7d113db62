#include "tools/musictool.h"

// Each tool's header, in the group of its tool below.
// The pointer and its connecting tools.


// The note and marker tools.



// One line per tool class: `case N: return std::make_shared<Class>(context, notifier);`.
// ZoomIn (8), Lyric (9) and Text (10) have no tool yet and give none.
std::shared_ptr<IMusicTool> CreateMusicTool([[maybe_unused]] zt::IContext* context,
                                            [[maybe_unused]] zt::INotifier* notifier, int type) {
    switch (type) {
    // The pointer and its connecting tools (1, 4, 5, 6, 7).


    // The note and marker tools (2, 3).


    default:
        return nullptr;
    }
}
