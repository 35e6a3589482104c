// CONTRIBUTING.md's map of the code, checked as a link checker checks links:
// what its code spans name must be in the source tree, and what its tables
// say lives in a file or a folder must stand there. The rules:
// - A code span is a path when it holds no blank and either holds a '/' or
//   ends in a file extension: a dot, a lowercase letter or '*', then
//   lowercase letters, digits, '-' or '*' (`tokenart.def`,
//   `reference_scanner.*`, `.clang-format`). A span that begins with a dot
//   right after a path (`trace/zeige.hpp`, `.cpp`) is that path with this
//   extension. `NAME`, a name in angle brackets (`<folder>`) and '*' stand
//   for any name.
// - A path with a '/' before its end is read from the repository's root; a
//   bare name (`limits_test.cpp`, `*.out`) may stand in any folder. In a row
//   of the folder table a path is read from the row's folder first
//   (`programs/velkor.cpp` in `driver/`). A path that ends with '/' names a
//   folder. The words of `sh` blocks are read by the same rule, options
//   aside.
// - Paths from '/' (`/dev/null`) lie outside the repository, and paths under
//   build/ name what the build makes, so neither is looked for; what can be
//   checked of the build is that each program `bench_NAME` of the benchmark
//   table is made from its file `bench/NAME.cpp`.
// - An identifier is a span of letters, digits and '_', with maybe '::', '.'
//   and placeholders (`grammar::<module>`, `zeige_*`). It is found in a file
//   when it stands there as a whole word, a placeholder standing for one or
//   more letters, digits or '_'.
// - An operation is defined in a file when, with the file's '//' comments
//   left out, its name stands after a type, maybe qualified (`void
//   drawing::ausgaben(`), and is followed by '(' and a parameter list after
//   which '{' comes before ';' (a function or template, no call and no
//   declaration); or when it follows `struct`, `class` or `enum` and '{'
//   comes before ';'; or when '=' (not '==') or '{' follows it (a constant,
//   a `using` alias). A type is a word other than `return`, `else`, `new`,
//   `delete`, `throw`, `case`, `do` and `namespace`, or a template's '>',
//   maybe with a '&' or '*' after it. `+` is `operator+` and `=` is
//   `operator==`.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/markdown.hpp"
#include "tests/support/program_run.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::document;

const document& contributing() {
    static const document doc = test_support::read_document("CONTRIBUTING.md");
    return doc;
}

bool is_word_character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool is_path(std::string_view span) {
    if (span.empty() || span.find(' ') != std::string_view::npos) {
        return false;
    }
    if (span.find('/') != std::string_view::npos) {
        return true;
    }
    const std::size_t dot = span.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == span.size()) {
        return false;
    }
    const std::string_view extension = span.substr(dot + 1);
    const auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0 || c == '*'; };
    return lower(extension.front()) && std::ranges::all_of(extension, [&](char c) {
               return lower(c) || std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-';
           });
}

bool is_identifier(std::string_view span) {
    return !span.empty() && !is_path(span) &&
           (std::isalpha(static_cast<unsigned char>(span.front())) != 0 || span.front() == '_' ||
            span.front() == '<') &&
           std::ranges::all_of(span, [](char c) {
               return is_word_character(c) || std::string_view(":.*<>").find(c) != std::string_view::npos;
           });
}

bool is_upper(char c) {
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}

// with_wildcards writes each placeholder, `NAME` or a name in angle
// brackets, as '*'.
std::string with_wildcards(std::string_view span) {
    std::string out;
    for (std::size_t at = 0; at < span.size(); ++at) {
        const std::size_t close = span.find('>', at);
        if (span[at] == '<' && close != std::string_view::npos) {
            out += '*';
            at = close;
        } else if (span.substr(at).starts_with("NAME") && (at == 0 || !is_upper(span[at - 1])) &&
                   (at + 4 == span.size() || !is_upper(span[at + 4]))) {
            out += '*';
            at += 3;
        } else {
            out += span[at];
        }
    }
    return out;
}

