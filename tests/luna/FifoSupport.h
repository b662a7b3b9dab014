// For tests of readers that must treat a FIFO (or any file that is not a regular
// one) as a missing file: makes such files, and runs a call that opens one and
// tells whether it came back without waiting. A call that does wait is released
// by opening the FIFO's other end, so a reader that blocks fails its test instead
// of hanging it.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace FifoSupport {

// Makes a FIFO at path; false when it cannot.
inline bool MakeFifo(const std::string& path)
{
    return mkfifo(path.c_str(), 0644) == 0;
}

// The kinds of file a reader must take for a missing one, by name.
constexpr const char* kNotRegular[] = {"fifo", "folder", "link to a device"};

// Puts a file of one of those kinds at path; false when it cannot.
inline bool MakeNotRegular(const std::string& path, const std::string& kind)
{
    if (kind == "fifo") return MakeFifo(path);
    if (kind == "folder") return mkdir(path.c_str(), 0755) == 0;
    if (kind == "link to a device") return symlink("/dev/zero", path.c_str()) == 0;
    return false;
}

// True when call() returned within a few seconds while nothing wrote to the FIFO.
inline bool ReturnsWithoutWaiting(const std::string& fifo, const std::function<void()>& call)
{
    std::packaged_task<void()> task(call);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    const bool atOnce = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        // The other end for a call waiting to read, and for one waiting to write.
        for (int end : {O_WRONLY, O_RDONLY}) {
            const int fd = open(fifo.c_str(), end | O_NONBLOCK);
            if (fd >= 0) close(fd);
        }
    }
    worker.join();
    return atOnce;
}

}  // namespace FifoSupport
