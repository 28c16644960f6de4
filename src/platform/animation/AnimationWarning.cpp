/*
 * Remembers each message in a process-wide set; only a newly inserted text reaches the log.
 */
#include "platform/animation/AnimationWarning.h"

#include <unordered_set>

#include "platform/services/Log.h"

namespace platform {

void AnimationWarningOnce(const std::string& message) {
    static std::unordered_set<std::string> seen;
    if (seen.insert(message).second) Log::Warning(message);
}

}  // namespace platform
