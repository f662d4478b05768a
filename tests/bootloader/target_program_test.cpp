// hexpush-target itself on a pseudo-terminal and on a TCP port: started as a script starts it,
// spoken to as hexpush speaks, and read back through its dump, its log and its report; and what
// it refuses before it opens a line.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/version.h"
#include "firmware/memory_map.inc"
#include "frames.h"
#include "read_replies.h"
#include "simulators/bootloader/fd.h"
#include "simulators/bootloader/firmware_map.h"
#include "tests/support/case_names.h"
#include "tests/support/child_process.h"
#include "tests/support/hex_file.h"
#include "tests/support/scratch_folder.h"

using namespace target;

namespace {

// Generous: these limits only keep a broken target from hanging the test run.
constexpr double LIMIT_SECONDS = 10;
constexpr int LIMIT_MS = 10000;

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a log that start with prefix, in order.
std::vector<std::string> lines_starting(const std::string& log, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    }
    return found;
}

// With the firmware's map and where its idle end is not what a test is about: so long that no
// pause of a busy machine between two exchanges closes the session.
const std::vector<std::string> NO_IDLE_END = {"--idle-ms", "600000"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
using ::operator+;  // the byte lists' (frames.h), which the one above would hide

// Waits until the log holds count lines that start with prefix: the target's word that what the
// test waits for has happened, however long the machine takes.
bool wait_for_log(const std::string& path, const std::string& prefix, std::size_t count = 1) {
    for (int waited = 0; waited < LIMIT_MS; waited += 5) {
        if (lines_starting(read_file(path), prefix).size() >= count)
            return true;
        usleep(5000);
    }
    return false;
}

// Opens the target's line as hexpush does: exclusively, raw, 8 data bits, no parity, 2 stop bits.
unique_fd open_line(const std::string& path, speed_t speed) {
    unique_fd fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
    EXPECT_EQ(ioctl(fd.get(), TIOCEXCL), 0) << path;
    termios t{};
    EXPECT_EQ(tcgetattr(fd.get(), &t), 0) << path;
    cfmakeraw(&t);
    t.c_cflag |= CSTOPB | CLOCAL | CREAD;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    EXPECT_EQ(tcsetattr(fd.get(), TCSANOW, &t), 0);
    return fd;
}

// Connects to the target's "127.0.0.1:PORT" as DOSBox's serial port does.
unique_fd connect_to(const std::string& address) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string prefix = "127.0.0.1:";
    EXPECT_EQ(address.compare(0, prefix.size(), prefix), 0) << address;
    to.sin_port = htons(static_cast<std::uint16_t>(std::stoul(address.substr(prefix.size()))));
    unique_fd fd(socket(AF_INET, SOCK_STREAM, 0));
    EXPECT_EQ(connect(fd.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to), 0) << address;
    return fd;
}

