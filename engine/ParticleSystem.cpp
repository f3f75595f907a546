/*
 * Emits, moves and draws short-lived textured quads, with settings taken from a dictionary of
 * strings. Creation reads the settings once and schedules update, which then runs the whole
 * simulation: it adds particles through addParticle, advances or drops the live ones and ends
 * emission when the duration is over. draw turns the particles into triangles in world space
 * without changing them. m_emitting and m_particles together hold the state: emission can be over
 * while particles still live, and auto-removal waits for both to finish.
 */
#include "engine/ParticleSystem.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
// Upper bound for maxParticles, and so for the memory reserved up front.
constexpr int kMostParticles = 10000;
constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr int kGlOne = 1;

// Dictionary values are text. A missing key, an empty value, text that does not start with a
// number, and infinity or NaN all give the fallback. Text after a number is ignored, so "12px"
// reads as 12.
float number(const Dictionary& d, const std::string& key, float fallback = 0)
{
    auto found = d.find(key);
    if (found == d.end() || found->second.empty())
        return fallback;
    char* end = nullptr;
    float value = std::strtof(found->second.c_str(), &end);
    if (end == found->second.c_str() || !std::isfinite(value))
        return fallback;
    return value;
}

// Gives successive systems different seeds (0x5eed, 0x5eee, ...), so two copies of one effect do
// not move in step, yet the same creation order gives the same seeds in every run.
uint32_t nextSeed()
{
    static uint32_t counter = 0;
    return 0x5eed + counter++;
}
} // namespace

ParticleSystem::ParticleSystem() : m_random(nextSeed()) {}

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistName)
{
    std::string path = FileUtils::getInstance().fullPathForFilename(plistName);
    // An unresolved path and an unreadable file both end as nullopt, so one check below handles
    // both.
    std::optional<Dictionary> dictionary = path.empty() ? std::nullopt : PropertyList::readDictionary(path);
    if (!dictionary) {
        logf("missing particle file %s", plistName.c_str());
        return nullptr;
    }
    // The slash stays in the folder because the texture name is appended directly: "fx/fire.plist"
    // gives "fx/", and a name without a slash gives an empty folder.
    size_t slash = plistName.rfind('/');
    return createWithDictionary(*dictionary, slash == std::string::npos ? "" : plistName.substr(0, slash + 1));
}

RefPtr<ParticleSystem> ParticleSystem::createWithDictionary(const Dictionary& dictionary, const std::string& folder)
{
    RefPtr<ParticleSystem> system(new ParticleSystem());
    if (!system->initWithDictionary(dictionary, folder))
        return nullptr;
    return system;
}

bool ParticleSystem::initWithDictionary(const Dictionary& d, const std::string& folder)
{
    float most = number(d, "maxParticles");
    // Clamped as a float before the cast, since a huge value such as 1e12 would not fit an int. A
    // fraction is cut off, so 0.5 becomes 0.
    m_maxParticles = int(std::clamp(most, 0.0f, float(kMostParticles)));
    m_duration = number(d, "duration", -1);
    m_life = std::max(0.0f, number(d, "particleLifespan"));
    m_lifeVar = number(d, "particleLifespanVariance");
    m_angle = number(d, "angle");
    m_angleVar = number(d, "angleVariance");
    m_speed = number(d, "speed");
    m_speedVar = number(d, "speedVariance");
    m_gravity = Vec2(number(d, "gravityx"), number(d, "gravityy"));
    m_positionVar = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
    m_radialAccel = number(d, "radialAcceleration");
    m_radialAccelVar = number(d, "radialAccelVariance");
    m_tangentialAccel = number(d, "tangentialAcceleration");
    m_tangentialAccelVar = number(d, "tangentialAccelVariance");
    // The emitter type picks which half of the settings addParticle and update use: radius and
    // rotation in radial mode, speed, gravity and accelerations otherwise.
    m_radialMode = number(d, "emitterType") == 1;
    m_maxRadius = number(d, "maxRadius");
    m_maxRadiusVar = number(d, "maxRadiusVariance");
    m_minRadius = number(d, "minRadius");
    m_rotatePerSecond = number(d, "rotatePerSecond");
    m_rotatePerSecondVar = number(d, "rotatePerSecondVariance");
    m_startSize = number(d, "startParticleSize");
    m_startSizeVar = number(d, "startParticleSizeVariance");
    m_endSize = number(d, "finishParticleSize", -1);
    m_endSizeVar = number(d, "finishParticleSizeVariance");
    m_startSpin = number(d, "rotationStart");
    m_startSpinVar = number(d, "rotationStartVariance");
    m_endSpin = number(d, "rotationEnd");
    m_endSpinVar = number(d, "rotationEndVariance");
    auto colour = [&](const char* prefix) {
        std::string p = prefix;
        return Colour{number(d, p + "Red"), number(d, p + "Green"), number(d, p + "Blue"), number(d, p + "Alpha")};
    };
    m_startColour = colour("startColor");
    m_startColourVar = colour("startColorVariance");
    m_endColour = colour("finishColor");
    m_endColourVar = colour("finishColorVariance");
    // Only a destination factor of 1 gives additive blending; other values, the default included,
    // give alpha.
    m_blend = int(number(d, "blendFuncDestination", 771)) == kGlOne ? BlendMode::Additive : BlendMode::Alpha;
    float rate = number(d, "emissionRate");
    // Without an explicit rate, emission is set so that the system just about fills up over one
    // mean lifespan: 100 particles living 2 seconds give 50 per second. This needs m_maxParticles
    // and m_life to be set already. A zero lifespan gives rate 0 instead of a division by zero.
    m_emissionRate = rate > 0 ? rate : (m_life > 0 ? float(m_maxParticles) / m_life : 0);
    if (m_maxParticles == 0 || m_emissionRate <= 0)
        logf("particle file emits nothing (maxParticles %d, particleLifespan %g)", m_maxParticles, double(m_life));

    auto name = d.find("textureFileName");
    if (name != d.end() && !name->second.empty()) {
        // Next to the particle file first, as designers save them.
        FileUtils& files = FileUtils::getInstance();
        std::string local = folder + name->second;
        // The path in the folder is used only if it resolves; otherwise the name goes to the
        // texture cache as written. m_textureName keeps the chosen one for the dump.
        m_textureName = !folder.empty() && !files.fullPathForFilename(local).empty() ? local : name->second;
        m_texture = TextureCache::getInstance().addImage(m_textureName);
    }
    // update adds particles only below m_maxParticles, so the vector does not reallocate while
    // running.
    m_particles.reserve(size_t(m_maxParticles));
    scheduleUpdate();
    return true;
}

