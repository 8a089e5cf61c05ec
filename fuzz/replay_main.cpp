// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a fuzz target's entry point once on each of a fixed set of inputs, the
// way the tests replay the seed files and every input that ever failed. Built
// by the ordinary compiler (and under the sanitizers), without libFuzzer, so
// the same inputs give the same answer on every machine.
//
//   fuzz_replay_TARGET [--seeds LIST --root DIR] PATH...
//
// LIST names seed files, one shell pattern a line relative to DIR ("#" starts
// a comment); each PATH is a file or a folder whose files are all replayed.
// A broken invariant or a sanitizer report ends the program (the file is named
// first); no input at all is an error too, so a corpus that went missing
// cannot pass unnoticed.
#include <glob.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Present in a sanitizer build: called before a report ends the program.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

// The input being replayed, for the handler that names it when the target aborts or crashes.
char currentInput[4096];

void WriteTheInputsName() {
    static const char kPrefix[] = "\nfuzz replay: the input that failed: ";
    ssize_t ignored = ::write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
    ignored = ::write(STDERR_FILENO, currentInput, std::strlen(currentInput));
    ignored = ::write(STDERR_FILENO, "\n", 1);
    (void)ignored;
}

void NameTheInput(int signal) {
    WriteTheInputsName();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

bool AddSeeds(const std::string& list, const std::string& root, std::vector<std::string>& inputs) {
    std::ifstream in(list);
    if (!in) {
        std::fprintf(stderr, "fuzz replay: cannot read the seed list %s\n", list.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::string pattern = root + "/" + line;
        glob_t found{};
        if (::glob(pattern.c_str(), 0, nullptr, &found) == 0) {
            for (size_t i = 0; i < found.gl_pathc; ++i)
                if (fs::is_regular_file(found.gl_pathv[i])) inputs.emplace_back(found.gl_pathv[i]);
        }
        ::globfree(&found);
    }
    return true;
}

bool AddPath(const std::string& path, std::vector<std::string>& inputs) {
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, error)) {
        std::fprintf(stderr, "fuzz replay: %s is neither a file nor a folder\n", path.c_str());
        return false;
    }
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> inputs;
    std::string seeds;
    std::string root = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--seeds" || arg == "--root") && i + 1 < argc) {
            (arg == "--seeds" ? seeds : root) = argv[++i];
        } else if (!AddPath(arg, inputs)) {
            return 2;
        }
    }
    if (!seeds.empty() && !AddSeeds(seeds, root, inputs)) return 2;
    if (inputs.empty()) {
        std::fprintf(stderr, "fuzz replay: no inputs\n");
        return 2;
    }

    for (int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(s, NameTheInput);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(WriteTheInputsName);
    for (const std::string& name : inputs) {
        std::snprintf(currentInput, sizeof currentInput, "%s", name.c_str());
        std::ifstream in(name, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "fuzz replay: cannot read %s\n", name.c_str());
            return 2;
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