// Sends bytes and gathers the count of reply bytes that the target is expected to send.
byte_list exchange(const unique_fd& line, const byte_list& bytes, std::size_t count) {
    EXPECT_EQ(write(line.get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    byte_list replies;
    while (replies.size() < count) {
        pollfd p{line.get(), POLLIN, 0};
        if (poll(&p, 1, LIMIT_MS) != 1)
            break;
        std::uint8_t buffer[64];
        const ssize_t n = read(line.get(), buffer, sizeof buffer);
        if (n <= 0)
            break;
        replies.insert(replies.end(), buffer, buffer + n);
    }
    return replies;
}

// A whole download as hexpush makes it: a sync, each frame answered and written, the run command.
void download(const unique_fd& line, const std::vector<byte_list>& frames) {
    EXPECT_EQ(exchange(line, {CMD_SYNC}, 1), byte_list{REPLY_SYNC});
    for (const byte_list& frame : frames)
        EXPECT_EQ(exchange(line, frame, 2), (byte_list{REPLY_DATA_OK, REPLY_DONE}));
    EXPECT_EQ(exchange(line, {CMD_RUN}, 1), byte_list{REPLY_DONE});
}

// Gives the open line another speed, and the local flags lflags besides, as a host that changes
// its settings on the way does.
void set_speed(const unique_fd& line, speed_t speed, tcflag_t lflags = 0) {
    termios t{};
    ASSERT_EQ(tcgetattr(line.get(), &t), 0);
    t.c_lflag |= lflags;
    cfsetospeed(&t, speed);
    cfsetispeed(&t, speed);
    ASSERT_EQ(tcsetattr(line.get(), TCSANOW, &t), 0);
}

class TargetProgram : public testing::Test {
  protected:
    std::string file(const char* name) const { return dir_.file(name); }

    // The line's path, from the first line of the target's standard output.
    static std::string line_path(child_process& target) {
        EXPECT_TRUE(target.wait_for_output("\n", LIMIT_SECONDS));
        return target.out().substr(0, target.out().find('\n'));
    }

  private:
    scratch_folder dir_{"target-program"};
};

TEST_F(TargetProgram, ServesOneSessionAndDumpsWhatItWrote) {
    child_process target(HEXPUSH_TARGET_PROGRAM,
                         {"--whole-chip", "--dump", file("dump.hex"), "--log", file("log")});
    {
        const unique_fd line = open_line(line_path(target), B9600);
        download(line, {block_frame(0x0000, {0x3FFF, 0x2800}), block_frame(0x2007, {0x3F72})});
    }
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 0);
    EXPECT_EQ(read_file(file("dump.hex")), ":04000000FF3F002896\n:02400E00723FFF\n:00000001FF\n");
    const std::string log = read_file(file("log"));
    EXPECT_EQ(lines_starting(log, "frame "),
              (std::vector<std::string>{"frame 0000 04 66 3FFF 2800", "frame 2007 02 B1 3F72"}));
    EXPECT_EQ(lines_starting(log, "tx "),
              (std::vector<std::string>{"tx EB", "tx E7", "tx E4", "tx E7", "tx E4", "tx E4"}));
    EXPECT_EQ(lines_starting(log, "settings "), std::vector<std::string>{"settings 9600 8N2 raw"});
    EXPECT_NE(target.err().find("2 program words written (0x0000-0x0001), configuration word "
                                "0x3F72, 0 EEPROM bytes, program started"),
              std::string::npos)
        << target.err();
}

// Without a word about the chip it plays the bootloader firmware on a 16F877: the download above
// puts its reset words into the reset slot, accepts the configuration word without writing it,
// completes the download marker at the run command, and the identity command is answered.
TEST_F(TargetProgram, PlaysTheFirmwareOnA16f877WithoutAWord) {
    child_process target(
        HEXPUSH_TARGET_PROGRAM,
        std::vector<std::string>{"--dump", file("dump.hex"), "--log", file("log")} + NO_IDLE_END);
    {
        const unique_fd line = open_line(line_path(target), B9600);
        EXPECT_EQ(exchange(line, {CMD_SYNC}, 1), byte_list{REPLY_SYNC});
        const byte_list identity = exchange(line, {CMD_IDENTIFY}, 13);
        ASSERT_EQ(identity.size(), 13u);
        EXPECT_EQ(identity[0], REPLY_IDENTITY);
        for (const byte_list& frame :
             {block_frame(0x0000, {0x3FFF, 0x2800}), block_frame(0x2007, {0x3F72})})
            EXPECT_EQ(exchange(line, frame, 2), (byte_list{REPLY_DATA_OK, REPLY_DONE}));
        EXPECT_EQ(exchange(line, {CMD_RUN}, 1), byte_list{REPLY_DONE});
    }
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 0) << target.err();
    // The reset slot's erased words (3FFF) are not in the dump, as on the whole chip.
    const word_map want = {{RESET_SLOT_START + 1, 0x2800}, {0x21FF, 0xFF ^ MARKER_KEY}};
    EXPECT_EQ(hex_file_words(file("dump.hex")), want);
    const std::string log = read_file(file("log"));
    EXPECT_EQ(lines_starting(log, "identify"), std::vector<std::string>{"identify"});
    EXPECT_EQ(lines_starting(log, "skip "), std::vector<std::string>{"skip 2007 2007"});
    EXPECT_NE(target.err().find("program started"), std::string::npos) << target.err();
}

