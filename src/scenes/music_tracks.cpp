#include "scenes/music_tracks.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <future>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/procedural_music.h"
#include "platform/core/thread_priority.h"

namespace bv::scenes {
namespace {

using I = Instrument;

/// A line of notes on one instrument: (beat, beats, pitch) each.
struct Line {
    float beat, beats;
    int pitch;
};

class Writer {
public:
    explicit Writer(MusicScore& score) : s_(score) {}
    void Notes(I instrument, float velocity, std::initializer_list<Line> notes,
               float offset = 0.0f) {
        for (const Line& n : notes)
            s_.notes.push_back({n.beat + offset, n.beats, n.pitch, velocity, instrument});
    }
    void Chord(I instrument, float velocity, float beat, float beats,
               std::initializer_list<int> pitches) {
        for (int p : pitches) s_.notes.push_back({beat, beats, p, velocity, instrument});
    }
    /// The same hit every `step` beats from `from` to `to`, every other one softer.
    void Pulse(I instrument, float velocity, float from, float to, float step, int pitch = 60,
               float accent = 1.0f) {
        int k = 0;
        for (float b = from; b < to - 1e-4f; b += step, ++k)
            s_.notes.push_back(
                {b, step * 0.5f, pitch, k % 2 == 0 ? velocity * accent : velocity, instrument});
    }

private:
    MusicScore& s_;
};

// MIDI numbers of the notes the scores use.
enum : int {
    D2 = 38,
    E2 = 40,
    F2 = 41,
    G2 = 43,
    A2 = 45,
    Bb2 = 46,
    B2 = 47,
    C3 = 48,
    Cs3 = 49,
    D3 = 50,
    E3 = 52,
    F3 = 53,
    Fs3 = 54,
    G3 = 55,
    A3 = 57,
    Bb3 = 58,
    B3 = 59,
    C4 = 60,
    Cs4 = 61,
    D4 = 62,
    E4 = 64,
    F4 = 65,
    Fs4 = 66,
    G4 = 67,
    A4 = 69,
    Bb4 = 70,
    B4 = 71,
    C5 = 72,
    Cs5 = 73,
    D5 = 74,
    E5 = 76,
    F5 = 77,
    Fs5 = 78,
    G5 = 79,
    A5 = 81,
    B5 = 83,
    Cs6 = 85,
    D6 = 86,
};

/// The menu's theme: a bright tune in D major over a gentle beat, eight bars.
MusicScore MenuTheme() {
    MusicScore s;
    s.beatsPerMinute = 92.0f;
    s.lengthBeats = 32.0f;
    s.gain = 1.1f;
    Writer w(s);
    const std::initializer_list<int> chords[8] = {{D3, Fs3, A3}, {Cs3, E3, A3}, {D3, Fs3, B3},
                                                  {D3, G3, B3},  {D3, Fs3, A3}, {Cs3, E3, A3},
                                                  {D3, G3, B3},  {Cs3, E3, A3}};
    const int roots[8] = {D2, A2, B2, G2, D2, A2, G2, A2};
    for (int bar = 0; bar < 8; ++bar) {
        const float b = bar * 4.0f;
        w.Chord(I::Pad, 0.8f, b, 4.0f, chords[bar]);
        w.Notes(I::Bass, 0.8f,
                {{0, 1.5f, roots[bar]}, {2, 1.0f, roots[bar] + 7}, {3, 1.0f, roots[bar]}}, b);
    }
    // The tune, a bar to a line.
    w.Notes(I::Pluck, 0.85f, {{0, 1, D5}, {1, 0.5f, E5}, {1.5f, 1.5f, Fs5}, {3, 1, E5}}, 0);
    w.Notes(I::Pluck, 0.85f, {{0, 1.5f, Cs5}, {1.5f, 0.5f, E5}, {2, 2, A5}}, 4);
    w.Notes(I::Pluck, 0.85f, {{0, 1, Fs5}, {1, 0.5f, E5}, {1.5f, 0.5f, D5}, {2, 2, B4}}, 8);
    w.Notes(I::Pluck, 0.85f, {{0, 1, B4}, {1, 1, D5}, {2, 1, G5}, {3, 1, Fs5}}, 12);
    w.Notes(I::Pluck, 0.85f, {{0, 1.5f, Fs5}, {1.5f, 0.5f, A5}, {2, 2, D6}}, 16);
    w.Notes(I::Pluck, 0.85f, {{0, 1, Cs6}, {1, 1, B5}, {2, 2, A5}}, 20);
    w.Notes(I::Pluck, 0.85f, {{0, 1, G5}, {1, 1, Fs5}, {2, 1, E5}, {3, 1, D5}}, 24);
    w.Notes(I::Pluck, 0.85f, {{0, 2, E5}, {2, 1, Cs5}, {3, 1, A4}}, 28);
    w.Notes(I::Bell, 0.5f, {{0, 2, D6}, {16, 2, A5}}, 0);
    w.Pulse(I::HiHat, 0.55f, 0.0f, 32.0f, 0.5f, 60, 1.4f);
    w.Pulse(I::Kick, 0.7f, 0.0f, 32.0f, 2.0f);
    w.Pulse(I::Snare, 0.35f, 1.0f, 32.0f, 2.0f);
    return s;
}

/// Flying on a fair day: open chords in G with a rippling arpeggio, no drums but a hat.
MusicScore CalmFlight() {
    MusicScore s;
    s.beatsPerMinute = 96.0f;
    s.lengthBeats = 32.0f;
    s.gain = 1.1f;
    Writer w(s);
    struct Bar {
        std::initializer_list<int> pad;
        int bass;
        std::initializer_list<int> arp;
    };
    const Bar bars[4] = {{{G3, B3, D4, Fs4}, G2, {G4, B4, D5, Fs5}},
                         {{E3, G3, B3, D4}, E2, {E4, G4, B4, D5}},
                         {{C3, E3, G3, B3}, C3, {E4, G4, B4, E5}},
                         {{D3, G3, A3, C4}, D3, {D4, A4, C5, D5}}};
    for (int i = 0; i < 4; ++i) {
        const float b = i * 8.0f;
        w.Chord(I::Pad, 0.75f, b, 8.0f, bars[i].pad);
        w.Notes(I::Bass, 0.7f, {{0, 3, bars[i].bass}, {4, 3, bars[i].bass}}, b);
        std::vector<int> arp(bars[i].arp);
        for (int k = 0; k < 16; ++k) {
            const int up[] = {0, 1, 2, 3, 2, 1, 2, 3};
            w.Notes(I::Pluck, k % 4 == 0 ? 0.65f : 0.45f,
                    {{k * 0.5f, 0.5f, arp[static_cast<size_t>(up[k % 8])]}}, b);
        }
    }
    w.Notes(I::Bell, 0.45f, {{2, 2, D5}, {10, 2, B4}, {18, 2, G5}, {26, 2, A4}});
    w.Pulse(I::HiHat, 0.35f, 0.0f, 32.0f, 1.0f, 60, 1.3f);
    return s;
}

/// Storms and chases: D minor, a driving bass and stabbing strings over a steady beat.
MusicScore TenseFlight() {
    MusicScore s;
    s.beatsPerMinute = 124.0f;
    s.lengthBeats = 32.0f;
    s.gain = 1.0f;
    Writer w(s);
    const std::initializer_list<int> chords[4] = {
        {D4, F4, A4}, {Bb3, D4, F4}, {C4, E4, G4}, {Cs4, E4, A4}};
    const int roots[4] = {D2, Bb2, C3, A2};
    for (int i = 0; i < 4; ++i) {
        const float b = i * 8.0f;
        w.Chord(I::Pad, 0.55f, b, 8.0f, {roots[i] + 12, roots[i] + 19});
        w.Pulse(I::Bass, 0.8f, b, b + 8.0f, 0.5f, roots[i], 1.15f);
        for (float hit : {0.0f, 1.5f, 3.0f, 4.0f, 5.5f, 7.0f})
            w.Chord(I::Strings, 0.8f, b + hit, 0.4f, chords[i]);
    }
    w.Notes(I::Strings, 0.7f, {{28, 1, A4}, {29, 1, Bb4}, {30, 1, A4}, {31, 1, G4}});
    w.Pulse(I::Kick, 0.8f, 0.0f, 32.0f, 1.0f);
    w.Pulse(I::Snare, 0.55f, 1.0f, 32.0f, 2.0f);
    w.Pulse(I::HiHat, 0.45f, 0.0f, 32.0f, 0.5f, 60, 1.5f);
    return s;
}

/// A short piece played once: six beats at this tempo.
MusicScore Sting(float beatsPerMinute) {
    MusicScore s;
    s.beatsPerMinute = beatsPerMinute;
    s.lengthBeats = 6.0f;
    s.loop = false;
    s.gain = 1.2f;
    return s;
}

/// Success: a rising call that opens into a bright chord.
MusicScore SuccessSting() {
    MusicScore s = Sting(120.0f);
    Writer w(s);
    w.Notes(I::Pluck, 0.9f,
            {{0, 0.25f, D5}, {0.25f, 0.25f, Fs5}, {0.5f, 0.25f, A5}, {0.75f, 2.0f, D6}});
    w.Chord(I::Bell, 0.7f, 1.0f, 3.0f, {D5, Fs5, A5});
    w.Chord(I::Pad, 0.9f, 0.75f, 3.5f, {D3, A3, D4, Fs4});
    w.Notes(I::Bass, 0.8f, {{0.75f, 3.0f, D2}});
    w.Notes(I::Kick, 0.8f, {{0.75f, 0.5f, 60}});
    return s;
}

/// Failure: a falling line over a dark chord that fades.
MusicScore FailureSting() {
    MusicScore s = Sting(84.0f);
    Writer w(s);
    w.Notes(I::Pluck, 0.85f, {{0, 0.5f, A4}, {0.5f, 0.5f, F4}, {1.0f, 0.5f, E4}, {1.5f, 2.5f, D4}});
    w.Chord(I::Pad, 0.9f, 1.5f, 3.5f, {D3, F3, A3});
    w.Notes(I::Bass, 0.85f, {{1.5f, 3.5f, D2}});
    w.Notes(I::Kick, 0.6f, {{1.5f, 0.5f, 60}});
    return s;
}

}  // namespace

// The first frames of the game go first (see Music).
constexpr std::chrono::seconds kMusicStartsAfter{1};

const MusicTracks& Music() {
    using Made = std::shared_ptr<AudioClip>;
    struct Track {
        const char* name;
        MusicScore (*score)();
        std::promise<Made> made;
    };
    // In the order they are first wanted: the menu's theme, then the flights'.
    static std::array<Track, 5> queue{
        Track{"Menu Theme", MenuTheme, {}}, Track{"Calm Flight", CalmFlight, {}},
        Track{"Tense Flight", TenseFlight, {}}, Track{"Success", SuccessSting, {}},
        Track{"Failure", FailureSting, {}}};
    static const MusicTracks tracks = [] {
        MusicTracks t;
        ComingClip* slots[] = {&t.menu, &t.calm, &t.tense, &t.success, &t.failure};
        for (size_t i = 0; i < queue.size(); ++i) *slots[i] = queue[i].made.get_future().share();
        return t;
    }();
    // One thread renders them in turn, below the frames' priority: five at once took the
    // two cores of a small machine from the first frames for a third of a second. It starts
    // a second after the first ask, once the first frames (the driver's shaders, the first
    // uploads) are drawn; each track fades in when it is made. A game that ends first gets
    // no music made: the thread is woken, leaves the tracks empty and is joined (before the
    // queue, made first, goes).
    static struct Renderer {
        std::mutex mutex;
        std::condition_variable wake;
        bool ending = false;
        std::thread thread{[this] { Run(queue); }};

        bool Ending() {
            std::lock_guard<std::mutex> lock(mutex);
            return ending;
        }
        void Run(std::array<Track, 5>& tracks) {
            LowerThisThreadsPriority();
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait_for(lock, kMusicStartsAfter, [this] { return ending; });
            }
            for (Track& track : tracks) {
                if (Ending()) {
                    track.made.set_value(nullptr);
                    continue;
                }
                try {
                    track.made.set_value(ProceduralMusic::Render(track.name, track.score()));
                } catch (...) {
                    track.made.set_exception(std::current_exception());
                }
            }
        }
        ~Renderer() {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ending = true;
            }
            wake.notify_all();
            if (thread.joinable()) thread.join();
        }
    } renderer;
    return tracks;
}

}  // namespace bv::scenes
