#pragma once
// The program's start and end.
class MainWindow;

// The process's entry: shows the main window as the start window and serves its events; the
// process ends with exit code 0. It reads no command line and does not return.
[[noreturn]] void ProgramStart();

// The main window's created event: completes the form's start state (static mode: the generate-animated button off),
// applies window theme 13 and starts the imaging layer for the whole process.
void OnMainWindowCreated(MainWindow& window);

// The main window's about-to-be-destroyed event: the process ends at once with exit code 0.
[[noreturn]] void OnMainWindowDestroyed();
