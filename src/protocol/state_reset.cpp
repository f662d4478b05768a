// Putting the protocol's modules back to their start.
#include "protocol/state_reset.h"

#include "protocol/command.h"
#include "protocol/read_request.h"
#include "protocol/repeated_words.h"
#include "protocol/send_plan.h"
#include "protocol/silence_limit.h"
#include "protocol/verify.h"

void reset_protocol(void) {
    reset_command_state();
    reset_read_request_state();
    reset_repeated_words_state();
    reset_send_plan_state();
    reset_silence_limit_state();
    reset_verify_state();
}
