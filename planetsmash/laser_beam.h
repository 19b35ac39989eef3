#pragma once
// The planet laser: while it is the selected attack, a finger put down outside the UI lights
// a beam of the chosen look from this object to the laser end marker, and the first planet
// part on that line dissolves. The beam stays lit until the finger lifts. The same component
// offers a picker of beam looks (next, previous, a name label, two sliders) that is set up
// only outside the gameplay scene.
//
// One per scene; BEAM is the first that woke (the attack picker stops the beam through it).

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace platform::render {
class LineRenderer;
}
namespace platform::ui {
class Slider;
class Text;
}  // namespace platform::ui

namespace planetsmash {

class PlanetLaserBeam : public platform::Component {
public:
    static inline platform::Ref<PlanetLaserBeam> BEAM;

    // ---- scene data: entry i of the three lists belongs to look i ----
    // Line objects, each with a line renderer whose shared material holds the beam texture;
    // an object's name is its look's display name.
    std::vector<platform::Ref<platform::GameObject>> beamLines;
    std::vector<platform::Ref<platform::GameObject>> beamStarts;
    std::vector<platform::Ref<platform::GameObject>> beamEnds;
    float beamEndOffset = 1;       // how far the tiling end is pulled back from the hit, units
    float textureScrollSpeed = 8;  // texture offset per second
    float textureLengthScale = 3;  // beam length one texture repeat covers, units
    platform::Ref<platform::ui::Slider> endOffSetSlider;    // optional
    platform::Ref<platform::ui::Slider> scrollSpeedSlider;  // optional
    platform::Ref<platform::ui::Text> textBeamName;         // optional

    int currentBeam = 0;  // the selected look

    // Beam buttons: selects the laser with look `number` (outside the looks: nothing, logged).
    void OnButtonDown(int number);
    void NextBeam();      // wraps from the last look to the first
    void PreviousBeam();  // wraps from the first to the last
    void SetBeamEndOffset();
    void SetTextureScrollSpeed();
    // Another attack group was chosen: the beam goes out and the end marker hides.
    void StopBeam();
    void StartBeam();
    void EndBeam();
    void UpdateBeam(glm::vec3 origin, glm::vec3 direction);

    // A beam has been lit at least once in this scene (before that EndBeam/StopBeam do nothing).
    bool everLit() const { return everLit_; }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    bool looksValid(const char* doing);
    void showName();
    platform::Routine scatterLoop();

    platform::Ref<platform::GameObject> start_, end_, line_;
    platform::Ref<platform::render::LineRenderer> lineRenderer_;
    platform::RoutineHandle scatter_;
    bool everLit_ = false;
    bool warnedScale_ = false;
};

}  // namespace planetsmash
