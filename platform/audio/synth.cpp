#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/log.h"

namespace platform::audio {

namespace {

constexpr double kRate = AudioClip::kDefaultRate;
constexpr double kTwoPi = 6.283185307179586;

double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Small deterministic noise source: every build of a sound is the same.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    std::uint64_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return s_;
    }
    float white() { return static_cast<float>(static_cast<double>(next() >> 11) / 4503599627370496.0 - 1.0); }
    double uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(next() >> 11) / 9007199254740992.0;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t s_;
};

// A mono sample buffer. `wrap` makes writes past the end land at the start, so a
// loop's tails run into its beginning and the seam is as smooth as any other point.
struct Buffer {
    std::vector<float> s;
    bool wrap = false;
    explicit Buffer(double seconds, bool loop = false)
        : s(static_cast<std::size_t>(std::llround(seconds * kRate))), wrap(loop) {}
    explicit Buffer(std::size_t frames, bool loop) : s(frames), wrap(loop) {}
    void add(long i, float v) {
        const long n = static_cast<long>(s.size());
        if (wrap) {
            s[static_cast<std::size_t>(((i % n) + n) % n)] += v;
        } else if (i >= 0 && i < n) {
            s[static_cast<std::size_t>(i)] += v;
        }
    }
};

enum class Wave { Sine, Triangle, Square, Saw, Organ };

// Sum of harmonics k = 1..N with amplitudes amp[k-1], from the sine and cosine of the
// fundamental's phase by the angle-addition recurrence.
template <std::size_t N>
double harmonics(double s1, double c1, const std::array<double, N>& amp) {
    double sk = s1, ck = c1, out = 0;
    for (std::size_t k = 0; k < N; ++k) {
        out += amp[k] * sk;
        const double next = sk * c1 + ck * s1;
        ck = ck * c1 - sk * s1;
        sk = next;
    }
    return out;
}

// A waveform from the sine and cosine of its phase. Band-limited by construction: a few
// harmonics, nothing that aliases at 44.1 kHz for the notes used here.
double wave(Wave w, double s1, double c1) {
    static constexpr std::array<double, 1> kSine{1.0};
    static constexpr std::array<double, 5> kTriangle{0.81, 0, -0.81 / 9, 0, 0.81 / 25};
    static constexpr std::array<double, 7> kSquare{0.8, 0, 0.8 / 3, 0, 0.8 / 5, 0, 0.8 / 7};
    static constexpr std::array<double, 5> kSaw{0.55, 0.55 / 2, 0.55 / 3, 0.55 / 4, 0.55 / 5};
    static constexpr std::array<double, 4> kOrgan{0.6, 0.3, 0, 0.15};
    switch (w) {
        case Wave::Sine:
            return harmonics(s1, c1, kSine);
        case Wave::Triangle:
            return harmonics(s1, c1, kTriangle);
        case Wave::Square:
            return harmonics(s1, c1, kSquare);
        case Wave::Saw:
            return harmonics(s1, c1, kSaw);
        case Wave::Organ:
            return harmonics(s1, c1, kOrgan);
    }
    return 0;
}

// The point (cos, sin) of a phase that advances by a rotation each sample: no trig
// functions per sample. Renormalized now and then against rounding drift.
struct Phasor {
    double c = 1, s = 0;
    void rotate(double cr, double sr) {
        const double nc = c * cr - s * sr;
        s = s * cr + c * sr;
        c = nc;
    }
    void renormalize() {
        const double k = 1.5 - 0.5 * (c * c + s * s);
        c *= k;
        s *= k;
    }
};

struct Envelope {
    double attack = 0.005;  // seconds to full level
    double decay = 0.3;     // time constant of the fall towards sustain
    double sustain = 0.0;   // level held while the note is on
    double release = 0.05;  // time constant after the note is off
};

