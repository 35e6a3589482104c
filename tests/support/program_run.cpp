/*
 * Runs the suite's programs and test entry points in forked children and captures what they print.
 * Each child reads standard input from a file in a scratch folder, and its standard error goes to
 * a file. Its standard output goes to a file, or, for a paused run, to a pipe that is read while
 * the child runs so a callback can act once a given text has appeared. run_program,
 * run_program_paused and run_entry all go through run_child, which forks, redirects, waits and
 * fills a program_result. The rest lists the built programs, caches each report program's output,
 * and offers calls that narrow the calling process's own limits and privileges.
 */
#include "tests/support/program_run.hpp"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

#include "common/sanitizers.hpp"
#include "common/textio.hpp"

namespace test_support {
namespace {

// mkdtemp replaces the six X's in place, so the pattern string itself becomes the new folder's
// path; an unset or empty TMPDIR falls back to /tmp.
std::filesystem::path make_temp_folder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (base != nullptr && *base != '\0') ? base : "/tmp";
    pattern += "/suite-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

// A pause in reading a child's standard output: once the output read holds
// `after` and one character more, `paused` runs.
struct output_pause {
    std::string_view after;
    // Held by reference: the function must outlive the pause, as it does in run_program_paused,
    // where both live through the run_child call.
    const std::function<void(bool still_running)>& paused;
};

// result_of fills the status or the signal of `result` from `wait_status`.
void result_of(int wait_status, program_result& result) {
    if (WIFEXITED(wait_status)) {
        result.status = WEXITSTATUS(wait_status);
    } else if (WIFSIGNALED(wait_status)) {
        result.signal = WTERMSIG(wait_status);
    }
}

// read_pipe reads `descriptor` to its end into `out`, pausing once as `pause`
// says; `pid` is the writer. It returns true when the pause found the writer
// ended, with its wait status in `wait_status`.
bool read_pipe(int descriptor, std::string& out, pid_t pid, const output_pause& pause, int& wait_status) {
    bool waited = false;
    // The pause fires at most once; after it no more searching is done.
    bool pausing = true;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return waited;
        }
        out.append(buffer, static_cast<std::size_t>(count));
        const std::size_t at = pausing ? out.find(pause.after) : std::string::npos;
        // With after "ready", output "ready" alone does not fire; "ready\n" does, since its size 6
        // exceeds at 0 plus 5.
        if (at != std::string::npos && out.size() > at + pause.after.size()) {
            pausing = false;
            // WNOHANG checks, without blocking, whether the writer has ended; if it has, its
            // status is reaped here, so run_child must not wait again.
            waited = ::waitpid(pid, &wait_status, WNOHANG) == pid;
            pause.paused(!waited);
        }
    }
}

