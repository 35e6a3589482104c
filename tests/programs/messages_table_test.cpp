// The README's table of messages and reports against velkor: every report
// that the table names is what its cause gives, each cause a session of
// this test that velkor ends with that report; every fixed place that a
// user can meet stands in the table; and every fixed place that the code
// declares is either such a report or a guard that only a fault of the
// program reaches.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "automata/pruefe.hpp"
#include "automata/zustandsmenge.hpp"
#include "common/arena.hpp"
#include "common/errors.hpp"
#include "common/sanitizers.hpp"
#include "common/textio.hpp"
#include "frontend/comtypes.hpp"
#include "frontend/scannerpak.hpp"
#include "machine/baumwandler_package.hpp"
#include "tests/support/markdown.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/while_programs.hpp"
#include "trace/machetrace.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::readme;
using test_support::resource_limit;
using namespace std::string_literals;

constexpr rlim_t kib = 1024;

// ---- The sessions ----

// How velkor runs: as run_program runs it; with its standard output on
// /dev/full; or as a user whom the file modes bind.
enum class way { plain, output_on_full_device, unprivileged };

// What the working folder holds before the run: "name/" a folder, any other
// name a file with a While program, each with its modes.
struct entry {
    std::string name;
    fs::perms modes = fs::perms::all;
};

struct session {
    std::string input;
    std::vector<entry> given = {};
    std::vector<resource_limit> limits = {};
    way run = way::plain;
    bool temp_folder_missing = false;  // TMPDIR names a folder that does not exist
};

// run_session runs `s` in a scratch working folder, with a TMPDIR of its own.
test_support::program_result run_session(const session& s) {
    const test_support::scratch_folder work;
    const test_support::scratch_folder temp;
    for (const entry& e : s.given) {
        const fs::path path = work.path() / e.name;
        if (e.name.ends_with('/')) {
            fs::create_directory(path);
        } else {
            test_support::write_file(path, "x := 1\n");
        }
        fs::permissions(path, e.modes);
    }
    if (s.run == way::plain) {
        return test_support::run_program("velkor", s.input, work.path(),
                                         s.temp_folder_missing ? temp.path() / "nirgends" : temp.path(),
                                         s.limits);
    }
    // The unprivileged user runs a copy, which it can reach whatever folder
    // the build is in.
    fs::path velkor = test_support::program_path("velkor");
    if (s.run == way::unprivileged) {
        fs::copy_file(velkor, work.path() / "velkor");
        velkor = work.path() / "velkor";
        fs::permissions(work.path(), fs::perms::all);
    }
    return test_support::run_entry(
        [&] {
            if (::chdir(work.path().c_str()) != 0 ||
                (s.run == way::unprivileged && !test_support::become_unprivileged())) {
                return 125;
            }
            const int full =
                s.run == way::output_on_full_device ? ::open("/dev/full", O_WRONLY) : STDOUT_FILENO;
            if (full < 0 || ::dup2(full, STDOUT_FILENO) < 0) {
                return 125;
            }
            ::execl(velkor.c_str(), velkor.c_str(), static_cast<char*>(nullptr));
            return 126;
        },
        s.input);
}

bool needs_small_address_space(const session& s) {
    return std::ranges::any_of(s.limits, [](const resource_limit& l) { return l.resource == RLIMIT_AS; });
}

// The block in which a writer on /dev/full hands its text to the device: the
// device's preferred block size, at most largest_output_block.
std::size_t full_device_block() {
    struct stat status {};
    if (::stat("/dev/full", &status) != 0 || status.st_blksize <= 0) {
        return common::largest_output_block;
    }
    return std::min(static_cast<std::size_t>(status.st_blksize), common::largest_output_block);
}

