/*
 * Builds each clip by summing oscillator notes into one float buffer and scaling the result to a
 * chosen peak; float samples can then be packed as a WAV image. A recipe constructs a Mixer of
 * fixed length, calls Add once per note and Finish last, because Finish moves the buffer out.
 * Noise comes from a generator seeded alike in every Mixer, so a clip comes out the same each time
 * it is made at a given rate. ClipNames and the name tests in Synthesize are separate lists and
 * have to be kept in step.
 */
#include "desktop/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace desktop {

namespace {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One oscillator note: a pitch sweep (exponential, from -> to) under an envelope that rises over
// `attack` seconds and falls to silence at the end as (1 - t/length)^curve.
struct Tone {
    Wave wave = Wave::Sine;
    // Both in seconds from the start of the clip.
    float start = 0.f, length = 0.1f;
    // In Hz. The sweep takes the ratio to / from, so neither may be 0; noise ignores the pitch and
    // passes 1 and 1.
    float from = 440.f, to = 440.f;
    float gain = 1.f;
    float attack = 0.004f;
    float curve = 1.f;
    // The share of each cycle spent at +1: 0.25 is high for a quarter and low for the rest.
    float duty = 0.5f;                 // square waves
    // The filter applies to whichever wave sets cutoffFrom; with that at 0, cutoffTo is not read.
    float cutoffFrom = 0.f, cutoffTo = 0.f;  // one-pole low-pass in Hz (noise), 0: none
};

// Note 69 is 440 Hz and 12 steps double the frequency, so 57 gives 220 Hz.
float Midi(int note) { return 440.f * std::pow(2.f, (note - 69) / 12.f); }

class Mixer {
public:
    Mixer(float seconds, int rate) : rate_(rate), out_(static_cast<size_t>(std::ceil(seconds * rate)), 0.f) {}

    // Sums the note into the buffer. A note running past the end is cut there, and one starting
    // beyond it adds nothing.
    void Add(const Tone& t) {
        const size_t first = static_cast<size_t>(std::lround(t.start * rate_));
        const size_t count = std::min(static_cast<size_t>(std::lround(t.length * rate_)),
                                      first < out_.size() ? out_.size() - first : 0);
        // Also keeps a note that rounds to zero samples away from the divisions by `total` below.
        if (count == 0) return;
        // Sweeps are exponential: each sample multiplies the frequency (and cutoff) by a constant.
        const double total = std::lround(t.length * rate_);
        // Based on the full length, so a note cut by the buffer's end keeps its slope. From 900 to
        // 180 Hz, the halfway pitch is about 402 Hz, the geometric mean.
        const double freqStep = std::pow(static_cast<double>(t.to) / t.from, 1.0 / total);
        const double cutoffStep = t.cutoffFrom > 0.f ? std::pow(static_cast<double>(t.cutoffTo) / t.cutoffFrom, 1.0 / total) : 1.0;
        const float twoPi = 2.f * std::numbers::pi_v<float>;
        double freq = t.from, cutoff = t.cutoffFrom;
        double phase = 0.0;
        float filtered = 0.f, alpha = 0.f, fallFrom = 1.f, fallTo = 1.f;
        auto envelope = [&](size_t at) {
            const float progress = static_cast<float>(at / total);
            // The clamp keeps rounding from giving pow a negative base, which is NaN for a
            // fractional curve. A curve of 1 skips pow altogether.
            return t.curve == 1.f ? 1.f - progress : std::pow(std::max(0.f, 1.f - progress), t.curve);
        };
        float* out = out_.data() + first;
        for (size_t i = 0; i < count; ++i) {
            // Phase counts cycles and is accumulated, so the wave stays continuous while the
            // frequency moves. Computing it as time * freq would jump during a sweep.
            phase += freq / rate_;
            if (phase >= 1.0) phase -= std::floor(phase);
            freq *= freqStep;
            const float p = static_cast<float>(phase);
            float s;
            switch (t.wave) {
                case Wave::Sine: s = std::sin(twoPi * p); break;
                case Wave::Square: s = p < t.duty ? 1.f : -1.f; break;
                case Wave::Saw: s = 2.f * p - 1.f; break;
                // Runs from 1 at p = 0 down to -1 at p = 0.5 and back up.
                case Wave::Triangle: s = 4.f * std::fabs(p - 0.5f) - 1.f; break;
                default: s = NextNoise(); break;
            }
            // The slow parts (filter coefficient, envelope curve) are computed every 16 samples; the
            // envelope is interpolated in between.
            if ((i & 15) == 0) {
                fallFrom = envelope(i);
                // Capped at the note's end, where the envelope reaches 0, so the last block never
                // aims past it.
                fallTo = envelope(std::min<size_t>(i + 16, static_cast<size_t>(total)));
                // The share of the gap to the input closed per sample: 2500 Hz at a rate of 44100
                // gives about 0.30.
                if (t.cutoffFrom > 0.f) alpha = 1.f - std::exp(-twoPi * static_cast<float>(cutoff) / rate_);
            }
            const float fall = fallFrom + (fallTo - fallFrom) * static_cast<float>(i & 15) / 16.f;
            if (t.cutoffFrom > 0.f) {
                cutoff *= cutoffStep;
                filtered += alpha * (s - filtered);
                s = filtered;
            }
            const float time = static_cast<float>(i) / rate_;
            // Linear rise; the test on `attack` avoids dividing by zero.
            const float rise = t.attack > 0.f && time < t.attack ? time / t.attack : 1.f;
            // Overlapping notes add up and may pass 1 here; Finish brings the sum back to its
            // peak.
            out[i] += s * rise * fall * t.gain;
        }
    }

