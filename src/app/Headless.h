#pragma once

#include <iosfwd>

#include "app/AppOptions.h"

namespace app {

// `bayside --headless --script FILE`: checks the whole script first (status 2 and every bad
// line on `err`), then sets up the services from the options, a fixed frame time of 1/fps,
// the seed, the content and its start scene, and runs the script with no window and no
// sound. Returns 0, 1 at the first failed expectation or step, or 2 for a bad script.
// `options.dataDir` must exist (PrepareDataDirectory). Resets the engine's scene, input and
// time first, so that runs in one process do not see each other.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
