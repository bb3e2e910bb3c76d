#pragma once
// The program's run: the program folder, Qt with its German texts, the
// seams of the model (messages, file dialogs, pages), the application
// object's start-up, the main window's message loop and the end.

#include "app/start/KestrelAppInstance.h"

class QCoreApplication;

namespace kestrel {

// How a start runs: with the user at the window, or on its own (a job of the
// command line, the shell's print, no display).
struct StartArt {
    bool fenster = false;      // the real windows are shown
    bool automatisch = false;  // nobody answers: messages go to stderr
};
StartArt BestimmeStartArt(const StartCommandLine& cmd, bool display);

// Qt's own texts (buttons, file dialogs) in German, from Qt's translations;
// false when they are not installed.
bool LadeQtUebersetzung(QCoreApplication& app);

// The end of the message loop when the main window has closed: every other
// window goes with it.
void ProgrammEnde();

// The whole run; the exit status.
int RunProgramm(int argc, char** argv);

}  // namespace kestrel