// With a firmware's map: a download whole or broken off after its first frame, as the dump
// shows it, with the download marker's D byte at the top of the part's EEPROM set by the whole
// one (the marker of a fresh chip is not complete, so the broken one leaves it as it was).
struct marker_case {
    const char* name;
    const char* map;  // the option
    bool run;
    std::uint32_t marker_d;
};

void PrintTo(const marker_case& c, std::ostream* os) {
    *os << c.name;
}

class TargetMarker : public TargetProgram, public testing::WithParamInterface<marker_case> {};

TEST_P(TargetMarker, DumpsTheMarkerAsTheFirmwareLeavesIt) {
    const marker_case& c = GetParam();
    child_process target(HEXPUSH_TARGET_PROGRAM,
                         std::vector<std::string>{"--dump", file("dump.hex"), c.map} + NO_IDLE_END);
    {
        const unique_fd line = open_line(line_path(target), B9600);
        EXPECT_EQ(exchange(line, {CMD_SYNC}, 1), byte_list{REPLY_SYNC});
        EXPECT_EQ(exchange(line, block_frame(0x0004, {0x2805}), 2),
                  (byte_list{REPLY_DATA_OK, REPLY_DONE}));
        if (c.run) {
            EXPECT_EQ(exchange(line, {CMD_RUN}, 1), byte_list{REPLY_DONE});
        }
    }
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 0) << target.err();
    word_map want = {{0x0004, 0x2805}};
    if (c.run)
        want[c.marker_d] = 0xFF ^ MARKER_KEY;
    EXPECT_EQ(hex_file_words(file("dump.hex")), want);
    EXPECT_NE(target.err().find(c.run ? "program started" : "program not started"),
              std::string::npos)
        << target.err();
}

INSTANTIATE_TEST_SUITE_P(
    Parts, TargetMarker,
    testing::Values(marker_case{"DoneOn16f877", "--firmware-map", true, 0x21FF},
                    marker_case{"NotDoneOn16f877", "--firmware-map", false, 0x21FF},
                    marker_case{"DoneOn16f874a", "--firmware-map=16f874a", true, 0x217F},
                    marker_case{"NotDoneOn16f874a", "--firmware-map=16f874a", false, 0x217F}),
    case_name());

// A frame that stops short is dropped without a word once the gap has passed, however long the
// line then stays quiet; the next byte, no command, is refused with F5, the line is drained until
// it is quiet, and the next frame is taken. With --whole-chip the target waits.
TEST_F(TargetProgram, DropsAFrameThatStopsShortWithTheFirmwareMap) {
    child_process target(HEXPUSH_TARGET_PROGRAM,
                         std::vector<std::string>{"--dump", file("dump.hex"), "--log", file("log"),
                                                  "--firmware-map"} +
                             NO_IDLE_END);
    const byte_list cut = block_frame(0x0010, {0x1234, 0x0567});
    {
        const unique_fd line = open_line(line_path(target), B9600);
        EXPECT_EQ(exchange(line, {CMD_SYNC}, 1), byte_list{REPLY_SYNC});
        EXPECT_EQ(exchange(line, byte_list(cut.begin(), cut.begin() + 6), 0), byte_list{});
        ASSERT_TRUE(wait_for_log(file("log"), "drop incomplete"));
        EXPECT_EQ(exchange(line, {0x05}, 1), byte_list{REFUSE_INCOMPLETE});
        ASSERT_TRUE(wait_for_log(file("log"), "drain end"));
        EXPECT_EQ(exchange(line, block_frame(0x0020, {0x0ABC}), 2),
                  (byte_list{REPLY_DATA_OK, REPLY_DONE}));
    }
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 0);
    const std::string log = read_file(file("log"));
    EXPECT_EQ(lines_starting(log, "drop "), std::vector<std::string>{"drop incomplete 5"});
    EXPECT_EQ(lines_starting(log, "refuse "), std::vector<std::string>{"refuse incomplete"});
    EXPECT_EQ(lines_starting(log, "frame "), std::vector<std::string>{"frame 0020 02 C6 0ABC"});
    EXPECT_EQ(hex_file_words(file("dump.hex")), (word_map{{0x0020, 0x0ABC}}));
    EXPECT_NE(target.err().find("2 blocks received (1 refused)"), std::string::npos)
        << target.err();
}