// A trace file on /dev/full takes nothing: the writer's first write fails,
// when the block holds no room for what comes next. The file run of
// `N := V` hands the writer its first configuration line, line end
// included, as a piece, the step's empty line as a character, the first
// rule line as a piece and its line end as a character. block_filling
// returns the program whose first three of these fill the block to its last
// byte, so that the rule line's line end, a character, finds no room (75);
// `extra` zeros more in V make the rule line itself not fit, a piece (65).
std::string block_filling(std::size_t extra) {
    const std::size_t block = full_device_block();
    const auto head = [](const std::string& name, const std::string& value) {
        return "<< (" + name + ",_) ,  , " + name + ":= " + value + " >>\n" + "\n" +
               "-- (11 : nichtleere Anweisungsfolge aufloesen)--";
    };
    std::string value = "1";
    if ((block - head("", value).size()) % 2 != 0) {
        value += '0';  // a name appears twice in the line: the value evens out the rest
    }
    const std::string name((block - head("", value).size()) / 2, 'v');
    return name + " := " + value + std::string(extra, '0');
}

// ---- The fixed places ----

// A fixed place with the name that its constant is declared by.
struct fixed_place {
    std::string_view name;
    common::place at;
};

constexpr std::string_view unqualified(std::string_view name) {
    return name.substr(name.rfind(':') + 1);
}

#define FIXED_PLACE(constant) (fixed_place{unqualified(#constant), constant})

// A report that a user can meet, and a session that causes it: what the
// README's table says its cause is. A report whose row names several causes
// has a session for each.
struct report_cause {
    std::string_view error;
    std::optional<fixed_place> where;  // none for the report without a place
    session cause;

    [[nodiscard]] std::string report() const {
        return std::string(error) + (where ? " : " + where->at.text() : "");
    }
};

