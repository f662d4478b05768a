// Printing "No response".
#include "console/no_response.h"

#include <stdio.h>

#include "console/open_line.h"

void show_no_response(void) {
    console_print("No response\n");
}
