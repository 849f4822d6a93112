/*
 * Checks emission, stopping, motion and limits of a ParticleSystem by counting live particles.
 * Most tests run the runtime in fixed frames, while some call Emit or Simulate directly to control
 * exactly what happens. A component added outside a build wakes at once and starts playing;
 * between BeginBuild and EndBuild it waits, so play-on-awake can be turned off first. Counts equal
 * rate times seconds only while no particle has reached its lifetime and the maximum is not hit.
 */
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/world/ParticleSystem.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// The duration of 100 s outlasts the runs, so a cycle never ends inside a test. The default
// lifetime of 5 s is longer than the longest emission case, 4 s, so there the live count is the
// number emitted.
ParticleSystem* MakeSystem(Runtime& runtime, float rate, float lifetime = 5) {
    (void)runtime;
    GameObject* o = GameObject::Create("Coins");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->SetEmissionRateOverTime(rate);
    ps->SetStartLifetime(lifetime);
    ps->SetDuration(100);
    return ps;
}

}  // namespace

TEST(ParticleSystem, EmitsItsRateEverySecond) {
    struct Case {
        float rate;
        double frameSeconds;
        double seconds;
        int expected;
    };
    // Fractions carry over between frames: 10 per second at 60 frames is a sixth of a particle
    // each frame and still makes 10. Only whole particles appear, so 0.5 per second gives 0 after
    // one second and 1 after two. At 0.1 s frames a rate of 150 needs 15 births in one frame.
    const Case cases[] = {
        {10, 1.0 / 60, 1, 10},   {10, 1.0 / 30, 1, 10},  {10, 1.0 / 60, 2.5, 25}, {2, 1.0 / 60, 1, 2},
        {0.5f, 1.0 / 60, 1, 0},  {0.5f, 1.0 / 60, 2, 1}, {60, 1.0 / 60, 1, 60},   {0, 1.0 / 60, 3, 0},
        {1.25f, 1.0 / 60, 4, 5}, {150, 0.1, 1, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rate << "/s at " << c.frameSeconds << " s frames for " << c.seconds);
        Runtime runtime;
        runtime.Step();
        ParticleSystem* ps = MakeSystem(runtime, c.rate);
        EXPECT_TRUE(ps->IsPlaying()) << "plays on awake";
        runtime.RunFor(c.seconds, c.frameSeconds);
        EXPECT_EQ(ps->ParticleCount(), c.expected);
    }
}

TEST(ParticleSystem, MaxParticlesCapsTheLivePopulation) {
    Runtime runtime;
    runtime.Step();
    ParticleSystem* ps = MakeSystem(runtime, 100);
    ps->SetMaxParticles(20);
    runtime.RunFor(1, 1.0 / 60);
    EXPECT_EQ(ps->ParticleCount(), 20);
    // A lower maximum trims the live particles right away, with no step in between.
    ps->SetMaxParticles(5);
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST(ParticleSystem, StopLetsParticlesFinishAndClearRemovesThem) {
    Runtime runtime;
    runtime.Step();
    ParticleSystem* ps = MakeSystem(runtime, 10, 1);
    runtime.RunFor(0.5, 1.0 / 60);
    EXPECT_EQ(ps->ParticleCount(), 5);

    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    runtime.RunFor(0.5, 1.0 / 60);
    EXPECT_GT(ps->ParticleCount(), 0) << "the younger ones are still flying";
    EXPECT_LE(ps->ParticleCount(), 5) << "no new ones";
    // The youngest particle was born at about 0.5 s and lives 1 s. This run ends at 1.6 s, so it
    // has died too.
    runtime.RunFor(0.6, 1.0 / 60);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());

    // Clear takes the live ones at once and leaves a playing system playing.
    ps->Play();
    runtime.RunFor(0.5, 1.0 / 60);
    ASSERT_EQ(ps->ParticleCount(), 5);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());
    runtime.RunFor(0.5, 1.0 / 60);
    EXPECT_EQ(ps->ParticleCount(), 5);

    // A new rate while playing keeps the system running with it.
    ps->SetEmissionRateOverTime(2);
    ps->Play();
    // Cleared so that the count holds only what the new rate makes: 2 per second for one second.
    ps->Clear();
    runtime.RunFor(1, 1.0 / 60);
    EXPECT_EQ(ps->ParticleCount(), 2);
}

