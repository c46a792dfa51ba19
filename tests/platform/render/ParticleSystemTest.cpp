/*
 * Steps a scene through time and checks how an effect bursts, ages its particles, stops and
 * removes itself. Each test sets the effect's fields before stepping, and that order matters:
 * adding the component emits nothing, and the burst is made in the first step with the values the
 * fields hold by then.
 */
#include "platform/render/ParticleSystem.h"
#include "support/SceneFixture.h"

class ParticleSystemTest : public SceneFixture {
  protected:
    ParticleSystem* MakeEffect(GameObject* parent = nullptr) {
        GameObject* object = Make("Fx", parent != nullptr ? &parent->GetTransform() : nullptr);
        object->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
        return object->AddComponent<ParticleSystem>();
    }
};

TEST_F(ParticleSystemTest, TheBurstTakesAColourSetRightAfterTheEffectIsMade) {
    ParticleSystem* fx = MakeEffect();
    fx->startColor = {0, 0, 0, 1};  // as contact resolution does after instantiating
    EXPECT_EQ(fx->ParticleCount(), 0);
    Step();
    ASSERT_EQ(fx->ParticleCount(), fx->burstCount);
    for (const Particle& p : fx->particles) {
        EXPECT_EQ(p.color, Color(0, 0, 0, 1));
    }
}

TEST_F(ParticleSystemTest, ParticlesFallFadeAndDie) {
    ParticleSystem* fx = MakeEffect();
    fx->startSpeed = 0.0f;
    fx->startLifetime = 1.0f;
    fx->endSizeScale = 0.0f;
    Step();
    const Particle first = fx->particles.front();
    StepSeconds(0.5f);
    const Particle& later = fx->particles.front();
    EXPECT_LT(later.position.y, first.position.y - 0.5f);  // about 1.2 after half a second
    EXPECT_LT(fx->CurrentColor(later).a, 1.0f);
    EXPECT_LT(fx->CurrentSize(later), later.size);
    EXPECT_TRUE(fx->isPlaying);
    // About 1.1 s in total, past both the one-second play and the one-second lifetime.
    StepSeconds(0.6f);
    EXPECT_FALSE(fx->isPlaying);  // a one-second play without looping is over
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleSystemTest, AOneShotEffectRemovesItselfWhenDone) {
    ParticleSystem* fx = MakeEffect();
    fx->destroyWhenDone = true;
    // The Ref turns false once the object is destroyed, so it can be asked when the raw fx pointer
    // no longer can.
    Ref<GameObject> object = &fx->GetGameObject();
    StepSeconds(0.5f);
    EXPECT_TRUE(object);
    StepSeconds(1.0f);
    EXPECT_FALSE(object);
}

TEST_F(ParticleSystemTest, EffectsLeaveTheGameRandomSequenceAlone) {
    Random::Seed(42);
    const float expected = Random::Value();
    // Seeding again rewinds the sequence. If the effect drew from Random, the value read at the
    // end would be a later one than expected.
    Random::Seed(42);
    ParticleSystem* fx = MakeEffect();
    fx->emissionRate = 60.0f;
    fx->looping = true;
    StepSeconds(1.0f);
    // At 60 a second, 0.6 s gives 36 particles, above the 30 asked for.
    EXPECT_GT(fx->ParticleCount(), 30);  // at least the last 0.6 s of steady emission
    EXPECT_EQ(Random::Value(), expected);
    EXPECT_LE(fx->ParticleCount(), fx->maxParticles);
}

TEST_F(ParticleSystemTest, StoppedSystemsKeepTheirParticlesUntilCleared) {
    ParticleSystem* fx = MakeEffect();
    fx->playOnAwake = false;
    fx->Stop();
    Step();
    EXPECT_EQ(fx->ParticleCount(), 0);
    fx->Emit(5);
    EXPECT_EQ(fx->ParticleCount(), 5);
    // No step passes between Play and Stop, so no burst is released and the five emitted by hand
    // remain.
    fx->Play();
    fx->Stop();
    Step();
    EXPECT_EQ(fx->ParticleCount(), 5);
    fx->Clear();
    EXPECT_EQ(fx->ParticleCount(), 0);
}
