// The character clips in assets/clips/, played on the humanoid rig: they load, cover the whole
// body, differ from each other, and each shows what its name says.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "platform/anim/AnimModule.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/io/AssetLibrary.h"
#include "support/SceneFixture.h"

namespace {

// In the order of the game's animation types: entry k is the clip of type value k.
const std::array<const char*, 26> kClipNames = {
    "IDLE",        "SCARED", "POINT_GUN", "HURT",  "FALL_BACK",  "CLAP",   "GIVE_CPR",
    "RECEIVE_CPR", "RUN",    "SIT",       "WAVE",  "AIM_IDLE",   "JUMP",   "JOG",
    "TALK1",       "TALK2",  "TALK3",     "TALK4", "TALK5",      "INSULT", "STRONG_GESTURE",
    "TAUNT1",      "TAUNT2", "TAUNT3",    "PAIN",  "JOYFUL_JUMP"};

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the absolute value, and the cap keeps acos within its
    // domain when rounding pushes the dot product over 1. Results run from 0 to 180 degrees.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

size_t BoneIndex(const char* name) {
    for (size_t i = 0; i < kHumanoidBones.size(); ++i) {
        // Compared as text; == on the two char pointers would compare addresses.
        if (std::string_view(kHumanoidBones[i].name) == name) {
            return i;
        }
    }
    // A misspelt bone fails the test without stopping it. Index 0 merely keeps the caller's array
    // access in range, so values read after this failure mean nothing.
    ADD_FAILURE() << "no bone " << name;
    return 0;
}

// World placement of every bone in one frame, the character's root at the origin facing +z.
struct Frame {
    // Both arrays follow the order of kHumanoidBones, which is what lets BoneIndex look up either
    // of them.
    std::array<glm::vec3, kHumanoidBoneCount> position;
    std::array<glm::quat, kHumanoidBoneCount> rotation;
    glm::vec3 At(const char* bone) const { return position[BoneIndex(bone)]; }
    glm::quat Turn(const char* bone) const { return rotation[BoneIndex(bone)]; }
    // Straight-line distance, so hands level with each other but at different depths still count
    // as apart.
    float HandGap() const { return glm::length(At("Hand.L") - At("Hand.R")); }
};

Asset<AnimationClip> LoadClip(const std::string& name) {
    std::string error;
    auto clip = AssetLibrary::Load<AnimationClip>(name, error);
    // A failed load is recorded here and an empty asset is returned, so callers have to test it
    // before reading the clip.
    EXPECT_NE(clip, nullptr) << error;
    return {name, clip};
}

class CharacterClipsTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterAnimComponents();
        character = Make("Character");
        // The skeleton must exist before the loop below looks its bones up. They are stored in
        // kHumanoidBones order, so bones[b] and entry b of a Frame are the same bone.
        BuildHumanoid(*scene, &character->GetTransform());
        player = character->AddComponent<AnimationPlayer>();
        for (const HumanoidBone& bone : kHumanoidBones) {
            bones.push_back(character->GetTransform().Find(PathOf(bone)));
        }
    }
    static std::string PathOf(const HumanoidBone& bone) {
        // Walks from the bone up to the root, putting each parent in front: a bone C under B under
        // A gives "A/B/C", and a root gives just its own name. Each parent named in the table must
        // itself be in the table, as the lookup result is used unchecked.
        std::string path = bone.name;
        for (const char* parent = bone.parent; parent != nullptr;
             parent = FindHumanoidBone(parent)->parent) {
            path = std::string(parent) + "/" + path;
        }
        return path;
    }
    // Plays the clip from its start for `seconds` (its length when 0), one frame per entry.
    std::vector<Frame> Record(const std::string& name, float seconds = 0.0f) {
        Asset<AnimationClip> clip = LoadClip(name);
        std::vector<Frame> frames;
        if (!clip) {
            return frames;
        }
        // Play would continue a clip that is already running; stopping first makes each recording
        // begin at the clip's start.
        player->StopAll();
        player->Play(clip);
        // Rounded because the division can land just under a whole number, and the cast alone
        // would then drop a frame. 2 s gives 120 frames.
        const int count =
            static_cast<int>(std::round((seconds > 0 ? seconds : clip->length) / kFrame));
        for (int i = 0; i < count; ++i) {
            // The step comes before the reading, so the first entry shows the pose one frame into
            // the clip, and the last one the pose at the full duration.
            Step();
            Frame& frame = frames.emplace_back();
            for (size_t b = 0; b < bones.size(); ++b) {
                frame.position[b] = bones[b]->Position();
                frame.rotation[b] = bones[b]->Rotation();
            }
        }
        return frames;
    }

    GameObject* character = nullptr;
    AnimationPlayer* player = nullptr;
    std::vector<Transform*> bones;
};

