// LD_PRELOAD shim that counts heap allocations of the process it is loaded
// into. With QOR_ALLOC_COUNTER=FILE the counts live in FILE (mapped shared),
// so a script can read them at any moment while the program runs:
//   u64 calls of malloc, calloc, realloc, aligned allocation
//   u64 bytes asked for by those calls
// operator new reaches malloc, so C++ allocations are counted too. Without
// the variable the shim only counts in memory.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

struct counts {
  std::atomic<uint64_t> calls;
  std::atomic<uint64_t> bytes;
};

// Until the shared file is mapped (allocations by the loader and by
// constructors that run first), and as the fallback.
counts early;
counts* current = &early;

inline void count(std::size_t n) {
  current->calls.fetch_add(1, std::memory_order_relaxed);
  current->bytes.fetch_add(n, std::memory_order_relaxed);
}

__attribute__((constructor)) void map_counter() {
  const char* path = std::getenv("QOR_ALLOC_COUNTER");
  if (!path || !*path) return;
  const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (ftruncate(fd, sizeof(counts)) == 0) {
    void* p = mmap(nullptr, sizeof(counts), PROT_READ | PROT_WRITE, MAP_SHARED,
                   fd, 0);
    if (p != MAP_FAILED) {
      auto* shared = static_cast<counts*>(p);
      shared->calls.store(early.calls.load());
      shared->bytes.store(early.bytes.load());
      current = shared;
    }
  }
  close(fd);
}

}  // namespace

extern "C" {

void* malloc(std::size_t n) {
  count(n);
  return __libc_malloc(n);
}

void* calloc(std::size_t k, std::size_t n) {
  count(k * n);
  return __libc_calloc(k, n);
}

void* realloc(void* p, std::size_t n) {
  count(n);
  return __libc_realloc(p, n);
}

void free(void* p) { __libc_free(p); }

void* memalign(std::size_t alignment, std::size_t n) {
  count(n);
  return __libc_memalign(alignment, n);
}

void* aligned_alloc(std::size_t alignment, std::size_t n) {
  count(n);
  return __libc_memalign(alignment, n);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  count(n);
  void* p = __libc_memalign(alignment, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void* valloc(std::size_t n) {
  count(n);
  return __libc_memalign(static_cast<std::size_t>(getpagesize()), n);
}

void* pvalloc(std::size_t n) {
  count(n);
  const auto page = static_cast<std::size_t>(getpagesize());
  return __libc_memalign(page, (n + page - 1) / page * page);
}
}
