/*
 * Tests for a spring system and a collider list. The spring tests hand the system pointers to
 * positions the test owns, then check how Integrate, RelaxLinks, SnapShortLinks and
 * ResetRestLengths move those floats, and how they treat capacity, copying and substep counts.
 * Gravity and the collider list are process-wide state, so each test that changes them sets them
 * back when it ends. The collider tests build sphere and capsule records, place them at a fraction
 * of their motion, and check that pushing positions one at a time and pushing them in a batch give
 * the same floats bit for bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Random.h"
#include "engine/spring/ColliderList.h"
#include "engine/spring/SpringGravity.h"
#include "engine/spring/SpringSystem.h"

namespace {

// A position the test owns: AddPoint keeps a pointer to these floats, so every move the system
// makes shows up here.
struct Pos {
    float v[3];
};

// With no earlier motion, each Integrate moves the point by the same amount instead of a growing
// one. After step s the height is 2 + s × perStep, while x and z stay put.
TEST(SpringSystem, FreePointFallsOneFifthOfGravityPerSubstepWithoutAccelerating) {
    CSpringSystem springs;
    ASSERT_TRUE(springs.Allocate(1, 0));
    Pos p{{1, 2, 3}};
    ASSERT_EQ(springs.AddPoint(p.v), 0);
    // The divisor 5 matches the default of GetSubsteps, as ConstructionPutsGravityBackToDefault
    // checks.
    const float perStep = SPRING_GRAVITY_DEFAULT_Y / 5.0f;
    for (int s = 1; s <= 4; ++s) {
        springs.Integrate();
        EXPECT_NEAR(p.v[1], 2.0f + s * perStep, 1e-5f) << "step " << s;
        EXPECT_FLOAT_EQ(p.v[0], 1.0f);
        EXPECT_FLOAT_EQ(p.v[2], 3.0f);
    }
}

// The velocity is the owner's move from 0 to 4. With damping 0.5 the first step adds 0.5 × 4 = 2,
// reaching 6. The next step sees a velocity of 2 and adds 1, reaching 7.
TEST(SpringSystem, DampingCarriesThatShareOfTheVelocity) {
    CSpringSystem springs;
    springs.Allocate(1, 0);
    springs.SetDamping(0.5f);
    // Gravity is zeroed so that only the carried velocity moves the point. It is shared by every
    // system, so the default is put back at the end.
    SetSpringGravity(Vec3(0, 0, 0));
    Pos p{{0, 0, 0}};
    springs.AddPoint(p.v);
    p.v[0] = 4; // moved by its owner: velocity 4
    springs.Integrate();
    EXPECT_FLOAT_EQ(p.v[0], 6.0f);
    springs.Integrate();
    EXPECT_FLOAT_EQ(p.v[0], 7.0f);
    ResetSpringGravity();
}

// Shows that a new system resets the shared gravity to the default, even after another test
// changed it. It also starts with 5 substeps and no damping.
TEST(SpringSystem, ConstructionPutsGravityBackToDefault) {
    SetSpringGravity(Vec3(1, 1, 1));
    CSpringSystem springs;
    EXPECT_FLOAT_EQ(GetSpringGravity().x, 0.0f);
    EXPECT_FLOAT_EQ(GetSpringGravity().y, SPRING_GRAVITY_DEFAULT_Y);
    EXPECT_FLOAT_EQ(GetSpringGravity().z, 0.0f);
    EXPECT_EQ(springs.GetSubsteps(), 5);
    EXPECT_FLOAT_EQ(springs.GetDamping(), 0.0f);
}

// AddLink takes the points' current distance as the rest length and stores half the given
// stiffness. After moving them 4 apart the error is 2, and each end moves stiffness × error = 1.
TEST(SpringSystem, StretchedLinkReturnsToRestInOneRelaxation) {
    CSpringSystem springs;
    springs.Allocate(2, 1);
    Pos a{{0, 0, 0}}, b{{2, 0, 0}};
    springs.AddPoint(a.v);
    springs.AddPoint(b.v);
    ASSERT_TRUE(springs.AddLink(0, 1, 1.0f));
    EXPECT_FLOAT_EQ(springs.GetLink(0).restLength, 2.0f);
    EXPECT_FLOAT_EQ(springs.GetLink(0).stiffness, 0.5f);
    a.v[0] = -1;
    b.v[0] = 3; // 4 apart
    springs.RelaxLinks();
    EXPECT_FLOAT_EQ(a.v[0], 0.0f); // each end takes half the error
    EXPECT_FLOAT_EQ(b.v[0], 2.0f);
}

// Links are relaxed in order and read positions as already corrected. Link 0 has error 1, so each
// end moves 0.5: a goes to 0.5 and b to 1.5.
TEST(SpringSystem, LaterLinksSeeEarlierCorrections) {
    CSpringSystem springs;
    springs.Allocate(3, 2);
    Pos a{{0, 0, 0}}, b{{1, 0, 0}}, c{{2, 0, 0}};
    springs.AddPoint(a.v);
    springs.AddPoint(b.v);
    springs.AddPoint(c.v);
    springs.AddLink(0, 1, 1.0f);
    springs.AddLink(1, 2, 1.0f);
    b.v[0] = 2;
    c.v[0] = 3; // link 0 stretched to 2, link 1 at rest
    springs.RelaxLinks();
    EXPECT_FLOAT_EQ(a.v[0], 0.5f);
    // Link 1 sees b at 1.5 (not 2) and c at 3: it closes 1.5 towards 1.
    EXPECT_FLOAT_EQ(b.v[0], 1.75f);
    // The error of 0.5 moves b and c by 0.25 each.
    EXPECT_FLOAT_EQ(c.v[0], 2.75f);
}

// b is put onto a, so the link has no direction to push along. It must be left alone instead of
// producing NaN.
TEST(SpringSystem, ZeroLengthLinkIsSkipped) {
    CSpringSystem springs;
    springs.Allocate(2, 1);
    Pos a{{0, 0, 0}}, b{{1, 0, 0}};
    springs.AddPoint(a.v);
    springs.AddPoint(b.v);
    springs.AddLink(0, 1, 1.0f);
    b.v[0] = 0;
    springs.RelaxLinks();
    EXPECT_FALSE(std::isnan(a.v[0]));
    EXPECT_FLOAT_EQ(a.v[0], 0.0f);
    EXPECT_FLOAT_EQ(b.v[0], 0.0f);
}

// Each link's rest length is the starting x offset of b. Snapping moves a onto b, because b keeps
// its z of 7 in every case. The bound 0.01 is included, while 0.011 is not.
TEST(SpringSystem, SnapPinsOnlyLinksAtMostOneHundredthLong) {
    struct Case {
        float rest;
        bool pinned;
    } cases[] = {{0.0f, true}, {0.01f, true}, {0.011f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        CSpringSystem springs;
        springs.Allocate(2, 1);
        Pos a{{0, 0, 0}}, b{{c.rest, 0, 0}};
        springs.AddPoint(a.v);
        springs.AddPoint(b.v);
        springs.AddLink(0, 1, 1.0f);
        a.v[1] = -5;
        b.v[2] = 7;
        springs.SnapShortLinks();
        if (c.pinned) {
            EXPECT_FLOAT_EQ(a.v[0], b.v[0]) << c.rest;
            EXPECT_FLOAT_EQ(a.v[1], b.v[1]) << c.rest;
            EXPECT_FLOAT_EQ(a.v[2], b.v[2]) << c.rest;
        } else {
            EXPECT_FLOAT_EQ(a.v[1], -5.0f) << c.rest;
        }
        EXPECT_FLOAT_EQ(b.v[2], 7.0f);
    }
}

// Links may be allocated and added before any points exist. Such a link gets rest length 0, which
// snapping would otherwise treat as a link to pin.
TEST(SpringSystem, LinkAddedBeforeItsPointsTakesRestLengthOnReset) {
    CSpringSystem springs;
    springs.AllocateLinks(1);
    ASSERT_TRUE(springs.AddLink(0, 1, 1.0f)); // the model's table is read first
    EXPECT_FLOAT_EQ(springs.GetLink(0).restLength, 0.0f);
    // Not yet backed by points: neither relaxing nor snapping may touch it.
    springs.RelaxLinks();
    springs.SnapShortLinks();
    // Points are allocated separately from links, after the link is already in place.
    springs.AllocatePoints(2);
    Pos a{{0, 0, 0}}, b{{0, 3, 0}};
    springs.AddPoint(a.v);
    springs.AddPoint(b.v);
    // Measures the rest length again from the points' current positions, here 3 along y. The
    // stored stiffness is kept.
    springs.ResetRestLengths();
    EXPECT_FLOAT_EQ(springs.GetLink(0).restLength, 3.0f);
    EXPECT_FLOAT_EQ(springs.GetLink(0).stiffness, 0.5f);
}

// A link to point 7 gets rest 0 and one to point -1 is refused by LinksWithin. Relaxing and
// snapping skip them both and leave a and b unmoved.
TEST(SpringSystem, LinksNamingMissingPointsAreInertAndReported) {
    CSpringSystem springs;
    springs.Allocate(2, 3);
    Pos a{{0, 0, 0}}, b{{5, 0, 0}};
    springs.AddPoint(a.v);
    springs.AddPoint(b.v);
    springs.AddLink(0, 1, 1.0f);
    springs.AddLink(0, 7, 1.0f); // beyond the points: rest 0, would pin onto garbage
    EXPECT_FLOAT_EQ(springs.GetLink(1).restLength, 0.0f);
    // LinksWithin(n) holds while every link's indices lie in 0..n-1. Index 7 passes with 8 and
    // fails with 7.
    EXPECT_TRUE(springs.LinksWithin(8));
    EXPECT_FALSE(springs.LinksWithin(7));
    springs.AddLink(-1, 1, 1.0f); // negative
    EXPECT_FALSE(springs.LinksWithin(8));
    springs.SnapShortLinks();
    springs.RelaxLinks();
    EXPECT_FLOAT_EQ(a.v[0], 0.0f);
    EXPECT_FLOAT_EQ(b.v[0], 5.0f);
    springs.ResetRestLengths();
    EXPECT_FLOAT_EQ(springs.GetLink(0).restLength, 5.0f);
    EXPECT_FLOAT_EQ(springs.GetLink(2).restLength, 0.0f);
}

// Adding past the allocated counts, or adding a null position, is refused and leaves the counts
// unchanged. A system that was never allocated refuses every add, and stepping or snapping it must
// not fail.
TEST(SpringSystem, AddsBeyondCapacityAreRefused) {
    CSpringSystem springs;
    springs.Allocate(1, 1);
    Pos a{{0, 0, 0}}, b{{1, 0, 0}};
    EXPECT_EQ(springs.AddPoint(a.v), 0);
    EXPECT_EQ(springs.AddPoint(b.v), -1);
    EXPECT_EQ(springs.AddPoint(nullptr), -1);
    EXPECT_EQ(springs.GetPointCount(), 1);
    // A link from a point to itself is accepted. The second add is refused only because the one
    // link slot is taken.
    EXPECT_TRUE(springs.AddLink(0, 0, 1.0f));
    EXPECT_FALSE(springs.AddLink(0, 0, 1.0f));
    EXPECT_EQ(springs.GetLinkCount(), 1);
    EXPECT_FALSE(springs.Allocate(-1, 2));
    CSpringSystem empty;
    EXPECT_EQ(empty.AddPoint(a.v), -1);
    EXPECT_FALSE(empty.AddLink(0, 0, 1.0f));
    empty.Step();
    empty.SnapShortLinks();
}

// Assign copies the counts, links and damping. After the source is released, the copy still holds
// all of them, and its points still refer to the test's own floats.
TEST(SpringSystem, AssignCopiesPointsLinksAndSettings) {
    CSpringSystem springs;
    springs.Allocate(2, 1);
    springs.SetDamping(0.4f);
    Pos a{{0, 0, 0}}, b{{1, 0, 0}};
    springs.AddPoint(a.v);
    springs.AddPoint(b.v);
    springs.AddLink(0, 1, 2.0f);
    CSpringSystem copy;
    copy.Assign(springs);
    springs.Release();
    EXPECT_EQ(springs.GetPointCount(), 0);
    ASSERT_EQ(copy.GetPointCount(), 2);
    ASSERT_EQ(copy.GetLinkCount(), 1);
    EXPECT_EQ(copy.GetPoint(1).position, b.v);
    EXPECT_FLOAT_EQ(copy.GetLink(0).stiffness, 1.0f);
    EXPECT_FLOAT_EQ(copy.GetDamping(), 0.4f);
    b.v[0] = 3;
    // With b at 3 the error is 2 and each end moves 1 × 2. So a goes to 2 and b to 1.
    copy.RelaxLinks(); // stiffness 1: all the error at once, shared
    EXPECT_FLOAT_EQ(b.v[0] - a.v[0], -1.0f);
}

// RequestedSubsteps is at least 1 for zero, negative and NaN frame times, and stays finite for
// huge ones. FrameSubsteps clamps it to 3 × 5 = 15.
TEST(SpringSystem, FrameSubstepsAreCappedAtThreeTimesTheNominalCount) {
    struct Case {
        float frameMs;
        int asked;
        int run;
    } cases[] = {
        {0.0f, 1, 1},     {3.0f, 1, 1},  {3.4f, 2, 2},           {16.67f, 6, 6},
        {200.0f, 61, 15}, {-5.0f, 1, 1}, {1.0e30f, 1000001, 15}, {NAN, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSpringSystem::RequestedSubsteps(c.frameMs, 5), c.asked) << c.frameMs;
        EXPECT_EQ(CSpringSystem::FrameSubsteps(c.frameMs, 5), c.run) << c.frameMs;
    }
}

// Equal previous and current places keep the sphere still at any placement fraction. For a sphere,
// lengthOrRadiusSq holds r².
ColliderRecord Sphere(float x, float y, float z, float r) {
    ColliderRecord c{};
    c.type = COLLIDER_SPHERE;
    c.radius = r;
    c.lengthOrRadiusSq = r * r;
    c.previous[0] = c.current[0] = x;
    c.previous[1] = c.current[1] = y;
    c.previous[2] = c.current[2] = z;
    return c;
}

// The record's twelve floats are end A, end B, the unit axis and the centre, three each.
// boundRadiusSq bounds the capsule from its centre by half its length plus its radius.
ColliderRecord CapsuleY(float length, float r) {
    ColliderRecord c{};
    c.type = COLLIDER_CAPSULE;
    c.radius = r;
    c.lengthOrRadiusSq = length;
    float half = length / 2 + r;
    c.boundRadiusSq = half * half;
    float place[12] = {0, 0, 0, 0, length, 0, 0, 1, 0, 0, length / 2, 0};
    for (int i = 0; i < 12; ++i)
        c.previous[i] = c.current[i] = place[i];
    return c;
}

// Only the ends and the centre are shifted. The axis is a direction and stays the same.
ColliderRecord CapsuleAt(float x, float y, float z, float length, float r) {
    ColliderRecord c = CapsuleY(length, r);
    const float shift[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
        c.previous[k] = c.current[k] = c.previous[k] + shift[k];             // end A
        c.previous[3 + k] = c.current[3 + k] = c.previous[3 + k] + shift[k]; // end B
        c.previous[9 + k] = c.current[9 + k] = c.previous[9 + k] + shift[k]; // centre
    }
    return c;
}

// The batch must give every position exactly what pushing it alone gives.
void ExpectBatchMatchesOneByOne(const std::vector<float>& start, int stride) {
    // Each position is pushed on its own in one copy, and the whole array in a single call in the
    // other. Every float is compared, including those between positions, so the batch must leave
    // them untouched.
    std::vector<float> alone = start, batch = start;
    const int count = int(start.size()) / stride;
    for (int v = 0; v < count; ++v)
        PushOutOfColliders(&alone[size_t(v) * stride]);
    PushAllOutOfColliders(batch.data(), count, stride);
    for (size_t i = 0; i < start.size(); ++i) {
        // NaN never equals itself, so a NaN result only has to stay NaN in the batch.
        if (std::isnan(alone[i]))
            EXPECT_TRUE(std::isnan(batch[i])) << "float " << i;
        else
            EXPECT_EQ(batch[i], alone[i]) << "float " << i;
    }
}

// Forty colliders, alternating capsules and spheres, are scattered through a 16-wide cube. Seeding
// per case makes each run place them the same way.
TEST(ColliderList, BatchPushGivesWhatOnePositionAtATimeGives) {
    struct Case {
        const char* what;
        unsigned seed;
        float spread; // positions in a cube this wide about the origin
        int stride;
        bool strip; // in order along the cube's diagonal, as a mesh's neighbours lie
    } cases[] = {
        {"a cloud among the colliders", 7, 6.0f, 3, false},
        {"a small cloud, most colliders far off", 11, 1.5f, 3, false},
        {"vertex layout: extra floats between positions", 13, 6.0f, 14, false},
        {"a strip through the colliders, blocks of neighbours", 17, 16.0f, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeedRand(c.seed);
        ClearColliders();
        for (int i = 0; i < 40; ++i) {
            const float x = (RandUnit() - 0.5f) * 16.0f, y = (RandUnit() - 0.5f) * 16.0f;
            const float z = (RandUnit() - 0.5f) * 16.0f, r = 0.3f + RandUnit() * 1.5f;
            ASSERT_TRUE(AddCollider(i % 2 ? Sphere(x, y, z, r) : CapsuleAt(x, y, z, 1.0f + RandUnit() * 3.0f, r)));
        }
        // Placement must come before any push, since pushes use the placed records.
        PlaceColliders(0.0f);
        std::vector<float> start(size_t(500) * c.stride);
        for (size_t i = 0; i < start.size(); ++i) {
            // along runs from -0.5 to 0.498 over the 500 positions. In the strip case all three
            // axes share it, so positions follow the cube's diagonal with up to 0.25 of jitter.
            const float along = float(i / size_t(c.stride)) / 500.0f - 0.5f;
            start[i] = c.strip ? along * c.spread + (RandUnit() - 0.5f) * 0.5f : (RandUnit() - 0.5f) * c.spread;
        }
        // Only the x of position 5 is set to NaN.
        start[5 * size_t(c.stride)] = std::nanf(""); // one position that is not a number
        ExpectBatchMatchesOneByOne(start, c.stride);
    }
    ClearColliders();
}

// A capsule from end a to end b, its axis and centre worked out from them.
ColliderRecord CapsuleBetween(const float a[3], const float b[3], float r) {
    // previous is copied from current, so the capsule stays still at any placement fraction.
    ColliderRecord c{};
    c.type = COLLIDER_CAPSULE;
    c.radius = r;
    const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    c.lengthOrRadiusSq = length;
    const float half = length / 2 + r;
    c.boundRadiusSq = half * half;
    for (int k = 0; k < 3; ++k) {
        c.current[k] = a[k];
        c.current[3 + k] = b[k];
        c.current[6 + k] = d[k] / length;
        c.current[9 + k] = (a[k] + b[k]) / 2;
    }
    std::memcpy(c.previous, c.current, sizeof c.current);
    return c;
}

// Her skirt's colliders stand far from the origin with tilted legs; there a
// build that keeps floats at a wider precision between operations rounds the
// batch and the single push apart.
TEST(ColliderList, BatchPushMatchesOnASkirtFarFromTheOrigin) {
    ClearColliders();
    const float hipL[3] = {195.9f, 46.5f, 140.7f}, kneeL[3] = {194.0f, -2.4f, 130.1f};
    const float hipR[3] = {202.7f, 46.1f, 143.6f}, kneeR[3] = {196.6f, -2.1f, 155.3f};
    const float waistL[3] = {205.3f, 47.6f, 144.4f}, waistR[3] = {190.0f, 47.6f, 137.6f};
    ASSERT_TRUE(AddCollider(CapsuleBetween(hipL, kneeL, 8.08f)));
    ASSERT_TRUE(AddCollider(CapsuleBetween(hipR, kneeR, 8.08f)));
    ASSERT_TRUE(AddCollider(CapsuleBetween(waistL, waistR, 6.83f)));
    ASSERT_TRUE(AddCollider(Sphere(197.6f, 51.3f, 140.8f, 7.5f)));
    ASSERT_TRUE(AddCollider(Sphere(193.7f, 45.3f, 141.2f, 10.61f)));
    ASSERT_TRUE(AddCollider(Sphere(200.2f, 45.3f, 143.7f, 10.61f)));
    PlaceColliders(0.0f);
    // Ten rings of thirty vertices hanging from the waist, in the skin's layout.
    const int stride = 14;
    // The eleven floats after each position are filled with 0.25. Any write to them would break
    // the comparison in ExpectBatchMatchesOneByOne.
    std::vector<float> start(size_t(300) * stride, 0.25f);
    SeedRand(23);
    for (int v = 0; v < 300; ++v) {
        const int ring = v / 30;
        // Thirty steps of 2π/30 around the ring, each jittered by up to ±0.05.
        const float a = float(v % 30) * 6.2831853f / 30 + (RandUnit() - 0.5f) * 0.1f;
        // Each ring is 1.2 wider than the one above, plus up to 1 at random.
        const float r = 9.0f + float(ring) * 1.2f + RandUnit();
        float* p = &start[size_t(v) * stride];
        p[0] = 198.3f + r * std::cos(a);
        p[1] = 47.0f - float(ring) * 3.1f;
        p[2] = 141.5f + r * std::sin(a);
    }
    std::vector<float> pushed = start;
    PushAllOutOfColliders(pushed.data(), 300, stride);
    int moved = 0;
    for (int v = 0; v < 300; ++v)
        moved += std::memcmp(&pushed[size_t(v) * stride], &start[size_t(v) * stride], 3 * sizeof(float)) != 0;
    EXPECT_GT(moved, 40); // the legs and hips press on a fair share of it
    ExpectBatchMatchesOneByOne(start, stride);
    ClearColliders();
}

// A push can carry a position out of the box round all of them and into a
// collider that box never reached: that collider must still move it.
TEST(ColliderList, BatchFollowsAPositionPushedOutOfTheirBox) {
    ClearColliders();
    ASSERT_TRUE(AddCollider(Sphere(0, 0, 0, 2)));    // pushes (0.5, 0, 0) to (2, 0, 0)
    ASSERT_TRUE(AddCollider(Sphere(3, 0, 0, 1.5f))); // holds (2, 0, 0), far from both positions
    PlaceColliders(0.0f);
    std::vector<float> start = {0.5f, 0, 0, -0.5f, 0.2f, 0};
    ExpectBatchMatchesOneByOne(start, 3);
    std::vector<float> batch = start;
    PushAllOutOfColliders(batch.data(), 2, 3);
    // 1.5 lies inside the first sphere again, yet it stays there. Each collider acts once, in list
    // order.
    EXPECT_NEAR(batch[0], 1.5f, 1e-5f); // out of the second sphere, towards its -x side
    ClearColliders();
}

// The list fills to MAX_COLLIDERS. One more add is refused without changing the count, and
// clearing brings the count back to 0.
TEST(ColliderList, HoldsAtMost255Records) {
    ClearColliders();
    ColliderRecord s = Sphere(0, 0, 0, 1);
    for (int i = 0; i < MAX_COLLIDERS; ++i)
        ASSERT_TRUE(AddCollider(s));
    EXPECT_FALSE(AddCollider(s));
    EXPECT_EQ(GetColliderCount(), MAX_COLLIDERS);
    ClearColliders();
    EXPECT_EQ(GetColliderCount(), 0);
}

// A position inside a sphere goes to the surface along the line from the centre. At the centre, or
// on a capsule's axis, there is no line to follow, so it stays. For a capsule, positions at or
// beyond end A or end B stay, even within the radius of that end.
TEST(ColliderList, PushesPositionsOutOfSpheresAndCapsules) {
    struct Case {
        const char* what;
        ColliderRecord collider;
        float in[3];
        float out[3];
    } cases[] = {
        {"inside sphere", Sphere(0, 0, 0, 2), {1, 0, 0}, {2, 0, 0}},
        {"outside sphere", Sphere(0, 0, 0, 2), {3, 0, 0}, {3, 0, 0}},
        {"sphere centre", Sphere(0, 0, 0, 2), {0, 0, 0}, {0, 0, 0}},
        {"inside capsule", CapsuleY(4, 1), {0.5f, 1, 0}, {1, 1, 0}},
        {"capsule axis", CapsuleY(4, 1), {0, 1, 0}, {0, 1, 0}},
        {"beyond end B", CapsuleY(4, 1), {0.2f, 4.5f, 0}, {0.2f, 4.5f, 0}},
        {"on end A", CapsuleY(4, 1), {0.2f, 0, 0}, {0.2f, 0, 0}},
        {"outside radius", CapsuleY(4, 1), {1.5f, 2, 0}, {1.5f, 2, 0}},
    };
    for (const Case& c : cases) {
        ClearColliders();
        AddCollider(c.collider);
        PlaceColliders(0.0f);
        float p[3] = {c.in[0], c.in[1], c.in[2]};
        PushOutOfColliders(p);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], c.out[k], 1e-5f) << c.what << " axis " << k;
    }
    ClearColliders();
}

TEST(ColliderList, PlacementIsInterpolatedPerSubstep) {
    ClearColliders();
    ColliderRecord s = Sphere(0, 0, 0, 1);
    s.current[0] = 4;
    AddCollider(s);
    PlaceColliders(0.25f);
    EXPECT_FLOAT_EQ(GetCollider(0).scratch[0], 1.0f);
    float p[3] = {1.5f, 0, 0};
    PushOutOfColliders(p);
    EXPECT_FLOAT_EQ(p[0], 2.0f);

    ClearColliders();
    ColliderRecord cap = CapsuleY(4, 1);
    // CapsuleY set the previous axis to +y. It becomes +x here, so the halfway axis is
    // renormalised from (0.5, 0.5) to length 1.
    cap.previous[6] = 1; // axis turning from +x to +y: halfway it is renormalised
    cap.previous[7] = 0;
    AddCollider(cap);
    PlaceColliders(0.5f);
    const float* axis = GetCollider(0).scratch + 6;
    EXPECT_NEAR(std::sqrt(axis[0] * axis[0] + axis[1] * axis[1]), 1.0f, 1e-6f);
    ClearColliders();
}

} // namespace
