#pragma once

// Figures for the benchmark script: when the environment names a file in
// DESKMATE_FRAME_REPORT, the performance-counter time of the first presented
// frame, the count of presented frames and the time of writing are written
// there about twice a second ("first_frame_ms ...", "frames 1200",
// "now_ms ...", all in ms), with the count of fixed updates and the time
// spent in them ("updates 1200", "update_ms 36.5"), and the time spent
// inside Present ("present_ms 120.0"), where Wine spins while the device is
// frames behind.
// Without the variable nothing is measured or written.
void NoteFramePresented();
// The splash has gone ("splash_closed_ms ..."); its first call counts.
void NoteSplashClosed();
// One call of Present took this long (ms), whether or not it succeeded.
void NotePresentTime(double ms);
// One fixed update took this long (ms).
void NoteUpdateTime(double ms);
// The clock the figures are taken with, in ms; 0 without the variable.
double FrameReportClockMs();
// When the environment sets DESKMATE_HOLD_WAIT to 1 (the benchmark's runs
// of the same build without pacing), no wait is slept before presenting.
bool HoldPresentWait();
