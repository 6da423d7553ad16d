// The host's progress bar for scripts: progressStart, progressUpdate, progressEnd,
// getProgressCancel and setProgressCancel. A long loop of a script reports how far it has got;
// the host shows it where its presenter says (the editor: its status bar, once the work has
// taken long enough to need it). Without a presenter the calls only keep their state.
#pragma once

#include <string>

namespace dotnet {

class ProgressPresenter {
public:
    virtual ~ProgressPresenter() = default;
    // A script started a progress bar with this caption.
    virtual void started(const std::wstring& caption) = 0;
    // It has got to `percent` (0 to 100) of the work, at the step named `step` (may be empty).
    virtual void updated(double percent, const std::wstring& step) = 0;
    // The progress bar is gone (progressEnd, or the script's end without one).
    virtual void ended() = 0;
};

// Where the progress is shown from now on; null: nowhere. The caller keeps it alive while set.
void set_progress_presenter(ProgressPresenter* presenter);
// True between progressStart and progressEnd.
bool script_progress_active();
// Ends a progress bar a script left open (the host calls it when a script run is over).
void end_script_progress();

// Defines the five functions as script globals (the bridge's install does).
void define_progress_functions();

}  // namespace dotnet
