/*
 * Tests for CTransform, the scene node that builds its local matrix from animation channels and
 * multiplies it by its parent's world matrix. The tests check the order in which the local matrix
 * is composed, the channel set and its start values, and when a set matrix overrides the channels.
 * They use WorldMatrixComputations to check world matrix caching within a frame and
 * AdvanceFrameStamp to start a new frame. Other tests cover reparenting and cycle refusal, the
 * default parent and root, detaching on destruction, and visibility during rendering. The rest
 * cover scoped cloning, CParentSwap, light-set spreading and bounding spheres merged up the tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/anim/AnimAttribute.h"
#include "engine/core/FrameStamp.h"
#include "engine/scene/Bone.h"
#include "engine/scene/ParentSwap.h"
#include "tests/engine/scene/SceneTestNodes.h"

namespace {

// Compares all sixteen elements within the tolerance and tags each failure with its row and
// column, so one call reports every element that differs.
void ExpectMatrixNear(const CMatrix& a, const CMatrix& b, float tolerance = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a(r, c), b(r, c), tolerance) << "(" << r << "," << c << ")";
}

// Builds the reference local matrix as S·Rx·Ry·Rz·T in the D3DX row-vector convention: a point is
// scaled, then turned about X, Y and Z in that order (angles in radians), then translated.
CMatrix Compose(float sx, float sy, float sz, float rx, float ry, float rz, float tx, float ty, float tz) {
    CMatrix s, x, y, z, t, out;
    D3DXMatrixScaling(&s, sx, sy, sz);
    D3DXMatrixRotationX(&x, rx);
    D3DXMatrixRotationY(&y, ry);
    D3DXMatrixRotationZ(&z, rz);
    D3DXMatrixTranslation(&t, tx, ty, tz);
    // Later calls pass out as both an input and the result, so the product keeps growing to the
    // right, one factor at a time.
    D3DXMatrixMultiply(&out, &s, &x);
    D3DXMatrixMultiply(&out, &out, &y);
    D3DXMatrixMultiply(&out, &out, &z);
    D3DXMatrixMultiply(&out, &out, &t);
    return out;
}

} // namespace

TEST(TransformTest, LocalMatrixIsScaleThenRotationsXYZThenTranslation) {
    SceneRegistry r;
    CTransform t("t");
    // A quarter turn about Y. In D3DX, (1,0,0) times RotationY(π/2) gives (cos, 0, −sin) = (0, 0,
    // −1), which is what the two checks below expect.
    t.SetRotation(0.0f, 1.5707964f, 0.0f);
    Vec3 p(1.0f, 0.0f, 0.0f);
    p.TransformCoord(t.GetLocalMatrix());
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.z, -1.0f, 1e-6f);

    AdvanceFrameStamp();
    t.SetScale(2.0f, 0.5f, 3.0f);
    t.SetRotation(0.3f, -1.1f, 2.4f);
    t.SetTranslation(5.0f, -6.0f, 7.0f);
    // With the D3DX layout, row 3 of these matrices holds the translation, so (3,0) is x and (3,1)
    // is y in the tests that follow.
    ExpectMatrixNear(t.GetLocalMatrix(), Compose(2.0f, 0.5f, 3.0f, 0.3f, -1.1f, 2.4f, 5.0f, -6.0f, 7.0f));
}

TEST(TransformTest, ChannelsAndStartValues) {
    SceneRegistry r;
    CTransform t("t");
    for (int a = 0; a < ANIM_ATTRIBUTE_COUNT; ++a) {
        // Channels exist for every attribute index up to AA_SCALE_Z, plus AA_VISIBLE. Every other
        // index, and the out-of-range −1, gives a null handle.
        bool has = a <= AA_SCALE_Z || a == AA_VISIBLE;
        EXPECT_EQ(!t.GetChannel(a).IsNull(), has) << a;
    }
    EXPECT_TRUE(t.GetChannel(-1).IsNull());
    EXPECT_EQ(ChannelHandles().Resolve(t.GetChannel(AA_SCALE_Y))->m_value, 1.0f);
    EXPECT_EQ(ChannelHandles().Resolve(t.GetChannel(AA_VISIBLE))->m_value, 1.0f);
    EXPECT_EQ(ChannelHandles().Resolve(t.GetChannel(AA_ROTATION_X))->m_value, 0.0f);
    // The transform itself is each channel's notifier, so channel writes mark the transform as
    // changed.
    EXPECT_EQ(CChannel::GetNotifier(t.GetChannel(AA_TRANSLATION_Z)), static_cast<CChangeStamp*>(&t));
}

TEST(TransformTest, FirstMatrixRequestBuildsFromChannels) {
    SceneRegistry r;
    CTransform t("fresh");
    // A write that touches nothing: only the starting stamps make it show.
    ChannelHandles().Resolve(t.GetChannel(AA_TRANSLATION_X))->m_value = 5.0f;
    // Translation x sits at row 3, column 0. The world matrix matches because the transform has no
    // parent, so world equals local.
    EXPECT_EQ(t.GetLocalMatrix()(3, 0), 5.0f);
    EXPECT_EQ(t.GetWorldMatrix()(3, 0), 5.0f);
}

TEST(TransformTest, SetLocalMatrixHoldsUntilALaterFrameWrite) {
    SceneRegistry r;
    CTransform t("t");
    CMatrix set;
    set.SetTranslation(1.0f, 2.0f, 3.0f);
    t.SetLocalMatrix(set);
    // This write falls in the same frame as SetLocalMatrix, so the set matrix keeps precedence and
    // the stored 9 is not used yet.
    t.SetChannelValue(CTransform::TC_TRANSLATION_X, 9.0f);
    EXPECT_EQ(t.GetLocalMatrix()(3, 0), 1.0f);

    AdvanceFrameStamp();
    // A new frame alone does not rebuild the local matrix from the channels.
    EXPECT_EQ(t.GetLocalMatrix()(3, 0), 1.0f);
    t.SetVisible(0.0f); // hiding keeps the set matrix
    EXPECT_EQ(t.GetLocalMatrix()(3, 0), 1.0f);
    t.SetChannelValue(CTransform::TC_TRANSLATION_Y, 4.0f);
    // A channel write in a later frame rebuilds the local matrix from every channel, so the x
    // value of 9 stored earlier now shows, along with the new y of 4.
    EXPECT_EQ(t.GetLocalMatrix()(3, 0), 9.0f);
    EXPECT_EQ(t.GetLocalMatrix()(3, 1), 4.0f);
}

TEST(TransformTest, WorldMatrixIsCachedOncePerFrame) {
    SceneRegistry r;
    CTransform parent("parent");
    CTransform child("child");
    parent.AddChild(&child);
    parent.SetTranslation(10.0f, 0.0f, 0.0f);
    parent.SetScale(2.0f, 2.0f, 2.0f);
    child.SetTranslation(1.0f, 0.0f, 0.0f);

    int before = WorldMatrixComputations;
    // The child's translation of 1 is scaled by the parent's 2, giving 2, and then moved by the
    // parent's 10, giving 12.
    EXPECT_FLOAT_EQ(child.GetWorldMatrix()(3, 0), 12.0f); // local first, then the parent
    EXPECT_EQ(WorldMatrixComputations - before, 1);       // the parent has no parent: not cached
    EXPECT_FLOAT_EQ(child.GetWorldMatrix()(3, 0), 12.0f);
    EXPECT_EQ(WorldMatrixComputations - before, 1);

    // A write after the matrices were read in this frame shows at once; the
    // next frame computes the world matrix again even when nothing is written.
    parent.SetTranslation(20.0f, 0.0f, 0.0f);
    // 2 + 20 = 22. The write marks the parent as changed, so the child's cached world matrix is
    // computed again, which makes the second computation.
    EXPECT_FLOAT_EQ(child.GetWorldMatrix()(3, 0), 22.0f);
    EXPECT_EQ(WorldMatrixComputations - before, 2);
    // The cache holds only within a frame, so this read is the third computation even though
    // nothing changed.
    AdvanceFrameStamp();
    EXPECT_FLOAT_EQ(child.GetWorldMatrix()(3, 0), 22.0f);
    EXPECT_EQ(WorldMatrixComputations - before, 3);
    AdvanceFrameStamp();
    child.SetTranslation(2.0f, 0.0f, 0.0f);
    // The child's 2 is scaled by 2, giving 4, plus 20 = 24.
    EXPECT_FLOAT_EQ(child.GetWorldMatrix()(3, 0), 24.0f);
    child.SetTranslation(3.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(child.GetLocalMatrix()(3, 0), 3.0f);
    // 3 × 2 + 20 = 26. The local read just before does not stop the world matrix from picking up
    // the same-frame write.
    EXPECT_FLOAT_EQ(child.GetWorldMatrix()(3, 0), 26.0f);
}

// top (no parent) > a > b > c, and a sibling branch a > d. Every world matrix
// below the top is read, then one change is made in the same frame: every read
// after it answers local × parent world, computing again only what changed.
TEST(TransformTest, ALocalChangeAfterAWorldReadInTheSameFrameReachesTheSubtree) {
    // Each case makes one change after c's and d's world matrices were read. The count is how many
    // world matrices are then computed again to read c and d.
    struct Case {
        const char* what;
        int recomputed; // world matrices computed again to read c and d
    };
    // The counts follow from each case. Changing a's local matrix makes a, b, c and d stale,
    // giving 4. Setting c's matrix affects only c, giving 1. Top has no parent, so its own read is
    // not counted, and writing its channel still gives 4. Moving b under d makes only b and c
    // stale, giving 2. Once d is gone, c has no parent, so, like top, its read is not counted,
    // giving 0.
    const Case cases[] = {
        {"set a's matrix", 4},      {"set c's matrix", 1}, {"write a's channel", 4},
        {"write top's channel", 4}, {"move b under d", 2}, {"delete d, c under it", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SceneRegistry r;
        auto* top = new CTransform("top");
        auto* a = new CTransform("a");
        auto* b = new CTransform("b");
        auto* c = new CTransform("c");
        auto* d = new CTransform("d");
        top->AddChild(a);
        a->AddChild(b);
        b->AddChild(c);
        a->AddChild(d);
        top->SetRotation(0.0f, 0.4f, 0.0f);
        a->SetTranslation(1.0f, 2.0f, 3.0f);
        b->SetRotation(0.3f, 0.0f, -0.2f);
        c->SetTranslation(0.0f, 1.0f, 0.0f);
        d->SetScale(2.0f, 2.0f, 2.0f);
        // The set-up writes belong to the previous frame, so the reads below fill the cache for
        // this frame before the change is made in that same frame.
        AdvanceFrameStamp();
        (void)c->GetWorldMatrix();
        (void)d->GetWorldMatrix();

        CMatrix turned = Compose(1.0f, 1.0f, 1.0f, 0.0f, 1.2f, 0.5f, 4.0f, 0.0f, -1.0f);
        const std::string what = k.what;
        if (what == "set a's matrix") {
            a->SetLocalMatrix(turned);
        } else if (what == "set c's matrix") {
            c->SetLocalMatrix(turned);
        } else if (what == "write a's channel") {
            a->SetChannelValue(CTransform::TC_ROTATION_Y, 0.9f);
        } else if (what == "write top's channel") {
            top->SetChannelValue(CTransform::TC_TRANSLATION_X, 7.0f);
        } else if (what == "move b under d") {
            d->AddChild(b);
        } else {
            // c is moved under d first, so deleting d leaves c with no parent. d is not read again
            // afterwards (see the check below).
            d->AddChild(c);
            delete d;
        }

        // The expected matrix, from the local matrices up the chain.
        CMatrix expected;
        D3DXMatrixIdentity(&expected);
        // Walks from c up to its top, multiplying each local matrix on the right. This gives
        // Lc·Lb·La·Ltop, the local × parent world order in row-vector form.
        for (CTransform* t = c; t; t = t->GetParent())
            D3DXMatrixMultiply(&expected, &expected, &t->GetLocalMatrix());
        // The count starts after the expected matrix is built. It covers the c and d reads and a's
        // world read below, which must by then come from the cache.
        const int before = WorldMatrixComputations;
        ExpectMatrixNear(c->GetWorldMatrix(), expected);
        if (what != "delete d, c under it") {
            CMatrix dExpected;
            D3DXMatrixMultiply(&dExpected, &d->GetLocalMatrix(), &a->GetWorldMatrix());
            ExpectMatrixNear(d->GetWorldMatrix(), dExpected);
        }
        EXPECT_EQ(WorldMatrixComputations - before, k.recomputed) << k.what;
        // Read again: cached.
        (void)c->GetWorldMatrix();
        // A second read in the same frame must add nothing.
        EXPECT_EQ(WorldMatrixComputations - before, k.recomputed) << k.what;
    }
}

TEST(TransformTest, DefaultParentAndRoot) {
    SceneRegistry r;
    CTransform* root = CreateRootTransform();
    // Asking for the root again returns the same node, which has no parent and becomes the default
    // parent.
    EXPECT_EQ(root->GetName(), "rootTrans");
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(GetDefaultParent(), root);
    EXPECT_EQ(CreateRootTransform(), root);

    CTransform a("a");
    EXPECT_EQ(a.GetParent(), root);
    {
        CTransform group("group");
        // Transforms created while group is the default parent attach under it.
        SetDefaultParent(&group);
        CTransform b("b");
        EXPECT_EQ(b.GetParent(), &group);
    }
    // Destroying the node that is the default parent clears the default, so c below starts with no
    // parent.
    EXPECT_EQ(GetDefaultParent(), nullptr); // the group has gone
    CTransform c("c");
    EXPECT_EQ(c.GetParent(), nullptr);
}

TEST(TransformTest, ReparentingMovesAndRefusesCycles) {
    SceneRegistry r;
    CTransform a("a"), b("b"), c("c"), other("other");
    ASSERT_TRUE(a.AddChild(&b));
    ASSERT_TRUE(b.AddChild(&c));
    // AddChild on a node that already has a parent moves it: c leaves b's child list.
    ASSERT_TRUE(other.AddChild(&c)); // moves
    EXPECT_TRUE(b.GetChildren().empty());
    EXPECT_EQ(other.GetChildren(), std::vector<CHandle>{c.GetNodeHandle()});
    EXPECT_EQ(c.GetParent(), &other);
    ASSERT_TRUE(b.AddChild(&c));

    // Each refusal, including a null child, returns false and leaves the tree as it was, which the
    // checks below confirm.
    EXPECT_FALSE(c.AddChild(&a)); // a is c's grandparent
    EXPECT_FALSE(c.AddChild(&b));
    EXPECT_FALSE(a.AddChild(&a));
    EXPECT_FALSE(c.SetParent(&c));
    EXPECT_FALSE(a.AddChild(nullptr));
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(c.GetParent(), &b);
    EXPECT_EQ(b.GetChildren().size(), 1u);

    // Re-adding a current child leaves one entry.
    EXPECT_TRUE(b.AddChild(&c));
    EXPECT_EQ(b.GetChildren().size(), 1u);
    std::ostringstream out;
    a.Print(out, 0); // finishes: no cycle
    // Print indents two spaces per level and tags each node with its resource type.
    EXPECT_EQ(out.str(), "a[RT_TRANSFORM]\n  b[RT_TRANSFORM]\n    c[RT_TRANSFORM]\n");
}

TEST(TransformTest, DestroyingDetachesBothWays) {
    SceneRegistry r;
    CTransform parent("parent");
    auto* middle = new CTransform("middle");
    CTransform child("child");
    auto* leaf = new ProbeShape("leaf");
    parent.AddChild(middle);
    middle->AddChild(&child);
    parent.AddChild(leaf);
    // Deleting a child removes its handle from the parent's child list.
    delete leaf;
    EXPECT_EQ(parent.GetChildren(), std::vector<CHandle>{middle->GetNodeHandle()});
    delete middle;
    EXPECT_TRUE(parent.GetChildren().empty());
    // Deleting a middle node detaches it in both directions: the parent loses it, and its child is
    // left with no parent while still giving a valid world matrix.
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(child.GetWorldMatrix()(3, 3), 1.0f);
}

TEST(TransformTest, VisibilityZeroHidesSubtree) {
    SceneRegistry r;
    std::vector<std::string> log;
    CTransform top("top"), hidden("hidden"), half("half");
    ProbeShape a("a", &log), b("b", &log), c("c", &log);
    top.AddChild(&a);
    top.AddChild(&hidden);
    hidden.AddChild(&b);
    top.AddChild(&half);
    half.AddChild(&c);
    // Only an exact visibility of 0 hides a subtree. 0.5 still renders, so b is skipped and a and
    // c are drawn.
    hidden.SetVisible(0.0f);
    half.SetVisible(0.5f);
    top.RenderTree();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));

    struct Hook : CRenderHook {
        void OnPreRender(CNode& node) override { log->push_back("hook " + node.GetName()); }
        std::vector<std::string>* log;
    } hook;
    hook.log = &log;
    log.clear();
    c.SetRenderHook(&hook);
    half.RenderTree();
    // The hook runs before its node renders, even when rendering starts at the hook's parent.
    EXPECT_EQ(log, (std::vector<std::string>{"hook c", "c"}));
}

TEST(TransformTest, ScopedCloneOfThreeLevels) {
    SceneRegistry r;
    CTransform holder("holder");
    CTransform top("top");
    holder.AddChild(&top);
    auto* hip = new CBone("hip");
    auto* knee = new CBone("knee");
    auto* foot = new ProbeShape("foot");
    top.AddChild(hip);
    hip->AddChild(knee);
    knee->AddChild(foot);
    CMatrix offset;
    offset.SetTranslation(0.0f, -3.0f, 0.0f);
    knee->SetOffsetMatrix(offset);
    knee->SetTranslation(0.0f, -5.0f, 0.0f);
    knee->SetVisible(0.0f);
    top.SetTranslation(1.0f, 2.0f, 3.0f);
    (void)top.GetWorldMatrix();
    // The default parent is set to top so that a clone wrongly attached to the default would end
    // up under top, which the holder checks catch.
    SetDefaultParent(&top); // clones must not attach here

    CTransform* clone = top.Clone("::the");
    std::vector<std::string> names;
    CollectNames(clone, names);
    // Each copied node's name gets the suffix appended, and the source tree keeps its names and
    // shape.
    EXPECT_EQ(names, (std::vector<std::string>{"top::the", "  hip::the", "    knee::the", "      foot::the"}));
    std::vector<std::string> sourceNames;
    CollectNames(&top, sourceNames);
    EXPECT_EQ(sourceNames, (std::vector<std::string>{"top", "  hip", "    knee", "      foot"}));

    // The top clone starts under the source's parent.
    EXPECT_EQ(clone->GetParent(), &holder);
    EXPECT_EQ(holder.GetChildren().size(), 2u);

    auto* kneeClone = dynamic_cast<CBone*>(CurrentResourceManager->Find("knee::the", RT_BONE));
    ASSERT_NE(kneeClone, nullptr);
    // A cloned bone gets its own bone handle, which resolves to the clone. Its offset matrix and
    // channel values, including visibility 0, are copied.
    EXPECT_NE(kneeClone->GetBoneHandle(), knee->GetBoneHandle());
    EXPECT_EQ(BoneHandles().Resolve(kneeClone->GetBoneHandle()), kneeClone);
    EXPECT_EQ(kneeClone->GetOffsetMatrix()(3, 1), -3.0f);
    EXPECT_EQ(kneeClone->GetChannelValue(CTransform::TC_TRANSLATION_Y), -5.0f);
    EXPECT_EQ(kneeClone->GetChannelValue(CTransform::TC_VISIBLE), 0.0f);

    // Moved elsewhere in the same frame, the clone computes its own world matrix.
    SetDefaultParent(nullptr);
    CTransform elsewhere("elsewhere");
    elsewhere.SetTranslation(100.0f, 0.0f, 0.0f);
    elsewhere.AddChild(clone);
    // 100 from elsewhere plus the top clone's 1 gives 101 on x.
    EXPECT_FLOAT_EQ(clone->GetWorldMatrix()(3, 0), 101.0f);
    // The top clone's y of 2 plus the knee's −5 gives −3. The knee clone's world position
    // therefore reflects the move under elsewhere.
    EXPECT_FLOAT_EQ(kneeClone->GetWorldMatrix()(3, 1), -3.0f);
}

TEST(TransformTest, ParentSwapRestoresOrFallsBackToRoot) {
    SceneRegistry r;
    CTransform* root = CreateRootTransform();
    // With no default parent, home, stage and item start unattached, so the only place item can be
    // restored to is home or the root.
    SetDefaultParent(nullptr);
    auto* home = new CTransform("home");
    CTransform stage("stage");
    CTransform item("item");
    home->AddChild(&item);

    CParentSwap swap(&item, &stage);
    EXPECT_EQ(item.GetParent(), &stage);
    // Restore puts item back under its previous parent and removes it from stage.
    swap.Restore();
    EXPECT_EQ(item.GetParent(), home);
    EXPECT_TRUE(stage.GetChildren().empty());

    CParentSwap again(&item, &stage);
    delete home;
    // The previous parent has been deleted, so Restore attaches item to the root transform
    // instead.
    again.Restore();
    EXPECT_EQ(item.GetParent(), root);
}

TEST(TransformTest, LightSetReachesEveryShape) {
    SceneRegistry r;
    CTransform top("top");
    auto* bone = new CBone("bone");
    ProbeShape near("near"), deep("deep");
    top.AddChild(&near);
    top.AddChild(bone);
    bone->AddChild(&deep);
    CHandle set = {7, 9};
    // The light set reaches shapes directly under top and shapes below a bone.
    top.SetLightSetTree(set);
    EXPECT_EQ(near.lightSet, set);
    EXPECT_EQ(deep.lightSet, set);
}

TEST(TransformTest, BoundingSphereScalesByRowLengthsAndKeepsSentinels) {
    SceneRegistry r;
    CTransform t("t");
    t.SetScale(2.0f, 1.0f, 1.0f);
    t.SetRotation(0.0f, 0.0f, 0.7853982f); // column lengths are 1.58, row lengths 2, 1, 1
    t.SetTranslation(10.0f, 0.0f, 0.0f);
    ProbeShape shape("s");
    t.AddChild(&shape);
    Vec3 c;
    float radius = 0.0f;
    t.ComputeBoundingSphere(c, radius);
    // The shape's radius is scaled by the largest row length of the 3×3 part. The rotation only
    // turns that part, so the scaled x row keeps length 2, while the column lengths would be
    // smaller. The centre moves with the translation to x = 10.
    EXPECT_NEAR(radius, 2.0f, 1e-5f);
    EXPECT_NEAR(c.x, 10.0f, 1e-5f);

    shape.radius = -2.0f; // empty: ignored, not scaled into something else
    t.ComputeBoundingSphere(c, radius);
    // A radius of −2 marks an empty shape. With no other child, the result stays −2.
    EXPECT_EQ(radius, -2.0f);

    ProbeShape other("o");
    other.radius = 1.0f;
    t.AddChild(&other);
    shape.radius = -1.0f; // unbounded wins over everything
    t.ComputeBoundingSphere(c, radius);
    // A radius of −1 means unbounded and overrides bounded siblings. The centre comes back as 0.
    EXPECT_EQ(radius, -1.0f);
    EXPECT_EQ(c.x, 0.0f);
}

TEST(TransformTest, BoundingSphereMergesBoxesOfChildren) {
    SceneRegistry r;
    CTransform top("top");
    CTransform empty("empty");
    Vec3 c;
    float radius = 0.0f;
    top.ComputeBoundingSphere(c, radius);
    // A transform with no children reports the empty marker −2.
    EXPECT_EQ(radius, -2.0f);

    ProbeShape a("a");
    a.centre = Vec3(-1.0f, 0.0f, 0.0f);
    a.radius = 1.0f;
    CTransform sub("sub");
    ProbeShape b("b");
    b.centre = Vec3(3.0f, 0.0f, 0.0f);
    b.radius = 1.0f;
    sub.AddChild(&b);
    top.AddChild(&a);
    top.AddChild(&empty);
    top.AddChild(&sub);
    top.ComputeBoundingSphere(c, radius);
    // Sphere a spans −2..0 on x and b under sub spans 2..4, while the empty child adds nothing.
    // The merged box −2..4 has its middle at 1 and half its 6-unit width, 3, as the radius.
    EXPECT_FLOAT_EQ(c.x, 1.0f); // box -2..4 on x
    EXPECT_FLOAT_EQ(radius, 3.0f);
}

TEST(TransformTest, BoundingSphereOfDeeperShapeIsInTheSameSpace) {
    SceneRegistry r;
    // The same shape straight under a moved, scaled parent and one identity
    // transform lower must give the same sphere in the parent's parent space.
    CTransform direct("direct"), nested("nested"), identity("identity");
    for (CTransform* t : {&direct, &nested}) {
        t->SetTranslation(5.0f, -2.0f, 1.0f);
        t->SetScale(2.0f, 2.0f, 2.0f);
    }
    ProbeShape near("near"), far("far");
    near.centre = far.centre = Vec3(1.0f, 0.0f, 0.0f);
    near.radius = far.radius = 0.5f;
    direct.AddChild(&near);
    nested.AddChild(&identity);
    identity.AddChild(&far);

    Vec3 a, b;
    float ra = 0.0f, rb = 0.0f;
    direct.ComputeBoundingSphere(a, ra);
    nested.ComputeBoundingSphere(b, rb);
    EXPECT_NEAR(a.x, 7.0f, 1e-5f);
    EXPECT_NEAR(a.y, -2.0f, 1e-5f);
    EXPECT_NEAR(a.z, 1.0f, 1e-5f);
    // The centre at 1 is scaled by 2, giving 2, then moved by 5, giving x = 7. y and z take the
    // translation's −2 and 1. The radius 0.5 × 2 gives 1.
    EXPECT_NEAR(ra, 1.0f, 1e-5f);
    EXPECT_NEAR(b.x, a.x, 1e-5f);
    EXPECT_NEAR(b.y, a.y, 1e-5f);
    EXPECT_NEAR(b.z, a.z, 1e-5f);
    EXPECT_NEAR(rb, ra, 1e-5f);

    // Moving the inner transform moves the sphere by that much, times the
    // outer scale.
    identity.SetTranslation(0.0f, 1.0f, 0.0f);
    nested.ComputeBoundingSphere(b, rb);
    // The inner move puts far's centre at (1, 1, 0). Scaled by 2 this becomes (2, 2, 0), and after
    // the outer translation it is (7, 0, 1).
    EXPECT_NEAR(b.y, 0.0f, 1e-5f);
    EXPECT_NEAR(b.x, 7.0f, 1e-5f);
}