// A path's '*' stands for any characters but '/'.
bool path_matches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) {
        return name.empty();
    }
    if (pattern.front() == '*') {
        for (std::size_t n = 0; n <= name.size(); ++n) {
            if (path_matches(pattern.substr(1), name.substr(n))) {
                return true;
            }
            if (n < name.size() && name[n] == '/') {
                return false;
            }
        }
        return false;
    }
    return !name.empty() && name.front() == pattern.front() &&
           path_matches(pattern.substr(1), name.substr(1));
}

// An identifier's '*' stands for one or more word characters; the
// identifier ends where no word character follows.
bool word_reads(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) {
        return text.empty() || !is_word_character(text.front());
    }
    if (pattern.front() == '*') {
        for (std::size_t n = 1; n <= text.size() && is_word_character(text[n - 1]); ++n) {
            if (word_reads(pattern.substr(1), text.substr(n))) {
                return true;
            }
        }
        return false;
    }
    return !text.empty() && text.front() == pattern.front() && word_reads(pattern.substr(1), text.substr(1));
}

bool holds_word(std::string_view text, std::string_view identifier) {
    const std::string pattern = with_wildcards(identifier);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((at == 0 || !is_word_character(text[at - 1])) && word_reads(pattern, text.substr(at))) {
            return true;
        }
    }
    return false;
}

// The source tree: every file and folder below the root but the build's
// folders and git's, as paths from the root.
struct source_tree {
    fs::path root;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::vector<std::string> entries;  // the files and the folders

    // named returns the files and folders that `path` names, only folders
    // when it ends with '/': read from the root when it holds a '/' before
    // its end, else by their last name.
    [[nodiscard]] std::vector<std::string> named(std::string_view path) const {
        const bool folder = path.ends_with('/');
        const std::string pattern = with_wildcards(folder ? path.substr(0, path.size() - 1) : path);
        const bool bare = pattern.find('/') == std::string::npos;
        std::vector<std::string> found;
        for (const std::string& entry : folder ? folders : entries) {
            const std::string_view name = bare ? std::string_view(entry).substr(entry.rfind('/') + 1) : entry;
            if (path_matches(pattern, name)) {
                found.push_back(entry);
            }
        }
        return found;
    }

    // made_in says whether `program` is what the build makes from a file of
    // `folder`: `bench_trace` from bench/trace.cpp, `fuzz_machine` from
    // fuzz/machine.cpp.
    [[nodiscard]] bool made_in(std::string_view folder, std::string_view program) const {
        const std::string prefix = std::string(folder.substr(0, folder.size() - 1)) + "_";
        return program.starts_with(prefix) &&
               fs::is_regular_file(root / folder / (std::string(program.substr(prefix.size())) + ".cpp"));
    }

    // in_row is named() for a path in the folder table's row of `folder`:
    // from that folder first.
    [[nodiscard]] std::vector<std::string> in_row(std::string_view folder, std::string_view path) const {
        std::vector<std::string> found = named(std::string(folder) + std::string(path));
        return found.empty() ? named(path) : found;
    }

    [[nodiscard]] std::vector<std::string> below(std::string_view folder) const {
        std::vector<std::string> found;
        std::ranges::copy_if(files, std::back_inserter(found),
                             [&](const std::string& file) { return file.starts_with(folder); });
        return found;
    }

    [[nodiscard]] std::string text_of(const std::vector<std::string>& names) const {
        std::string text;
        for (const std::string& name : names) {
            text += test_support::read_file(root / name);
        }
        return text;
    }
};

const source_tree& repository() {
    static const source_tree tree = [] {
        source_tree t{fs::canonical(test_support::data_path("..")), {}, {}, {}};
        for (auto it = fs::recursive_directory_iterator(t.root); it != fs::recursive_directory_iterator();
             ++it) {
            const std::string path = it->path().lexically_relative(t.root).generic_string();
            const bool folder = it->is_directory();
            if (it.depth() == 0 && (path == ".git" || path == "build" || path.starts_with("build-"))) {
                if (folder) {
                    it.disable_recursion_pending();
                }
                continue;
            }
            (folder ? t.folders : t.files).push_back(path);
            t.entries.push_back(path);
        }
        return t;
    }();
    return tree;
}

