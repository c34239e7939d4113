// The desktop around full screen: maximised windows are minimised and come
// back maximised; normal windows get their place back.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "engine/render/ConsoleRenderer.h"
#include "engine/render/RenderHooks.h"
#include "shell/placement/WindowPlacementKeeper.h"
#include "tests/engine/render/RecordingD3d.h"

namespace {

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PlacementTestWindow";
        RegisterClassA(&wc);
        m_normal = Make(100, 120, 300, 200);
        m_maximised = Make(50, 60, 320, 240);
        m_hidden = CreateWindowExA(0, "PlacementTestWindow", "hidden", WS_OVERLAPPEDWINDOW, 10, 10, 100, 100, nullptr,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(m_maximised, SW_SHOWMAXIMIZED);
        Pump();
    }
    void TearDown() override {
        DestroyWindow(m_normal);
        DestroyWindow(m_maximised);
        DestroyWindow(m_hidden);
    }
    HWND Make(int x, int y, int w, int h) {
        HWND window = CreateWindowExA(0, "PlacementTestWindow", "editor", WS_OVERLAPPEDWINDOW, x, y, w, h, nullptr,
                                      nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
        return window;
    }
    static void Pump() {
        MSG msg;
        for (int i = 0; i < 20; ++i) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            Sleep(10);
        }
    }
    HWND m_normal = nullptr, m_maximised = nullptr, m_hidden = nullptr;
};

TEST_F(Desktop, MaximisedWindowIsMinimisedAndComesBackMaximised) {
    ASSERT_TRUE(IsZoomed(m_maximised));
    CWindowPlacementKeeper& keeper = CWindowPlacementKeeper::Instance();
    keeper.SaveAndMinimize(nullptr);
    Pump();
    EXPECT_TRUE(keeper.HasSaved(m_normal));
    EXPECT_TRUE(keeper.HasSaved(m_maximised));
    EXPECT_FALSE(keeper.HasSaved(m_hidden));
    EXPECT_TRUE(IsIconic(m_maximised));
    EXPECT_FALSE(IsIconic(m_normal));

    // Something moves the normal window meanwhile.
    SetWindowPos(m_normal, nullptr, 400, 300, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    keeper.RestoreAll();
    Pump();
    EXPECT_TRUE(IsZoomed(m_maximised));
    RECT r;
    GetWindowRect(m_normal, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    EXPECT_FALSE(keeper.HasSaved(m_normal)); // a restore empties the record
}

TEST_F(Desktop, ExceptedAndMinimisedWindowsAreLeftAlone) {
    ShowWindow(m_normal, SW_SHOWMINNOACTIVE);
    Pump();
    CWindowPlacementKeeper& keeper = CWindowPlacementKeeper::Instance();
    keeper.SaveAndMinimize(m_maximised);
    Pump();
    EXPECT_FALSE(keeper.HasSaved(m_normal));    // already minimised
    EXPECT_FALSE(keeper.HasSaved(m_maximised)); // excepted
    EXPECT_TRUE(IsZoomed(m_maximised));
    keeper.RestoreAll();
}

TEST_F(Desktop, ASecondSaveForgetsTheFirst) {
    CWindowPlacementKeeper& keeper = CWindowPlacementKeeper::Instance();
    keeper.SaveAndMinimize(nullptr);
    Pump();
    ASSERT_TRUE(keeper.HasSaved(m_normal));
    keeper.SaveAndMinimize(m_normal);
    EXPECT_FALSE(keeper.HasSaved(m_normal));
    SetWindowPos(m_normal, nullptr, 400, 300, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    keeper.RestoreAll();
    RECT r;
    GetWindowRect(m_normal, &r);
    EXPECT_EQ(r.left, 400); // not put back: the first save was forgotten
}

// The device's loss in a windowed run touches no other window. In full
// screen, with the maximised window minimised at the start, a reset's save
// keeps it recorded, so that it still comes back at the end of full screen
// (after a reset that worked) or while the device stays lost.
TEST_F(Desktop, DeviceResetMovesOtherWindowsOnlyInFullScreenAndForgetsNone) {
    HWND main = m_normal; // stands for the program's own window
    CWindowPlacementKeeper& keeper = CWindowPlacementKeeper::Instance();
    KeepDesktopAroundDeviceReset(DEVICE_RESETTING, false, main);
    Pump();
    EXPECT_TRUE(IsZoomed(m_maximised));
    EXPECT_FALSE(keeper.HasSaved(m_maximised));

    const int afterReset[] = {-1, DEVICE_STILL_LOST}; // -1: the reset worked; the end of full screen restores
    for (int after : afterReset) {
        SCOPED_TRACE(after);
        keeper.SaveAndMinimize(nullptr); // the start in full screen
        Pump();
        ASSERT_TRUE(IsIconic(m_maximised));
        KeepDesktopAroundDeviceReset(DEVICE_RESETTING, true, main);
        Pump();
        EXPECT_TRUE(IsIconic(m_maximised));
        EXPECT_TRUE(keeper.HasSaved(m_maximised));
        if (after >= 0)
            KeepDesktopAroundDeviceReset(after, true, main);
        else
            keeper.RestoreAll();
        Pump();
        EXPECT_TRUE(IsZoomed(m_maximised));
    }
}

// What happens to one window, counted from its own messages.
struct WindowMoves {
    int minimised = 0, maximised = 0, activated = 0;
};
WindowMoves g_moves;
WNDPROC g_plainProc = nullptr;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE && wParam == SIZE_MINIMIZED)
        ++g_moves.minimised;
    if (message == WM_SIZE && wParam == SIZE_MAXIMIZED)
        ++g_moves.maximised;
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE)
        ++g_moves.activated;
    return CallWindowProcA(g_plainProc, window, message, wParam, lParam);
}

