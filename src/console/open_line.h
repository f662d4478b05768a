// Whether standard output stands in the middle of a line: the one home of that fact for the
// run's console. All that the console prints on standard output goes through console_print, which
// notes how it leaves the line: ended when the format's last character is a line feed, open
// otherwise (a phase's opening words, a dot, a redrawn progress bar, a trace item). A line that
// must stand on a line of its own, such as the silence limit's give-up or the progress bar's
// closing line after the bar, ends the open line first. At the start no line is open.
#ifndef HEXPUSH_CONSOLE_OPEN_LINE_H
#define HEXPUSH_CONSOLE_OPEN_LINE_H

// Prints on standard output as printf does, and returns what printf returns; no argument of the
// console's ends with a line feed, so the format says how the line is left.
int console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints a line feed when the line is open, so that what follows starts a line of its own.
void end_open_line(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_open_line_state(void);

#endif
