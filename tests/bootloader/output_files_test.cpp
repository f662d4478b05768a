// The simulators' output files as a shared folder needs them: the dump is written beside its path
// and renamed over it, so a symbolic link or another name planted there is never written
// through and a write that fails halfway leaves the previous dump whole; the log never follows a
// symbolic link and never writes into a file that has other names or another owner. Then
// hexpush-target's own use of both.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "simulators/bootloader/fd.h"
#include "simulators/common/event_log.h"
#include "simulators/common/intel_hex.h"
#include "tests/support/case_names.h"
#include "tests/support/child_process.h"
#include "tests/support/planted_link.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr double LIMIT_SECONDS = 10;
const word_map WORDS = {{0x0000, 0x3FFF}, {0x0001, 0x2805}};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What stands at the path that the simulator is given.
enum class planted { symbolic_link, dangling_link, hard_link };

struct planted_case {
    const char* name;
    planted kind;
};

void PrintTo(const planted_case& c, std::ostream* os) {
    *os << c.name;
}

const auto PLANTED_CASES = testing::Values(planted_case{"SymbolicLink", planted::symbolic_link},
                                           planted_case{"DanglingLink", planted::dangling_link},
                                           planted_case{"HardLink", planted::hard_link});

// A folder with a file that must stay as it is ("victim") and, at "out", what the case plants.
class PlantedPath : public testing::TestWithParam<planted_case> {
  protected:
    void SetUp() override {
        victim_ = dir_.write("victim", PRECIOUS);
        out_ = dir_.file("out");
        std::error_code error;
        switch (GetParam().kind) {
            case planted::symbolic_link:
                fs::create_symlink(victim_, out_, error);
                break;
            case planted::dangling_link:
                fs::create_symlink(dir_.file("made-through-the-link"), out_, error);
                break;
            case planted::hard_link:
                fs::create_hard_link(victim_, out_, error);
                break;
        }
        ASSERT_FALSE(error) << error.message();
    }

    void expect_nothing_written_through() const {
        EXPECT_EQ(read_file(victim_), PRECIOUS);
        EXPECT_FALSE(fs::exists(dir_.file("made-through-the-link")));
    }

    scratch_folder dir_{"output-files"};
    std::string victim_, out_;
};

class DumpAtAPlantedPath : public PlantedPath {};

TEST_P(DumpAtAPlantedPath, ReplacesTheNameAndLeavesWhatItNamedAsItWas) {
    ASSERT_TRUE(write_hex_file(out_, WORDS)) << strerror(errno);
    expect_nothing_written_through();
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out_)));
    EXPECT_EQ(read_file(out_), hex_text_of(WORDS));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 2)
        << "a part file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Planted, DumpAtAPlantedPath, PLANTED_CASES, case_name());

class LogAtAPlantedPath : public PlantedPath {};

TEST_P(LogAtAPlantedPath, IsRefusedAndWritesNothing) {
    event_log log;
    errno = 0;
    EXPECT_FALSE(log.open(out_));
    EXPECT_EQ(errno, GetParam().kind == planted::hard_link ? EMLINK : ELOOP) << strerror(errno);
    log.add("rx EA");
    expect_nothing_written_through();
}

INSTANTIATE_TEST_SUITE_P(Planted, LogAtAPlantedPath, PLANTED_CASES, case_name());

// A dump whose write stops halfway (the file-size limit, which a full disk would do as well)
// leaves the previous dump as it was and no part file beside it.
TEST(DumpFile, AWriteThatFailsHalfwayLeavesThePreviousDumpWhole) {
    scratch_folder dir("output-files");
    const std::string path = dir.file("dump.hex");
    ASSERT_TRUE(write_hex_file(path, WORDS));
    const std::string previous = read_file(path);

    word_map many;
    for (uint32_t a = 0; a < 0x400; a++)
        many[a] = 0x0100 + (a & 0xFF);
    ASSERT_GT(hex_text_of(many).size(), 4096u);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 4096;
    const sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    errno = 0;
    const bool written = write_hex_file(path, many);
    const int error = errno;
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, handler);

    EXPECT_FALSE(written);
    EXPECT_EQ(error, EFBIG) << strerror(error);
    EXPECT_EQ(read_file(path), previous);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "a part file was left behind";
}