// Runs `child` in a forked process whose standard input is `input` and whose
// standard output and standard error are captured: standard output in a
// file, or in a pipe read as `pause` says. `child` ends the process; should
// it return, the status is 127.
program_result run_child(std::string_view input, const std::function<void()>& child,
                         const output_pause* pause = nullptr) {
    scratch_folder io;
    const auto in_path = io.path() / "stdin";
    const auto out_path = io.path() / "stdout";
    const auto err_path = io.path() / "stderr";
    write_file(in_path, input);
    int pipe_ends[2] = {-1, -1};
    // The pipe is made only for a paused run; dup2 copies the write end to descriptor 1 without
    // close-on-exec, so only that copy reaches the executed program.
    if (pause != nullptr && ::pipe2(pipe_ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // The child must not write again what this process still holds.
    common::standard_output().flush();
    std::fflush(stdout);
    std::fflush(stderr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        // In the child, any failure to open or redirect ends it with status 127 before `child`
        // runs.
        const int in = ::open(in_path.c_str(), O_RDONLY);
        const int out =
            pause != nullptr ? pipe_ends[1] : ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
            ::_exit(127);
        }
        child();
        ::_exit(127);
    }
    program_result result;
    int wait_status = 0;
    bool waited = false;
    if (pause != nullptr) {
        ::close(pipe_ends[1]);
        waited = read_pipe(pipe_ends[0], result.out, pid, *pause, wait_status);
        ::close(pipe_ends[0]);
    }
    // Skipped when read_pipe already reaped the child; waitpid is retried only on EINTR.
    while (!waited && ::waitpid(pid, &wait_status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("waitpid failed");
        }
    }
    if (pause == nullptr) {
        // Read only after the child has ended, so the file is complete.
        result.out = read_file(out_path);
    }
    result.err = read_file(err_path);
    result_of(wait_status, result);
    return result;
}

// start_program is the child of run_program: it goes to `working_folder`,
// sets TMPDIR to `temp_folder` and the limits, and becomes `executable`.
void start_program(const std::string& executable, const std::filesystem::path& working_folder,
                   const std::filesystem::path& temp_folder, const std::vector<resource_limit>& limits) {
    // A failed chdir or setenv returns, and run_child then exits with 127; a failed setrlimit
    // exits with 126, which keeps the two apart.
    if (!working_folder.empty() && ::chdir(working_folder.c_str()) != 0) {
        return;
    }
    if (!temp_folder.empty() && ::setenv("TMPDIR", temp_folder.c_str(), 1) != 0) {
        return;
    }
    // Set last, so that only the program meets them.
    for (const resource_limit& limit : limits) {
        // Soft and hard limits both take `bytes`.
        const rlimit value{limit.bytes, limit.bytes};
        if (::setrlimit(limit.resource, &value) != 0) {
            ::_exit(126);
        }
    }
    ::execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
}

}  // namespace

std::filesystem::path program_path(std::string_view program) {
    return std::filesystem::path(SUITE_PROGRAM_DIR) / std::string(program);
}

const std::vector<std::string>& programs() {
    // Built once, on the first call, by splitting SUITE_PROGRAMS at whitespace.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> built;
        std::istringstream list(SUITE_PROGRAMS);
        for (std::string name; list >> name;) {
            built.push_back(name);
        }
        return built;
    }();
    return names;
}

const std::vector<std::string>& report_programs() {
    static const std::vector<std::string> names = [] {
        // Every built program but velkor; if velkor is missing the initialization throws, and a
        // later call tries it again.
        std::vector<std::string> reporting = programs();
        const auto velkor = std::ranges::find(reporting, "velkor");
        if (velkor == reporting.end()) {
            throw std::runtime_error("the build makes no velkor");
        }
        reporting.erase(velkor);
        return reporting;
    }();
    return names;
}

// Returns its argument unchanged once each name is found among the built programs, so a misspelt
// name throws instead of matching nothing.
std::vector<std::string> known_programs(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (std::ranges::find(programs(), name) == programs().end()) {
            throw std::runtime_error(name + " is no program of the build");
        }
    }
    return names;
}

std::filesystem::path data_path(std::string_view relative) {
    return std::filesystem::path(SUITE_TEST_DATA_DIR) / std::string(relative);
}

std::string expected_output(std::string_view name) {
    // An empty name gives empty expected output without reading any file.
    return name.empty() ? "" : read_file(data_path("programs/" + std::string(name)));
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Checked after the write, so a failed open and a failed write both throw.
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

bool set_stack_limit(rlim_t bytes) {
    rlimit stack{};
    if (::getrlimit(RLIMIT_STACK, &stack) != 0) {
        return false;
    }
    // Only the soft limit changes; setrlimit refuses a value above the hard limit.
    stack.rlim_cur = bytes;
    return ::setrlimit(RLIMIT_STACK, &stack) == 0;
}

bool leave_no_descriptor_free() {
    // dup returns the lowest free descriptor. If 0 to 4 are open it returns 5, and a soft NOFILE
    // limit of 5 then leaves no number free for a new descriptor.
    const int lowest_free = ::dup(0);
    rlimit descriptors{};
    if (lowest_free < 0 || ::close(lowest_free) != 0 || ::getrlimit(RLIMIT_NOFILE, &descriptors) != 0) {
        return false;
    }
    descriptors.rlim_cur = static_cast<rlim_t>(lowest_free);
    if (::setrlimit(RLIMIT_NOFILE, &descriptors) != 0) {
        return false;
    }
    // A probe: if this open succeeds a descriptor is still free, so the function reports failure.
    const int maps = ::open("/proc/self/maps", O_RDONLY);
    if (maps >= 0) {
        ::close(maps);
        return false;
    }
    return true;
}

bool give_descriptors_back() {
    rlimit descriptors{};
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) != 0) {
        return false;
    }
    // The soft limit goes back up to the hard limit.
    descriptors.rlim_cur = descriptors.rlim_max;
    return ::setrlimit(RLIMIT_NOFILE, &descriptors) == 0;
}