// Level of an envelope at `t` for a note `dur` long; exactly 0 at t = 0 and at the
// end of the tail, so notes never click in or out.
double envelopeAt(const Envelope& e, double t, double dur, double tail) {
    if (t < 0 || t >= tail) return 0;
    auto held = [&](double x) {
        const double a = e.attack > 0 ? std::min(1.0, x / e.attack) : 1.0;
        return a * (e.sustain + (1 - e.sustain) * std::exp(-x / std::max(1e-4, e.decay)));
    };
    double v = t < dur ? held(t) : held(dur) * std::exp(-(t - dur) / std::max(1e-4, e.release));
    const double fade = 0.01;  // last 10 ms ramp to silence
    if (t > tail - fade) v *= (tail - t) / fade;
    return v;
}

void note(Buffer& b, double start, double dur, double hz, float amp, Wave w, const Envelope& e,
          double vibratoHz = 0, double vibratoDepth = 0) {
    const double tail = dur + 5 * e.release + 0.01;
    const long count = static_cast<long>(tail * kRate);
    const long n = static_cast<long>(b.s.size());
    long at = std::lround(start * kRate);
    if (b.wrap) at = ((at % n) + n) % n;
    // The envelope of envelopeAt(), stepped by multiplication rather than exp() a sample.
    const double decayStep = std::exp(-1.0 / (kRate * std::max(1e-4, e.decay)));
    const double releaseStep = std::exp(-1.0 / (kRate * std::max(1e-4, e.release)));
    const double fade = 0.01;
    double decayTerm = 1, releaseTerm = 1, held = 0;
    const double w0 = kTwoPi * hz / kRate;
    const double cr0 = std::cos(w0), sr0 = std::sin(w0);
    const double wv = kTwoPi * vibratoHz / kRate;
    const double crv = std::cos(wv), srv = std::sin(wv);
    Phasor tone, vibrato;
    for (long i = 0; i < count; ++i, ++at) {
        if (at >= n) {
            if (!b.wrap) break;
            at = 0;
        }
        const double t = i / kRate;
        double env;
        if (t < dur) {
            const double a = e.attack > 0 ? std::min(1.0, t / e.attack) : 1.0;
            held = env = a * (e.sustain + (1 - e.sustain) * decayTerm);
            decayTerm *= decayStep;
        } else {
            env = held * releaseTerm;
            releaseTerm *= releaseStep;
        }
        if (t > tail - fade) env *= std::max(0.0, (tail - t) / fade);
        if (at >= 0)
            b.s[static_cast<std::size_t>(at)] += static_cast<float>(amp * env * wave(w, tone.s, tone.c));
        if (vibratoDepth > 0) {
            // The step itself wobbles; a short series is exact enough for these small angles.
            const double x = w0 * (1 + vibratoDepth * vibrato.s);
            const double x2 = x * x;
            tone.rotate(1 - x2 / 2 + x2 * x2 / 24, x * (1 - x2 / 6 + x2 * x2 / 120));
            vibrato.rotate(crv, srv);
        } else {
            tone.rotate(cr0, sr0);
        }
        if ((i & 63) == 63) {
            tone.renormalize();
            vibrato.renormalize();
        }
    }
}

// A bell: inharmonic partials, the higher ones dying first.
void bell(Buffer& b, double start, double hz, float amp, double decay) {
    static constexpr std::array<double, 4> ratio{1.0, 2.0, 2.76, 5.4};
    static constexpr std::array<double, 4> level{1.0, 0.5, 0.35, 0.2};
    for (std::size_t k = 0; k < ratio.size(); ++k) {
        Envelope e{0.002, decay / (1 + k), 0, decay / (1 + k)};
        note(b, start, decay / (1 + k), hz * ratio[k], static_cast<float>(amp * level[k]), Wave::Sine, e);
    }
}

// One-pole filters for shaping noise.
struct LowPass {
    double y = 0;
    double cutoff = -1, a = 0;
    double step(double x, double cutoffHz) {
        if (cutoffHz != cutoff) {
            cutoff = cutoffHz;
            a = 1 - std::exp(-kTwoPi * cutoffHz / kRate);
        }
        y += a * (x - y);
        return y;
    }
};
struct HighPass {
    LowPass lp;
    double step(double x, double cutoffHz) { return x - lp.step(x, cutoffHz); }
};

