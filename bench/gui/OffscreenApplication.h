#pragma once

// The application object of the benchmarks that need Qt, made on first use and kept until the
// program ends. It runs on the offscreen platform (QT_QPA_PLATFORM is set before it exists), or on
// the one VORREL_BENCH_PLATFORM names ("xcb": real windows on an X server). It is configured as
// the application configures itself (names, resources), and keeps its settings and home in a
// temporary directory of its own, so that no benchmark reads or writes the user's.
class OffscreenApplication {
public:
    OffscreenApplication() = delete;

    static void ensure();
};
