#pragma once
#include <windows.h>

#include <map>

// Keeps the desktop as the user left it around full screen: a save records
// the placement of every other visible top-level window and minimises the
// maximised ones; a restore puts every recorded window back. One object for
// the process, used on the main thread only.
class CWindowPlacementKeeper {
public:
    static CWindowPlacementKeeper& Instance();

    // Forgets any earlier save (unless told not to), then records and
    // minimises; except (may be null) is left alone.
    void SaveAndMinimize(HWND except, bool forgetEarlier = true);
    void RestoreAll();

    bool HasSaved(HWND window) const { return m_saved.count(window) != 0; }

private:
    // A placement's rectangles are in workspace coordinates (the work area's
    // corner is (0, 0)), which SetWindowPos does not take: a normal window's
    // place is also kept as its screen rectangle.
    struct Saved {
        WINDOWPLACEMENT placement;
        RECT screen;
    };

    static BOOL CALLBACK SaveOne(HWND window, LPARAM self);
    static BOOL CALLBACK RestoreOne(HWND window, LPARAM self);

    HWND m_desktop = nullptr;
    HWND m_except = nullptr;
    std::map<HWND, Saved> m_saved;
};

// What the device's loss means for the user's other windows: they make room
// for the program only while it holds the screen. Before a reset of a full-
// screen device the maximised ones are minimised, with those minimised
// before still recorded; while the device stays lost (the user switched
// away) they are put back. After a reset, whether it worked or is to be
// tried again, they stay minimised until full screen or the program ends,
// so a reset that keeps failing moves none of them again. A windowed run
// leaves them alone.
enum DeviceResetStage {
    DEVICE_STILL_LOST = 0,
    DEVICE_RESETTING = 1,
};
void KeepDesktopAroundDeviceReset(int stage, bool fullscreen, HWND mainWindow);