void kick(Buffer& b, double start, float amp) {
    const long first = std::lround(start * kRate);
    const double len = 0.3;
    double phase = 0;
    for (long i = 0; i < static_cast<long>(len * kRate); ++i) {
        const double t = i / kRate;
        const double hz = 45 + 80 * std::exp(-t / 0.03);
        b.add(first + i,
              static_cast<float>(amp * envelopeAt({0.002, 0.12, 0, 0.05}, t, len, len) * std::sin(phase)));
        phase += kTwoPi * hz / kRate;
    }
}

void noiseHit(Buffer& b, Noise& n, double start, float amp, double decay, double lowCut, double highCut) {
    const long first = std::lround(start * kRate);
    const double len = decay * 6 + 0.01;
    HighPass hp;
    LowPass lp;
    for (long i = 0; i < static_cast<long>(len * kRate); ++i) {
        const double t = i / kRate;
        const double x = lp.step(hp.step(n.white(), lowCut), highCut);
        b.add(first + i, static_cast<float>(amp * envelopeAt({0.001, decay, 0, decay}, t, len, len) * x));
    }
}

void normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    const float k = peak / m;
    for (float& v : s) v *= k;
}

AudioClipRef finish(std::string_view name, Buffer&& b, float peak) {
    normalize(b.s, peak);
    if (!b.wrap && !b.s.empty()) {
        // Effects end on silence even if a tail was cut by the buffer's end.
        const std::size_t fade = std::min<std::size_t>(b.s.size(), static_cast<std::size_t>(0.005 * kRate));
        for (std::size_t i = 0; i < fade; ++i) b.s[b.s.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return AudioClip::create(std::string(name), 1, std::move(b.s));
}

// ---- interface and game effects ----------------------------------------------------

AudioClipRef makeClick() {
    Buffer b(0.05);
    note(b, 0, 0.004, 1800, 0.8f, Wave::Sine, {0.0005, 0.006, 0, 0.004});
    note(b, 0, 0.004, 900, 0.4f, Wave::Triangle, {0.0005, 0.01, 0, 0.005});
    return finish(sound::click, std::move(b), 0.7f);
}

AudioClipRef makeCoin() {
    Buffer b(0.6);
    note(b, 0.0, 0.07, midiToHz(83), 0.5f, Wave::Square, {0.002, 0.2, 0.3, 0.02});    // B5
    note(b, 0.07, 0.25, midiToHz(88), 0.5f, Wave::Square, {0.002, 0.12, 0.2, 0.06});  // E6
    bell(b, 0.07, midiToHz(88), 0.25f, 0.35);
    return finish(sound::coin, std::move(b), 0.8f);
}

AudioClipRef makeLevelComplete() {
    Buffer b(2.0);
    const std::array<int, 4> arp{72, 76, 79, 84};  // C E G C
    for (std::size_t i = 0; i < arp.size(); ++i) {
        note(b, 0.12 * i, 0.11, midiToHz(arp[i]), 0.4f, Wave::Triangle, {0.004, 0.2, 0.4, 0.05});
        bell(b, 0.12 * i, midiToHz(arp[i] + 12), 0.12f, 0.4);
    }
    for (int n : {72, 76, 79, 84}) note(b, 0.5, 0.8, midiToHz(n), 0.22f, Wave::Organ, {0.02, 0.6, 0.5, 0.15});
    return finish(sound::levelComplete, std::move(b), 0.8f);
}

AudioClipRef makeLevelFail() {
    Buffer b(2.0);
    const std::array<int, 4> down{67, 66, 65, 64};  // G F# F E, sinking
    for (std::size_t i = 0; i < down.size(); ++i) {
        const bool last = i + 1 == down.size();
        note(b, 0.28 * i, last ? 0.8 : 0.24, midiToHz(down[i]), 0.4f, Wave::Saw, {0.01, 0.4, 0.6, 0.08},
             last ? 5 : 0, last ? 0.012 : 0);
    }
    note(b, 0.84, 0.8, midiToHz(40), 0.3f, Wave::Triangle, {0.02, 0.6, 0.4, 0.15});
    return finish(sound::levelFail, std::move(b), 0.8f);
}

AudioClipRef makeExplosion() {
    Buffer b(1.6);
    Noise n(11);
    LowPass lp1, lp2;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = i / kRate;
        // A dull roar: noise whose brightness falls as it dies.
        const double cutoff = 180 + 2400 * std::exp(-t / 0.12);
        const double x = lp2.step(lp1.step(n.white(), cutoff), cutoff);
        b.s[i] += static_cast<float>(2.2 * envelopeAt({0.004, 0.35, 0, 0.3}, t, 1.2, 1.6) * x);
    }
    kick(b, 0, 0.9f);
    kick(b, 0.02, 0.5f);
    for (int k = 0; k < 14; ++k)
        noiseHit(b, n, n.uniform(0.05, 0.7), 0.25f, 0.01, 800, 6000);  // debris crackle
    return finish(sound::explosion, std::move(b), 0.9f);
}

AudioClipRef makeGlassBreak() {
    Buffer b(1.0);
    Noise n(23);
    noiseHit(b, n, 0, 0.9f, 0.04, 2500, 14000);  // the crack
    for (int k = 0; k < 18; ++k) {
        // Shards: short high rings scattered over the first third of a second.
        const double at = n.uniform(0.0, 0.35);
        const double hz = n.uniform(2200, 7500);
        const double d = n.uniform(0.03, 0.14);
        note(b, at, d, hz, static_cast<float>(n.uniform(0.1, 0.3)), Wave::Sine, {0.0005, d, 0, d / 2});
        noiseHit(b, n, at, 0.15f, 0.006, 4000, 15000);
    }
    return finish(sound::glassBreak, std::move(b), 0.85f);
}

AudioClipRef makeFootstep(std::string_view name, std::uint64_t seed, double tone) {
    Buffer b(0.2);
    Noise n(seed);
    noiseHit(b, n, 0, 1.0f, 0.025, 60, tone);           // heel
    noiseHit(b, n, 0.035, 0.5f, 0.02, 80, tone * 1.4);  // toe
    note(b, 0, 0.01, 90 + 10 * static_cast<double>(seed % 3), 0.5f, Wave::Sine, {0.002, 0.03, 0, 0.02});
    return finish(name, std::move(b), 0.7f);
}

AudioClipRef makePowerUp() {
    Buffer b(1.2);
    double phase = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.5 * kRate); ++i) {
        const double t = i / kRate;
        const double hz = 400 * std::pow(4.0, t / 0.5);  // two octaves up in half a second
        b.s[i] += static_cast<float>(0.25 * envelopeAt({0.01, 1, 1, 0.05}, t, 0.45, 0.5) * std::sin(phase));
        phase += kTwoPi * hz / kRate;
    }
    const std::array<int, 4> chime{79, 84, 88, 91};  // G C E G
    for (std::size_t i = 0; i < chime.size(); ++i) bell(b, 0.09 * i, midiToHz(chime[i]), 0.35f, 0.6);
    return finish(sound::powerUp, std::move(b), 0.8f);
}

