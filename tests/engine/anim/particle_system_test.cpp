/*
 * Checks when a ParticleSystem counts as playing, which clock it follows, and how play and stop
 * spread through its children and react to objects being shown or hidden. MakeSystem creates each
 * system inside a build block, so its settings are in place before it wakes. The tests then run
 * frames of 0.25 s and read isPlaying() and time(). Particles themselves are not looked at, only
 * the state of the system and its colour settings.
 */
#include "engine/anim/particle_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.25;

// Needs a live App. By the time this returns the system has woken up, so one made with playOnAwake
// is already playing before a frame has run.
ParticleSystem* MakeSystem(const char* name, GameObject* parent = nullptr, bool playOnAwake = false) {
    // Set up before it wakes, as a template would.
    App::Current()->BeginBuild();
    GameObject* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = playOnAwake;
    App::Current()->EndBuild();
    return ps;
}

TEST(ParticleSystem, PlaysForItsDurationAndParticleLifeOnItsClock) {
    struct Case {
        const char* name;
        bool loop;
        bool unscaled;
        float timeScale;
        int framesPlaying;  // frames of 0.25 s after which it still reads as playing
    };
    // Duration 1 s, particles live 0.5 s: a single cycle is over after 1.5 s.
    const Case cases[] = {
        {"once, scaled", false, false, 1, 5},
        {"once, half speed", false, false, 0.5f, 11},
        {"once, unscaled at half speed", false, true, 0.5f, 5},
        {"looping", true, false, 1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app;
        ParticleSystem* ps = MakeSystem("burst");
        ps->main.duration = 1;
        ps->main.startLifetime = 0.5f;
        ps->main.loop = c.loop;
        ps->main.useUnscaledTime = c.unscaled;
        Time::SetTimeScale(c.timeScale);
        EXPECT_FALSE(ps->isPlaying());
        ps->Play();
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_EQ(ps->duration(), 1);
        app.RunFrames(c.framesPlaying, kFrame);
        EXPECT_TRUE(ps->isPlaying());
        if (!c.loop) {
            app.RunFrame(kFrame);
            EXPECT_FALSE(ps->isPlaying());
            // The last particles live on until 1.5 s, but the position does not run past the
            // duration.
            EXPECT_EQ(ps->time(), 1) << "the position stays at the end of the cycle";
        } else {
            // Forty frames are 10 s, and the position wraps at each 1 s cycle.
            EXPECT_FLOAT_EQ(ps->time(), 0) << "ten whole cycles";
            ps->Stop();
            EXPECT_FALSE(ps->isPlaying());
        }
    }
}

TEST(ParticleSystem, PlayAndStopReachChildSystemsUnlessToldNot) {
    App app;
    ParticleSystem* root = MakeSystem("root");
    ParticleSystem* child = MakeSystem("child", root->gameObject());
    ParticleSystem* grandchild = MakeSystem("grandchild", child->gameObject());
    ParticleSystem* hidden = MakeSystem("hidden", root->gameObject());
    hidden->gameObject()->SetActive(false);

    // Passing false limits the call to this system; without an argument it reaches the whole tree
    // below.
    root->Play(false);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    app.RunFrame(kFrame);
    root->Play();  // already playing: keeps its time; the children start
    EXPECT_FLOAT_EQ(root->time(), 0.25f);
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    EXPECT_FALSE(hidden->isPlaying()) << "an inactive system does not play";

    child->Stop(false);
    EXPECT_FALSE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    // The child in between has already stopped, yet the call still gets through it to the
    // grandchild.
    root->Stop();
    EXPECT_FALSE(root->isPlaying());
    EXPECT_FALSE(grandchild->isPlaying());
    root->Play();
    EXPECT_FLOAT_EQ(root->time(), 0) << "a stopped system starts again from the beginning";
}

TEST(ParticleSystem, PlayOnAwakeStartsItWheneverItsObjectBecomesActive) {
    App app;
    ParticleSystem* auto_ = MakeSystem("auto", nullptr, true);
    ParticleSystem* manual = MakeSystem("manual", nullptr, false);
    EXPECT_TRUE(auto_->isPlaying());
    EXPECT_FALSE(manual->isPlaying());
    // Started by hand so that hiding it has something to end; when its object returns it stays
    // stopped, as playing earlier does not count as a wish to resume.
    manual->Play();
    app.RunFrames(2, kFrame);
    auto_->gameObject()->SetActive(false);
    manual->gameObject()->SetActive(false);
    EXPECT_FALSE(auto_->isPlaying()) << "hiding an effect clears it";
    EXPECT_FALSE(manual->isPlaying());
    app.RunFrame(kFrame);
    auto_->gameObject()->SetActive(true);
    manual->gameObject()->SetActive(true);
    EXPECT_TRUE(auto_->isPlaying());
    // The automatic system starts over instead of going on from the 0.5 s it had reached.
    EXPECT_FLOAT_EQ(auto_->time(), 0);
    EXPECT_FALSE(manual->isPlaying());
}

TEST(ParticleSystem, ColourSettingsAreKeptAsSet) {
    App app;
    ParticleSystem* ps = MakeSystem("trail");
    EXPECT_EQ(ps->main.startColor.mode, ParticleSystemGradientMode::Color);
    EXPECT_EQ(ps->main.startColor.color, Color::White());
    EXPECT_FALSE(ps->colorOverLifetime.enabled);
    // Assigning a pair of colours switches the mode as well, so the two cannot disagree.
    ps->main.startColor = MinMaxGradient(Color::Red(), Color::Blue());
    EXPECT_EQ(ps->main.startColor.mode, ParticleSystemGradientMode::TwoColors);
    EXPECT_EQ(ps->main.startColor.colorMin, Color::Red());
    EXPECT_EQ(ps->main.startColor.colorMax, Color::Blue());
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient({{Color::Green(), 0}, {Color::Green(), 1}}, {{1, 0}, {0, 1}});
    // Both colour keys are green, so only alpha changes: falling from 1 to 0, it is 0.5 half way
    // through.
    EXPECT_EQ(ps->colorOverLifetime.color.Evaluate(0.5f), Color(0, 1, 0, 0.5f));
}

}  // namespace
