// The sample generator: the linear congruential recurrence of the platform runtime's
// srand/rand. It lives on the caller's stack, so render threads never share a state and a
// nested map that reseeds its own generator cannot disturb the caller's draws.
#pragma once

#include <cstdint>

class SampleRandom {
public:
    explicit SampleRandom(std::uint32_t seed) : state(seed) {}

    // The next draw, an integer in [0, 32767].
    int Next() {
        state = state * kMultiplier + kIncrement;
        return static_cast<int>((state >> 16) & 0x7FFFu);
    }

    static constexpr int kMaxDraw = 32767;

    // Draw k (1 for the first) from a seed, without making the k - 1 before it: k steps of the
    // recurrence are one linear step with their own multiplier and increment, so several draws
    // can be made side by side instead of one after another.
    template <int K>
    static int DrawAt(std::uint32_t seed) {
        static_assert(K >= 1, "draws count from 1");
        constexpr Step step = StepsOf(K);
        return static_cast<int>(((seed * step.multiplier + step.increment) >> 16) & 0x7FFFu);
    }

    // A draw as a float in [0, 1]: divided in double precision, then rounded once.
    static float Uniform(int draw) {
        return static_cast<float>(static_cast<double>(draw) / 32767.0);
    }

private:
    static constexpr std::uint32_t kMultiplier = 214013u;
    static constexpr std::uint32_t kIncrement = 2531011u;
    struct Step {
        std::uint32_t multiplier;
        std::uint32_t increment;
    };
    static constexpr Step StepsOf(int k) {
        Step s{1u, 0u};
        for (int i = 0; i < k; ++i) {
            s = Step{s.multiplier * kMultiplier, s.increment * kMultiplier + kIncrement};
        }
        return s;
    }

    std::uint32_t state;
};
