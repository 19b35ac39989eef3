/*
 * Draws a frame with OpenGL: the draw list of each active camera goes through the scene program,
 * then the overlay quads go on top of the window. render drives it all: it orders the cameras, and
 * for each one drawCamera sets up and clears the viewport before drawList batches and draws what
 * buildDrawList returns. Textures, meshes and render textures are uploaded on first use and
 * remember the generation of the renderer that made their GL objects, so handles from an earlier
 * context are replaced instead of reused. GL objects due for deletion wait in the shared
 * gpu::garbage lists until drainGarbage runs.
 */
#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstddef>

#include "platform/core/display.h"
#include "platform/core/game_object.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/gpu_garbage.h"
#include "platform/render/light.h"
#include "platform/render/overlay.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality.h"
#include "platform/render/registry.h"
#include "platform/render/texture.h"

namespace platform::render {

namespace {

// Raised by each GlRenderer constructed, so the first one gets 1. GPU handles kept on textures and
// meshes are stored with this number, and a handle means something only while its number equals
// the renderer's generation_.
unsigned gGeneration = 0;

// Lit colours are worked in linear light and written back gamma-encoded, so scene
// colours given as sRGB values (the palette) keep their look under a white light.
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform int uLit;
uniform int uPerPixel;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vObjPos;
out vec3 vVertexLight;
void main() {
    vec4 wp = aModel * vec4(aPos, 1.0);
    vWorldPos = wp.xyz;
    vNormal = normalize(aNormalMatrix * aNormal);
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    vObjPos = aPos;
    vVertexLight = vec3(1.0);
    if (uLit == 1 && uPerPixel == 0) {
        float ndl = max(dot(vNormal, -uLightDir), 0.0);
        vVertexLight = uAmbient + uLightColor * ndl;
    }
    gl_Position = uViewProj * wp;
}
)";

// Order matters here: dissolve discards first, then lighting, emission, the dissolve rim and last
// the fog, so fog also covers unlit, glowing and dissolving surfaces. With uDissolveAmount 0.5 the
// cut is 0.51: noise 0.4 is discarded, while 0.53 with an edge width of 0.1 gets a rim of about
// 0.9. The 1.02 factor puts the cut above the highest noise value when the amount is 1. uFogMode
// takes the numbers drawList sends: 0 off, 1 linear, 2 exponential, 3 squared exponential. Linear
// fog from 10 to 50 keeps 0.75 of the colour at distance 20.
const char* kSceneFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vObjPos;
in vec3 vVertexLight;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uPerPixel;
uniform int uVertexColor;
uniform int uDissolve;
uniform float uDissolveAmount;
uniform vec4 uEdgeColor;
uniform float uEdgeWidth;
uniform float uGloss;
uniform vec3 uCamPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
out vec4 fragColor;

float hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toGamma(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

void main() {
    vec4 base = uColor * texture(uTex, vUv);
    if (uVertexColor == 1) base *= vColor;
    vec3 emission = uEmission;
    float edgeGlow = 0.0;
    if (uDissolve == 1) {
        float n = 0.65 * noise(vObjPos * 7.0) + 0.35 * noise(vObjPos * 19.0);
        // Amount 0 keeps every fragment; 1 removes every one.
        float cut = uDissolveAmount * 1.02;
        if (n < cut) discard;
        // A hot rim just outside the cut, fading over the edge width.
        if (uDissolveAmount > 0.0) edgeGlow = 1.0 - smoothstep(cut, cut + max(uEdgeWidth, 1e-4), n);
    }
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        vec3 albedo = toLinear(base.rgb);
        vec3 light;
        vec3 specular = vec3(0.0);
        if (uPerPixel == 1) {
            vec3 n = normalize(vNormal);
            if (!gl_FrontFacing) n = -n;
            vec3 l = -uLightDir;
            // Half-wrapped diffuse: shadows sides soften instead of going flat black.
            float ndl = max(dot(n, l) * 0.85 + 0.15, 0.0);
            light = toLinear(uAmbient) + toLinear(uLightColor) * ndl;
            vec3 v = normalize(uCamPos - vWorldPos);
            vec3 h = normalize(l + v);
            float shininess = mix(8.0, 96.0, clamp(uGloss, 0.0, 1.0));
            specular = toLinear(uLightColor) * pow(max(dot(n, h), 0.0), shininess) * (0.08 + 0.5 * uGloss) *
                   step(0.0, dot(n, l));
        } else {
            light = toLinear(vVertexLight);
        }
        rgb = toGamma(albedo * light + specular);
    }
    rgb += emission;
    rgb = mix(rgb, uEdgeColor.rgb * 1.3, edgeGlow);
    if (uFogMode != 0) {
        float d = length(uCamPos - vWorldPos);
        float keep = 1.0;
        if (uFogMode == 1) keep = (uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-5);
        else if (uFogMode == 2) keep = exp(-uFogParams.z * d);
        else keep = exp(-(uFogParams.z * d) * (uFogParams.z * d));
        rgb = mix(uFogColor, rgb, clamp(keep, 0.0, 1.0));
    }
    fragColor = vec4(rgb, base.a);
}
)";