using Check = std::function<void(const std::vector<Frame>&)>;

// True for an empty recording, so callers must make sure there are frames first.
bool Always(const std::vector<Frame>& frames, const std::function<bool(const Frame&)>& test) {
    return std::all_of(frames.begin(), frames.end(), test);
}
bool Sometimes(const std::vector<Frame>& frames, const std::function<bool(const Frame&)>& test) {
    return std::any_of(frames.begin(), frames.end(), test);
}
// The spread between the largest and smallest value, wherever in the recording they occur. An
// empty recording gives a large negative number, which fails the "greater than" checks made on it.
float Range(const std::vector<Frame>& frames, const std::function<float(const Frame&)>& value) {
    float low = 1e9f;
    float high = -1e9f;
    for (const Frame& frame : frames) {
        low = std::min(low, value(frame));
        high = std::max(high, value(frame));
    }
    return high - low;
}
// The unit direction the bone's +z (a face, a chest) points in the world.
glm::vec3 Facing(const Frame& frame, const char* bone) {
    // The components read as sines of angles: y above 0.7 means pointing up within about 45
    // degrees of vertical, and x above 0.3 means turned at least 17 degrees or so towards +x.
    return frame.Turn(bone) * glm::vec3(0.0f, 0.0f, 1.0f);
}

// Shared by RUN and JOG, with RUN asking for twice the stride and bob. The recording must not be
// empty, because the frame found by max_element is read directly.
void ExpectGait(const std::vector<Frame>& frames, float stride, float bob) {
    // Positive when the left foot is ahead. Both signs are required below, so a shuffle that keeps
    // the same foot in front fails.
    const auto feet = [](const Frame& f) { return f.At("Foot.L").z - f.At("Foot.R").z; };
    const auto hands = [](const Frame& f) { return f.At("Hand.L").z - f.At("Hand.R").z; };
    EXPECT_TRUE(Sometimes(frames, [&](const Frame& f) { return feet(f) > stride; }));
    EXPECT_TRUE(Sometimes(frames, [&](const Frame& f) { return feet(f) < -stride; }));
    // Arms swing against the legs: when the left foot is ahead, the left hand is behind.
    const Frame& leftAhead =
        *std::max_element(frames.begin(), frames.end(),
                          [&](const Frame& a, const Frame& b) { return feet(a) < feet(b); });
    EXPECT_LT(hands(leftAhead), -0.1f);
    EXPECT_GT(Range(frames, [](const Frame& f) { return f.At("Hips").y; }), bob);
}

}  // namespace

TEST_F(CharacterClipsTest, EveryClipLoadsAndPosesTheWholeBody) {
    // These three must not loop and the other 23 must.
    const std::set<std::string> once = {"HURT", "FALL_BACK", "JUMP"};
    for (const char* name : kClipNames) {
        Asset<AnimationClip> clip = LoadClip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->loop, once.count(name) == 0) << name;
        // Every bone has a track, so switching clips never leaves a limb where the last one put it.
        EXPECT_EQ(clip->tracks.size(), kHumanoidBoneCount) << name;
        for (const AnimationClip::Track& track : clip->tracks) {
            // The count alone would accept a misspelt bone in place of a real one; this check
            // catches it.
            EXPECT_NE(FindHumanoidBone(track.bone.c_str()), nullptr) << name << ": " << track.bone;
        }
    }
}

