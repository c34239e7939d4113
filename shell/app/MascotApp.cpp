/*
 * Runs the program from start to end inside the application object's start routine, then returns
 * to the framework with the exit code it has set. It refuses a second instance, moves to the
 * program's folder, reads the command line, shows a splash, loads cursors, and installs hooks. It
 * then lets the controller initialise, creates the main window, sets up and runs the loop, and
 * tears everything down. The free functions are the failure paths the rest of the program calls.
 * They close the splash, show a box in code page 932 text, and end the process with code 1 through
 * EndAfterFailure.
 */
#include "shell/app/MascotApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/drawlist/DrawList.h"
#include "engine/textconsole/Console.h"
#include "engine/texture/d3d/D3dTextureDevice.h"
#include "platform/cmdline/CommandLineInfo.h"
#include "platform/win32/ProgramFolder.h"
#include "platform/win32/WideText.h"
#include "shell/app/AppController.h"
#include "shell/app/AppMessages.h"
#include "shell/app/MascotWnd.h"
#include "shell/placement/WindowPlacementKeeper.h"
#include "shell/settings/Setting.h"
#include "shell/splash/SplashThread.h"
#include "shell/startup/MascotCommandLine.h"

const char* const STARTUP_FAILURE_CAPTION = "\x8bN\x93\xae\x8e\xb8\x94s"; // 起動失敗
// 起動に失敗しました。 / 起動設定ファイルが初期化されます。
const char* const STARTUP_FAILURE_TEXT = "\x8bN\x93\xae\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
                                         "B\n\n\x8bN\x93\xae\x90\xdd\x92\xe8\x83t\x83@\x83"
                                         "C\x83\x8b\x82\xaa\x8f\x89\x8a\xfa\x89\xbb\x82\xb3\x82\xea\x82\xdc\x82\xb7\x81"
                                         "B";
// 起動に必要なファイルが読み込めませんでした。 / アップデートパッチのみしかお持ちでない方は、
// 「Tavelune」本体が必要となります。 / 詳しくは、(address)をご覧下さい。
const char* const MISSING_DATA_TEXT =
    "\x8bN\x93\xae\x82\xc9\x95K\x97v\x82\xc8\x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n\n\x83"
    "A\x83"
    "b\x83v\x83"
    "f\x81[\x83g\x83p\x83"
    "b\x83`\x82\xcc\x82\xdd\x82\xb5\x82\xa9\x82\xa8\x8e\x9d\x82\xbf\x82\xc5\x82\xc8\x82\xa2\x95\xfb\x82\xcd\x81"
    "A\n\x81uTavelune\x81v\x96{\x91\xcc\x82\xaa\x95K\x97v\x82\xc6\x82\xc8\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\n\n\x8f\xda\x82\xb5\x82\xad\x82\xcd\x81"
    "Ahttp://www.tavelune.example/\x82\xf0\x82\xb2\x97\x97\x89\xba\x82\xb3\x82\xa2\x81"
    "B";

// 保存されたゲームを読み込めませんでした。 / 次回の起動では新しいゲームが始まります。
// 読み込めなかったファイルは「(name)」として残してあります。
const char* const UNREAD_STATE_TEXT =
    "\x95\xdb\x91\xb6\x82\xb3\x82\xea\x82\xbd\x83Q\x81[\x83\x80\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82"
    "\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n\n\x8e\x9f\x89\xf1\x82\xcc\x8bN\x93\xae\x82\xc5\x82\xcd\x90V\x82\xb5\x82\xa2\x83Q\x81[\x83\x80\x82\xaa\x8en\x82"
    "\xdc\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\n\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xc8\x82\xa9\x82\xc1\x82\xbd\x83t\x83@\x83"
    "C\x83\x8b\x82\xcd\x81u%s\x81v\x82\xc6\x82\xb5\x82\xc4\x8e"
    "c\x82\xb5\x82\xc4\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81"
    "B";
// 保存されたゲームを読み込めませんでした。 / ファイル「tavelune.dat」はそのまま残してあります。
const char* const UNREAD_STATE_LEFT_TEXT =
    "\x95\xdb\x91\xb6\x82\xb3\x82\xea\x82\xbd\x83Q\x81[\x83\x80\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82"
    "\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n\n\x83t\x83@\x83"
    "C\x83\x8b\x81utavelune.dat\x81v\x82\xcd\x82\xbb\x82\xcc\x82\xdc\x82\xdc\x8e"
    "c\x82\xb5\x82\xc4\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81"
    "B";

namespace {

// The texts are code page 932 bytes and are converted to wide strings, so they show correctly
// whatever the system's ANSI code page is.
void ShowFailureBox(const char* text) {
    MessageBoxW(nullptr, WideFromCodePage932(text).c_str(), WideFromCodePage932(STARTUP_FAILURE_CAPTION).c_str(),
                MB_ICONWARNING);
}

// The end of a failed start: what set-up built goes, the main window (and
// with it the tray icon) is destroyed and the user's other windows are put
// back before the process ends with code 1.
void EndAfterFailure() {
    // The controller is torn down before the window is destroyed. Destroying the window removes
    // the tray icon in its WM_DESTROY handler, and the user's windows are restored last.
    CAppController::Instance().TearDown();
    CMascotApp* app = GetMascotApp();
    HWND main = app ? app->GetMainWindow() : nullptr;
    if (main && IsWindow(main))
        DestroyWindow(main);
    CWindowPlacementKeeper::Instance().RestoreAll();
    // std::exit does not return, so no caller continues after a failure.
    std::exit(1);
}

} // namespace

CMascotApp* GetMascotApp() { return static_cast<CMascotApp*>(AfxGetApp()); }