// Reads on a 4K part's map, as hexpush makes them: the reset words from their slot, the ID
// words unreadable, a request cut short dropped and the one sent after it answered; each read
// logged and counted. The dropped request left the session unclean: the run command is refused.
TEST_F(TargetProgram, AnswersReadsAsTheFirmwareDoesAndLogsThem) {
    child_process target(
        HEXPUSH_TARGET_PROGRAM,
        std::vector<std::string>{"--log", file("log"), "--firmware-map=16f874"} + NO_IDLE_END);
    const byte_list reset_words = read_request_bytes(0x0000, 2);
    const byte_list id_words = read_request_bytes(0x2000, 4);
    {
        const unique_fd line = open_line(line_path(target), B9600);
        EXPECT_EQ(exchange(line, {CMD_SYNC}, 1), byte_list{REPLY_SYNC});
        EXPECT_EQ(exchange(line, block_frame(0x0000, {0x2805, 0x0064}), 2),
                  (byte_list{REPLY_DATA_OK, REPLY_DONE}));
        EXPECT_EQ(exchange(line, reset_words, 7),
                  read_reply_bytes(reset_words, REPLY_WORDS, {0x28, 0x05, 0x00, 0x64}));
        EXPECT_EQ(exchange(line, byte_list(id_words.begin(), id_words.begin() + 3), 0),
                  byte_list{});
        ASSERT_TRUE(wait_for_log(file("log"), "drop incomplete"));
        EXPECT_EQ(exchange(line, id_words, 3), read_reply_bytes(id_words, REPLY_UNREADABLE, {}));
        EXPECT_EQ(exchange(line, {CMD_RUN}, 1), byte_list{REFUSE_SESSION});
    }
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 0) << target.err();
    const std::string log = read_file(file("log"));
    EXPECT_EQ(lines_starting(log, "read "),
              (std::vector<std::string>{"read 0000 02", "read 2000 04"}));
    EXPECT_EQ(lines_starting(log, "drop "), std::vector<std::string>{"drop incomplete 2"});
    EXPECT_EQ(lines_starting(log, "refuse "), std::vector<std::string>{"refuse session"});
    EXPECT_NE(target.err().find("hexpush-target: 2 read requests answered\n"), std::string::npos)
        << target.err();
}

// The idle end, told with --idle-ms: in the first session it closes the open session (the run
// command after it is refused), and once a download is complete, a sync alone in the next
// session starts the program when the line has stayed quiet that long. The log and the report
// show the start as they show the run command's. What must not meet an idle end goes in one
// write, which the target takes at one instant.
TEST_F(TargetProgram, EndsAnIdleSessionAndStartsACompleteProgram) {
    child_process target(HEXPUSH_TARGET_PROGRAM, {"--keep-going", "--log", file("log"),
                                                  "--firmware-map", "--idle-ms", "100"});
    const std::string path = line_path(target);
    {
        const unique_fd line = open_line(path, B9600);
        const byte_list frame = block_frame(0x0004, {0x2805});
        EXPECT_EQ(exchange(line, byte_list{CMD_SYNC} + frame, 3),
                  (byte_list{REPLY_SYNC, REPLY_DATA_OK, REPLY_DONE}));
        ASSERT_TRUE(wait_for_log(file("log"), "idle"));
        EXPECT_EQ(exchange(line, {CMD_RUN}, 1), byte_list{REFUSE_SESSION});
        ASSERT_TRUE(wait_for_log(file("log"), "drain end"));
        EXPECT_EQ(exchange(line, byte_list{CMD_SYNC} + frame + byte_list{CMD_RUN}, 4),
                  (byte_list{REPLY_SYNC, REPLY_DATA_OK, REPLY_DONE, REPLY_DONE}));
    }
    ASSERT_TRUE(target.wait_for_output(path + "\n" + path + "\n", LIMIT_SECONDS));
    {
        const unique_fd line = open_line(path, B9600);
        EXPECT_EQ(exchange(line, {CMD_SYNC}, 1), byte_list{REPLY_SYNC});
        ASSERT_TRUE(wait_for_log(file("log"), "start", 2));
    }
    ASSERT_TRUE(target.wait_for_output(path + "\n" + path + "\n" + path + "\n", LIMIT_SECONDS));
    target.signal(SIGTERM);
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 0) << target.err();
    const std::string log = read_file(file("log"));
    EXPECT_EQ(lines_starting(log, "idle"), (std::vector<std::string>{"idle", "idle"}));
    EXPECT_NE(log.find("\nidle\nstart\n"), std::string::npos) << log;
    EXPECT_NE(target.err().find("program started in 2 of 2 sessions"), std::string::npos)
        << target.err();
}