// paths_in returns the paths among `spans`, the build's and those from '/'
// left out; a span that begins with a dot after a path is that path with
// the span's extension.
std::vector<std::string> paths_in(const std::vector<std::string>& spans) {
    std::vector<std::string> paths;
    std::string last;  // the span before, when it was a path
    for (const std::string& span : spans) {
        if (!is_path(span)) {
            last.clear();
            continue;
        }
        std::string path = span;
        if (span.starts_with('.') && !last.empty() && last.rfind('.') != std::string::npos) {
            path = last.substr(0, last.rfind('.')) + span;
        }
        last = path;
        if (!path.starts_with('/') && !path.starts_with("build/")) {
            paths.push_back(path);
        }
    }
    return paths;
}

std::vector<std::string> identifiers_in(std::string_view text) {
    std::vector<std::string> found;
    std::ranges::copy_if(test_support::code_spans(text), std::back_inserter(found), is_identifier);
    return found;
}

// keep_once sorts `files` and keeps each once.
void keep_once(std::vector<std::string>& files) {
    std::ranges::sort(files);
    files.erase(std::unique(files.begin(), files.end()), files.end());
}

// files_of returns the files that the paths of a table's cell name, each
// once; `row` names the row when a path names nothing.
std::vector<std::string> files_of(std::string_view cell, const std::string& row) {
    std::vector<std::string> files;
    for (const std::string& path : paths_in(test_support::code_spans(cell))) {
        const std::size_t before = files.size();
        std::ranges::copy_if(
            repository().named(path), std::back_inserter(files),
            [](const std::string& entry) { return fs::is_regular_file(repository().root / entry); });
        EXPECT_NE(files.size(), before) << row << ": `" << path << "` names no file";
    }
    keep_once(files);
    return files;
}

std::string listed(const std::vector<std::string>& files) {
    std::string list;
    for (const std::string& file : files) {
        list += (list.empty() ? "" : ", ") + file;
    }
    return list;
}

// ---- Definitions ----

std::string without_comments(const std::string& text) {
    std::istringstream in(text);
    std::string code;
    for (std::string line; std::getline(in, line);) {
        code += line.substr(0, line.find("//"));
        code += '\n';
    }
    return code;
}

// The word before a name: its qualifier (`drawing::`) and the blanks
// before it skipped, then a '&' or '*'; ">" for a template's type, "" when
// no word stands there (a call after '(', ',' or '=').
std::string_view word_before(std::string_view text) {
    if (text.ends_with("::")) {
        text.remove_suffix(2);
        while (!text.empty() && is_word_character(text.back())) {
            text.remove_suffix(1);
        }
    }
    const std::size_t kept = text.find_last_not_of(" \t\n") + 1;  // 0 when all blank
    if (kept == text.size()) {
        return "";
    }
    text = text.substr(0, kept);
    if (text.ends_with('&') || text.ends_with('*')) {
        text.remove_suffix(1);
    }
    if (text.ends_with('>') && text.size() > 1 && text[text.size() - 2] != ' ') {
        return ">";
    }
    std::size_t start = text.size();
    while (start > 0 && is_word_character(text[start - 1])) {
        --start;
    }
    return text.substr(start);
}

// braces_first says whether '{' comes before ';' in `text`.
bool braces_first(std::string_view text) {
    const std::size_t end = text.find_first_of("{;");
    return end != std::string_view::npos && text[end] == '{';
}

bool defined_at(std::string_view code, std::size_t at, std::size_t size) {
    static constexpr std::array<std::string_view, 8> no_types = {"return", "else", "new", "delete",
                                                                 "throw",  "case", "do",  "namespace"};
    const std::string_view type = word_before(code.substr(0, at));
    if (type.empty() || std::ranges::find(no_types, type) != no_types.end()) {
        return false;
    }
    std::string_view after = code.substr(at + size);
    if (type == "struct" || type == "class" || type == "enum") {
        return braces_first(after);
    }
    if (after.starts_with('(')) {
        int depth = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            depth += after[i] == '(' ? 1 : after[i] == ')' ? -1 : 0;
            if (depth == 0) {
                return braces_first(after.substr(i));
            }
        }
        return false;
    }
    const bool word = std::ranges::all_of(code.substr(at, size), is_word_character);
    after.remove_prefix(std::min(after.find_first_not_of(' '), after.size()));
    return word && (after.starts_with('{') || (after.starts_with('=') && !after.starts_with("==")));
}

