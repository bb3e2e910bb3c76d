// brx6130k: the main program.
//
// Finds the program folder (filling a new one from the shipped data), then
// runs the application object's start-up (gui/Programm.h). With a display
// (or a platform chosen through QT_QPA_PLATFORM) the real windows are used:
// the opening window, the start dialog and the main window, which runs until
// it is closed; an automatic mode runs to its end within the start-up and
// shows no window. Without a display the program runs windowless on the
// offscreen platform: the automatic modes and the shell's print work, an
// interactive start says that it needs a display and ends.
//
// Exit status: 0 a run that went through; 1 the run failed (an automatic job,
// a print, an unexpected fault); 2 the program folder cannot be prepared or
// its profile is damaged; 3 a master table is missing; 4 the main window
// cannot be made; 5 the file of the shell command cannot be opened or printed.

#include "gui/Programm.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    try {
        return kestrel::RunProgramm(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "brx6130k: " << e.what() << "\n";
        return 1;
    }
}