TEST_F(TargetProgram, ServesOneConnectionOnATcpPort) {
    child_process target(HEXPUSH_TARGET_PROGRAM,
                         {"--whole-chip", "--listen", "127.0.0.1:0", "--dump", file("dump.hex"),
                          "--log", file("log")});
    {
        const unique_fd line = connect_to(line_path(target));
        download(line, {block_frame(0x0004, {0x2805, 0x0064})});
    }
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 0);
    EXPECT_EQ(read_file(file("dump.hex")), ":040008000528640063\n:00000001FF\n");
    const std::string log = read_file(file("log"));
    EXPECT_EQ(lines_starting(log, "frame "),
              std::vector<std::string>{"frame 0004 04 91 2805 0064"});
    EXPECT_EQ(lines_starting(log, "settings "), std::vector<std::string>{});
}

TEST_F(TargetProgram, ActsOnNothingHeardAtAnotherSpeed) {
    child_process target(HEXPUSH_TARGET_PROGRAM, {"--log", file("log")});
    {
        const unique_fd line = open_line(line_path(target), B57600);
        ASSERT_EQ(write(line.get(), &CMD_SYNC, 1), 1);
    }
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 3);
    const std::string log = read_file(file("log"));
    EXPECT_EQ(lines_starting(log, "garbled "), std::vector<std::string>{"garbled EA"});
    EXPECT_EQ(lines_starting(log, "tx "), std::vector<std::string>{});
    EXPECT_NE(target.err().find("1 byte not acted on: line is 57600 baud, expected 9600"),
              std::string::npos)
        << target.err();
}

// A host that ends its run gives the line its own settings back before it closes it; what comes
// in after that, such as the echo of late replies, is the session's tail and no fault of the
// host's. Bytes at wrong settings before bytes at the right ones are.
TEST_F(TargetProgram, TakesBytesAtWrongSettingsAfterTheLastRightOnesAsTheSessionsTail) {
    child_process target(HEXPUSH_TARGET_PROGRAM, {"--log", file("log")});
    {
        const unique_fd line = open_line(line_path(target), B9600);
        EXPECT_EQ(exchange(line, {CMD_SYNC}, 1), byte_list{REPLY_SYNC});
        ASSERT_NO_FATAL_FAILURE(set_speed(line, B38400, ICANON | ECHO));  // its own settings back
        ASSERT_EQ(write(line.get(), &CMD_SYNC, 1), 1);
    }
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 0) << target.err();
    EXPECT_EQ(lines_starting(read_file(file("log")), "tail "), std::vector<std::string>{"tail 1"});
}