    // Scales to the given peak; clips end with short fades so they start and stop without a click.
    std::vector<float> Finish(float peak, bool fadeEdges) {
        // Because the loudest sample sets the scale, gains only balance the notes within a clip,
        // while `peak` sets the clip's own level.
        float max = 0.f;
        for (float s : out_) max = std::max(max, std::fabs(s));
        // A silent buffer is left as it is, since there is nothing to divide by.
        if (max > 0.f)
            for (float& s : out_) s *= peak / max;
        if (fadeEdges) {
            // At 44100 Hz this is 88 samples. Half the buffer is the limit, so that the two fades
            // never overlap in a very short clip.
            const size_t fade = std::min(out_.size() / 2, static_cast<size_t>(rate_ / 500));  // 2 ms
            for (size_t i = 0; i < fade; ++i) {
                const float k = static_cast<float>(i) / fade;
                out_[i] *= k;
                out_[out_.size() - 1 - i] *= k;
            }
        }
        return std::move(out_);
    }

private:
    // Xorshift: a nonzero state never turns into 0, whereas a zero one would stay there and give a
    // constant -1. The division maps the 32-bit range onto [-1, 1].
    float NextNoise() {
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        return static_cast<float>(noise_) / 2147483648.f - 1.f;
    }

    int rate_;
    std::vector<float> out_;
    uint32_t noise_ = 0x2545F491u;
};

std::vector<float> Music(int rate) {
    // Eight seconds at 120 beats a minute: A minor, F, C, G, one bar of four beats each.
    constexpr float beat = 0.5f;
    constexpr int bars = 4;
    Mixer m(bars * 4 * beat, rate);
    const int roots[bars] = {57, 53, 48, 55};
    const int chords[bars][3] = {{69, 72, 76}, {65, 69, 72}, {67, 72, 76}, {67, 71, 74}};
    for (int bar = 0; bar < bars; ++bar) {
        const float t0 = bar * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            const float t = t0 + b * beat;
            // Bass on every beat, an octave jump on the off-beat.
            m.Add({Wave::Triangle, t, beat * 0.45f, Midi(roots[bar] - 12), Midi(roots[bar] - 12), 0.55f, 0.005f, 0.6f});
            m.Add({Wave::Triangle, t + beat / 2, beat * 0.4f, Midi(roots[bar]), Midi(roots[bar]), 0.35f, 0.005f, 0.8f});
            // Kick on 1 and 3, noise hat on every off-beat.
            if (b % 2 == 0) m.Add({Wave::Sine, t, 0.18f, 140.f, 45.f, 0.8f, 0.002f, 2.f});
            // The 0.5 duty means nothing to noise; it only fills the place before the cutoffs.
            m.Add({Wave::Noise, t + beat / 2, 0.05f, 1.f, 1.f, 0.18f, 0.001f, 3.f, 0.5f, 9000.f, 6000.f});
            // Arpeggio in eighths over the chord.
            for (int e = 0; e < 2; ++e) {
                // The index restarts with each bar and runs 0 1 2 0 1 2 0 1, so the first bar
                // plays 69 72 76 69 72 76 69 72.
                const int note = chords[bar][(b * 2 + e) % 3];
                m.Add({Wave::Square, t + e * beat / 2, beat * 0.45f, Midi(note), Midi(note), 0.16f, 0.004f, 1.5f, 0.25f});
            }
        }
    }
    // No edge fades, which would dip the level at each repeat. The last notes start at 7.75 s and
    // end by 7.975 s, so none is cut at the 8 s loop point.
    return m.Finish(0.55f, false);
}

}  // namespace