// ---- music beds -----------------------------------------------------------------

struct BedPlan {
    std::string_view name;
    double bpm;
    int bars;                                // a multiple of the progression length
    int root;                                // MIDI note of the key's tonic (bass octave)
    std::array<int, 7> scale;                // semitones of the scale's degrees
    std::vector<std::array<int, 3>> chords;  // scale degrees (0-based) of each bar's triad
    Wave pad, lead;
    bool drums;
    bool dark;  // sparse, low, no groove: the horror bed
    std::uint64_t seed;
};

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

int degreeToSemitone(const std::array<int, 7>& scale, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return scale[static_cast<std::size_t>(degree - octave * 7)] + 12 * octave;
}

AudioClipRef makeBed(const BedPlan& plan) {
    // A whole number of frames per beat keeps every bar the same length to the frame.
    const long beatFrames = std::lround(kRate * 60.0 / plan.bpm);
    const double beat = static_cast<double>(beatFrames) / kRate;
    const int beatsPerBar = 4;
    Buffer b(static_cast<std::size_t>(beatFrames) * beatsPerBar * plan.bars, true);
    Noise n(plan.seed);
    const double bar = beat * beatsPerBar;
    const int progression = static_cast<int>(plan.chords.size());

    int melodyDegree = 7;  // walks around the octave above the tonic
    for (int barIndex = 0; barIndex < plan.bars; ++barIndex) {
        const auto& chord = plan.chords[static_cast<std::size_t>(barIndex % progression)];
        const double t0 = barIndex * bar;
        // Pad: the triad held across the bar, its release running into the next one.
        for (int d : chord) {
            const double hz = midiToHz(plan.root + 12 + degreeToSemitone(plan.scale, d));
            note(b, t0, bar * 0.92, hz, plan.dark ? 0.14f : 0.1f, plan.pad,
                 {plan.dark ? 0.8 : 0.12, 2.0, 0.7, 0.25}, plan.dark ? 0.2 : 4.5, plan.dark ? 0.004 : 0.002);
        }
        // Bass: the chord's root.
        const double bassHz = midiToHz(plan.root + degreeToSemitone(plan.scale, chord[0]));
        if (plan.dark) {
            note(b, t0, bar * 0.95, bassHz / 2, 0.3f, Wave::Sine, {1.0, 3.0, 0.8, 0.4});
        } else {
            for (int k = 0; k < beatsPerBar * 2; ++k) {
                if (k % 2 == 1 && n.below(3) == 0) continue;  // some off-beats rest
                note(b, t0 + k * beat / 2, beat * 0.4, bassHz, 0.28f, Wave::Triangle,
                     {0.004, 0.15, 0.3, 0.04});
            }
        }
        // Melody: eighth notes stepping through the scale, landing on chord tones on the beat.
        const int steps = plan.dark ? 4 : beatsPerBar * 2;
        for (int k = 0; k < steps; ++k) {
            if (plan.dark ? n.below(3) != 0 : n.below(5) == 0) continue;  // rests
            const bool onBeat = plan.dark || k % 2 == 0;
            if (onBeat) {
                const int target = chord[static_cast<std::size_t>(n.below(3))] + 7;
                melodyDegree = target + (melodyDegree - target > 3 ? 7 : 0);
            } else {
                melodyDegree += n.below(2) ? 1 : -1;
            }
            melodyDegree = std::clamp(melodyDegree, 5, 14);
            const double len = plan.dark ? bar / 4 : beat / 2;
            const double hz =
                midiToHz(plan.root + 12 + (plan.dark ? 12 : 0) + degreeToSemitone(plan.scale, melodyDegree));
            note(b, t0 + k * len, len * 0.8, hz, plan.dark ? 0.12f : 0.2f, plan.lead,
                 {0.006, plan.dark ? 0.8 : 0.25, 0.35, 0.08}, 5.5, 0.003);
        }
        if (plan.drums) {
            for (int k = 0; k < beatsPerBar; ++k) {
                if (k % 2 == 0) kick(b, t0 + k * beat, 0.55f);
                if (k % 2 == 1) noiseHit(b, n, t0 + k * beat, 0.35f, 0.05, 900, 7000);  // snare
                noiseHit(b, n, t0 + k * beat + beat / 2, 0.12f, 0.012, 6000, 16000);    // hat
            }
        }
    }
    return finish(plan.name, std::move(b), 0.55f);
}

