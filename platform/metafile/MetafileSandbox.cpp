#include "MetafileSandbox.h"

#include <seccomp.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>

namespace kd {
namespace {

// Calls allowed whatever their arguments: memory, time, signals' return, the answer's writing,
// waiting on threads, and the end.
constexpr int kAllowed[] = {
    SCMP_SYS(read),          SCMP_SYS(write),         SCMP_SYS(writev),
    SCMP_SYS(lseek),         SCMP_SYS(close),         SCMP_SYS(fstat),
    SCMP_SYS(brk),           SCMP_SYS(munmap),        SCMP_SYS(mremap),
    SCMP_SYS(madvise),       SCMP_SYS(futex),         SCMP_SYS(sched_yield),
    SCMP_SYS(getpid),        SCMP_SYS(gettid),        SCMP_SYS(getrandom),
    SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres),  SCMP_SYS(gettimeofday),
    SCMP_SYS(nanosleep),     SCMP_SYS(clock_nanosleep),
    SCMP_SYS(rt_sigreturn),  SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigaction),
    SCMP_SYS(set_robust_list), SCMP_SYS(rseq),        SCMP_SYS(sched_getaffinity),
    SCMP_SYS(eventfd2),
    SCMP_SYS(exit),          SCMP_SYS(exit_group),
};

// The sanitizers' run-time (the tests' clang build) checks whether memory can be read by writing
// it into a pipe of its own, and keeps a signal stack for each thread.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KD_SANITIZER_RUNTIME 1
#endif
#endif
#ifdef KD_SANITIZER_RUNTIME
constexpr int kSanitizerRuntime[] = {SCMP_SYS(pipe2), SCMP_SYS(pipe), SCMP_SYS(sigaltstack)};
#endif

}  // namespace

bool restrictToDrawing(QString* error)
{
    auto fail = [error](const char* what, int code) {
        *error = QStringLiteral("メタファイルを描く準備ができません（%1: %2）。")
                     .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(code < 0 ? -code : code)));
        return false;
    };
    // The C library's memory for a new thread would first count the processors, from a file:
    // every thread shares one arena instead, which needs no count.
    mallopt(M_ARENA_MAX, 1);
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return fail("no_new_privs", errno);

    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (!filter) return fail("seccomp_init", ENOMEM);
    int rc = 0;
    for (int call : kAllowed)
        if (call >= 0 && (rc = seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0)) < 0) break;
#ifdef KD_SANITIZER_RUNTIME
    for (int call : kSanitizerRuntime)
        if (rc >= 0 && call >= 0) rc = seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0);
#endif

    // Memory, but none that can be run: a decoder fault cannot make code of the file's bytes.
    for (int call : {SCMP_SYS(mmap), SCMP_SYS(mprotect)})
        if (rc >= 0) rc = seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 1, SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0));
    // fstat() as the C library makes it: on a descriptor, with no path to look up.
    if (rc >= 0)
        rc = seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(newfstatat), 1,
                              SCMP_A3(SCMP_CMP_EQ, AT_EMPTY_PATH));
    // Threads (Qt converts large pictures on a few), never a new process: clone() only with
    // CLONE_THREAD; clone3(), whose flags lie in memory the filter cannot read, says it is not
    // there, and the C library falls back to clone().
    if (rc >= 0)
        rc = seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                              SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD));
    if (rc >= 0) rc = seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0);
    // Qt names the threads it starts.
    if (rc >= 0)
        rc = seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prctl), 1, SCMP_A0(SCMP_CMP_EQ, PR_SET_NAME));
    // For every thread of the process, those Qt or the libraries have started already too.
    if (rc >= 0) rc = seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1);
    if (rc >= 0) rc = seccomp_load(filter);
    seccomp_release(filter);
    if (rc < 0) return fail("seccomp", rc);
    return true;
}

}  // namespace kd
