#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

// Work split into parts that run at once, for the few steps whose time goes mostly into memory
// the kernel gives out page by page (reading a large index, sorting a large outline): it does so
// for several threads in parallel.
class Parallel {
public:
    Parallel() = delete;

    // How many parts such a step splits into: a few, never more than the processors.
    static std::size_t parts() {
        return std::clamp(std::thread::hardware_concurrency(), 1U, mostParts().load());
    }

    // Lowers how many parts a step splits into from now on (1: everything on the calling
    // thread). For a process that runs such a step over and over on small inputs, such as a
    // fuzzer, where starting the threads costs more than the step; the results are the same.
    static void limitParts(unsigned most) { mostParts() = std::max(most, 1U); }

    // Runs `work(part)` for every part from 0 to `count` - 1: part 0 on the calling thread, each
    // other on a thread of its own. A part whose thread cannot be started runs on the calling
    // thread after part 0. Returns once every part has ended; an exception from a part (the
    // first, by part) is thrown again then, on the calling thread.
    template <typename Work> static void run(std::size_t count, const Work& work) {
        std::vector<std::exception_ptr> failures(count);
        const auto attempt = [&work, &failures](std::size_t part) {
            try {
                work(part);
            } catch (...) {
                failures[part] = std::current_exception();
            }
        };
        {
            std::vector<std::jthread> helpers;
            std::size_t started = 1;
            try {
                helpers.reserve(count > 0 ? count - 1 : 0);
                for (; started < count; ++started) {
                    helpers.emplace_back([&attempt, part = started] { attempt(part); });
                }
            } catch (const std::exception&) {
                // Left to this thread below.
            }
            if (count > 0) {
                attempt(0);
            }
            for (std::size_t part = started; part < count; ++part) {
                attempt(part);
            }
        } // the helpers are joined here
        for (const std::exception_ptr& failure : failures) {
            if (failure) {
                std::rethrow_exception(failure);
            }
        }
    }

private:
    static std::atomic<unsigned>& mostParts() {
        static std::atomic<unsigned> most{4};
        return most;
    }
};
