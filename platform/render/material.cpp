/*
 * Builds the fixed set of shaders and stores each material's values as a small list of typed
 * properties. A shader is shared and read-only once handed out, while a material copies its blend,
 * depth and cull settings into its own properties, where they can be overridden. Property names
 * map to process-wide integer ids through a locked table, and materials look their values up by
 * id. All writes to a property go through slot(), which finds or adds the entry.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "platform/log.h"

namespace platform::render {

namespace {

// Starts at 1, so no material gets id 0. Copies draw a new number too, which keeps two materials
// with equal contents distinct.
std::atomic<std::uint64_t> gNextMaterialId{1};

// byKind holds one shader per kind, indexed by the enum's value; names maps several accepted names
// onto those kinds.
struct ShaderTable {
    std::vector<std::shared_ptr<Shader>> byKind;
    std::vector<std::pair<std::string, ShaderKind>> names;
};

// Opaque kinds keep the defaults of Shader. The blended ones move to the transparent queue and
// stop writing depth, because a see-through surface that wrote depth would hide whatever is drawn
// behind it later.
std::shared_ptr<Shader> makeShader(std::string name, ShaderKind kind) {
    auto s = std::make_shared<Shader>();
    s->name = std::move(name);
    s->kind = kind;
    switch (kind) {
        case ShaderKind::Lit:
        case ShaderKind::Unlit:
        case ShaderKind::Dissolve:
            break;
        case ShaderKind::Transparent:
        case ShaderKind::UnlitTransparent:
        case ShaderKind::Sprite:
        case ShaderKind::Particle:
            s->renderQueue = RenderQueue::Transparent;
            s->srcBlend = BlendMode::SrcAlpha;
            s->dstBlend = BlendMode::OneMinusSrcAlpha;
            s->zWrite = false;
            break;
        case ShaderKind::ParticleAdditive:
            // Adds light instead of covering: source 0.8 at alpha 0.5 over 0.4 gives 0.4 + 0.4 =
            // 0.8, where ordinary alpha blending gives 0.4 + 0.2 = 0.6.
            s->renderQueue = RenderQueue::Transparent;
            s->srcBlend = BlendMode::SrcAlpha;
            s->dstBlend = BlendMode::One;
            s->zWrite = false;
            break;
    }
    // Flat 2D things are seen from either side.
    if (kind == ShaderKind::Sprite || kind == ShaderKind::Particle || kind == ShaderKind::ParticleAdditive)
        s->cull = CullMode::Off;
    return s;
}

const ShaderTable& table() {
    static const ShaderTable t = [] {
        ShaderTable t;
        // Must list every kind once in the enum's order, since get() uses the kind's value as the
        // index into byKind. The first name here becomes the shader's own name.
        const std::pair<const char*, ShaderKind> kinds[] = {
            {"Standard", ShaderKind::Lit},
            {"Unlit/Color", ShaderKind::Unlit},
            {"Transparent", ShaderKind::Transparent},
            {"Unlit/Transparent", ShaderKind::UnlitTransparent},
            {"Dissolve", ShaderKind::Dissolve},
            {"Sprites/Default", ShaderKind::Sprite},
            {"Particles/Standard Unlit", ShaderKind::Particle},
            {"Particles/Additive", ShaderKind::ParticleAdditive},
        };
        for (auto& [name, kind] : kinds) t.byKind.push_back(makeShader(name, kind));
        t.names = {
            {"Standard", ShaderKind::Lit},
            {"Lit", ShaderKind::Lit},
            {"Diffuse", ShaderKind::Lit},
            {"Legacy Shaders/Diffuse", ShaderKind::Lit},
            {"Unlit", ShaderKind::Unlit},
            {"Unlit/Color", ShaderKind::Unlit},
            {"Unlit/Texture", ShaderKind::Unlit},
            {"Transparent", ShaderKind::Transparent},
            {"Legacy Shaders/Transparent/Diffuse", ShaderKind::Transparent},
            {"Unlit/Transparent", ShaderKind::UnlitTransparent},
            {"Dissolve", ShaderKind::Dissolve},
            {"Sprites/Default", ShaderKind::Sprite},
            {"Sprite", ShaderKind::Sprite},
            {"Particles/Standard Unlit", ShaderKind::Particle},
            {"Particles/Alpha Blended", ShaderKind::Particle},
            {"Particles", ShaderKind::Particle},
            {"Particles/Additive", ShaderKind::ParticleAdditive},
        };
        return t;
    }();
    return t;
}

// The mutex guards ids, which is shared by all materials. Entries are not removed, so size + 1 is
// a fresh id each time.
struct PropertyNames {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
};
PropertyNames& propertyNames() {
    static PropertyNames n;
    // Seeding runs once, inside the initialisation of a static, so it finishes before any caller
    // can take the lock and add a name. _Color gets 1, _MainTex 2 and so on to _Cull at 11; the
    // first new name gets 12. Reordering the list would break the match with the constants.
    static const bool seeded = [] {
        // In the order of the fixed ids in material.h.
        const char* known[] = {"_Color",          "_MainTex",   "_EmissionColor", "_Glossiness",
                               "_DissolveAmount", "_EdgeColor", "_EdgeWidth",     "_SrcBlend",
                               "_DstBlend",       "_ZWrite",    "_Cull"};
        for (const char* k : known) n.ids.emplace(k, static_cast<int>(n.ids.size()) + 1);
        return true;
    }();
    (void)seeded;
    return n;
}

}  // namespace

bool Shader::lit() const {
    return kind == ShaderKind::Lit || kind == ShaderKind::Transparent || kind == ShaderKind::Dissolve;
}

bool Shader::usesVertexColor() const {
    return kind == ShaderKind::Sprite || kind == ShaderKind::Particle || kind == ShaderKind::ParticleAdditive;
}

std::shared_ptr<const Shader> Shader::get(ShaderKind kind) {
    return table().byKind[static_cast<std::size_t>(kind)];
}

// Names must match exactly, including case. An unknown one still yields a usable shader, not null.
std::shared_ptr<const Shader> Shader::find(std::string_view name) {
    for (const auto& [n, kind] : table().names)
        if (n == name) return get(kind);
    log::warn("shader \"{}\" not found; using the unlit shader", name);
    return get(ShaderKind::Unlit);
}

// Registers a name it has not met, even when the caller only asks a question such as
// hasProperty(). Ids depend on the order of first use, so they hold for this run only and must not
// be saved.
int Material::propertyToId(std::string_view name) {
    auto& n = propertyNames();
    std::lock_guard lock(n.mutex);
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) return it->second;
    int id = static_cast<int>(n.ids.size()) + 1;
    n.ids.emplace(std::string(name), id);
    return id;
}

// A null shader becomes the unlit one, so shader_ can be dereferenced without a check. The
// standard properties are created up front, the main texture as an empty slot, so hasProperty()
// finds them on every new material. The shader's state comes last and needs shader_ set.
Material::Material(std::shared_ptr<const Shader> shader, std::string name)
    : name(std::move(name)),
      shader_(shader ? std::move(shader) : Shader::get(ShaderKind::Unlit)),
      id_(gNextMaterialId++) {
    setColor(kColor, glm::vec4(1));
    setColor(kEmissionColor, glm::vec4(0, 0, 0, 1));
    setFloat(kGlossiness, 0.3f);
    setFloat(kDissolveAmount, 0);
    setColor(kEdgeColor, glm::vec4(1.0f, 0.55f, 0.1f, 1));
    setFloat(kEdgeWidth, 0.05f);
    slot(kMainTex, Type::Texture);
    applyShaderState();
}

// Copies the properties as they stand and does not reapply the shader's state, so overridden blend
// or cull settings survive. Textures are shared with the source, as only the pointers are copied.
Material::Material(const Material& o)
    : name(o.name),
      shader_(o.shader_),
      props_(o.props_),
      keywords_(o.keywords_),
      renderQueue_(o.renderQueue_),
      emissionOn_(o.emissionOn_),
      id_(gNextMaterialId++) {}

// The material keeps the requested name even when the shader was not found and the unlit one took
// its place.
std::shared_ptr<Material> Material::create(std::string_view shaderName, glm::vec4 color) {
    auto m = std::make_shared<Material>(Shader::find(shaderName), std::string(shaderName));
    m->setColor(color);
    return m;
}

std::shared_ptr<Material> Material::create(ShaderKind kind, glm::vec4 color) {
    auto shader = Shader::get(kind);
    auto m = std::make_shared<Material>(shader, shader->name);
    m->setColor(color);
    return m;
}

// The suffix is added once: a clone of "Box (Instance)" keeps that name.
std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>(*this);
    if (m->name.find(" (Instance)") == std::string::npos) m->name += " (Instance)";
    return m;
}

// One instance is built on first use and shared by everyone who asks, so a change to it shows on
// all its users; clone() it first to alter one object. The same holds for the other defaults
// below.
const std::shared_ptr<Material>& Material::defaultLit() {
    static auto m = [] {
        auto x = create(ShaderKind::Lit, glm::vec4(0.85f, 0.87f, 0.92f, 1));
        x->name = "Default-Material";
        return x;
    }();
    return m;
}
const std::shared_ptr<Material>& Material::defaultSprite() {
    static auto m = [] {
        auto x = create(ShaderKind::Sprite);
        x->name = "Sprites-Default";
        return x;
    }();
    return m;
}
const std::shared_ptr<Material>& Material::defaultParticle() {
    static auto m = [] {
        auto x = create(ShaderKind::Particle);
        x->name = "Default-Particle";
        return x;
    }();
    return m;
}
// Uses the sprite kind because a ribbon needs vertex colours for its gradient, alpha blending and
// no culling, as it may be seen from either side.
const std::shared_ptr<Material>& Material::defaultLine() {
    static auto m = [] {
        auto x = create(ShaderKind::Sprite);
        x->name = "Default-Line";
        return x;
    }();
    return m;
}

// Blend, depth and cull settings made by hand are replaced by the new shader's. Colours, textures,
// keywords and the material's own queue value stay.
void Material::setShader(std::shared_ptr<const Shader> shader) {
    if (!shader) {
        log::warn("material {}: null shader ignored", name);
        return;
    }
    shader_ = std::move(shader);
    applyShaderState();
}

void Material::applyShaderState() {
    setInt(kSrcBlend, static_cast<int>(shader_->srcBlend));
    setInt(kDstBlend, static_cast<int>(shader_->dstBlend));
    setInt(kZWrite, shader_->zWrite ? 1 : 0);
    setInt(kCull, static_cast<int>(shader_->cull));
}

// A linear search, which suits the short list a material holds. The pointer is good only until a
// property is added.
Material::Property* Material::find(int id) {
    for (auto& p : props_)
        if (p.id == id) return &p;
    return nullptr;
}
const Material::Property* Material::find(int id) const {
    for (auto& p : props_)
        if (p.id == id) return &p;
    return nullptr;
}

// An existing entry changes its type but keeps its other fields. A new one starts with zero value,
// no texture, scale 1 and offset 0. Adding may move the whole list, so use the returned reference
// at once and do not hold it across another call that can add a property.
Material::Property& Material::slot(int id, Type type) {
    if (Property* p = find(id)) {
        p->type = type;
        return *p;
    }
    props_.push_back({id, type, glm::vec4(0), nullptr, {1, 1, 0, 0}});
    return props_.back();
}

void Material::setFloat(int id, float v) {
    slot(id, Type::Float).value = glm::vec4(v, 0, 0, 0);
}
float Material::getFloat(int id) const {
    const Property* p = find(id);
    return p ? p->value.x : 0.0f;
}

// A rejected value leaves the earlier one in place: setting cull mode 3 logs a warning and changes
// nothing.
void Material::setInt(int id, int v) {
    // The state ints are checked here, so a bad value cannot reach the GPU state.
    if ((id == kSrcBlend || id == kDstBlend) && (v < 0 || v > 10)) {
        log::warn("material {}: blend factor {} out of range 0..10 ignored", name, v);
        return;
    }
    if (id == kCull && (v < 0 || v > 2)) {
        log::warn("material {}: cull mode {} out of range 0..2 ignored", name, v);
        return;
    }
    // Ints share the float vector with the other types, so they are exact only up to 2^24 in
    // magnitude.
    slot(id, Type::Int).value = glm::vec4(static_cast<float>(v), 0, 0, 0);
}
// A missing property reads as 0, and a fractional value is cut toward zero, so 2.7 reads as 2.
int Material::getInt(int id) const {
    const Property* p = find(id);
    return p ? static_cast<int>(p->value.x) : 0;
}

void Material::setColor(int id, glm::vec4 c) {
    slot(id, Type::Vector).value = c;
}
glm::vec4 Material::getColor(int id) const {
    const Property* p = find(id);
    return p ? p->value : glm::vec4(0);
}

void Material::setTexture(int id, std::shared_ptr<Texture> t) {
    slot(id, Type::Texture).texture = std::move(t);
}
// Returns a reference, so the empty result has to be a static. A reference to a real entry is
// valid only until the property list grows.
const std::shared_ptr<Texture>& Material::getTexture(int id) const {
    static const std::shared_ptr<Texture> none;
    const Property* p = find(id);
    return p && p->type == Type::Texture ? p->texture : none;
}

// Creates the slot if needed, so scale and offset can be set before any texture is assigned.
// scaleOffset packs the scale in x and y and the offset in z and w.
void Material::setTextureScale(std::string_view name, glm::vec2 s) {
    Property& p = slot(propertyToId(name), Type::Texture);
    p.scaleOffset.x = s.x;
    p.scaleOffset.y = s.y;
}
// A missing property reads as scale 1, the neutral value; the offset getter returns 0 for the same
// reason.
glm::vec2 Material::getTextureScale(std::string_view name) const {
    const Property* p = find(propertyToId(name));
    return p ? glm::vec2(p->scaleOffset.x, p->scaleOffset.y) : glm::vec2(1);
}
void Material::setTextureOffset(std::string_view name, glm::vec2 o) {
    Property& p = slot(propertyToId(name), Type::Texture);
    p.scaleOffset.z = o.x;
    p.scaleOffset.w = o.y;
}
glm::vec2 Material::getTextureOffset(std::string_view name) const {
    const Property* p = find(propertyToId(name));
    return p ? glm::vec2(p->scaleOffset.z, p->scaleOffset.w) : glm::vec2(0);
}

// The main texture's accessors use the fixed id, which spares them the string lookup and the lock
// of the versions by name.
glm::vec2 Material::mainTextureScale() const {
    const Property* p = find(kMainTex);
    return p ? glm::vec2(p->scaleOffset.x, p->scaleOffset.y) : glm::vec2(1);
}
void Material::setMainTextureScale(glm::vec2 s) {
    Property& p = slot(kMainTex, Type::Texture);
    p.scaleOffset.x = s.x;
    p.scaleOffset.y = s.y;
}
glm::vec2 Material::mainTextureOffset() const {
    const Property* p = find(kMainTex);
    return p ? glm::vec2(p->scaleOffset.z, p->scaleOffset.w) : glm::vec2(0);
}
void Material::setMainTextureOffset(glm::vec2 o) {
    Property& p = slot(kMainTex, Type::Texture);
    p.scaleOffset.z = o.x;
    p.scaleOffset.w = o.y;
}

bool Material::hasProperty(std::string_view name) const {
    return find(propertyToId(name)) != nullptr;
}

// The check keeps the list free of duplicates. emissionOn_ mirrors the _EMISSION entry so that it
// can be read without comparing strings; whatever changes the list must keep the flag in step.
void Material::enableKeyword(std::string_view keyword) {
    if (!isKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
    if (keyword == "_EMISSION") emissionOn_ = true;
}
void Material::disableKeyword(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
    if (keyword == "_EMISSION") emissionOn_ = false;
}
bool Material::isKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace platform::render