const std::vector<std::string>& SoundSynth::ClipNames() {
    static const std::vector<std::string> names = {"shot",  "hit",   "explosion", "coin",  "click",
                                                   "upgrade", "alarm", "victory", "defeat", "tick",
                                                   "popup", "spawn", "swing",     kMusic};
    return names;
}

std::vector<float> SoundSynth::Synthesize(std::string_view name, int rate) {
    if (name == kMusic) return Music(rate);
    if (name == "shot") {
        Mixer m(0.16f, rate);
        m.Add({Wave::Square, 0.f, 0.14f, 900.f, 180.f, 0.6f, 0.002f, 1.5f, 0.3f});
        m.Add({Wave::Noise, 0.f, 0.05f, 1.f, 1.f, 0.4f, 0.001f, 2.f, 0.f, 6000.f, 1500.f});
        return m.Finish(0.7f, true);
    }
    if (name == "hit") {
        Mixer m(0.12f, rate);
        m.Add({Wave::Noise, 0.f, 0.09f, 1.f, 1.f, 0.7f, 0.001f, 2.f, 0.f, 3000.f, 600.f});
        m.Add({Wave::Sine, 0.f, 0.11f, 220.f, 90.f, 0.8f, 0.001f, 1.5f});
        return m.Finish(0.7f, true);
    }
    if (name == "explosion") {
        Mixer m(0.75f, rate);
        m.Add({Wave::Noise, 0.f, 0.7f, 1.f, 1.f, 1.f, 0.003f, 2.2f, 0.f, 2500.f, 120.f});
        m.Add({Wave::Sine, 0.f, 0.45f, 90.f, 30.f, 0.9f, 0.003f, 1.5f});
        return m.Finish(0.8f, true);
    }
    if (name == "coin") {
        Mixer m(0.34f, rate);
        // The low curve holds the first note up (0.81 of full level halfway), while the second, at
        // 1.4, is down to 0.38 by then.
        m.Add({Wave::Square, 0.f, 0.07f, Midi(83), Midi(83), 0.5f, 0.002f, 0.3f});
        m.Add({Wave::Square, 0.07f, 0.26f, Midi(88), Midi(88), 0.5f, 0.002f, 1.4f});
        return m.Finish(0.6f, true);
    }
    if (name == "click") {
        Mixer m(0.04f, rate);
        m.Add({Wave::Sine, 0.f, 0.035f, 1400.f, 900.f, 1.f, 0.001f, 2.5f});
        return m.Finish(0.6f, true);
    }
    if (name == "upgrade") {
        Mixer m(0.5f, rate);
        const int notes[] = {72, 76, 79, 84};
        // Notes start 0.07 s apart but last 0.09 s, so each overlaps the next; the last rings for
        // 0.22 s.
        for (int i = 0; i < 4; ++i)
            m.Add({Wave::Square, i * 0.07f, i == 3 ? 0.22f : 0.09f, Midi(notes[i]), Midi(notes[i]), 0.5f, 0.003f, 1.2f, 0.25f});
        m.Add({Wave::Sine, 0.21f, 0.26f, Midi(96), Midi(96), 0.25f, 0.01f, 2.f});
        return m.Finish(0.6f, true);
    }
    if (name == "alarm") {
        Mixer m(1.2f, rate);
        for (int i = 0; i < 8; ++i)
            m.Add({Wave::Saw, i * 0.15f, 0.14f, i % 2 ? 660.f : 880.f, i % 2 ? 660.f : 880.f, 0.5f, 0.005f, 0.4f});
        return m.Finish(0.55f, true);
    }
    if (name == "victory") {
        Mixer m(1.3f, rate);
        const int notes[] = {72, 76, 79};
        // Three notes of 0.13 s end at 0.39 s, exactly where the closing chord enters.
        for (int i = 0; i < 3; ++i)
            m.Add({Wave::Square, i * 0.13f, 0.13f, Midi(notes[i]), Midi(notes[i]), 0.45f, 0.003f, 0.5f, 0.5f});
        for (int n : {72, 76, 79, 84})
            m.Add({Wave::Triangle, 0.39f, 0.9f, Midi(n), Midi(n), 0.4f, 0.01f, 1.3f});
        m.Add({Wave::Square, 0.39f, 0.9f, Midi(84), Midi(84), 0.2f, 0.01f, 1.3f, 0.25f});
        return m.Finish(0.65f, true);
    }
    if (name == "defeat") {
        Mixer m(1.5f, rate);
        const int notes[] = {67, 66, 65};
        for (int i = 0; i < 3; ++i)
            m.Add({Wave::Saw, i * 0.3f, 0.28f, Midi(notes[i]), Midi(notes[i]), 0.45f, 0.01f, 0.6f});
        // Both closing voices slide down two semitones together and fill the buffer to its end at
        // 1.5 s.
        m.Add({Wave::Saw, 0.9f, 0.6f, Midi(64), Midi(62), 0.45f, 0.01f, 1.2f});
        m.Add({Wave::Triangle, 0.9f, 0.6f, Midi(40), Midi(38), 0.5f, 0.01f, 1.2f});
        return m.Finish(0.6f, true);
    }
    if (name == "tick") {
        Mixer m(0.03f, rate);
        m.Add({Wave::Sine, 0.f, 0.025f, 2200.f, 2000.f, 1.f, 0.0005f, 3.f});
        return m.Finish(0.45f, true);
    }
    if (name == "popup") {
        Mixer m(0.2f, rate);
        m.Add({Wave::Sine, 0.f, 0.18f, 420.f, 980.f, 0.8f, 0.005f, 1.2f});
        // An octave above the sine at both ends of the sweep, so the two stay an octave apart
        // throughout.
        m.Add({Wave::Triangle, 0.f, 0.18f, 840.f, 1960.f, 0.2f, 0.005f, 1.5f});
        return m.Finish(0.55f, true);
    }
    if (name == "spawn") {
        Mixer m(0.2f, rate);
        m.Add({Wave::Saw, 0.f, 0.18f, 180.f, 420.f, 0.5f, 0.02f, 1.f});
        m.Add({Wave::Noise, 0.f, 0.1f, 1.f, 1.f, 0.2f, 0.01f, 2.f, 0.f, 1200.f, 2400.f});
        return m.Finish(0.45f, true);
    }
    if (name == "swing") {
        Mixer m(0.16f, rate);
        m.Add({Wave::Noise, 0.f, 0.14f, 1.f, 1.f, 1.f, 0.03f, 1.5f, 0.f, 800.f, 5000.f});
        m.Add({Wave::Sine, 0.07f, 0.08f, 160.f, 80.f, 0.6f, 0.001f, 2.f});
        return m.Finish(0.6f, true);
    }
    return {};
}

// Writes a 44-byte header and then the samples, all little-endian whatever the host's byte order.
// No samples gives a header alone.
std::vector<uint8_t> SoundSynth::EncodeWav(const std::vector<float>& samples, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i])); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 bytes of header plus the
    // data.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per sample frame and bits per sample; all three follow from
    // 16-bit mono and must change together.
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float s : samples) {
        // Without the clamp a sample above 1 would wrap to a negative value. Full scale is 32767
        // both ways, so -1 becomes -32767.
        const float c = std::clamp(s, -1.f, 1.f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.f))));
    }
    return out;
}

}  // namespace desktop
