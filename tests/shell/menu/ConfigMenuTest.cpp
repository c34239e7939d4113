/*
 * Tests the menu's number formatting, its rectangle hit rule and a CConfigMenu built over a
 * hand-made model tree. The fixture points CurrentResourceManager at its own registry, builds the
 * model under a root transform and then constructs the menu, which finds its nodes as name plus
 * "::the"; TearDown undoes this in reverse. RecordingSetting logs setter calls, and TestHost logs
 * cues, waits and the glyphs of each indicator walk. Tests move the pointer in menu units, hold a
 * button for one Step, which advances the frame stamp before Update, and then check the logs and
 * which nodes are visible.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FrameStamp.h"
#include "engine/input/InputTypes.h"
#include "engine/input/Pointer.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/Transform.h"
#include "shell/menu/ConfigMenu.h"
#include "shell/menu/MenuNumbers.h"
#include "tests/shell/support/FakeSetting.h"

namespace {

// ---- numbers ----

TEST(MenuNumbers, MoneyHasACommaAfterEveryThirdDigitFromTheRight) {
    // Three-digit groups are split from the right, so 1234567 gives "1,234,567"; the last case is
    // the largest uint32_t value.
    const struct {
        uint32_t money;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {999999, "999,999"},
        {1234567, "1,234,567"},
        {100000000, "100,000,000"},
        {4294967295u, "4,294,967,295"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMoney(c.money), c.text) << c.money;
}

TEST(MenuNumbers, PercentHasTwoDecimalsWithinZeroToHundred) {
    // Values are clamped to 0 through 100 and rounded to two decimals: 99.999 rounds up to
    // "100.00", NaN gives the low end and infinity the high end.
    const struct {
        float percent;
        const char* text;
    } cases[] = {
        {45.88f, "45.88"},
        {0.0f, "0.00"},
        {100.0f, "100.00"},
        {3.14159f, "3.14"},
        {99.999f, "100.00"},
        {250.0f, "100.00"},
        {-5.0f, "0.00"},
        {std::numeric_limits<float>::quiet_NaN(), "0.00"},
        {std::numeric_limits<float>::infinity(), "100.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPercent(c.percent), c.text) << c.percent;
}

TEST(MenuRect, HoldsItsLowEdgesAndNotItsHighOnes) {
    const MenuRect r = MenuRect::Around(10, 20, 8, 8); // (2, 12) to (18, 28)
    // The rectangle is half-open, x in [2, 18) and y in [12, 28), so 17.99 is inside and 18 is
    // not.
    const struct {
        float x, y;
        bool inside;
    } cases[] = {
        {2, 12, true},      {17.99f, 27.99f, true}, {18, 20, false}, {10, 28, false},
        {1.99f, 20, false}, {10, 11.99f, false},    {10, 20, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

// ---- the menu over a small tree of its named nodes ----

// Settings that answer stored values and record every setter call.
class RecordingSetting : public FakeSetting {
public:
    // The 640 x 480 size is the one PointAt and the fixture's expected pixel positions assume.
    RecordingSetting() : FakeSetting(640, 480) {}
    // Rows 0 to 6 follow the order of ROW_MARKS, so a click on mark i of a row is expected to log
    // {row, i}.
    int GetWindowConfig() override { return values[0]; }
    void SetWindowConfig(int v) override { Record(0, v); }
    int GetWindowMode() override { return values[1]; }
    void SetWindowMode(int v) override { Record(1, v); }
    bool IsFixed() override { return values[2] != 0; }
    void SetFixed(bool v) override { Record(2, v); }
    bool IsTopmost() override { return values[3] != 0; }
    void SetTopmost(bool v) override { Record(3, v); }
    bool IsCameraAuto() override { return values[4] != 0; }
    void SetCameraAuto(bool v) override { Record(4, v); }
    bool IsQuillombMode() override { return values[5] != 0; }
    void SetQuillombMode(bool v) override { Record(5, v); }
    bool IsSoundOn() override { return values[6] != 0; }
    void SetSoundOn(bool v) override { Record(6, v); }
    // Clear mode has no row, so its calls are kept apart from the row log.
    void SetClearMode(bool v) override { clearMode.push_back(v); }

    // Every call is logged, but a refused row keeps its old value, so a getter called afterwards
    // still returns the earlier setting.
    void Record(int row, int value) {
        calls.push_back({row, value});
        if (!refuse[row])
            values[row] = value;
    }

    int values[7] = {0, 0, 0, 0, 0, 0, 0};
    bool refuse[7] = {false, false, false, false, false, false, false};
    std::vector<std::pair<int, int>> calls;
    std::vector<bool> clearMode;
};

// Reports absolute pointer coordinates from x and y and the pressed state from left and right;
// writes to an axis are ignored.
class TestPointer : public CPointer {
public:
    uint32_t GetButton(int index) override {
        ButtonRecord r{0, 0, 0};
        if (index == PB_LEFT)
            r.pressed = left;
        if (index == PB_RIGHT)
            r.pressed = right;
        return PackButton(r);
    }
    // Only PA_X and PA_Y return a coordinate; any other axis returns 0, and the second member is
    // always 0.
    AxisPair GetAxis(int index) override { return {index == PA_X ? x : index == PA_Y ? y : 0, 0}; }
    void SetAxis(int, int32_t) override {}

    int32_t x = 0, y = 0;
    uint8_t left = 0, right = 0;
};

// One visible glyph from a walk, in menu units, with the camera flag of that walk.
struct Queued {
    std::string name;
    float worldX, worldZ;
    bool newCamera;
};

class TestHost : public IMenuHost {
public:
    CPointer* GetPointer() override { return &pointer; }
    void PlayCue(const char* cue) override { cues.push_back(cue); }
    // Records each shown glyph of the walk with its place.
    void QueueIndicatorTree(CNode* root, bool newCamera) override {
        // ASSERT_NE returns from this void override early, so the remaining checks only run on a
        // transform root.
        CTransform* layer = dynamic_cast<CTransform*>(root);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetChannelValue(CTransform::TC_VISIBLE), 1.0f);
        ++walks;
        // Stays true only while every walk so far has passed newCamera as true.
        cameraRecorded = cameraRecorded && newCamera;
        for (CHandle h : layer->GetChildren()) {
            CTransform* t = dynamic_cast<CTransform*>(NodeHandles().Resolve(h));
            // Children that are not transforms, or that are hidden, are not recorded.
            if (!t || t->GetChannelValue(CTransform::TC_VISIBLE) == 0.0f)
                continue;
            // Back from the world to menu units: the instance's quarter turn
            // stands the menu's +Z on the screen's -Y, scaled 100 at 640 wide.
            const CMatrix& world = t->GetWorldMatrix();
            // For example, a world translation of (7400, -7500) is recorded as x 74, z 75, which
            // is the money row.
            queued.push_back({t->GetName(), world(3, 0) / 100.0f, -world(3, 1) / 100.0f, newCamera});
        }
    }
    // Records the requested pause instead of sleeping, so tests can check a wait of 1000 ms
    // without taking that long.
    void Wait(int ms) override { waits.push_back(ms); }

    TestPointer pointer;
    std::vector<std::string> cues;
    std::vector<Queued> queued;
    std::vector<int> waits;
    int walks = 0;
    bool cameraRecorded = true;
};

// For each row, the mark names in value order; nullptr ends a row that has only two marks. Row 0
// runs star2, star1, star, so a stored value of 2 selects "star".
const char* const ROW_MARKS[7][3] = {{"star2", "star1", "star"},    {"star3", "star4", "star5"},
                                     {"star6", "star7", nullptr},   {"star8", "star9", nullptr},
                                     {"star10", "star11", nullptr}, {"star12", "star13", nullptr},
                                     {"star14", "star15", nullptr}};

class ConfigMenuTest : public ::testing::Test {
protected:
    // The registry is swapped in before any node is created, so the model and the menu's lookups
    // all use it. root is made the default parent before the model and indicatorRoot are created.
    void SetUp() override {
        saved = CurrentResourceManager;
        CurrentResourceManager = &registry;
        SetDefaultParent(nullptr);
        root = CreateRootTransform();
        SetDefaultParent(root);
        BuildMenuModel({});
        indicatorRoot = new CTransform("indicatorRoot");
        // Construction comes after the model exists, since the menu looks up its nodes while it is
        // built.
        menuObject = std::make_unique<CConfigMenu>("menu", setting, indicatorRoot, CHandle(), "::the");
    }
    void TearDown() override {
        // The menu is destroyed while its registry is still current; only then is the previous
        // manager restored.
        menuObject.reset();
        SetDefaultParent(nullptr);
        CurrentResourceManager = saved;
    }
    // The model template, as the loader leaves it under the resource root,
    // without the nodes named in leaveOut ("Menu" leaves out the whole model).
    static void BuildMenuModel(const std::set<std::string>& leaveOut) {
        // Leaving out "Menu" builds nothing at all, which the missing-nodes test counts as 47
        // absent nodes.
        if (leaveOut.count("Menu"))
            return;
        // A left-out name yields nullptr. A child of that node is then created with no parent,
        // because NewNode skips AddChild, and the tests expect it to be reported missing too.
        auto Node = [&](const std::string& name, CTransform* parent, float x, float z) -> CTransform* {
            if (leaveOut.count(name))
                return nullptr;
            return NewNode(name, parent, x, z);
        };
        CTransform* menu = Node("Menu", nullptr, 0, 0);
        // Marks sit 60 apart across and 25 apart down; row 2, mark 1 is at (20, -60) and row 6,
        // mark 1 at (20, 40).
        for (int row = 0; row < 7; ++row)
            for (int i = 0; i < 3 && ROW_MARKS[row][i]; ++i)
                Node(ROW_MARKS[row][i], menu, -40.0f + 60.0f * float(i), -110.0f + 25.0f * float(row));
        // Each button's two faces share one place; the tests expect only one of them to be visible
        // at a time.
        Node("quit0", menu, -118, 135);
        Node("quit1", menu, -118, 135);
        Node("initialize0", menu, 0, 135);
        Node("initialize1", menu, 0, 135);
        Node("ok0", menu, 118, 135);
        Node("ok1", menu, 118, 135);
        // Authored a little off: the code puts the dialogs in their places.
        CTransform* quit = Node("dialogQuit", menu, 0, 0);
        CTransform* reset = Node("dialogInitialize", menu, 0, 0);
        // Button positions are local to the dialog. Once the quit dialog is moved to (70, 90), its
        // cancel button is at (30, 108) and its ok button at (110, 108), which are the points the
        // quit test clicks.
        for (auto [name, parent, x] : {std::tuple{"Quit_cancelOFF", quit, -40.0f},
                                       {"Quit_cancelOVER", quit, -40.0f},
                                       {"Quit_okOFF", quit, 40.0f},
                                       {"Quit_okOVER", quit, 40.0f},
                                       {"InitializecancelOFF", reset, -40.0f},
                                       {"InitializecancelOVER", reset, -40.0f},
                                       {"InitializeokOFF", reset, 40.0f},
                                       {"InitializeokOVER", reset, 40.0f}})
            Node(name, parent, x, 18);
        // Glyph templates are all placed at the origin; their drawn positions are checked through
        // the queued walk instead.
        for (int d = 0; d < 10; ++d)
            Node("n" + std::to_string(d), menu, 0, 0);
        Node("nKanma", menu, 0, 0);
        Node("nConma", menu, 0, 0);
        Node("nYen", menu, 0, 0);
        Node("nPercent", menu, 0, 0);
    }
    // The menu's vertical axis is the node's Z, with Y always 0.
    static CTransform* NewNode(const std::string& name, CTransform* parent, float x, float z) {
        CTransform* t = new CTransform(name.c_str());
        if (parent)
            parent->AddChild(t);
        t->SetTranslation(x, 0, z);
        return t;
    }
    // Finds the menu's scoped copy of a node; returns nullptr when it is absent or is not a
    // transform.
    CTransform* Scoped(const std::string& name) {
        return dynamic_cast<CTransform*>(registry.Find((name + "::the").c_str(), RT_TRANSFORM));
    }
    // Counts as shown only when the visible channel is exactly 1.
    bool Shown(const std::string& name) {
        CTransform* t = Scoped(name);
        return t && t->GetChannelValue(CTransform::TC_VISIBLE) == 1.0f;
    }
    // The window pixel of a menu point at 640 x 480 (1 unit a pixel).
    void PointAt(float menuX, float menuY) {
        // Menu (0, 0) is window pixel (320, 240). The conversion truncates, so menu -48 becomes
        // pixel 272.
        host.pointer.x = int32_t(menuX + 320);
        host.pointer.y = int32_t(menuY + 240);
    }
    // Opens the menu and steps it past its slide.
    void OpenAndSettle(uint32_t money = 0, float ratio = 0) {
        // Parks the pointer at (-300, -300) so the settling step hovers and clicks nothing, runs
        // 100 ms to finish the slide, then clears the logs so each test sees only its own effects.
        menuObject->Open(money, ratio);
        PointAt(-300, -300);
        ASSERT_TRUE(Step(100));
        host.cues.clear();
        host.queued.clear();
        host.walks = 0;
    }
    // One update, as the first of a frame-loop pass.
    bool Step(float dt) {
        // Update returns true while the menu stays open; the quit test expects false once quit is
        // confirmed.
        AdvanceFrameStamp();
        return menuObject->Update(host, dt);
    }
    bool Click(float menuX, float menuY) {
        // The button is held for exactly one step of 16.67 ms and released afterwards.
        PointAt(menuX, menuY);
        host.pointer.left = 1;
        bool result = Step(16.67f);
        host.pointer.left = 0;
        return result;
    }
    bool RightClick() {
        host.pointer.right = 1;
        bool result = Step(16.67f);
        host.pointer.right = 0;
        return result;
    }
    // Reads the scoped copy's place; its Z channel is used directly as the menu Y passed to
    // PointAt.
    float MarkX(int row, int i) { return Scoped(ROW_MARKS[row][i])->GetChannelValue(CTransform::TC_TRANSLATION_X); }
    float MarkY(int row, int i) { return Scoped(ROW_MARKS[row][i])->GetChannelValue(CTransform::TC_TRANSLATION_Z); }
    // The text the queued glyphs spell, left to right.
    static std::string QueuedText(std::vector<Queued> glyphs) {
        std::sort(glyphs.begin(), glyphs.end(), [](const Queued& a, const Queued& b) { return a.worldX < b.worldX; });
        std::string text;
        for (const Queued& q : glyphs)
            text += q.name.rfind("nKanma", 0) == 0 ? ',' : q.name.rfind("nConma", 0) == 0 ? '.' : q.name[1];
        return text;
    }

    // The manager that was current before SetUp, restored in TearDown.
    CResourceManager* saved = nullptr;
    CResourceManager registry;
    CTransform* root = nullptr;
    CTransform* indicatorRoot = nullptr;
    RecordingSetting setting;
    TestHost host;
    std::unique_ptr<CConfigMenu> menuObject;
};

TEST_F(ConfigMenuTest, BuildsClosedUnderItsParentWithTheQuarterTurnAndDialogsInPlace) {
    CTransform* t = menuObject->GetMenuTransform();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetParent(), indicatorRoot);
    EXPECT_FALSE(menuObject->IsOpen());
    // Closed, the instance sits at Z 20000 with a quarter turn about X and a scale of 100 at 640
    // wide.
    EXPECT_EQ(t->GetChannelValue(CTransform::TC_TRANSLATION_Z), 20000.0f);
    EXPECT_FLOAT_EQ(t->GetChannelValue(CTransform::TC_ROTATION_X), 1.5707963f);
    EXPECT_EQ(t->GetChannelValue(CTransform::TC_SCALE_X), 100.0f);
    EXPECT_FALSE(Shown("dialogQuit"));
    EXPECT_FALSE(Shown("dialogInitialize"));
    // The code moves the dialogs away from their authored (0, 0) places.
    EXPECT_EQ(Scoped("dialogQuit")->GetChannelValue(CTransform::TC_TRANSLATION_X), 70.0f);
    EXPECT_EQ(Scoped("dialogInitialize")->GetChannelValue(CTransform::TC_TRANSLATION_X), -45.0f);
    EXPECT_EQ(Scoped("dialogInitialize")->GetChannelValue(CTransform::TC_TRANSLATION_Z), 90.0f);
    EXPECT_EQ(Scoped("nYen")->GetChannelValue(CTransform::TC_TRANSLATION_X), 92.0f);
    EXPECT_EQ(Scoped("nPercent")->GetChannelValue(CTransform::TC_TRANSLATION_Z), 95.0f);
    const MenuRect& quit = menuObject->GetQuitDialog().GetRect();
    // The quit dialog reaches 90 to each side and 40 up and down from (70, 90), so x0 is -20 and
    // y1 is 130.
    EXPECT_EQ(quit.x0, -20.0f);
    EXPECT_EQ(quit.y1, 130.0f);
    for (const char* glyph : {"n0", "n5", "nKanma", "nConma"})
        EXPECT_FALSE(Shown(glyph)) << glyph;
}

TEST_F(ConfigMenuTest, OpeningShowsTheMarksOfTheSettingsAndSlidesInWithoutInput) {
    // Stored values 2, 1 and 1 in rows 0, 1 and 6 select "star", "star4" and "star15"; row 2 keeps
    // 0 and so shows "star6".
    setting.values[0] = 2;
    setting.values[1] = 1;
    setting.values[6] = 1;
    menuObject->Open(1234, 0.5f);
    EXPECT_TRUE(menuObject->IsOpen());
    EXPECT_TRUE(Shown("star"));
    EXPECT_FALSE(Shown("star2"));
    EXPECT_FALSE(Shown("star1"));
    EXPECT_TRUE(Shown("star4"));
    EXPECT_TRUE(Shown("star6"));
    EXPECT_FALSE(Shown("star7"));
    EXPECT_TRUE(Shown("star15"));
    EXPECT_FALSE(Shown("star14"));

    // 50 ms in: halfway, a quarter of the distance left; a click is ignored.
    PointAt(MarkX(2, 1), MarkY(2, 1));
    host.pointer.left = 1;
    ASSERT_TRUE(Step(50));
    CTransform* t = menuObject->GetMenuTransform();
    // Halfway through in time, a quarter of the distance is left, so -16000 implies the slide
    // starts at -64000.
    EXPECT_FLOAT_EQ(t->GetChannelValue(CTransform::TC_TRANSLATION_X), -16000.0f);
    EXPECT_EQ(host.cues, std::vector<std::string>{"open"});
    EXPECT_TRUE(setting.calls.empty());
    EXPECT_TRUE(host.queued.empty());
    ASSERT_TRUE(Step(49));
    EXPECT_TRUE(setting.calls.empty());
    // From 100 ms the panel stands and clicks count; "open" plays once.
    ASSERT_TRUE(Step(1));
    EXPECT_EQ(t->GetChannelValue(CTransform::TC_TRANSLATION_X), 0.0f);
    EXPECT_EQ(setting.calls, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(host.cues, (std::vector<std::string>{"open", "kettei"}));
}

TEST_F(ConfigMenuTest, EveryMarkCallsItsRowsSetterWithItsIndexEvenWhenAlreadySelected) {
    OpenAndSettle();
    for (int row = 0; row < 7; ++row)
        for (int i = 0; i < 3 && ROW_MARKS[row][i]; ++i) {
            SCOPED_TRACE(ROW_MARKS[row][i]);
            setting.calls.clear();
            host.cues.clear();
            // A corner of the mark's 16 x 16 square.
            ASSERT_TRUE(Click(MarkX(row, i) - 8, MarkY(row, i) + 7.5f));
            EXPECT_EQ(setting.calls, (std::vector<std::pair<int, int>>{{row, i}}));
            EXPECT_EQ(host.cues, std::vector<std::string>{"kettei"});
            EXPECT_TRUE(Shown(ROW_MARKS[row][i]));
            // Again on the mark now selected: the setter is called again.
            ASSERT_TRUE(Click(MarkX(row, i), MarkY(row, i)));
            // No second "selected" check blocks this: two clicks give two setter calls.
            EXPECT_EQ(setting.calls.size(), 2u);
        }
    // Just outside a square, or without a click, nothing is set.
    setting.calls.clear();
    ASSERT_TRUE(Click(MarkX(0, 0) + 8, MarkY(0, 0)));
    // Hovering with no button pressed changes no setting.
    PointAt(MarkX(0, 0), MarkY(0, 0));
    ASSERT_TRUE(Step(16));
    EXPECT_TRUE(setting.calls.empty());
}

TEST_F(ConfigMenuTest, ARefusedValueShowsTheOldMark) {
    OpenAndSettle();
    // The menu rereads the getter after setting a value, so the refused 2 leaves index 0, "star3",
    // visible.
    setting.refuse[1] = true;
    ASSERT_TRUE(Click(MarkX(1, 2), MarkY(1, 2)));
    EXPECT_EQ(setting.calls, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_TRUE(Shown("star3"));
    EXPECT_FALSE(Shown("star5"));
}

TEST_F(ConfigMenuTest, QuitAsksFirstAndEndsOnlyWhenConfirmed) {
    OpenAndSettle();
    // (-118, 135) is the place of the quit button.
    ASSERT_TRUE(Click(-118, 135));
    EXPECT_TRUE(menuObject->GetQuitDialog().IsShown());
    EXPECT_EQ(host.cues, std::vector<std::string>{"kettei"});
    // With the dialog up the panel takes no clicks.
    ASSERT_TRUE(Click(MarkX(0, 2), MarkY(0, 2)));
    EXPECT_TRUE(setting.calls.empty());
    // A right click cancels.
    host.cues.clear();
    ASSERT_TRUE(RightClick());
    EXPECT_FALSE(menuObject->GetQuitDialog().IsShown());
    EXPECT_EQ(host.cues, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(menuObject->IsOpen());
    // The dialog's cancel button (dialog at (70, 90), button at (-40, 18)).
    ASSERT_TRUE(Click(-118, 135));
    host.cues.clear();
    // Cancel is at 70 - 40 and 90 + 18.
    ASSERT_TRUE(Click(30, 108));
    EXPECT_FALSE(menuObject->GetQuitDialog().IsShown());
    EXPECT_EQ(host.cues, std::vector<std::string>{"cancel"});
    // Its ok button: the menu closes, a second's pause, then the end.
    ASSERT_TRUE(Click(-118, 135));
    host.cues.clear();
    // Confirming makes Update return false, plays one cue and asks the host for one 1000 ms wait.
    EXPECT_FALSE(Click(110, 108));
    EXPECT_EQ(host.cues, std::vector<std::string>{"kettei"});
    EXPECT_EQ(host.waits, std::vector<int>{1000});
    EXPECT_FALSE(menuObject->IsOpen());
    EXPECT_TRUE(setting.clearMode.empty());
}

TEST_F(ConfigMenuTest, ResetSetsClearModeOnlyWhenConfirmedAndKeepsTheMenuOpen) {
    OpenAndSettle();
    // A right click on the main panel does nothing.
    ASSERT_TRUE(RightClick());
    EXPECT_TRUE(host.cues.empty());
    ASSERT_TRUE(Click(0, 135));
    EXPECT_TRUE(menuObject->GetResetDialog().IsShown());
    host.cues.clear();
    // Dialog at (-45, 90): cancel at (-85, 108), ok at (-5, 108).
    ASSERT_TRUE(Click(-85, 108));
    EXPECT_EQ(host.cues, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(setting.clearMode.empty());
    ASSERT_TRUE(Click(0, 135));
    host.cues.clear();
    // -45 + 40 and 90 + 18 give the reset dialog's ok button.
    ASSERT_TRUE(Click(-5, 108));
    EXPECT_EQ(host.cues, std::vector<std::string>{"kettei"});
    EXPECT_EQ(setting.clearMode, std::vector<bool>{true});
    EXPECT_FALSE(menuObject->GetResetDialog().IsShown());
    EXPECT_TRUE(menuObject->IsOpen());
    // Unlike quit, confirming a reset closes only the dialog and asks for no wait.
    EXPECT_TRUE(host.waits.empty());
}

TEST_F(ConfigMenuTest, OkClosesTheMenu) {
    OpenAndSettle();
    // The ok button reaches 55 across and 16 up and down from (118, 135), so (172, 119) is just
    // inside its low corner.
    ASSERT_TRUE(Click(118 + 54, 135 - 16));
    EXPECT_EQ(host.cues, std::vector<std::string>{"kettei"});
    EXPECT_FALSE(menuObject->IsOpen());
}

TEST_F(ConfigMenuTest, HoverFacesFollowThePointerAndOnlyTheDialogsReactWhileOneIsUp) {
    OpenAndSettle();
    EXPECT_TRUE(Shown("quit0"));
    EXPECT_FALSE(Shown("quit1"));
    PointAt(-118, 135);
    ASSERT_TRUE(Step(16));
    EXPECT_FALSE(Shown("quit0"));
    EXPECT_TRUE(Shown("quit1"));
    EXPECT_TRUE(Shown("ok0"));
    PointAt(118, 135);
    ASSERT_TRUE(Step(16));
    EXPECT_TRUE(Shown("quit0"));
    EXPECT_FALSE(Shown("quit1"));
    EXPECT_TRUE(Shown("ok1"));
    // A dialog up: the panel's buttons keep their faces, the dialog's follow.
    ASSERT_TRUE(Click(0, 135));
    PointAt(-118, 135);
    ASSERT_TRUE(Step(16));
    EXPECT_TRUE(Shown("quit0"));
    EXPECT_TRUE(Shown("initialize1"));
    EXPECT_TRUE(Shown("InitializeokOFF"));
    PointAt(-5, 108);
    ASSERT_TRUE(Step(16));
    EXPECT_TRUE(Shown("InitializeokOVER"));
    EXPECT_FALSE(Shown("InitializeokOFF"));
    EXPECT_TRUE(Shown("InitializecancelOFF"));
}

TEST_F(ConfigMenuTest, MoneyAndShareAreDrawnRightAlignedWithAPlaceForEveryGlyph) {
    // A ratio of 0.1111 is shown as the share "11.11", that is, the ratio times 100 with two
    // decimals.
    OpenAndSettle(1111111, 0.1111f);
    ASSERT_TRUE(Step(16));
    // "1,111,111" then "11.11": every glyph its own node at its own place.
    std::vector<Queued> money, share;
    for (const Queued& q : host.queued)
        (std::abs(q.worldZ - 75.0f) < 0.01f ? money : share).push_back(q);
    ASSERT_EQ(money.size(), 9u);
    ASSERT_EQ(share.size(), 5u);
    for (const Queued& q : share)
        EXPECT_NEAR(q.worldZ, 95.0f, 0.01f);
    // Right to left from x = 80: digits 12 wide, marks 6, each centred.
    const float moneyX[9] = {74, 62, 50, 41, 32, 20, 8, -1, -10};
    for (size_t i = 0; i < money.size(); ++i)
        EXPECT_NEAR(money[i].worldX, moneyX[i], 0.01f) << i;
    const float shareX[5] = {74, 62, 53, 44, 32};
    for (size_t i = 0; i < share.size(); ++i)
        EXPECT_NEAR(share[i].worldX, shareX[i], 0.01f) << i;
    EXPECT_EQ(QueuedText(money), "1,111,111");
    EXPECT_EQ(QueuedText(share), "11.11");
    // All in one walk that records the camera; hidden again afterwards.
    EXPECT_EQ(host.walks, 1);
    EXPECT_TRUE(host.cameraRecorded);
    EXPECT_FALSE(Shown("n1"));
    // Glyphs are placed under a "MenuGlyphs" node, which is hidden again once the walk is done, as
    // are its children.
    EXPECT_FALSE(Shown("MenuGlyphs"));
    ASSERT_NE(Scoped("MenuGlyphs"), nullptr);
    for (CHandle h : Scoped("MenuGlyphs")->GetChildren()) {
        CTransform* glyph = dynamic_cast<CTransform*>(NodeHandles().Resolve(h));
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->GetChannelValue(CTransform::TC_VISIBLE), 0.0f) << glyph->GetName();
    }
    // The next update reuses the same nodes.
    const int32_t transforms = TransformHandles().SlotCount();
    host.queued.clear();
    ASSERT_TRUE(Step(16));
    EXPECT_EQ(host.queued.size(), 14u);
    EXPECT_EQ(TransformHandles().SlotCount(), transforms);
}

TEST_F(ConfigMenuTest, MoneyAboveAHundredMillionShowsAsAHundredMillion) {
    const struct {
        uint32_t money;
        const char* shown;
    } cases[] = {{0, "0"},
                 {1234567, "1,234,567"},
                 {100000000, "100,000,000"},
                 {100000001, "100,000,000"},
                 {4294967295u, "100,000,000"}};
    for (const auto& c : cases) {
        // Opens an already open menu for each later case; each case counts only the glyphs of its
        // own step.
        OpenAndSettle(c.money, 0);
        ASSERT_TRUE(Step(16));
        std::vector<Queued> money;
        for (const Queued& q : host.queued)
            if (std::abs(q.worldZ - 75.0f) < 0.01f)
                money.push_back(q);
        EXPECT_EQ(QueuedText(money), c.shown) << c.money;
        // The display is capped at 100,000,000, but the stored amount is kept unchanged.
        EXPECT_EQ(menuObject->GetMoney(), c.money);
    }
}

TEST_F(ConfigMenuTest, WindowPointsBecomeMenuUnitsByTheWindowWidth) {
    // The menu coordinate is (pixel - size / 2) * 640 / width on both axes; at 800 x 800, (525,
    // 400) gives (125 * 0.8, 0) = (100, 0), and at 1200, y 1200 gives 600 * 640 / 1200 = 320.
    const struct {
        int width, height;
        float x, y, menuX, menuY;
    } cases[] = {
        {640, 480, 320, 240, 0, 0},      {640, 480, 0, 0, -320, -240},  {800, 800, 525, 400, 100, 0},
        {1200, 1200, 600, 1200, 0, 320}, {800, 800, 400, 275, 0, -100},
    };
    for (const auto& c : cases) {
        setting.SetSize(c.width, c.height);
        float mx, my;
        menuObject->ScreenToMenu(c.x, c.y, mx, my);
        EXPECT_FLOAT_EQ(mx, c.menuX) << c.width;
        EXPECT_FLOAT_EQ(my, c.menuY) << c.width;
    }
    // The panel at 640 x 480: (128, 80) to (512, 400), high edges outside.
    setting.SetSize(640, 480);
    // These pixels are menu (-192, -160) to (192, 160) at 640 x 480; the high edges are outside.
    EXPECT_TRUE(menuObject->ContainsPoint(128, 80));
    EXPECT_TRUE(menuObject->ContainsPoint(511, 399));
    EXPECT_FALSE(menuObject->ContainsPoint(512, 200));
    EXPECT_FALSE(menuObject->ContainsPoint(300, 400));
    EXPECT_FALSE(menuObject->ContainsPoint(127, 200));
    // A window of no width has no panel.
    setting.SetSize(0, 0);
    EXPECT_FALSE(menuObject->ContainsPoint(0, 0));
    // Each update scales the instance by the width.
    setting.SetSize(800, 800);
    OpenAndSettle();
    // At 800 wide the scale is 100 * 800 / 640 = 125.
    EXPECT_EQ(menuObject->GetMenuTransform()->GetChannelValue(CTransform::TC_SCALE_Y), 125.0f);
}

// Every node the menu reads is looked for when it is built; what the model
// lacks is named, so that set-up ends instead of a missing mark or button
// answering (0, 0) at the panel's centre.
TEST_F(ConfigMenuTest, NodesTheModelLacksAreNamedWhenBuilt) {
    EXPECT_TRUE(menuObject->GetMissingNodes().empty());
    struct Case {
        std::set<std::string> leaveOut;
        // Lookups are checked in the order the menu makes them: ok1 before nPercent before
        // Quit_okOVER.
        std::vector<std::string> missing; // first few, in the order looked for
        size_t count;
    } cases[] = {
        {{"star9", "ok0"}, {"star9::the", "ok0::the"}, 2},
        {{"ok1", "Quit_okOVER", "n7", "nConma", "nPercent"},
         {"ok1::the", "nPercent::the", "Quit_okOVER::the", "n7::the", "nConma::the"}, 5},
        // A dialog's node, and with it the buttons under it.
        {{"dialogInitialize"},
         {"dialogInitialize::the", "InitializecancelOFF::the", "InitializecancelOVER::the", "InitializeokOFF::the",
          "InitializeokOVER::the"},
         5},
        // No model at all: the instance's top and every node below it.
        {{"Menu"}, {"Menu::the", "star2::the", "star1::the"}, 47},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh registry and root. The inner block destroys the menu before the
        // fixture's registry and root are put back.
        CResourceManager other;
        CurrentResourceManager = &other;
        SetDefaultParent(nullptr);
        CTransform* otherRoot = CreateRootTransform();
        SetDefaultParent(otherRoot);
        BuildMenuModel(c.leaveOut);
        CTransform* parent = new CTransform("indicatorRoot");
        {
            CConfigMenu lacking("lacking", setting, parent, CHandle(), "::the");
            const std::vector<std::string>& missing = lacking.GetMissingNodes();
            ASSERT_EQ(missing.size(), c.count) << *c.leaveOut.begin();
            for (size_t i = 0; i < c.missing.size(); ++i)
                EXPECT_EQ(missing[i], c.missing[i]) << *c.leaveOut.begin();
        }
        SetDefaultParent(root);
        CurrentResourceManager = &registry;
    }
}

} // namespace

namespace {

TEST_F(ConfigMenuTest, AButtonWithoutAHoverFaceAlwaysShowsItsNormalFace) {
    // An empty hover name gives the button no hover face. Its area is half-open, x in [63, 173)
    // and y in [119, 151).
    CMenuButton plain("ok0::the", "", 55, 16); // around (118, 135)
    // Both faces are hidden first, so the checks below show that HitTest itself makes the normal
    // face visible.
    Scoped("ok0")->SetVisible(0);
    Scoped("ok1")->SetVisible(0);
    const struct {
        float x, y;
        bool clicked;
        int result;
    } cases[] = {
        {63, 119, true, 0},   {172.9f, 150.9f, true, 0}, {173, 135, true, -1},
        {118, 151, true, -1}, {118, 135, false, -1},
    };
    for (const auto& c : cases) {
        // 0 means clicked inside; -1 means outside, or inside with no click.
        EXPECT_EQ(plain.HitTest(c.x, c.y, c.clicked), c.result) << c.x << ", " << c.y;
        EXPECT_TRUE(Shown("ok0"));
        EXPECT_FALSE(Shown("ok1")); // not its hover face
    }
}

} // namespace