TEST(ParticleSystem, DeactivateOnStop) {
    struct Case {
        const char* name;
        ParticleSystemStopBehavior behavior;
        double deactivatedWithin;
    };
    // The limits follow from the lifetime of 1 s, plus a margin, and from a single frame of 1/60
    // s, about 0.017.
    const Case cases[] = {
        {"stop: after the last particle dies", ParticleSystemStopBehavior::StopEmitting, 1.1},
        {"stop and clear: at once", ParticleSystemStopBehavior::StopEmittingAndClear, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        runtime.Step();
        ParticleSystem* ps = MakeSystem(runtime, 50, 1);
        ps->SetStopAction(ParticleSystemStopAction::Disable);
        GameObject* o = ps->GetGameObject();
        runtime.RunFor(0.3, 1.0 / 60);
        ps->Stop(true, c.behavior);
        EXPECT_TRUE(o->ActiveSelf()) << "not before the next frame";
        runtime.RunFor(c.deactivatedWithin, 1.0 / 60);
        EXPECT_FALSE(o->ActiveSelf());

        // Played again (the falling-coins burst): the object comes back and emits.
        o->SetActive(true);
        ps->Play();
        runtime.RunFor(0.2, 1.0 / 60);
        EXPECT_TRUE(o->ActiveSelf());
        // Exactly 50 * 0.2, so nothing from the first run is left over.
        EXPECT_EQ(ps->ParticleCount(), 10);
    }
}

TEST(ParticleSystem, ANonLoopingBurstStopsItselfAfterItsDuration) {
    Runtime runtime;
    runtime.Step();
    // Built like a prefab: settings made during the build apply before the system wakes up.
    runtime.BeginBuild();
    GameObject* o = GameObject::Create("DroppedCoins");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->SetPlayOnAwake(false);
    ps->SetLoop(false);
    ps->SetDuration(1);
    ps->SetStartLifetime(0.5f);
    ps->SetStopAction(ParticleSystemStopAction::Disable);
    // 50 particles: a maximum of 50 and a rate of 50 per second.
    ps->SetMaxParticles(50);
    ps->SetEmissionRateOverTime(50);
    runtime.EndBuild();
    runtime.RunFor(0.5, 1.0 / 60);
    EXPECT_EQ(ps->ParticleCount(), 0) << "not playing until asked";
    ps->Play();
    int emitted = 0;
    int previous = 0;
    // The burst emits for 1 s and its last particle lives 0.5 s more, so 120 frames, 2 s, leave
    // room. The loop ends early once the object is switched off.
    for (int frame = 0; frame < 120 && o->ActiveSelf(); ++frame) {
        runtime.Step(1.0 / 60);
        // Newly born particles this frame (nothing dies in the first half second).
        if (ps->ParticleCount() > previous) {
            emitted += ps->ParticleCount() - previous;
        }
        previous = ps->ParticleCount();
    }
    EXPECT_FALSE(o->ActiveSelf()) << "deactivated once the burst is over";
    // A lower bound, because only rises in the count are added up. After the first 0.5 s, with 25
    // born, deaths start to offset births and hide them.
    EXPECT_GE(emitted, 25);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST(ParticleSystem, GravityAndSimulationSpace) {
    Runtime runtime;
    runtime.Step();
    for (auto space : {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
        runtime.BeginBuild();
        GameObject* o = GameObject::Create("Fountain");
        o->GetTransform()->SetLocalPosition({0, 10, 0});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->SetPlayOnAwake(false);
        runtime.EndBuild();
        ps->SetSimulationSpace(space);
        // With no speed and no radius the particle starts exactly at the emitter, and gravity
        // alone moves it.
        ps->SetStartSpeed(0);
        ps->SetGravityModifier(1);
        ps->SetShapeRadius(0);
        ps->Emit(1);
        ASSERT_EQ(ps->ParticleCount(), 1);
        for (int i = 0; i < 60; ++i) {
            ps->Simulate(1.0f / 60);
        }
        // Semi-implicit steps fall a little further than the exact 4.905.
        float y = ps->WorldPosition(ps->Particles()[0]).y;
        // Sixty steps that update velocity first fall 9.81 * (60 * 61 / 2) / 3600 = 4.987, which
        // is 0.082 more than the exact value and inside the tolerance.
        EXPECT_NEAR(y, 10 - 4.905f, 0.1f);
        o->GetTransform()->SetLocalPosition({3, 10, 0});
        float x = ps->WorldPosition(ps->Particles()[0]).x;
        EXPECT_NEAR(x, space == ParticleSystemSimulationSpace::Local ? 3 : 0, 1e-4f)
            << "local particles move with their emitter, world ones stay";
    }
}

TEST(ParticleSystem, ConesEmitUpwardWithinTheirAngle) {
    Runtime runtime;
    runtime.BeginBuild();
    GameObject* o = GameObject::Create("Cone");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->SetPlayOnAwake(false);
    runtime.EndBuild();
    ps->SetShape(ParticleSystemShape::Cone);
    ps->SetShapeAngle(30);
    ps->SetStartSpeed(ParticleRange(2, 3));
    ps->SetStartSize(ParticleRange(0.1f, 0.2f));
    ps->Emit(200);
    for (const Particle& p : ps->Particles()) {
        float speed = p.velocity.Magnitude();
        EXPECT_GE(speed, 2 - 1e-4f);
        EXPECT_LE(speed, 3 + 1e-4f);
        // The upward share of the velocity is the cosine of its angle to the vertical, so within
        // 30 degrees it is at least 0.866. Directions vary, hence the 200 samples.
        EXPECT_GE(p.velocity.y / speed, std::cos(30 * Deg2Rad) - 1e-4f);
        EXPECT_GE(p.startSize, 0.1f);
        EXPECT_LE(p.startSize, 0.2f);
    }
}

TEST(ParticleSystem, PlayStopAndClearReachChildren) {
    Runtime runtime;
    runtime.Step();
    runtime.BeginBuild();
    GameObject* parent = GameObject::Create("Effect");
    auto* top = parent->AddComponent<ParticleSystem>();
    GameObject* child = GameObject::Create("Sparks", parent->GetTransform());
    auto* sub = child->AddComponent<ParticleSystem>();
    for (auto* ps : {top, sub}) {
        ps->SetPlayOnAwake(false);
        ps->SetEmissionRateOverTime(10);
    }
    runtime.EndBuild();
    EXPECT_FALSE(sub->IsPlaying());
    top->Play();
    EXPECT_TRUE(sub->IsPlaying());
    runtime.RunFor(1, 1.0 / 60);
    EXPECT_EQ(sub->ParticleCount(), 10);
    top->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(sub->IsPlaying());
    EXPECT_EQ(sub->ParticleCount(), 0);
    // Passing false keeps the call to that one system, so each is started by itself here.
    // Clear(true) then has to reach the child from the parent.
    sub->Play(false);
    top->Play(false);
    runtime.RunFor(0.5, 1.0 / 60);
    top->Clear(true);
    EXPECT_EQ(sub->ParticleCount(), 0);
}

TEST(ParticleSystem, BadSettingsAreLoggedAndSafe) {
    Runtime runtime;
    LogCapture capture;
    GameObject* o = GameObject::Create("o");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->SetEmissionRateOverTime(-3);
    ps->SetMaxParticles(-1);
    ps->SetDuration(0);
    ps->SetStartLifetime(ParticleRange(-1, 2));
    // One error for each bad call. The negative rate and maximum end up as 0, so both are set
    // again below before emission is tried.
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 4u);
    EXPECT_EQ(ps->EmissionRateOverTime(), 0);
    EXPECT_EQ(ps->MaxParticles(), 0);
    ps->SetMaxParticles(10);
    ps->SetEmissionRateOverTime(10);
    // NaN and negative steps are ignored; neither emits anything.
    ps->Simulate(std::numeric_limits<float>::quiet_NaN());
    ps->Simulate(-1);
    EXPECT_EQ(ps->ParticleCount(), 0);
    // A huge frame is capped by MaxParticles.
    ps->Simulate(1e6f);
    EXPECT_EQ(ps->ParticleCount(), 10);
}
