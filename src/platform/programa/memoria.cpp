#include "platform/programa/memoria.h"

#include <malloc.h>

namespace provexa {

void AjustaMemoriaDelProceso()
{
    // Up to 256 MB freed at the top of the heap stays with the process; beyond that it goes back.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // Blocks up to 32 MB (a page's drawing, a compression buffer) come from the heap, where they
    // are reused, rather than from a mapping of their own that is returned and faulted in anew
    // every time. Fixing the trim bound above would otherwise leave this at its 128 kB start.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Each time the heap grows it takes 64 MB more than asked: address space only, the pages are
    // taken as they are first written.
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
}

}  // namespace provexa
