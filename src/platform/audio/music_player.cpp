/*
 * Fades music between two looping sources that take turns at the front, with a third source for
 * stings. CrossFadeTo and FadeOut only set each deck's target and rate; Update moves the levels
 * towards them and writes the volumes. Get runs Prepare on a new player, because the other methods
 * rely on the sources it makes.
 */
#include "platform/audio/music_player.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/time/time.h"

namespace bv {
namespace {

Ref<MusicPlayer>& Running() {
    static Ref<MusicPlayer> player;
    return player;
}

AudioSource* MakeSource(GameObject& owner, bool loop) {
    auto* s = owner.AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetLoop(loop);
    s->SetVolume(0.0f);
    return s;
}

}  // namespace

MusicPlayer& MusicPlayer::Get() {
    if (MusicPlayer* p = Existing()) return *p;
    GameObject* go = GameObject::Create(kObjectName);
    GameObject::DontDestroyOnLoad(go);
    auto* player = go->AddComponent<MusicPlayer>();
    player->Prepare();
    Running() = player;
    return *player;
}

MusicPlayer* MusicPlayer::Existing() {
    MusicPlayer* p = Running().Get();
    // A player whose object is being destroyed counts as none, so Get makes a new one.
    return p && p->GetGameObject() && !p->GetGameObject()->IsDestroying() ? p : nullptr;
}

void MusicPlayer::Prepare() {
    GameObject& go = *GetGameObject();
    for (Deck& d : decks_) d.source = MakeSource(go, true);
    stings_ = MakeSource(go, false);
}

void MusicPlayer::FadeDeck(Deck& deck, float target, float seconds) {
    deck.target = target;
    // The rate covers the full range, so a deck at 0.5 fading out over 2 s is silent after 1 s.
    deck.rate = seconds > 0.0f ? 1.0f / seconds : INFINITY;
}

void MusicPlayer::CrossFadeTo(std::shared_ptr<AudioClip> loop, float fadeSeconds) {
    if (!loop) {
        FadeOut(fadeSeconds);
        return;
    }
    if (loop == current_) return;
    // The front deck fades from wherever its level is; the other is cut off and reused, even if it
    // was still fading out.
    FadeDeck(decks_[front_], 0.0f, fadeSeconds);
    front_ = 1 - front_;
    Deck& in = decks_[front_];
    if (AudioSource* s = in.source.Get()) {
        s->Stop();
        s->SetClip(loop);
        in.level = 0.0f;
        // The volume goes to zero before Play, or the new track could start at the old one's
        // level.
        Apply(in);
        s->Play();
    }
    FadeDeck(in, 1.0f, fadeSeconds);
    current_ = std::move(loop);
    if (!(fadeSeconds > 0.0f)) Update();
}

void MusicPlayer::FadeOut(float fadeSeconds) {
    for (Deck& d : decks_) FadeDeck(d, 0.0f, fadeSeconds);
    current_.reset();
    if (!(fadeSeconds > 0.0f)) Update();
}

void MusicPlayer::PlaySting(std::shared_ptr<AudioClip> sting) {
    FadeOut(kStingFade);
    AudioSource* s = stings_.Get();
    if (!s || !sting) return;
    // At the default volume this gives 0.4 times 1.5, so 0.6.
    s->SetVolume(std::min(1.0f, volume * kStingBoost));
    s->PlayOneShot(std::move(sting));
}

void MusicPlayer::Apply(Deck& deck) const {
    if (AudioSource* s = deck.source.Get())
        s->SetVolume(deck.level * std::clamp(volume, 0.0f, 1.0f));
}

void MusicPlayer::Update() {
    const float dt = Time::UnscaledDeltaTime();
    for (Deck& d : decks_) {
        if (d.level != d.target) {
            // An infinite rate times a zero dt would be NaN, so an instant fade steps by 1, the
            // whole range.
            const float step = std::isinf(d.rate) ? 1.0f : d.rate * dt;
            d.level = d.level < d.target ? std::min(d.target, d.level + step)
                                         : std::max(d.target, d.level - step);
        }
        Apply(d);
        AudioSource* s = d.source.Get();
        // The target is checked too, so a deck just starting its fade in at level 0 is not
        // stopped.
        if (s && d.level <= 0.0f && d.target <= 0.0f && s->IsPlaying()) s->Stop();
    }
}

}  // namespace bv
