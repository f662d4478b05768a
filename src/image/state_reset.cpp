// Putting the image's modules back to their start.
#include "image/state_reset.h"

#include "image/hex_writer.h"
#include "image/word_image.h"

void reset_image(void) {
    reset_word_image_state();
    reset_hex_writer_state();
}
