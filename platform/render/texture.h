#pragma once
// Textures and sprites. A Texture keeps its RGBA8 pixels on the CPU (the source of
// truth) and is uploaded to the GPU lazily by the GL renderer the first time it is
// drawn, and again after markDirty(). Render textures are the exception: their
// pixels live on the GPU (a camera draws into them) and pixels() stays empty until
// readPixels() copies them back.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform::render {

class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, bool linearFilter = true);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // `rgba` holds width*height*4 bytes, the first row at the bottom (GL order) unless
    // it was loaded from a file (fromFile flips it). A size mismatch is logged and the
    // texture is filled with opaque magenta so the fault shows on screen.
    static std::shared_ptr<Texture> fromPixels(int w, int h, std::vector<std::uint8_t> rgba,
                                               bool linearFilter = true);
    // A PNG (or anything stb_image reads). Missing or corrupt: logged, null.
    static std::shared_ptr<Texture> fromFile(const std::filesystem::path& file, bool linearFilter = true);

    int width() const { return width_; }
    int height() const { return height_; }
    glm::ivec2 size() const { return {width_, height_}; }
    bool linearFilter() const { return linear_; }
    // Repeat (true) or clamp to edge (false) outside 0..1 texture coordinates.
    bool repeat = false;
    std::string name;

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    // Call after editing pixels(): the next draw uploads them again.
    void markDirty() { ++revision_; }
    std::uint64_t revision() const { return revision_; }
    glm::vec4 pixel(int x, int y) const;  // 0..1; out of range reads clamp to the edge

    virtual bool isRenderTexture() const { return false; }

    // Backend-owned GPU handle (0 until uploaded); only the GL renderer touches these.
    unsigned gpuHandle_ = 0;
    std::uint64_t gpuRevision_ = 0;
    bool gpuRepeat_ = false;
    unsigned gpuGeneration_ = 0;

protected:
    int width_ = 0;
    int height_ = 0;
    bool linear_ = true;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 1;
};

// A camera's drawing target. Shown by UI images and materials like any texture.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;
    static std::shared_ptr<RenderTexture> create(int width, int height, int depthBits = 24);

    bool isRenderTexture() const override { return true; }
    int depthBits() const { return depthBits_; }
    // Changes the size; the GPU storage is made again before the next draw into it.
    void resize(int width, int height);
    // Copies the GPU image into pixels() (GL renderer only; headless keeps it empty).
    bool readPixels();

    unsigned gpuFramebuffer_ = 0;
    unsigned gpuDepth_ = 0;
    glm::ivec2 gpuSize_{0, 0};

private:
    int depthBits_ = 24;
};

// The 1x1 opaque white texture: drawing "no texture" samples it.
const Texture& whiteTexture();
std::shared_ptr<Texture> whiteTexturePtr();

// A rectangle of a texture drawn as a 2D image (UI images, sprite renderers).
struct Sprite {
    std::shared_ptr<Texture> texture;
    glm::vec4 rect{0, 0, 0, 0};    // pixels in the texture: x, y (bottom-left), w, h
    glm::vec2 pivot{0.5f, 0.5f};   // 0..1 within rect
    glm::vec4 border{0, 0, 0, 0};  // 9-slice, pixels: left, bottom, right, top
    float pixelsPerUnit = 100;
    std::string name;

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, std::string name = {},
                                          float pixelsPerUnit = 100, glm::vec2 pivot = {0.5f, 0.5f});
    // Texture coordinates of rect: u0, v0, u1, v1.
    glm::vec4 uv() const;
    // Size in world units (rect / pixelsPerUnit).
    glm::vec2 worldSize() const;
};

// Writes tightly packed RGBA rows (first row at the top) to a PNG. False (logged) on failure.
bool writePng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba);

}  // namespace platform::render
