/*
 * Runs the disc's start-up menu: a 640 by 480 picture dialog whose three bitmap buttons launch the
 * setup program, the uninstall command found in the registry and the DirectX set-up library.
 * UpdateButtons decides which buttons are enabled from the registry and the library's version
 * query. It runs at the end of initialisation, on activation, and after a finished uninstall or
 * DirectX set-up. The uninstaller is waited for in a message loop that keeps the dialog answering.
 * Meanwhile m_waiting blocks new launches, and m_closing, set when the dialog is being closed,
 * ends that wait.
 */
#include "cdmenu/app/AutorunDlg.h"

#include <cstdlib>

#include "cdmenu/menu/MenuRules.h"
#include "platform/framework/WinApp.h"

namespace {

// The uninstall registration of the product, below HKEY_LOCAL_MACHINE.
const std::vector<const char*> UNINSTALL_KEY = {"Software",       "Microsoft", "Windows",
                                                "CurrentVersion", "Uninstall", "Tavelune"};

const char TEXT_SETUP_FAILED[] = u8"Setup.exe を呼び出せませんでした";
const char TEXT_UNINSTALL_FAILED[] = u8"アンインストールシールドを呼び出せませんでした";
const char TEXT_DX_FAILED[] = u8"DirectX のインストールに失敗しました";
const char TEXT_DX_RESTART[] =
    u8"新しい設定を有効にするには、コンピュータを再起動する必要があります。\n\n今すぐ再起動しますか？";
const char TEXT_DX_DONE[] = u8"DirectX のインストールに成功しました。";

} // namespace

// m_bInitialized stays false until OnInitDialog ends, so activations during creation do not read
// the registry yet.
CAutorunDlg::CAutorunDlg()
    : CDialog(IDD_AUTORUN),
      m_hIcon(LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME))),
      m_bInitialized(false),
      m_waiting(false),
      m_closing(false) {}

BOOL CAutorunDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // The module path gives the folder the program runs from, kept with its trailing separator:
    // for D:\autorun.exe the drive is "D:" and the folder "\", so m_strDir is "D:\" and the set-up
    // paths are appended straight to it.
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char drive[_MAX_DRIVE] = {}, folder[_MAX_DIR] = {};
    _splitpath(path, drive, folder, nullptr, nullptr);
    m_strDir = std::string(drive) + folder;

    // The same icon serves as both the large and the small window icon.
    SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    m_btnInstall.AutoLoad(IDC_INSTALL, this);
    m_btnUninstall.AutoLoad(IDC_UNINSTALL, this);
    m_btnDxInstall.AutoLoad(IDC_DXINSTALL, this);
    // The buttons are stacked along the bottom of the 640-pixel-wide picture, each starting where
    // the one above ends (337 + 28 = 365, 365 + 28 = 393).
    m_btnInstall.MoveWindow(0, 337, 640, 28, FALSE);
    m_btnUninstall.MoveWindow(0, 365, 640, 28, FALSE);
    m_btnDxInstall.MoveWindow(0, 393, 640, 24, FALSE);
    FitClientToPicture();

    // The DirectX library is looaded from the directx81 folder beside the program; if loading
    // fails, UpdateButtons sees IsLoaded return false.
    m_dxSetup.Load(m_strDir + "directx81");
    UpdateButtons();
    // Set only after the first UpdateButtons, so OnActivate does nothing until the controls exist.
    m_bInitialized = true;
    return TRUE;
}

// Returning true means the message is handled and result is its answer; false passes it on to the
// default dialog handling.
bool CAutorunDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (message) {
    // Only the minimised dialog is painted here, as its centred icon; otherwise the default
    // painting runs.
    case WM_PAINT:
        if (!IsIconic())
            return false;
        OnPaint();
        result = TRUE;
        return true;
    // The icon handle is also what is shown while the minimised window is dragged.
    case WM_QUERYDRAGICON: result = reinterpret_cast<INT_PTR>(m_hIcon); return true;
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            return false;
        // OK and Cancel clicks fall to the default below, but m_closing is set first so that a
        // running wait loop stops.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            m_closing = true; // Enter and Escape end the dialog through its defaults
        switch (LOWORD(wParam)) {
        case IDC_INSTALL: OnInstall(); break;
        case IDC_UNINSTALL: OnUninstall(); break;
        case IDC_DXINSTALL: OnDxInstall(); break;
        default: return false;
        }
        result = TRUE;
        return true;
    case WM_ACTIVATE: OnActivate(LOWORD(wParam)); return false; // the default handling moves the focus
    case WM_CLOSE: m_closing = true; return false; // the default handling ends the dialog
    default: return false;
    }
}

