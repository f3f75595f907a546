#pragma once
// The one shared 32-bit Mersenne Twister. Only the deal generator draws from it.
#include <cstdint>
#include <random>

namespace engine {

class SharedRandom {
public:
    // Seeded from std::random_device on first use unless seed() came first.
    static std::mt19937& generator();
    static void seed(uint32_t value); // exactly std::mt19937(value)
    static uint32_t next() { return generator()(); }
};

} // namespace engine
