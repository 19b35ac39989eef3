// The parts of the space base, modelled from primitives.
#include "basebuild/scenes/base_parts.h"

#include <cmath>
#include <string>

#include "basebuild/scenes/kit.h"

namespace basebuild::scenes {

namespace render = platform::render;
using namespace kit;
using platform::GameObject;

// A ghost material, when set, replaces the asked-for one and its colour and glow are ignored. The
// builders below take their materials from solid() and clear(), so one Paint can turn a whole part
// into its ghost without a second set of builders.
std::shared_ptr<render::Material> Paint::solid(glm::vec4 color, float emission) const {
    return ghost ? ghost : lit(color, emission);
}

std::shared_ptr<render::Material> Paint::clear(glm::vec4 color) const {
    return ghost ? ghost : glass(color);
}

namespace {

namespace tone {
// Shared by the builders, so changing one tone recolours several parts: red, for example, is in
// the hub's mast light, the tower's beacon, the radar horn and the rocket.
inline constexpr glm::vec4 hull = rgb(0xE9ECF2);
inline constexpr glm::vec4 panel = rgb(0xB8BFCC);
inline constexpr glm::vec4 dark = rgb(0x3A3F4B);
inline constexpr glm::vec4 steel = rgb(0x7F8796);
inline constexpr glm::vec4 concrete = rgb(0x8E8C88);
inline constexpr glm::vec4 amber = rgb(0xFFB020);
inline constexpr glm::vec4 red = rgb(0xE0453A);
inline constexpr glm::vec4 window = rgb(0x6FD8FF);
inline constexpr glm::vec4 solar = rgb(0x2F6BFF);
inline constexpr glm::vec4 leaf = rgb(0x39D98A);
inline constexpr glm::vec4 orange = rgb(0xE8792E);
inline constexpr glm::vec4 glassTint = rgb(0xA8E6FF, 0.32f);
}  // namespace tone

constexpr float kTau = 6.2831853f;

// `count` points on a circle of `radius` at height `y`, starting at `phase` radians.
glm::vec3 around(int i, int count, float radius, float y, float phase = 0) {
    // Both numbers become floats before the division; as ints, i / count would be 0 for all
    // points. Point 0 lies on the x axis when phase is 0, and the points run from +x towards +z:
    // with count 6, point 1 is at 60 degrees, or (0.5, 0.87) times the radius.
    const float a = phase + kTau * static_cast<float>(i) / static_cast<float>(count);
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

void landingPad(GameObject& g, const Paint& p) {
    // Here and below a column is placed by its foot and given a radius and a height, while boxes
    // and balls are placed by their centre and given full sizes. The deck thus ends at 0.3, where
    // the ring starts.
    column(g, "Deck", p.solid(tone::concrete), {0, 0, 0}, 2.4f, 0.3f);
    column(g, "Ring", p.solid(tone::amber, 0.3f), {0, 0.3f, 0}, 2.0f, 0.03f);
    // Sits 0.01 higher than the ring and is 0.2 smaller in radius, so an amber band from 1.8 to
    // 2.0 stays visible.
    column(g, "Inner", p.solid(tone::dark), {0, 0.31f, 0}, 1.8f, 0.03f);
    // The strokes span 0.335 to 0.365 in height: their bottom is sunk below the inner disc's top
    // at 0.34, and the rest stands clear of it.
    box(g, "H Left", p.solid(tone::hull), {-0.55f, 0.35f, 0}, {0.22f, 0.03f, 1.4f});
    box(g, "H Right", p.solid(tone::hull), {0.55f, 0.35f, 0}, {0.22f, 0.03f, 1.4f});
    box(g, "H Bar", p.solid(tone::hull), {0, 0.35f, 0}, {1.1f, 0.03f, 0.22f});
    // Radius 2.25 puts the lamps on the bare rim, between the ring's edge at 2.0 and the deck's at
    // 2.4.
    for (int i = 0; i < 6; ++i)
        ball(g, "Light " + std::to_string(i + 1), p.solid(tone::amber, 1.6f), around(i, 6, 2.25f, 0.33f),
             glm::vec3(0.2f));
}

void commandHub(GameObject& g, const Paint& p) {
    column(g, "Base", p.solid(tone::panel), {0, 0, 0}, 1.7f, 0.25f);
    column(g, "Body", p.solid(tone::hull), {0, 0.25f, 0}, 1.55f, 1.4f);
    // A radius 0.02 larger than the body's lets the band show on the outside instead of vanishing
    // inside the wall.
    column(g, "Windows", p.solid(tone::window, 0.9f), {0, 0.95f, 0}, 1.57f, 0.28f);
    // Centred on the body's top (0.25 + 1.4) and as wide as the body, so the upper half forms a
    // dome and the lower half is hidden.
    ball(g, "Roof", p.solid(tone::hull), {0, 1.65f, 0}, {3.1f, 1.7f, 3.1f});
    box(g, "Door", p.solid(tone::dark), {0, 0.7f, -1.5f}, {0.8f, 1.0f, 0.2f});
    // The foot is a little below the roof's curved surface, so no gap shows under the mast.
    column(g, "Mast", p.solid(tone::steel), {0.5f, 2.3f, 0.3f}, 0.05f, 1.1f);
    ball(g, "Mast Light", p.solid(tone::red, 1.8f), {0.5f, 3.45f, 0.3f}, glm::vec3(0.18f));
}

void habitatDome(GameObject& g, const Paint& p) {
    column(g, "Ring", p.solid(tone::panel), {0, 0, 0}, 2.0f, 0.35f);
    for (int i = 0; i < 3; ++i) {
        // A phase of 0.6 radians turns the group of trees off the axes; the height is the top of
        // the ring.
        const glm::vec3 at = around(i, 3, 0.9f, 0.35f, 0.6f);
        column(g, "Trunk " + std::to_string(i + 1), p.solid(rgb(0x8A5A3B)), at, 0.08f, 0.7f);
        // The crown's centre is 0.25 above the top of its 0.7 trunk, and its radius is 0.375, so
        // the two overlap.
        ball(g, "Tree " + std::to_string(i + 1), p.solid(tone::leaf), at + glm::vec3(0, 0.95f, 0),
             glm::vec3(0.75f));
    }
    // Centred at the ring's top, so the upper half is the dome, reaching 0.35 + 1.8 = 2.15. The
    // radius of 1.95 keeps it within the ring's 2.0.
    ball(g, "Glass", p.clear(tone::glassTint), {0, 0.35f, 0}, {3.9f, 3.6f, 3.9f});
    box(g, "Airlock", p.solid(tone::hull), {0, 0.55f, -1.95f}, {0.9f, 0.9f, 0.6f});
}

void controlTower(GameObject& g, const Paint& p) {
    // The columns are stacked, each foot at the top of the one before: 0.3, 4.0, 4.2, 4.75 and
    // 4.87. A change to one height means moving everything above it. The beacon's tip ends at 5.8,
    // the height given in the table below.
    column(g, "Foot", p.solid(tone::panel), {0, 0, 0}, 0.8f, 0.3f);
    column(g, "Shaft", p.solid(tone::hull), {0, 0.3f, 0}, 0.45f, 3.7f);
    column(g, "Cab", p.solid(tone::hull), {0, 4.0f, 0}, 0.9f, 0.2f);
    column(g, "Cab Glass", p.solid(tone::window, 0.8f), {0, 4.2f, 0}, 0.85f, 0.55f);
    column(g, "Cab Roof", p.solid(tone::dark), {0, 4.75f, 0}, 0.95f, 0.12f);
    column(g, "Antenna", p.solid(tone::steel), {0, 4.87f, 0}, 0.04f, 0.8f);
    ball(g, "Beacon", p.solid(tone::red, 2.0f), {0, 5.72f, 0}, glm::vec3(0.16f));
}

void solarArray(GameObject& g, const Paint& p) {
    box(g, "Rail", p.solid(tone::steel), {0, 0.15f, 0}, {4.0f, 0.12f, 0.2f});
    for (int i = 0; i < 3; ++i) {
        // Gives x = -1.35, 0 and 1.35. Panels 1.2 wide leave gaps of 0.15, and the wider frames
        // leave 0.07.
        const float x = -1.35f + 1.35f * static_cast<float>(i);
        column(g, "Post " + std::to_string(i + 1), p.solid(tone::steel), {x, 0, 0}, 0.06f, 0.8f);
        box(g, "Panel " + std::to_string(i + 1), p.solid(tone::solar, 0.45f), {x, 0.95f, 0},
            {1.2f, 0.06f, 2.0f}, {-28, 0, 0});
        // Lies 0.02 lower than the panel with the same tilt and sticks out 0.04 on each side,
        // which makes it a rim. The two tilts have to stay equal.
        box(g, "Frame " + std::to_string(i + 1), p.solid(tone::panel), {x, 0.93f, 0}, {1.28f, 0.04f, 2.08f},
            {-28, 0, 0});
    }
}

void radarDish(GameObject& g, const Paint& p) {
    box(g, "Plinth", p.solid(tone::panel), {0, 0.15f, 0}, {1.0f, 0.3f, 1.0f});
    column(g, "Post", p.solid(tone::steel), {0, 0.3f, 0}, 0.16f, 1.5f);
    // The dish, feed and horn hang under one tilted child, so they lean together and are placed
    // along its own axis: the feed ends at 1.1 and the horn sits on its tip.
    GameObject& head = g.child("Head").at({0, 1.9f, 0}).rotated({-35, 0, 0});
    ball(head, "Dish", p.solid(tone::hull), {0, 0, 0}, {2.6f, 0.55f, 2.6f});
    column(head, "Feed", p.solid(tone::steel), {0, 0.2f, 0}, 0.04f, 0.9f);
    ball(head, "Horn", p.solid(tone::red, 1.2f), {0, 1.15f, 0}, glm::vec3(0.18f));
}

void fuelTanks(GameObject& g, const Paint& p) {
    const auto& capsule = render::Mesh::primitive(render::PrimitiveType::Capsule);
    // Runs for -1 and 1 only. The tanks are 1.0 thick with centres at z = -0.6 and 0.6, which
    // leaves 0.2 between them.
    for (int side = -1; side <= 1; side += 2) {
        const float z = 0.6f * static_cast<float>(side);
        const std::string s = side < 0 ? " Front" : " Back";
        // The turn of 90 degrees about z lays the upright capsule along x, so its second scale
        // value becomes the length. The stripe gets the same turn and is slightly thicker, so it
        // shows around the tank.
        part(g, "Tank" + s, capsule, p.solid(side < 0 ? tone::orange : tone::hull), {0, 0.75f, z},
             {1.0f, 1.55f, 1.0f}, {0, 0, 90});
        part(g, "Stripe" + s, render::Mesh::primitive(render::PrimitiveType::Cylinder), p.solid(tone::dark),
             {0, 0.75f, z}, {1.03f, 0.1f, 1.03f}, {0, 0, 90});
    }
    // The saddles reach up to 0.4 and the tanks down to 0.25, so the tanks rest in them; a depth
    // of 2.2 carries both.
    for (int i = -1; i <= 1; i += 2)
        box(g, std::string("Saddle") + (i < 0 ? " L" : " R"), p.solid(tone::steel),
            {1.0f * static_cast<float>(i), 0.2f, 0}, {0.25f, 0.4f, 2.2f});
    column(g, "Pipe", p.solid(tone::steel), {0, 1.25f, 0}, 0.06f, 0.5f);
}

void scienceLab(GameObject& g, const Paint& p) {
    box(g, "Module", p.solid(tone::hull), {0, 0.8f, 0}, {2.8f, 1.3f, 1.6f});
    // Thin discs on the module's end faces at x = -1.4 and 1.4. After the turn about z the first
    // scale value is the height and the third the depth, so 1.3 and 1.6 match the module's.
    for (int side = -1; side <= 1; side += 2)
        part(g, std::string("End") + (side < 0 ? " L" : " R"),
             render::Mesh::primitive(render::PrimitiveType::Cylinder), p.solid(tone::panel),
             {1.4f * static_cast<float>(side), 0.8f, 0}, {1.3f, 0.15f, 1.6f}, {0, 0, 90});
    // The module's front face is at z = -0.8; the strip reaches from -0.79 to -0.83 and so stands
    // out by 0.03. The stripe below it does the same.
    box(g, "Window Strip", p.solid(tone::window, 0.9f), {0, 1.0f, -0.81f}, {2.2f, 0.3f, 0.04f});
    box(g, "Stripe", p.solid(tone::amber), {0, 0.45f, -0.81f}, {2.8f, 0.12f, 0.04f});
    box(g, "Legs", p.solid(tone::steel), {0, 0.08f, 0}, {2.4f, 0.16f, 1.2f});
    column(g, "Sensor Mast", p.solid(tone::steel), {0.8f, 1.45f, 0.3f}, 0.05f, 0.6f);
    ball(g, "Sensor", p.solid(tone::leaf, 1.2f), {0.8f, 2.1f, 0.3f}, glm::vec3(0.22f));
}

void rover(GameObject& g, const Paint& p) {
    box(g, "Chassis", p.solid(tone::amber), {0, 0.6f, 0}, {2.1f, 0.45f, 1.3f});
    box(g, "Cabin", p.clear(rgb(0x9FE8FF, 0.45f)), {-0.4f, 1.05f, 0}, {0.9f, 0.5f, 1.1f});
    const auto& cylinder = render::Mesh::primitive(render::PrimitiveType::Cylinder);
    for (int i = 0; i < 6; ++i) {
        // i % 3 picks the place along the side and i < 3 the side, so wheel 5 (i = 4) is the
        // middle one at x = 0, z = 0.72.
        const float x = -0.75f + 0.75f * static_cast<float>(i % 3);
        const float z = i < 3 ? -0.72f : 0.72f;
        // Turned about x so that the axle points along z. The centre height is half of the 0.7
        // diameter, which puts the wheels on the ground.
        part(g, "Wheel " + std::to_string(i + 1), cylinder, p.solid(tone::dark), {x, 0.35f, z},
             {0.7f, 0.12f, 0.7f}, {90, 0, 0});
    }
    column(g, "Mast", p.solid(tone::steel), {0.7f, 0.8f, 0}, 0.05f, 0.7f);
    box(g, "Camera", p.solid(tone::hull), {0.7f, 1.55f, 0}, {0.3f, 0.2f, 0.2f});
    ball(g, "Lamp", p.solid(tone::window, 1.5f), {1.06f, 0.7f, 0}, glm::vec3(0.15f));
}

void corridor(GameObject& g, const Paint& p) {
    const auto& cylinder = render::Mesh::primitive(render::PrimitiveType::Cylinder);
    part(g, "Tube", cylinder, p.solid(tone::hull), {0, 0.7f, 0}, {1.1f, 1.9f, 1.1f}, {0, 0, 90});
    // Ribs at x = -1.5, -0.5, 0.5 and 1.5, with the portholes below at -1, 0 and 1, halfway
    // between them. A change to one spacing needs the other changed too.
    for (int i = 0; i < 4; ++i)
        part(g, "Rib " + std::to_string(i + 1), cylinder, p.solid(tone::panel),
             {-1.5f + 1.0f * static_cast<float>(i), 0.7f, 0}, {1.22f, 0.08f, 1.22f}, {0, 0, 90});
    for (int i = 0; i < 3; ++i)
        ball(g, "Porthole " + std::to_string(i + 1), p.solid(tone::window, 0.9f),
             {-1.0f + 1.0f * static_cast<float>(i), 0.75f, -0.53f}, {0.25f, 0.25f, 0.08f});
    // Its top at 0.14 stays just under the tube, whose lowest point is 0.15, while the thicker
    // ribs reach down into it.
    box(g, "Footing", p.solid(tone::steel), {0, 0.07f, 0}, {3.6f, 0.14f, 0.6f});
}

void launchRocket(GameObject& g, const Paint& p) {
    // The body starts at 0.4, inside the engine's 0.5 height, which hides the joint.
    spire(g, "Engine", p.solid(tone::steel), {0, 0, 0}, 0.3f, 0.5f);
    column(g, "Body", p.solid(tone::hull), {0, 0.4f, 0}, 0.45f, 3.4f);
    column(g, "Band", p.solid(tone::red), {0, 2.6f, 0}, 0.46f, 0.25f);
    ball(g, "Window", p.solid(tone::window, 1.0f), {0, 3.1f, -0.4f}, glm::vec3(0.26f));
    // Starts at the body's top (0.4 + 3.4) with the same radius, so the outline runs on without a
    // step.
    spire(g, "Nose", p.solid(tone::red), {0, 3.8f, 0}, 0.45f, 1.4f);
    for (int i = 0; i < 4; ++i) {
        // The same angle twice: in degrees for the turn, and as a phase in radians for around(),
        // so fins stand at 45, 135, 225 and 315 degrees. The turn is negated because around() runs
        // from +x towards +z, while a positive turn about y goes the other way. With the wrong
        // sign the fins would lie across the body instead of pointing outwards.
        const float a = 90.0f * static_cast<float>(i) + 45.0f;
        const glm::vec3 at = around(i, 4, 0.65f, 0.8f, glm::radians(45.0f));
        // 0.5 wide at a radius of 0.65, so the inner edge at 0.4 is sunk into the body of radius
        // 0.45.
        box(g, "Fin " + std::to_string(i + 1), p.solid(tone::red), at, {0.5f, 1.0f, 0.06f}, {0, -a, 0});
    }
}

void greenhouse(GameObject& g, const Paint& p) {
    box(g, "Bed", p.solid(rgb(0x6B4A33)), {0, 0.15f, 0}, {2.5f, 0.3f, 1.9f});
    for (int i = 0; i < 6; ++i) {
        // Two rows of three, laid out like the rover's wheels.
        const float x = -0.8f + 0.8f * static_cast<float>(i % 3);
        const float z = i < 3 ? -0.45f : 0.45f;
        ball(g, "Plant " + std::to_string(i + 1), p.solid(tone::leaf, 0.15f), {x, 0.55f, z},
             glm::vec3(0.55f));
    }
    // Stands on the bed's top at 0.3 and ends at 1.6, where the ridge covers its upper face.
    box(g, "Glass", p.clear(rgb(0xC8FFE4, 0.3f)), {0, 0.95f, 0}, {2.6f, 1.3f, 2.0f});
    box(g, "Ridge", p.solid(tone::steel), {0, 1.62f, 0}, {2.7f, 0.08f, 0.12f});
    for (int i = -1; i <= 1; i += 2)
        box(g, std::string("Frame") + (i < 0 ? " L" : " R"), p.solid(tone::steel), {1.3f * i, 0.95f, 0},
            {0.08f, 1.3f, 2.0f});
}

void beacon(GameObject& g, const Paint& p) {
    box(g, "Foot", p.solid(tone::panel), {0, 0.1f, 0}, {0.8f, 0.2f, 0.8f});
    column(g, "Pole", p.solid(tone::steel), {0, 0.2f, 0}, 0.07f, 3.9f);
    // The edge at x = 0.045 lies inside the pole's radius of 0.07, so the flag looks attached.
    box(g, "Flag", p.solid(tone::amber, 0.2f), {0.62f, 3.55f, 0}, {1.15f, 0.7f, 0.04f});
    // Moved 0.03 towards -z so that it stands out from the front of the flag, which is 0.04 thick;
    // the back shows no star.
    ball(g, "Star", p.solid(rgb(0x3FA7FF), 0.8f), {0.62f, 3.55f, -0.03f}, {0.3f, 0.3f, 0.04f});
    ball(g, "Light", p.solid(rgb(0x39D98A), 2.0f), {0, 4.2f, 0}, glm::vec3(0.22f));
}

}  // namespace

// The table is built on the first call, and later calls return the same one. Its order carries
// meaning: the texts say to start with the landing pad and call the beacon the last, and the
// rocket comes after the pad it stands on, at the same x and z. The number after the position is
// the turn in degrees, zero except for the solar array, the lab, the rover and the corridor. The
// size that follows is typed by hand, so it has to be updated when a builder's shapes change.
const std::array<BasePart, kBaseParts>& baseParts() {
    // Sites round the command hub; the rocket stands on the landing pad (0.3 high).
    static const std::array<BasePart, kBaseParts> parts = {{
        {"Landing Pad",
         "Pad",
         "Start with the landing pad. Drag it from the delivery pad onto its glowing ring on the right.",
         {10, 0, 4},
         0,
         {4.8f, 0.6f, 4.8f},
         landingPad},
        {"Command Hub",
         "Hub",
         "The command hub is the heart of the base. Drag it to the ring in the middle.",
         {0, 0, 7},
         0,
         {3.4f, 3.4f, 3.4f},
         commandHub},
        {"Habitat Dome",
         "Dome",
         "A glass dome to live and grow trees in. Drop it on its ring left of the hub.",
         {-6.5f, 0, 9},
         0,
         {4.0f, 2.4f, 4.0f},
         habitatDome},
        {"Control Tower",
         "Tower",
         "The control tower watches the sky. Its ring is behind the hub, to the right.",
         {4.5f, 0, 11},
         0,
         {1.9f, 5.8f, 1.9f},
         controlTower},
        {"Solar Array",
         "Solar",
         "Solar panels power everything. Hold the rotate button to turn them, then drop them far left.",
         {-12, 0, 4},
         90,
         {4.2f, 1.6f, 2.4f},
         solarArray},
        {"Radar Dish",
         "Dish",
         "The radar dish talks to home. Its ring is at the back of the base.",
         {-2, 0, 14},
         0,
         {2.6f, 3.2f, 2.6f},
         radarDish},
        {"Fuel Tanks",
         "Tanks",
         "Fuel for the rocket. Drag the tanks to the back right, near the tower.",
         {11, 0, 12},
         0,
         {3.4f, 1.6f, 2.6f},
         fuelTanks},
        {"Science Lab",
         "Lab",
         "The science lab goes right of the hub. Turn it to fit its ring.",
         {5, 0, 5},
         90,
         {3.2f, 2.2f, 1.8f},
         scienceLab},
        {"Rover",
         "Rover",
         "A rover to explore with. Park it on its ring at the back left.",
         {-11, 0, 12},
         30,
         {2.4f, 1.8f, 1.8f},
         rover},
        {"Corridor",
         "Tube",
         "The corridor joins the hub to the dome. Turn it and lay it between them.",
         {-3.2f, 0, 8},
         -17,
         {3.8f, 1.4f, 1.3f},
         corridor},
        {"Rocket",
         "Rocket",
         "The rocket stands on the landing pad, ready for the trip home.",
         {10, 0.3f, 4},
         0,
         {1.5f, 5.3f, 1.5f},
         launchRocket},
        {"Greenhouse",
         "Farm",
         "The greenhouse grows the crew's food. Put it left of the dome's path.",
         {-7, 0, 2.5f},
         0,
         {2.7f, 1.8f, 2.1f},
         greenhouse},
        {"Beacon",
         "Flag",
         "Last of all, the beacon flag on the hill at the back. Plant it and celebrate!",
         {1, 0, 17},
         0,
         {1.6f, 4.4f, 0.9f},
         beacon},
    }};
    return parts;
}

}  // namespace basebuild::scenes