const std::vector<BedPlan>& bedPlans() {
    static const std::vector<BedPlan> plans = {
        {sound::menuMusic,
         100,
         4,
         48,
         kMajor,
         {{0, 2, 4}, {4, 6, 8}, {5, 7, 9}, {3, 5, 7}},
         Wave::Organ,
         Wave::Triangle,
         true,
         false,
         1},
        {sound::missionsMusic,
         120,
         8,
         50,
         kMinor,
         {{0, 2, 4}, {5, 7, 9}, {2, 4, 6}, {6, 8, 10}},
         Wave::Saw,
         Wave::Square,
         true,
         false,
         2},
        {sound::baseBuildMusic,
         110,
         8,
         53,
         kMajor,
         {{0, 2, 4}, {3, 5, 7}, {1, 3, 5}, {4, 6, 8}},
         Wave::Organ,
         Wave::Triangle,
         true,
         false,
         3},
        {sound::planetSmashMusic,
         128,
         8,
         52,
         kMinor,
         {{0, 2, 4}, {3, 5, 7}, {5, 7, 9}, {4, 6, 8}},
         Wave::Saw,
         Wave::Saw,
         true,
         false,
         4},
        {sound::tapSmashMusic,
         140,
         8,
         55,
         kMajor,
         {{0, 2, 4}, {5, 7, 9}, {3, 5, 7}, {4, 6, 8}},
         Wave::Square,
         Wave::Square,
         true,
         false,
         5},
        {sound::birdSortMusic,
         90,
         4,
         58,
         kMajor,
         {{0, 2, 4}, {2, 4, 6}, {3, 5, 7}, {0, 2, 4}},
         Wave::Sine,
         Wave::Triangle,
         false,
         false,
         6},
        {sound::horrorMusic,
         70,
         4,
         36,
         kMinor,
         {{0, 2, 4}, {0, 2, 4}, {5, 7, 9}, {4, 6, 8}},
         Wave::Saw,
         Wave::Sine,
         false,
         true,
         7},
        {sound::ballRunMusic,
         132,
         8,
         45,
         kMinor,
         {{0, 2, 4}, {6, 8, 10}, {5, 7, 9}, {6, 8, 10}},
         Wave::Organ,
         Wave::Saw,
         true,
         false,
         8},
        {sound::tapDotMusic,
         150,
         8,
         52,
         kMajor,
         {{0, 2, 4}, {4, 6, 8}, {3, 5, 7}, {4, 6, 8}},
         Wave::Square,
         Wave::Triangle,
         true,
         false,
         9},
    };
    return plans;
}

