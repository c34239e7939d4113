#!/usr/bin/env bash
# Runs a Windows program under Wine on the test session's screen of 640 x 480
# (DESKMATE_FULLSCREEN_DISPLAY, from scripts/xsession), where deskmate's
# full-screen mode holds. The pointer is moved to that screen first (Wine
# moves it only within the screen it is on) and back to the first one after.
#   on_fullscreen_screen.sh PROGRAM [ARGUMENTS...]
set -u
[ -n "${DESKMATE_FULLSCREEN_DISPLAY:-}" ] ||
  { echo "no 640 x 480 screen: run under scripts/xsession (scripts/test)" >&2; exit 1; }
xdotool mousemove --screen "${DESKMATE_FULLSCREEN_DISPLAY##*.}" 320 240
DISPLAY=$DESKMATE_FULLSCREEN_DISPLAY wine "$@"
rc=$?
xdotool mousemove --screen 0 1020 760
exit $rc
