#pragma once
// The canvas pass. layout() sorts the enabled root canvases and fits them to the screen; it
// runs at two fixed points of the frame: at the start of the pointer step (the pointer
// router calls it, so raycasts see this frame's screen) and in this system's render hook,
// before it fills the render overlay with the canvases' graphics in sort order (so what
// update changed is drawn this frame). Queries never lay out. Installed by the first
// Canvas that wakes.
//
// What is drawn is kept between frames. Each root canvas keeps its tree flattened (the
// graphics in draw order with the canvas groups above them), made again only when the
// world's hierarchy changed (World::hierarchyVersion: objects or components made,
// destroyed, switched on or off, moved in the tree). Each graphic keeps its mesh in screen
// pixels, made again only when its rectangle, pose, colour, tint, group alpha, the canvas's
// mapping to the screen or what the graphic itself reports (Graphic::meshKey) changed; a
// graphic that cannot tell is made again every frame. A static menu costs a copy of its
// vertices into the overlay.

#include <cstdint>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/system.h"
#include "platform/render/overlay.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class Canvas;
class CanvasGroup;
struct RaycastResult;

class UiSystem : public System {
public:
    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    // Sorts the root canvases (not nested in another) into draw order and refreshes each
    // for the screen.
    void layout();
    // The root canvases in draw order, as the last layout() left them.
    [[nodiscard]] const std::vector<Canvas*>& canvases() const { return sorted_; }

    // Lays the canvases out and draws them into `out` (the render overlay in the frame).
    void draw(render::OverlayList& out);
    // The topmost raycast target under a screen point (highest canvas, then the graphic
    // drawn last), from the canvases as the last layout() left them.
    [[nodiscard]] RaycastResult raycast(glm::vec2 screen);
    // Graphics whose mesh was made (populated) by the last draw(), of all drawn: what a
    // frame rebuilt.
    struct DrawStats {
        int graphics = 0;
        int rebuilt = 0;
    };
    [[nodiscard]] const DrawStats& lastDraw() const { return stats_; }

    // Starts each frame with an empty overlay even when no renderer consumes it (bare
    // worlds, tests), so it never grows without bound.
    void beginFrame() override;
    void render() override;

private:
    // A canvas group met on the way down, in tree order (a parent's before its children's).
    struct Group {
        const CanvasGroup* group;
        int parent;            // index, -1 at the top
        bool countsAlpha;      // false while the group's own destroy is pending
        bool endsObject;       // the last group of its object: the subtree hides below alpha 0
        float alpha = 1;       // this frame: product of the groups down to here
        bool hidden = false;   // this frame: a subtree above faded to 0
        bool blocked = false;  // this frame: a group down to here lets rays through
    };
    // A graphic of the tree and its kept mesh (triangles in screen pixels).
    struct Item {
        Graphic* graphic = nullptr;
        RectTransform* rect = nullptr;
        GameObject* object = nullptr;
        int group = -1;
        // What the kept mesh was made from.
        bool built = false;
        std::uint64_t key = 0;
        std::uint64_t mapping = 0;
        glm::mat4 matrix{1};
        Rect area;
        glm::vec4 color{0}, mul{0};
        float pixelScale = 0;
        struct Run {
            const render::Texture* texture;
            std::size_t first, count;
        };
        std::vector<render::OverlayVertex> vertices;  // triangles (quads as two)
        std::vector<Run> runs;
        // The inverse of the pose the last raycast tested, and the pose it was made for.
        bool hasInverse = false;
        glm::mat4 inverseOf{1}, inverse{1};
    };
    struct Tree {
        Canvas* canvas = nullptr;
        std::uint64_t hierarchy = 0;
        bool flattened = false;
        std::vector<Group> groups;
        std::vector<Item> items;
    };

    Tree& treeFor(Canvas& canvas);
    void flatten(Tree& tree);
    void flattenObject(GameObject& object, int group, Tree& tree);
    static void evaluateGroups(Tree& tree);
    void drawTree(Tree& tree, render::OverlayList& out);
    void build(Item& item, Canvas& canvas, float pixelScale, bool overlay);

    std::vector<Ref<Canvas>> registered_;
    std::vector<Canvas*> sorted_;
    std::vector<Tree> trees_;       // by root canvas, kept while the canvas is registered
    std::vector<Item> spareItems_;  // a tree's items while it is flattened again
    UiMesh mesh_;
    DrawStats stats_;
};

}  // namespace platform::ui
