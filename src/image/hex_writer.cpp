// Intel HEX data records from a stream of words.
#include "image/hex_writer.h"

#include <string.h>

enum { RECORD_BYTES = 16 };

static FILE* output;
static int failed;
static uint8_t record[RECORD_BYTES];
static uint8_t record_length;
static uint16_t record_address;  // byte address of record[0]

void reset_hex_writer_state(void) {
    output = nullptr;
    failed = 0;
    memset(record, 0, sizeof record);
    record_length = 0;
    record_address = 0;
}

static void put_record(uint16_t address, uint8_t type, const uint8_t* data, uint8_t length) {
    uint8_t sum = static_cast<uint8_t>(length + (address >> 8) + (address & 0xFF) + type);
    if (fprintf(output, ":%02X%04X%02X", length, address, type) < 0)
        failed = 1;
    for (uint8_t i = 0; i < length; i++) {
        sum = static_cast<uint8_t>(sum + data[i]);
        if (fprintf(output, "%02X", data[i]) < 0)
            failed = 1;
    }
    if (fprintf(output, "%02X\n", static_cast<uint8_t>(-sum)) < 0)
        failed = 1;
}

static void flush_record(void) {
    if (record_length != 0)
        put_record(record_address, 0x00, record, record_length);
    record_length = 0;
}

void hex_write_begin(FILE* stream) {
    output = stream;
    failed = 0;
    record_length = 0;
}

void hex_write_word(uint16_t word_address, uint8_t high, uint8_t low) {
    const uint16_t address = static_cast<uint16_t>(word_address * 2);
    if (record_length != 0 && address != record_address + record_length)
        flush_record();
    if (record_length == 0)
        record_address = address;
    record[record_length++] = low;
    record[record_length++] = high;
    if ((address + 2) % RECORD_BYTES == 0)
        flush_record();
}

int hex_write_end(void) {
    flush_record();
    put_record(0x0000, 0x01, nullptr, 0);
    return !failed;
}
