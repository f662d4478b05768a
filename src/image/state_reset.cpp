// Putting the image's modules back to their start.
#include "image/state_reset.h"

#include "image/hex_reader.h"
#include "image/hex_writer.h"

void reset_image(void) {
    reset_hex_reader_state();
    reset_hex_writer_state();
}
