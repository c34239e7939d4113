/*
 * Saves and restores other programs' top-level windows around full screen through one process-wide
 * keeper. SaveAndMinimize walks all top-level windows with EnumWindows. It records the placement
 * and screen rectangle of each visible, non-minimised window other than the excepted one and the
 * desktop, and it minimises only the maximised ones. RestoreAll walks again, puts back each
 * recorded window that is still enumerated, and then drops every record.
 * KeepDesktopAroundDeviceReset drives both from the device-reset stages, in full screen only.
 */
#include "shell/placement/WindowPlacementKeeper.h"

namespace {

// Windows reports a maximised window by its show command; the restore flag
// says the same of one that was minimised from maximised.
bool IsMaximised(const WINDOWPLACEMENT& placement) {
    return placement.showCmd == SW_SHOWMAXIMIZED || (placement.flags & WPF_RESTORETOMAXIMIZED);
}

} // namespace

CWindowPlacementKeeper& CWindowPlacementKeeper::Instance() {
    static CWindowPlacementKeeper keeper;
    return keeper;
}

void CWindowPlacementKeeper::SaveAndMinimize(HWND except, bool forgetEarlier) {
    if (forgetEarlier)
        m_saved.clear();
    // Stored on the object because the static callback sees only the pointer passed as the LPARAM.
    m_except = except;
    m_desktop = GetDesktopWindow();
    EnumWindows(SaveOne, reinterpret_cast<LPARAM>(this));
}

BOOL CALLBACK CWindowPlacementKeeper::SaveOne(HWND window, LPARAM self) {
    auto* keeper = reinterpret_cast<CWindowPlacementKeeper*>(self);
    const bool visible = IsWindowVisible(window) != FALSE;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement))
        return TRUE;
    // Hidden, excepted, desktop, minimised and zero-size windows are never recorded, so a restore
    // never touches them.
    if (!visible || window == keeper->m_except || window == keeper->m_desktop)
        return TRUE;
    if (placement.showCmd == SW_HIDE || placement.showCmd == SW_SHOWMINIMIZED || placement.showCmd == SW_MINIMIZE)
        return TRUE;
    const RECT& normal = placement.rcNormalPosition;
    if (normal.right - normal.left <= 0 || normal.bottom - normal.top <= 0)
        return TRUE;
    Saved saved = {placement, {}};
    if (!GetWindowRect(window, &saved.screen))
        saved.screen = normal;
    // emplace keeps an existing entry, so when earlier saves are not forgotten a window keeps its
    // first recorded placement.
    keeper->m_saved.emplace(window, saved);
    if (IsMaximised(placement)) {
        // The saved copy still holds the maximised state that RestoreOne puts back; the minimised
        // one drops the restore-to-maximised flag and does not activate.
        WINDOWPLACEMENT minimised = placement;
        minimised.showCmd = SW_SHOWMINNOACTIVE;
        minimised.flags &= ~UINT(WPF_RESTORETOMAXIMIZED);
        // Where another program's placement cannot be set (Wine), the window
        // is asked to minimise itself.
        if (!SetWindowPlacement(window, &minimised))
            ShowWindow(window, SW_SHOWMINNOACTIVE);
    }
    return TRUE;
}

void CWindowPlacementKeeper::RestoreAll() {
    if (m_saved.empty())
        return;
    EnumWindows(RestoreOne, reinterpret_cast<LPARAM>(this));
    // Windows that no longer exist are not enumerated, and their entries go with the clear.
    m_saved.clear();
}

BOOL CALLBACK CWindowPlacementKeeper::RestoreOne(HWND window, LPARAM self) {
    auto* keeper = reinterpret_cast<CWindowPlacementKeeper*>(self);
    auto found = keeper->m_saved.find(window);
    if (found == keeper->m_saved.end())
        return TRUE;
    const WINDOWPLACEMENT& placement = found->second.placement;
    const RECT& r = found->second.screen;
    // Normal windows return by their screen rectangle and maximised ones by the saved placement;
    // any other recorded show command is left as it is.
    if (placement.showCmd == SW_SHOWNORMAL)
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOZORDER);
    else if (IsMaximised(placement) && !SetWindowPlacement(window, &placement))
        ShowWindow(window, SW_SHOWMAXIMIZED);
    return TRUE;
}

void KeepDesktopAroundDeviceReset(int stage, bool fullscreen, HWND mainWindow) {
    if (!fullscreen)
        return;
    // The windows minimised before stay recorded, so that the end of full
    // screen still puts them back.
    if (stage == DEVICE_RESETTING)
        CWindowPlacementKeeper::Instance().SaveAndMinimize(mainWindow, false);
    else if (stage == DEVICE_STILL_LOST)
        CWindowPlacementKeeper::Instance().RestoreAll();
}
