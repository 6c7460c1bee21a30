#include "platform/sane_reader_threads.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr auto PollInterval = std::chrono::microseconds(200);
constexpr auto LongestWait = std::chrono::seconds(2);

// The threads of this process as the kernel lists them.
std::set<pid_t> currentThreads() {
    std::set<pid_t> threads;
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return threads;
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long id = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0')
            threads.insert(pid_t(id));
    }
    closedir(dir);
    return threads;
}

// Whether a thread runs or waits for the disk: it may hold a lock. An ended thread is not busy.
bool busy(pid_t thread) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", int(thread));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[512];
    const ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    if (length <= 0)
        return false;
    text[length] = '\0';
    // "id (name) state ...": the name may hold blanks and parentheses, the state follows the last.
    const char* nameEnd = std::strrchr(text, ')');
    if (!nameEnd || nameEnd[1] != ' ')
        return false;
    const char state = nameEnd[2];
    return state == 'R' || state == 'D';
}

} // namespace

SaneReaderThreads::SaneReaderThreads() : ignored_(currentThreads()) {}

void SaneReaderThreads::waitUntilIdle() {
    const auto deadline = std::chrono::steady_clock::now() + LongestWait;
    for (;;) {
        std::set<pid_t> busyThreads;
        for (const pid_t thread : currentThreads())
            if (!ignored_.count(thread) && busy(thread))
                busyThreads.insert(thread);
        if (busyThreads.empty())
            return;
        if (std::chrono::steady_clock::now() >= deadline) {
            ignored_.merge(busyThreads);
            return;
        }
        std::this_thread::sleep_for(PollInterval);
    }
}

} // namespace platform