bool defines(std::string_view code, std::string_view operation) {
    const std::string name = operation == "+"   ? "operator+"
                             : operation == "=" ? "operator=="
                                                : std::string(operation);
    for (std::size_t at = code.find(name); at != std::string_view::npos; at = code.find(name, at + 1)) {
        const std::size_t after = at + name.size();
        if ((at == 0 || !is_word_character(code[at - 1])) &&
            (after == code.size() || !is_word_character(code[after])) && defined_at(code, at, name.size())) {
            return true;
        }
    }
    return false;
}

// ---- The tests ----

// The first code span of a cell, such as a folder table row's folder.
std::string first_span(std::string_view cell) {
    const std::vector<std::string> spans = test_support::code_spans(cell);
    return spans.empty() ? "" : spans.front();
}

TEST(ContributingDocument, PathsNameWhatTheRepositoryHolds) {
    const document& doc = contributing();
    std::map<std::size_t, std::string> row_folders;
    for (const test_support::table_row& row :
         test_support::table_with_header(doc, {"folder", "modules", "may include", "namespace"}).rows) {
        row_folders[row.line] = first_span(row.cells.at(0));
    }
    std::vector<bool> in_block(doc.lines.size(), false);
    std::vector<std::pair<std::size_t, std::string>> paths;
    for (const test_support::fenced_block& block : test_support::fenced_blocks(doc)) {
        std::fill_n(in_block.begin() + static_cast<std::ptrdiff_t>(block.fence), block.lines.size() + 2,
                    true);
        for (std::size_t i = 0; block.info == "sh" && i < block.lines.size(); ++i) {
            std::istringstream words(block.lines[i]);
            std::vector<std::string> spans;
            for (std::string word; words >> word;) {
                spans.push_back(word.starts_with('-') ? "" : word);
            }
            for (const std::string& path : paths_in(spans)) {
                paths.emplace_back(block.line(i), path);
            }
        }
    }
    for (std::size_t line = 0; line < doc.lines.size(); ++line) {
        for (const std::string& path : in_block[line] ? std::vector<std::string>{}
                                                      : paths_in(test_support::code_spans(doc.lines[line]))) {
            paths.emplace_back(line, path);
        }
    }
    EXPECT_GT(paths.size(), 50U);
    for (const auto& [line, path] : paths) {
        const auto folder = row_folders.find(line);
        const std::vector<std::string> named = folder == row_folders.end()
                                                   ? repository().named(path)
                                                   : repository().in_row(folder->second, path);
        EXPECT_FALSE(named.empty()) << doc.place(line) << ": `" << path
                                    << "` names nothing in the repository";
    }
}

TEST(ContributingDocument, BenchmarksAreMadeFromTheirFiles) {
    const document& doc = contributing();
    for (const test_support::table_row& row :
         test_support::table_with_header(doc, {"program", "measures"}).rows) {
        const std::string program = first_span(row.cells.at(0));
        EXPECT_TRUE(repository().made_in("bench/", program))
            << doc.place(row.line) << ": `" << program << "` is made from no file bench/NAME.cpp";
    }
}

const test_support::table& operations() {
    static const test_support::table t =
        test_support::table_with_header(contributing(), {"operation", "file", "what runs"});
    return t;
}

TEST(ContributingDocument, OperationsAreDefinedInTheirFiles) {
    const document& doc = contributing();
    ASSERT_GT(operations().rows.size(), 10U);
    for (const test_support::table_row& row : operations().rows) {
        const std::vector<std::string> files = files_of(row.cells.at(1), doc.place(row.line));
        std::vector<std::string> codes;
        for (const std::string& file : files) {
            codes.push_back(without_comments(test_support::read_file(repository().root / file)));
        }
        for (const std::string& operation : test_support::code_spans(row.cells.at(0))) {
            EXPECT_TRUE(
                std::ranges::any_of(codes, [&](const std::string& code) { return defines(code, operation); }))
                << doc.place(row.line) << ": `" << operation << "` is defined in none of " << listed(files);
        }
    }
}

