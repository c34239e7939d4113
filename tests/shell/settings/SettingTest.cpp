/*
 * Tests the settings object against two fakes. FakeHost gives a fixed 1366 x 769 screen and
 * collects log lines. FakeSystem records each call the settings object makes into it, with the
 * window config and mode as they stand during that call. The Setting fixture wires one CSetting to
 * both. Its Run helper deletes the launch config file before each setter, so the file's presence
 * afterwards shows whether that setter saved. Tests cover the defaults, the sizes for each mode
 * and config, which setters call and save, rollback of refused mode changes, screen-saver runs
 * that write nothing, and how config and state files are loaded, refused, copied or left alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/archive/ArchiveStream.h"
#include "shell/settings/Setting.h"
#include "shell/settings/SettingHost.h"
#include "shell/settings/SettingSystem.h"
#include "shell/state/StateFile.h"
#include "tests/shell/support/ScratchFolder.h"

namespace {

// Fixed screen size and a switchable Windows 9x flag. Each constructed CSetting reads these from
// the host, and the tests check the values derived from them.
class FakeHost : public ISettingHost {
public:
    int GetScreenWidth() override { return 1366; }
    int GetScreenHeight() override { return 769; }
    bool IsWindows9x() override { return windows9x; }
    // Log lines are kept in order, so tests can count them and search their text.
    void WriteLog(const char* line) override { log.push_back(line); }
    bool windows9x = false;
    std::vector<std::string> log;
};

// Records every call the settings object makes, with the settings as they
// stand during the call.
class FakeSystem : public ISettingSystem, ICameraModeSwitch, IClothRefresh, ISoundSwitch {
public:
    explicit FakeSystem(ISetting& setting) : m_setting(setting) {}

    // The logged text holds the config and the mode read back from the setting at call time. A
    // refused change therefore shows up as two applies: one with the new value and one with the
    // old.
    bool ApplyWindowMode() override {
        calls.push_back("apply " + std::to_string(m_setting.GetWindowConfig()) + " " +
                        std::to_string(m_setting.GetWindowMode()));
        // Results are consumed first in, first out; once the queue is empty every apply succeeds.
        return applyResults.empty() ? true : Pop();
    }
    void PostTopmost(bool topmost) override { calls.push_back(topmost ? "topmost 1" : "topmost 0"); }
    ICameraModeSwitch* GetCameraModeSwitch() override { return this; }
    IClothRefresh* GetClothRefresh() override { return this; }
    ISoundSwitch* GetSoundSwitch() override { return this; }
    void SetAuto(bool automatic) override { calls.push_back(automatic ? "camera auto" : "camera manual"); }
    void RefreshCloth() override { calls.push_back("refresh cloth"); }
    void SetEnabled(bool enabled) override { calls.push_back(enabled ? "sound on" : "sound off"); }

    // Hands back whatever the test put in saved, so a save writes exactly that state.
    void CaptureState(CSavedState& state) override {
        calls.push_back("capture");
        state = saved;
    }
    void RestoreState(const CSavedState& state, uint32_t version) override {
        calls.push_back("restore");
        restored = state;
        restoredVersion = version;
    }

    std::vector<std::string> calls;
    std::vector<bool> applyResults;
    CSavedState saved;
    CSavedState restored;
    uint32_t restoredVersion = 0;

private:
    // Takes the front result and removes it, so {false, true} refuses the first apply and accepts
    // the second.
    bool Pop() {
        bool result = applyResults.front();
        applyResults.erase(applyResults.begin());
        return result;
    }
    ISetting& m_setting;
};

bool FileExists(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (file)
        std::fclose(file);
    return file != nullptr;
}

// ASSERT_NE returns only from this helper on failure, and the test goes on.
void WriteBytes(const char* path, const std::string& bytes) {
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The member order matters: setting is built from host, and system holds a reference to setting.
class Setting : public ScratchFolderTest {
protected:
    // Runs a setter with no settings file present and reports what happened.
    template <class F>
    std::vector<std::string> Run(F change, bool& wrote) {
        // Removing the file first makes wrote report only this setter's save, not an earlier one.
        std::remove(LAUNCH_CONFIG_FILE_NAME);
        system.calls.clear();
        change();
        wrote = FileExists(LAUNCH_CONFIG_FILE_NAME);
        return system.calls;
    }

    FakeHost host;
    CSetting setting{"setting", host};
    FakeSystem system{setting};
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(Setting, ConstructedWithDefaultsAndRegistered) {
    // 683 and 384 equal 1366/2 and 769/2 in integer division; the odd fake height makes any
    // rounding visible.
    const int32_t want[LC_COUNT] = {0, 0, 0, 0, 0, 683, 384, 1, 1, 1, 0};
    for (int i = 0; i < LC_COUNT; ++i)
        EXPECT_EQ(setting.GetLaunchConfig().values[i], want[i]) << i;
    EXPECT_FALSE(setting.IsNoSave());
    EXPECT_FALSE(setting.IsWindows9x());
    EXPECT_TRUE(setting.IsSoundOn() && setting.IsCameraAuto() && setting.IsQuillombMode());
    EXPECT_FALSE(setting.GetClearMode());
    EXPECT_FALSE(FileExists(LAUNCH_CONFIG_FILE_NAME)); // construction writes nothing

    // Construction alone has put the object into the console registry under its given name.
    auto range = ConsoleObjectRegistry().equal_range("setting");
    ASSERT_NE(range.first, range.second);
    EXPECT_EQ(range.first->second, static_cast<CConsoleObject*>(&setting));
    EXPECT_TRUE(setting.HandleCommand(std::cout, "select", {}));

    // Set before the next construction, so the second object sees a 9x host from the start.
    host.windows9x = true;
    {
        CSetting other("", host);
        EXPECT_TRUE(other.IsWindows9x());
        // On that host the reset defaults give window mode 1 rather than the 0 found above.
        other.ResetDefaults(false);
        EXPECT_EQ(other.GetWindowMode(), 1);
    }
}

TEST_F(Setting, SizesByModeAndConfig) {
    struct Case {
        int mode, config, width, height;
    };
    // Mode 0 gives square sizes, while modes 1 and 2 share the same 4:3 or 5:4 sizes for each
    // config.
    const Case cases[] = {
        {0, 0, 640, 640}, {0, 1, 800, 800},   {0, 2, 1200, 1200}, {1, 0, 640, 480},
        {1, 1, 800, 600}, {1, 2, 1280, 1024}, {2, 2, 1280, 1024}, {2, 0, 640, 480},
    };
    setting.SetSystem(&system);
    for (const Case& c : cases) {
        setting.SetWindowMode(c.mode);
        setting.SetWindowConfig(c.config);
        EXPECT_EQ(setting.GetWidth(), c.width) << c.mode << "/" << c.config;
        EXPECT_EQ(setting.GetHeight(), c.height) << c.mode << "/" << c.config;
        EXPECT_EQ(setting.IsFullscreen(), c.mode == 2);
        EXPECT_EQ(setting.IsWindowClip(), c.mode == 0);
    }
}

// The position is stored as a centre. For example, 100,50 on 640 x 640 is centre (420, 370), and
// at 1200 x 1200 the left becomes 420 - 600 = -180.
TEST_F(Setting, PositionKeepsTheCentreAcrossSizes) {
    setting.SetPosition(100, 50); // 640 x 640
    EXPECT_EQ(setting.GetLeft(), 100);
    EXPECT_EQ(setting.GetTop(), 50);
    setting.SetWindowConfig(2); // 1200 x 1200, same centre (420, 370)
    EXPECT_EQ(setting.GetLeft(), 420 - 600);
    EXPECT_EQ(setting.GetTop(), 370 - 600);
    EXPECT_EQ(setting.GetLaunchConfig().values[LC_INIT_X], 420);
}

TEST_F(Setting, SettersCallAndSaveAsTheyShould) {
    setting.SetSystem(&system);
    bool wrote = false;

    // Topmost saves and posts only when the value changes; false is already the current value
    // here.
    EXPECT_EQ(Run([&] { setting.SetTopmost(false); }, wrote), Calls{});
    EXPECT_FALSE(wrote);
    EXPECT_EQ(Run([&] { setting.SetTopmost(true); }, wrote), Calls{"topmost 1"});
    EXPECT_TRUE(wrote && setting.IsTopmost());

    // The sound, camera, dress, fix and clear setters write even when nothing changes.
    EXPECT_EQ(Run([&] { setting.SetSoundOn(true); }, wrote), Calls{"sound on"});
    EXPECT_TRUE(wrote);
    EXPECT_EQ(Run([&] { setting.SetSoundOn(false); }, wrote), Calls{"sound off"});
    EXPECT_TRUE(wrote && !setting.IsSoundOn());
    EXPECT_EQ(Run([&] { setting.SetCameraAuto(false); }, wrote), Calls{"camera manual"});
    EXPECT_TRUE(wrote && !setting.IsCameraAuto());
    // Quillomb mode is already on, so turning it on writes but refreshes nothing. Turning it off
    // refreshes the cloth.
    EXPECT_EQ(Run([&] { setting.SetQuillombMode(true); }, wrote), Calls{});
    EXPECT_TRUE(wrote);
    EXPECT_EQ(Run([&] { setting.SetQuillombMode(false); }, wrote), Calls{"refresh cloth"});
    EXPECT_TRUE(wrote && !setting.IsQuillombMode());
    EXPECT_EQ(Run([&] { setting.SetFixed(true); }, wrote), Calls{});
    EXPECT_TRUE(wrote && setting.IsFixed());
    EXPECT_EQ(Run([&] { setting.SetClearMode(true); }, wrote), Calls{});
    EXPECT_TRUE(wrote && setting.GetClearMode());

    // Moving the window saves nothing by itself.
    EXPECT_EQ(Run([&] { setting.SetPosition(10, 10); }, wrote), Calls{});
    EXPECT_FALSE(wrote);

    EXPECT_EQ(Run([&] { setting.SetWindowConfig(0); }, wrote), Calls{});
    EXPECT_FALSE(wrote);
    // "apply 1 0" shows that the new config is in place before the system applies it.
    EXPECT_EQ(Run([&] { setting.SetWindowConfig(1); }, wrote), Calls{"apply 1 0"});
    EXPECT_TRUE(wrote);
    EXPECT_EQ(Run([&] { setting.SetWindowMode(2); }, wrote), Calls{"apply 1 2"});
    EXPECT_TRUE(wrote);
    // Values the file could not hold are not taken.
    EXPECT_EQ(Run([&] { setting.SetWindowMode(3); }, wrote), Calls{});
    EXPECT_EQ(Run([&] { setting.SetWindowConfig(-1); }, wrote), Calls{});
    EXPECT_FALSE(wrote);
    EXPECT_EQ(setting.GetWindowConfig(), 1);
    EXPECT_EQ(setting.GetWindowMode(), 2);

    // What is written is what the next start reads.
    ASSERT_TRUE(setting.SaveConfig());
    CLaunchConfig reread;
    ASSERT_TRUE(LoadLaunchConfig(reread));
    for (int i = 0; i < LC_COUNT; ++i)
        EXPECT_EQ(reread.values[i], setting.GetLaunchConfig().values[i]) << i;
}

TEST_F(Setting, RefusedModeChangePutsTheOldValueBack) {
    setting.SetSystem(&system);
    // The first apply, with config 2, is refused and the old 0 is applied again. With {false,
    // false}, even that second apply fails, yet the mode still reads 0.
    system.applyResults = {false, true};
    bool wrote = false;
    EXPECT_EQ(Run([&] { setting.SetWindowConfig(2); }, wrote), (Calls{"apply 2 0", "apply 0 0"}));
    EXPECT_TRUE(wrote);
    EXPECT_EQ(setting.GetWindowConfig(), 0);
    system.applyResults = {false, false};
    EXPECT_EQ(Run([&] { setting.SetWindowMode(1); }, wrote), (Calls{"apply 0 1", "apply 0 0"}));
    EXPECT_EQ(setting.GetWindowMode(), 0);
}

TEST_F(Setting, ScreenSaverRunWritesNothing) {
    setting.SetSystem(&system);
    // After this, setters still reach the system, but nothing goes to disk.
    setting.EnterScreenSaverMode();
    EXPECT_TRUE(setting.IsFullscreen());
    EXPECT_TRUE(setting.IsCameraAuto());
    EXPECT_TRUE(setting.IsNoSave());
    // Starts as true so that Run must set it false.
    bool wrote = true;
    EXPECT_EQ(Run([&] { setting.SetSoundOn(false); }, wrote), Calls{"sound off"});
    EXPECT_FALSE(wrote);
    Run([&] { setting.SetClearMode(false); }, wrote);
    EXPECT_FALSE(wrote);
    // Both saves report success while writing no file.
    EXPECT_TRUE(setting.SaveConfig());
    EXPECT_FALSE(FileExists(LAUNCH_CONFIG_FILE_NAME));
    EXPECT_TRUE(setting.SaveState());
    EXPECT_FALSE(FileExists(STATE_FILE_NAME));
    // Calls were cleared by the last Run; none since shows that SaveState did not even capture.
    EXPECT_EQ(system.calls, Calls{});
}

TEST_F(Setting, RejectedConfigFileIsReplacedByDefaults) {
    // What the application controller does when the read fails.
    auto start = [&] {
        // A failed load replaces every value with the defaults, not just the bad one, and writes
        // them out at once.
        if (!setting.LoadConfig()) {
            setting.ResetDefaults(true);
            setting.SaveConfig();
        }
    };
    start(); // no file at all
    const std::string defaults = ReadFileBytes(LAUNCH_CONFIG_FILE_NAME);
    // The first start, with no file, must have written one.
    ASSERT_NE(defaults, "<missing>");

    // Both setters save, so the file now differs from the defaults.
    setting.SetSoundOn(false);
    setting.SetFixed(true);
    std::string text = ReadFileBytes(LAUNCH_CONFIG_FILE_NAME);
    const size_t at = text.find("WindowConfig");
    ASSERT_NE(at, std::string::npos);
    // The value is taken to sit on the line after its key. Writing 3 there puts in a config the
    // setter itself refuses.
    text[text.find('\n', at) + 1] = '3'; // WindowConfig 3
    WriteBytes(LAUNCH_CONFIG_FILE_NAME, text);
    start();
    // Rewriting the defaults also undoes the sound and fixed changes.
    EXPECT_EQ(ReadFileBytes(LAUNCH_CONFIG_FILE_NAME), defaults);
    EXPECT_TRUE(setting.IsSoundOn());
    EXPECT_FALSE(setting.IsFixed());
}

TEST_F(Setting, StateRoundTripThroughTheSystem) {
    setting.SetSystem(&system);
    // A missing state file counts as a fresh start: success, with no restore call.
    EXPECT_TRUE(setting.LoadState()); // no file yet: fresh state
    EXPECT_EQ(system.calls, Calls{});

    system.saved.cameraDistance = 410.0f;
    system.saved.cameraInterest[1] = 75.0f;
    system.saved.money = 9800;
    // An item name the program may not know must still round-trip unchanged.
    system.saved.items = {{"bed", 1}, {"unknownThing", 2}};
    EXPECT_TRUE(setting.SaveState());
    // The save goes through a temporary file that must not be left behind.
    EXPECT_FALSE(FileExists("tavelune.dat.tmp"));
    EXPECT_TRUE(setting.LoadState());
    EXPECT_EQ(system.calls, (Calls{"capture", "restore"}));
    EXPECT_EQ(system.restoredVersion, STATE_FILE_VERSION);
    EXPECT_EQ(system.restored.cameraDistance, 410.0f);
    EXPECT_EQ(system.restored.cameraInterest[1], 75.0f);
    EXPECT_EQ(system.restored.money, 9800u);
    ASSERT_EQ(system.restored.items.size(), 2u);
    EXPECT_EQ(system.restored.items[1].name, "unknownThing");
    EXPECT_EQ(system.restored.items[1].stateCode, 2u);
}

// A refused state file is neither loaded nor written over at shut-down, and
// a copy of it is kept at once under a name of its own, which no later
// refusal takes.
TEST_F(Setting, RefusedStateFileIsKeptAtShutDownAndCopiedUnderAFreeName) {
    // Three byte runs the loader refuses. The scratch folder outlives each loop pass, so each
    // refusal's copy takes the next free number.
    CArchiveWriter newer;
    newer.WriteUInt32(0x10001);
    newer.WriteFloat(1.0f);
    const std::string tooNew(newer.GetBytes().begin(), newer.GetBytes().end());
    const std::string truncated("\x00\x00\x01\x00\x00\x00", 6);
    const struct {
        std::string bytes;
        const char* copy;
    } refusals[] = {{tooNew, "tavelune-unread-1.dat"},
                    {truncated, "tavelune-unread-2.dat"},
                    {std::string(300, '\xff'), "tavelune-unread-3.dat"}};
    for (const auto& refusal : refusals) {
        CSetting fresh("", host);
        FakeSystem freshSystem(fresh);
        fresh.SetSystem(&freshSystem);
        WriteBytes(STATE_FILE_NAME, refusal.bytes);
        EXPECT_FALSE(fresh.WasStateRefused());
        // A refused file returns false and marks the setting refused; the fresh state is never
        // restored.
        EXPECT_FALSE(fresh.LoadState());
        EXPECT_TRUE(fresh.WasStateRefused());
        EXPECT_EQ(fresh.GetRefusedStateCopy(), refusal.copy);
        // Once refused, the shut-down save declines and leaves the original bytes in place.
        EXPECT_FALSE(fresh.SaveState()); // the shut-down save
        EXPECT_EQ(freshSystem.calls, Calls{});
        EXPECT_EQ(ReadFileBytes(STATE_FILE_NAME), refusal.bytes);
    }
    // All three copies are checked after the loop, so earlier ones must survive later refusals.
    for (const auto& refusal : refusals)
        EXPECT_EQ(ReadFileBytes((GetFolder() / refusal.copy).string().c_str()), refusal.bytes) << refusal.copy;
}

// The screen saver stores no ClearMode and shows no box: over a state file
// it cannot load it runs a new game, with the file left as it is and no
// copy made, for the next normal start to report.
TEST_F(Setting, ScreenSaverRunOverARefusedStateFileStartsAFreshGameAndKeepsTheFile) {
    // The screen saver treats each refused run as a fresh game: load succeeds, nothing is marked
    // refused, and no copy is made.
    CArchiveWriter newer;
    newer.WriteUInt32(0x10001);
    const std::string refused[] = {
        std::string(newer.GetBytes().begin(), newer.GetBytes().end()),
        std::string("\x00\x00\x01\x00\x00\x00", 6),
        std::string(300, '\xff'),
    };
    for (const std::string& bytes : refused) {
        SCOPED_TRACE(bytes.size());
        CSetting saver("", host);
        FakeSystem saverSystem(saver);
        saver.SetSystem(&saverSystem);
        saver.EnterScreenSaverMode();
        WriteBytes(STATE_FILE_NAME, bytes);
        EXPECT_TRUE(saver.LoadState());
        EXPECT_FALSE(saver.WasStateRefused());
        EXPECT_EQ(saver.GetRefusedStateCopy(), "");
        // Its save succeeds without capturing, so the refused file stays for the next normal
        // start.
        EXPECT_TRUE(saver.SaveState());
        EXPECT_EQ(saverSystem.calls, Calls{});
        EXPECT_EQ(ReadFileBytes(STATE_FILE_NAME), bytes);
        EXPECT_FALSE(FileExists((GetFolder() / "tavelune-unread-1.dat").string().c_str()));
    }
}

TEST_F(Setting, FilesLiveInTheDataFolderNotTheCurrentOne) {
    namespace fs = std::filesystem;
    setting.SetSystem(&system);
    system.saved.money = 500;
    // The working directory changes to a new subfolder. Files must still go to GetFolder(), not
    // here.
    fs::create_directory("elsewhere");
    fs::current_path("elsewhere");
    // The fixed setter always saves, so the config file is written too.
    setting.SetFixed(true);
    ASSERT_TRUE(setting.SaveState());
    EXPECT_FALSE(fs::exists(LAUNCH_CONFIG_FILE_NAME));
    EXPECT_FALSE(fs::exists(STATE_FILE_NAME));
    EXPECT_TRUE(fs::exists(GetFolder() / LAUNCH_CONFIG_FILE_NAME));
    EXPECT_TRUE(fs::exists(GetFolder() / STATE_FILE_NAME));

    // Files of the same names in the current folder are not read.
    WriteBytes(LAUNCH_CONFIG_FILE_NAME, "0\n3\n");
    // Junk under the same names in the current folder would fail to parse if it were read. The
    // clean log and the restored values prove that it is not.
    WriteBytes(STATE_FILE_NAME, "junk");
    CSetting next("", host);
    FakeSystem nextSystem(next);
    next.SetSystem(&nextSystem);
    EXPECT_TRUE(next.LoadConfig());
    EXPECT_TRUE(next.IsFixed());
    EXPECT_TRUE(next.LoadState());
    EXPECT_EQ(nextSystem.restored.money, 500u);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(Setting, CameraThatIsNotFiniteNeverCostsTheState) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    setting.SetSystem(&system);
    system.saved.money = 7000;
    system.saved.items = {{"bed", 1}};
    // A separate CSetting reads the file back, so nothing from the writer's memory can leak into
    // the result.
    auto reload = [&](CSavedState& into) {
        CSetting reader("", host);
        FakeSystem readerSystem(reader);
        reader.SetSystem(&readerSystem);
        bool loaded = reader.LoadState();
        into = readerSystem.restored;
        return loaded;
    };
    CSavedState back;

    // Nothing finite seen yet: the default camera is written.
    system.saved.cameraDistance = inf;
    // With no finite camera seen so far, an infinite distance is replaced by the default distance,
    // and the other fields are kept.
    ASSERT_TRUE(setting.SaveState());
    ASSERT_TRUE(reload(back));
    EXPECT_TRUE(back.hasCamera);
    EXPECT_EQ(back.cameraDistance, SAVED_CAMERA_DEFAULT_DISTANCE);
    EXPECT_EQ(back.money, 7000u);

    // Then the last finite camera saved.
    system.saved.cameraDistance = 900.0f;
    system.saved.cameraInterest[1] = 42.0f;
    ASSERT_TRUE(setting.SaveState());
    // This save meets a NaN and falls back to the last finite camera, 900 and 42, saved just
    // above.
    system.saved.cameraInterest[1] = nan;
    ASSERT_TRUE(setting.SaveState());
    ASSERT_TRUE(reload(back));
    EXPECT_EQ(back.cameraDistance, 900.0f);
    EXPECT_EQ(back.cameraInterest[1], 42.0f);
    ASSERT_EQ(back.items.size(), 1u);

    // A file whose camera is not finite: money and items load, the camera
    // does not; with no finite camera seen, a later save writes the default one.
    CArchiveWriter writer;
    // Hand-built file: the version, four camera floats with the first one NaN, money 1234, one
    // item named "kotatsu" and its code 1.
    writer.WriteUInt32(STATE_FILE_VERSION);
    writer.WriteFloat(nan);
    writer.WriteFloat(1.0f);
    writer.WriteFloat(2.0f);
    writer.WriteFloat(3.0f);
    writer.WriteUInt32(1234);
    writer.WriteInt32(1);
    writer.WriteString("kotatsu");
    writer.WriteUInt32(1);
    WriteBytes(STATE_FILE_NAME, std::string(writer.GetBytes().begin(), writer.GetBytes().end()));
    CSetting fresh("", host);
    FakeSystem freshSystem(fresh);
    fresh.SetSystem(&freshSystem);
    EXPECT_TRUE(fresh.LoadState());
    // Only a restore happens; loading does not capture.
    EXPECT_EQ(freshSystem.calls, Calls{"restore"});
    EXPECT_FALSE(freshSystem.restored.hasCamera);
    EXPECT_EQ(freshSystem.restored.money, 1234u);
    ASSERT_EQ(freshSystem.restored.items.size(), 1u);
    EXPECT_EQ(freshSystem.restored.items[0].name, "kotatsu");
    // The dropped camera is reported in exactly one log line.
    ASSERT_EQ(host.log.size(), 1u);
    EXPECT_NE(host.log[0].find("camera"), std::string::npos);
    EXPECT_FALSE(fresh.GetClearMode());
    freshSystem.saved = freshSystem.restored;
    freshSystem.saved.hasCamera = true;
    // The file's NaN camera was never taken, so this -infinity save also falls back to the default
    // distance.
    freshSystem.saved.cameraDistance = -inf;
    ASSERT_TRUE(fresh.SaveState());
    ASSERT_TRUE(reload(back));
    EXPECT_TRUE(back.hasCamera);
    EXPECT_EQ(back.cameraDistance, SAVED_CAMERA_DEFAULT_DISTANCE);
    EXPECT_EQ(back.money, 1234u);
}

// A state file that is there but cannot be read is neither loaded, nor
// overwritten, nor cleared; the run goes on with the starting state.
TEST_F(Setting, UnreadableStateFileIsLeftAlone) {
    // hold wraps the load and first save in whatever keeps the file unreadable. The save after
    // hold runs once the lock is gone, and must still decline for the rest of the run.
    auto check = [&](const char* what, auto hold) {
        CSetting fresh("", host);
        FakeSystem freshSystem(fresh);
        fresh.SetSystem(&freshSystem);
        freshSystem.saved.money = 1;
        host.log.clear();
        hold([&] {
            EXPECT_TRUE(fresh.LoadState()) << what;
            EXPECT_FALSE(fresh.SaveState()) << what;
        });
        EXPECT_FALSE(fresh.SaveState()) << what; // nor later in the same run
        EXPECT_EQ(freshSystem.calls, Calls{}) << what;
        EXPECT_FALSE(fresh.GetClearMode()) << what;
        ASSERT_EQ(host.log.size(), 1u) << what;
        EXPECT_NE(host.log[0].find("cannot be opened"), std::string::npos) << what;
        EXPECT_FALSE(std::filesystem::exists("tavelune.dat.tmp")) << what;
    };

    // A folder where the file should be.
    std::filesystem::create_directory(STATE_FILE_NAME);
    // Nothing needs to be held here; the folder blocks the file by itself.
    check("folder", [](auto run) { run(); });
    // The folder must survive: no save replaced it with a file.
    EXPECT_TRUE(std::filesystem::is_directory(STATE_FILE_NAME));
    std::filesystem::remove(STATE_FILE_NAME);

#ifdef _WIN32
    // A file that another program holds open without sharing.
    const std::string kept("\x00\x00\x01\x00 kept bytes", 15);
    WriteBytes(STATE_FILE_NAME, kept);
    check("locked", [](auto run) {
        // A share mode of 0 keeps every other open of the file failing while this handle lives. If
        // the ASSERT fails, it leaves the lambda before run.
        HANDLE lock = CreateFileA(STATE_FILE_NAME, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        run();
        CloseHandle(lock);
    });
    // The locked file's bytes are unchanged after the run.
    EXPECT_EQ(ReadFileBytes(STATE_FILE_NAME), kept);
#endif
}