const std::vector<report_cause>& report_causes() {
    using namespace common::places;
    using common::check_error_name;
    using common::end_error_name;
    using common::name_error_name;
    using common::storage_error_name;
    using common::use_error_name;
    constexpr int too_deep = comtypes::nesting_limit + 1;
    constexpr fs::perms read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    static const std::vector<report_cause> causes = {
        {scannerpak::eingabefehler, FIXED_PLACE(scannerpak::places::no_token), {"c\n\n\nx_1 := 1\n"}},
        {scannerpak::eingabefehler, FIXED_PLACE(scannerpak::places::not_printable), {"c\n\n\n\fx := 1\n"}},
        {check_error_name,
         FIXED_PLACE(baumwandler_package::places::number_beyond_32_bits),
         {"c\n\n\nx := 2147483648\n"}},
        // The answer to the question is missing.
        {end_error_name, FIXED_PLACE(end_of_input), {"c\n\n\nx := 1\n"}},
        {use_error_name, FIXED_PLACE(open_no_file), {"d\nsub\n", {{"sub/"}}}},
        // velkor's own memory opens as a file, but its read, from address 0,
        // where nothing is mapped, fails.
        {use_error_name, FIXED_PLACE(read_failed), {"d\n/proc/self/mem\n"}},
        {use_error_name,
         FIXED_PLACE(open_refused),
         {"d\nprog.txt\n", {{"prog.txt", fs::perms::none}}, {}, way::unprivileged}},
        {name_error_name, FIXED_PLACE(create_name_leads_nowhere), {"c\nnirgends/t.txt\n\nx := 1\n"}},
        {name_error_name, FIXED_PLACE(create_name_with_nul), {"c\nt\0.txt\n\nx := 1\n"s}},
        {use_error_name,
         FIXED_PLACE(create_refused),
         {"c\nlesen/t.txt\n\nx := 1\n", {{"lesen/", read_only}}, {}, way::unprivileged}},
        {use_error_name, FIXED_PLACE(create_refused), {"c\nsub\n\nx := 1\n", {{"sub/"}}}},
        {use_error_name, FIXED_PLACE(no_temporary_file), {"c\n\n\nx := 1\n", {}, {}, way::plain, true}},
        {use_error_name, FIXED_PLACE(text_not_written), {"c\n/dev/full\n\n" + block_filling(1) + "\n"}},
        {use_error_name, FIXED_PLACE(character_not_written), {"c\n/dev/full\n\n" + block_filling(0) + "\n"}},
        // The prompt of the menu is flushed before its answer is read.
        {use_error_name,
         FIXED_PLACE(flush_failed),
         {"c\n\n\nx := 1\nn\n", {}, {}, way::output_on_full_device}},
        // The trace of `x := 1` stays in the writer's buffer until the close.
        {use_error_name, FIXED_PLACE(close_failed), {"c\n/dev/full\n\nx := 1\nn\n"}},
        {storage_error_name,
         FIXED_PLACE(comtypes::places::while_nesting),
         {"c\n\n\n" + test_support::nested_loops(too_deep) + "\n"}},
        {storage_error_name,
         FIXED_PLACE(comtypes::places::if_nesting),
         {"c\n\n\n" + test_support::nested_ifs(too_deep) + "\n"}},
        {storage_error_name,
         FIXED_PLACE(comtypes::places::parenthesis_nesting),
         {"c\n\n\n" + test_support::nested_parentheses(too_deep) + "\n"}},
        {storage_error_name,
         FIXED_PLACE(baumwandler_package::places::step_limit_reached),
         {"c\n\n\nwhile 0 < 1 do skip od\n"}},
        // The records of a long run outgrow a small address space.
        {storage_error_name,
         FIXED_PLACE(no_memory),
         {"c\nt.txt\n\ni := 0; while i < 71000 do i := (i + 1) od\n", {}, {{RLIMIT_AS, 40'000 * kib}}}},
        // A name of ten million letters outgrows the memory for its copies.
        {storage_error_name,
         std::nullopt,
         {"c\n\n\n" + std::string(10'000'000, 'x') + "\n", {}, {{RLIMIT_AS, 60'000 * kib}}}},
    };
    return causes;
}

// A fixed place that only a fault of the program reaches, and why no user
// meets it.
struct internal_guard {
    fixed_place place;
    std::string_view why;
};

const std::vector<internal_guard>& internal_guards() {
    using namespace common::places;
    namespace machine = baumwandler_package::places;
    static const std::vector<internal_guard> guards = {
        {FIXED_PLACE(text_without_descriptor),
         "velkor writes to a file only between its create and its close"},
        {FIXED_PLACE(character_without_descriptor), "as text_without_descriptor"},
        {FIXED_PLACE(create_while_open), "each pass of velkor creates each of its fresh two files once"},
        {FIXED_PLACE(close_not_open), "velkor closes a file only once, after it created it"},
        {FIXED_PLACE(open_while_open),
         "a program file is closed after its read, and stays closed when its open fails"},
        {FIXED_PLACE(open_without_name),
         "the empty path or one holding a NUL: velkor answers `Datei nicht gefunden.`"},
        {FIXED_PLACE(open_name_names_nothing), "a path that names nothing: as open_without_name"},
        {FIXED_PLACE(line_of_closed_file), "velkor reads lines of a program file only while it is open"},
        {FIXED_PLACE(line_past_end), "velkor reads a line only while end_of_file says one is left"},
        {FIXED_PLACE(comtypes::places::variant_guard), "a tree node's accessor of the other kind"},
        {FIXED_PLACE(machine::ausdruck_rec), "a machine record's accessor of another kind"},
        {FIXED_PLACE(machine::bedingung_rec), "as ausdruck_rec"},
        {FIXED_PLACE(machine::anweisung_rec), "as ausdruck_rec"},
        {FIXED_PLACE(machine::wert), "as ausdruck_rec"},
        {FIXED_PLACE(machine::teil_rec), "as ausdruck_rec"},
        {FIXED_PLACE(machine::zustand), "as ausdruck_rec"},
        {FIXED_PLACE(machine::plus),
         "an overflow or a forbidden division in a step: the run makes its check error that of trace_file"},
        {FIXED_PLACE(machine::minus), "as plus"},
        {FIXED_PLACE(machine::mal), "as plus"},
        {FIXED_PLACE(machine::div), "as plus"},
        {FIXED_PLACE(machine::modulo), "as plus"},
        {FIXED_PLACE(machine::no_operator), "an operator outside its enumeration"},
        {FIXED_PLACE(machine::no_comparison), "a comparison outside its enumeration"},
        {FIXED_PLACE(machine::trace_file),
         "a failed step, which velkor answers with `Fehlerhaftes While-Programm! (Initialisierung)`"},
        {FIXED_PLACE(machine::trace_screen), "as trace_file; the file run, which comes first, fails first"},
        {FIXED_PLACE(zorbel::places::index_zu_gross), "zorbel reads no input: its automata are fixed"},
        {FIXED_PLACE(zorbel::places::union_of_different_grounds), "as index_zu_gross"},
        {FIXED_PLACE(zorbel::places::equality_of_different_grounds), "as index_zu_gross"},
        {FIXED_PLACE(automata::pruefe_places::step),
         "halvik and quenmar read no input: words and automata are fixed"},
        {FIXED_PLACE(automata::pruefe_places::verdict), "as step"},
    };
    return guards;
}

#undef FIXED_PLACE

// ---- The README's table ----

// A report that the table names, as "NAME : module:line" or "NAME", with
// its line.
struct table_report {
    std::string report;
    std::size_t line;
};

struct messages_table {
    std::size_t line;
    std::vector<table_report> reports;
};

bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool is_word_character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// is_place returns true for "module:line" and, when `module_optional`, for
// ":line".
bool is_place(std::string_view text, bool module_optional) {
    const std::size_t colon = text.find(':');
    const auto is_module = [](char c) {
        return std::islower(static_cast<unsigned char>(c)) != 0 || c == '_';
    };
    return colon != std::string_view::npos && (module_optional || colon > 0) && colon + 1 < text.size() &&
           std::ranges::all_of(text.substr(0, colon), is_module) &&
           std::ranges::all_of(text.substr(colon + 1), is_digit);
}

// The reports of the table: in the first column, a code span `raised NAME`
// or `raised NAME : module:line`, followed by the further places of the
// same error, `module:line` or `:line` for one of the same module. A span
// after a report that is no place fails.
messages_table readme_messages() {
    const test_support::table table =
        test_support::table_with_header(readme(), {"message or report", "cause", "goes on?", "what to do"});
    messages_table read{table.line, {}};
    constexpr std::string_view raised = "raised ";
    constexpr std::string_view separator = " : ";
    for (const test_support::table_row& row : table.rows) {
        std::string error;
        std::string module;
        for (const std::string& span : test_support::code_spans(row.cells.at(0))) {
            std::string place;
            if (span.starts_with(raised)) {
                const std::string report = span.substr(raised.size());
                const std::size_t at = report.find(separator);
                error = report.substr(0, at);
                module.clear();
                if (at == std::string::npos) {
                    read.reports.push_back({error, row.line});
                    continue;
                }
                place = report.substr(at + separator.size());
            } else if (error.empty()) {
                continue;  // a message on standard output
            } else {
                place = span;
            }
            if (!is_place(place, !module.empty())) {
                ADD_FAILURE() << readme().place(row.line) << ": `" << span << "` names no place";
                continue;
            }
            if (place.front() == ':') {
                place = module + place;
            }
            module = place.substr(0, place.find(':'));
            read.reports.push_back({error + std::string(separator) + place, row.line});
        }
    }
    return read;
}

// ---- The code's declarations ----

struct declaration {
    std::string where;  // "folder/file:line"
    std::string name;
    int line;
};

// declarations_in returns the fixed places that `text` declares, each
// written `place NAME{MODULE, LINE}`.
std::vector<declaration> declarations_in(const std::string& text, const std::string& file) {
    std::vector<declaration> found;
    std::size_t at = 0;
    const auto blanks = [&] {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
        }
    };
    const auto word = [&] {
        const std::size_t begin = at;
        while (at < text.size() && is_word_character(text[at])) {
            ++at;
        }
        return text.substr(begin, at - begin);
    };
    const auto mark = [&](char c) {
        blanks();
        return at < text.size() && text[at++] == c;
    };
    for (std::size_t from = text.find("place "); from != std::string::npos;
         from = text.find("place ", from + 1)) {
        if (from > 0 && is_word_character(text[from - 1])) {
            continue;
        }
        at = from + 5;
        blanks();
        const std::string name = word();
        if (name.empty() || !mark('{')) {
            continue;
        }
        blanks();
        if (word().empty() || !mark(',')) {
            continue;
        }
        blanks();
        const std::string number = word();
        if (number.empty() || !std::ranges::all_of(number, is_digit) || !mark('}')) {
            continue;
        }
        const auto line =
            1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(from), '\n');
        found.push_back({file + ":" + std::to_string(line), name, std::stoi(number)});
    }
    return found;
}

// The fixed places that the programs' sources declare.
std::vector<declaration> declared_places() {
    const fs::path root = test_support::data_path("..").lexically_normal();
    std::vector<declaration> all;
    for (const char* folder :
         {"common", "dea", "frontend", "machine", "trace", "driver", "grammar", "automata"}) {
        for (const auto& file : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = file.path().extension().string();
            if (extension != ".hpp" && extension != ".cpp") {
                continue;
            }
            const auto found = declarations_in(test_support::read_file(file.path()),
                                               file.path().lexically_relative(root).string());
            all.insert(all.end(), found.begin(), found.end());
        }
    }
    return all;
}

// ---- The tests ----

// Each report of the README's table is what velkor ends with when its cause
// comes: the report on standard error after an empty line, status 1, no
// signal. Its place must be the fixed place of the test's table, which the
// code names by the same constant. Under AddressSanitizer, which needs far
// more address space, the sessions of a small address space are left out:
// their reports are then held against the constants alone.
TEST(MessagesTable, EachReportIsWhatItsCauseGives) {
    const std::vector<report_cause>& causes = report_causes();
    for (const table_report& r : readme_messages().reports) {
        SCOPED_TRACE(readme().place(r.line) + ": raised " + r.report);
        const auto count = std::ranges::count(causes, r.report, &report_cause::report);
        EXPECT_GT(count, 0) << "no fixed place and no cause of this test give this report";
        for (const report_cause& cause : causes) {
            if (cause.report() != r.report ||
                (common::address_sanitizer && needs_small_address_space(cause.cause))) {
                continue;
            }
            const auto result = run_session(cause.cause);
            EXPECT_EQ(result.signal, 0);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, "\nraised " + r.report + "\n");
        }
    }
}

TEST(MessagesTable, EachReportAUserCanMeetStandsInIt) {
    const messages_table table = readme_messages();
    std::set<std::string> named;
    for (const table_report& r : table.reports) {
        named.insert(r.report);
    }
    for (const report_cause& cause : report_causes()) {
        EXPECT_TRUE(named.contains(cause.report()))
            << readme().place(table.line) << ": the table has no row for raised " << cause.report();
    }
}

// A fixed place that the code declares is a report that a user can meet,
// with its cause above, or an internal guard: a place added later fails
// here until it is one of them.
TEST(MessagesTable, EachFixedPlaceIsAReportOrAnInternalGuard) {
    // A report may have several causes, its place counts once.
    std::vector<fixed_place> known;
    for (const report_cause& cause : report_causes()) {
        if (cause.where && std::ranges::count(known, cause.where->name, &fixed_place::name) == 0) {
            known.push_back(*cause.where);
        }
    }
    for (const internal_guard& guard : internal_guards()) {
        known.push_back(guard.place);
    }
    std::set<std::string, std::less<>> declared;
    for (const declaration& d : declared_places()) {
        declared.insert(d.name);
        const auto count = std::ranges::count(known, d.name, &fixed_place::name);
        EXPECT_EQ(count, 1) << d.where << ": the fixed place " << d.name
                            << " must be a report of the Messages table or an internal guard, once";
        const auto place = std::ranges::find(known, d.name, &fixed_place::name);
        if (place != known.end()) {
            EXPECT_EQ(place->at.line, d.line) << d.where << ": " << d.name;
        }
    }
    for (const fixed_place& place : known) {
        EXPECT_TRUE(declared.contains(place.name))
            << place.name << " is declared where the scan does not see it";
    }
}

}  // namespace
