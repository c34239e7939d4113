/*
 * Runs the main popup window: its placement from the settings, its clipped outline, its z-order,
 * the tray icon and menu, cursors by hit zone, and dragging the window or the camera. WindowProc
 * passes every message to the controller first and then to OnMessage. In screen-saver runs,
 * WindowProc also closes the window on input. The settings object is shared: the window reads mode
 * and size from it and writes its position back when a drag ends. WM_MASCOT_MODE_CHANGE re-applies
 * the style, the layout and the outline after the settings change between windowed and full-screen
 * mode.
 */
#include "shell/app/MascotWnd.h"

#include <shellapi.h>

#include <cstdio>
#include <memory>

#include "engine/archive/ArchiveOpeners.h"
#include "engine/archive/DataArchive.h"
#include "engine/window/DibRegion.h"
#include "shell/app/AppController.h"
#include "shell/app/AppMessages.h"
#include "shell/app/MascotApp.h"
#include "shell/mascot/PointerZone.h"
#include "shell/mascot/WindowLayout.h"
#include "shell/placement/WindowPlacementKeeper.h"
#include "shell/settings/Setting.h"

const char* const WindowTitle = "Tavelune";

namespace {

// The layout comes from the stored rectangle, the full-screen flag and the primary screen's size.
CWindowLayout LayoutFor(ISetting* setting) {
    return FitWindowLayout(setting->GetLeft(), setting->GetTop(), setting->GetWidth(), setting->GetHeight(),
                           setting->IsFullscreen(), GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

// Switches the input method on or off for the process (user32, looked up
// because not every header declares it).
void EnableInputMethod(BOOL enable) {
    using EnableImeFn = BOOL(WINAPI*)(HWND, BOOL);
    // If user32 or the function cannot be found, nothing is done.
    if (HMODULE user = GetModuleHandleA("user32.dll"))
        if (auto enableIme =
                reinterpret_cast<EnableImeFn>(reinterpret_cast<void*>(GetProcAddress(user, "WINNLSEnableIME"))))
            enableIme(nullptr, enable);
}

} // namespace

CMascotWnd::CMascotWnd(const char* className, ISetting* setting, bool screenSaver)
    : m_setting(setting),
      m_screenSaver(screenSaver) {
    CWindowLayout layout = LayoutFor(setting);
    // A tool window keeps the windowed mascot off the taskbar; full screen uses no extended style.
    DWORD exStyle = setting->IsFullscreen() ? 0 : WS_EX_TOOLWINDOW;
    if (!CreateEx(exStyle, className, WindowTitle, WS_POPUP, layout.left, layout.top, layout.width, layout.height,
                  nullptr, nullptr)) {
        char text[96];
        // The error code is shown as 8 hex digits; the message fits the 96-byte buffer.
        std::snprintf(text, sizeof text, "Warning: Window creation failed: GetLastError returns 0x%8.8lX\n",
                      static_cast<unsigned long>(GetLastError()));
        MessageBoxA(nullptr, text, WindowTitle, MB_OK);
        // m_hWnd stays null, so later calls such as SetOutline do nothing, and InitInstance does
        // not show the window.
        return;
    }
    ApplyOutline();
}

BOOL CMascotWnd::PreCreateWindow(CREATESTRUCTA& create) {
    // The same style bits are applied again in WM_MASCOT_MODE_CHANGE when the mode changes.
    create.style = (create.style & ~LONG(WS_BORDER)) | LONG(WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    return TRUE;
}

void CMascotWnd::RecordStartCursor() { GetCursorPos(&m_startCursor); }

void CMascotWnd::ApplyOutline() {
    if (!m_setting->IsWindowClip()) {
        SetOutline(nullptr);
        return;
    }
    char name[64];
    // The mask is chosen by the window's size; 320 by 240 gives clipper/clipper_320_240.bmp.
    std::snprintf(name, sizeof name, "clipper/clipper_%d_%d.bmp", m_setting->GetWidth(), m_setting->GetHeight());
    // The entry's bytes are used only while the archive is alive, so the mask is loaded before it
    // goes out of scope.
    std::unique_ptr<CDataArchive> archive(OpenClipperArchive(0));
    CDibRegion mask(RGB(0, 255, 0));
    ArchiveEntry entry = archive ? archive->GetEntry(name) : ArchiveEntry{nullptr, 0};
    // A mask that is missing or gives no outline leaves the window whole.
    if (entry.data && mask.LoadFromMemory(entry.data, entry.size) && mask.HasOutline())
        SetOutline(static_cast<HRGN>(mask.GetRegion().GetSafeHandle()));
    else
        SetOutline(nullptr);
}

void CMascotWnd::SetOutline(HRGN region) {
    if (!m_hWnd)
        return;
    // The old outline is cleared first, so that every call, even one with no region, leaves the
    // window whole or newly outlined.
    SetWindowRgn(m_hWnd, nullptr, FALSE);
    // Full screen is the whole screen: an outline kept from the window
    // before would leave points of it that are not the window's.
    if (region && !m_setting->IsFullscreen()) {
        // SetWindowRgn takes ownership of the region it is given, so the caller's region is copied
        // and the caller keeps its own.
        HRGN copy = CreateRectRgn(0, 0, 0, 0);
        if (copy && CombineRgn(copy, region, nullptr, RGN_COPY) != ERROR) {
            // The window owns the region it is given.
            SetWindowRgn(m_hWnd, copy, TRUE);
        } else if (copy) {
            DeleteObject(copy);
        }
    }
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CMascotWnd::ApplyZOrder(bool topmost, bool firstTime) {
    // Full screen leaves the z-order alone.
    if (m_setting->IsFullscreen())
        return;
    // The first non-topmost placement raises the window to the top; later ones only drop topmost
    // status, without activating the window.
    if (topmost)
        SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    else if (firstTime)
        SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    else
        SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CMascotWnd::ShowCursorFor(int x, int y) {
    int zone = CAppController::Instance().HitTest(x, y);
    if (CMascotApp* app = GetMascotApp())
        SetCursor(app->GetCursor(CursorForZone(zone, m_setting->IsFullscreen())));
}

void CMascotWnd::OnMouseMove(int x, int y) {
    CMascotApp* app = GetMascotApp();
    if (m_screenSaver) {
        POINT p = {x, y};
        ClientToScreen(m_hWnd, &p);
        // Both points are in screen coordinates, so the test is unaffected by where the window
        // lies.
        if (IsPointerFarFromStart(p.x, p.y, m_startCursor.x, m_startCursor.y))
            SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return;
    }
    if (m_dragMode == DRAG_WINDOW && !m_setting->IsFixed()) {
        // m_grab is the client point where the press landed; the new corner is the pointer minus
        // that point. For example, a grab at (10,20) and the pointer at (15,18) move the window by
        // (5,-2).
        if (m_grab.x >= 0) {
            POINT corner = {x - m_grab.x, y - m_grab.y};
            if (corner.x != 0 || corner.y != 0) {
                ClientToScreen(m_hWnd, &corner);
                SetWindowPos(m_hWnd, nullptr, corner.x, corner.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
                                 SWP_NOSENDCHANGING);
                // The position is stored in the settings at each step, but saved to file only when
                // the drag ends.
                m_setting->SetPosition(corner.x, corner.y);
                m_moved = true;
            }
        }
        // Slots 1 and 2 are the move and rotate cursors, by the order in LoadCursors.
        if (app)
            SetCursor(app->GetCursor(1));
    } else if (m_dragMode == DRAG_CAMERA && !m_setting->IsCameraAuto()) {
        if (app)
            SetCursor(app->GetCursor(2));
    } else {
        ShowCursorFor(x, y);
    }
}

void CMascotWnd::EndDrag() {
    // Capture is released only if a drag took it.
    if (m_dragMode != DRAG_NONE)
        ReleaseCapture();
    m_dragMode = DRAG_NONE;
    // The new place is kept at once rather than waiting for the next change
    // of another setting, so that it survives the end of the run.
    if (m_moved) {
        m_moved = false;
        m_setting->SaveConfig();
    }
}

void CMascotWnd::AddTrayIcon() {
    NOTIFYICONDATAA data = {};
    data.cbSize = sizeof data;
    data.hWnd = m_hWnd;
    data.uID = TRAY_ICON_ID;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    // The shell reports mouse actions on the icon as WM_MASCOT_TRAY, with the mouse message in
    // lParam.
    data.uCallbackMessage = WM_MASCOT_TRAY;
    // Loaded at its small size, so not shared: the window destroys it.
    m_trayIconImage =
        static_cast<HICON>(LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_MASCOT), IMAGE_ICON, 16, 16, 0));
    data.hIcon = m_trayIconImage;
    lstrcpynA(data.szTip, WindowTitle, sizeof data.szTip);
    // The flag records whether the icon was added, so RemoveTrayIcon deletes only an icon that
    // exists.
    m_trayIcon = Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
}

void CMascotWnd::RemoveTrayIcon() {
    if (!m_trayIcon)
        return;
    NOTIFYICONDATAA data = {};
    data.cbSize = sizeof data;
    data.hWnd = m_hWnd;
    data.uID = TRAY_ICON_ID;
    Shell_NotifyIconA(NIM_DELETE, &data);
    m_trayIcon = false;
}

void CMascotWnd::DestroyTrayIconImage() {
    if (m_trayIconImage)
        DestroyIcon(m_trayIconImage);
    m_trayIconImage = nullptr;
}

void CMascotWnd::ShowTrayMenu() {
    HMENU menu = LoadMenuA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_TRAY_MENU));
    if (!menu)
        return;
    if (HMENU child = GetSubMenu(menu, 0)) {
        POINT at;
        GetCursorPos(&at);
        // The window is brought to the foreground first, so that the popup menu closes when the
        // user clicks outside it.
        SetForegroundWindow(m_hWnd);
        TrackPopupMenu(child, TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
        // A message after the menu's loop lets the next tray menu close
        // when the user clicks elsewhere.
        PostMessageA(m_hWnd, WM_NULL, 0, 0);
    }
    // Destroying the loaded menu also frees its submenu.
    DestroyMenu(menu);
}

bool CMascotWnd::IsSwallowedSysCommand(WPARAM command) const {
    // The low four bits of a system command are used by the system, so they are masked off; for
    // example, 0xF012 is treated as SC_MOVE.
    switch (command & 0xFFF0) {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MAXIMIZE:
    case SC_KEYMENU:
    // Full screen and screen-saver runs refuse moving, sizing, maximising, the keyboard menu and
    // monitor power changes.
    case SC_MONITORPOWER: return m_setting->IsFullscreen() || m_screenSaver;
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_SCREENSAVE: return m_screenSaver;
    default: return false;
    }
}

LRESULT CMascotWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    CAppController& controller = CAppController::Instance();
    // Input is acted on only once the controller has a system, so messages during set-up do not
    // close the saver.
    if (controller.GetSystem() && m_screenSaver) {
        switch (message) {
        case WM_ACTIVATEAPP:
            // Gaining activation (nonzero wParam) is ignored; losing it closes like a key or
            // button.
            if (wParam)
                break;
            [[fallthrough]];
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        // Posted rather than sent, so the current message still reaches the controller and
        // OnMessage first.
        case WM_MBUTTONUP: PostMessageA(m_hWnd, WM_CLOSE, 0, 0); break;
        default: break;
        }
    }
    controller.OnWindowMessage(m_hWnd, message, wParam, lParam);
    return OnMessage(message, wParam, lParam);
}

LRESULT CMascotWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Coordinates are read as signed, because captured moves outside the client area can be
    // negative.
    int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
    switch (message) {
    case WM_CREATE: {
        LRESULT result = Default(message, wParam, lParam);
        if (result == -1)
            return -1;
        if (!m_screenSaver)
            AddTrayIcon();
        ApplyZOrder(m_setting->IsTopmost(), true);
        if (m_setting->IsFullscreen())
            EnableInputMethod(FALSE);
        // ShowCursor keeps a display counter, so it is lowered until it goes below zero and the
        // cursor is hidden.
        if (m_screenSaver)
            while (ShowCursor(FALSE) >= 0) {
            }
        return result;
    }
    case WM_DESTROY:
        // The tray icon is removed while the handle is still valid, and its icon image is
        // destroyed after.
        RemoveTrayIcon();
        DestroyTrayIconImage();
        ::ShowWindow(m_hWnd, SW_HIDE);
        return Default(message, wParam, lParam);
    case WM_NCDESTROY:
        // The main window's end ends the program's loop.
        PostQuitMessage(0);
        return Default(message, wParam, lParam);
    // The background is never erased.
    case WM_ERASEBKGND: return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_TRAY_EXIT) {
            SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_MOUSEMOVE: OnMouseMove(x, y); break;
    case WM_LBUTTONDOWN: {
        int zone = CAppController::Instance().HitTest(x, y);
        m_dragMode = DragModeForPress(zone, m_setting->IsFullscreen());
        if (m_dragMode != DRAG_NONE) {
            // Capture keeps moves coming after the pointer leaves the window, and the grab point
            // is kept for OnMouseMove.
            SetCapture(m_hWnd);
            m_grab.x = x;
            m_grab.y = y;
        }
        break;
    }
    case WM_LBUTTONUP: EndDrag(); break;
    case WM_RBUTTONDOWN: CAppController::Instance().OnRightClick(); break;
    case WM_ACTIVATE: {
        LRESULT result = Default(message, wParam, lParam);
        if (LOWORD(wParam) == WA_INACTIVE)
            EndDrag();
        return result;
    }
    case WM_CAPTURECHANGED:
        // Capture taken away mid-drag (another window, a menu): the drag ends.
        if (HWND(lParam) != m_hWnd && m_dragMode != DRAG_NONE) {
            // Capture is already gone, so the mode is cleared first so that EndDrag skips
            // ReleaseCapture but still saves a move.
            m_dragMode = DRAG_NONE;
            EndDrag();
        }
        break;
    case WM_SYSCOMMAND:
        if (IsSwallowedSysCommand(wParam))
            return 0;
        break;
    case WM_MASCOT_TRAY:
        if (lParam == WM_LBUTTONDOWN)
            SetForegroundWindow(m_hWnd);
        else if (lParam == WM_RBUTTONDOWN)
            ShowTrayMenu();
        return 0;
    case WM_MASCOT_CURSOR: {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(m_hWnd, &p);
        ShowCursorFor(p.x, p.y);
        return 0;
    }
    case WM_MASCOT_TOPMOST: ApplyZOrder(wParam != 0, false); return 0;
    case WM_MASCOT_MODE_CHANGE:
        // wParam 0 only resizes to the stored size; any other value re-applies the style, extended
        // style, layout and outline for the current mode.
        if (wParam == 0) {
            SetWindowPos(m_hWnd, nullptr, 0, 0, m_setting->GetWidth(), m_setting->GetHeight(),
                         SWP_NOZORDER | SWP_NOMOVE | SWP_NOOWNERZORDER);
            // Windows minimised by an earlier save stay recorded: a refused
            // change back to a window comes here again still in full screen.
            if (m_setting->IsFullscreen())
                CWindowPlacementKeeper::Instance().SaveAndMinimize(m_hWnd, false);
        } else {
            CWindowLayout layout = LayoutFor(m_setting);
            LONG style = GetWindowLongA(m_hWnd, GWL_STYLE);
            style = (style & ~LONG(WS_BORDER)) | LONG(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
            SetWindowLongA(m_hWnd, GWL_STYLE, style);
            LONG exStyle = GetWindowLongA(m_hWnd, GWL_EXSTYLE);
            // Full screen drops the tool-window style; windowed mode adds it back.
            exStyle = m_setting->IsFullscreen() ? (exStyle & ~LONG(WS_EX_TOOLWINDOW)) : (exStyle | WS_EX_TOOLWINDOW);
            SetWindowLongA(m_hWnd, GWL_EXSTYLE, exStyle);
            SetWindowPos(m_hWnd, HWND_TOP, layout.left, layout.top, layout.width, layout.height, SWP_NOOWNERZORDER);
            // Returning to a window brings back the user's minimised windows.
            if (!m_setting->IsFullscreen())
                CWindowPlacementKeeper::Instance().RestoreAll();
            ApplyOutline();
        }
        return 0;
    default: break;
    }
    return Default(message, wParam, lParam);
}
