// The break on Windows (see break.h): noting console breaks on the handler's thread and ending
// the process by one.
#include "platform/win32/break.h"

#include <stdlib.h>

namespace {

volatile LONG noted_break = 0;  // the control event + 1, 0 while none has come
HANDLE wake = nullptr;

BOOL WINAPI note_break(DWORD control_type) {
    switch (control_type) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            break;
        default:
            return FALSE;
    }
    InterlockedCompareExchange(&noted_break, static_cast<LONG>(control_type) + 1, 0);
    SetEvent(wake);
    // Windows ends the process as soon as the handler of a closing console returns; this thread
    // waits for the main thread to put the port back and end it. For Ctrl-C and Ctrl-Break the
    // process goes on anyway, so waiting here costs nothing.
    if (control_type == CTRL_CLOSE_EVENT)
        Sleep(INFINITE);
    return TRUE;
}

}  // namespace

void install_break_handler(void) {
    if (wake != nullptr)
        return;
    wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    SetConsoleCtrlHandler(note_break, TRUE);
}

int pending_break(void) {
    return static_cast<int>(InterlockedCompareExchange(&noted_break, 0, 0));
}

HANDLE break_event(void) {
    return wake;
}

void end_by_break(int) {
    exit(BREAK_EXIT_STATUS);
}