TEST_F(TargetProgram, ActsOnNothingHeardAtAnotherSpeedBeforeTheRightOne) {
    child_process target(HEXPUSH_TARGET_PROGRAM, {"--log", file("log")});
    {
        const std::string path = line_path(target);
        const unique_fd line = open_line(path, B57600);
        ASSERT_EQ(write(line.get(), &CMD_SYNC, 1), 1);
        for (int i = 0; i < 1000 && read_file(file("log")).find("garbled EA") == std::string::npos;
             i++)
            usleep(10000);
        ASSERT_NO_FATAL_FAILURE(set_speed(line, B9600));  // the right one
        EXPECT_EQ(exchange(line, {CMD_SYNC}, 1), byte_list{REPLY_SYNC});
    }
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 3);
    EXPECT_NE(target.err().find("1 byte not acted on: line is 57600 baud, expected 9600"),
              std::string::npos)
        << target.err();
}

TEST_F(TargetProgram, KeepsGoingUntilStoppedThroughItsLink) {
    child_process target(HEXPUSH_TARGET_PROGRAM,
                         {"--whole-chip", "--keep-going", "--link", file("line")});
    const std::string ready = line_path(target) + '\n';
    for (std::uint16_t session = 0; session < 2; ++session) {
        // The path again on standard output: the session before has ended.
        ASSERT_TRUE(target.wait_for_output(session == 0 ? ready : ready + ready, LIMIT_SECONDS));
        SCOPED_TRACE("session " + std::to_string(session));
        const unique_fd line = open_line(file("line"), B9600);
        download(line, {block_frame(session, {0x0000})});
    }
    target.signal(SIGTERM);
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 0);
    struct stat st;
    EXPECT_NE(lstat(file("line").c_str(), &st), 0) << "link left behind";
    EXPECT_NE(target.err().find("2 program words written (0x0000-0x0001), no configuration word, "
                                "0 EEPROM bytes, program started in 2 of 2 sessions"),
              std::string::npos)
        << target.err();
}

TEST_F(TargetProgram, KeepsReportsAndDumpsTheIdLocations) {
    child_process target(HEXPUSH_TARGET_PROGRAM, {"--whole-chip", "--dump", file("dump.hex")});
    {
        const unique_fd line = open_line(line_path(target), B9600);
        download(line, {block_frame(0x2000, {0x0001, 0x0002, 0x0003, 0xFFFF})});
    }
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 0);
    // At byte address 0x4000, where an assembler's __idlocs puts them; 14 bits each.
    EXPECT_EQ(read_file(file("dump.hex")), ":08400000010002000300FF3F74\n:00000001FF\n");
    EXPECT_NE(target.err().find("hexpush-target: 4 ID words written: 0x0001 at 0x2000, 0x0002 at "
                                "0x2001, 0x0003 at 0x2002, 0x3FFF at 0x2003\n"),
              std::string::npos)
        << target.err();
    EXPECT_EQ(target.err().find("kept aside"), std::string::npos) << target.err();
}

TEST_F(TargetProgram, ShowsItsHelpForShortHAsForHelp) {
    child_process short_h(HEXPUSH_TARGET_PROGRAM, {"-h"});
    child_process help(HEXPUSH_TARGET_PROGRAM, {"--help"});
    ASSERT_TRUE(short_h.wait(LIMIT_SECONDS));
    ASSERT_TRUE(help.wait(LIMIT_SECONDS));
    EXPECT_EQ(short_h.exit_status(), 0);
    EXPECT_EQ(short_h.out().compare(0, 30, "Usage: hexpush-target [OPTION]"), 0) << short_h.out();
    EXPECT_EQ(short_h.out(), help.out());
    EXPECT_EQ(short_h.err(), "");
}

// The same form as hexpush --version, from the same version; nothing is opened for it.
TEST_F(TargetProgram, ShowsItsVersionAsHexpushDoes) {
    child_process version(HEXPUSH_TARGET_PROGRAM, {"--baud", "19200", "--version"});
    ASSERT_TRUE(version.wait(LIMIT_SECONDS));
    EXPECT_EQ(version.exit_status(), 0);
    EXPECT_EQ(version.out(), "hexpush-target " HEXPUSH_VERSION "\n");
    EXPECT_EQ(version.err(), "");
}