// An empty list opens nothing and yields null.
HKEY CAutorunDlg::OpenKeyPath(HKEY root, const std::vector<const char*>& names) {
    if (names.empty())
        return nullptr;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, names[0], 0, KEY_READ, &key) != ERROR_SUCCESS)
        return nullptr;
    // Each parent key is closed as soon as its child has been tried, success or not, so at most
    // one key is held open and the caller owns only the one returned.
    for (size_t i = 1; i < names.size(); ++i) {
        HKEY child = nullptr;
        LONG status = RegOpenKeyExA(key, names[i], 0, KEY_READ, &child);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS)
            return nullptr;
        key = child;
    }
    return key;
}

void CAutorunDlg::UpdateButtons() {
    // Cleared first, so a missing key or value leaves the product counted as not installed.
    m_strUninstall.clear();
    if (HKEY key = OpenKeyPath(HKEY_LOCAL_MACHINE, UNINSTALL_KEY)) {
        // The value is read into a fixed buffer; UninstallCommandFromValue receives both the byte
        // count the registry reported and the buffer's capacity.
        std::vector<char> value(UNINSTALL_VALUE_CAPACITY, '\0');
        DWORD size = DWORD(value.size());
        if (RegQueryValueExA(key, "UninstallString", nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size) ==
            ERROR_SUCCESS)
            m_strUninstall = UninstallCommandFromValue(value.data(), size, value.size());
        RegCloseKey(key);
    }
    // Install and uninstall exclude each other: a non-empty command means installed.
    const bool installed = !m_strUninstall.empty();
    m_btnInstall.EnableWindow(!installed);
    m_btnUninstall.EnableWindow(installed);

    // The version stays 0.0 when the query fails; DxInstallEnabled gets the load and query
    // outcomes along with it.
    DWORD version = 0, revision = 0;
    const bool queried = m_dxSetup.GetVersion(version, revision);
    m_btnDxInstall.EnableWindow(DxInstallEnabled(m_dxSetup.IsLoaded(), queried, version, revision));
}

bool CAutorunDlg::Start(const std::string& commandLine, HANDLE* process) {
    // CreateProcessA may write into its command line, so it gets a writable, terminated copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                        &startup, &info))
        return false;
    // The thread handle is never needed; the process handle goes to the caller, who must close it,
    // or is closed here.
    CloseHandle(info.hThread);
    if (process)
        *process = info.hProcess;
    else
        CloseHandle(info.hProcess);
    return true;
}

void CAutorunDlg::OnInstall() {
    // The setup program is started without waiting for it; the buttons are read again at the next
    // activation.
    if (m_waiting)
        return;
    std::string line;
    if (!JoinCommandLine(m_strDir, "Setup\\Setup.exe", COMMAND_LINE_CAPACITY, line) || !Start(line, nullptr))
        MessageBox(TEXT_SETUP_FAILED, "Error", MB_OK);
}

void CAutorunDlg::OnUninstall() {
    // There is nothing to run when no uninstall command was found.
    if (m_waiting || m_strUninstall.empty())
        return;
    std::string line;
    HANDLE process = nullptr;
    // The registered command is used as it stands, with nothing appended.
    if (!JoinCommandLine(m_strUninstall, "", COMMAND_LINE_CAPACITY, line) || !Start(line, &process)) {
        MessageBox(TEXT_UNINSTALL_FAILED, "Error", MB_OK);
        return;
    }
    // Nothing else can start while the uninstaller runs.
    m_btnInstall.EnableWindow(FALSE);
    m_btnUninstall.EnableWindow(FALSE);
    m_btnDxInstall.EnableWindow(FALSE);
    // Buttons are read again only when the uninstaller really ended; if the dialog was closed
    // first they stay disabled while it goes away.
    const bool ended = WaitKeepingResponsive(process);
    CloseHandle(process);
    if (ended)
        UpdateButtons();
}

