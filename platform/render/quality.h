#pragma once
// Quality levels: a named table, each level setting real costs of drawing: MSAA
// samples, the resolution the 3D scene is drawn at, the particle budget, the
// lighting done per pixel or per vertex, and texture filtering.

#include <string>
#include <vector>

namespace platform::render {

struct QualityLevel {
    std::string name;
    int msaaSamples;            // 0 = off
    float resolutionScale;      // the 3D pass draws at this fraction of the window, then scales up
    int maxParticlesPerSystem;  // a system emits no more live particles than this
    bool perPixelLighting;      // false: lighting per vertex (cheaper, flatter)
    bool linearTextureFiltering;
};

class QualitySettings {
public:
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int qualityLevel();
    // Out of range: clamped, with a log line.
    static void setQualityLevel(int index);
    // By name; an unknown name logs and changes nothing (false).
    static bool setQualityLevel(const std::string& name);
    static const QualityLevel& current();
    static constexpr int kDefaultLevel = 3;
};

}  // namespace platform::render
