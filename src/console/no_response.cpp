// Printing "No response".
#include "console/no_response.h"

#include <stdio.h>

#include "console/open_line.h"

void show_no_response(void) {
    printf("No response\n");
    line_ended();
}
