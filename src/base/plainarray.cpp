#include "base/plainarray.h"

#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace PlainStorage {

namespace {

// Blocks from this size on are mappings of their own. The C library would map them too, but it
// raises that threshold after each large free, after which a growing list is copied inside its
// heap, holding the old and the new block at once, and the freed blocks stay in the process's
// memory. From 64 KB on a list's rows grow without copying.
constexpr size_t kMapped = size_t(1) << 16;
constexpr size_t kPage = size_t(1) << 16; // a multiple of every page size in use

#ifdef __linux__
bool mapped(size_t capacity)
{
    return capacity >= kMapped;
}

// From this size on a mapping asks for huge pages: a list of hundreds of thousands of rows then
// gets its memory 2 MB at a time, not 4 KB at a time, which matters where new memory is slow to
// hand out (a virtual machine whose host backs its memory on demand, a busy host). The kernel gives
// small pages where it has no huge one to give.
constexpr size_t kHugePage = size_t(1) << 21;

// Gives the pages from `from` to `to` of a mapping at `block`, `to` bytes long, their memory at
// once, in one call, rather than page by page at their first write: a list grows into its room
// right after.
void populate(void *block, size_t from, size_t to)
{
#ifdef MADV_HUGEPAGE
    if (to >= kHugePage)
        madvise(block, to, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    if (to > from)
        madvise(static_cast<char *>(block) + from, to - from, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)from;
    (void)to;
#endif
}
#endif

} // namespace

size_t roundedCapacity(size_t bytes)
{
#ifdef __linux__
    if (mapped(bytes))
        return (bytes + kPage - 1) / kPage * kPage;
#endif
    return bytes;
}

void *resize(void *data, size_t oldCapacity, size_t newCapacity, size_t used)
{
#ifdef __linux__
    const bool wasMapped = mapped(oldCapacity);
    const bool isMapped = mapped(newCapacity);
    if (wasMapped && isMapped) {
        void *moved = mremap(data, oldCapacity, newCapacity, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            throw std::bad_alloc();
        populate(moved, oldCapacity, newCapacity);
        return moved;
    }
    if (wasMapped || isMapped) {
        void *block = nullptr;
        if (isMapped) {
            block = mmap(nullptr, newCapacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED)
                throw std::bad_alloc();
            populate(block, 0, newCapacity);
        } else if (newCapacity > 0) {
            block = std::malloc(newCapacity);
            if (!block)
                throw std::bad_alloc();
        }
        if (block && used > 0)
            std::memcpy(block, data, std::min(used, newCapacity));
        if (wasMapped)
            munmap(data, oldCapacity);
        else
            std::free(data);
        return block;
    }
#else
    (void)oldCapacity;
    (void)used;
#endif
    if (newCapacity == 0) {
        std::free(data);
        return nullptr;
    }
    void *grown = std::realloc(data, newCapacity);
    if (!grown)
        throw std::bad_alloc();
    return grown;
}

} // namespace PlainStorage
