#pragma once

namespace platform {
class Scene;
}

namespace content {

// The two loader scenes: "StartScreen 1" hands straight on to "StartScreen", which loads the
// game scene and shows a spinner if that takes longer than two seconds.
void BuildFirstLoader(platform::Scene& scene);
void BuildSecondLoader(platform::Scene& scene);

}  // namespace content
