// Putting the image's modules back to their start.
#include "image/state_reset.h"

#include "image/hex_reader.h"
#include "image/hex_writer.h"
#include "image/word_image.h"
#include "image/word_index.h"

void reset_image(void) {
    reset_word_image_state();
    reset_word_index_state();
    reset_hex_reader_state();
    reset_hex_writer_state();
}
