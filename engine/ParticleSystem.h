#pragma once
// A particle emitter read from a property-list file (the usual particle designer keys): gravity or radial
// mode, colours, sizes and spins that change over each particle's life. Particles live in the node's space.
#include "engine/Node.h"
#include "engine/PropertyList.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

#include <random>
#include <string>
#include <vector>

namespace engine {

class ParticleSystem : public Node {
public:
    // Null (and logged) when the file is missing or unreadable.
    static RefPtr<ParticleSystem> create(const std::string& plistName);
    // folder: where textureFileName is looked for first (the plist's own folder), may be empty.
    static RefPtr<ParticleSystem> createWithDictionary(const Dictionary& dictionary, const std::string& folder);
    const char* typeName() const override { return "ParticleSystem"; }

    // Removes the node from its parent once emission has ended and the last particle has died.
    void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    void stopSystem();  // no new particles; live ones finish their lives
    void resetSystem(); // starts emitting again from nothing
    bool isEmitting() const { return m_emitting; }
    size_t getParticleCount() const { return m_particles.size(); }
    int getTotalParticles() const { return m_maxParticles; }
    float getDuration() const { return m_duration; } // -1: forever
    void setDuration(float seconds) { m_duration = seconds; }
    // Seeds the system's own generator (the shared game generator is never used for effects).
    void setRandomSeed(uint32_t seed) { m_random.seed(seed); }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world, Color4B color) override;
    void dumpFields(std::vector<DumpField>& out) const override;

protected:
    ParticleSystem();
    bool initWithDictionary(const Dictionary& dictionary, const std::string& folder);

private:
    struct Colour {
        float r = 0, g = 0, b = 0, a = 0;
    };
    struct Particle {
        Vec2 position;
        Vec2 velocity;       // gravity mode
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, radius = 0, deltaRadius = 0, degreesPerSecond = 0; // radial mode
        Colour colour, deltaColour;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };
    float randomMinus1To1();
    void addParticle();

    std::minstd_rand m_random;
    std::vector<Particle> m_particles;
    std::vector<Vertex> m_vertices;
    RefPtr<Texture> m_texture;
    std::string m_textureName;

    bool m_radialMode = false;
    int m_maxParticles = 0;
    float m_duration = -1, m_elapsed = 0, m_emitCounter = 0, m_emissionRate = 0;
    float m_life = 0, m_lifeVar = 0;
    float m_angle = 0, m_angleVar = 0;
    float m_speed = 0, m_speedVar = 0;
    Vec2 m_gravity, m_positionVar;
    float m_radialAccel = 0, m_radialAccelVar = 0, m_tangentialAccel = 0, m_tangentialAccelVar = 0;
    float m_maxRadius = 0, m_maxRadiusVar = 0, m_minRadius = 0, m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;
    float m_startSize = 0, m_startSizeVar = 0, m_endSize = -1, m_endSizeVar = 0;
    float m_startSpin = 0, m_startSpinVar = 0, m_endSpin = 0, m_endSpinVar = 0;
    Colour m_startColour, m_startColourVar, m_endColour, m_endColourVar;
    BlendMode m_blend = BlendMode::Alpha;
    bool m_emitting = true;
    bool m_autoRemoveOnFinish = false;
};

} // namespace engine