TEST(DumpFile, ANewDumpHasTheModeOfANewFile) {
    scratch_folder dir("output-files");
    const std::string path = dir.file("dump.hex");
    const mode_t mask = umask(022);
    const bool written = write_hex_file(path, WORDS);
    umask(mask);
    ASSERT_TRUE(written);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(LogFile, AnOwnFileIsEmptiedAndWritten) {
    scratch_folder dir("output-files");
    const std::string path = dir.write("log", "an old log\nof two lines\n");
    {
        event_log log;
        ASSERT_TRUE(log.open(path)) << strerror(errno);
        log.add("rx EA");
    }
    EXPECT_EQ(read_file(path), "rx EA\n");
}

TEST(LogFile, AnotherUsersFileIsLeftAsItIs) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    scratch_folder dir("output-files");
    const std::string path = dir.write("log", PRECIOUS);
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0) << strerror(errno);
    event_log log;
    errno = 0;
    EXPECT_FALSE(log.open(path));
    EXPECT_EQ(errno, EPERM) << strerror(errno);
    EXPECT_EQ(read_file(path), PRECIOUS);
}

TEST(LogFile, ADeviceIsWrittenAsItIs) {
    event_log log;
    EXPECT_TRUE(log.open("/dev/null")) << strerror(errno);
    log.add("rx EA");
}

// hexpush-target itself: a link planted at --log ends it before any line, saying why; one
// planted at --dump is replaced by the dump at the session's end.
class TargetFiles : public planted_link_test {
  protected:
    TargetFiles() : planted_link_test("target-files") {}
};

TEST_F(TargetFiles, RefusesALinkForTheLogBeforeAnyLine) {
    child_process target(HEXPUSH_TARGET_PROGRAM, {"--log", link_});
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 1);
    EXPECT_EQ(target.out(), "");
    EXPECT_EQ(target.err(),
              "hexpush-target: can't write " + link_ + ": Too many levels of symbolic links\n");
    EXPECT_EQ(read_file(victim_), PRECIOUS);
}

TEST_F(TargetFiles, ReplacesALinkAtTheDumpWithTheDump) {
    child_process target(HEXPUSH_TARGET_PROGRAM, {"--dump", link_});
    ASSERT_TRUE(target.wait_for_output("\n", LIMIT_SECONDS)) << target.err();
    const std::string line = target.out().substr(0, target.out().find('\n'));
    {
        const target::unique_fd fd(open(line.c_str(), O_RDWR | O_NOCTTY));
        ASSERT_TRUE(static_cast<bool>(fd)) << line;
        termios t{};
        ASSERT_EQ(tcgetattr(fd.get(), &t), 0);
        cfmakeraw(&t);
        t.c_cflag |= CSTOPB | CLOCAL | CREAD;
        cfsetspeed(&t, B9600);
        ASSERT_EQ(tcsetattr(fd.get(), TCSANOW, &t), 0);
        const uint8_t sync = 0xEA;
        ASSERT_EQ(write(fd.get(), &sync, 1), 1);
        uint8_t reply = 0;
        ASSERT_EQ(read(fd.get(), &reply, 1), 1);
        EXPECT_EQ(reply, 0xEB);
    }
    ASSERT_TRUE(target.wait(LIMIT_SECONDS));
    EXPECT_EQ(target.exit_status(), 0) << target.err();
    EXPECT_EQ(read_file(victim_), PRECIOUS);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link_)));
    EXPECT_EQ(read_file(link_), ":00000001FF\n");
}

}  // namespace
