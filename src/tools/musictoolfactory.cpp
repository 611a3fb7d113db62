#include "tools/musictool.h"

// Each tool's header, in the group of its tool below.
// The pointer and its connecting tools.
#include "tools/beamtool.h"
#include "tools/pointertool.h"
#include "tools/slurtool.h"
#include "tools/tietool.h"
#include "tools/triplettool.h"

// The note and marker tools.
#include "tools/markertool.h"
#include "tools/notetool.h"

// The zoom, lyric and text tools.
#include "tools/lyrictool.h"
#include "tools/texttool.h"
#include "tools/zoomtool.h"

// One line per tool class: `case N: return std::make_shared<Class>(context, notifier);`.
std::shared_ptr<IMusicTool> CreateMusicTool([[maybe_unused]] zt::IContext* context,
                                            [[maybe_unused]] zt::INotifier* notifier, int type) {
    switch (type) {
    // The pointer and its connecting tools (1, 4, 5, 6, 7).
    case 1:
        return std::make_shared<PointerTool>(context, notifier);
    case 4:
        return std::make_shared<TieTool>(context, notifier);
    case 5:
        return std::make_shared<SlurTool>(context, notifier);
    case 6:
        return std::make_shared<TripletTool>(context, notifier);
    case 7:
        return std::make_shared<BeamTool>(context, notifier);

    // The note and marker tools (2, 3).
    case 2:
        return std::make_shared<NoteTool>(context, notifier);
    case 3:
        return std::make_shared<MarkerTool>(context, notifier);

    // The zoom, lyric and text tools (8, 9, 10).
    case 8:
        return std::make_shared<ZoomInTool>(context, notifier);
    case 9:
        return std::make_shared<LyricTool>(context, notifier);
    case 10:
        return std::make_shared<TextTool>(context, notifier);

    default:
        return nullptr;
    }
}