TEST_F(CharacterClipsTest, EveryClipMovesAndNoTwoLookAlike) {
    constexpr int kSamples = 8;
    // Local rotations of every bone at kSamples points through each clip.
    std::vector<std::array<std::array<glm::quat, kHumanoidBoneCount>, kSamples>> poses;
    for (const char* name : kClipNames) {
        Asset<AnimationClip> clip = LoadClip(name);
        ASSERT_TRUE(clip);
        auto& samples = poses.emplace_back();
        float motion = 0.0f;
        for (int s = 0; s < kSamples; ++s) {
            // A loop's end is its start again, so its samples stop at 7/8 of the length. A once
            // clip divides by 7 instead, so that its last sample is the end pose. For a 1 s clip
            // the last samples are at 0.875 and 1 s.
            const float time = clip->length * s / (clip->loop ? kSamples : kSamples - 1);
            for (size_t b = 0; b < kHumanoidBoneCount; ++b) {
                // The clip is sampled directly, without the player. A bone with no rotation track
                // counts as unrotated, so it adds nothing to the motion measured below.
                const AnimationClip::Track* track = clip->FindTrack(kHumanoidBones[b].name);
                samples[s][b] = track != nullptr && track->animatesRotation
                                    ? track->SampleRotation(time)
                                    : glm::quat(1, 0, 0, 0);
                // Tracks the largest turn any single bone makes away from the first sample; one
                // bone past 6 degrees is enough.
                motion = std::max(motion, AngleBetween(samples[s][b], samples[0][b]));
            }
        }
        EXPECT_GT(motion, 6.0f) << name << " hardly moves";
    }
    for (size_t a = 0; a < poses.size(); ++a) {
        for (size_t b = a + 1; b < poses.size(); ++b) {
            // Samples are matched by fraction of the clip, not by seconds, so a copy that merely
            // plays faster still counts as the same. One bone 15 degrees apart at one sample is
            // enough to tell two clips apart. Positions are not compared, so clips differing only
            // in where the body is placed would fail.
            float difference = 0.0f;
            for (int s = 0; s < kSamples; ++s) {
                for (size_t bone = 0; bone < kHumanoidBoneCount; ++bone) {
                    difference =
                        std::max(difference, AngleBetween(poses[a][s][bone], poses[b][s][bone]));
                }
            }
            EXPECT_GT(difference, 15.0f) << kClipNames[a] << " looks like " << kClipNames[b];
        }
    }
}