struct Entry {
    std::string_view name;
    std::function<AudioClipRef()> build;
};

const std::vector<Entry>& entries() {
    static const std::vector<Entry> list = [] {
        std::vector<Entry> e = {
            {sound::click, makeClick},
            {sound::coin, makeCoin},
            {sound::levelComplete, makeLevelComplete},
            {sound::levelFail, makeLevelFail},
            {sound::explosion, makeExplosion},
            {sound::glassBreak, makeGlassBreak},
            {sound::footstep1, [] { return makeFootstep(sound::footstep1, 31, 700); }},
            {sound::footstep2, [] { return makeFootstep(sound::footstep2, 32, 850); }},
            {sound::footstep3, [] { return makeFootstep(sound::footstep3, 33, 600); }},
            {sound::footstep4, [] { return makeFootstep(sound::footstep4, 34, 950); }},
            {sound::powerUp, makePowerUp},
        };
        for (const BedPlan& plan : bedPlans()) e.push_back({plan.name, [&plan] { return makeBed(plan); }});
        return e;
    }();
    return list;
}

const std::vector<std::string_view>& nameList() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const Entry& e : entries()) n.push_back(e.name);
        return n;
    }();
    return names;
}

// One slot per sound, built at most once. Each has its own once-flag, so reading a built
// sound never waits behind another sound being built on another thread.
struct Slot {
    std::once_flag once;
    AudioClipRef clip;
};
std::vector<Slot>& cache() {
    static std::vector<Slot> c(entries().size());
    return c;
}

}  // namespace

AudioClipRef SoundLibrary::get(std::string_view name) const {
    const auto& list = entries();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name != name) continue;
        Slot& slot = cache()[i];
        std::call_once(slot.once, [&] { slot.clip = list[i].build(); });
        return slot.clip;
    }
    log::error("sound library: no sound named \"{}\"", name);
    return nullptr;
}

bool SoundLibrary::has(std::string_view name) const {
    const auto& n = nameList();
    return std::find(n.begin(), n.end(), name) != n.end();
}

std::span<const std::string_view> SoundLibrary::names() const {
    return nameList();
}

void SoundLibrary::preloadAll() const {
    for (std::string_view n : nameList()) get(n);
}

const SoundLibrary& sounds() {
    static const SoundLibrary library;
    return library;
}

}  // namespace platform::audio