// Each call advances m_random, so adding, dropping or moving a call changes the later particles
// produced by a given seed.
float ParticleSystem::randomMinus1To1()
{
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(m_random);
}

void ParticleSystem::addParticle()
{
    Particle p;
    p.timeToLive = std::max(0.0f, m_life + m_lifeVar * randomMinus1To1());
    // The changes per second below divide by the lifetime, so it must be above zero. Nothing is
    // added here, but update still takes the interval off its counter, so its loop ends.
    if (p.timeToLive <= 0)
        return;
    // Matters in gravity mode only: in radial mode update replaces the position from angle and
    // radius before the particle is first drawn.
    p.position = Vec2(m_positionVar.x * randomMinus1To1(), m_positionVar.y * randomMinus1To1());
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    Colour start{clamp01(m_startColour.r + m_startColourVar.r * randomMinus1To1()),
                 clamp01(m_startColour.g + m_startColourVar.g * randomMinus1To1()),
                 clamp01(m_startColour.b + m_startColourVar.b * randomMinus1To1()),
                 clamp01(m_startColour.a + m_startColourVar.a * randomMinus1To1())};
    Colour end{clamp01(m_endColour.r + m_endColourVar.r * randomMinus1To1()),
               clamp01(m_endColour.g + m_endColourVar.g * randomMinus1To1()),
               clamp01(m_endColour.b + m_endColourVar.b * randomMinus1To1()),
               clamp01(m_endColour.a + m_endColourVar.a * randomMinus1To1())};
    float t = p.timeToLive;
    p.colour = start;
    // Change per second, so that the end colour is reached as the life runs out: alpha going from
    // 1 to 0 over 2 seconds gives -0.5.
    p.deltaColour = Colour{(end.r - start.r) / t, (end.g - start.g) / t, (end.b - start.b) / t, (end.a - start.a) / t};
    p.size = std::max(0.0f, m_startSize + m_startSizeVar * randomMinus1To1());
    // A finish size of -1 keeps the start size.
    float endSize = m_endSize < 0 ? p.size : std::max(0.0f, m_endSize + m_endSizeVar * randomMinus1To1());
    p.deltaSize = (endSize - p.size) / t;
    p.rotation = m_startSpin + m_startSpinVar * randomMinus1To1();
    p.deltaRotation = (m_endSpin + m_endSpinVar * randomMinus1To1() - p.rotation) / t;
    float angle = (m_angle + m_angleVar * randomMinus1To1()) * kDegrees;
    if (m_radialMode) {
        p.radius = m_maxRadius + m_maxRadiusVar * randomMinus1To1();
        p.deltaRadius = (m_minRadius - p.radius) / t;
        p.angle = angle;
        // Stored in radians per second despite the field's name, since update adds it to p.angle,
        // which is in radians.
        p.degreesPerSecond = (m_rotatePerSecond + m_rotatePerSecondVar * randomMinus1To1()) * kDegrees;
    } else {
        float speed = m_speed + m_speedVar * randomMinus1To1();
        p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
        p.radialAccel = m_radialAccel + m_radialAccelVar * randomMinus1To1();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * randomMinus1To1();
    }
    m_particles.push_back(p);
}