TEST_F(TargetProgram, RefusesASpeedThatHexpushCannotSetBeforeOpeningALine) {
    child_process target(HEXPUSH_TARGET_PROGRAM, {"--baud", "9601", "--log", file("log")});
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 2);
    EXPECT_EQ(target.out(), "");
    EXPECT_EQ(target.err(),
              "hexpush-target: bad value for --baud: 9601 (hexpush sets only 115200, 57600, "
              "38400, 28800, 19200, 14400, 9600, 7200, 4800, 3600, 2400, 1800 or 1200)\n"
              "Try 'hexpush-target --help'.\n");
    EXPECT_FALSE(std::filesystem::exists(file("log")));
}

TEST_F(TargetProgram, FailingToStartLeavesTheDumpAsItWas) {
    // The line can't be opened, after the dump's path has passed its check.
    const std::string no_line = file("no-such-tty");
    {
        child_process target(HEXPUSH_TARGET_PROGRAM,
                             {"--device", no_line, "--dump", file("new.hex")});
        ASSERT_TRUE(target.wait(LIMIT_SECONDS));
        EXPECT_EQ(target.exit_status(), 1) << target.err();
        EXPECT_FALSE(std::filesystem::exists(file("new.hex"))) << "an empty dump left behind";
    }
    {
        std::ofstream(file("old.hex")) << ":00000001FF\n";
        child_process target(HEXPUSH_TARGET_PROGRAM,
                             {"--device", no_line, "--dump", file("old.hex")});
        ASSERT_TRUE(target.wait(LIMIT_SECONDS));
        EXPECT_EQ(target.exit_status(), 1) << target.err();
        EXPECT_EQ(read_file(file("old.hex")), ":00000001FF\n") << "the dump was truncated";
    }
}

// A dump path that can't be written, relative to the test's folder, and why not.
struct dump_case {
    const char* name;
    const char* path;
    const char* reason;  // strerror's text
};

void PrintTo(const dump_case& c, std::ostream* os) {
    *os << c.name;
}

class TargetDumpRefused : public testing::TestWithParam<dump_case> {
  protected:
    scratch_folder dir_{"target-dump"};
};

TEST_P(TargetDumpRefused, AtStartUpWithStatus1AndNothingLeftBehind) {
    const dump_case& c = GetParam();
    std::ofstream(dir_.file("file")) << "kept\n";
    std::filesystem::create_directory(dir_.file("folder"));
    const std::string dump = dir_.file(c.path);
    child_process target(HEXPUSH_TARGET_PROGRAM, {"--dump", dump, "--log", dir_.file("log")});
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 1);
    EXPECT_EQ(target.out(), "") << "a line was opened";
    EXPECT_EQ(target.err(), "hexpush-target: can't write " + dump + ": " + c.reason + '\n');
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"file", "folder"}));
    EXPECT_EQ(read_file(dir_.file("file")), "kept\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetDumpRefused,
    testing::Values(dump_case{"InAMissingFolder", "missing/dump.hex", "No such file or directory"},
                    dump_case{"ThatIsAFolder", "folder", "Is a directory"},
                    dump_case{"UnderARegularFile", "file/dump.hex", "Not a directory"}),
    case_name());

// The dump is written beside its path and renamed over it, so a file that may be written is not
// enough: its folder must take a new file, and that is found out at start-up too.
TEST(TargetDumpRefusedInAReadOnlyFolder, AtStartUpThoughTheFileItselfIsWritable) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    scratch_folder dir{"target-dump-read-only"};
    const std::string folder = dir.file("kept");
    std::filesystem::create_directory(folder);
    const std::string dump = folder + "/dump.hex";
    std::ofstream(dump) << "kept\n";
    chmod(folder.c_str(), 0555);
    child_process target(HEXPUSH_TARGET_PROGRAM, {"--dump", dump});
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(target.exit_status(), 1);
    EXPECT_EQ(target.out(), "") << "a line was opened";
    EXPECT_EQ(target.err(), "hexpush-target: can't write " + dump + ": Permission denied\n");
    EXPECT_EQ(read_file(dump), "kept\n");
}

}  // namespace
