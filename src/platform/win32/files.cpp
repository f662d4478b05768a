// The back end's files on Windows: what stands at a path, from its attributes. The ANSI call
// takes the name as the C library's fopen does, so that both see the same file. The C library's
// rename does not replace a file; MoveFileEx does, in one step on the same volume.
#include <errno.h>
#include <string.h>
#include <windows.h>

#include "platform/model/back_end.h"
#include "platform/win32/system_text.h"

void describe_file(const char* path, file_facts* facts) {
    *facts = file_facts{FILE_NONE, 0, 0, 0};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        facts->kind = FILE_DIRECTORY;
        return;
    }
    facts->kind = FILE_REGULAR;
    facts->size = data.nFileSizeLow;
    facts->time_high = data.ftLastWriteTime.dwHighDateTime;
    facts->time_low = data.ftLastWriteTime.dwLowDateTime;
}

bool move_file_over(const char* from, const char* to, std::string* reason) {
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING))
        return true;
    *reason = system_text(GetLastError());
    return false;
}

const char* library_file_error(void) {
    return strerror(errno);
}
