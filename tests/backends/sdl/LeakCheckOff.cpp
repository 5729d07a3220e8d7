// LeakSanitizer stops every thread to scan memory when a backend test process ends, and its tracer
// sometimes crashes on the threads Mesa's software GL leaves behind. Leak checks are off for this
// executable only; address and undefined-behaviour checks stay on.

extern "C" int __lsan_is_turned_off() {
    return 1;
}