// Leaves m_particles alone; update keeps moving the live ones until they die.
void ParticleSystem::stopSystem()
{
    m_emitting = false;
    m_elapsed = m_duration;
    m_emitCounter = 0;
}

// Keeps the settings and the generator's state, so a second run does not repeat the first unless
// the seed is set again. It does not schedule update.
void ParticleSystem::resetSystem()
{
    m_emitting = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
    markDirty();
}

void ParticleSystem::update(float dt)
{
    if (m_emitting && m_emissionRate > 0) {
        float interval = 1.0f / m_emissionRate;
        // A full system saves up no further time, which limits the burst when places become free.
        if (m_particles.size() < size_t(m_maxParticles))
            m_emitCounter += dt;
        // Whole intervals become particles and the rest carries over to the next frame. At 50 per
        // second the interval is 0.02, so a dt of 0.05 adds two and leaves 0.01.
        while (m_particles.size() < size_t(m_maxParticles) && m_emitCounter > interval) {
            addParticle();
            m_emitCounter -= interval;
        }
        m_elapsed += dt;
        if (m_duration >= 0 && m_elapsed > m_duration)
            stopSystem();
    } else if (m_emitting && m_duration >= 0) {
        // With no emission rate the duration still has to run out, or m_emitting would stay true
        // and block auto-removal.
        m_elapsed += dt;
        if (m_elapsed > m_duration)
            stopSystem();
    }

    // Particles added above also pass through this loop, so they age by the full dt in their first
    // frame.
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the rest but changes the
            // drawing order. The index stays put because the moved particle has not had its step
            // yet.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (m_radialMode) {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The minus signs put the particle opposite its angle: angle 0 with radius 10 gives
            // (-10, 0).
            p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        } else {
            float length = p.position.length();
            // A particle exactly at the origin has no outward direction; the zero vector avoids
            // dividing by zero and leaves gravity alone to act.
            Vec2 radial = length > 0 ? p.position * (1.0f / length) : Vec2();
            // The outward direction turned a quarter circle: (1, 0) becomes (0, 1), scaled by the
            // acceleration.
            Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
            Vec2 acceleration = radial * p.radialAccel + tangential + m_gravity;
            p.velocity = p.velocity + acceleration * dt;
            p.position = p.position + p.velocity * dt;
        }
        p.colour.r += p.deltaColour.r * dt;
        p.colour.g += p.deltaColour.g * dt;
        p.colour.b += p.deltaColour.b * dt;
        p.colour.a += p.deltaColour.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    if (!m_particles.empty() || m_emitting)
        markDirty();

    // Keep this last: the node may be destroyed when keepAlive goes out of scope, so no later code
    // may touch its members.
    if (!m_emitting && m_particles.empty() && m_autoRemoveOnFinish && getParent()) {
        RefPtr<Node> keepAlive(this); // removal may drop the last reference while we are still in update
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world, Color4B color)
{
    if (m_particles.empty())
        return;
    // Clearing keeps the capacity, so the buffer is reused from frame to frame.
    m_vertices.clear();
    m_vertices.reserve(m_particles.size() * 6);
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (const Particle& p : m_particles) {
        // Multiplies by the node's own colour on a 0..255 scale: 128 with 128 gives 64. The clamp
        // in byte catches colours that a step carried slightly outside 0..1.
        Color4B c(uint8_t(byte(p.colour.r) * color.r / 255), uint8_t(byte(p.colour.g) * color.g / 255),
                  uint8_t(byte(p.colour.b) * color.b / 255), uint8_t(byte(p.colour.a) * color.a / 255));
        float half = p.size / 2;
        // Spin is clockwise, as node rotation is.
        float radians = -p.rotation * kDegrees, cs = std::cos(radians), sn = std::sin(radians);
        auto corner = [&](float x, float y) {
            return world.apply(Vec2(p.position.x + x * cs - y * sn, p.position.y + x * sn + y * cs));
        };
        // The texture's v is 1 at the low y edge and 0 at the high one. The four corners make two
        // triangles sharing the bl to tr diagonal, hence six vertices per particle.
        Vertex bl{corner(-half, -half), Vec2(0, 1), c}, br{corner(half, -half), Vec2(1, 1), c};
        Vertex tr{corner(half, half), Vec2(1, 0), c}, tl{corner(-half, half), Vec2(0, 0), c};
        m_vertices.insert(m_vertices.end(), {bl, br, tr, bl, tr, tl});
    }
    renderer.setBlendMode(m_blend);
    renderer.drawTriangles(m_texture.get(), m_vertices);
    // Puts alpha blending back so an additive effect does not carry over to what is drawn next.
    renderer.setBlendMode(BlendMode::Alpha);
}

void ParticleSystem::dumpFields(std::vector<DumpField>& out) const
{
    Node::dumpFields(out);
    if (!m_textureName.empty())
        out.push_back({"image", m_textureName});
    out.push_back({"particles", std::to_string(m_particles.size()), true});
}

} // namespace engine