TEST_F(CharacterClipsTest, EachClipShowsWhatItsNameSays) {
    struct Case {
        const char* clip;
        float seconds;  // 0: the clip's length
        Check check;
    };
    const Case cases[] = {
        {"IDLE", 0,
         [](const auto& f) {
             EXPECT_TRUE(Always(f, [](const Frame& x) { return x.At("Head").y > 1.55f; }));
             // Below 1.05 the hand hangs at the side; WAVE uses the same limit for its resting
             // hand.
             EXPECT_TRUE(Always(f, [](const Frame& x) { return x.At("Hand.R").y < 1.05f; }));
         }},
        {"SCARED", 0,
         [](const auto& f) {
             // Cowering: lowered, both hands up before the face.
             EXPECT_TRUE(Always(f, [](const Frame& x) { return x.At("Hips").y < 0.88f; }));
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 return x.At("Hand.L").y > 1.15f && x.At("Hand.R").y > 1.15f;
             }));
         }},
        {"POINT_GUN", 0,
         [](const auto& f) {
             // The right arm is stretched forward at about chest to head height while the left
             // stays down. That separates this from AIM_IDLE, where both hands are forward and
             // close together.
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 const glm::vec3 hand = x.At("Hand.R");
                 return hand.z > 0.5f && hand.y > 1.25f && hand.y < 1.6f && x.At("Hand.L").y < 1.1f;
             }));
         }},
        {"HURT", 0,
         [](const auto& f) {
             // Thrown back first, doubled over after.
             const auto back = std::find_if(f.begin(), f.end(),
                                            [](const Frame& x) { return x.At("Head").z < -0.12f; });
             ASSERT_NE(back, f.end());
             EXPECT_TRUE(
                 std::any_of(back, f.end(), [](const Frame& x) { return x.At("Head").z > 0.12f; }));
         }},
        {"FALL_BACK", 2.0f,
         [](const auto& f) {
             // Ends lying on its back, head behind where it stood.
             EXPECT_LT(f.back().At("Head").y, 0.35f);
             EXPECT_LT(f.back().At("Head").z, -0.6f);
             EXPECT_GT(Facing(f.back(), "Head").y, 0.7f) << "face up";
         }},
        {"CLAP", 1.0f,
         [](const auto& f) {
             int claps = 0;
             bool apart = true;
             for (const Frame& x : f) {
                 // Two limits keep one clap from counting twice: a clap counts below 0.1, and the
                 // next can count only after the hands have opened past 0.3. Gaps of 0.4, 0.08,
                 // 0.12, 0.09, 0.35, 0.07 give two claps.
                 if (apart && x.HandGap() < 0.1f) {
                     ++claps;
                     apart = false;
                 } else if (x.HandGap() > 0.3f) {
                     apart = true;
                 }
             }
             EXPECT_GE(claps, 2);
             EXPECT_TRUE(Always(f, [](const Frame& x) { return x.At("Hand.L").z > 0.2f; }));
         }},
        {"GIVE_CPR", 1.0f,
         [](const auto& f) {
             // Kneeling, both hands low in front, pushing down.
             EXPECT_TRUE(Always(f, [](const Frame& x) { return x.At("Hips").y < 0.6f; }));
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 return x.At("Hand.L").y < 0.5f && x.At("Hand.R").y < 0.5f &&
                        x.At("Hand.L").z > 0.2f && x.HandGap() < 0.3f;
             }));
             // The checks above would pass for a frozen pose; this one asks for at least 5 cm or
             // so of pumping.
             EXPECT_GT(Range(f, [](const Frame& x) { return x.At("Hand.L").y; }), 0.05f);
         }},
        {"RECEIVE_CPR", 1.0f,
         [](const auto& f) {
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 return x.At("Head").y < 0.3f && x.At("Hips").y < 0.3f &&
                        Facing(x, "Head").y > 0.7f;
             }));
             // Angles are taken against the first frame, where the angle is about 0, so the range
             // equals the chest's largest turn away from it.
             const glm::quat start = f[0].Turn("Chest");
             EXPECT_GT(
                 Range(f, [&](const Frame& x) { return AngleBetween(x.Turn("Chest"), start); }),
                 2.0f)
                 << "the chest moves with each push";
         }},
        {"RUN", 0, [](const auto& f) { ExpectGait(f, 0.3f, 0.06f); }},
        {"JOG", 0, [](const auto& f) { ExpectGait(f, 0.15f, 0.03f); }},
        {"SIT", 0,
         [](const auto& f) {
             // The low hips alone would also fit a body lying down; the head height rules that
             // out.
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 return x.At("Hips").y < 0.3f && x.At("Head").y > 0.65f &&
                        x.At("LowerLeg.L").y > x.At("Hips").y + 0.15f;  // knees up
             }));
         }},
        {"WAVE", 0,
         [](const auto& f) {
             EXPECT_TRUE(
                 Always(f, [](const Frame& x) { return x.At("Hand.R").y > x.At("Head").y; }));
             // A raised hand that stays still is not a wave, so it must also travel sideways.
             EXPECT_GT(Range(f, [](const Frame& x) { return x.At("Hand.R").x; }), 0.15f);
             EXPECT_TRUE(Always(f, [](const Frame& x) { return x.At("Hand.L").y < 1.05f; }));
         }},
        {"AIM_IDLE", 0,
         [](const auto& f) {
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 return x.At("Hand.L").z > 0.35f && x.At("Hand.R").z > 0.35f && x.HandGap() < 0.2f;
             }));
         }},
        {"JUMP", 1.5f,
         [](const auto& f) {
             // Both feet are tested in the same frame, so lifting one after the other does not
             // count as a jump.
             EXPECT_TRUE(Sometimes(f, [](const Frame& x) {
                 return x.At("Foot.L").y > 0.3f && x.At("Foot.R").y > 0.3f;
             }));
             // 0.95 is the hip height when standing. TALK4 and TAUNT3 use the same height to tell
             // that a hand is at the hip.
             EXPECT_NEAR(f.back().At("Hips").y, 0.95f, 0.02f) << "lands and stands";
         }},
        {"TALK1", 0,
         [](const auto& f) {
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 // The right hand does the talking: it is in front and at least 0.1 above the left
                 // in every frame.
                 return x.At("Hand.R").z > 0.15f && x.At("Hand.R").y > x.At("Hand.L").y + 0.1f;
             }));
             EXPECT_GT(Range(f, [](const Frame& x) { return x.At("Hand.R").x; }), 0.05f);
         }},
        {"TALK2", 0,
         [](const auto& f) {
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 return x.At("Hand.L").z > 0.15f && x.At("Hand.R").z > 0.15f;
             }));
             EXPECT_GT(Range(f, [](const Frame& x) { return x.HandGap(); }), 0.15f)
                 << "open and close";
         }},
        {"TALK3", 0,
         [](const auto& f) {
             // Arms crossed: each hand on the other side of the body.
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 // The rig faces +z with its left side towards -x, so a left hand at positive x
                 // has crossed the middle.
                 return x.At("Hand.L").x > 0.0f && x.At("Hand.R").x < 0.0f;
             }));
             // A spread of 0.3 corresponds to the face turning about 9 degrees to each side.
             EXPECT_GT(Range(f, [](const Frame& x) { return Facing(x, "Head").x; }), 0.3f)
                 << "shakes the head";
         }},
        {"TALK4", 0,
         [](const auto& f) {
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 // One hand raised past 1.3, the other held between 0.8 and 1.1, at the hip.
                 return x.At("Hand.L").y > 1.3f && std::abs(x.At("Hand.R").y - 0.95f) < 0.15f;
             }));
         }},
        {"TALK5", 0,
         [](const auto& f) {
             // The chest stays turned towards the right hand's side throughout, while that hand
             // sweeps sideways.
             EXPECT_TRUE(Always(f, [](const Frame& x) { return Facing(x, "Chest").x > 0.3f; }));
             EXPECT_GT(Range(f, [](const Frame& x) { return x.At("Hand.R").x; }), 0.2f);
         }},
        {"INSULT", 0,
         [](const auto& f) {
             EXPECT_GT(Range(f, [](const Frame& x) { return x.At("Hand.R").y; }), 0.25f);
             // Needed in some frame only, as the left hand arrives during the gesture and may
             // start elsewhere.
             EXPECT_TRUE(Sometimes(f, [](const Frame& x) { return x.At("Hand.L").x > 0.05f; }))
                 << "the other hand comes across to the arm";
         }},
        {"STRONG_GESTURE", 0,
         [](const auto& f) {
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 // Both hands high and each at least 0.3 out on its own side, so arms raised
                 // straight overhead do not pass.
                 return x.At("Hand.L").y > 1.45f && x.At("Hand.R").y > 1.45f &&
                        x.At("Hand.L").x < -0.3f && x.At("Hand.R").x > 0.3f;
             }));
         }},
        {"TAUNT1", 0,
         [](const auto& f) {
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 return x.At("Hand.L").z > 0.2f && x.At("Hand.R").z > 0.2f;
             }));
             EXPECT_GT(Range(f, [](const Frame& x) { return x.At("Hand.R").y; }), 0.15f)
                 << "beckons";
         }},
        {"TAUNT2", 0,
         [](const auto& f) {
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 return x.At("Hand.L").y > x.At("Head").y && x.At("Hand.R").y > x.At("Head").y;
             }));
             // Hip movement from side to side is what separates this from simply holding both
             // hands up.
             EXPECT_GT(Range(f, [](const Frame& x) { return x.At("Hips").x; }), 0.05f) << "sways";
         }},
        {"TAUNT3", 0,
         [](const auto& f) {
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 return std::abs(x.At("Hand.L").y - 0.95f) < 0.15f &&
                        std::abs(x.At("Hand.R").y - 0.95f) < 0.15f &&
                        Facing(x, "Head").y > 0.2f;  // hands on the hips, looking up
             }));
         }},
        {"PAIN", 0,
         [](const auto& f) {
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 // Hunched: the head is lower than IDLE allows and pushed forward, with the left
                 // hand kept below 1.25.
                 return x.At("Head").y < 1.45f && x.At("Head").z > 0.1f && x.At("Hand.L").y < 1.25f;
             }));
         }},
        {"JOYFUL_JUMP", 0,
         [](const auto& f) {
             // The feet need less height than in JUMP, but here the hands must also stay above the
             // head from first frame to last.
             EXPECT_TRUE(Sometimes(f, [](const Frame& x) {
                 return x.At("Foot.L").y > 0.2f && x.At("Foot.R").y > 0.2f;
             }));
             EXPECT_TRUE(Always(f, [](const Frame& x) {
                 return x.At("Hand.L").y > x.At("Head").y && x.At("Hand.R").y > x.At("Head").y;
             }));
         }},
    };
    for (const Case& c : cases) {
        // Names the clip in each failure message, since the gait checks report the same lines for
        // RUN and JOG.
        SCOPED_TRACE(c.clip);
        const std::vector<Frame> frames = Record(c.clip, c.seconds);
        // Guards the checks against an empty recording: some read the first or last frame
        // directly, and Always would pass with nothing to test. It ends the whole test, so later
        // clips are not tried.
        ASSERT_FALSE(frames.empty());
        c.check(frames);
    }
}

TEST_F(CharacterClipsTest, OnceClipsEndAndHoldWhileLoopsRunOn) {
    // The recorded frames are not used; the call is made for the state it leaves the player in.
    // After 2 s the once clip must have stopped by itself.
    Record("FALL_BACK", 2.0f);
    EXPECT_FALSE(player->IsPlaying());
    Record("RUN", 2.0f);
    // Asked by name, so that it is RUN itself that still plays, after a recording of the same 2 s.
    EXPECT_TRUE(player->IsPlaying("RUN"));
}