bool CAutorunDlg::WaitKeepingResponsive(HANDLE process) {
    // m_closing is cleared so that only a close arriving during this wait stops it.
    m_waiting = true;
    m_closing = false;
    bool ended = false;
    for (;;) {
        // Wakes on the process ending (WAIT_OBJECT_0) or on queued input (WAIT_OBJECT_0 + 1); any
        // other value is a failure and ends the wait with false.
        DWORD woke = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
        if (woke != WAIT_OBJECT_0 + 1) {
            ended = woke == WAIT_OBJECT_0;
            break; // the process ended, or the wait failed
        }
        MSG msg;
        bool quit = false;
        // The queue is drained completely before waiting again, because the wait only reports
        // input that is new since the last check.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // WM_QUIT is posted again so that the outer message loop also sees it and ends.
                PostQuitMessage(int(msg.wParam));
                quit = true;
                break;
            }
            // While the window exists, keyboard navigation goes through IsDialogMessageA;
            // everything else is translated and dispatched normally.
            if (!m_hWnd || !IsDialogMessageA(m_hWnd, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        // A close ends the dialog, and with it the program, at once: no
        // process is left waiting without a window.
        if (quit || !m_hWnd || m_closing)
            break;
    }
    m_waiting = false;
    return ended;
}

void CAutorunDlg::OnDxInstall() {
    if (m_waiting)
        return;
    std::string folder;
    // Stays -1 when the path cannot be joined, and ClassifyDxSetupResult decides what that value
    // means.
    int result = -1;
    if (JoinCommandLine(m_strDir, "directx81", COMMAND_LINE_CAPACITY, folder))
        result = m_dxSetup.Setup(m_hWnd, folder, CDirectXSetupLibrary::DSETUP_DIRECTX);
    switch (ClassifyDxSetupResult(result)) {
    // A failure returns without reading the buttons again.
    case DXO_FAILED: MessageBox(TEXT_DX_FAILED, "Error", MB_OK); return;
    case DXO_RESTART:
        if (MessageBox(TEXT_DX_RESTART, "Succeeded", MB_YESNO | MB_ICONQUESTION) == IDYES)
            Restart();
        break;
    case DXO_DONE: MessageBox(TEXT_DX_DONE, "Succeeded", MB_OK); break;
    }
    // After a successful set-up the buttons are read again, so the DirectX button follows the
    // version now reported.
    UpdateButtons();
}

void CAutorunDlg::Restart() {
    HANDLE token;
    // The shutdown privilege is enabled on the process token when possible; ExitWindowsEx is tried
    // whether or not that worked.
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        TOKEN_PRIVILEGES privileges = {};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid))
            AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        CloseHandle(token);
    }
    ExitWindowsEx(EWX_REBOOT, 0);
}

// Coming back to the dialog, as from another program's window, reads the buttons again, so they
// follow what was installed or removed meanwhile.
void CAutorunDlg::OnActivate(UINT state) {
    // While the uninstaller runs the buttons stay disabled.
    if (state != WA_INACTIVE && m_bInitialized && !m_waiting)
        UpdateButtons();
}

void CAutorunDlg::FitClientToPicture() {
    RECT client;
    GetClientRect(m_hWnd, &client);
    // Nothing is done when the client area already measures 640 × 480, so repeated calls do not
    // resize.
    if (client.right == PICTURE_WIDTH && client.bottom == PICTURE_HEIGHT)
        return;
    RECT frame = {0, 0, PICTURE_WIDTH, PICTURE_HEIGHT};
    // AdjustWindowRectEx grows the wanted client rectangle by the frame of the current styles,
    // with no menu bar; its width and height give the outer size.
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongW(m_hWnd, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongW(m_hWnd, GWL_EXSTYLE)));
    SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CAutorunDlg::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    // The minimised window's background is erased first, through WM_ICONERASEBKGND with the paint
    // DC.
    SendMessageA(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    RECT client;
    GetClientRect(m_hWnd, &client);
    // The icon is centred with the odd remainder rounded up: a 161-pixel client and a 32-pixel
    // icon give (161 - 32 + 1) / 2 = 65.
    DrawIcon(dc, (client.right - client.left - cx + 1) / 2, (client.bottom - client.top - cy + 1) / 2, m_hIcon);
    EndPaint(m_hWnd, &paint);
}