BOOL CMascotApp::InitInstance() {
    // The mutex handle is not closed here, so the name stays held while the process lives; a
    // second start sees ERROR_ALREADY_EXISTS and returns at once.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, MUTEX_NAME);
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS)
        return FALSE;
    // The settings, state and device log files live beside the program, as
    // its data does, wherever it was started from.
    std::string folder = GetProgramFolder();
    if (!folder.empty())
        SetCurrentDirectoryA(folder.c_str());

    CMascotCommandLineInfo commandLine;
    ParseCommandLine(commandLine, __argc, __argv);
    // Screen-saver runs keep normal thread priority and show no splash.
    m_screenSaver = commandLine.m_runMode == RUN_SCREEN_SAVER;
    if (!m_screenSaver)
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    if (!m_screenSaver)
        CSplashThread::Start();
    LoadCursors();
    const char* className = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, nullptr, CreateSolidBrush(0),
                                                LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_MASCOT)));
    InstallTextureHooks();
    InstallConsoleHook();
    InstallDrawListHooks();

    CAppController& controller = CAppController::Instance();
    controller.Init(m_screenSaver);
    CSetting* setting = controller.GetSettingObject();
    // In full screen, other windows are saved and minimised before the main window exists, so null
    // is passed as the window to keep.
    if (setting->IsFullscreen())
        CWindowPlacementKeeper::Instance().SaveAndMinimize(nullptr);
    CMascotWnd* window = new CMascotWnd(className, setting, m_screenSaver);
    // If creation failed, the handle is null; the IsWindow check below then skips showing it.
    m_mainWindow = window->GetSafeHwnd();
    bool ready = controller.SetUp(m_mainWindow);
    // The cursor position is recorded after set-up; screen-saver mode closes once the pointer
    // moves far from this point.
    window->RecordStartCursor();
    if (!m_screenSaver)
        CSplashThread::Close(5000);
    if (m_mainWindow && IsWindow(m_mainWindow)) {
        ::ShowWindow(m_mainWindow, SW_SHOW);
        ::UpdateWindow(m_mainWindow);
    }
    // Without a successful set-up the loop never runs; the refused-state box is shown only when
    // the settings report the saved game as refused.
    if (ready)
        controller.Run();
    else if (setting->WasStateRefused())
        ShowUnreadStateBox(setting->GetRefusedStateCopy());
    controller.TearDown();
    CWindowPlacementKeeper::Instance().RestoreAll();
    // FALSE keeps the framework from starting its own message loop; it then ends the program with
    // ExitInstance's m_exitCode.
    return FALSE;
}

void CMascotApp::ShowUnreadStateBox(const std::string& keptAs) {
    std::string text;
    if (keptAs.empty()) {
        text = UNREAD_STATE_LEFT_TEXT;
    } else {
        // The buffer has room for the template, the name and the terminator; replacing the two
        // characters of %s leaves two bytes spare. For example, a 10-byte name needs 8 bytes less
        // than the template's length plus 11.
        std::vector<char> filled(std::strlen(UNREAD_STATE_TEXT) + keptAs.size() + 1);
        std::snprintf(filled.data(), filled.size(), UNREAD_STATE_TEXT, keptAs.c_str());
        text = filled.data();
    }
    ShowFailureBox(text.c_str());
    // The exit code is read later by ExitInstance.
    m_exitCode = 1;
}

void CMascotApp::LoadCursors() {
    // Slot 0 has no resource id; it is filled below with a system cursor.
    static const UINT IDS[CURSOR_COUNT] = {0, IDC_MASCOT_MOVE, IDC_MASCOT_ROTATE, IDC_MASCOT_YEN, IDC_MASCOT_PICTURE};
    // Loaded with no module, this is a system cursor, and LR_SHARED means the cursors are never
    // destroyed by the program.
    m_cursors[0] = static_cast<HCURSOR>(LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_CURSOR, 0, 0, LR_SHARED));
    for (int i = 1; i < CURSOR_COUNT; ++i) {
        m_cursors[i] = static_cast<HCURSOR>(
            LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDS[i]), IMAGE_CURSOR, 0, 0, LR_SHARED));
        // A missing cursor resource falls back to slot 0, so every slot holds a cursor when slot 0
        // loaded.
        if (!m_cursors[i])
            m_cursors[i] = m_cursors[0];
    }
}

HCURSOR CMascotApp::GetCursor(int index) const {
    // An out-of-range index, such as -1 or CURSOR_COUNT, gives slot 0.
    return index >= 0 && index < CURSOR_COUNT ? m_cursors[index] : m_cursors[0];
}

void OnStartupFailure() {
    // The splash is closed at once (0) so that the box is not hidden behind it.
    CSplashThread::Close(0);
    ShowFailureBox(STARTUP_FAILURE_TEXT);
    CAppController& controller = CAppController::Instance();
    if (ISetting* setting = controller.GetSetting()) {
        // The launch settings are reset and saved before exiting, so the next start does not
        // repeat the failing configuration.
        setting->ResetDefaults(false);
        setting->SaveConfig();
    }
    EndAfterFailure();
}

void OnMissingData() {
    CSplashThread::Close(0);
    ShowFailureBox(MISSING_DATA_TEXT);
    EndAfterFailure();
}

void OnDeviceLostChange(int lost) {
    CMascotApp* app = GetMascotApp();
    ISetting* setting = CAppController::Instance().GetSetting();
    // Without settings, full screen counts as false; without the app, no window is passed.
    KeepDesktopAroundDeviceReset(lost, setting && setting->IsFullscreen(), app ? app->GetMainWindow() : nullptr);
}
