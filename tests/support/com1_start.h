// The start of the protocol's unit tests on the machine double: the program's state as at
// start-up with COM1 open at 9600 baud and nothing held in the ring, and the fixture that adds a
// scripted bootloader (tests/support/scripted_peer.h) answering on that line.
#ifndef HEXPUSH_TESTS_SUPPORT_COM1_START_H
#define HEXPUSH_TESTS_SUPPORT_COM1_START_H

#include <gtest/gtest.h>

#include "serial/byte_io.h"
#include "serial/port.h"
#include "tests/support/program_state.h"
#include "tests/support/scripted_peer.h"

// A fresh run with COM1 open, for a test that starts over more than once.
inline void start_on_com1() {
    reset_program_state();
    port_open("com1", 9600);
    flush_receive();
}

class peer_on_com1 : public testing::Test {
  protected:
    void SetUp() override {
        start_on_com1();
        peer.attach();
    }

    scripted_peer peer;
};

#endif
