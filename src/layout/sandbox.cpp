#include "layout/sandbox.h"

#include <seccomp.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <initializer_list>

namespace zodizede::layout {
namespace {

// A sanitizer's shadow memory is reserved address space far beyond any
// bound on it: a sanitized build bounds the helper's time only.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kBoundAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kBoundAddressSpace = false;
#else
constexpr bool kBoundAddressSpace = true;
#endif
#else
constexpr bool kBoundAddressSpace = true;
#endif

bool Limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  return setrlimit(resource, &limit) == 0;
}

bool LoadFilter() {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
  if (filter == nullptr) return false;
  bool ok = true;
  const auto allow = [&](int call) { ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0; };
  // Reading the device and the request, the allocator, the libraries'
  // locks, and the end.
  for (const int call : {SCMP_SYS(read), SCMP_SYS(pread64), SCMP_SYS(lseek), SCMP_SYS(fstat), SCMP_SYS(brk),
                         SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise), SCMP_SYS(futex),
                         SCMP_SYS(exit), SCMP_SYS(exit_group), SCMP_SYS(rt_sigreturn), SCMP_SYS(close),
                         // waits and names of itself, for the threads and
                         // reports of a sanitized build, and the signal stack
                         // it looks at before a call that does not return
                         SCMP_SYS(nanosleep), SCMP_SYS(clock_nanosleep), SCMP_SYS(sched_yield),
                         SCMP_SYS(getpid), SCMP_SYS(gettid), SCMP_SYS(sigaltstack)})
    allow(call);
  // The answer goes to standard output; the libraries' complaints to
  // standard error, which the caller points at /dev/null. Nowhere else.
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(write), 1, SCMP_A0(SCMP_CMP_EQ, 1)) == 0;
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(write), 1, SCMP_A0(SCMP_CMP_EQ, 2)) == 0;
  // Memory, but never executable.
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(mmap), 1,
                              SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)) == 0;
  ok = ok && seccomp_load(filter) == 0;
  seccomp_release(filter);
  return ok;
}

}  // namespace

bool EnterSandbox(const SandboxLimits& limits) {
  // Descriptors 0 to 3 are all it has; none can be made.
  return (!kBoundAddressSpace || Limit(RLIMIT_AS, limits.memoryBytes)) &&
         Limit(RLIMIT_CPU, limits.cpuSeconds) && Limit(RLIMIT_NOFILE, 4) && Limit(RLIMIT_FSIZE, 0) &&
         Limit(RLIMIT_CORE, 0) && LoadFilter();
}

}  // namespace zodizede::layout
