#pragma once
// Materials and shaders. A Shader is one of a few shading kinds with its default
// render state; a Material is a shader plus named properties (floats, ints, colours,
// textures with scale/offset) and keywords. Property names follow the usual engine
// spellings, so scene code reads as expected:
//   _Color, _MainTex, _EmissionColor (with keyword _EMISSION), _Glossiness,
//   _DissolveAmount (0 = whole .. 1 = gone), _EdgeColor, _EdgeWidth (dissolve),
//   _SrcBlend, _DstBlend (BlendMode values), _ZWrite (0/1), _Cull (CullMode values).
// The int properties are the render state: changing them changes how the material draws.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace platform::render {

// Source and destination blend factors (the usual engine numbering).
enum class BlendMode : int {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};
enum class CullMode : int { Off = 0, Front = 1, Back = 2 };

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;  // from here on: sorted back to front
inline constexpr int Overlay = 4000;
inline constexpr int kFirstTransparent = 2501;
}  // namespace RenderQueue

enum class ShaderKind {
    Lit,          // one directional light + ambient, fog
    Unlit,        // colour x texture, fog
    Transparent,  // lit, alpha blended, no depth write, back to front
    UnlitTransparent,
    Dissolve,  // lit, fragments below a noise threshold driven by _DissolveAmount are cut away
    Sprite,    // unlit, alpha blended, vertex colour (sprites, lines)
    Particle,  // unlit, alpha blended, vertex colour, soft round default texture
    ParticleAdditive,
};

class Shader {
public:
    std::string name;
    ShaderKind kind = ShaderKind::Unlit;
    int renderQueue = RenderQueue::Geometry;
    BlendMode srcBlend = BlendMode::One;
    BlendMode dstBlend = BlendMode::Zero;
    bool zWrite = true;
    CullMode cull = CullMode::Back;

    bool lit() const;
    bool usesVertexColor() const;

    // By name: "Standard"/"Lit", "Unlit"/"Unlit/Color"/"Unlit/Texture", "Transparent",
    // "Unlit/Transparent", "Dissolve", "Sprites/Default", "Particles/Standard Unlit",
    // "Particles/Additive" (and a few common aliases). An unknown name logs and
    // returns the unlit shader.
    static std::shared_ptr<const Shader> find(std::string_view name);
    static std::shared_ptr<const Shader> get(ShaderKind kind);
};

class Material {
public:
    explicit Material(std::shared_ptr<const Shader> shader, std::string name = {});
    Material(const Material& other);  // a copy: same values, a new identity
    Material& operator=(const Material&) = delete;

    // A new material from a shader name (unknown names fall back to unlit, logged).
    static std::shared_ptr<Material> create(std::string_view shaderName, glm::vec4 color = glm::vec4(1));
    static std::shared_ptr<Material> create(ShaderKind kind, glm::vec4 color = glm::vec4(1));
    std::shared_ptr<Material> clone() const;

    // Shared defaults per kind (what renderers draw with when given no material).
    static const std::shared_ptr<Material>& defaultLit();
    static const std::shared_ptr<Material>& defaultSprite();
    static const std::shared_ptr<Material>& defaultParticle();
    static const std::shared_ptr<Material>& defaultLine();

    std::string name;
    const Shader& shader() const { return *shader_; }
    const std::shared_ptr<const Shader>& shaderPtr() const { return shader_; }
    // Switching shader keeps the properties; the state ints take the new shader's defaults.
    void setShader(std::shared_ptr<const Shader> shader);

    // Property ids: names are interned once; the id form avoids string work per frame.
    static int propertyToId(std::string_view name);

    void setFloat(std::string_view name, float v) { setFloat(propertyToId(name), v); }
    void setFloat(int id, float v);
    float getFloat(std::string_view name) const { return getFloat(propertyToId(name)); }
    float getFloat(int id) const;
    void setInt(std::string_view name, int v) { setInt(propertyToId(name), v); }
    void setInt(int id, int v);
    int getInt(std::string_view name) const { return getInt(propertyToId(name)); }
    int getInt(int id) const;
    void setColor(std::string_view name, glm::vec4 c) { setColor(propertyToId(name), c); }
    void setColor(int id, glm::vec4 c);
    glm::vec4 getColor(std::string_view name) const { return getColor(propertyToId(name)); }
    glm::vec4 getColor(int id) const;
    void setVector(std::string_view name, glm::vec4 v) { setColor(name, v); }
    glm::vec4 getVector(std::string_view name) const { return getColor(name); }
    void setTexture(std::string_view name, std::shared_ptr<Texture> t) {
        setTexture(propertyToId(name), std::move(t));
    }
    void setTexture(int id, std::shared_ptr<Texture> t);
    const std::shared_ptr<Texture>& getTexture(std::string_view name) const {
        return getTexture(propertyToId(name));
    }
    const std::shared_ptr<Texture>& getTexture(int id) const;
    void setTextureScale(std::string_view name, glm::vec2 s);
    glm::vec2 getTextureScale(std::string_view name) const;
    void setTextureOffset(std::string_view name, glm::vec2 o);
    glm::vec2 getTextureOffset(std::string_view name) const;
    bool hasProperty(std::string_view name) const;

    // The common ones.
    glm::vec4 color() const { return getColor(kColor); }
    void setColor(glm::vec4 c) { setColor(kColor, c); }
    const std::shared_ptr<Texture>& mainTexture() const { return getTexture(kMainTex); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture(kMainTex, std::move(t)); }
    glm::vec2 mainTextureScale() const;
    void setMainTextureScale(glm::vec2 s);
    glm::vec2 mainTextureOffset() const;
    void setMainTextureOffset(glm::vec2 o);

    // -1 (the default) means the shader's queue.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }
    void setRenderQueue(int queue) { renderQueue_ = queue; }
    bool transparentQueue() const { return renderQueue() >= RenderQueue::kFirstTransparent; }

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return keywords_; }

    // Render state, from the int properties.
    BlendMode srcBlend() const { return static_cast<BlendMode>(getInt(kSrcBlend)); }
    BlendMode dstBlend() const { return static_cast<BlendMode>(getInt(kDstBlend)); }
    bool blends() const { return !(srcBlend() == BlendMode::One && dstBlend() == BlendMode::Zero); }
    bool zWrite() const { return getInt(kZWrite) != 0; }
    CullMode cull() const { return static_cast<CullMode>(getInt(kCull)); }
    bool emission() const { return emissionOn_; }

    // Unique per material object (copies get a new one): batches group by it.
    std::uint64_t id() const { return id_; }

    // Ids of the well-known names (fixed, so they are usable during static set-up).
    static constexpr int kColor = 1, kMainTex = 2, kEmissionColor = 3, kGlossiness = 4, kDissolveAmount = 5,
                         kEdgeColor = 6, kEdgeWidth = 7, kSrcBlend = 8, kDstBlend = 9, kZWrite = 10,
                         kCull = 11;

private:
    enum class Type : std::uint8_t { Float, Int, Vector, Texture };
    struct Property {
        int id;
        Type type;
        glm::vec4 value{0};  // float in x, int in x, vector as is
        std::shared_ptr<Texture> texture;
        glm::vec4 scaleOffset{1, 1, 0, 0};
    };
    Property* find(int id);
    const Property* find(int id) const;
    Property& slot(int id, Type type);
    void applyShaderState();

    std::shared_ptr<const Shader> shader_;
    std::vector<Property> props_;
    std::vector<std::string> keywords_;
    int renderQueue_ = -1;
    bool emissionOn_ = false;
    std::uint64_t id_;
};

}  // namespace platform::render