CRecordingD3d* g_lossD3d = nullptr;
IDirect3D8* MakeLossD3d(unsigned) {
    g_lossD3d->AddRef();
    return g_lossD3d;
}
HWND g_program = nullptr;
void FullScreenDeviceLost(int stage) { KeepDesktopAroundDeviceReset(stage, true, g_program); }

// The renderer's hooks left empty while a test lives: the device is a
// recording one, which draws no scene, texture or console that other tests
// of the program hooked in.
class EmptyRenderHooks {
public:
    EmptyRenderHooks()
        : m_texture(GetDefaultTextureMaker()), m_binder(GetTextureStageBinder()), m_drawLists(GetDrawListPass()),
          m_console(GetConsoleFactory()) {
        SetDefaultTextureMaker(nullptr);
        SetTextureStageBinder(nullptr);
        SetDrawListPass(nullptr);
        SetConsoleFactory(nullptr);
    }
    ~EmptyRenderHooks() {
        SetDefaultTextureMaker(m_texture);
        SetTextureStageBinder(m_binder);
        SetDrawListPass(m_drawLists);
        SetConsoleFactory(m_console);
    }

private:
    DefaultTextureMaker m_texture;
    TextureStageBinder m_binder;
    DrawListPass m_drawLists;
    ConsoleFactory m_console;
};

// The program's frame loop on a recording device, which runs a script at
// the first update of each pass and ends after the last. Its clock is the
// test's, and each pass takes as long as the wait between reset tries, so
// a device that cannot be reset is tried again at every pass.
class CScriptedLoop : public CConsoleRenderer {
public:
    using CConsoleRenderer::CConsoleRenderer;
    std::function<void(int)> atPass;
    int lastPass = 1;
    DWORD ClockMs() const override { return m_clock; }
    void WaitForMessage(DWORD ms) override { m_clock += ms; }
    int Update(float) override {
        if (IsFirstUpdate()) {
            m_clock += RESET_RETRY_MS;
            ++m_passes;
            atPass(m_passes);
            if (m_passes == lastPass)
                PostQuitMessage(0);
        }
        return 0;
    }

private:
    int m_passes = 0;
    DWORD m_clock = 0;
};

// A full-screen device lost while the user's window is maximised. Each pass
// whose present fails, with the device ready to be reset, minimises the
// user's maximised windows; a reset that fails is tried again at the next
// pass and leaves them minimised, without a restore that would maximise and
// activate them over the device. They come back once, when the device is
// still lost (the user switched away) or when full screen ends.
TEST_F(Desktop, ALostDeviceMovesTheUsersWindowsOncePerLoss) {
    struct Loss {
        const char* what;
        int failedPresents;
        int resettableUpTo; // passes whose device is ready to be reset
        int resetWorksFrom; // the pass whose reset works (0: none)
        int restoredInTheLoss;
    };
    const Loss losses[] = {
        {"a reset that fails on 100 passes, then works", 101, 101, 101, 0},
        {"a reset that fails, then the device is still lost", 10, 3, 0, 1},
    };
    g_plainProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_maximised, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));
    const EmptyRenderHooks emptyHooks;
    CRecordingD3d d3d;
    g_lossD3d = &d3d;
    SetDirect3DFactory(MakeLossD3d);
    g_program = CreateWindowExA(0, "PlacementTestWindow", "program", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    const std::set<FormatPair> working = {{D3DFMT_X8R8G8B8, D3DFMT_D24X8}};
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.what);
        ShowWindow(m_maximised, SW_SHOWMAXIMIZED);
        Pump();
        ASSERT_TRUE(IsZoomed(m_maximised));
        d3d.accepted = working;
        {
            CScriptedLoop loop(g_program, 320, 240, true, false);
            ASSERT_EQ(loop.GetDevice(), &d3d.device);
            loop.SetDeviceLostCallback(FullScreenDeviceLost);
            d3d.accepted.clear();
            d3d.device.presentResults.assign(size_t(loss.failedPresents), D3DERR_DEVICELOST);
            loop.lastPass = loss.failedPresents + 2;
            loop.atPass = [&](int pass) {
                d3d.device.cooperativeLevel = pass <= loss.resettableUpTo ? D3DERR_DEVICENOTRESET : D3DERR_DEVICELOST;
                if (pass == loss.resetWorksFrom)
                    d3d.accepted = working;
            };
            g_moves = {};
            loop.Run();
            EXPECT_EQ(g_moves.minimised, 1);
            EXPECT_EQ(g_moves.maximised, loss.restoredInTheLoss);
            EXPECT_LE(g_moves.activated, loss.restoredInTheLoss); // maximising may activate it
            EXPECT_EQ(IsIconic(m_maximised) != FALSE, loss.restoredInTheLoss == 0);
            d3d.device.cooperativeLevel = D3D_OK;
        }
        // The end of full screen puts back what is still minimised.
        g_moves = {};
        CWindowPlacementKeeper::Instance().RestoreAll();
        Pump();
        EXPECT_TRUE(IsZoomed(m_maximised));
        EXPECT_EQ(g_moves.maximised, 1 - loss.restoredInTheLoss);
    }
    SetDirect3DFactory(nullptr);
    g_lossD3d = nullptr;
    DestroyWindow(g_program);
    SetWindowLongPtrA(m_maximised, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_plainProc));
}

} // namespace