// Takes positions in pixels with the origin at the bottom left and maps them to clip space: on a
// screen 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5. uScreen must therefore be the size of
// the viewport being drawn into.
const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture multiplies the vertex colour, so binding the white texture gives plain coloured
// quads without a second program.
const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// Returns 0 on failure after logging the driver's message and deleting the shader, so the caller
// has nothing to release. The message is cut to fit the 2048-byte buffer.
unsigned compile(GLenum type, const char* source, const char* what) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log::error("render: the {} shader does not compile: {}", what, info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Both stages are compiled before either is checked, so one run logs the errors of both. Whichever
// stage did compile is deleted when the other fails; the result is then 0, as it is when linking
// fails.
unsigned link(const char* vs, const char* fs, const char* what) {
    unsigned v = compile(GL_VERTEX_SHADER, vs, what), f = compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here. GL keeps it until the program that
    // holds it is deleted, so the program is the one object left to manage.
    glDeleteShader(v);
    glDeleteShader(f);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        log::error("render: the {} program does not link: {}", what, info);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

GLenum blendFactor(BlendMode b) {
    switch (b) {
        case BlendMode::Zero:
            return GL_ZERO;
        case BlendMode::One:
            return GL_ONE;
        case BlendMode::DstColor:
            return GL_DST_COLOR;
        case BlendMode::SrcColor:
            return GL_SRC_COLOR;
        case BlendMode::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendMode::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendMode::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendMode::DstAlpha:
            return GL_DST_ALPHA;
        case BlendMode::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendMode::SrcAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
        case BlendMode::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    // Reached only by a value outside the enumerators; the switch has no default, which lets
    // compilers warn when a new BlendMode is not handled.
    return GL_ONE;
}

// Interleaved layout of a mesh's vertex buffer. uploadMesh describes it to GL with offsetof and
// sizeof, and the attribute locations 0 to 3 there must match the layout qualifiers in
// kSceneVertex.
struct MeshVertex {
    glm::vec3 pos, normal;
    glm::vec2 uv;
    glm::vec4 color;
};

// Writes into whichever vertex array is bound and reads from the buffer bound to GL_ARRAY_BUFFER,
// so both must be set first. byteOffset selects the first instance: a batch starting at instance 5
// passes 5 * sizeof(GlInstance), which stands in for a base-instance draw call.
void setInstanceAttributes(std::size_t byteOffset) {
    // One GlInstance per instance: the model matrix's four columns (4..7), then the
    // normal matrix's three (8..10).
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(4 + c);
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(GlInstance),
                              reinterpret_cast<const void*>(byteOffset + offsetof(GlInstance, model) +
                                                            sizeof(glm::vec4) * static_cast<std::size_t>(c)));
        // A divisor of 1 advances the attribute once per instance rather than once per vertex, so
        // all vertices of one copy share a matrix.
        glVertexAttribDivisor(4 + c, 1);
    }
    for (int c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(8 + c);
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, sizeof(GlInstance),
                              reinterpret_cast<const void*>(byteOffset + offsetof(GlInstance, normal) +
                                                            sizeof(glm::vec3) * static_cast<std::size_t>(c)));
        glVertexAttribDivisor(8 + c, 1);
    }
}

