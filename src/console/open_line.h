// Whether standard output stands in the middle of a line: the one home of that fact for the
// run's console. Every console call that prints on standard output says how it left the line:
// open (a phase's opening words, a dot, a redrawn progress bar, a trace item) or ended (a line
// feed last). A line that must stand on a line of its own, such as the silence limit's give-up
// or the progress bar's closing line after the bar, ends the open line first. At the start no
// line is open.
#ifndef HEXPUSH_CONSOLE_OPEN_LINE_H
#define HEXPUSH_CONSOLE_OPEN_LINE_H

// What the console has just printed left its line unfinished.
void line_left_open(void);
// What the console has just printed ended with a line feed.
void line_ended(void);
// Prints a line feed when the line is open, so that what follows starts a line of its own.
void end_open_line(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_open_line_state(void);

#endif
