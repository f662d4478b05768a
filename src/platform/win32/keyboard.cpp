// The keyboard on Windows (back_end.h): the console's input when standard input is a console,
// and nothing otherwise. Ctrl-C stays a break (the console's processed input), never a key.
#include <windows.h>

#include "platform/model/back_end.h"

namespace {

HANDLE keyboard = nullptr;  // standard input, when it is a console

bool is_key(const INPUT_RECORD& record) {
    return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
           record.Event.KeyEvent.uChar.AsciiChar != 0;
}

}  // namespace

void start_keyboard(void) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode;
    keyboard = input != INVALID_HANDLE_VALUE && input != nullptr && GetConsoleMode(input, &mode)
                   ? input
                   : nullptr;
}

int key_present(void) {
    if (keyboard == nullptr)
        return 0;
    // Events that are not keys (key releases, the mouse, resizing) are taken and dropped, so that
    // they do not hide a key behind them.
    for (;;) {
        INPUT_RECORD record;
        DWORD n = 0;
        if (!PeekConsoleInputA(keyboard, &record, 1, &n) || n == 0)
            return 0;
        if (is_key(record))
            return 1;
        if (!ReadConsoleInputA(keyboard, &record, 1, &n))
            return 0;
    }
}

uint8_t take_key(void) {
    if (!key_present())
        return 0;
    INPUT_RECORD record;
    DWORD n = 0;
    if (!ReadConsoleInputA(keyboard, &record, 1, &n) || n == 0)
        return 0;
    return static_cast<uint8_t>(record.Event.KeyEvent.uChar.AsciiChar);
}