// Grows a streaming buffer to hold `bytes`, then replaces its contents.
void stream(unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        // Doubling keeps a slowly growing scene from reallocating at a new size each frame. With a
        // capacity of 1000 bytes, a request for 1200 grows it to 2000, while a request for 5000
        // grows it to exactly 5000. The capacity never shrinks.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for draws still using it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// Needs a current GL context. It claims the shared garbage lists for the new generation, builds
// the programs and then creates the buffers and vertex arrays whose contents are streamed each
// frame. If the programs fail, ok_ stays false and render only clears the window.
GlRenderer::GlRenderer() {
    generation_ = ++gGeneration;
    auto& g = gpu::garbage();
    g.contextAlive = true;
    g.generation = generation_;
    // The lists are emptied without any glDelete call: names queued under an earlier context mean
    // nothing here, and deleting them could hit unrelated objects of this context that happen to
    // have the same numbers.
    g.textures.clear();
    g.framebuffers.clear();
    g.renderbuffers.clear();
    g.buffers.clear();
    g.vertexArrays.clear();
    ok_ = buildPrograms();
    if (!ok_) return;

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    // This vertex array enables only position, uv and colour. Normal and both matrices stay
    // disabled, so the shader takes them from the constant attributes that drawList sets before
    // drawing 2D batches.
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                          reinterpret_cast<const void*>(offsetof(DynVertex, pos)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                          reinterpret_cast<const void*>(offsetof(DynVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                          reinterpret_cast<const void*>(offsetof(DynVertex, color)));

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    // The overlay numbers its attributes on its own: 1 is the uv and 2 the colour here, whereas
    // the scene layout uses 2 and 3 for them. The two vertex arrays cannot be swapped between the
    // programs.
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    log::info("render: OpenGL renderer ready ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

// Must run while this renderer's context is still current, because it makes GL calls. Queued
// objects go first, while the lists still belong to a live context. The array deletes need no zero
// checks, since GL ignores the name 0.
GlRenderer::~GlRenderer() {
    drainGarbage();
    unsigned buffers[] = {instanceVbo_, dynVbo_, overlayVbo_};
    glDeleteBuffers(3, buffers);
    unsigned vaos[] = {dynVao_, overlayVao_};
    glDeleteVertexArrays(2, vaos);
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (resolveColor_) glDeleteTextures(1, &resolveColor_);
    if (scene_.id) glDeleteProgram(scene_.id);
    if (overlayProgram_) glDeleteProgram(overlayProgram_);
    // Textures and meshes still alive keep stale handles; the generation check makes
    // the next context create fresh ones instead of using or deleting these.
    auto& g = gpu::garbage();
    // If a newer renderer has already taken over the garbage lists, they carry its generation and
    // must stay marked alive.
    if (g.generation == generation_) g.contextAlive = false;
}

// Links both programs and looks up their uniforms once, so that drawing never searches by name. GL
// returns -1 for a uniform the linker dropped and ignores writes to that location, so such a
// lookup needs no check.
bool GlRenderer::buildPrograms() {
    scene_.id = link(kSceneVertex, kSceneFragment, "scene");
    overlayProgram_ = link(kOverlayVertex, kOverlayFragment, "overlay");
    if (!scene_.id || !overlayProgram_) return false;
    auto u = [&](const char* name) { return glGetUniformLocation(scene_.id, name); };
    scene_.viewProj = u("uViewProj");
    scene_.camPos = u("uCamPos");
    scene_.color = u("uColor");
    scene_.emission = u("uEmission");
    scene_.texST = u("uTexST");
    scene_.tex = u("uTex");
    scene_.lit = u("uLit");
    scene_.vertexColor = u("uVertexColor");
    scene_.dissolve = u("uDissolve");
    scene_.dissolveAmount = u("uDissolveAmount");
    scene_.edgeColor = u("uEdgeColor");
    scene_.edgeWidth = u("uEdgeWidth");
    scene_.gloss = u("uGloss");
    scene_.lightDir = u("uLightDir");
    scene_.lightColor = u("uLightColor");
    scene_.ambient = u("uAmbient");
    scene_.fogMode = u("uFogMode");
    scene_.fogParams = u("uFogParams");
    scene_.fogColor = u("uFogColor");
    scene_.perPixel = u("uPerPixel");
    overlayScreen_ = glGetUniformLocation(overlayProgram_, "uScreen");
    overlayTex_ = glGetUniformLocation(overlayProgram_, "uTex");
    return true;
}

// Deletes everything queued since the last call, then empties the lists so that no name is deleted
// twice. GL calls are made here, so the context that owns the names must be current.
void GlRenderer::drainGarbage() {
    auto& g = gpu::garbage();
    if (!g.textures.empty()) glDeleteTextures(static_cast<GLsizei>(g.textures.size()), g.textures.data());
    if (!g.framebuffers.empty())
        glDeleteFramebuffers(static_cast<GLsizei>(g.framebuffers.size()), g.framebuffers.data());
    if (!g.renderbuffers.empty())
        glDeleteRenderbuffers(static_cast<GLsizei>(g.renderbuffers.size()), g.renderbuffers.data());
    if (!g.buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(g.buffers.size()), g.buffers.data());
    if (!g.vertexArrays.empty())
        glDeleteVertexArrays(static_cast<GLsizei>(g.vertexArrays.size()), g.vertexArrays.data());
    g.textures.clear();
    g.framebuffers.clear();
    g.renderbuffers.clear();
    g.buffers.clear();
    g.vertexArrays.clear();
}

// Binds a texture to unit 0, uploading it first when it has no handle in this context or its
// revision has moved on. A null texture stands for the white one, which leaves the colour it is
// multiplied with unchanged. The const_cast is there because the GPU bookkeeping lives on the
// texture itself.
void GlRenderer::bindTexture(const Texture* texture, bool repeat) {
    if (!texture) texture = &whiteTexture();
    auto* t = const_cast<Texture*>(texture);
    if (t->isRenderTexture()) {
        auto* rt = static_cast<RenderTexture*>(t);
        // A render texture sampled before any camera has drawn to it gets its storage here. When
        // it cannot be used, the function returns and the texture bound earlier stays in place.
        if (!prepareRenderTexture(*rt)) return;
    } else if (t->gpuGeneration_ != generation_ || !t->gpuHandle_ || t->gpuRevision_ != t->revision()) {
        // A handle is generated only for a new context or a first use; a changed revision alone
        // keeps the handle and replaces its image.
        if (t->gpuGeneration_ != generation_ || !t->gpuHandle_) {
            glGenTextures(1, &t->gpuHandle_);
            t->gpuGeneration_ = generation_;
            t->gpuRevision_ = 0;
        }
        glBindTexture(GL_TEXTURE_2D, t->gpuHandle_);
        // Rows of the pixel data are tightly packed, so GL must not expect padding at their ends.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().empty() ? nullptr : t->pixels().data());
        const bool linear = t->linearFilter() && QualitySettings::current().linearTextureFiltering;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        t->gpuRepeat_ = !repeat;  // forces the wrap mode below
        t->gpuRevision_ = t->revision();
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t->gpuHandle_);
    // Wrapping is stored per GL texture, not per draw, so a texture shared by a tiled and an
    // untiled material is switched each time the need changes. gpuRepeat_ remembers the last mode
    // and saves the two calls when it is unchanged.
    if (t->gpuRepeat_ != repeat) {
        GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        t->gpuRepeat_ = repeat;
    }
}

// Makes the texture, its framebuffer and optional depth buffer match the current context and size,
// and leaves them alone when they already do. Resizing keeps the same GL names and replaces their
// storage, so the old picture is lost.
bool GlRenderer::prepareRenderTexture(RenderTexture& rt) {
    if (rt.gpuGeneration_ == generation_ && rt.gpuFramebuffer_ && rt.gpuSize_ == rt.size()) return true;
    if (rt.gpuGeneration_ != generation_) {
        // Handles from another context are forgotten, not deleted, because in this context the
        // same numbers may name other objects.
        rt.gpuHandle_ = rt.gpuFramebuffer_ = rt.gpuDepth_ = 0;
        rt.gpuGeneration_ = generation_;
    }
    if (!rt.gpuHandle_) glGenTextures(1, &rt.gpuHandle_);
    if (!rt.gpuFramebuffer_) glGenFramebuffers(1, &rt.gpuFramebuffer_);
    glBindTexture(GL_TEXTURE_2D, rt.gpuHandle_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    rt.gpuRepeat_ = false;
    // This can run in the middle of a camera's pass, through bindTexture, so the framebuffer being
    // drawn into is saved and bound again at the end. Without that, the rest of the pass would
    // land in this texture.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, rt.gpuFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt.gpuHandle_, 0);
    // Any positive depthBits gets the same 24-bit depth and 8-bit stencil buffer; zero leaves the
    // framebuffer with colour only, and depth testing then has no effect in it.
    if (rt.depthBits() > 0) {
        if (!rt.gpuDepth_) glGenRenderbuffers(1, &rt.gpuDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, rt.gpuDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, rt.width(), rt.height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rt.gpuDepth_);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        // Cleared to transparent so it reads as "nothing" rather than junk.
        log::error("render: render texture {}x{} is not usable on this GPU", rt.width(), rt.height());
    } else {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous));
    rt.gpuSize_ = rt.size();
    return complete;
}

// Copies the texture's image into pixels_, four bytes per pixel, with the bottom row first as GL
// delivers it. It fails without touching pixels_ if no camera or draw has created the framebuffer
// yet, or if it belongs to another context. The read binding is restored afterwards.
bool RenderTexture::readPixels() {
    if (!gpuFramebuffer_ || !gpu::garbage().owns(gpuGeneration_)) return false;
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpuFramebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<unsigned>(previous));
    return true;
}

// Brings a mesh's buffers up to date and tells drawList whether it can be drawn. An unchanged
// revision in the same context returns the remembered result. Otherwise the mesh is validated,
// interleaved into MeshVertex records and uploaded whole, reusing its GL names when it has them.
bool GlRenderer::uploadMesh(const Mesh& cmesh) {
    auto& mesh = const_cast<Mesh&>(cmesh);
    if (mesh.gpuGeneration_ == generation_ && mesh.gpuVao_ && mesh.gpuRevision_ == mesh.revision())
        return mesh.gpuValid_;
    if (mesh.gpuGeneration_ != generation_) {
        mesh.gpuVao_ = mesh.gpuVbo_ = mesh.gpuIbo_ = 0;
        mesh.gpuGeneration_ = generation_;
    }
    mesh.gpuRevision_ = mesh.revision();
    std::string why;
    if (!mesh.validate(&why)) {
        log::error("render: mesh \"{}\" is not drawn: {}", mesh.name, why);
        mesh.gpuValid_ = false;
        return false;
    }
    std::vector<glm::vec3> normals = mesh.normals;
    // Missing normals are computed on a temporary copy, so the mesh keeps its empty array and its
    // revision. The const reference the caller passed in then still holds for everything except
    // the GPU fields.
    if (normals.empty()) {
        Mesh tmp;
        tmp.vertices = mesh.vertices;
        tmp.indices = mesh.indices;
        tmp.recalculateNormals();
        normals = std::move(tmp.normals);
    }
    std::vector<MeshVertex> data(mesh.vertices.size());
    // Each array that is not empty is indexed by vertex number, so it needs an entry for every
    // vertex. An absent uv array becomes (0,0) and absent colours become white, which leaves the
    // material's colour as it is.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = {mesh.vertices[i], normals[i], mesh.uv.empty() ? glm::vec2(0) : mesh.uv[i],
                   mesh.colors.empty() ? glm::vec4(1) : mesh.colors[i]};
    if (!mesh.gpuVao_) {
        glGenVertexArrays(1, &mesh.gpuVao_);
        glGenBuffers(1, &mesh.gpuVbo_);
        glGenBuffers(1, &mesh.gpuIbo_);
    }
    glBindVertexArray(mesh.gpuVao_);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(MeshVertex)), data.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array's state, so the vertex array has to be
    // bound before this line. drawList then binds only the vertex array and finds the indices with
    // it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpuIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    // An attribute pointer captures the buffer bound at the time of the call, so the shared
    // instance buffer is bound before attributes 4 to 10 are described. stream replaces that
    // buffer's storage but keeps its name, so the pointers remain usable.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    setInstanceAttributes(0);
    glBindVertexArray(0);
    mesh.gpuValid_ = true;
    return true;
}

// Keeps the offscreen target that window cameras draw into when the scene is scaled or
// multisampled, along with the single-sampled texture it is resolved to. Nothing happens while
// size and sample count stay the same.
void GlRenderer::ensureSceneTarget(glm::ivec2 size, int samples) {
    if (sceneFbo_ && sceneSize_ == size && sceneSamples_ == samples) return;
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenRenderbuffers(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
        glGenFramebuffers(1, &resolveFbo_);
        glGenTextures(1, &resolveColor_);
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The GPU may offer fewer samples than asked for: a request for 8 on a limit of 4 uses 4. A
    // count of 0 gives ordinary single-sampled storage, so plain resolution scaling uses the same
    // path.
    const int s = std::min(samples, static_cast<int>(maxSamples));
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::error("render: the {}x{} offscreen target with {} samples is not usable", size.x, size.y, s);
    glBindTexture(GL_TEXTURE_2D, resolveColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneSize_ = size;
    // The requested count is stored, not the clamped one. Storing 4 for a request of 8 would fail
    // the comparison at the top and rebuild the target every frame.
    sceneSamples_ = samples;
}

void GlRenderer::render() {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's software rasteriser makes one-time allocations on its first draws whose
    // stacks the fast unwinder cannot walk (no frame pointers), so they escape the
    // library suppressions; the frame's GL work runs with leak tracking off.
    __lsan::ScopedDisabler leaksOff;
#endif
    stats_ = {};
    // The window starts from the deep-space background, under whatever is drawn.
    const glm::ivec2 window = Display::size();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, window.x, window.y);
    glClearColor(kDeepSpaceTop.r, kDeepSpaceTop.g, kDeepSpaceTop.b, kDeepSpaceTop.a);
    // glClear obeys the depth and stencil write masks, so both are opened first; a mask left
    // closed by earlier drawing would keep old values in the buffer.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!ok_) {
        // The overlay list is emptied even when nothing can be drawn, otherwise the quads added
        // each frame would pile up.
        overlay().clear();
        ++frames_;
        return;
    }
    drainGarbage();
    const QualityLevel& q = QualitySettings::current();
    // Adding 0.5 before the conversion rounds to the nearest pixel: 1366 * 0.75 = 1024.5 becomes
    // 1025. The lower limit of 1 keeps a tiny scale or an empty window from asking for a target of
    // zero size.
    const glm::ivec2 sceneSize =
        glm::max(glm::ivec2(glm::vec2(window) * q.resolutionScale + 0.5f), glm::ivec2(1));
    // The extra target costs memory and a copy, so cameras draw straight into the window when the
    // scene has the window's size and no multisampling.
    const bool offscreen = q.msaaSamples > 0 || sceneSize != window;

    glFrontFace(GL_CW);  // see mesh.h: front faces run clockwise
    glDisable(GL_SCISSOR_TEST);

    // Two passes over the registry split the cameras by target while keeping the registry's order
    // inside each group.
    order_.clear();
    if (RenderRegistry* reg = RenderRegistry::current()) {
        // Cameras drawing into textures go first, so window cameras can show them.
        for (Camera* c : reg->cameras())
            if (cameraDraws(*c) && c->targetTexture) order_.push_back(c);
        for (Camera* c : reg->cameras())
            if (cameraDraws(*c) && !c->targetTexture) order_.push_back(c);
    }

    // With no window camera the offscreen target is neither prepared nor copied, and the window
    // keeps the background cleared above.
    bool windowCameras = false;
    for (Camera* c : order_)
        if (!c->targetTexture) windowCameras = true;

    if (offscreen && windowCameras) {
        ensureSceneTarget(sceneSize, q.msaaSamples);
        // Start from the engine's background, as a direct draw into the window would
        // (a multisampled target cannot be blitted into, so clear it to the same colour).
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glClearColor(kDeepSpaceTop.r, kDeepSpaceTop.g, kDeepSpaceTop.b, kDeepSpaceTop.a);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    for (Camera* c : order_) {
        if (c->targetTexture) {
            // The framebuffer passed here may still be zero or stale, since the texture is
            // prepared inside drawCamera, which then reads the handle again.
            drawCamera(*c, c->targetTexture->size(), c->targetTexture->gpuFramebuffer_);
        } else if (offscreen) {
            drawCamera(*c, sceneSize, sceneFbo_);
        } else {
            drawCamera(*c, window, 0);
        }
    }

    if (offscreen && windowCameras) {
        // Blits are clipped by the scissor rectangle, so a leftover viewport scissor would copy
        // just a part of the picture.
        glDisable(GL_SCISSOR_TEST);
        if (q.msaaSamples > 0) {
            // Resolve the samples at the scene's size, then scale into the window.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
            // GL requires equal rectangles when it resolves a multisampled source, so resolving
            // and scaling cannot share one blit. This one copies 1:1 into resolveFbo_, and the
            // next stretches the result, for example from 960x540 to 1920x1080, with linear
            // filtering.
            glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, sceneSize.x, sceneSize.y,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The overlay goes on after the copy, so it is drawn at the window's full resolution whatever
    // resolutionScale is.
    drawOverlay(window);
    overlay().clear();
    ++frames_;
}

// Draws a rectangle with a vertical gradient through the overlay program. rect is x, y, width and
// height in pixels of target, with y going up, so bottom lands on the lower edge. Blending, depth
// test and culling are left to the caller.
void GlRenderer::drawScreenQuad(glm::vec4 rect, glm::vec4 bottom, glm::vec4 top, glm::ivec2 target) {
    OverlayVertex v[6] = {
        {{rect.x, rect.y}, {0, 0}, bottom},
        {{rect.x, rect.y + rect.w}, {0, 1}, top},
        {{rect.x + rect.z, rect.y + rect.w}, {1, 1}, top},
        {{rect.x, rect.y}, {0, 0}, bottom},
        {{rect.x + rect.z, rect.y + rect.w}, {1, 1}, top},
        {{rect.x + rect.z, rect.y}, {1, 0}, bottom},
    };
    glUseProgram(overlayProgram_);
    glUniform2f(overlayScreen_, static_cast<float>(target.x), static_cast<float>(target.y));
    glUniform1i(overlayTex_, 0);
    // The overlay shader always samples a texture; the white one lets the gradient through
    // unchanged.
    bindTexture(nullptr, false);
    glBindVertexArray(overlayVao_);
    stream(overlayVbo_, overlayCapacity_, v, sizeof v);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats_.drawCalls;
}

// Prepares the camera's area before its list is drawn. vp must already be set as both viewport and
// scissor, because glClear ignores the viewport and is limited by the scissor alone. Each case
// that clears depth opens the depth mask first. Nothing keeps colour and depth, so the camera
// draws into what is there.
void GlRenderer::clearCamera(const Camera& camera, glm::vec4 vp) {
    switch (camera.clearFlags) {
        case ClearFlags::SolidColor: {
            glm::vec4 c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case ClearFlags::Skybox: {
            glDepthMask(GL_TRUE);
            // Only depth is cleared, since the gradient covers every colour pixel of the viewport.
            // With the depth test off GL writes no depth either, so the quad leaves the cleared
            // values for the scene.
            glClear(GL_DEPTH_BUFFER_BIT);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            // The quad's coordinates start at 0,0 because they are relative to the viewport, whose
            // offset GL adds. The horizon colour is at the bottom and the background colour at the
            // top.
            drawScreenQuad({0, 0, vp.z, vp.w}, camera.skyHorizonColor, camera.backgroundColor, {vp.z, vp.w});
            break;
        }
        case ClearFlags::DepthOnly:
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Nothing:
            break;
    }
}

// Draws one camera into fbo, or into its own texture, where a texture that cannot be prepared
// drops the camera from this frame. target is the real size of the surface in pixels, which can
// differ from the size the camera works with.
void GlRenderer::drawCamera(Camera& camera, glm::ivec2 target, unsigned fbo) {
    if (camera.targetTexture && !prepareRenderTexture(*camera.targetTexture)) return;
    if (camera.targetTexture) fbo = camera.targetTexture->gpuFramebuffer_;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The camera's viewport in the target's pixels (the offscreen target may be scaled).
    const glm::vec2 full(camera.targetSize());
    glm::vec4 r = camera.pixelRect();
    const glm::vec2 k = glm::vec2(target) / glm::max(full, glm::vec2(1));
    // The camera's rectangle is scaled to the real target: a right half of (960, 0, 960, 1080) on
    // a 1920x1080 camera becomes (480, 0, 480, 540) in a 960x540 target. A narrow viewport is kept
    // at least one pixel wide and high after scaling.
    glm::ivec4 vp(static_cast<int>(r.x * k.x + 0.5f), static_cast<int>(r.y * k.y + 0.5f),
                  std::max(1, static_cast<int>(r.z * k.x + 0.5f)),
                  std::max(1, static_cast<int>(r.w * k.y + 0.5f)));
    glViewport(vp.x, vp.y, vp.z, vp.w);
    // The scissor stays on for the whole pass, so clearing one split-screen viewport leaves its
    // neighbours alone.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    clearCamera(camera, glm::vec4(vp));
    glViewport(vp.x, vp.y, vp.z, vp.w);
    drawList(camera);
    glDisable(GL_SCISSOR_TEST);
    ++stats_.cameras;
}

// Sends one material's uniforms and fixed state to GL. The scene program must be in use, since
// glUniform writes to the current program. Blend, depth mask and culling are set in every case, so
// nothing from the previous material carries over.
void GlRenderer::applyMaterial(const Material& m, const Texture* texture) {
    const Shader& sh = m.shader();
    glm::vec4 c = m.color();
    glUniform4f(scene_.color, c.r, c.g, c.b, c.a);
    // Emission is added to the final colour in the shader, so a material with it switched off
    // sends black rather than leaving the previous value.
    glm::vec4 e = m.emission() ? m.getColor(Material::kEmissionColor) : glm::vec4(0);
    glUniform3f(scene_.emission, e.r, e.g, e.b);
    glm::vec2 s = m.mainTextureScale(), o = m.mainTextureOffset();
    glUniform4f(scene_.texST, s.x, s.y, o.x, o.y);
    glUniform1i(scene_.lit, sh.lit() ? 1 : 0);
    glUniform1i(scene_.vertexColor, sh.usesVertexColor() ? 1 : 0);
    glUniform1i(scene_.dissolve, sh.kind == ShaderKind::Dissolve ? 1 : 0);
    glUniform1f(scene_.dissolveAmount, m.getFloat(Material::kDissolveAmount));
    glm::vec4 edge = m.getColor(Material::kEdgeColor);
    glUniform4f(scene_.edgeColor, edge.r, edge.g, edge.b, edge.a);
    glUniform1f(scene_.edgeWidth, m.getFloat(Material::kEdgeWidth));
    glUniform1f(scene_.gloss, m.getFloat(Material::kGlossiness));

    if (m.blends()) {
        glEnable(GL_BLEND);
        glBlendFunc(blendFactor(m.srcBlend()), blendFactor(m.dstBlend()));
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(m.zWrite() ? GL_TRUE : GL_FALSE);
    switch (m.cull()) {
        case CullMode::Off:
            glDisable(GL_CULL_FACE);
            break;
        case CullMode::Front:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case CullMode::Back:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
    }
    // A scale or offset can move uv outside 0..1, where clamping would smear the edge pixels. A
    // scale of (2,2), for example, takes uv up to 2 and needs repeating to show the texture twice.
    // An untouched material repeats only if its texture asks for it.
    const bool tiled = s != glm::vec2(1) || o != glm::vec2(0);
    // A texture supplied by the draw item takes precedence over the material's own; if neither
    // exists, bindTexture falls back to white.
    const Texture* tex = texture ? texture : m.mainTexture().get();
    bindTexture(tex, tiled || (tex && tex->repeat));
}

// Draws what one camera sees, in two passes. The first turns the sorted items into batches and
// gathers all matrices and 2D vertices in CPU arrays; the second uploads both arrays once and
// walks the batches. Batches only join neighbours in the list, so the drawing order stays that of
// drawsBefore.
void GlRenderer::drawList(const Camera& camera) {
    RenderRegistry* reg = RenderRegistry::current();
    if (!reg) return;
    buildDrawList(camera, reg->renderers(), items_);

    // Pass 1: batches, instance matrices and 2D vertices, on the CPU.
    batches_.clear();
    instances_.clear();
    dynVertices_.clear();
    for (const DrawItem& it : items_) {
        // Marked before the mesh is uploaded, so a renderer that passed culling counts as drawn
        // even if its mesh is rejected or it writes no vertices.
        it.renderer->markDrawn(frames_);
        const bool transparent = it.queue >= RenderQueue::kFirstTransparent;
        if (it.mesh) {
            if (!uploadMesh(*it.mesh)) continue;
            Batch* last = batches_.empty() ? nullptr : &batches_.back();
            // Transparent meshes draw one by one (their order matters); opaque equal ones instance.
            if (!transparent && last && last->mesh == it.mesh && last->material == it.material &&
                last->texture == it.texture && last->first + last->count == instances_.size()) {
                ++last->count;
            } else {
                batches_.push_back(
                    {it.material, it.mesh, it.texture, static_cast<std::uint32_t>(instances_.size()), 1});
            }
            // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of
            // (2,1,1) gives (0.5,1,1). The shader normalises the result, so its length does not
            // matter.
            glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(it.model)));
            instances_.push_back({it.model, {n[0], n[1], n[2]}});
        } else {
            const std::size_t first = dynVertices_.size();
            // Space for vertexCount vertices is reserved, then cut to what writeVertices really
            // produced. With 12 vertices present, 24 reserved and 6 written, the array ends at 18
            // and the next item starts there.
            dynVertices_.resize(first + it.vertexCount);
            std::uint32_t n = it.renderer->writeVertices(camera, dynVertices_.data() + first, it.vertexCount);
            dynVertices_.resize(first + n);
            if (n == 0) continue;
            // Each particle is a quad of two triangles, hence six vertices.
            if (dynamic_cast<const ParticleSystem*>(it.renderer)) stats_.particles += static_cast<int>(n / 6);
            Batch* last = batches_.empty() ? nullptr : &batches_.back();
            // 2D items may merge even when transparent: their vertices lie in list order within
            // one draw call, and GL blends triangles in the order given. The check on first and
            // count ensures that the range has no gap.
            if (last && !last->mesh && last->material == it.material && last->texture == it.texture &&
                last->first + last->count == first) {
                last->count += n;
            } else {
                batches_.push_back({it.material, nullptr, it.texture, static_cast<std::uint32_t>(first), n});
            }
        }
    }
    stats_.drawItems += static_cast<int>(items_.size());
    if (batches_.empty()) return;

    // Pass 2: upload once, then draw.
    stream(instanceVbo_, instanceCapacity_, instances_.data(), instances_.size() * sizeof(GlInstance));
    stream(dynVbo_, dynCapacity_, dynVertices_.data(), dynVertices_.size() * sizeof(DynVertex));

    glUseProgram(scene_.id);
    glm::mat4 vp = camera.viewProjection();
    glUniformMatrix4fv(scene_.viewProj, 1, GL_FALSE, &vp[0][0]);
    glm::vec3 cp = camera.transform().position();
    glUniform3f(scene_.camPos, cp.x, cp.y, cp.z);
    glUniform1i(scene_.tex, 0);
    glUniform1i(scene_.perPixel, QualitySettings::current().perPixelLighting ? 1 : 0);
    glm::vec3 ld = kDefaultLightDirection;
    glm::vec3 lc = glm::vec3(kDefaultLightColor);
    // Without a sun the default direction and colour stay in place, so lit materials still get
    // some light.
    if (Light* sun = Light::sun()) {
        ld = sun->direction();
        lc = glm::vec3(sun->color) * sun->intensity;
    }
    ld = glm::normalize(ld);
    glUniform3f(scene_.lightDir, ld.x, ld.y, ld.z);
    glUniform3f(scene_.lightColor, lc.x, lc.y, lc.z);
    const RenderSettings& rs = RenderSettings::active();
    glUniform3f(scene_.ambient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    int fogMode = !rs.fog                              ? 0
                  : rs.fogMode == FogMode::Linear      ? 1
                  : rs.fogMode == FogMode::Exponential ? 2
                                                       : 3;
    glUniform1i(scene_.fogMode, fogMode);
    glUniform3f(scene_.fogParams, rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity);
    glUniform3f(scene_.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a later surface at exactly the same depth still draw, so coplanar items
    // follow the list order.
    glDepthFunc(GL_LEQUAL);
    const Material* current = nullptr;
    const Texture* currentTex = nullptr;
    for (const Batch& b : batches_) {
        // Both trackers start as null for each camera, so the first batch sets its state whatever
        // the camera before it left behind.
        if (b.material != current || b.texture != currentTex) {
            applyMaterial(*b.material, b.texture);
            current = b.material;
            currentTex = b.texture;
        }
        if (b.mesh) {
            glBindVertexArray(b.mesh->gpuVao_);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            // The pointers in the mesh's vertex array are moved to this batch's first matrix. They
            // are state of the mesh, left over from its last draw, so this must be repeated for
            // each batch.
            setInstanceAttributes(static_cast<std::size_t>(b.first) * sizeof(GlInstance));
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->indices.size()),
                                    GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        } else {
            glBindVertexArray(dynVao_);
            // 2D geometry is already in world space: the model matrix is the identity
            // (a constant attribute) and the normal is unused.
            glVertexAttrib4f(4, 1, 0, 0, 0);
            glVertexAttrib4f(5, 0, 1, 0, 0);
            glVertexAttrib4f(6, 0, 0, 1, 0);
            glVertexAttrib4f(7, 0, 0, 0, 1);
            glVertexAttrib3f(8, 1, 0, 0);
            glVertexAttrib3f(9, 0, 1, 0);
            glVertexAttrib3f(10, 0, 0, 1);
            glVertexAttrib3f(1, 0, 0, -1);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        }
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    // A transparent material may have closed the depth mask, and a closed mask would stop later
    // depth clears.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the collected overlay quads over the finished window, in list order and without depth. All
// vertices are uploaded in one go and each batch draws its own range of them. An empty list
// returns before any GL state is touched.
void GlRenderer::drawOverlay(glm::ivec2 window) {
    const OverlayList& list = overlay();
    stats_.overlayQuads = list.quadCount();
    if (list.empty()) return;
    glViewport(0, 0, window.x, window.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is blended separately so that coverage adds up properly: 0.5 drawn over 0.5 gives 0.5
    // + 0.5 * 0.5 = 0.75. Using the colour factors for alpha as well would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProgram_);
    glUniform2f(overlayScreen_, static_cast<float>(window.x), static_cast<float>(window.y));
    glUniform1i(overlayTex_, 0);
    glBindVertexArray(overlayVao_);
    stream(overlayVbo_, overlayCapacity_, list.vertices().data(),
           list.vertices().size() * sizeof(OverlayVertex));
    for (const OverlayList::Batch& b : list.batches()) {
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // GL rejects a negative scissor size with an error and keeps the old rectangle, so an
            // inverted clip is turned into an empty one that hides the batch.
            glScissor(static_cast<int>(b.clip.x), static_cast<int>(b.clip.y),
                      std::max(0, static_cast<int>(b.clip.z)), std::max(0, static_cast<int>(b.clip.w)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        bindTexture(b.texture, false);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Returns the window's picture as RGBA bytes with the top row first and writes its size to the
// parameter. It reads the back buffer, so it has to be called after render and before the buffers
// are swapped, when GL no longer guarantees its contents.
std::vector<std::uint8_t> GlRenderer::readPixels(glm::ivec2& size) const {
    size = Display::size();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    // GL delivers the bottom row first, so rows are swapped in pairs from the outside in. With a
    // height of 5, rows 0 and 1 trade places with 4 and 3, and row 2 stays.
    for (int y = 0; y < size.y / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * row));
    return rgba;
}

}  // namespace platform::render