// What runs is read in the row's files together with the header or source
// of each (`rule_rows` in the header of `machine/baumwandler_package.cpp`).
TEST(ContributingDocument, WhatRunsStandsInTheOperationsFiles) {
    const document& doc = contributing();
    for (const test_support::table_row& row : operations().rows) {
        std::vector<std::string> files = files_of(row.cells.at(1), doc.place(row.line));
        for (const std::string& file : std::vector<std::string>(files)) {
            const std::string stem = file.substr(0, file.rfind('.'));
            for (const std::string_view extension : {".hpp", ".cpp"}) {
                if (fs::is_regular_file(repository().root / (stem + std::string(extension)))) {
                    files.push_back(stem + std::string(extension));
                }
            }
        }
        keep_once(files);
        const std::string text = repository().text_of(files);
        for (const std::string& identifier : identifiers_in(row.cells.at(2))) {
            EXPECT_TRUE(holds_word(text, identifier))
                << doc.place(row.line) << ": `" << identifier << "` stands in none of " << listed(files);
        }
    }
}

// modules_of returns the modules of a folder table row: the spans, no
// paths, that open an item of the cell's list, at its start or after ", "
// or "; ", outside parentheses.
std::vector<std::string> modules_of(std::string_view cell) {
    std::vector<std::string> modules;
    int depth = 0;
    bool opens = true;
    for (std::size_t at = 0; at < cell.size(); ++at) {
        if (cell[at] == '`') {
            const std::size_t close = std::min(cell.find('`', at + 1), cell.size());
            const std::string span(cell.substr(at + 1, close - at - 1));
            if (depth == 0 && opens && !is_path(span)) {
                modules.push_back(span);
            }
            opens = false;
            at = close;
        } else if (depth == 0 && (cell[at] == ',' || cell[at] == ';')) {
            opens = true;
        } else if (cell[at] != ' ') {
            depth += cell[at] == '(' ? 1 : cell[at] == ')' ? -1 : 0;
            opens = false;
        }
    }
    return modules;
}

// A module is a header of its folder; every other identifier of the modules
// and namespace columns stands in the folder's files, or is a program that
// the build makes from one (`fuzz_machine`).
TEST(ContributingDocument, FoldersHoldTheirModulesAndNamespaces) {
    const document& doc = contributing();
    const test_support::table folders =
        test_support::table_with_header(doc, {"folder", "modules", "may include", "namespace"});
    ASSERT_GT(folders.rows.size(), 10U);
    for (const test_support::table_row& row : folders.rows) {
        const std::string folder = first_span(row.cells.at(0));
        ASSERT_TRUE(folder.ends_with('/')) << doc.place(row.line);
        const std::vector<std::string> modules = modules_of(row.cells.at(1));
        for (const std::string& module : modules) {
            EXPECT_TRUE(fs::is_regular_file(repository().root / (folder + module + ".hpp")))
                << doc.place(row.line) << ": module `" << module << "` has no header " << folder << module
                << ".hpp";
        }
        const std::string text = repository().text_of(repository().below(folder));
        for (const std::size_t column : {1U, 3U}) {
            for (const std::string& identifier : identifiers_in(row.cells.at(column))) {
                if (column == 1 && std::ranges::find(modules, identifier) != modules.end()) {
                    continue;
                }
                EXPECT_TRUE(repository().made_in(folder, identifier) || holds_word(text, identifier))
                    << doc.place(row.line) << ": `" << identifier << "` stands in no file of " << folder;
            }
        }
    }
}

// The names of a reference stand in its files, those of the tests that
// compare it in the test files named beside them.
TEST(ContributingDocument, ReferenceEnginesHoldTheirNames) {
    const document& doc = contributing();
    const test_support::table references =
        test_support::table_with_header(doc, {"reference", "the plain form", "compared in"});
    ASSERT_GT(references.rows.size(), 3U);
    for (const test_support::table_row& row : references.rows) {
        for (const std::size_t column : {0U, 2U}) {
            const std::vector<std::string> files = files_of(row.cells.at(column), doc.place(row.line));
            const std::string text = repository().text_of(files);
            for (const std::string& identifier : identifiers_in(row.cells.at(column))) {
                EXPECT_TRUE(holds_word(text, identifier))
                    << doc.place(row.line) << ": `" << identifier << "` stands in none of " << listed(files);
            }
        }
    }
}

}  // namespace
