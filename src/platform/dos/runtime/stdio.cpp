// The DOS runtime's streams (see <stdio.h>): buffered text output to DOS handles with the line
// feed written as CR LF, to the standard handles and to files, and buffered binary reading of
// files. No heap: the streams and their buffers are static, one buffer for each file stream.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "dos_calls.h"
#include "format.h"

enum stream_kind : uint8_t { CLOSED, TEXT_OUTPUT, INPUT };

struct dos_stream {
    stream_kind kind;
    uint8_t buffering;  // _IOFBF, _IOLBF or _IONBF; output only
    uint8_t ended;      // input: the end of the file or a read error was met; output: a write
                        // failed or fell short since the stream was opened
    uint16_t handle;
    char* buffer;
    size_t size;
    size_t count;     // output: characters held; input: characters in the buffer
    size_t position;  // input: the next character to take
};

namespace {

enum { FILE_BUFFER_SIZE = 512, FILE_STREAMS = FOPEN_MAX - 2 };

char stdout_buffer[BUFSIZ];
dos_stream standard_streams[2] = {
    {TEXT_OUTPUT, _IOLBF, 0, STDOUT_HANDLE, stdout_buffer, sizeof stdout_buffer, 0, 0},
    {TEXT_OUTPUT, _IONBF, 0, STDERR_HANDLE, nullptr, 0, 0, 0},
};
dos_stream file_streams[FILE_STREAMS];
char file_buffers[FILE_STREAMS][FILE_BUFFER_SIZE];

int write_out(dos_stream* s) {
    size_t done = 0;
    while (done < s->count) {
        int n = dos_write(s->handle, s->buffer + done, static_cast<uint16_t>(s->count - done));
        if (n <= 0)
            break;  // a full disk or a broken device: what is left is dropped
        done += static_cast<size_t>(n);
    }
    bool complete = done == s->count;
    s->count = 0;
    if (!complete)
        s->ended = 1;
    return complete ? 0 : EOF;
}

void put_raw(dos_stream* s, char c) {
    if (s->size == 0) {
        if (dos_write(s->handle, &c, 1) != 1)
            s->ended = 1;
        return;
    }
    if (s->count == s->size)
        write_out(s);
    s->buffer[s->count++] = c;
}

// Formats into a stack buffer for a stream that has none, so that one call is one write.
struct scratch_buffer {
    dos_stream* stream;
    char space[128];
    explicit scratch_buffer(dos_stream* s) : stream(s) {
        if (s->size == 0) {
            s->buffer = space;
            s->size = sizeof space;
        } else {
            stream = nullptr;
        }
    }
    ~scratch_buffer() {
        if (stream != nullptr) {
            write_out(stream);
            stream->buffer = nullptr;
            stream->size = 0;
        }
    }
};

}  // namespace

FILE* const stdout = &standard_streams[0];
FILE* const stderr = &standard_streams[1];

int fputc(int c, FILE* s) {
    if (s->kind != TEXT_OUTPUT)
        return EOF;
    char ch = static_cast<char>(c);
    if (ch == '\n') {
        put_raw(s, '\r');
        put_raw(s, '\n');
        if (s->buffering == _IOLBF)
            write_out(s);
    } else {
        put_raw(s, ch);
    }
    return static_cast<unsigned char>(ch);
}

int fputs(const char* text, FILE* s) {
    scratch_buffer scratch(s);
    for (; *text != '\0'; text++) {
        if (fputc(*text, s) == EOF)
            return EOF;
    }
    return 0;
}

int fflush(FILE* s) {
    if (s == nullptr) {
        int result = 0;
        for (dos_stream& each : standard_streams) {
            if (fflush(&each) == EOF)
                result = EOF;
        }
        for (dos_stream& each : file_streams) {
            if (fflush(&each) == EOF)
                result = EOF;
        }
        return result;
    }
    if (s->kind != TEXT_OUTPUT)
        return 0;
    return write_out(s);
}

int setvbuf(FILE* s, char* buffer, int mode, size_t size) {
    if (s->kind != TEXT_OUTPUT || mode < _IOFBF || mode > _IONBF)
        return EOF;
    write_out(s);
    s->buffering = static_cast<uint8_t>(mode);
    if (mode == _IONBF) {
        s->buffer = nullptr;
        s->size = 0;
    } else if (buffer != nullptr && size != 0) {
        s->buffer = buffer;
        s->size = size;
    }  // else the stream keeps the buffer it has, if any
    return 0;
}

int vfprintf(FILE* s, const char* format, va_list arguments) {
    if (s->kind != TEXT_OUTPUT)
        return -1;
    scratch_buffer scratch(s);
    return format_output(s, format, arguments);
}

int printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int n = vfprintf(stdout, format, arguments);
    va_end(arguments);
    return n;
}

int fprintf(FILE* s, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int n = vfprintf(s, format, arguments);
    va_end(arguments);
    return n;
}

// A free file stream, or null after DOS's own code for too many open files.
static dos_stream* free_file_stream(char** buffer) {
    for (int i = 0; i < FILE_STREAMS; i++) {
        if (file_streams[i].kind == CLOSED) {
            *buffer = file_buffers[i];
            return &file_streams[i];
        }
    }
    dos_last_error = DOS_TOO_MANY_OPEN_FILES;
    return nullptr;
}

FILE* fopen(const char* path, const char* mode) {
    const bool reading = strcmp(mode, "r") == 0 || strcmp(mode, "rb") == 0;
    if (!reading && strcmp(mode, "w") != 0) {
        dos_last_error = DOS_INVALID_ACCESS_CODE;
        return nullptr;
    }
    char* buffer;
    dos_stream* s = free_file_stream(&buffer);
    if (s == nullptr)
        return nullptr;
    int handle = reading ? dos_open_for_reading(path) : dos_create(path);
    if (handle < 0)
        return nullptr;
    *s = {reading ? INPUT : TEXT_OUTPUT,
          _IOFBF,
          0,
          static_cast<uint16_t>(handle),
          buffer,
          FILE_BUFFER_SIZE,
          0,
          0};
    return s;
}

int fgetc(FILE* s) {
    if (s->kind != INPUT)
        return EOF;
    if (s->position == s->count) {
        if (s->ended)
            return EOF;
        int n = dos_read(s->handle, s->buffer, static_cast<uint16_t>(s->size));
        if (n <= 0) {
            s->ended = 1;
            return EOF;
        }
        s->count = static_cast<size_t>(n);
        s->position = 0;
    }
    return static_cast<unsigned char>(s->buffer[s->position++]);
}

int fclose(FILE* s) {
    // The standard streams stay open.
    if (s->kind == CLOSED || s < file_streams || s >= file_streams + FILE_STREAMS)
        return EOF;
    bool written = s->kind != TEXT_OUTPUT || (write_out(s) == 0 && !s->ended);
    bool closed = dos_close(s->handle);
    s->kind = CLOSED;
    return written && closed ? 0 : EOF;
}

int remove(const char* path) {
    return dos_delete(path) ? 0 : -1;
}

void exit(int status) {
    fflush(nullptr);
    for (dos_stream& s : file_streams) {
        if (s.kind != CLOSED)
            fclose(&s);
    }
    dos_terminate(static_cast<uint8_t>(status));
}