bool become_unprivileged() {
    // nobody, by the id that it has on every Linux system.
    constexpr uid_t nobody = 65534;
    // Only root changes identity; any other effective user gets true at once. Groups and group id
    // come before the user id, since once root is given up setgroups and setresgid are no longer
    // permitted.
    return ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setresgid(nobody, nobody, nobody) == 0 &&
                                ::setresuid(nobody, nobody, nobody) == 0);
}

bool leave_no_thread() {
    if (!become_unprivileged()) {
        return false;
    }
    // In address sanitizer builds detect_leaks=0 is appended to any existing options, joined with
    // a colon.
    if (common::address_sanitizer) {
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string without_leaks =
            (options != nullptr && *options != '\0' ? std::string(options) + ":" : "") + "detect_leaks=0";
        if (::setenv("ASAN_OPTIONS", without_leaks.c_str(), 1) != 0) {
            return false;
        }
    }
    // Not one process more for the user: neither a thread nor a process starts.
    const rlimit processes{1, 1};
    return ::setrlimit(RLIMIT_NPROC, &processes) == 0;
}

scratch_folder::scratch_folder() : path_(make_temp_folder()) {}

scratch_folder::~scratch_folder() {
    // The error code keeps the destructor from throwing; a folder that cannot be removed is left
    // behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

program_result run_program(std::string_view program, std::string_view input,
                           const std::filesystem::path& working_folder,
                           const std::filesystem::path& temp_folder,
                           const std::vector<resource_limit>& limits) {
    const std::string executable = program_path(program).string();
    return run_child(input, [&] { start_program(executable, working_folder, temp_folder, limits); });
}

const std::string& report_of(std::string_view program) {
    // Kept for the whole test process and keyed by name; std::less<> lets find take the
    // string_view directly, and map entries never move, so returned references stay valid.
    static std::map<std::string, std::string, std::less<>> reports;
    if (const auto report = reports.find(program); report != reports.end()) {
        return report->second;
    }
    // Run with empty input; a nonzero status, a signal or any standard error throws and caches
    // nothing, so the next call runs the program again.
    const program_result result = run_program(program, "");
    if (result.status != 0 || result.signal != 0 || !result.err.empty()) {
        throw std::runtime_error(std::string(program) + " ended with status " +
                                 std::to_string(result.status) + ", signal " + std::to_string(result.signal) +
                                 ", standard error: " + result.err);
    }
    return reports.emplace(program, result.out).first->second;
}

program_result run_program_paused(std::string_view program, std::string_view input,
                                  const std::filesystem::path& working_folder,
                                  const std::vector<resource_limit>& limits, std::string_view pause_after,
                                  const std::function<void(bool still_running)>& paused) {
    const std::string executable = program_path(program).string();
    const output_pause pause{pause_after, paused};
    // The temp folder is passed empty, so the child keeps this process's TMPDIR.
    return run_child(
        input, [&] { start_program(executable, working_folder, {}, limits); }, &pause);
}

program_result run_entry(const std::function<int()>& entry, std::string_view input) {
    // The entry's return value becomes the child's exit status.
    return run_child(input, [&] { ::_exit(entry()); });
}

}  // namespace test_support
