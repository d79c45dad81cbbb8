// Runs a fuzz target's entry point once on every file of the folders (or the files) given, in
// name order, without libFuzzer: a finding that was fixed stays fixed in any build. Each input
// gets a heap block of exactly its size, as under libFuzzer, so that AddressSanitizer catches
// a read past its end. A target reports a fault by aborting; the name printed last is the input.
//
// With --alarm-every=MICROSECONDS first, a SIGALRM comes that often, its handler installed
// without SA_RESTART as libFuzzer installs the one of its -timeout: the targets' system calls
// are interrupted as they are under the fuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <sys/time.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Defined by the targets that set something up once.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

void ignoreAlarm(int) {}

void startAlarms(long microseconds)
{
    struct sigaction action {};
    action.sa_handler = ignoreAlarm;
    sigemptyset(&action.sa_mask);
    const timeval every{microseconds / 1000000, microseconds % 1000000};
    const itimerval timer{every, every};
    if (microseconds <= 0 || sigaction(SIGALRM, &action, nullptr) != 0 || setitimer(ITIMER_REAL, &timer, nullptr) != 0) {
        std::fprintf(stderr, "cannot start alarms every %ld microseconds\n", microseconds);
        std::exit(2);
    }
}

std::vector<std::filesystem::path> inputFiles(int argc, char** argv)
{
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!std::filesystem::is_directory(argv[i])) {
            files.emplace_back(argv[i]);
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    const char alarmOption[] = "--alarm-every=";
    const bool alarmed = argc > 1 && std::strncmp(argv[1], alarmOption, sizeof alarmOption - 1) == 0;
    if (alarmed)
        startAlarms(std::strtol(argv[1] + sizeof alarmOption - 1, nullptr, 10));
    const std::vector<std::filesystem::path> files = inputFiles(argc - alarmed, argv + alarmed);
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s corpus-folder-or-file...: no input found\n", argv[0]);
        return 2;
    }
    for (const std::filesystem::path& file : files) {
        std::printf("%s\n", file.c_str());
        std::fflush(stdout);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot open %s\n", file.c_str());
            return 2;
        }
        const std::vector<char> content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[content.size()]);
        std::copy(content.begin(), content.end(), data.get());
        LLVMFuzzerTestOneInput(data.get(), content.size());
    }
    std::printf("%zu inputs replayed\n", files.size());
    return 0;
}
